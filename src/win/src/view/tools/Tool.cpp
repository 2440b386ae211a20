/*
 * Carries the shared behaviour of the editing tools: it converts mouse events to layout
 * coordinates, keeps the press, move and release of a gesture, runs hit tests and passes finished
 * work to the document's undo history. A press attaches the view and its mapping, moves refresh
 * status and hover, and the release gives up the mouse capture; CommitGesture then pushes a task,
 * repaints and clears the gesture. A car drag takes over the press, and the handlers return false
 * while it runs. The current tool and the registered tools are plain pointers at file level, so
 * destroyed tools and closed views must be removed from them.
 */
#include "view/tools/Tool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "foundation/CObjList.h"
#include "foundation/Settings.h"
#include "foundation/TextForms.h"
#include "kit/WinUtils.h"
#include "scenery/Arc.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/NudgeSelTask.h"
#include "undo/Task.h"
#include "undo/TaskMgr.h"
#include "undo/TrackTasks.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"
#include "view/tools/DragTask.h"

namespace {

// The last resort of GetCurrentTool, when no tool is current and no run tool is registered.
RunTool& DefaultRunTool()
{
    static RunTool tool;
    return tool;
}

// Neither variable owns its tools; the destructor of Tool takes a dying tool out of both.
Tool* g_current = nullptr;
std::vector<Tool*> g_tools;

// Handle code of a scenery object's body: not a resize handle.
constexpr int kBodyHandle = 15;
// Car hits reach this far beyond a car's outline, in pixels.
constexpr int kCarHitPixels = 30;

// The setting reads exactly "1".
int RoundToInt(double v)
{
    return static_cast<int>(std::lround(v));
}

CString FormatUnitValue(int length, int units, const Layout& layout)
{
    const double x = ConvertRRUToUnits(length, units, layout.GetScale());
    return units == 1 ? FormatFeetInches(x) : FormatOneDecimal(x);
}

// Both values in the display unit, in "  a = …    b = …" with the unit name
// last unless it is model inches (feet and inches carry their own marks).
CString FormatPair(const char* a, const char* b, int x, int y, const Layout& layout)
{
    const int units = GetSettings().GetInt(SettingNo::Units);
    CString text;
    if (units == 1)
        text.Format("  %s = %s    %s = %s", a, FormatUnitValue(x, units, layout).c_str(), b,
                    FormatUnitValue(y, units, layout).c_str());
    else
        text.Format("  %s = %s    %s = %s %s", a, FormatUnitValue(x, units, layout).c_str(), b,
                    FormatUnitValue(y, units, layout).c_str(), GetUnitName(units));
    return text;
}

// The ids are the Windows stock cursor numbers; an id without a case here becomes the arrow.
wxStockCursor StockCursorFor(int id)
{
    switch (id) {
    case 32513: return wxCURSOR_IBEAM;
    case 32514: return wxCURSOR_WAIT;
    case 32515: return wxCURSOR_CROSS;
    case 32642: return wxCURSOR_SIZENWSE;
    case 32643: return wxCURSOR_SIZENESW;
    case 32644: return wxCURSOR_SIZEWE;
    case 32645: return wxCURSOR_SIZENS;
    case 32646: return wxCURSOR_SIZING;
    case 32648: return wxCURSOR_NO_ENTRY;
    case 32649: return wxCURSOR_HAND;
    default: return wxCURSOR_ARROW;
    }
}

// The program's snapped-angle cursors: a cross with the frog number beside it.
wxCursor MakeFrogCursor(int frog)
{
    constexpr int kSize = 32;
    constexpr int kHot = 10;
    wxBitmap bmp(kSize, kSize, 24);
    {
        // The inner block ends the memory DC's hold on the bitmap before ConvertToImage reads it.
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        // DrawLine leaves out its end point, so the extra 1 makes the arms run from 0 to 20,
        // centred on the hot spot at 10.
        dc.DrawLine(kHot, 0, kHot, 2 * kHot + 1);
        dc.DrawLine(0, kHot, 2 * kHot + 1, kHot);
        if (frog > 0) {
            wxFont font(wxFontInfo(9).Bold());
            dc.SetFont(font);
            dc.SetTextForeground(*wxBLACK);
            dc.DrawText(wxString::Format("%d", frog), kHot + 3, kHot + 2);
        }
    }
    wxImage image = bmp.ConvertToImage();
    // White becomes transparent, leaving just the black cross and number visible.
    image.SetMaskColour(255, 255, 255);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, kHot);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, kHot);
    return wxCursor(image);
}

