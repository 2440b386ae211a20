// Drags out of the chooser list. A car type leaves as its drag text (a load
// as its name) for the car bars and the layout view; sounds leave as a file
// list for the desktop; a scenery picture or decal follows the mouse inside
// the program, snapping to the scenery grid over the layout, and lands where
// the button is let go; the rows of a layout chooser are filed in the tree
// folder they are let go on (moved, or copied when they show a disk folder).
#include "content/ChooserDrag.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/listctrl.h>
#include <wx/popupwin.h>
#include <wx/region.h>
#include <wx/settings.h>
#include <wx/treectrl.h>

#include "content/ChooserPage.h"
#include "content/ChooserPreview.h"
#include "content/ChooserSheet.h"
#include "content/ContentPickers.h"
#include "content/FavItemsList.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "scenery/ScnItemInfo.h"
#include "track/Tracks.h"
#include "trains/CarCollectionEx.h"
#include "trains/CartypeEx.h"
#include "undo/SceneryTasks.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"
#include "view/KZMViewDrop.h"
#include "view/tools/Tool.h"

namespace {

// The normal way to run a drag: the call returns when the drag is over, with its result. Only
// copying is offered, so a target cannot ask for the source to be removed.
int RunSystemDrag(wxWindow& source, wxDataObject& data)
{
    wxDropSource drag(data, &source);
    return drag.DoDragDrop(wxDrag_CopyOnly);
}

// The runner is created on first use and returned by reference, which is how SetChooserDragRunner
// replaces it.
ChooserDragRunner& DragRunner()
{
    static ChooserDragRunner runner = RunSystemDrag;
    return runner;
}

// The dragged picture: a borderless window shaped by the picture's mask.
class ChooserDragPicture : public wxPopupWindow {
public:
    ChooserDragPicture(wxWindow* parent, const wxBitmap& bitmap)
        : wxPopupWindow(parent, wxBORDER_NONE | wxFRAME_SHAPED), m_bitmap(bitmap)
    {
        SetSize(bitmap.GetSize());
        // With this style the system does not clear the background first, so the picture does not
        // flicker as it moves; the paint handler draws the whole window.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.DrawBitmap(m_bitmap, 0, 0, true);
        });
        // Without a mask there is no outline to cut, and the window stays a rectangle.
        if (bitmap.GetMask())
            SetShape(wxRegion(bitmap));
    }
    // Centred on the screen point.
    void CentreOn(const wxPoint& screen)
    {
        // A picture of 40 by 20 centred on (100, 100) has its corner at (80, 90).
        Move(screen - wxPoint(m_bitmap.GetWidth() / 2, m_bitmap.GetHeight() / 2));
    }

private:
    wxBitmap m_bitmap;
};

// Null when no document is open, so callers have to test it.
CKZMView* ActiveFirstView()
{
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    return doc ? doc->GetFirstView() : nullptr;
}

// The picture dragged for a scenery item or decal at its screen size; an
// invalid bitmap when none can be made.
wxBitmap MakeDragPicture(const CString& path, const wxSize& size)
{
    // An empty size is an expected input: GetSceneryItemScreenSize returns (0, 0) for a decal that
    // cannot be read.
    if (size.x <= 0 || size.y <= 0)
        return wxBitmap();
    wxImage picture;
    if (StrEndsWith(path, ".scn", true)) {
        picture = RenderScnThumbnail(path, size.x, size.y, false);
        if (!picture.IsOk())
            return wxBitmap();
        // Black counts as the background of a rendered scenery item and becomes transparent.
        picture.SetMaskColour(0, 0, 0);
    } else {
        picture = LoadContentPicture(path);
        if (!picture.IsOk() || picture.GetWidth() <= 0 || picture.GetHeight() <= 0)
            return wxBitmap();
        // The top-left pixel's colour is the picture's background.
        const unsigned char r = picture.GetRed(0, 0), g = picture.GetGreen(0, 0), b = picture.GetBlue(0, 0);
        // Nearest-pixel scaling keeps the colours exact. Smoothing would blend the background
        // colour into its neighbours, and those pixels would no longer match the mask and leave a
        // fringe. The corner colour is read before this for the same reason.
        picture.Rescale(size.x, size.y, wxIMAGE_QUALITY_NEAREST);
        // A picture with its own transparency uses that, and the corner colour is ignored.
        if (picture.HasAlpha())
            picture.ConvertAlphaToMask();
        else
            picture.SetMaskColour(r, g, b);
    }
    return wxBitmap(picture);
}

} // namespace

