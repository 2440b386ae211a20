// The view's side of running trains: repainting only where trains moved,
// following the selected train, turning tables on a timer and throwing
// switches.
#include "view/KZMView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include <wx/timer.h>

#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "foundation/Rounding.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "kit/WinUtils.h"
#include "script/TScriptMgr.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/TrkPos.h"
#include "track/Turntable.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/ViewServices.h"
#include "view/tools/Tool.h"

namespace {

// Script event of a table that stopped turning.
constexpr int kTableStopEvent = 10;
// Recorder notes.
constexpr int kNoteThrow = 6;
constexpr int kNoteTableStart = 11;
constexpr int kNoteTableStop = 13;
// Twenty steps a second; the turning speed depends on this and on the divisor read in
// OnTableTimer.
constexpr int kRotationTimerMs = 50;

// The one table turning in the whole program and the view whose timer drives it.
Turntable* g_rotating = nullptr;
// Neither pointer owns its object. StartTableRotation sets both together and ForgetRotation clears
// both together. ForgetRotationOf drops them for one given view, without the stop event or a
// recorder note.
CKZMView* g_rotatingView = nullptr;

// The recorder belongs to the selected train; with none selected the note is dropped.
void NoteToRecorder(Layout& layout, int type, int value, double realValue = 0)
{
    if (Train* train = layout.GetTrains().GetSelectedTrain())
        train->NotifyRecorder(type, value, realValue);
}

} // namespace

// The 1 makes up for the fraction the cast cuts off: if 4 pixels are 2.5 layout units, the margin
// is 3.
int CKZMView::CarDrawingMargin()
{
    // Outlines and car numbers reach a few pixels past the cars.
    return static_cast<int>(PixelsToLayout(4)) + 1;
}

// Asks for a repaint of the places that moving trains left and reached, and tells whether any of
// them is in sight. The moved flags are only read here, not cleared.
bool CKZMView::InvalidateMovedTrains()
{
    Layout* layout = GetLayout();
    if (!layout || !GetCanvas() || !(displayFlags & VF_TRAINS))
        return false;
    const int margin = CarDrawingMargin();
    // The visible area grows by the same margin as the damage, so a car just outside whose outline
    // reaches in is still repainted.
    CRect reach = GetVisibleRect();
    reach.InflateRect(margin, margin);
    bool any = false;
    const ViewMapping mapping = GetMapping();
    // Pieces asked for at another scroll position or zoom are other places.
    if (mapping.origin != m_trainPiecesAt.origin || mapping.scaleX != m_trainPiecesAt.scaleX ||
        mapping.scaleY != m_trainPiecesAt.scaleY) {
        // The remembered pieces are in pixels, so they hold for one mapping only. If they were
        // kept after a scroll, a new piece could seem already asked for and never be repainted.
        m_trainPieces.clear();
        m_trainPiecesAt = mapping;
    }
    // A window that does not paint (hidden behind another layout's) would
    // gather them without end.
    if (m_trainPieces.size() > 512)
        m_trainPieces.clear();
    const auto damage = [&](CRect r) {
        if (r.IsRectEmpty())
            return;
        r.InflateRect(margin, margin);
        CRect seen;
        if (!seen.IntersectRect(r, reach))
            return;
        // Set before the search for earlier pieces, so the answer is true even if the area was
        // already asked for.
        any = true;
        const wxRect px = DamagedPixels(mapping, r);
        // A piece is skipped only when an earlier one covers it completely; one that merely
        // overlaps is asked for again.
        for (const wxRect& asked : m_trainPieces)
            if (asked.Contains(px))
                return;
        m_trainPieces.push_back(px);
        GetCanvas()->RefreshRect(px, true);
    };
    Trains& trains = layout->GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i) {
        const Train* train = trains.GetTrainAt(i);
        if (!train || (train->flags & TRNF_EMPTIED) || !(train->flags & TRNF_MOVED))
            continue;
        // The old bounds clear the picture the train left behind, the new ones draw it where it is
        // now. Using one alone would leave a ghost or a gap.
        damage(train->GetPrevBounds() | train->GetCarsBounds());
    }
    return any;
}