// The program's own cursors: the scenery tool's dropper, painter and turn
// handle have stock stand-ins, every other id is a snapped-angle cursor.
wxCursor MakeOwnCursor(int id)
{
    switch (id) {
    case kCursorDropper: return wxCursor(wxCURSOR_BULLSEYE);
    case kCursorPainter: return wxCursor(wxCURSOR_PAINT_BRUSH);
    case kCursorRotate: return wxCursor(wxCURSOR_POINT_RIGHT);
    case kCursorCoupling: return wxCursor(wxCURSOR_CROSS);
    // The frog number is the distance from the base id; a result of zero or less gives the cross
    // without a number.
    default: return MakeFrogCursor(id - kFrogCursorBase);
    }
}

} // namespace

// --- hit kinds

int HitKindToTypeCode(int kind)
{
    // The two conversions are not exact inverses: kinds 256 and 512 both give type code 20, which
    // converts back to 256.
    switch (kind) {
    case 1: return 3;
    case 2: return 1;
    case 4: return 8;
    case 8: return 4;
    case 16: return 12;
    case 32: return 15;
    case 128: return 16;
    case 256:
    case 512: return 20;
    default: return 0;
    }
}

int TypeCodeToHitKind(int typeCode)
{
    // Several type codes share a kind: 16 to 19 and 21 all give 128, which converts back to 16.
    // Unlisted codes give 0, an empty mask.
    switch (typeCode) {
    case 1:
    case 2: return 2;
    case 3: return 1;
    case 4: return 8;
    case 8: return 4;
    case 12: return 16;
    case 15: return 32;
    case 16:
    case 17:
    case 18:
    case 19:
    case 21: return 128;
    case 20: return 256;
    default: return 0;
    }
}

// --- lifecycle

Tool::Tool(ToolKind kind) : m_kind(kind) {}

Tool::~Tool()
{
    UnregisterTool(this);
}

void Tool::Activate()
{
    g_current = this;
    // Zeroed times keep WasClick false until this tool has seen a press of its own.
    m_pressTime = m_releaseTime = 0;
    GetDocServices().PostMainCommand(kToolRefreshCommand);
}

void Tool::ForgetView(CKZMView* view)
{
    // The drag task may draw in another view than the attached one, so both are checked before the
    // call is dismissed as not concerning this tool.
    const bool drawsThere = m_dragTask && m_dragTask->GetView() == view;
    if (m_view != view && !drawsThere)
        return;
    // Nothing of the gesture may reach the closed view: drop it first, so
    // that the tool's own clearing finds no view to draw in.
    m_view = nullptr;
    m_mapping.reset();
    ClearDragState();
    EndDrag(true);
    m_draggingCar = false;
    m_sweptRect = wxRect();
    m_pressTime = m_releaseTime = 0;
    hoverNumber = -1;
    hoverKind = 0;
}

// --- the gesture

bool Tool::OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags)
{
    // Attaching comes first because ToLayout needs the view's current mapping to convert the press
    // point.
    AttachView(&view);
    m_press = {point, ToLayout(point)};
    m_pressed = false;
    m_dragTask.reset();
    m_pressTime = NowMs();
    m_pressEventTime = m_eventTime;
    m_pastedOnPress = false;
    // With the mouse captured, moves and the release still arrive when the pointer leaves the
    // canvas.
    if (ZoomCanvas* canvas = view.GetCanvas(); canvas && !canvas->HasCapture())
        canvas->CaptureMouse();
    m_draggingCar = false;
    m_carHit = CarHit();
    // When a car takes the press, m_pressed stays false and the result tells the derived tool not
    // to start a gesture of its own.
    if (m_carDragAllowed && StartCarDrag(m_press.layout, (keyFlags & MK_SHIFT) != 0))
        return false;
    m_pressed = true;
    return true;
}