// Returns the runner used until now, so that the caller can put it back later. An empty runner
// stands for the system drag, so the stored one can always be called.
ChooserDragRunner SetChooserDragRunner(ChooserDragRunner runner)
{
    ChooserDragRunner old = std::move(DragRunner());
    DragRunner() = runner ? std::move(runner) : ChooserDragRunner(RunSystemDrag);
    return old;
}

// The result is that of the drag runner. An empty list starts no drag and gives wxDragNone, the
// same as a drag that nobody took.
int StartFileDrag(const std::vector<CString>& paths, wxWindow& source)
{
    if (paths.empty())
        return wxDragNone;
    wxFileDataObject files;
    for (const CString& path : paths)
        files.AddFile(wxString::FromUTF8(ToInternalSeparators(path).c_str()));
    return DragRunner()(source, files);
}

// The size in pixels at which an item is shown while dragged. A scenery item is scaled as the
// active view shows it: 200 layout units at a scale of 0.5 give 100 pixels.
wxSize GetSceneryItemScreenSize(const CString& path, bool decal, bool wireframe)
{
    if (decal) {
        const wxImage picture = LoadContentPicture(path);
        if (!picture.IsOk())
            return wxSize(0, 0);
        // Decals are shown at half size unless they are wireframes: a picture of 101 by 60 gives
        // 51 by 30, as lround takes 50.5 up.
        const double factor = wireframe ? 1.0 : 0.5;
        return wxSize(static_cast<int>(std::lround(picture.GetWidth() * factor)),
                      static_cast<int>(std::lround(picture.GetHeight() * factor)));
    }
    const CSize layoutSize = ScnItemInfo(path).GetLayoutSize();
    const CKZMView* view = ActiveFirstView();
    // With no view there is no scale to apply, and the layout size is taken as pixels.
    if (!view)
        return wxSize(layoutSize.cx, layoutSize.cy);
    const ViewMapping mapping = view->GetMapping();
    return wxSize(static_cast<int>(std::lround(layoutSize.cx * mapping.scaleX)),
                  static_cast<int>(std::lround(layoutSize.cy * mapping.scaleY)));
}

// The point is in layout coordinates, as MoveListDrag leaves it in dropPoint, not in screen
// pixels. Returns false when there is no view or nothing to place.
bool PlaceDroppedScenery(const std::vector<CString>& paths, const CPoint& point)
{
    CKZMView* view = ActiveFirstView();
    if (!view || paths.empty())
        return false;
    ScnDropRecord drop;
    drop.point = point;
    drop.paths = paths;
    return view->AddSceneryFiles(drop);
}

ChooserListDrag::~ChooserListDrag()
{
    DestroyPicture();
}

void ChooserListDrag::DestroyPicture()
{
    if (picture)
        picture->Destroy();
    // Clearing the pointer lets the end of a drag, its cancelling and the destructor all call this
    // without destroying the window twice.
    picture = nullptr;
}

// --- the page's side

void CChooserPage::StartListDragOnce(bool right)
{
    // The list's own notice and the watched mouse moves can both report the same drag. The flag
    // stays set until the next press resets it in ArmListDrag, so the second report does nothing.
    if (m_dragPress.started)
        return;
    m_dragPress.started = true;
    m_dragPress.armed = false;
    BeginListDrag(right);
}

