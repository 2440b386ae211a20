/*
 * Gives the generic tree control a multiple selection with its own mouse and arrow key handling. A
 * button press on an item or on empty space starts tracking with the mouse captured, and ends as a
 * click, a drag or a rubber band. The resulting changes go through SetItemStateEx to SetSelected,
 * which asks the parent first, applies the change and then reports it, while the base tree's own
 * notices are held back. The walks over items see only those whose branches are expanded. Events
 * that the handlers do not take are skipped on to the base tree.
 */
#include "kit/MultiTree.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

// Reports a left click; its item is invalid when the press was on empty space.
wxDEFINE_EVENT(VM_EVT_TREE_CLICK, wxTreeEvent);

namespace {

// How often a band goes on scrolling while the pointer rests outside the window, where no motion
// events come.
constexpr int kBandTimerMs = 75;

unsigned ModifiersOf(const wxKeyboardState& state)
{
    unsigned flags = 0;
    if (state.ShiftDown())
        flags |= CMultiTree::MK_SHIFT;
    if (state.ControlDown())
        flags |= CMultiTree::MK_CONTROL;
    return flags;
}

int DragMetric(wxSystemMetric metric)
{
    // wxWidgets answers -1 for a metric the platform does not have; 4 pixels then serve, as they
    // do for 0.
    int value = wxSystemSettings::GetMetric(metric);
    return value > 0 ? value : 4;
}

} // namespace

CMultiTree::CMultiTree(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style)
    : wxTreeCtrl(parent, id, pos, size, style | wxTR_MULTIPLE), m_bandTimer(this, 1)
{
    // Handlers bound here run before the base tree's event table, so one that returns without Skip
    // keeps the event from the base tree.
    Bind(wxEVT_LEFT_DOWN, &CMultiTree::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CMultiTree::OnMouseDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CMultiTree::OnMouseDoubleClick, this);
    Bind(wxEVT_LEFT_UP, &CMultiTree::OnMouseUp, this);
    Bind(wxEVT_RIGHT_UP, &CMultiTree::OnMouseUp, this);
    Bind(wxEVT_MOTION, &CMultiTree::OnMouseMove, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMultiTree::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &CMultiTree::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &CMultiTree::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &CMultiTree::OnFocusChange, this);
    // SendNotify sets the same id, so the notices sent from here pass through OnOwnSelection as
    // well, which lets them go on while m_applying is false.
    Bind(wxEVT_TREE_ITEM_COLLAPSING, &CMultiTree::OnItemCollapsing, this, GetId());
    Bind(wxEVT_TREE_SEL_CHANGING, &CMultiTree::OnOwnSelection, this, GetId());
    Bind(wxEVT_TREE_SEL_CHANGED, &CMultiTree::OnOwnSelection, this, GetId());
    Bind(wxEVT_TIMER, &CMultiTree::OnBandTimer, this, 1);
}

CMultiTree::~CMultiTree()
{
    m_bandTimer.Stop();
    // A window must not be destroyed while it holds the mouse capture.
    if (HasCapture())
        ReleaseMouse();
}

// --- visible items

wxTreeItemId CMultiTree::FirstVisibleItem() const
{
    // A hidden root is never a visible item, so the walk starts at its first child. An empty tree
    // gives an invalid item.
    wxTreeItemId root = GetRootItem();
    if (!root.IsOk() || !HasFlag(wxTR_HIDE_ROOT))
        return root;
    wxTreeItemIdValue cookie;
    return GetFirstChild(root, cookie);
}

wxTreeItemId CMultiTree::NextVisibleItem(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return {};
    // Goes down into an expanded item first, else climbs until an ancestor has a next sibling.
    // With A expanded over B, and C after A: A gives B, B has no sibling so the climb reaches A
    // and gives C, and C gives an invalid item.
    if (ItemHasChildren(item) && IsExpanded(item)) {
        wxTreeItemIdValue cookie;
        wxTreeItemId child = GetFirstChild(item, cookie);
        if (child.IsOk())
            return child;
    }
    for (wxTreeItemId at = item; at.IsOk(); at = GetItemParent(at)) {
        wxTreeItemId next = GetNextSibling(at);
        if (next.IsOk())
            return next;
    }
    return {};
}