bool Tool::OnMouseMove(CKZMView& view, const wxPoint& point, int keyFlags)
{
    // A one-time skip: the move is dropped before it can change the stored position, status or
    // hover.
    if (m_skipNextMove) {
        m_skipNextMove = false;
        return false;
    }
    AttachView(&view);
    m_move = {point, ToLayout(point)};
    UpdateStatusText(true);
    if (m_draggingCar) {
        // Asks for the live button state, so a move handled after the button went up does not
        // shift the car.
        if (wxGetMouseState().LeftIsDown())
            DragCarTo(point);
        return false;
    }
    if (!(keyFlags & MK_NO_HOVER))
        UpdateHoverAt(keyFlags, false);
    if (m_pressed && m_view)
        SetToolCursor(*m_view, m_move.layout, false);
    return true;
}

bool Tool::OnLButtonUp(const wxPoint& point, int /*keyFlags*/)
{
    m_jxnThrown = false;
    // Times are stored before the view is tested, since WasClick compares them with those of the
    // press.
    m_releaseTime = NowMs();
    m_releaseEventTime = m_eventTime;
    if (!m_view)
        return false;
    AttachView(m_view);
    m_release = {point, ToLayout(point)};
    UpdateStatusText(true);
    // Must be read before CancelDrag, which ends the car drag.
    const bool wasDraggingCar = m_draggingCar;
    if (ZoomCanvas* canvas = m_view->GetCanvas(); canvas && canvas->HasCapture())
        canvas->ReleaseMouse();
    // The toolkit need not report a capture we give up ourselves.
    CancelDrag();
    if (Layout* layout = GetLayout()) {
        // The search works on a copy, so the release point changes only when a junction was hit;
        // it then takes the point the search left in the copy.
        CPoint at = m_release.layout;
        const int jxn =
            layout->GetTracks().FindJxnAt(at, GetHitTolerance(), -1, -1, true, 0);
        if (jxn != -1) {
            m_release.layout = at;
            m_view->ThrowJunction(jxn, false, -1, true);
            m_jxnThrown = true;
        }
    }
    return !wasDraggingCar;
}

bool Tool::SetToolCursor(CKZMView& /*view*/, const CPoint& /*point*/, bool /*shift*/)
{
    return false;
}

// Ends the press and a car drag but keeps m_dragTask, which a derived tool may still need at the
// release; ClearDragState drops that as well.
void Tool::CancelDrag()
{
    m_pressed = false;
    if (m_draggingCar)
        EndCarDrag();
}

bool Tool::WasClick() const
{
    // No press since activation, or no release since the press, is no
    // click; a quick one may be handled within one millisecond.
    if (m_pressTime == 0 || m_pressTime > m_releaseTime)
        return false;
    // Event times are preferred when both are known, since they do not include delays in handling.
    // The 32-bit difference survives a wrap of the counter: a press at 4294967290 and a release at
    // 10 give 16 ms.
    const int64_t held =
        m_pressEventTime != 0 && m_releaseEventTime != 0
            ? static_cast<int64_t>(static_cast<uint32_t>(m_releaseEventTime - m_pressEventTime))
            : m_releaseTime - m_pressTime;
    if (held >= kClickMilliseconds)
        return false;
    // A short press counts as a click only if the pointer also stayed within the click size.
    return IsWithinClickSize(m_press.pixel, m_release.pixel);
}

void Tool::ClearSelection(bool alsoTrain)
{
    CKZMDoc* doc = GetDoc();
    if (!doc)
        return;
    Layout& layout = doc->GetLayout();
    Tracks& tracks = layout.GetTracks();
    // The bounds are taken before anything is cleared, because the repaint has to cover what was
    // drawn as selected.
    const CRect rect = tracks.GetObjectsBounds(35);
    tracks.DeselectAll();
    tracks.ClearHighlights();
    if (alsoTrain && layout.GetTrains().GetCount() > 0) {
        layout.GetTrains().SelectCar(nullptr);
        AnnounceCarSelection();
    }
    if (!rect.IsRectEmpty())
        RefreshArea(rect);
}

CString Tool::GetPositionText() const
{
    const Layout* layout = GetLayout();
    return layout ? FormatPosition(m_move.layout, *layout) : CString();
}

// --- hit tests

