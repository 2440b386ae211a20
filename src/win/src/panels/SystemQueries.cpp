/*
 * Gives a fixed system kind and a grid cell's text.
 */
#include "panels/SystemQueries.h"

#include "kit/GridItems.h"

int GetOSVersionKind()
{
    return 2;
}

CString& VariantToText(CString& out, const CGridItem& cell)
{
    out = cell.HasValue() ? cell.GetText() : CString();
    return out;
}