// Turns a distance in pixels into one scroll step with the same sign. Up to the limit the step is
// 1, 2 or 4, for a smooth scroll; beyond it half the distance is covered at once. With a limit of
// 500, 30 gives 1, -150 gives -2, 300 gives 4 and 600 gives 300.
int CKZMView::FollowStep(int d, int limit)
{
    if (d == 0)
        return 0;
    const int a = std::abs(d);
    if (a > limit)
        return d / 2;
    const int step = a > 200 ? 4 : a > 60 ? 2 : 1;
    return d < 0 ? -step : step;
}

// Scrolls one step towards the front or selected car when it leaves the inner part of the window.
// True means that it scrolled, so repeated calls bring the car in bit by bit. A stepLimit of 0 or
// less lets the method choose the limit.
bool CKZMView::KeepTrainInView(Train& train, bool frontCar, int stepLimit)
{
    Layout* layout = GetLayout();
    if (!layout || !autoFollow || fit || !(displayFlags & VF_TRAINS) || !GetCanvas())
        return false;
    const int index = frontCar ? train.GetFrontCarIndex() : train.GetSelectedCarIndex();
    const Car* car = index >= 0 ? train.GetCar(index) : nullptr;
    if (!car || (car->flags & CARF_CROSSING_LINK))
        return false;
    const CRect c = car->rect;
    const CRect w = GetVisibleRect();
    CRect v = w;
    Settings& settings = GetSettings();
    double f = settings.GetDouble(frontCar ? SettingNo::ScrollDistFactorx10
                                           : SettingNo::ScrollHandFactorx10) /
               10.0;
    // The setting holds ten times the factor, so 35 means 3.5. Each side shrinks by the size
    // divided by the factor, and at 2 nothing would be left. With 2.1, a width of 1000 loses 476
    // on each side and keeps 48.
    f = std::max(f, 2.1);
    v.DeflateRect(RoundHalfAway(v.Width() / f), RoundHalfAway(v.Height() / f));
    const bool inside =
        c.left >= v.left && c.right <= v.right && c.top >= v.top && c.bottom <= v.bottom;
    // A car touching the right or bottom edge of the layout is not followed.
    if (inside || c.right >= layout->GetWidth() || c.bottom >= layout->GetHeight())
        return false;
    int dx = c.right > v.right ? c.right - v.right : c.left < v.left ? c.left - v.left : 0;
    int dy = c.bottom > v.bottom ? c.bottom - v.bottom : c.top < v.top ? c.top - v.top : 0;
    // At the edge of the layout the window cannot go further, so that direction is dropped.
    // Without this the method would report a scroll and repaint for nothing.
    if ((dy > 0 && w.bottom >= layout->GetHeight()) || (dy < 0 && w.top < 1))
        dy = 0;
    if ((dx > 0 && w.right >= layout->GetWidth()) || (dx < 0 && w.left < 1))
        dx = 0;
    if (dx == 0 && dy == 0)
        return false;
    const double unitsPerPixel = PixelsToLayout(1);
    // Rectangles are in layout units, scrolling is in pixels: at 2 units a pixel, a car 300 units
    // out gives 150 pixels and a step of 2.
    dx = RoundHalfAway(dx / unitsPerPixel);
    dy = RoundHalfAway(dy / unitsPerPixel);
    int limit = stepLimit;
    if (limit <= 0) {
        CRect both;
        // While part of the train is in sight, small steps are used up to four car lengths. With
        // the train out of sight the limit is 1, so a distance of 400 pixels is halved to 200 at
        // once and the view catches up quickly.
        limit = both.IntersectRect(w, train.GetCarsBounds())
                    ? RoundHalfAway(4 * car->GetLength() / unitsPerPixel)
                    : 1;
    }
    const int sx = FollowStep(dx, limit);
    const int sy = FollowStep(dy, limit);
    if (sx == 0 && sy == 0)
        return false;
    // ScrollToPixels clamps to the range.
    ScrollToPixels(GetScrollPixels() + wxPoint(sx, sy));
    InvalidateAll(false);
    PumpMessages(static_cast<int>(PumpKind::Paint), false);
    RequestBackgroundRendering(w);
    return true;
}

// --- table rotation

Turntable* CKZMView::GetRotatingTable()
{
    return g_rotating;
}

// Stops this view's own timer but clears the shared pointers, so it has to run on the view that
// drives the rotation. EndRotation and ForgetRotationOf see to that.
void CKZMView::ForgetRotation()
{
    if (m_tableTimer)
        m_tableTimer->Stop();
    g_rotating = nullptr;
    g_rotatingView = nullptr;
}

