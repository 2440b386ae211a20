// Grabbing a car in any tool: dragging pushes or pulls its train along the
// track, a click selects the car or cuts the train at a coupling.
#include <cmath>

#include <wx/utils.h>
#include <wx/window.h>

#include "doc/KZMDoc.h"
#include "doc/TrainOpsServices.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "scenery/GeomUtil.h"
#include "track/Layout.h"
#include "track/LayoutLinks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/TrainStep.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"
#include "view/tools/Tool.h"

namespace {

constexpr int kCarFinderTolerance = 33;
// Measured in screen pixels and turned into layout units at each hit test, so a coupling is
// equally easy to hit at any zoom.
constexpr int kCouplingPixels = 8;
constexpr int kHandCursor = 32649;
// Shares its bit with CARF_NO_MARKS, so setting or clearing one changes the other.
constexpr uint32_t kCarGrabbedFlag = CARF_NO_MARKS;
constexpr int kDragLayoutChange = 26;
// The view passes a changed train or car selection on as this command.
constexpr int kSelectionChangedCommand = 32811;

} // namespace

// Fills hit only when it returns true. On most failures hit keeps its earlier contents, so callers
// must go by the return value and not by the fields.
bool Tool::HitTestCarAt(CKZMView* view, const CPoint& point, CarHit& hit, bool shift,
                        bool singleClick)
{
    if (!view || !(view->displayFlags & VF_TRAINS))
        return false;
    Layout* layout = view->GetLayout();
    if (!layout)
        return false;
    int trainIndex = -1, carIndex = -1;
    if (!view->FindCarAtPoint(point, trainIndex, carIndex, true, kCarFinderTolerance))
        return false;
    if (trainIndex < 0) {
        hit.train = nullptr;
        return false;
    }
    Train* train = layout->GetTrains().GetTrainAt(trainIndex);
    if (!train)
        return false;
    hit.trainIndex = trainIndex;
    hit.carIndex = carIndex;
    hit.train = train;
    const Car* car = train->GetCar(carIndex);
    // Zero stands for no car; GetDraggedCar treats any number of zero or below that way.
    hit.carNumber = car ? car->id : 0;
    const int tolerance = static_cast<int>(std::lround(view->PixelsToLayout(kCouplingPixels)));
    hit.uncouple = train->HitTestCoupling(point, hit.coupling, tolerance);
    // A single click cuts only with Shift when double clicks are to uncouple.
    if (singleClick && !shift && GetSettings().GetBool(SettingNo::DblClickToUncouple))
        hit.uncouple = false;
    return true;
}

// Counts as a single click, so with DblClickToUncouple set a coupling is reported only while Shift
// is down.
bool Tool::HitTestCar(const CPoint& point, CarHit& hit, bool shift)
{
    return HitTestCarAt(m_view, point, hit, shift, true);
}

bool Tool::StartCarDrag(const CPoint& layoutPoint, bool shift)
{
    if (!HitTestCar(layoutPoint, m_carHit, shift))
        return false;
    BeginCarDrag(ToPixels(layoutPoint));
    return true;
}

// Works from m_carHit, so a successful hit test has to come first; StartCarDrag does both in that
// order.
void Tool::BeginCarDrag(const wxPoint& pixel)
{
    if (m_carHit.trainIndex == -1) {
        m_draggingCar = false;
        m_dragCarNumber = 0;
        m_dragTrainNumber = 0;
        return;
    }
    SetCarDragMark(true);
    SelectTrainCar(m_carHit.trainIndex, m_carHit.carIndex);
    Train* train = m_carHit.train;
    // Remembers a reversed direction only for a train with a resume speed above zero. EndCarDrag
    // compares this with the direction the drag left behind.
    m_dragTrainReversed = train && train->IsReversed() && train->GetResumeSpeed() > 0.0;
    m_lastCarDragPoint = ToLayout(pixel);
}

void Tool::SetCarDragMark(bool on)
{
    m_draggingCar = on;
    Train* train = m_carHit.train;
    if (!train)
        return;
    if (on)
        train->flags |= kTrainDraggedFlag;
    else
        train->flags &= ~kTrainDraggedFlag;
    // The drag is followed by train and car number instead of by pointer, because a coupling on
    // the way can move the car into another train.
    m_dragTrainNumber = train->id;
    if (on) {
        m_dragCarNumber = m_carHit.carNumber;
        if (Car* car = train->GetCar(train->FindCarIndexById(m_carHit.carNumber)))
            car->flags |= kCarGrabbedFlag;
    } else {
        // The lookup must come before m_dragCarNumber is zeroed, since GetDraggedCar returns null
        // for a zero number.
        if (Car* car = GetDraggedCar())
            car->flags &= ~kCarGrabbedFlag;
        m_dragCarNumber = 0;
    }
}