bool Tool::FindObjectAt(const CPoint& point, int kindMask, int& number, int& kind,
                        RRObj** object, bool remember)
{
    if (!m_view)
        return false;
    // FinishGesture drops the mapping, so a hit test between gestures has to fetch it again.
    if (!m_mapping)
        AttachView(m_view);
    // Forgetting the old hover first means that a miss leaves -1 and 0 instead of the previous
    // object.
    if (remember) {
        hoverNumber = -1;
        hoverKind = 0;
    }
    Tracks* tracks = GetLayoutTracks();
    if (!tracks)
        return false;
    // Cars are tested before the tracks, so a car wins over the track it stands on.
    if (kindMask & KIND_CAR) {
        Car* car = nullptr;
        if (FindCarAt(point, number, kind, &car)) {
            if (object)
                *object = car;
            if (remember) {
                hoverNumber = number;
                hoverKind = kind;
            }
            return true;
        }
    }
    HitRequest req;
    req.pt = point;
    req.kindMask = static_cast<uint32_t>(kindMask);
    // Both tolerances are fixed in pixels and converted at the current zoom, so the reach on the
    // screen stays the same.
    req.tolerance = IsRunTool() ? PixelsToLayout(kRunToolTolerancePixels).cx : GetHitTolerance();
    // Hovering with tips off, the run tool only finds what it can throw.
    req.switchesOnly = IsRunTool() && !GetSettings().GetBool(SettingNo::ShowToolTips);
    req.sceneryToolObj = GetHitSceneryObject();
    const bool hit = GetSettings().GetBool(SettingNo::DisableTouchMap) ? tracks->HitTest(req)
                                                               : tracks->HitTestLists(req);
    if (!hit)
        return false;
    number = req.number;
    kind = req.code;
    if (object)
        *object = req.object;
    if (remember) {
        hoverNumber = number;
        hoverKind = kind;
    }
    return true;
}

bool Tool::FindCarAt(const CPoint& point, int& carNumber, int& kind, Car** car)
{
    const Layout* layout = GetLayout();
    if (!layout)
        return false;
    // Without a view there is no scale to convert with, so only a zero reach is passed on.
    const int reach = m_view ? PixelsToLayout(kCarHitPixels).cx : 0;
    const Trains& trains = layout->GetTrains();
    // The first train in list order with a car at the point wins; later trains are not compared
    // for distance.
    for (int i = 0; i < trains.GetCount(); ++i) {
        Train* train = trains.GetTrainAt(i);
        const int index = train ? train->FindCarAt(point, reach) : -1;
        Car* found = index >= 0 ? train->GetCar(index) : nullptr;
        if (!found)
            continue;
        kind = KIND_CAR;
        carNumber = found->id;
        if (car)
            *car = found;
        return true;
    }
    return false;
}

// Drops everything in progress, the drag task included. ForgetView calls it after clearing m_view.
void Tool::ClearDragState()
{
    EndDrag(true);
    if (m_draggingCar)
        EndCarDrag();
    m_draggingCar = false;
}

// --- the view

void Tool::AttachView(CKZMView* view)
{
    m_view = view;
    if (view)
        m_mapping = view->GetMapping();
}

CKZMDoc* Tool::GetDoc() const
{
    return m_view ? m_view->GetKZMDoc() : nullptr;
}

Layout* Tool::GetLayout() const
{
    CKZMDoc* doc = GetDoc();
    return doc ? &doc->GetLayout() : nullptr;
}

Tracks* Tool::GetLayoutTracks() const
{
    Layout* layout = GetLayout();
    return layout ? &layout->GetTracks() : nullptr;
}

// --- units

int Tool::GetHitTolerance() const
{
    return PixelsToLayout(kHitTolerancePixels).cx;
}

CSize Tool::PixelsToLayout(int n) const
{
    // Without a view a fixed tolerance stands in, so callers need no test of their own.
    if (!m_view)
        return {kNoViewTolerance, kNoViewTolerance};
    const int v = RoundToInt(m_view->PixelsToLayout(n));
    return {v, v};
}

CPoint Tool::GetCursorLayoutPoint() const
{
    if (!m_view || !m_view->GetCanvas())
        return {};
    const wxPoint client = m_view->GetCanvas()->ScreenToClient(wxGetMousePosition());
    // Reads the mapping straight from the view, so it also works while m_mapping is empty between
    // gestures.
    return m_view->GetMapping().ToLogical(client);
}

