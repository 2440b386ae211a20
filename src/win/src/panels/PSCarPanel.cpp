/*
 * Shows one view of a car with its decals and turns mouse, keyboard, menu and file-drop input into
 * edits of the decal list. Decal rectangles are stored in image pixels while input and drag
 * arithmetic use panel pixels, so edits pass through the conversions between the two, which follow
 * the current client size. A press starts a drag, moves recompute the dragged rectangle from its
 * starting state, and the release or a lost capture finishes it and tells the parent. Painting
 * uses a cached composite and a scaled copy of it; code that changes the picture or the list must
 * call PictureChanged, or the old composite stays on screen. List order is drawing order, so the
 * last decal is on top.
 */
#include "panels/PSCarPanel.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/dnd.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>

#include "foundation/RectMapping.h"
#include "foundation/Rounding.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/PopupTracking.h"
#include "kit/ScreenPixel.h"
#include "scenery/DrawSurface.h"
#include "scenery/GeomUtil.h"
#include "scenery/LargeCarImage.h"
#include "scenery/PaintJob.h"

namespace {

constexpr COLORREF kPsFrameColour = RGB(0xC0, 0xC0, 0xC0);
// Tolerance in panel pixels to either side of an edge, so a handle covers 13 positions per axis
// however far the picture is scaled.
constexpr int kPsCornerHalf = 6;
constexpr int kPsMinNewDecal = 10;

// Shared by every panel. The function-local static is built on first use, so a runner can be
// registered before any panel exists.
CPSCarPanel::DecalPropsRunner& PsPropsRunner()
{
    static CPSCarPanel::DecalPropsRunner runner;
    return runner;
}

wxColour PsWx(COLORREF c)
{
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Converts a length from one scale to another: 50 on a side of 200 becomes 100 on a side of 400. A
// zero source length returns the value unchanged, which avoids a division by zero.
int PsScale(int v, int from, int to)
{
    return from == 0 ? v : RoundHalfAway(double(v) * to / from);
}

bool PsNear(int a, int b)
{
    return std::abs(a - b) <= kPsCornerHalf;
}

// Edges that coincide still count as inside.
bool PsInside(const CRect& inner, const CRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

// Picture files dropped on the panel become decals where they land.
class CPSDropTarget : public wxFileDropTarget {
public:
    explicit CPSDropTarget(CPSCarPanel* panel) : m_panel(panel) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override
    {
        return m_panel->DropFiles(wxPoint(x, y), files);
    }

private:
    // Not owned. The panel's window owns this drop target once it is set, so the pointer stays
    // valid for the target's life there.
    CPSCarPanel* m_panel;
};

// Turned off while a new decal is drawn and when a menu opens on a decal, so the red frame does
// not cover it; MouseUp and a forwarded menu command turn it on again.
bool CPSCarPanel::s_showHighlight = true;

wxIMPLEMENT_DYNAMIC_CLASS(CPSCarPanel, COneCarPanel);

// wxWidgets' dynamic creation needs a constructor without arguments, so the event bindings sit in
// InitPs, which both constructors run.
CPSCarPanel::CPSCarPanel()
{
    InitPs();
}

CPSCarPanel::CPSCarPanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : COneCarPanel(parent, id, pos, size)
{
    InitPs();
}

CPSCarPanel::~CPSCarPanel() = default;

void CPSCarPanel::InitPs()
{
    Bind(wxEVT_LEFT_DOWN, &CPSCarPanel::OnMouseEvent, this);
    Bind(wxEVT_LEFT_UP, &CPSCarPanel::OnMouseEvent, this);
    Bind(wxEVT_RIGHT_DOWN, &CPSCarPanel::OnMouseEvent, this);
    Bind(wxEVT_MOTION, &CPSCarPanel::OnMouseEvent, this);
    Bind(wxEVT_KEY_DOWN, &CPSCarPanel::OnKey, this);
    Bind(wxEVT_KEY_UP, &CPSCarPanel::OnKey, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPSCarPanel::OnCaptureLost, this);
    // Menu choices go on to the dialog.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        const int command = CommandForUiId(event.GetId());
        // Items carry the ids of UiIdForCommand and are turned back into commands here. Ids
        // outside the panel's range are skipped so that other handlers still get them.
        if (command < 33757 || command > 33785) {
            event.Skip();
            return;
        }
        if (command == ID_PS_ADD_TEXT) {
            // The panel makes the decal itself, as one drawn with the mouse.
            const CPoint at = m_lastMouseDown;
            // The point is copied before these resets, because the reset to (0, 0) would otherwise
            // move the new text box to the panel's corner. The parent does not receive the
            // add-text command itself, just kPsDecalsChanged when the box is kept.
            m_selectedIndex = -1;
            m_lastMouseDown = CPoint(0, 0);
            AddTextDecalAt(at);
            return;
        }
        // The parent handles the command synchronously, while the selection and the last click
        // point are still set. Clearing them first would leave GetSelectedDecal and GetHitDecal
        // without the decal the menu was opened on.
        SendToParent(command);
        m_selectedIndex = -1;
        m_lastMouseDown = CPoint(0, 0);
        s_showHighlight = true;
    });
}

void CPSCarPanel::SetDecalPropsRunner(DecalPropsRunner runner)
{
    PsPropsRunner() = std::move(runner);
}

// Works on a copy because the load and top image are changed before showing, and the caller's car
// must stay as it is. The picture is requested with LCI_NO_DECALS since the panel draws the decals
// itself from its own list, which is taken from the original car's paint job or left empty when
// there is none.
void CPSCarPanel::LoadCarPaintJob(const Car& car)
{
    Car copy = car;
    copy.SetLoad(copy.IsLoaded(), CString());
    copy.DiscardTopImage();
    ShowCar(&copy, LCI_NO_DECALS);
    decals.clear();
    if (car.HasPaintJob(m_topView)) {
        PaintJob job(car.GetPaintJob(m_topView));
        decals = job.decals;
    }
    // Both indices refer to the previous list and would point at unrelated decals in the new one.
    m_currentIndex = m_selectedIndex = -1;
    PictureChanged();
}

wxImage* CPSCarPanel::GetPicture() const
{
    return m_holder ? &m_holder->image : nullptr;
}

bool CPSCarPanel::HasPicture() const
{
    return m_holder && m_holder->image.IsOk();
}

// Drops the composite and its scaled copy; the next DrawPanel rebuilds both. The background is not
// erased on refresh, which avoids flicker.
void CPSCarPanel::PictureChanged()
{
    m_compositeValid = false;
    m_scaledFor = CRect();
    Refresh(false);
}

// --- coordinates

CRect CPSCarPanel::ClientPlacement(const CRect& client) const
{
    if (!HasPicture())
        return CRect();
    const CRect image(0, 0, m_holder->image.GetWidth(), m_holder->image.GetHeight());
    CRect inner = client;
    // Keeps a strip free on both sides of the picture. In a very narrow panel nothing is left, and
    // the empty result makes the conversions return their input unchanged.
    inner.left += 8;
    inner.right -= 8;
    if (inner.IsRectEmpty())
        return CRect();
    return FitRectKeepAspect(image, inner);
}

CRect CPSCarPanel::GetPlacement() const
{
    const wxSize size = GetClientSize();
    return ClientPlacement(CRect(0, 0, size.x, size.y));
}

// With an image 200 wide placed at left 8 and 400 wide, image x 50 becomes 8 + 50 * 400 / 200 =
// 108, and PanelRectToImage takes 108 back to 50. Without a picture or placement the rectangle is
// returned unchanged.
CRect CPSCarPanel::ImageRectToPanel(const CRect& r) const
{
    const CRect pl = GetPlacement();
    if (pl.IsRectEmpty() || !HasPicture())
        return r;
    const int w = m_holder->image.GetWidth(), h = m_holder->image.GetHeight();
    return CRect(pl.left + PsScale(r.left, w, pl.Width()), pl.top + PsScale(r.top, h, pl.Height()),
                 pl.left + PsScale(r.right, w, pl.Width()), pl.top + PsScale(r.bottom, h, pl.Height()));
}

CRect CPSCarPanel::PanelRectToImage(const CRect& r) const
{
    const CRect pl = GetPlacement();
    if (pl.IsRectEmpty() || !HasPicture())
        return r;
    const int w = m_holder->image.GetWidth(), h = m_holder->image.GetHeight();
    return CRect(PsScale(r.left - pl.left, pl.Width(), w), PsScale(r.top - pl.top, pl.Height(), h),
                 PsScale(r.right - pl.left, pl.Width(), w), PsScale(r.bottom - pl.top, pl.Height(), h));
}

// Uses a rectangle of zero size so that points and rectangles round alike. The result is not
// clamped: a point beside the picture gives coordinates outside the image.
CPoint CPSCarPanel::MapToImage(const CPoint& p) const
{
    const CRect r = PanelRectToImage(CRect(p.x, p.y, p.x, p.y));
    return CPoint(r.left, r.top);
}

// Converts the limit to image pixels instead of converting the rectangle. With an image 200 wide
// shown 400 wide, a limit of 20 becomes 10, so an 8 by 8 decal is below it and an 8 by 30 one is
// not. The horizontal scale serves both sides because the placement keeps the proportions.
bool CPSCarPanel::IsRectBelowMinSize(const CRect& imageRect, int n) const
{
    const CRect pl = GetPlacement();
    int m = n;
    if (!pl.IsRectEmpty() && HasPicture())
        m = RoundHalfAway(double(n) * m_holder->image.GetWidth() / pl.Width());
    return std::abs(imageRect.Width()) < m && std::abs(imageRect.Height()) < m;
}

// Searches from the top decal down. Corners are tried before edges because their zones overlap,
// and the inside comes last so that the handles win over moving.
PsHit CPSCarPanel::HitTest(const CPoint& p, bool shift) const
{
    PsHit best;
    for (int i = static_cast<int>(decals.size()) - 1; i >= 0; --i) {
        const Decal& d = decals[i];
        CRect r = ImageRectToPanel(d.rect);
        r.NormalizeRect();
        int part = PS_HIT_NONE;
        if (PsNear(p.x, r.left) && PsNear(p.y, r.top))
            part = PS_HIT_TOP_LEFT;
        else if (PsNear(p.x, r.right) && PsNear(p.y, r.bottom))
            part = PS_HIT_BOTTOM_RIGHT;
        else if (PsNear(p.x, r.left) && PsNear(p.y, r.bottom))
            part = PS_HIT_BOTTOM_LEFT;
        else if (PsNear(p.x, r.right) && PsNear(p.y, r.top))
            part = PS_HIT_TOP_RIGHT;
        // A decal with locked proportions offers no edge handles, since pulling a single edge
        // would distort it; a point near its edge can still count as the inside.
        if (part == PS_HIT_NONE && !d.lockShape) {
            const bool alongX = p.x >= r.left - kPsCornerHalf && p.x <= r.right + kPsCornerHalf;
            const bool alongY = p.y >= r.top - kPsCornerHalf && p.y <= r.bottom + kPsCornerHalf;
            if (alongX && PsNear(p.y, r.top))
                part = PS_HIT_TOP;
            else if (alongY && PsNear(p.x, r.left))
                part = PS_HIT_LEFT;
            else if (alongX && PsNear(p.y, r.bottom))
                part = PS_HIT_BOTTOM;
            else if (alongY && PsNear(p.x, r.right))
                part = PS_HIT_RIGHT;
        }
        if (part == PS_HIT_NONE && r.PtInRect(p))
            part = PS_HIT_MOVE;
        if (part == PS_HIT_NONE)
            continue;
        // The topmost hit wins, unless a decal lying inside it is hit too.
        if (best.index < 0 || PsInside(d.rect, decals[best.index].rect))
            best = PsHit{i, part};
    }
    // Shift has two uses. On a decal with both sides under 20 panel pixels it means move: at 12 by
    // 12 the corner zones of 6 pixels cover the whole inside, so it could not be grabbed
    // otherwise. On a larger decal it cancels the hit, so a press there starts a new decal on top.
    if (best.index >= 0 && shift) {
        if (IsRectBelowMinSize(decals[best.index].rect, 20))
            best.part = PS_HIT_MOVE;
        else if (!m_creating)
            best = PsHit();
    }
    return best;
}

// --- the decals named by the commands

Decal* CPSCarPanel::GetSelectedDecal(int* index)
{
    const bool ok = m_selectedIndex >= 0 && m_selectedIndex < static_cast<int>(decals.size());
    if (index)
        *index = ok ? m_selectedIndex : -1;
    return ok ? &decals[m_selectedIndex] : nullptr;
}

Decal* CPSCarPanel::GetCurrentDecal(int* index)
{
    const bool ok = m_currentIndex >= 0 && m_currentIndex < static_cast<int>(decals.size());
    if (index)
        *index = ok ? m_currentIndex : -1;
    return ok ? &decals[m_currentIndex] : nullptr;
}

// Tests the last click point again, so the answer follows the current list and layout rather than
// what was there at the click.
Decal* CPSCarPanel::GetHitDecal(int* index)
{
    const PsHit hit = HitTest(m_lastMouseDown, false);
    if (index)
        *index = hit.index;
    return hit.index >= 0 ? &decals[hit.index] : nullptr;
}

void CPSCarPanel::SendToParent(int command)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // The event carries the command number itself, not the menu item's id, and goes directly to
    // the parent's handler. ProcessEvent returns after the parent has handled it, so the parent
    // may already have changed the decals by then.
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(event);
}

