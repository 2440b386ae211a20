// The undoable edits that make scenery objects and change polylines: new
// shapes, texts and pictures, new polylines, extending, joining and closing
// them, deleting one segment, a rectangle made a polygon, scenery files
// dropped on the layout and a picture given to the selected objects. Each
// performs its edit when it is built and records it; undo and redo replay
// the record.
#pragma once

#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "undo/Task.h"

class Layout;
class PolyObj;
class ScnObj;

// A rectangle, ellipse, text or picture object (kinds 1, 2, 3, 6) on the
// layer with the default scenery style. A text makes an object that shows
// only its word-wrapped text; a picture path loads that picture.
class CNewScnObjTask : public CRRTask {
public:
    CNewScnObjTask(Layout* layout, const CRect& rect, int kind, int layer, const CString& text,
                   const CString& picturePath);
    CString GetName() const override { return "New Scenery Object"; }
    // The object made; the layout or the record owns it.
    ScnObj* GetObject() const { return m_obj; }

private:
    ScnObj* m_obj = nullptr;
};

// A two-point polyline on the layer; a default style that draws no line
// gets a grey line 11 wide.
class CNewPolyObjTask : public CRRTask {
public:
    CNewPolyObjTask(Layout* layout, const CPoint& p1, const CPoint& p2, int layer);
    CString GetName() const override { return "New Polyline"; }
    PolyObj* GetPoly() const { return m_poly; }

private:
    PolyObj* m_poly = nullptr;
};

// The segment p1-p2 attached at the polyline's end that meets it (within
// the tolerance); with smooth the new joint is drawn as a curve.
class CAddToPolyObjTask : public CRRTask {
public:
    CAddToPolyObjTask(Layout* layout, PolyObj* poly, const CPoint& p1, const CPoint& p2,
                      int tolerance, bool smooth);
    CString GetName() const override { return "Extend Polyline"; }
};

// The first polyline takes the segment p1-p2 and then the second's
// segments; the second leaves the scenery list (the record keeps it).
class CJoinPolyObjsTask : public CRRTask {
public:
    CJoinPolyObjsTask(Layout* layout, PolyObj* first, PolyObj* second, const CPoint& p1,
                      const CPoint& p2, int tolerance, bool smooth);
    CString GetName() const override { return "Join Polylines"; }
};

class CClosePolyObjTask : public CRRTask {
public:
    CClosePolyObjTask(Layout* layout, PolyObj* poly);
    CString GetName() const override { return "Close Polygon"; }
};

// Segment n goes: the segments before it stay (open), those after it make
// a new polyline of the same style and layer. Without segments before it the
// rest stays in the polyline; without any left the polyline goes.
class CDelPolySegTask : public CRRTask {
public:
    CDelPolySegTask(Layout* layout, PolyObj* poly, int segment);
    CString GetName() const override { return "Delete Polygon Segment"; }
};

// A polygon over the object's rectangle takes its layer, style, text and
// angle, and replaces it.
class CPolyFromRectObjTask : public CRRTask {
public:
    CPolyFromRectObjTask(Layout* layout, ScnObj* rectObj);
    CString GetName() const override { return "Rect to Polygon"; }
};

// Files dropped on the view: the point they were dropped at and their paths.
struct ScnDropRecord {
    CPoint point;
    std::vector<CString> paths;
};

// Each file (a ".scn" scenery file or a picture) placed at the drop point,
// on the layer and selected; with snap its top-left corner lies on the
// scenery grid.
class CAddScnObjsTask : public CRRTask {
public:
    CAddScnObjsTask(Layout* layout, const ScnDropRecord& drop, int layer, bool snap);
    CString GetName() const override { return "New Scenery"; }
};

// The picture becomes the fill of every selected scenery object: tiled for
// names with "background" or "texture", else fitted into the object's
// rectangle with its proportions.
class CLoadBmapScnTask : public CRRTask {
public:
    CLoadBmapScnTask(Layout* layout, const CString& picturePath);
    CString GetName() const override { return "Load Bitmap"; }
};