// Notes where a button went down, so that later moves can be measured from there. Each press
// starts from a clean state, and one beside the rows leaves the drag unarmed.
void CChooserPage::ArmListDrag(wxMouseEvent& event, bool right)
{
    m_dragPress = ListDragPress{};
    int where = 0;
    const long row = m_list->HitTest(event.GetPosition(), where);
    if (row < 0 || !(where & wxLIST_HITTEST_ONITEM))
        return;
    m_dragPress.armed = true;
    m_dragPress.right = right;
    m_dragPress.x = event.GetX();
    m_dragPress.y = event.GetY();
}

// Returns true only when this move began a drag; the caller then keeps the event from the list.
bool CChooserPage::StartArmedListDrag(wxMouseEvent& event)
{
    if (!m_dragPress.armed || m_dragPress.started)
        return false;
    // The button may have been let go where no release reached the list. The move then shows it as
    // up, and the press is forgotten.
    if (!(m_dragPress.right ? event.RightIsDown() : event.LeftIsDown())) {
        m_dragPress.armed = false;
        return false;
    }
    int dx = wxSystemSettings::GetMetric(wxSYS_DRAG_X, m_list);
    int dy = wxSystemSettings::GetMetric(wxSYS_DRAG_Y, m_list);
    // The system may not know these distances and gives -1; four pixels are used instead.
    if (dx <= 0)
        dx = 4;
    if (dy <= 0)
        dy = 4;
    // With a distance of 4, a press at x = 100 is still a click at 104 and becomes a drag at 105.
    // Going past the limit in one direction is enough.
    if (std::abs(event.GetX() - m_dragPress.x) <= dx && std::abs(event.GetY() - m_dragPress.y) <= dy)
        return false;
    StartListDragOnce(m_dragPress.right);
    return true;
}

void CChooserPage::BindListDrag()
{
    // The list's own drag notice does not come everywhere (the generic
    // list on some displays never sends it), so the press and the moves
    // are watched too; whichever comes first starts the drag.
    m_list->Bind(wxEVT_LIST_BEGIN_DRAG, [this](wxListEvent&) { StartListDragOnce(false); });
    m_list->Bind(wxEVT_LIST_BEGIN_RDRAG, [this](wxListEvent&) { StartListDragOnce(true); });
    // While a picture or rows are dragged the list has the mouse.
    const auto screenPoint = [](wxMouseEvent& event) {
        // The events come from the list and from windows inside it, each with its own origin, so
        // the position is converted by the window that sent it.
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        return window ? window->ClientToScreen(event.GetPosition()) : wxGetMousePosition();
    };
    // The generic list draws its rows in an inner window, which gets the mouse events instead of
    // the list, so the children are bound as well.
    std::vector<wxWindow*> windows{m_list};
    for (wxWindow* inner : m_list->GetChildren())
        windows.push_back(inner);
    for (wxWindow* window : windows) {
        window->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            // Skipping the press lets the list still select the row, and the selection is what
            // BeginListDrag takes along.
            event.Skip();
            ArmListDrag(event, false);
        });
        window->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
            event.Skip();
            ArmListDrag(event, true);
        });
        window->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& event) {
            event.Skip();
            m_dragPress.armed = false;
        });
        // A drag that is under way takes the moves first; otherwise a move may turn an armed press
        // into a drag. Moves that do neither go on to the list.
        window->Bind(wxEVT_MOTION, [this, screenPoint](wxMouseEvent& event) {
            if (m_listDrag && m_listDrag->IsActive())
                MoveListDrag(screenPoint(event));
            else if (!StartArmedListDrag(event))
                event.Skip();
        });
        window->Bind(wxEVT_LEFT_UP, [this, screenPoint](wxMouseEvent& event) {
            event.Skip();
            m_dragPress.armed = false;
            if (m_listDrag && m_listDrag->IsActive())
                EndListDrag(screenPoint(event));
        });
        // The system can take the mouse away in the middle of a drag, and wxWidgets requires a
        // window that captures it to handle this. The drag ends without a drop.
        window->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { CancelListDrag(); });
    }
}