// --- mouse editing

void CPSCarPanel::MouseDown(const CPoint& p, bool ctrl, bool shift)
{
    CloseActivePopupMenu();
    m_currentIndex = -1;
    // Cleared before HitTest, which treats Shift differently while a decal is being created.
    m_creating = false;
    m_dragging = false;
    if (m_selectedIndex != -1) {
        // The click only ends the menu's selection.
        m_selectedIndex = -1;
        return;
    }
    PsHit hit = HitTest(p, shift);
    if (hit.index < 0) {
        Decal fresh;
        fresh.kind = DecalSolid;
        fresh.colour = RGB(255, 255, 255);
        fresh.lockShape = false;
        // Starts as a box of 2 by 2 panel pixels held by its bottom right corner, so drawing a new
        // decal is an ordinary resize. Pulling up or to the left works too, because MouseMove
        // normalizes the rectangle.
        fresh.rect = PanelRectToImage(CRect(p.x - 1, p.y - 1, p.x + 1, p.y + 1));
        decals.push_back(fresh);
        hit = PsHit{static_cast<int>(decals.size()) - 1, PS_HIT_BOTTOM_RIGHT};
        m_creating = true;
        s_showHighlight = false;
    }
    // Capture keeps the drag alive when the mouse leaves the panel. It is taken just when the
    // window is on screen and does not hold it yet, so the method also works without a shown
    // window.
    if (GetHandle() && IsShownOnScreen() && !HasCapture())
        CaptureMouse();
    // The copy goes to the end of the list, on top, and becomes the dragged one while the original
    // stays in place.
    if (!m_creating && ctrl && hit.part == PS_HIT_MOVE) {
        decals.push_back(decals[hit.index]);
        hit.index = static_cast<int>(decals.size()) - 1;
    }
    m_dragIndex = hit.index;
    m_dragPart = hit.part;
    m_dragging = true;
    const Decal& dragged = decals[m_dragIndex];
    m_cloneSource = dragged.kind == DecalClone ? dragged.sourceRect : CRect();
    m_lastMouseDown = p;
    // MouseMove and EndDrag both measure against this starting rectangle in panel pixels.
    m_dragStart = ImageRectToPanel(dragged.rect);
    m_currentIndex = m_dragIndex;
    PictureChanged();
}