// The test is a square with its edge included: at a tolerance of 5, an offset of (5, 5) still
// counts as near.
bool Tool::IsNearPoint(const CPoint& a, const CPoint& b) const
{
    const int tol = GetHitTolerance();
    return std::abs(b.x - a.x) <= tol && std::abs(b.y - a.y) <= tol;
}

bool Tool::IsWithinClickSize(const wxPoint& a, const wxPoint& b)
{
    // Measured in screen pixels, so zooming does not change how far a click may wander.
    const int size = GetSettings().GetInt(SettingNo::ClickSizePixels);
    return std::abs(b.x - a.x) <= size && std::abs(b.y - a.y) <= size;
}

// --- the gesture's end

void Tool::UpdateStatusText(bool show)
{
    CString text;
    if (show) {
        text = GetStatusText();
        if (m_pressed)
            text += "  " + GetPositionText();
    }
    // Every mouse move asks: repaint the pane only when the text changed.
    static CString shown;
    // Tells "nothing shown yet" from "empty text shown", so that the first text is sent even when
    // it is empty. Both statics are shared by all tools, as they write to the same pane.
    static bool any = false;
    if (any && text == shown)
        return;
    shown = text;
    any = true;
    GetDocServices().ShowStatusInformation(text, false);
}

void Tool::FinishGesture()
{
    const wxPoint a = m_press.pixel;
    const wxPoint b = m_move.pixel;
    // The rectangle is normalised, as a drag can go in any direction. A press at (100, 50) and a
    // last move at (80, 90) give origin (80, 50) and size 21 by 41; inflated by 4 this is (76, 46)
    // and 29 by 49.
    wxRect swept(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1,
                 std::abs(b.y - a.y) + 1);
    swept.Inflate(4);
    // A default rectangle means that no further area was recorded during the drag.
    if (m_sweptRect != wxRect())
        swept.Union(m_sweptRect);
    m_sweptRect = wxRect();
    if (m_view) {
        // Without the mapping, ToLayout would pass the pixels through as layout units and
        // RefreshArea would do nothing.
        if (!m_mapping)
            AttachView(m_view);
        RefreshArea(ToLayout(swept));
    }
    // From here on, converting a point needs AttachView again, which picks up any scroll or zoom
    // since.
    m_mapping.reset();
    PumpMessages(static_cast<int>(PumpKind::All), false);
    // The pump may have closed the view.
    if (m_view)
        UpdateHoverAt(0, false);
}

void Tool::EndDrag(bool deleteTask)
{
    if (deleteTask)
        m_dragTask.reset();
    else
        (void)m_dragTask.release(); // the caller took the task over
    m_pressed = false;
}

// Pumps messages after the repaint, so m_view can be null on return; callers must test it again
// before using it.
void Tool::RefreshArea(const CRect& rect)
{
    if (!m_view || !m_mapping)
        return;
    m_view->RefreshAndNotify(rect, true, 0);
    PumpMessages(static_cast<int>(PumpKind::All), false);
}

void Tool::InvalidateJxn(CKZMView* view, Tracks* tracks, int jxnNumber)
{
    if (!view || !tracks || jxnNumber == -1)
        return;
    Jxn* jxn = tracks->FindJxn(jxnNumber);
    if (!jxn)
        return;
    CRect bounds;
    jxn->GetBounds(bounds);
    view->InvalidateLayoutRect(bounds);
}

int Tool::GetHandleUnderCursor()
{
    Tracks* tracks = GetLayoutTracks();
    if (!tracks || !EditsScenery())
        return 0;
    // The scan has to yield exactly one object, and that must be a scenery object; otherwise there
    // is no handle to report.
    if (tracks->BeginObjectScan(2, true, false) != 1 ||
        !dynamic_cast<ScnObj*>(tracks->GetNextObject()))
        return 0;
    int part = 0;
    if (tracks->FindSceneryAt(GetCursorLayoutPoint(), GetHitTolerance(), &part,
                              GetHitSceneryObject()) == -1)
        return 0;
    // The body counts as no handle, so a nonzero result means a handle under the cursor.
    return part == kBodyHandle ? 0 : part;
}

