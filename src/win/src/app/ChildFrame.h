// The window of one open layout: an MDI child frame holding the layout's
// view. It keeps the view's modeless windows (Script Central, Zor Edeveru
// and the others its manager holds) in step with the window's activation
// and minimisation, and settles the layout's default car collection
// whenever the window becomes active.
#pragma once

#include <wx/docmdi.h>

class CKZMView;

// The window-menu commands the frame reacts to.
enum class SysCommand : int {
    Minimize = 0xF020,
    Maximize = 0xF030,
    Restore = 0xF120,
};

// A paint, a frame's paint or a background erase: a window's own, which
// the documents and their views, taking commands only, never handle.
bool IsDrawingEvent(const wxEvent& event);

class CChildFrame : public wxDocMDIChildFrame {
public:
    // The toolkit's own background, with no erase to set up under every
    // paint of the view.
    CChildFrame() { SetBackgroundStyle(wxBG_STYLE_SYSTEM); }

    // Activation and deactivation of the layout window; the toolkit's own
    // handling follows in every case.
    void OnMDIActivate(bool activating);
    // Minimise hides the view's modeless windows; maximise or restore of a
    // minimised window shows them again.
    void OnSysCommand(SysCommand command);
    // Minimised by OnSysCommand (tabbed child windows have no iconic state
    // of their own) or by the window system.
    bool IsMinimised() const { return m_minimised || IsIconized(); }
    // The layout's view takes the keys; Tab passes over the frame round it.
    bool AcceptsFocus() const override { return false; }

protected:
    // Each paint of the layout's view draws the frame under it: its drawing
    // events skip the way through the document manager.
    bool TryBefore(wxEvent& event) override;

private:
    // The active view when it is a layout view, else null.
    CKZMView* LayoutView() const;
    void OnActivate(wxActivateEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnMaximize(wxMaximizeEvent& event);

    bool m_minimised = false;

    wxDECLARE_DYNAMIC_CLASS(CChildFrame);
    wxDECLARE_EVENT_TABLE();
};