void CPSCarPanel::MouseMove(const CPoint& p)
{
    if (m_dragIndex < 0 || m_dragIndex >= static_cast<int>(decals.size()))
        return;
    Decal& d = decals[m_dragIndex];
    // Each move starts from the rectangle at the press and not from the previous move, so rounding
    // between panel and image pixels does not build up during a long drag.
    const CRect r0 = m_dragStart;
    CRect n = r0;
    const int part = m_dragPart;
    const bool corner = part == PS_HIT_TOP_RIGHT || part == PS_HIT_BOTTOM_RIGHT ||
                        part == PS_HIT_TOP_LEFT || part == PS_HIT_BOTTOM_LEFT;
    if (d.lockShape && corner) {
        // The moving side follows the mouse; the height keeps the proportions.
        if (part == PS_HIT_TOP_RIGHT || part == PS_HIT_BOTTOM_RIGHT)
            n.right = p.x;
        else
            n.left = p.x;
        // A start of 100 by 50 pulled to a width of 160 gets a height of 80. Past the opposite
        // side the width turns negative and the height with it, for instance -40 and -20, and
        // NormalizeRect below puts the sides in order again. A zero starting width keeps the old
        // height.
        const int h = r0.Width() == 0 ? r0.Height()
                                      : RoundHalfAway(double(r0.Height()) * n.Width() / r0.Width());
        if (part == PS_HIT_BOTTOM_RIGHT || part == PS_HIT_BOTTOM_LEFT)
            n.bottom = n.top + h;
        else
            n.top = n.bottom - h;
    } else {
        // The hit parts are the resize handles' edge codes.
        ApplyResizeHandle(n, part, p, m_lastMouseDown, r0);
    }
    n.NormalizeRect();
    d.rect = PanelRectToImage(n);
    m_currentIndex = m_dragIndex;
    // The work image stays: only the dragged decal is drawn anew.
    Refresh(false);
}

