// Helpers of the main-frame tests: a setting put back when the test ends,
// and real input through the display's test extension (which the toolkit
// takes as a person's clicks and keys). Key names are X keysyms (XK_...).
#pragma once

#include <initializer_list>

#include <wx/gdicmn.h>

#include "CString.h"
#include "foundation/Settings.h"

// The X keysym names, which are plain numbers.
#include <X11/keysym.h>

namespace doctest {

class ScopedSetting {
public:
    ScopedSetting(int n, const char* value) : m_n(n), m_old(GetSettings()[n].value)
    {
        GetSettings()[n].value = value;
    }
    ~ScopedSetting() { GetSettings()[m_n].value = m_old; }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    int m_n;
    CString m_old;
};

// Clicks the left button at a screen point.
void ClickAt(const wxPoint& p);
// Presses the keys in order, then lets them go in reverse.
void PressKeys(std::initializer_list<unsigned long> keys);

} // namespace doctest