void Tool::NudgeSelection(int dx, int dy)
{
    CKZMDoc* doc = GetDoc();
    if (!doc)
        return;
    // Nudging a scenery object's resize handle comes with the scenery
    // resize task; until then the handle's nudge does nothing.
    if (GetHandleUnderCursor() != 0)
        return;
    Layout& layout = doc->GetLayout();
    Tracks& tracks = layout.GetTracks();
    const CRect before = tracks.GetObjectsBounds(2);
    // Nothing selected: no step of the undo history, no change.
    if (before.IsRectEmpty())
        return;
    doc->PushTask(std::make_unique<CNudgeSelTask>(&layout, dx, dy));
    // Joins the bounds from before and after the push, so that both the old and the new place are
    // repainted.
    CRect area;
    area.UnionRect(before, tracks.GetObjectsBounds(2));
    if (m_view && !area.IsRectEmpty())
        m_view->RefreshAndNotify(area, true, 0);
    PumpMessages(static_cast<int>(PumpKind::All), false);
}

// --- texts

CString Tool::FormatLength(double length, const Layout& layout)
{
    const int units = GetSettings().GetInt(SettingNo::Units);
    // Rounds to whole layout units before converting, so a fraction of a unit never shows in the
    // text.
    CString text = FormatUnitValue(RoundToInt(length), units, layout);
    if (units != 1)
        text += CString(" ") + GetUnitName(units);
    return text;
}

CString Tool::FormatPosition(const CPoint& point, const Layout& layout)
{
    return FormatPair("x", "y", point.x, point.y, layout);
}

CString Tool::FormatSize(int width, int height, const Layout& layout)
{
    return FormatPair("width", "height", width, height, layout);
}

void Tool::SetViewCursor(CKZMView& view, int cursorId, bool fromResources)
{
    ZoomCanvas* canvas = view.GetCanvas();
    if (!canvas)
        return;
    // Own cursors are drawn once per id and kept for the rest of the run, as cursors are set
    // during mouse moves.
    static std::map<int, wxCursor> own;
    if (fromResources) {
        auto it = own.find(cursorId);
        if (it == own.end())
            it = own.emplace(cursorId, MakeOwnCursor(cursorId)).first;
        canvas->SetCursor(it->second);
    } else {
        canvas->SetCursor(wxCursor(StockCursorFor(cursorId)));
    }
}

// --- the commit

void Tool::CommitGesture(std::unique_ptr<CTask> task)
{
    // The push comes first so that the repaint shows its result, and the drag task is deleted only
    // after that repaint. Without a document the task is simply destroyed on return. The hover
    // update checks m_view, since FinishGesture pumps messages.
    if (CKZMDoc* doc = GetDoc())
        doc->PushTask(std::move(task)); // also marks the document modified
    FinishGesture();
    EndDrag(true);
    GetDocServices().PostMainCommand(kToolRefreshCommand);
    if (m_view)
        UpdateHoverAt(0, true);
}

// --- helpers of the tools

CPoint Tool::ToLayout(const wxPoint& pixel) const
{
    // Without a mapping, pixels and layout units are taken as equal; the other three conversions
    // follow the same rule.
    return m_mapping ? m_mapping->ToLogical(pixel) : CPoint(pixel.x, pixel.y);
}

wxPoint Tool::ToPixels(const CPoint& layout) const
{
    return m_mapping ? m_mapping->ToDevice(layout) : wxPoint(layout.x, layout.y);
}

wxRect Tool::ToPixels(const CRect& layout) const
{
    return m_mapping ? m_mapping->ToDevice(layout)
                     : wxRect(layout.left, layout.top, layout.Width(), layout.Height());
}

CRect Tool::ToLayout(const wxRect& pixels) const
{
    return m_mapping ? m_mapping->ToLogical(pixels)
                     : CRect(pixels.x, pixels.y, pixels.x + pixels.width, pixels.y + pixels.height);
}