Car* Tool::GetDraggedCar() const
{
    CKZMDoc* doc = GetDoc();
    if (m_dragCarNumber <= 0 || !doc)
        return nullptr;
    Trains& trains = doc->GetLayout().GetTrains();
    // A car found by number counts only if its train carries the dragged flag; otherwise the
    // remembered train is searched for it.
    if (Car* car = trains.FindCarById(m_dragCarNumber))
        if (car->GetTrain() && (car->GetTrain()->flags & kTrainDraggedFlag))
            return car;
    // Coupling moves cars into another train.
    Train* train = trains.FindTrain(m_dragTrainNumber);
    return train ? train->GetCar(train->FindCarIndexById(m_dragCarNumber)) : nullptr;
}

void Tool::SelectTrainCar(int trainIndex, int carIndex)
{
    CKZMDoc* doc = GetDoc();
    if (!m_view || !doc || trainIndex < 0)
        return;
    Trains& trains = doc->GetLayout().GetTrains();
    Train* train = trains.GetTrainAt(trainIndex);
    if (!train)
        return;
    // Picking another car of the train already selected does not mark the document as modified.
    if (trainIndex != trains.GetSelectedIndex())
        doc->Modify(true);
    trains.SelectTrainByIndex(trainIndex, true);
    train->SetSelectedCar(carIndex, true);
    // Comes after both selections are set, because the handlers it triggers read the new state.
    AnnounceCarSelection();
    doc->TrainsChanged(true);
}

void Tool::AnnounceCarSelection()
{
    if (!m_view)
        return;
    // The chooser, the car bar, the property sheet and the car mark follow.
    wxCommandEvent selected(wxEVT_MENU, kSelectionChangedCommand);
    // ProcessEvent runs the handlers at once, so they have finished before the panels are
    // refreshed.
    m_view->ProcessEvent(selected);
    GetTrainOpsServices().RefreshPanels();
}

void Tool::MoveCursorToLayoutPoint(const CPoint& point)
{
    ZoomCanvas* canvas = m_view ? m_view->GetCanvas() : nullptr;
    if (!canvas)
        return;
    const wxPoint client = ToPixels(point);
    // Has to precede the warp: moving the pointer can raise a mouse move of its own, which would
    // otherwise count as further dragging.
    SkipNextMove();
    canvas->WarpPointer(client.x, client.y);
}