void CPSCarPanel::MouseUp()
{
    // Set before the test for a drag, because a click that just ended a menu's selection starts no
    // drag but must still bring the highlight back.
    s_showHighlight = true;
    if (!m_dragging)
        return;
    if (HasCapture())
        ReleaseMouse();
    EndDrag();
}

// The system has already taken the capture away, so the drag is finished without ReleaseMouse. A
// later button release then finds no drag and does nothing more.
void CPSCarPanel::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    if (m_dragging)
        EndDrag();
}

void CPSCarPanel::EndDrag()
{
    const int index = m_dragIndex;
    // Compared in panel pixels through the same conversion that made m_dragStart, so a release
    // without movement compares equal. This must come before the drag fields are cleared and
    // before thin rectangles are widened below.
    bool changed = true;
    if (!m_creating && index >= 0 && index < static_cast<int>(decals.size()) &&
        ImageRectToPanel(decals[index].rect) == m_dragStart)
        changed = false;
    // The drag state is cleared before the properties runner is called, so a repaint while its
    // dialog is open no longer treats the decal as being dragged.
    m_dragging = false;
    m_dragIndex = -1;
    m_dragPart = PS_HIT_NONE;
    m_cloneSource = CRect();
    bool maskMoved = false;
    if (m_creating) {
        m_creating = false;
        // A new decal is dropped when both sides are under the limit, as after a mere click. A
        // long thin one, say 200 by 3 panel pixels, is kept.
        if (!decals.empty() && IsRectBelowMinSize(decals.back().rect, kPsMinNewDecal)) {
            decals.pop_back();
            changed = false;
        } else if (!decals.empty()) {
            const DecalPropsRunner& runner = PsPropsRunner();
            // The runner edits the new decal in place, and a refusal removes the last entry, so
            // the list must not grow or be reordered while it runs.
            const bool kept = runner ? runner(decals.back(), this) : true;
            if (!kept) {
                decals.pop_back();
                changed = false;
                m_currentIndex = -1;
            }
        }
        s_showHighlight = true;
    } else if (index >= 0 && index < static_cast<int>(decals.size())) {
        CRect& r = decals[index].rect;
        r.NormalizeRect();
        // Keeps a decal from being shrunk to nothing: InflateRect moves both sides out by one, so
        // a width of 0 becomes 2 and a width of 1 becomes 3.
        if (r.Width() < 2)
            r.InflateRect(1, 0);
        if (r.Height() < 2)
            r.InflateRect(0, 1);
        maskMoved = decals[index].kind == DecalMask;
    }
    if (maskMoved)
        SendToParent(kPsMaskMoved);
    m_currentIndex = -1;
    PictureChanged();
    if (changed)
        SendToParent(kPsDecalsChanged);
}

