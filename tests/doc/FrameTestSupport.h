// Helpers of the main-frame tests: a setting put back when the test ends,
// and real input through the display's test extension (which the toolkit
// takes as a person's clicks and keys). Key names are X keysyms (XK_...).
#pragma once

#include <initializer_list>

#include <wx/gdicmn.h>

class wxWindow;

#include "CString.h"
#include "common/ScopedSetting.h"

// The X keysym names, which are plain numbers.
#include <X11/keysym.h>

namespace doctest {

using ::ScopedSetting;

// Clicks the left button at a point of the window, once the window is on
// the screen and laid out; false (and no click) when it never is.
bool ClickAt(wxWindow& target, const wxPoint& client);
// Presses the keys in order, then lets them go in reverse.
void PressKeys(std::initializer_list<unsigned long> keys);

} // namespace doctest