bool CChooserPage::CanAcceptItems(const FavItem* item) const
{
    if (!item || IsCarChooser() || IsSceneryChooser(true) || IsSoundChooser() || IsWebPage())
        return false;
    // Rows can be filed in a folder arranged by hand or in a car collection. A folder that shows a
    // disk folder is refused, since its contents come from the disk.
    return (item->IsFolder() && !item->HasDiskFlag()) || item->kind == FAV_CARCOLL;
}

// Only the first selected row is dragged, whatever else is selected. The result is empty, and no
// drag starts, when nothing is selected, the name is empty or the type is not found in its
// collection.
CString CChooserPage::GetCarDragText(bool replace) const
{
    const std::vector<FavItem*> selected = GetSelectedListItems();
    if (selected.empty() || selected.front()->name.IsEmpty())
        return CString();
    const FavItem& first = *selected.front();
    if (IsLoadChooser())
        return first.name;
    CarCollectionEx* coll = first.GetCarCollection();
    const CartypeEx* type = coll ? coll->GetCartype(coll->MatchCartype(first.name)) : nullptr;
    if (!type)
        return CString();
    CString text = type->GetDragText();
    // For a swap the ordinary prefix is exchanged for the swap prefix. Mid(3) relies on
    // kCarTypeDragPrefix being three characters long, so the two have to change together.
    if (replace && StrStartsWith(text, kCarTypeDragPrefix, false))
        text = CString(kCarSwapDragPrefix) + text.Mid(3);
    return text;
}

// Starts the drag that suits the chooser. Car types and sounds go through the drag runner and are
// finished when it returns. Scenery, decals and layout rows only set up the state and capture the
// mouse; MoveListDrag, EndListDrag and CancelListDrag carry them on.
void CChooserPage::BeginListDrag(bool rightButton)
{
    if (!m_list || IsWebPage())
        return;
    // The right button drags only to replace cars, and only when the settings allow it.
    if (rightButton && (!IsCarChooser() || !GetSettings().GetBool(SettingNo::CarReplaceAllowed)))
        return;
    if (!m_listDrag)
        m_listDrag = std::make_shared<ChooserListDrag>();
    ChooserListDrag& drag = *m_listDrag;
    if (drag.IsActive())
        return;
    drag.fileDragStarted = false;
    const std::vector<FavItem*> selected = GetSelectedListItems();
    if (IsCarChooser()) {
        const CString text = GetCarDragText(rightButton);
        if (text.IsEmpty())
            return;
        wxTextDataObject data(wxString::FromUTF8(text.c_str()));
        DragRunner()(*m_list, data);
        return;
    }
    if (IsSceneryChooser(true)) {
        if (selected.empty())
            return;
        const bool decal = IsDecalChooser();
        const CString path = AnimationFirstFrame(selected.front()->path);
        const bool wireframe = decal && StrContains(path, "wireframe", true);
        const wxSize size = GetSceneryItemScreenSize(path, decal, wireframe);
        const wxBitmap bitmap = MakeDragPicture(path, size);
        // This return comes before the mouse is captured, so an item without a usable picture
        // leaves no half-started drag behind.
        if (!bitmap.IsOk())
            return;
        auto* picture = new ChooserDragPicture(this, bitmap);
        drag.picture = picture;
        drag.pictureSize = bitmap.GetSize();
        picture->CentreOn(wxGetMousePosition());
        picture->Show();
        // The row's tip is taken down so that it does not stay up while the picture is moved.
        m_tipRow = -1;
        for (wxWindow* window : m_list->GetChildren())
            window->UnsetToolTip();
        // With the mouse captured, the moves and the release still reach the list when the pointer
        // is over the layout or another window.
        m_list->CaptureMouse();
        return;
    }
    if (IsSoundChooser()) {
        std::vector<CString> paths;
        for (const FavItem* item : selected)
            paths.push_back(item->path);
        // The flag is set only if a target took the files, not when the drag was given up.
        if (StartFileDrag(paths, *m_list) != wxDragNone)
            drag.fileDragStarted = true;
        return;
    }
    // Layout choosers file their rows in folders arranged by hand.
    if (selected.empty() || IsReadOnlyTree())
        return;
    // From here the drag counts as one of rows: there is no picture, and the highlighted tree
    // folder is both the feedback and the target.
    drag.rows = true;
    drag.highlighted = nullptr;
    m_list->CaptureMouse();
}