void CPSCarPanel::RightDown(const CPoint& p)
{
    m_lastMouseDown = p;
    m_creating = false;
    m_dragging = false;
    m_selectedIndex = -1;
    const PsHit hit = HitTest(p, false);
    if (hit.index >= 0) {
        m_selectedIndex = hit.index;
        s_showHighlight = false;
    }
    // The eyedropper reads the screen where it can (not under Wayland).
    m_rightClickColour = UnsetColour;
    if (GetHandle() && ScreenPixelsReadable()) {
        const wxPoint screen = ClientToScreen(wxPoint(p.x, p.y));
        const COLORREF c = GetPixelAtCursor(CPoint(screen.x, screen.y));
        if (c != CLR_INVALID)
            m_rightClickColour = c;
    }
    Refresh(false);
    ShowPopup(p, hit.index >= 0);
}

// The box is 80 by 24 panel pixels around the point, whatever the picture's scale. It joins the
// list before the runner is called and is taken off the end again when refused; the parent is told
// just when it stays.
bool CPSCarPanel::AddTextDecalAt(const CPoint& p)
{
    Decal fresh;
    fresh.kind = DecalText;
    fresh.SetTextDefaults();
    fresh.rect = PanelRectToImage(CRect(p.x - 40, p.y - 12, p.x + 40, p.y + 12));
    decals.push_back(fresh);
    const DecalPropsRunner& runner = PsPropsRunner();
    if (runner && !runner(decals.back(), this)) {
        decals.pop_back();
        PictureChanged();
        return false;
    }
    PictureChanged();
    SendToParent(kPsDecalsChanged);
    return true;
}

// Steps are in image pixels, so one key press may move the decal by more or less than one screen
// pixel. The move code 15 contains the bits of all four edges and must therefore be tested first.
// At the top left corner, 9 = 8 + 1, a horizontal arrow moves the left side and a vertical one the
// top. An arrow along an edge changes nothing but still returns true.
bool CPSCarPanel::Nudge(const CPoint& p, int dx, int dy)
{
    const PsHit hit = HitTest(p, false);
    if (hit.index < 0)
        return false;
    Decal& d = decals[hit.index];
    if (hit.part == PS_HIT_MOVE)
        d.rect.OffsetRect(dx, dy);
    else if ((hit.part & PS_HIT_LEFT) && dx)
        d.rect.left += dx;
    else if ((hit.part & PS_HIT_RIGHT) && dx)
        d.rect.right += dx;
    else if ((hit.part & PS_HIT_TOP) && dy)
        d.rect.top += dy;
    else if ((hit.part & PS_HIT_BOTTOM) && dy)
        d.rect.bottom += dy;
    else
        return true;
    PictureChanged();
    SendToParent(kPsDecalsChanged);
    if (d.kind == DecalMask)
        SendToParent(kPsMaskMoved);
    return true;
}