wxTreeItemId CMultiTree::PrevVisibleItem(const wxTreeItemId& item) const
{
    // Walks from the top on every call, so the cost grows with the number of visible items. The
    // first item, and one inside a collapsed branch, give an invalid item.
    wxTreeItemId previous;
    for (wxTreeItemId at = FirstVisibleItem(); at.IsOk(); at = NextVisibleItem(at)) {
        if (at == item)
            return previous;
        previous = at;
    }
    return {};
}

// --- item state

void CMultiTree::ApplySelection(const wxTreeItemId& item, bool select)
{
    // The base tree moves its current item and scrolls when it selects;
    // here the caret and the view stay where they are.
    const int oldX = GetScrollPos(wxHORIZONTAL);
    const int oldY = GetScrollPos(wxVERTICAL);
    wxGenericTreeItem* current = m_current;
    wxGenericTreeItem* keyCurrent = m_key_current;
    // SelectItem sends its notices while it runs, so the flag has to enclose exactly this call.
    m_applying = true;
    SelectItem(item, select);
    m_applying = false;
    m_current = current;
    m_key_current = keyCurrent;
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    if (x != oldX || y != oldY)
        Scroll(oldX, oldY);
    wxRect line;
    if (GetBoundingRect(item, line))
        RefreshRect(wxRect(0, line.y, GetClientSize().x, line.height));
}

void CMultiTree::OnOwnSelection(wxTreeEvent& event)
{
    // The base tree's own notices of what ApplySelection does stay here;
    // SetSelected sends the real ones.
    if (!m_applying)
        event.Skip();
}

int CMultiTree::SendNotify(wxTreeEvent& event)
{
    // Saved and restored because a handler may change the selection and so send further notices;
    // only the outermost call clears the flag.
    const bool wasNotifying = m_notifying;
    m_notifying = true;
    event.SetEventObject(this);
    event.SetId(GetId());
    ProcessWindowEvent(event);
    m_notifying = wasNotifying;
    // Answers 1 when a handler vetoed the event.
    return event.IsAllowed() ? 0 : 1;
}

bool CMultiTree::SetSelected(const wxTreeItemId& item, bool select)
{
    // An item already in the wanted state sends no notices and counts as success.
    if (IsSelected(item) == select)
        return true;
    // For a deselection the event's item is invalid and the old item names the one that loses its
    // selection. The changed notice below follows the same pattern.
    wxTreeEvent changing(wxEVT_TREE_SEL_CHANGING, this, select ? item : wxTreeItemId());
    if (!select)
        changing.SetOldItem(item);
    // A veto leaves the selection untouched and is reported to the caller.
    if (SendNotify(changing) != 0)
        return false;
    ApplySelection(item, select);
    wxTreeEvent changed(wxEVT_TREE_SEL_CHANGED, this, select ? item : wxTreeItemId());
    if (!select)
        changed.SetOldItem(item);
    SendNotify(changed);
    return true;
}

void CMultiTree::SetCaret(const wxTreeItemId& item)
{
    wxTreeItemId old = GetFocusedItem();
    if (old == item)
        return;
    wxRect line;
    if (old.IsOk() && GetBoundingRect(old, line))
        RefreshRect(line);
    // Sets the base tree's own fields directly, so nothing is selected, scrolled or notified. An
    // invalid item stores null, which means no caret.
    m_current = m_key_current = static_cast<wxGenericTreeItem*>(item.GetID());
    if (item.IsOk() && GetBoundingRect(item, line))
        RefreshRect(line);
}

// The mask picks the properties to change and the state gives their new values. With the mask
// caret and selected but the state caret alone, the item gets the caret and loses its selection.
// Answers false for an invalid item or a vetoed selection.
bool CMultiTree::SetItemStateEx(const wxTreeItemId& item, unsigned state, unsigned mask)
{
    if (!item.IsOk())
        return false;
    if (!m_multi) {
        if ((mask & kStateCaret) && (state & kStateCaret))
            SetFocusedItem(item);
        if (mask & kStateSelected)
            SelectItem(item, (state & kStateSelected) != 0);
    } else {
        // The caret moves without touching any selection; the selection
        // changes with its notices to the parent.
        if (mask & kStateCaret) {
            if (state & kStateCaret)
                SetCaret(item);
            else if (GetFocusedItem() == item)
                SetCaret(wxTreeItemId());
        }
        // A veto stops here: bold and expansion stay as they were, but the caret has already
        // moved.
        if ((mask & kStateSelected) && !SetSelected(item, (state & kStateSelected) != 0))
            return false;
    }
    if (mask & kStateBold)
        SetItemBold(item, (state & kStateBold) != 0);
    if (mask & kStateExpanded) {
        if (state & kStateExpanded)
            Expand(item);
        else
            Collapse(item);
    }
    return true;
}

