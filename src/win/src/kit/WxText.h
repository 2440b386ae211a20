// Text crosses between the program's CString (UTF-8) and the toolkit's
// wxString here.
#pragma once

#include <wx/string.h>

#include "CString.h"

inline wxString ToWx(const CString& s)
{
    return wxString::FromUTF8(s.c_str());
}

inline CString FromWx(const wxString& s)
{
    return CString(s.utf8_string());
}