void CPSCarPanel::OnMouseEvent(wxMouseEvent& event)
{
    const CPoint p(event.GetX(), event.GetY());
    if (event.LeftDown()) {
        // Without the focus the panel would not receive the key events that OnKey handles.
        SetFocus();
        MouseDown(p, event.ControlDown(), event.ShiftDown());
    } else if (event.LeftUp()) {
        MouseUp();
    } else if (event.RightDown()) {
        RightDown(p);
    } else if (event.Dragging() && m_dragging) {
        MouseMove(p);
    } else if (event.Moving()) {
        m_lastCursor = p;
        const PsHit hit = HitTest(p, event.ShiftDown());
        static const wxStockCursor kCursors[] = {wxCURSOR_SIZENS, wxCURSOR_SIZEWE, wxCURSOR_SIZENESW,
                                                 wxCURSOR_SIZENWSE, wxCURSOR_SIZING, wxCURSOR_CROSS};
        // The cross stands for no hit, where a press would draw a new decal.
        int which = 5;
        switch (hit.part) {
        case PS_HIT_TOP:
        case PS_HIT_BOTTOM: which = 0; break;
        case PS_HIT_LEFT:
        case PS_HIT_RIGHT: which = 1; break;
        case PS_HIT_TOP_RIGHT:
        case PS_HIT_BOTTOM_LEFT: which = 2; break;
        case PS_HIT_TOP_LEFT:
        case PS_HIT_BOTTOM_RIGHT: which = 3; break;
        case PS_HIT_MOVE: which = 4; break;
        default: break;
        }
        SetCursor(wxCursor(kCursors[which]));
        // Repaints just when the decal under the mouse changes, not on each movement.
        if (hit.index != m_currentIndex) {
            m_currentIndex = hit.index;
            Refresh(false);
        }
        SendToParent(kPsCursorMoved);
    }
    event.Skip();
}

void CPSCarPanel::OnKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool ctrl = event.ControlDown();
    // Shortcuts act on release, so a held key does not repeat them, while the arrows below act on
    // key down and so repeat. Delete, copy and cut need a decal under the mouse; paste, undo and
    // redo do not.
    if (event.GetEventType() == wxEVT_KEY_UP) {
        const bool current = GetCurrentDecal() != nullptr;
        if (key == WXK_DELETE && current)
            SendToParent(ID_PS_DELETE_DECAL);
        else if (ctrl && key == 'C' && current)
            SendToParent(ID_PS_COPY_DECAL);
        else if (ctrl && key == 'X' && current)
            SendToParent(ID_PS_CUT_DECAL);
        else if (ctrl && key == 'V')
            SendToParent(ID_PS_PASTE_DECAL);
        else if (ctrl && key == 'Z')
            SendToParent(ID_PS_UNDO);
        else if (ctrl && key == 'Y')
            SendToParent(ID_PS_REDO);
        event.Skip();
        return;
    }
    int dx = 0, dy = 0;
    switch (key) {
    case WXK_LEFT: dx = -1; break;
    case WXK_RIGHT: dx = 1; break;
    case WXK_UP: dy = -1; break;
    case WXK_DOWN: dy = 1; break;
    case WXK_ESCAPE: CloseActivePopupMenu(); return;
    default: event.Skip(); return;
    }
    // The arrows act on what lies under the mouse at this moment, which also decides between
    // moving the decal and shifting one of its sides.
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    Nudge(CPoint(at.x, at.y), dx, dy);
}

// --- menus

void CPSCarPanel::AskItemStates(wxMenu& menu)
{
    wxWindow* parent = GetParent();
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSubMenu()) {
            AskItemStates(*item->GetSubMenu());
            continue;
        }
        if (item->IsSeparator() || !parent)
            continue;
        wxUpdateUIEvent ask(CommandForUiId(item->GetId()));
        ask.SetEventObject(this);
        parent->GetEventHandler()->ProcessEvent(ask);
        if (ask.GetSetEnabled())
            item->Enable(ask.GetEnabled());
        if (ask.GetSetChecked() && item->IsCheckable())
            item->Check(ask.GetChecked());
        if (ask.GetSetText())
            item->SetItemLabel(ask.GetText());
    }
}

void CPSCarPanel::ShowPopup(const CPoint& p, bool onDecal)
{
    wxMenu menu;
    auto add = [](wxMenu& m, int command, const char* text, bool check = false) {
        if (check)
            m.AppendCheckItem(UiIdForCommand(command), text);
        else
            m.Append(UiIdForCommand(command), text);
    };
    if (onDecal) {
        // Relies on m_selectedIndex being valid whenever onDecal is true; RightDown sets both from
        // the same hit.
        const Decal& d = decals[m_selectedIndex];
        const bool image = d.kind == DecalOpaque || d.kind == DecalTransparent;
        add(menu, ID_PS_COPY_DECAL, "Copy Decal");
        add(menu, ID_PS_CUT_DECAL, "Cut Decal");
        add(menu, ID_PS_DELETE_DECAL, "Delete Decal");
        menu.AppendSeparator();
        add(menu, ID_PS_BRING_FORWARD, "Bring Forward");
        add(menu, ID_PS_SEND_BACKWARD, "Send Backward");
        add(menu, ID_PS_BRING_TO_FRONT, "Bring to Front");
        add(menu, ID_PS_SEND_TO_BACK, "Send to Back");
        menu.AppendSeparator();
        if (image)
            add(menu, ID_PS_TRANSPARENT, "Transparent", true);
        add(menu, ID_PS_LOCK_PROPORTIONS, "Lock Proportions", true);
        if (image) {
            // Owned by the menu once it is appended, so it is not deleted here.
            auto* flip = new wxMenu;
            add(*flip, ID_PS_FLIP_H, "Horizontal", true);
            add(*flip, ID_PS_FLIP_V, "Vertical", true);
            menu.AppendSubMenu(flip, "Flip");
            add(menu, ID_PS_EDIT_IN_EDITOR, "Edit in Image Editor...");
        }
        if (d.kind == DecalClone)
            add(menu, ID_PS_RETURN_TO_CLONE, "Return to Clone Site");
        menu.AppendSeparator();
        add(menu, ID_PS_PROPERTIES, "Properties...");
    } else {
        add(menu, ID_PS_SELECT_COLOR, "Select This Color");
        add(menu, ID_PS_PASTE_DECAL, "Paste Decal");
        add(menu, ID_PS_ADD_TEXT, "Add Text Decal...");
        menu.AppendSeparator();
        add(menu, ID_PS_UNDO, "Undo\tCtrl-Z");
        add(menu, ID_PS_REDO, "Redo\tCtrl-Y");
        menu.AppendSeparator();
        add(menu, ID_PS_SHOW_ALL, "Show All Decals");
        add(menu, ID_PS_REVERT, "Revert to Factory...");
    }
    AskItemStates(menu);
    const wxPoint screen = GetHandle() ? ClientToScreen(wxPoint(p.x, p.y)) : wxPoint(p.x, p.y);
    TrackPopupAndSend(menu, screen.x, screen.y, this);
}

