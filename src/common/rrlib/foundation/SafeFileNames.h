// Names that come from outside (web catalogues, downloaded lists) made fit
// to be files below a folder of ours: no folder steps, no separators, no
// characters the file systems of either side refuse.
#pragma once

#include "CString.h"

// The name with separators, control characters and : * ? " < > | made "_"
// and blanks and dots trimmed from both ends; empty when nothing usable is
// left (also for "." and "..").
CString MakeSafeFileName(const CString& name);

// The folder joined with the relative path (either separator), each
// component made safe and empty components dropped; empty when no
// component is left or the result would not lie inside the folder.
CString SafePathBelow(const CString& folder, const CString& relative);
