// The run tool: throwing switches on the press, panning, the junction
// close-up pane and the junction actions named after scenery objects.
#include <wx/utils.h>

#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "kit/WinUtils.h"
#include "scenery/ScnObj.h"
#include "script/JxnActionList.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"
#include "view/tools/Tool.h"

namespace {

constexpr int kHoverMask = KIND_JXN | KIND_TURNTABLE | KIND_XFT;
constexpr int kCarTolerancePixels = 30;

// Both conditions matter to OnMouseMove: when this is false, a car under the pointer is not
// highlighted but ends the handling of the move.
bool ShowsTips(const CKZMView& view)
{
    return GetSettings()[SettingNo::ShowToolTips].value == "1" &&
           (view.displayFlags & VF_TRAINS) != 0;
}

} // namespace

void RunTool::Activate()
{
    m_panning = false;
    Tool::Activate();
}

bool RunTool::OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags)
{
    m_jxnThrown = false;
    if (!Tool::OnLButtonDown(view, point, keyFlags))
        return false; // a car was grabbed
    // Throwing and panning keep their own flags, m_jxnThrown and m_panning, so the pressed state
    // set by the base call is dropped.
    m_pressed = false;
    if (Tracks* tracks = GetLayoutTracks()) {
        CPoint at = m_press.layout;
        const int jxn =
            tracks->FindJxnAt(at, PixelsToLayout(kRunToolTolerancePixels).cx, -1, -1, true, 0);
        if (jxn != -1) {
            view.ThrowJunction(jxn, false, -1, true);
            m_jxnThrown = true;
            return true;
        }
    }
    // Reached only when no switch was hit, so one press never both throws and pans.
    if (view.CanDragView()) {
        m_panning = true;
        m_panAnchor = point;
    }
    return true;
}

bool RunTool::OnMouseMove(CKZMView& view, const wxPoint& point, int /*keyFlags*/)
{
    if (m_skipNextMove) {
        m_skipNextMove = false;
        return false;
    }
    AttachView(&view);
    // The base class's move handler is not called here, so the position is recorded by hand;
    // OnLButtonUp and SetToolCursor read it later.
    m_move = {point, ToLayout(point)};
    if (m_draggingCar) {
        // The button is asked for directly, so a grabbed car stops following as soon as the button
        // is up.
        if (wxGetMouseState().LeftIsDown())
            DragCarTo(point);
        return false;
    }
    const bool tips = ShowsTips(view);
    int train = -1, car = -1;
    // With tips off, a car near the pointer ends the move here: no hover, no junction pane and no
    // panning. With tips on, cars join the hover mask instead.
    if (!tips && view.FindCarAtPoint(m_move.layout, train, car, true,
                                     PixelsToLayout(kCarTolerancePixels).cx))
        return true;
    const uint32_t colour = GetSettings().GetColor(SettingNo::JxnHiliteColor);
    UpdateHover(m_move.layout, kHoverMask | (tips ? KIND_CAR : 0), colour);
    if (hoverKind == HIT_JXN && hoverNumber >= 0)
        if (CKZMDoc* doc = GetDoc())
            GetViewServices().ShowJxnInPane(*doc, hoverNumber);
    if (m_panning)
        Pan(point);
    return true;
}

void RunTool::Pan(const wxPoint& point)
{
    if (!m_panning || !m_view)
        return;
    wxPoint pos = m_view->GetScrollPixels();
    const int axes = m_view->GetScrollableAxes();
    // The value 1 leaves y alone and 2 leaves x alone; other values scroll both. From an anchor at
    // (100, 100) to a pointer at (90, 130), x grows by 10 and y drops by 30, so the layout follows
    // the pointer.
    if (axes != 1)
        pos.y += m_panAnchor.y - point.y;
    if (axes != 2)
        pos.x += m_panAnchor.x - point.x;
    m_view->ScrollToPixels(pos);
    // The anchor moves along, so each step adds only the distance since the last one.
    m_panAnchor = point;
    m_view->RepaintOverviewMap();
}

bool RunTool::OnLButtonUp(const wxPoint& point, int /*keyFlags*/)
{
    if (!m_view)
        return false;
    AttachView(m_view);
    m_release = {point, m_move.layout};
    m_releaseTime = NowMs();
    m_releaseEventTime = m_eventTime;
    Tracks* tracks = GetLayoutTracks();
    const int selected = tracks ? tracks->BeginObjectScan(RRF_SELECTED, true, false) : 0;
    // Kept aside because CancelDrag ends the car drag, and the test below still has to know about
    // it.
    const bool wasDraggingCar = m_draggingCar;
    if (ZoomCanvas* canvas = m_view->GetCanvas(); canvas && canvas->HasCapture())
        canvas->ReleaseMouse();
    CancelDrag(); // lets a grabbed car go
    if (wasDraggingCar)
        return false;
    int action = -1;
    if (WasClick()) {
        // The switch was thrown on the press: the release leaves it.
        if (!m_jxnThrown) {
            if (selected == 0)
                action = FindActionTimerAt(m_release.layout);
            else
                ClearSelection(true);
        }
    } else if (m_panning) {
        m_view->InvalidateAll(false);
    }
    m_panning = false;
    UpdateHover(m_move.layout, kHoverMask, GetSettings().GetColor(SettingNo::JxnHiliteColor));
    // The action runs last, once capture, panning and hover are settled.
    if (action >= 0)
        if (CKZMDoc* doc = GetDoc())
            GetViewServices().RunJxnAction(*doc, action);
    return true;
}

bool RunTool::SetToolCursor(CKZMView& view, const CPoint& /*point*/, bool /*shift*/)
{
    SetView(&view);
    if (FindActionTimerAt(m_move.layout) < 0)
        return false;
    SetViewCursor(view, 32649, false);
    return true;
}

int RunTool::FindActionTimerAt(const CPoint& point)
{
    // Asking for click actions first spares the object search in layouts without them. Actions are
    // matched by display name, so objects that share a name lead to the same look-up.
    Layout* layout = GetLayout();
    if (!layout || !layout->GetJxnActions().HasClickActions())
        return -1;
    int number = -1, kind = 0;
    RRObj* object = nullptr;
    if (!FindObjectAt(point, KIND_SCENERY, number, kind, &object, false))
        return -1;
    const auto* scenery = dynamic_cast<const ScnObj*>(object);
    return scenery ? layout->GetJxnActions().FindClickAction(scenery->GetDisplayName(false)) : -1;
}