// --- decals from files

void CPSCarPanel::AddDecalAt(const CString& file, const wxPoint& screenPoint, int kind)
{
    const wxPoint at = GetHandle() ? ScreenToClient(screenPoint) : screenPoint;
    const bool wireframe = StrContains(file, "wireframe", true);
    wxImage picture;
    // Size used when the file cannot be loaded; the decal is added even then. The wxLogNull below
    // keeps wxWidgets from reporting the failed load.
    int w = 40, h = 40;
    {
        wxLogNull quiet;
        if (picture.LoadFile(wxString::FromUTF8(file.c_str())) && picture.IsOk()) {
            w = picture.GetWidth();
            h = picture.GetHeight();
        }
    }
    // The right side is computed from the left, so odd sizes survive the halving: a width of 41 at
    // x 100 gives 80 to 121. The file's pixels count as panel pixels here, so the decal first
    // appears at the file's own size on screen.
    CRect r(at.x - w / 2, at.y - h / 2, at.x - w / 2 + w, at.y - h / 2 + h);
    if (wireframe) {
        const CRect pl = GetPlacement();
        if (HasPicture() && !pl.IsRectEmpty()) {
            // A wireframe's pixels count as image pixels instead. With a picture 200 wide shown
            // 400 wide the factor is 2, so a wireframe of 200 becomes 400 panel pixels and covers
            // the picture's full width.
            const double s = double(pl.Width()) / m_holder->image.GetWidth();
            const int cx = (pl.left + pl.right) / 2, cy = (pl.top + pl.bottom) / 2;
            r = CRect(static_cast<int>(cx - w * s / 2), static_cast<int>(cy - h * s / 2),
                      static_cast<int>(cx + w * s / 2), static_cast<int>(cy + h * s / 2));
        }
        kind = DecalTransparent;
    }
    Decal d;
    d.file = file;
    d.rect = PanelRectToImage(r);
    d.kind = kind;
    d.colour = UnsetColour;
    d.lockShape = true;
    decals.push_back(d);
    PictureChanged();
    SendToParent(kPsDecalsChanged);
}

void CPSCarPanel::EnableFileDrops()
{
    // The window takes ownership of the target, and the check for an existing one makes repeated
    // calls harmless.
    if (GetHandle() && !GetDropTarget())
        SetDropTarget(new CPSDropTarget(this));
}

bool CPSCarPanel::DropFiles(const wxPoint& clientPoint, const wxArrayString& files)
{
    if (files.empty() || !HasPicture())
        return false;
    // "Drop transparent" in the Paint Shop is kept in this setting at every click.
    const int kind = GetSettings()[SettingNo::DecalApplyTransp].value == "1" ? DecalTransparent : DecalOpaque;
    // AddDecalAt expects a screen point and converts it back; without a window both conversions
    // are left out, so the point stays the same.
    const wxPoint screen = GetHandle() ? ClientToScreen(clientPoint) : clientPoint;
    AddDecalAt(CString(files[0].utf8_string()), screen, kind);
    return true;
}

// --- drawing