unsigned CMultiTree::GetItemStateEx(const wxTreeItemId& item, unsigned mask) const
{
    if (!item.IsOk())
        return 0;
    unsigned state = 0;
    if ((mask & kStateSelected) && IsSelected(item))
        state |= kStateSelected;
    if ((mask & kStateBold) && IsBold(item))
        state |= kStateBold;
    if ((mask & kStateExpanded) && IsExpanded(item))
        state |= kStateExpanded;
    if ((mask & kStateCaret) && GetFocusedItem() == item)
        state |= kStateCaret;
    return state;
}

void CMultiTree::SetFocusItem(const wxTreeItemId& item)
{
    // An invalid item takes the caret away, which works in multiple selection only; in single
    // selection SetItemStateEx ignores a cleared caret bit.
    if (item.IsOk())
        SetItemStateEx(item, kStateCaret, kStateCaret);
    else if (GetFocusedItem().IsOk())
        SetItemStateEx(GetFocusedItem(), 0, kStateCaret);
}

// --- selection over the visible items

wxTreeItemId CMultiTree::GetFirstSelectedItem() const
{
    for (wxTreeItemId at = FirstVisibleItem(); at.IsOk(); at = NextVisibleItem(at))
        if (IsSelected(at))
            return at;
    return {};
}

wxTreeItemId CMultiTree::GetNextSelectedItem(const wxTreeItemId& item) const
{
    for (wxTreeItemId at = NextVisibleItem(item); at.IsOk(); at = NextVisibleItem(at))
        if (IsSelected(at))
            return at;
    return {};
}

size_t CMultiTree::GetSelectedCount() const
{
    std::vector<wxTreeItemId> items;
    GetSelectedItemList(items);
    return items.size();
}

void CMultiTree::GetSelectedItemList(std::vector<wxTreeItemId>& items) const
{
    // The list runs from top to bottom and leaves out selected items inside collapsed branches;
    // GetSelectedCount counts the same way.
    items.clear();
    for (wxTreeItemId at = GetFirstSelectedItem(); at.IsOk(); at = GetNextSelectedItem(at))
        items.push_back(at);
}

void CMultiTree::SelectAll(bool select)
{
    SelectAllExcept(select, wxTreeItemId());
}

void CMultiTree::SelectAllExcept(bool select, const wxTreeItemId& except)
{
    // An invalid exception excludes nothing, which is how SelectAll uses it. Each changed item has
    // its own pair of notices and can be vetoed by itself.
    for (wxTreeItemId at = FirstVisibleItem(); at.IsOk(); at = NextVisibleItem(at))
        if (at != except && IsSelected(at) != select)
            SetItemStateEx(at, select ? kStateSelected : 0, kStateSelected);
}

void CMultiTree::SelectRange(const wxTreeItemId& anchor, const wxTreeItemId& end, bool clearOthers)
{
    // When one end is invalid the other stands for both, and the range is a single item.
    const wxTreeItemId first = anchor.IsOk() ? anchor : end;
    const wxTreeItemId last = end.IsOk() ? end : anchor;
    enum { Before, Inside, After } where = Before;
    wxTreeItemId closing;
    for (wxTreeItemId at = FirstVisibleItem(); at.IsOk(); at = NextVisibleItem(at)) {
        // The ends may come in either order. For rows A to D with the anchor C and the end A, the
        // walk meets A first, takes C as the closing end and selects A, B and C; D is cleared if
        // clearOthers is set. Both ends must be visible: if one is never met, the range runs on to
        // the last item.
        if (where == Before && (at == first || at == last)) {
            closing = at == first ? last : first;
            where = Inside;
        }
        if (where == Inside) {
            SetItemStateEx(at, kStateSelected, kStateSelected);
            if (at == closing)
                where = After;
        } else if (clearOthers && IsSelected(at)) {
            SetItemStateEx(at, 0, kStateSelected);
        }
    }
}