void Tool::PasteCopyOfSelection(int layer)
{
    Tracks* tracks = GetLayoutTracks();
    CKZMDoc* doc = GetDoc();
    if (!tracks || !doc)
        return;
    // The copy goes through a list of our own, not the clipboard: a
    // Control-drag must not replace what the user copied.
    CObjList clip;
    tracks->CloneSelected(clip);
    if (clip.IsEmpty())
        return;
    CRect extent;
    clip.GetExtent(extent);
    Settings& settings = GetSettings();
    // The automatic check is off only while the paste task is built; the user's own value is put
    // back straight afterwards.
    const bool autoCheck = settings.GetBool(SettingNo::AutoTrackCheck);
    settings.SetBool(SettingNo::AutoTrackCheck, false);
    auto paste = std::make_unique<CPasteTrackTask>(GetLayout(), clip, extent.TopLeft(), layer);
    settings.SetBool(SettingNo::AutoTrackCheck, autoCheck);
    // The clones belong to this method and are deleted before the early return, so they go whether
    // or not the paste came out empty.
    clip.DeleteAll();
    if (paste->IsEmpty())
        return;
    doc->GetTaskMgr().AddTask(std::move(paste));
    // Set only once a task was really added; the next press clears it.
    m_pastedOnPress = true;
}

void Tool::SetDragTask(std::unique_ptr<CDragTask> task)
{
    m_dragTask = std::move(task);
}

std::unique_ptr<CDragTask> Tool::ReleaseDragTask()
{
    // Leaves m_dragTask null, so a later EndDrag cannot delete the task the caller now owns.
    return std::move(m_dragTask);
}

int64_t Tool::NowMs()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, but its values only make sense
    // as differences.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// --- the current tool

Tool& GetCurrentTool()
{
    // Never fails: the current tool comes first, then a registered run tool, then the built-in
    // one.
    if (g_current)
        return *g_current;
    if (Tool* run = FindTool(ToolKind::Run))
        return *run;
    return DefaultRunTool();
}

bool CurrentToolIs(ToolKind kind)
{
    return GetCurrentTool().GetKind() == kind;
}

Tool* SetCurrentTool(Tool* tool)
{
    // Swaps the pointer without Activate or Deactivate. The result may be null and can be passed
    // back later to restore the former tool.
    Tool* before = g_current;
    g_current = tool;
    return before;
}

void SwitchTool(Tool& tool)
{
    Tool& current = GetCurrentTool();
    if (&current == &tool)
        return;
    // Deactivate must come first, while the old tool is still current, because Activate replaces
    // g_current.
    current.Deactivate();
    tool.Activate();
}

void RegisterTool(Tool* tool)
{
    // Null and repeated registrations are ignored; of several tools of one kind, FindTool returns
    // the one registered first.
    if (tool && std::find(g_tools.begin(), g_tools.end(), tool) == g_tools.end())
        g_tools.push_back(tool);
}

void UnregisterTool(Tool* tool)
{
    g_tools.erase(std::remove(g_tools.begin(), g_tools.end(), tool), g_tools.end());
    // Without this, GetCurrentTool would return a destroyed tool; null makes it fall back to a run
    // tool.
    if (g_current == tool)
        g_current = nullptr;
}

Tool* FindTool(ToolKind kind)
{
    for (Tool* t : g_tools)
        if (t->GetKind() == kind)
            return t;
    return nullptr;
}

void ForgetViewInTools(CKZMView* view)
{
    // The current tool is told separately because it may be missing from the list, as the built-in
    // run tool can be. A listed tool is told twice, but the second call finds neither view nor
    // drag task and returns.
    GetCurrentTool().ForgetView(view);
    for (Tool* t : g_tools)
        t->ForgetView(view);
}

bool Tool::SnapToCircleTangent(CPoint& end, const CPoint& press, int skipCircle) const
{
    Tracks* tracks = GetLayoutTracks();
    if (!tracks)
        return false;
    const int number = tracks->FindCtrAt(end, GetHitTolerance());
    // No circle hit and the circle to be skipped both end as null here, so the point stays
    // unchanged.
    const Ctr* circle = number >= 0 && number != skipCircle ? tracks->FindCtr(number) : nullptr;
    if (!circle)
        return false;
    // A point outside a circle has two tangents to it, one per side; the end moves only to a
    // tangent point within the hit tolerance, and the first match wins.
    for (const bool side : {true, false}) {
        const CircleTangent tangent(circle->GetPoint(), circle->GetRadius(), press, side);
        if (IsNearPoint(tangent.GetTangentPoint(), end)) {
            end = tangent.GetTangentPoint();
            return true;
        }
    }
    return false;
}
