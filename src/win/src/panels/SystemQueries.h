// Questions the panels and the grids ask of the system they run on.
#pragma once

#include "CString.h"

class CGridItem;

// The kind of system, as the program's Windows branches know it: 2, a
// current system with none of the old branches (the Windows 95/98/ME
// branches, 4 and 5, are never taken here).
int GetOSVersionKind();
// A grid cell's value as text, in the grid kit's own form (integers in
// decimal, booleans "Y"/"N", colours in decimal); a cell without a value
// gives the empty text.
CString& VariantToText(CString& out, const CGridItem& cell);