bool CMultiTree::SetChildrenSelection(const wxTreeItemId& parent, bool select, bool recursive)
{
    // Answers whether the caret sits on one of the items visited, so that the caller can move it
    // before they disappear.
    bool hadCaret = false;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk();
         child = GetNextChild(parent, cookie)) {
        if (IsSelected(child) != select)
            SetItemStateEx(child, select ? kStateSelected : 0, kStateSelected);
        if (GetFocusedItem() == child)
            hadCaret = true;
        // The recursion does not depend on hadCaret, as the deeper items must change even when the
        // caret was already found.
        if (recursive && IsExpanded(child) && SetChildrenSelection(child, select, true))
            hadCaret = true;
    }
    return hadCaret;
}

bool CMultiTree::SetMultiSelect(bool on)
{
    const bool previous = m_multi;
    // Only the caret item may stay selected in single selection, and only if it was selected
    // before. The others are cleared while m_multi is still true, so their notices go out in the
    // usual way.
    if (previous && !on) {
        const wxTreeItemId caret = GetFocusedItem();
        if (!caret.IsOk() || IsSelected(caret)) {
            SelectAllExcept(false, caret);
        } else {
            SelectAll(false);
        }
        m_multi = false;
        SetWindowStyleFlag(GetWindowStyleFlag() & ~wxTR_MULTIPLE);
        if (caret.IsOk() && IsSelected(caret)) {
            // Selects the remaining item again under the new style. Nothing changes for the
            // parent, so the notices are held back.
            m_applying = true;
            SelectItem(caret);
            m_applying = false;
        }
    } else if (!previous && on) {
        SetWindowStyleFlag(GetWindowStyleFlag() | wxTR_MULTIPLE);
        m_multi = true;
    }
    return previous;
}

// --- mouse

bool CMultiTree::OnButtonDown(bool left, unsigned flags, const wxPoint& point)
{
    // False hands the event to the base tree. A second button pressed during tracking goes there
    // too.
    if (!m_multi || IsTracking())
        return false;
    int hit = 0;
    wxTreeItemId item = HitTest(point, hit);
    // The expand button, and with check boxes a left press on the state icon, belong to the base
    // tree.
    if (hit & wxTREE_HITTEST_ONITEMBUTTON)
        return false;
    if (left && m_checkBoxes && (hit & wxTREE_HITTEST_ONITEMSTATEICON))
        return false;
    // Kept for the release: the modifiers held at the press decide what the click does, not those
    // held later.
    m_trackLeft = left;
    m_trackFlags = flags;
    m_pressPoint = point;
    const int onItem =
        wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMSTATEICON;
    // A hit beside the icon and label, such as to the right of the text, starts a band instead.
    if (item.IsOk() && (hit & onItem)) {
        SelectOnClick(item, left, flags);
        m_trackItem = item;
        BeginTracking(Track::Item);
    } else {
        SetFocus();
        // With Shift or Ctrl the band works against the selection as it was at the press; without
        // them the snapshot stays empty.
        m_snapshot.clear();
        if (flags & (MK_SHIFT | MK_CONTROL))
            GetSelectedItemList(m_snapshot);
        // Kept in unscrolled coordinates, so the starting corner stays with the contents when the
        // band scrolls the view.
        m_pressLogical = CalcUnscrolledPosition(point);
        m_bandStarted = false;
        BeginTracking(Track::Band);
        m_bandTimer.Start(kBandTimerMs);
    }
    return true;
}

// Does the part of a click that must happen at the press. The Ctrl toggle and the narrowing to one
// item wait for ItemClicked, because the press may still turn into a drag of the whole selection.
void CMultiTree::SelectOnClick(const wxTreeItemId& item, bool left, unsigned flags)
{
    const bool shift = (flags & MK_SHIFT) != 0;
    const bool ctrl = (flags & MK_CONTROL) != 0;
    if (left) {
        if (shift) {
            // The anchor outlives this click, so further Shift clicks pivot on the same item. Ctrl
            // held as well keeps the items outside the range.
            if (!m_anchor.IsOk())
                m_anchor = GetFocusedItem();
            SelectRange(m_anchor, item, !ctrl);
            SetItemStateEx(item, kStateCaret, kStateCaret);
            return;
        }
        // An unselected item is selected at once so that a drag takes it; on a selected one the
        // others stay until the release.
        if (!ctrl && !IsSelected(item)) {
            SelectAllExcept(false, item);
            SetItemStateEx(item, kStateCaret | kStateSelected, kStateCaret | kStateSelected);
        }
        // The next Shift click then starts from the caret.
        m_anchor = wxTreeItemId();
        return;
    }
    if (ctrl && !shift) {
        m_anchor = item;
        return;
    }
    // A right click on a selected item keeps the whole selection.
    if (!shift && !ctrl && !IsSelected(item)) {
        SelectAllExcept(false, item);
        SetItemStateEx(item, kStateCaret | kStateSelected, kStateCaret | kStateSelected);
    }
}