wxImage CPSCarPanel::RenderComposite(int exclude)
{
    if (!HasPicture())
        return wxImage();
    // Draws on a copy so that the held picture stays free of decals and can be composed again
    // after the next edit. It is also handed to each decal's Draw as the plain picture.
    wxImage out = m_holder->image.Copy();
    if (decals.empty())
        return out;
    SurfacePicture canvas(out, std::nullopt);
    if (!canvas.IsOk())
        return out;
    {
        // The inner block ends the drawing surface before the canvas is read back.
        DrawSurface surface(canvas.Get());
        for (size_t i = 0; i < decals.size(); ++i) {
            Decal& d = decals[i];
            if (d.kind == DecalMask || static_cast<int>(i) == exclude)
                continue;
            d.Draw(surface, d.rect, false, &m_holder->image, m_topView);
        }
    }
    const wxImage drawn = SurfaceToImage(canvas.Get());
    // Copies the three colour bytes per pixel and nothing else, so an alpha channel in the copied
    // picture is kept.
    if (drawn.IsOk())
        std::copy_n(drawn.GetData(), static_cast<size_t>(out.GetWidth()) * out.GetHeight() * 3,
                    out.GetData());
    return out;
}

void CPSCarPanel::ShowAllDecals()
{
    if (decals.empty())
        return;
    // Drawn directly on the window and not remembered, so the next paint wipes the frames.
    wxClientDC dc(this);
    dc.SetPen(wxPen(*wxGREEN));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (const Decal& d : decals) {
        const CRect r = ImageRectToPanel(d.rect);
        if (s_showHighlight)
            dc.DrawRectangle(r.left - 1, r.top - 1, r.Width() + 2, r.Height() + 2);
    }
    // Making the last decal current means that moving the mouse to anything else counts as a
    // change, which triggers the repaint that removes the frames.
    m_currentIndex = static_cast<int>(decals.size()) - 1;
}

void CPSCarPanel::DrawPanel(wxDC& dc, const CRect& client)
{
    if (!HasPicture())
        return;
    const CRect pl = ClientPlacement(client);
    if (pl.IsRectEmpty())
        return;
    m_holder->drawnRect = pl;
    // While a drag runs the work image holds every decal but the dragged one.
    const int excluded = m_dragging ? m_dragIndex : -1;
    // A drag's start and end change the excluded index and force a rebuild. In between, the
    // composite is reused, so a move costs just the drawing of one decal.
    if (!m_compositeValid || m_compositeExcluded != excluded) {
        m_composite = RenderComposite(excluded);
        m_compositeValid = true;
        m_compositeExcluded = excluded;
        m_scaledFor = CRect();
    }
    // The scaled copy depends on the placement too, so resizing the panel renews it without
    // composing the decals again.
    if (m_scaledFor != pl) {
        m_scaled = wxBitmap(m_composite.Scale(pl.Width(), pl.Height(), wxIMAGE_QUALITY_NEAREST));
        m_scaledFor = pl;
    }
    dc.DrawBitmap(m_scaled, pl.left, pl.top);
    if (excluded >= 0 && excluded < static_cast<int>(decals.size()) && decals[excluded].kind != DecalMask) {
        DrawSurface surface(dc);
        // Keeps a decal dragged beyond the picture's edge from painting over the rest of the
        // panel. While dragged it appears above the others, whatever its place in the list.
        surface.ClipTo(pl);
        decals[excluded].Draw(surface, ImageRectToPanel(decals[excluded].rect), false, &m_holder->image,
                              m_topView);
    }
    if (!m_cloneSource.IsRectEmpty()) {
        const CRect c = ImageRectToPanel(m_cloneSource);
        dc.SetPen(wxPen(*wxGREEN, 4));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(c.left, c.top, c.Width(), c.Height());
    }
    dc.SetPen(wxPen(PsWx(kPsFrameColour)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(pl.left - 1, pl.top - 1, pl.Width() + 2, pl.Height() + 2);
    const int h = m_holder->image.GetHeight();
    // The marks sit at half height in the top view, otherwise 36 image rows above the bottom: an
    // image 100 high shown 200 high puts them 128 pixels below the picture's top.
    const int markY = m_topView ? (pl.top + pl.bottom) / 2
                                : pl.top + PsScale(h - 36, h, pl.Height());
    dc.DrawLine(pl.left - 10, markY, pl.left + 10, markY);
    dc.DrawLine(pl.right - 10, markY, pl.right + 10, markY);
    // Masks show as frames; the decal under the mouse is highlighted.
    for (size_t i = 0; i < decals.size(); ++i) {
        const CRect r = ImageRectToPanel(decals[i].rect);
        const bool current = static_cast<int>(i) == m_currentIndex || static_cast<int>(i) == m_selectedIndex;
        // RenderComposite leaves masks out, so this frame is what makes them visible. The
        // transparent brush set above is still active and keeps the rectangles unfilled.
        if (decals[i].kind == DecalMask) {
            dc.SetPen(wxPen(PsWx(RGB(0, 0, 255)), 1, wxPENSTYLE_SHORT_DASH));
            dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
        }
        if (current && s_showHighlight) {
            dc.SetPen(wxPen(PsWx(RGB(255, 0, 0))));
            dc.DrawRectangle(r.left - 1, r.top - 1, r.Width() + 2, r.Height() + 2);
        }
    }
}
