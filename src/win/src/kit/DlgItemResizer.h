// Moving and sizing a window's controls when the window is resized, by
// anchor flags recorded per control, and two helpers of resizable windows:
// the smallest size taken from a marker control, and placing a control
// proportionally in a rectangle.
#pragma once

#include <memory>
#include <vector>

#include <wx/weakref.h>

#include "Geometry.h"

class wxSizeEvent;
class wxTopLevelWindow;
class wxWindow;

enum : int {
    ANCHOR_LEFT = 1,          // left edge keeps its distance from the parent's left
    ANCHOR_RIGHT = 2,         // right edge keeps its distance from the parent's right
    ANCHOR_TOP = 4,
    ANCHOR_BOTTOM = 8,
    ANCHOR_HIDE_OUTSIDE = 16, // hidden while its new place is not inside the client area
    ANCHOR_PROP_LEFT = 32,    // left edge scales with the parent's width
    ANCHOR_PROP_RIGHT = 64,
    ANCHOR_PROP_TOP = 128,
    ANCHOR_PROP_BOTTOM = 256,
};

struct ResizerItem {
    int flags = 0;
    wxWeakRef<wxWindow> window; // cleared when the control is destroyed
    CRect rect;                 // in the parent's client coordinates, as recorded
};

class CDlgItemResizer {
public:
    CDlgItemResizer() = default;
    virtual ~CDlgItemResizer();
    CDlgItemResizer(const CDlgItemResizer&) = delete;
    CDlgItemResizer& operator=(const CDlgItemResizer&) = delete;

    // Records the control's place with its flags (flags 0: nothing). The
    // first record also takes the parent's client size as the reference.
    void AddItem(wxWindow* control, int flags);
    // The same for the parent's control of that id, when there is one.
    void AddItem(wxWindow* parent, int controlId, int flags);
    // Places the recorded controls for the parent's current client size.
    void Resize(wxWindow* parent);
    // Records every control's current place and the parent's size anew
    // (after the owner laid controls out itself).
    void SaveLayout(wxWindow* parent);
    // Resize on every size change of parent (which should own the resizer).
    void ResizeOnSize(wxWindow* parent);

    void SetSuspended(bool suspended) { m_suspended = suspended; }
    bool IsSuspended() const { return m_suspended; }
    int GetReferenceWidth() const { return m_refWidth; }
    int GetReferenceHeight() const { return m_refHeight; }
    int GetCount() const { return static_cast<int>(m_items.size()); }

private:
    void OnParentSize(wxSizeEvent& event);

    std::vector<std::unique_ptr<ResizerItem>> m_items;
    int m_refWidth = 0;
    int m_refHeight = 0;
    bool m_suspended = false;
    wxWeakRef<wxWindow> m_sizedParent;
};

// The window may not become smaller than the control of that id (a hidden
// marker at the template's origin, usually 1627) grown to a window. False
// when there is no such control.
bool SetMinTrackSizeFromControl(wxTopLevelWindow* window, int controlId);
// Maps the control's place from the parent's client rectangle onto target
// (each edge rounded half away from zero) and moves it there.
void ScaleControlToRect(wxWindow* parent, wxWindow* control, const CRect& target);