void CKZMView::ForgetRotationOf(CKZMView* view)
{
    if (g_rotatingView == view)
        view->ForgetRotation();
}

// Ends the rotation, whichever view asks, then tells the scripts and the recorder. The pointers
// are copied first because ForgetRotation clears them. refresh is false when the caller repaints
// the table itself, as OnTableTimer does.
void CKZMView::EndRotation(bool refresh)
{
    Turntable* table = g_rotating;
    CKZMView* view = g_rotatingView ? g_rotatingView : this;
    view->ForgetRotation();
    if (!table)
        return;
    if (refresh)
        view->RefreshAndNotify(table->GetRepaintRect(), true, 1);
    if (Layout* layout = view->GetLayout()) {
        layout->GetScripts().BroadcastEvent(kTableStopEvent, 0);
        NoteToRecorder(*layout, kNoteTableStop, table->id, 0);
    }
}

// Starts a table turning, or stops the one that turns. With tableDirection the table's own
// direction replaces the one passed in.
void CKZMView::StartTableRotation(int tableNumber, int direction, const CPoint* target,
                                  bool tableDirection)
{
    // The request is used up by the stop, even when it names another table or comes from another
    // view; a further one is needed to start.
    if (g_rotating) {
        // A second request stops the table.
        StopTableRotation();
        return;
    }
    CKZMDoc* doc = GetKZMDoc();
    if (!doc)
        return;
    Layout& layout = doc->GetLayout();
    auto* table = dynamic_cast<Turntable*>(layout.GetTracks().FindCtr(tableNumber));
    if (!table)
        return;
    if (tableDirection)
        direction = table->GetDirection();
    Tool& tool = GetCurrentTool();
    tool.AttachView(this);
    const int tolerance = tool.GetHitTolerance();
    table->ClearRays();
    const int stop = table->FindNextStop(direction, target, tolerance);
    bool fouled = false;
    if (!table->BeginRotation(direction, false, target, tolerance, fouled, false)) {
        // Nothing turns: the table is not left marked as turning, so the
        // next request starts it rather than stopping a rotation that
        // never ran.
        if (fouled)
            GetDocServices().ShowStatusInformation("Cannot move bridge -- track fouled");
        return;
    }
    // Set only after BeginRotation agreed, since a non-null pointer makes the next request a stop.
    g_rotating = table;
    g_rotatingView = this;
    NoteToRecorder(layout, kNoteTableStart, table->id, stop);
    if (!m_tableTimer)
    {
        // The timer is its own owner: its ticks come to this handler.
        m_tableTimer = std::make_unique<wxTimer>();
        // The timer is made once and used again for later rotations, so the handler is bound a
        // single time; binding at every start would run each tick more than once.
        m_tableTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTableTimer(); });
    }
    m_tableTimer->Start(kRotationTimerMs);
    doc->Modify(true);
    GetDocServices().ShowStatusInformation("");
    layout.GetScripts().GetRewindPoint().SetTrainsInPlace(false);
}

// Does nothing when no table turns. It may be called on any view, because EndRotation finds the
// one with the timer.
void CKZMView::StopTableRotation()
{
    if (!g_rotating)
        return;
    EndRotation(true);
    PumpMessages(static_cast<int>(PumpKind::All), false);
    GetDocServices().ShowStatusInformation("");
}

void CKZMView::OnTableTimer()
{
    Turntable* table = g_rotating;
    Layout* layout = GetLayout();
    if (!table || g_rotatingView != this || !layout) {
        ForgetRotation();
        return;
    }
    // Taken before the step and kept, since the repaint at the end needs it even when the rotation
    // ends in this tick.
    const CRect r = table->GetRepaintRect();
    // The cars on the table's tracks turn with the bridge.
    const std::set<int> tracks = table->GetTableTracks();
    Trains& trains = layout->GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i) {
        Train* train = trains.GetTrainAt(i);
        if (!train)
            continue;
        for (Car& car : train->GetCars())
            if (tracks.count(car.GetPos().GetTrackNumber()))
                car.SetPosition(TrkPos(car.GetPos()), true);
    }
    const double divisor = GetSettings().GetDouble(SettingNo::TTableSpeedDivisor);
    // A divisor of 4 gives steps of 0.25 and one of 0.5 gives 2. Values below 0.1, zero and
    // negatives included, count as a step of 1, which also avoids dividing by zero.
    const double step = divisor < 0.1 ? 1.0 : 1.0 / divisor;
    if (table->RotateStep(step)) {
        // A table that turns loses its selection, and its bridge track with it, so the two do not
        // disagree.
        if (table->flags & RRF_SELECTED) {
            table->flags &= ~RRF_SELECTED;
            if (Track* bridge = table->GetTableTrack())
                bridge->flags &= ~RRF_SELECTED;
        }
    } else {
        EndRotation(false);
    }
    RefreshLayoutRect(r, true);
    if (CKZMDoc* doc = GetKZMDoc()) {
        // The other views showing this layout get the same area as a hint. This view is passed as
        // the sender and left out, having just refreshed itself.
        LayoutRectHint hint(1, r);
        doc->UpdateAllViews(this, &hint);
    }
    GetViewServices().RefreshLocoView();
}

