/*
 * Moves and sizes the controls of a window as the window changes size. AddItem records each
 * control's rectangle and the parent's client size as reference; Resize works out the anchored
 * edges from that record, not from the last position, so rounding does not add up over many
 * resizes. SaveLayout makes the present layout the new record. Resize can be called directly, or
 * ResizeOnSize ties it to the parent's size events.
 */
#include "kit/DlgItemResizer.h"

#include <algorithm>

#include <wx/toplevel.h>
#include <wx/window.h>

#include "foundation/RectMapping.h"

namespace {

CRect RectOf(const wxWindow& w)
{
    const wxRect r = w.GetRect(); // in the parent's client coordinates
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

bool IsMinimised(wxWindow* w)
{
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(w));
    return top && top->IsIconized();
}

// One axis: the recorded edges, the current extent, the parent's new and
// reference extents, and the flags of that axis.
void PlaceAxis(int& lo, int& hi, int recLo, int recHi, int extent, int now, int ref, int flags,
               int anchorLo, int anchorHi, int propLo, int propHi)
{
    const bool a = (flags & anchorLo) != 0;
    const bool b = (flags & anchorHi) != 0;
    // Example: edges 10 to 60 recorded at a parent width of 200, now 260. Both anchors give 10 to
    // 120, the high one alone 70 to 120, the low one alone 10 to 60. With one anchor the current
    // extent is used, so a size set by other code survives. With none the edges stay as they are.
    if (a && b) {
        lo = recLo;
        hi = recHi + now - ref;
    } else if (b) {
        hi = recHi + now - ref;
        lo = hi - extent;
    } else if (a) {
        lo = recLo;
        hi = lo + extent;
    }
    // A proportional flag overrides the anchor for its own edge only: 10 of 200 becomes 13 at 260.
    // The division needs a reference other than 0, which Resize checks first.
    if (flags & propLo)
        lo = now * recLo / ref;
    if (flags & propHi)
        hi = now * recHi / ref;
}

} // namespace

CDlgItemResizer::~CDlgItemResizer()
{
    // The binding holds a pointer to this object, so it must go before the object does.
    if (wxWindow* parent = m_sizedParent.get())
        parent->Unbind(wxEVT_SIZE, &CDlgItemResizer::OnParentSize, this);
}

void CDlgItemResizer::AddItem(wxWindow* control, int flags)
{
    if (!control || flags == 0)
        return;
    auto item = std::make_unique<ResizerItem>();
    item->flags = flags;
    item->window = control;
    item->rect = RectOf(*control);
    m_items.push_back(std::move(item));
    // The reference is taken once, from the first control whose parent has a real size. Add the
    // items while the parent keeps that size, or call SaveLayout afterwards; otherwise rectangles
    // and reference do not belong together.
    if ((m_refWidth == 0 || m_refHeight == 0) && control->GetParent()) {
        const wxSize client = control->GetParent()->GetClientSize();
        m_refWidth = client.x;
        m_refHeight = client.y;
    }
}

void CDlgItemResizer::AddItem(wxWindow* parent, int controlId, int flags)
{
    if (parent)
        AddItem(parent->FindWindow(controlId), flags);
}

void CDlgItemResizer::Resize(wxWindow* parent)
{
    if (m_suspended || m_refWidth == 0 || m_refHeight == 0 || !parent || IsMinimised(parent))
        return;
    const wxSize client = parent->GetClientSize();
    const int W = client.x;
    const int H = client.y;
    for (const auto& item : m_items) {
        wxWindow* w = item->window.get();
        if (!w)
            continue;
        const CRect now = RectOf(*w);
        // The old area is repainted too, since the control may be about to leave it.
        parent->RefreshRect(wxRect(now.left, now.top, now.Width(), now.Height()), true);
        CRect r = now;
        PlaceAxis(r.left, r.right, item->rect.left, item->rect.right, now.Width(), W, m_refWidth,
                  item->flags, ANCHOR_LEFT, ANCHOR_RIGHT, ANCHOR_PROP_LEFT, ANCHOR_PROP_RIGHT);
        PlaceAxis(r.top, r.bottom, item->rect.top, item->rect.bottom, now.Height(), H, m_refHeight,
                  item->flags, ANCHOR_TOP, ANCHOR_BOTTOM, ANCHOR_PROP_TOP, ANCHOR_PROP_BOTTOM);
        if (item->flags & ANCHOR_HIDE_OUTSIDE) {
            // Sticking out by one pixel is enough to hide the control. When it fits again it is
            // shown, even if other code had hidden it.
            const bool inside = r.left >= 0 && r.top >= 0 && r.right <= W && r.bottom <= H;
            if (!inside) {
                w->Hide();
                continue;
            }
            if (!w->IsShown())
                w->Show();
        }
        // A window passing through a size smaller than it opened at (while
        // the desktop frames it) gives its controls no negative size.
        w->SetSize(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
        w->Refresh();
    }
}

// Rectangles and reference size must be taken together; with a null parent the old reference stays
// in use.
void CDlgItemResizer::SaveLayout(wxWindow* parent)
{
    for (const auto& item : m_items)
        if (wxWindow* w = item->window.get())
            item->rect = RectOf(*w);
    if (parent) {
        const wxSize client = parent->GetClientSize();
        m_refWidth = client.x;
        m_refHeight = client.y;
    }
}

void CDlgItemResizer::ResizeOnSize(wxWindow* parent)
{
    if (!parent || m_sizedParent.get() == parent)
        return;
    // One parent is watched at a time, so the former one is released first.
    if (wxWindow* old = m_sizedParent.get())
        old->Unbind(wxEVT_SIZE, &CDlgItemResizer::OnParentSize, this);
    m_sizedParent = parent;
    parent->Bind(wxEVT_SIZE, &CDlgItemResizer::OnParentSize, this);
}

void CDlgItemResizer::OnParentSize(wxSizeEvent& event)
{
    // Skipping lets the parent's other size handlers run as well.
    event.Skip();
    if (event.GetEventObject() == m_sizedParent.get())
        Resize(m_sizedParent.get());
}

bool SetMinTrackSizeFromControl(wxTopLevelWindow* window, int controlId)
{
    wxWindow* marker = window ? window->FindWindow(controlId) : nullptr;
    // FindWindow also matches the window itself, which would make its own size the minimum.
    if (!marker || marker == window)
        return false;
    window->SetMinClientSize(marker->GetSize());
    return true;
}

void ScaleControlToRect(wxWindow* parent, wxWindow* control, const CRect& target)
{
    if (!parent || !control)
        return;
    const wxSize client = parent->GetClientSize();
    // This starts from the control's present place, not a recorded one, so a second call works on
    // the result of the first.
    const CRect r = MapRectBetween(RectOf(*control), CRect(0, 0, client.x, client.y), target);
    control->SetSize(r.left, r.top, r.Width(), r.Height());
}
