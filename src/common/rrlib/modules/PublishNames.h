// The names the publishers give what they write, and the author a layout's
// comments name.
#pragma once

#include "CString.h"

// Without the characters file names may not carry, trailing blanks cut, in
// lower case, an "L<number>" start keeping its capital:
// "Yard Extension.kzm" -> "yard extension.kzm", "L12Yard.kzm" -> "L12yard.kzm".
CString NormalizePublishFileName(const CString& name);
// The author of comments that begin "By <author>." (ignoring case and
// leading blanks); empty otherwise.
CString ExtractAuthor(const CString& comments);
