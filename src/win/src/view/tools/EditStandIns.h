// TEMPORARY: stand-ins until the branches frame, drag, hover, tasks, draw land.
#pragma once
#include "Geometry.h"
#include "view/tools/DragTask.h"
#include "undo/Task.h"
class CObjList; class Layout; class Tool;
CRect RedrawHighlight(wxDC* dc, CKZMView& view, const CRect& rect, int mode);
CRect MarkObjectsInBand(wxDC* dc, CKZMView& view, const CRect& rect, int mode);
void DrawOverlayObjects(wxDC& dc, CKZMView& view, const CRect& rect);
bool SnapToCircleTangent(Tool& tool, CPoint& end, const CPoint& press, int skip);
