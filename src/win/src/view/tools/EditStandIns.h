// TEMPORARY: stand-ins until the branches frame, drag, hover, tasks, draw land.
#pragma once
#include "Geometry.h"
#include "view/tools/DragTask.h"
#include "undo/Task.h"
class CObjList; class Layout; class Tool;
inline bool SnapToCircleTangent(Tool&, CPoint&, const CPoint&, int) { return false; }