// Takes the position from m_move, not from the parameter. Each move picks a direction, steps the
// train and any linked partner, then puts the pointer back on the car.
void Tool::DragCarTo(const wxPoint& /*pixel*/)
{
    const CPoint p = m_move.layout;
    CKZMDoc* doc = GetDoc();
    if (p == m_lastCarDragPoint || !m_view || !doc)
        return;
    if (!GetSettings().GetBool(SettingNo::AllowTrainDrag))
        return;
    Car* car = GetDraggedCar();
    Train* train = car ? car->GetTrain() : nullptr;
    if (!train)
        return;
    Layout& layout = doc->GetLayout();
    // The train runs the way the car is pulled: toward its front end or away.
    const CPoint centre = car->GetCarOutline().centre;
    // Applies the mouse movement to the car's centre and asks on which side of the line across the
    // car the result lies. With the centre at (100,100) and a move of (30,0), the tested point is
    // (130,100).
    const CPoint moved = centre + (p - m_lastCarDragPoint);
    CPoint a, b;
    GetPerpendicularPoints(car->GetEndMidpoint(), centre, 50, a, b);
    const bool toward = PointsOnSameSide(moved, car->GetEndMidpoint(), a, b);
    // Equal values mean the train faces the wrong way: pulled toward the end while reversed, or
    // away while not reversed. A pull toward the end with an unreversed train needs no flip.
    const bool reverse = toward == train->IsReversed();
    if (!car->IsSelected())
        layout.GetTrains().SelectCar(car);
    LayoutLinks& links = GetLayoutLinks();
    Train* partner = links.FindPartnerTrain(&layout, train, nullptr);
    // The full length of the mouse movement counts, whatever its angle to the track: 30 across and
    // 40 along give a step of 50. It carries no sign, so direction comes from reversing the train.
    const int d = PointDistanceRounded(m_lastCarDragPoint, p);
    if (d == 0)
        return;
    if (reverse) {
        train->Reverse();
        if (partner)
            partner->Reverse();
    }
    TrainStepEvent result = TrainStepEvent::None;
    train->Step(result, d, false);
    doc->Modify(true);
    ViewServices& services = GetViewServices();
    switch (result) {
    case TrainStepEvent::LinkEntered:
        services.HandOverLinkedTrain(*doc, train->id, true);
        train->flags |= TRNF_LINK_TRAIN;
        // Looked up again because the hand-over may have changed the partner; the one found here
        // also takes this move's step below.
        partner = links.FindPartnerTrain(&layout, train, nullptr);
        break;
    case TrainStepEvent::LinkLeft:
        services.HandOverLinkedTrain(*doc, train->id, false);
        break;
    case TrainStepEvent::Coupled:
        if (GetSettings().GetBool(SettingNo::OtherSounds))
            GetModelServices().PlayNamedSound("IDR_COUPLE_WAVE");
        // Train and car pointers obtained before this may no longer be valid, which is why the car
        // is looked up afresh further down.
        layout.GetTrains().PurgeDeadTrains();
        doc->TrainsChanged(true);
        break;
    default:
        break;
    }
    if (partner) {
        TrainStepEvent partnerResult = TrainStepEvent::None;
        // The partner covers the same distance, so both sides of the link advance together.
        partner->Step(partnerResult, d, false);
        if (partnerResult == TrainStepEvent::Coupled && partner->GetOwner())
            partner->GetOwner()->PurgeDeadTrains();
        m_view->InvalidateMovedTrains();
    }
    // The mouse stays on the grabbed car, which may belong to another train now.
    car = GetDraggedCar();
    if (!car)
        return;
    MoveCursorToLayoutPoint(car->rect.CenterPoint());
    // Must match the point the pointer was just moved to; the next move is then measured from the
    // car itself and no offset builds up.
    m_lastCarDragPoint = car->rect.CenterPoint();
    train = car->GetTrain();
    ZoomCanvas* canvas = m_view->GetCanvas();
    const wxPoint cursor = canvas ? canvas->ScreenToClient(wxGetMousePosition()) : wxPoint();
    const wxPoint scroll = m_view->GetScrollPixels();
    const bool scrolled =
        train && m_view->KeepTrainInView(*train, false,
                                         GetSettings().GetInt(SettingNo::TrainDragMinDist));
    if (!scrolled) {
        m_view->InvalidateAll(false);
    } else if (canvas) {
        const wxPoint now = canvas->ScreenToClient(wxGetMousePosition());
        if (now != cursor) {
            // Moves the pointer back by the distance scrolled. If the scroll position goes from
            // 200 to 260, a pointer at x 500 is put at 440.
            const wxPoint shift = m_view->GetScrollPixels() - scroll;
            SkipNextMove();
            canvas->WarpPointer(now.x - shift.x, now.y - shift.y);
        }
    }
}

void Tool::EndCarDrag()
{
    // Fetched before the mark is removed, because SetCarDragMark(false) clears the number the
    // lookup depends on.
    Car* car = GetDraggedCar();
    SetCarDragMark(false);
    ViewServices& services = GetViewServices();
    services.PostLayoutChange(kDragLayoutChange);
    if (WasClick()) {
        ClickCar();
        return;
    }
    if (car) {
        // Restores the direction recorded at the press: a train that was running in reverse and
        // got pulled forward is turned back here.
        if (Train* train = car->GetTrain(); train && m_dragTrainReversed != train->IsReversed())
            train->Reverse();
        car->Deselect();
    }
    m_lastCarDragPoint = CPoint();
    m_dragTrainNumber = 0;
    m_dragCarNumber = 0;
    if (CKZMDoc* doc = GetDoc())
        doc->TrainsChanged(true);
}

// Acts on the hit stored at the press, not on the place of the release.
void Tool::ClickCar()
{
    if (m_carHit.trainIndex == -1)
        return;
    if (!m_carHit.uncouple) {
        SelectTrainCar(m_carHit.trainIndex, m_carHit.carIndex);
        return;
    }
    CKZMDoc* doc = GetDoc();
    if (!doc || !m_carHit.train)
        return;
    m_carHit.train->UncoupleBetweenCars(m_carHit.coupling);
    doc->TrainsChanged(true);
    // Asks for the selected train only after the cut, so the panels get the selection as it stands
    // afterwards.
    GetTrainOpsServices().SetPanelsTrain(doc->GetSelectedTrain());
    if (m_view)
        m_view->InvalidateAll(false);
}

bool Tool::OnSetCursor(CKZMView& view, const CPoint& point, bool shift)
{
    if (m_pressed && !m_draggingCar)
        return false;
    if (m_draggingCar) {
        SetViewCursor(view, kHandCursor, false);
        return true;
    }
    // HitTestCar reads m_view, so the view has to be set first.
    SetView(&view);
    // A local hit keeps hovering from overwriting m_carHit.
    CarHit hit;
    if (!HitTestCar(point, hit, shift))
        return false;
    if (hit.uncouple)
        SetViewCursor(view, kCursorCoupling, true);
    else
        SetViewCursor(view, kHandCursor, false);
    return true;
}