void CChooserPage::MoveListDrag(const wxPoint& screen)
{
    if (!m_listDrag || !m_listDrag->IsActive())
        return;
    ChooserListDrag& drag = *m_listDrag;
    if (drag.rows) {
        // The folder under the mouse that takes the rows is highlighted.
        wxTreeItemId target;
        if (m_tree && m_tree->GetScreenRect().Contains(screen) && !IsReadOnlyTree()) {
            int where = 0;
            const wxTreeItemId hit = m_tree->HitTest(m_tree->ScreenToClient(screen), where);
            if (hit.IsOk() && CanAcceptItems(TreeItemData(*m_tree, hit)))
                target = hit;
        }
        // The highlight is touched only when the folder changes. Off the tree, or over a folder
        // that takes no rows, target is invalid and its null ID clears the old highlight.
        if (target.GetID() != drag.highlighted) {
            if (drag.highlighted)
                m_tree->SetItemDropHighlight(wxTreeItemId(drag.highlighted), false);
            if (target.IsOk())
                m_tree->SetItemDropHighlight(target, true);
            drag.highlighted = target.GetID();
        }
        return;
    }
    auto* picture = static_cast<ChooserDragPicture*>(drag.picture);
    CKZMView* view = ActiveFirstView();
    wxWindow* canvas = view ? view->GetCanvas() : nullptr;
    // A decal goes to the Paint Shop, never onto the layout: it follows the
    // mouse freely.
    if (!canvas || !CurrentToolIs(ToolKind::Scenery) || IsDecalChooser()) {
        picture->CentreOn(screen);
        return;
    }
    // Over the layout the picture lands where it will be placed: with the
    // scenery grid on, its top-left corner on a grid point.
    const ViewMapping mapping = view->GetMapping();
    // The position goes from screen to canvas pixels and then to layout units, in which the grid
    // and the drop point are kept.
    CPoint at = mapping.ToLogical(canvas->ScreenToClient(screen));
    if (view->displayFlags & VF_SCENERY_GRID) {
        // Half the picture in layout units: 60 pixels at a scale of 0.5 are 120 units, so half is
        // 60.
        const CSize half(static_cast<int>(std::lround(drag.pictureSize.x / mapping.scaleX / 2)),
                         static_cast<int>(std::lround(drag.pictureSize.y / mapping.scaleY / 2)));
        const CPoint corner(at.x - half.cx, at.y - half.cy);
        const CPoint snapped = SnapToSceneryGrid(corner);
        // The centre moves by as much as the corner did. A centre at 130 with a half width of 60
        // has its corner at 70; if that snaps to 80, the centre becomes 140.
        at = CPoint(at.x + snapped.x - corner.x, at.y + snapped.y - corner.y);
    }
    // EndListDrag places the scenery at this point instead of working it out from the release, so
    // it lands where the picture was last shown.
    drag.dropPoint = at;
    drag.hasDropPoint = true;
    picture->CentreOn(canvas->ClientToScreen(mapping.ToDevice(at)));
}