void CMultiTree::BeginTracking(Track track)
{
    m_track = track;
    if (!HasCapture())
        CaptureMouse();
}

void CMultiTree::EndTracking()
{
    // Callers end the tracking before they send notices, so a handler finds the mouse free. The
    // pressed item, flags and point are kept, as the callers still read them.
    m_track = Track::None;
    m_bandTimer.Stop();
    if (HasCapture())
        ReleaseMouse();
}

bool CMultiTree::BeyondDragThreshold(const wxPoint& point) const
{
    // Either direction is enough, and the limit itself is still a click: with a metric of 4, a
    // move of 4 pixels is none yet and 5 is a drag.
    return std::abs(point.x - m_pressPoint.x) > DragMetric(wxSYS_DRAG_X) ||
           std::abs(point.y - m_pressPoint.y) > DragMetric(wxSYS_DRAG_Y);
}

void CMultiTree::OnPointerMove(const wxPoint& point)
{
    if (m_track == Track::Item) {
        if (BeyondDragThreshold(point))
            ItemDragStarted();
    } else if (m_track == Track::Band) {
        BandMove(point);
    }
}

void CMultiTree::OnButtonUp()
{
    if (m_track == Track::Item)
        ItemClicked();
    else if (m_track == Track::Band)
        EndBand(false);
}

void CMultiTree::OnTrackingLost()
{
    // A press on an item is dropped without any notice, while a band ends as if the button were
    // released.
    if (m_track == Track::Item)
        EndTracking();
    else if (m_track == Track::Band)
        EndBand(false);
}

void CMultiTree::ItemClicked()
{
    const wxTreeItemId item = m_trackItem;
    EndTracking();
    // A Shift click was finished at the press, and a right click changes nothing more here.
    if (m_trackLeft && !(m_trackFlags & MK_SHIFT)) {
        if (m_trackFlags & MK_CONTROL) {
            // Toggles: for a selected item the value is 0, so with both bits in the mask it takes
            // the caret and loses its selection.
            const unsigned selected = IsSelected(item) ? 0 : kStateSelected;
            SetItemStateEx(item, kStateCaret | selected, kStateCaret | kStateSelected);
        } else {
            SelectAllExcept(false, item);
            SetItemStateEx(item, kStateCaret | kStateSelected, kStateCaret | kStateSelected);
        }
    }
    SetFocus();
    SendClick(m_trackLeft, item, m_pressPoint);
}

void CMultiTree::ItemDragStarted()
{
    const wxTreeItemId item = m_trackItem;
    EndTracking();
    // A Ctrl press has not selected the item yet, so this makes it part of what is dragged; the
    // other selected items stay.
    SetItemStateEx(item, kStateCaret | kStateSelected, kStateCaret | kStateSelected);
    if (m_dragDisabled)
        return;
    wxTreeEvent begin(m_trackLeft ? wxEVT_TREE_BEGIN_DRAG : wxEVT_TREE_BEGIN_RDRAG, this, item);
    begin.SetPoint(m_pressPoint);
    SendNotify(begin);
}

void CMultiTree::SendClick(bool left, const wxTreeItemId& item, const wxPoint& point)
{
    wxTreeEvent click(left ? VM_EVT_TREE_CLICK : wxEVT_TREE_ITEM_RIGHT_CLICK, this, item);
    click.SetPoint(point);
    SendNotify(click);
}

