// Drags out of the chooser list: what each kind of chooser hands over (a car
// type's text, a load's name, sounds as a file list, a scenery or decal
// picture that follows the mouse, rows filed in a tree folder), and the
// system drag they run through, which tests stand in for.
#pragma once

#include <functional>
#include <vector>

#include <wx/gdicmn.h>

#include "CString.h"
#include "Geometry.h"

class wxDataObject;
class wxWindow;

// Runs a drag of the data out of the source window; answers the drop
// effect (a wxDragResult: 0 when nothing was dropped).
using ChooserDragRunner = std::function<int(wxWindow& source, wxDataObject& data)>;
// Answers the runner replaced; an empty one brings back the system's drag.
ChooserDragRunner SetChooserDragRunner(ChooserDragRunner runner);

// Drags the files out as the desktop's file list, copying; the drop effect,
// 0 when nothing was dropped or there were no files.
int StartFileDrag(const std::vector<CString>& paths, wxWindow& source);

// The on-screen size of a scenery item's drag picture: a decal's pixel size
// (halved unless it is a wireframe decal), 0 x 0 when it does not load; a
// scenery item's layout size through the active view's scale (unscaled
// without an open layout).
wxSize GetSceneryItemScreenSize(const CString& path, bool decal, bool wireframe);

// Hands the files to the active layout view as new scenery at the point (in
// layout units), one undoable step; false without an open layout or when
// nothing was added.
bool PlaceDroppedScenery(const std::vector<CString>& paths, const CPoint& point);

// A drag out of the list: under way from its start to the button-up.
struct ChooserListDrag {
    ChooserListDrag() = default;
    ChooserListDrag(const ChooserListDrag&) = delete;
    ChooserListDrag& operator=(const ChooserListDrag&) = delete;
    ~ChooserListDrag();

    // The picture that follows the mouse; null when none is dragged.
    wxWindow* picture = nullptr;
    wxSize pictureSize;
    // Rows on their way to a tree folder.
    bool rows = false;
    // A sound drag was dropped somewhere.
    bool fileDragStarted = false;
    // Where a dragged picture lands, in layout units: the last point
    // computed while the scenery tool was current.
    CPoint dropPoint;
    bool hasDropPoint = false;
    // The tree item shown as the rows' drop target (a wxTreeItemId's value).
    void* highlighted = nullptr;

    bool IsActive() const { return picture != nullptr || rows; }
    void DestroyPicture();
};