// Turns the table towards the point of a junction. It goes through StartTableRotation, so a call
// while a table turns stops that one instead.
void CKZMView::RotateTableToTrack(int tableNumber, int jxnNumber, int direction)
{
    Layout* layout = GetLayout();
    if (!layout)
        return;
    Tracks& tracks = layout->GetTracks();
    const Jxn* jxn = tracks.FindJxn(jxnNumber);
    if (!jxn || !dynamic_cast<Turntable*>(tracks.FindCtr(tableNumber)))
        return;
    const CPoint point = jxn->GetPoint();
    StartTableRotation(tableNumber, direction, &point, false);
}

// --- switches

bool CKZMView::ThrowJunction(int jxnNumber, bool redrawOnly, int route, bool ignoreOwnTrain)
{
    // The result is true only when the junction is occupied and was left alone. False covers a
    // throw, a redraw, a missing document and an unknown junction, so it does not prove that the
    // switch moved.
    CKZMDoc* doc = GetKZMDoc();
    if (!doc)
        return false;
    Layout& layout = doc->GetLayout();
    Jxn* jxn = layout.GetTracks().FindJxn(jxnNumber);
    // The front car of the selected train is named to the occupancy test by its id; 0 goes in when
    // ignoreOwnTrain is set or there is no such car.
    int ownCar = 0;
    if (!ignoreOwnTrain)
        if (Train* train = layout.GetTrains().GetSelectedTrain())
            if (const Car* front = train->GetCar(train->GetFrontCarIndex()))
                ownCar = front->id;
    const bool occupied = layout.IsJxnOccupied(jxnNumber, ownCar);
    if (occupied || !jxn)
        return occupied;
    ViewServices& services = GetViewServices();
    // With redrawOnly the switch keeps its route, and scripts, services and recorder hear nothing;
    // the repaint below still runs.
    if (!redrawOnly) {
        // -1 throws from the present route. Otherwise the route before the wanted one is set,
        // because ThrowSwitch still follows: for route 2 the junction stands at 1 when it is
        // thrown.
        if (route != -1)
            jxn->SetCurrentRoute(route - 1);
        jxn->ThrowSwitch();
        layout.SendJxnEventToScripts(jxn);
        services.NotifyJxnChanged(jxnNumber, *doc);
        // Read after the throw, so the recorder gets the new route.
        NoteToRecorder(layout, kNoteThrow, jxnNumber, jxn->GetCurrentRoute());
    }
    // No sender is given, so this view is updated along with the others.
    LayoutRectHint hint(1, jxn->GetHiliteRect());
    doc->UpdateAllViews(nullptr, &hint);
    PumpMessages(static_cast<int>(PumpKind::Paint), false);
    GetCurrentTool().UpdateHoverAt(0, true);
    if (!redrawOnly && GetSettings()[SettingNo::OtherSounds].value == "1")
        GetModelServices().PlayNamedSound("IDR_SWITCH_WAVE");
    services.RedrawJxnPane(jxnNumber);
    return false;
}

void CKZMView::ThrowNextJxn()
{
    Layout* layout = GetLayout();
    if (!layout)
        return;
    ViewServices& services = GetViewServices();
    int jxn = -1;
    // A visible junction pane decides alone: if it answers a negative number nothing is thrown,
    // and the track ahead of the train is not searched.
    if (services.IsJxnPaneVisible()) {
        jxn = services.GetJxnPaneJunction();
    } else if (Train* train = layout->GetTrains().GetSelectedTrain()) {
        jxn = layout->FindNextSwitchAhead(*train);
    }
    if (jxn >= 0)
        ThrowJunction(jxn, false, -1, false);
}