void CMultiTree::BandMove(const wxPoint& point)
{
    // Below the threshold the press may still be a plain click, so nothing is drawn or cleared
    // yet.
    if (!m_bandStarted) {
        if (!BeyondDragThreshold(point))
            return;
        m_bandStarted = true;
        if (!(m_trackFlags & (MK_SHIFT | MK_CONTROL)))
            SelectAll(false);
        // Paints the cleared selection before the first band is drawn.
        Update();
        const wxRect dot(m_pressPoint, wxSize(1, 1));
        DrawBand(&dot);
    }
    // Scrolls a line while the pointer is outside, as the timer reports.
    const wxSize client = GetClientSize();
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    int newX = x, newY = y;
    if (point.y < 0)
        --newY;
    else if (point.y >= client.y)
        ++newY;
    if (point.x < 0)
        --newX;
    else if (point.x >= client.x)
        ++newX;
    // Moves one scroll unit a call and stops at the origin: from 0 a step up gives -1, which
    // becomes 0.
    if (newX != x || newY != y)
        Scroll(std::max(0, newX), std::max(0, newY));
    // Taken after the scroll, so the moving corner follows the new view. With a press at y 50 in
    // an unscrolled view and the pointer at y 30 after scrolling down 100 pixels, the corner is at
    // 130 and the band spans 50 to 130.
    const wxPoint now = CalcUnscrolledPosition(point);
    const wxRect band(wxPoint(std::min(now.x, m_pressLogical.x), std::min(now.y, m_pressLogical.y)),
                      wxPoint(std::max(now.x, m_pressLogical.x), std::max(now.y, m_pressLogical.y)));
    SelectInRect(band);
    wxRect shown = band;
    shown.SetPosition(CalcScrolledPosition(band.GetPosition()));
    DrawBand(&shown);
}

void CMultiTree::SelectInRect(const wxRect& band)
{
    const int lineWidth = std::max(GetVirtualSize().x, GetClientSize().x);
    for (wxTreeItemId at = FirstVisibleItem(); at.IsOk(); at = NextVisibleItem(at)) {
        wxRect line;
        if (!GetBoundingRect(at, line, m_bandTextOnly))
            continue;
        line.SetPosition(CalcUnscrolledPosition(line.GetPosition()));
        // Unless only the text counts, an item's line reaches across the full width, so the band
        // need not touch the label.
        if (!m_bandTextOnly) {
            line.x = 0;
            line.width = lineWidth;
        }
        // Each move decides anew for every visible item, so whatever the band leaves goes back.
        auto inSnapshot = std::find(m_snapshot.begin(), m_snapshot.end(), at);
        const bool snapped = inSnapshot != m_snapshot.end();
        // Inside the band new items are selected, and Ctrl deselects those in the snapshot. Shift
        // removes an item from the snapshot, so it stays selected now but is cleared once the band
        // leaves it.
        if (line.Intersects(band)) {
            if (!IsSelected(at) && !snapped)
                SetItemStateEx(at, kStateSelected, kStateSelected);
            if ((m_trackFlags & MK_CONTROL) && snapped && IsSelected(at))
                SetItemStateEx(at, 0, kStateSelected);
            if ((m_trackFlags & MK_SHIFT) && snapped)
                m_snapshot.erase(inSnapshot);
        } else if (snapped) {
            // An item that Ctrl deselected returns to its state at the press when the band leaves
            // it.
            if (!IsSelected(at))
                SetItemStateEx(at, kStateSelected, kStateSelected);
        } else if (IsSelected(at)) {
            SetItemStateEx(at, 0, kStateSelected);
        }
    }
    // Paints the changed rows before the caller draws the band over them.
    Update();
}

void CMultiTree::DrawBand(const wxRect* band)
{
    wxClientDC dc(this);
    wxDCOverlay overlay(m_overlay, &dc);
    // Takes away the band drawn last; a null band does only that.
    overlay.Clear();
    if (!band)
        return;
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(*band);
}

void CMultiTree::EndBand(bool escape)
{
    EndTracking();
    // Escape clears the whole selection, including what was selected at the press.
    if (escape)
        SelectAll(false);
    if (m_bandStarted) {
        DrawBand(nullptr);
        // Must follow the last DrawBand, whose overlay object has ended by now.
        m_overlay.Reset();
        Refresh();
    } else if (!(m_trackFlags & (MK_SHIFT | MK_CONTROL))) {
        SelectAll(false); // a click on empty space clears the selection
    }
    m_snapshot.clear();
    m_bandStarted = false;
    // Sent however the band ended, by release, Escape or lost capture, and always with an invalid
    // item.
    SendClick(m_trackLeft, wxTreeItemId(), m_pressPoint);
}