void CChooserPage::EndListDrag(const wxPoint& screen)
{
    if (!m_listDrag || !m_listDrag->IsActive())
        return;
    ChooserListDrag& drag = *m_listDrag;
    // wxWidgets does not allow releasing a mouse that is not captured, so this is tested first.
    if (m_list->HasCapture())
        m_list->ReleaseMouse();
    if (drag.rows) {
        DropRowsOnTree(screen);
        return;
    }
    drag.DestroyPicture();
    // The picture shows only the first selected item, but all selected paths are collected:
    // scenery is placed from the whole list, a decal from its first entry.
    std::vector<CString> paths;
    for (const FavItem* item : GetSelectedListItems())
        paths.push_back(item->path);
    if (IsDecalChooser()) {
        if (auto* decals = dynamic_cast<CDecalPicker*>(GetChooserSheet()); decals && !paths.empty())
            decals->DropDecal(paths.front(), screen);
        return;
    }
    auto* picker = dynamic_cast<CSceneryPicker*>(GetChooserSheet());
    // A picker opened to return a choice to its caller does not place anything on the layout
    // itself.
    if (!picker || picker->ReturnsChoice() || !drag.hasDropPoint)
        return;
    // Scenery goes down only where it was let go over the layout, not over
    // the chooser in front of it.
    CKZMView* view = ActiveFirstView();
    wxWindow* canvas = view ? view->GetCanvas() : nullptr;
    if (!canvas || !canvas->GetScreenRect().Contains(screen) || picker->GetScreenRect().Contains(screen))
        return;
    // The picker is told only when the view accepted the scenery.
    if (PlaceDroppedScenery(paths, drag.dropPoint))
        picker->SetPlacedByDrag();
}

// Clears the picture, the highlight and the row state without dropping anything. DropRowsOnTree
// uses it too, to tidy up before it files the rows.
void CChooserPage::CancelListDrag()
{
    if (!m_listDrag)
        return;
    m_listDrag->DestroyPicture();
    // The highlight has to be taken off before the ID is cleared, as the tree item could not be
    // found afterwards.
    if (m_listDrag->highlighted && m_tree)
        m_tree->SetItemDropHighlight(wxTreeItemId(m_listDrag->highlighted), false);
    m_listDrag->highlighted = nullptr;
    m_listDrag->rows = false;
}

void CChooserPage::DropRowsOnTree(const wxPoint& screen)
{
    ChooserListDrag& drag = *m_listDrag;
    // The target is copied first, because CancelListDrag clears the highlighted folder.
    const wxTreeItemId target(drag.highlighted);
    CancelListDrag();
    FavItemsList* list = GetFavItemsList();
    if (!list || !target.IsOk() || IsCarChooser())
        return;
    // The rows go only to the highlighted folder, let go on it.
    int where = 0;
    const wxTreeItemId under = m_tree->HitTest(m_tree->ScreenToClient(screen), where);
    FavItem* folder = TreeItemData(*m_tree, target);
    if (!under.IsOk() || TreeItemData(*m_tree, under) != folder || !CanAcceptItems(folder))
        return;
    // The rows are listed before anything is changed, and rows without an item behind them are
    // left out.
    std::vector<long> rows;
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (m_list->GetItemData(row))
            rows.push_back(row);
    if (rows.empty())
        return;
    // Items a disk folder shows stay there: the folder takes copies.
    const auto* first = reinterpret_cast<const FavItem*>(m_list->GetItemData(rows.front()));
    // The first row decides for all of them whether they are copied or moved.
    const bool copy = first->parent && first->parent->HasDiskFlag();
    FavItem* firstMoved = nullptr;
    for (long row : rows) {
        auto* item = reinterpret_cast<FavItem*>(m_list->GetItemData(row));
        if (copy) {
            // The copy is handed over to the list of favourites, with the target folder as its
            // parent. The original item and its row stay as they are.
            list->Append(std::make_unique<FavItem>(item->name, item->path, item->kind, folder));
        } else {
            // An item belongs to a folder through its parent pointer alone, so changing that moves
            // it; the item itself is not created anew.
            item->parent = folder;
            if (!firstMoved)
                firstMoved = item;
        }
    }
    list->MarkChanged();
    // Moved rows leave the list from the bottom up, as each deletion shifts the rows below it.
    // With rows 2 and 5, deleting 2 first would make the other one row 4.
    if (!copy)
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            m_list->DeleteItem(*row);
    m_list->Refresh();
    if (firstMoved) {
        ForgetFolder();
        ShowItem(firstMoved);
    }
}
