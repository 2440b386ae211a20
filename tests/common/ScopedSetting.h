// A setting given a value for one test and put back when the test ends.
#pragma once

#include "CString.h"
#include "foundation/Settings.h"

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