void CMultiTree::OnBandTimer(wxTimerEvent&)
{
    if (m_track != Track::Band)
        return;
    const wxPoint point = ScreenToClient(wxGetMousePosition());
    // Inside the window the motion events already move the band.
    if (!wxRect(GetClientSize()).Contains(point))
        BandMove(point);
}

void CMultiTree::OnMouseDown(wxMouseEvent& event)
{
    // LeftDown tells which of the two bound events arrived, not whether the button is held.
    if (!OnButtonDown(event.LeftDown(), ModifiersOf(event), event.GetPosition()))
        event.Skip();
}

void CMultiTree::OnMouseDoubleClick(wxMouseEvent& event)
{
    if (!m_multi) {
        event.Skip();
        return;
    }
    int hit = 0;
    wxTreeItemId item = HitTest(event.GetPosition(), hit);
    // A double click elsewhere, such as on the expand button, is left to the base tree.
    if (!item.IsOk() || !(hit & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL))) {
        event.Skip();
        return;
    }
    // The base tree would select the item alone; here it is only activated.
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, this, item);
    activated.SetPoint(event.GetPosition());
    SendNotify(activated);
}

void CMultiTree::OnMouseUp(wxMouseEvent& event)
{
    if (IsTracking())
        OnButtonUp();
    else
        event.Skip();
}

void CMultiTree::OnMouseMove(wxMouseEvent& event)
{
    if (IsTracking())
        OnPointerMove(event.GetPosition());
    else
        event.Skip();
}

void CMultiTree::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // wxWidgets requires a window that captures the mouse to handle this event.
    OnTrackingLost();
}

// --- keys, focus and collapsing

bool CMultiTree::OnArrowKey(bool down, unsigned flags)
{
    if (!m_multi)
        return false;
    const wxTreeItemId caret = GetFocusedItem();
    // Set before the caret moves, so the starting row belongs to the range. From row 3, Shift+Down
    // twice selects 3 to 4 and then 3 to 5, and Shift+Up goes back to 3 to 4.
    if (!m_anchor.IsOk())
        m_anchor = caret;
    const bool modified = (flags & (MK_SHIFT | MK_CONTROL)) != 0;
    if (!modified) {
        m_anchor = wxTreeItemId();
        SelectAll(false);
    }
    wxTreeItemId target = caret.IsOk() ? (down ? NextVisibleItem(caret) : PrevVisibleItem(caret))
                                       : FirstVisibleItem();
    // At either end the caret stays put, and a plain arrow selects its item again.
    if (!target.IsOk())
        target = caret;
    if (!target.IsOk())
        return true;
    // A plain arrow selects the target alone, Ctrl moves only the caret, and Shift also selects
    // from the anchor. A modified key without a caret merely scrolls the first item into view.
    if (!modified) {
        SetItemStateEx(target, kStateCaret | kStateSelected, kStateCaret | kStateSelected);
    } else if (caret.IsOk()) {
        SetItemStateEx(target, kStateCaret, kStateCaret);
        if (flags & MK_SHIFT)
            SelectRange(m_anchor, target, true);
    }
    EnsureVisible(target);
    return true;
}

void CMultiTree::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Escape is taken only while a band is tracked.
    if (m_track == Track::Band && key == WXK_ESCAPE) {
        EndBand(true);
        return;
    }
    if ((key == WXK_UP || key == WXK_DOWN) && OnArrowKey(key == WXK_DOWN, ModifiersOf(event)))
        return;
    event.Skip();
}

void CMultiTree::OnFocusChange(wxFocusEvent& event)
{
    event.Skip();
    if (!m_multi)
        return;
    // The selection repaints in its focused or unfocused colours.
    for (wxTreeItemId at = GetFirstSelectedItem(); at.IsOk(); at = GetNextSelectedItem(at)) {
        wxRect label;
        if (GetBoundingRect(at, label, true))
            RefreshRect(label, true);
    }
}

void CMultiTree::OnItemCollapsing(wxTreeEvent& event)
{
    event.Skip();
    if (!m_multi)
        return;
    const wxTreeItemId item = event.GetItem();
    const bool selected = IsSelected(item);
    // Runs before the branch closes, while its items can still be walked. Left selected, they
    // would be out of reach of the visible walks that count and clear the selection.
    if (SetChildrenSelection(item, false, true)) {
        // A hidden caret does not make the branch item the selection.
        SetCaret(selected ? item : wxTreeItemId());
    }
}
