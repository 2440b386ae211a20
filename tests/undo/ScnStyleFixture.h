// A scenery style with a solid fill and a solid line, for the scenery task tests.
#pragma once

#include "scenery/ScnObj.h"
#include "scenery/ScnObjStyle.h"

inline ScnObjStyle SolidStyle(COLORREF fill, COLORREF line, int width)
{
    ScnObjStyle s;
    s.fill.kind = PAINT_SOLID;
    s.fill.color = fill;
    s.line.kind = PAINT_SOLID;
    s.line.color = line;
    s.lineWidth = width;
    return s;
}
