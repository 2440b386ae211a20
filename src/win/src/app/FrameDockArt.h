// The main frame's docking manager and its art. The manager draws every
// caption, gripper and sash on each paint of the frame, and GTK paints the
// frame under each child that repaints (a moving train's view, the Loco
// View): these draw only what a paint reaches, and nothing for a paint that
// reaches none of the manager's own parts.
#pragma once

// dockart.h uses the pane info and fonts without declaring them.
#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>

// Draws only the parts inside the paint's area; outside a paint, all.
class CFrameDockArt : public wxAuiDefaultDockArt {
public:
    wxAuiDockArt* Clone() override { return new CFrameDockArt(*this); }
    void DrawSash(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override;
    void DrawBackground(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override;
    void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                     wxAuiPaneInfo& pane) override;
    void DrawGripper(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override;
    void DrawBorder(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override;
    void DrawPaneButton(wxDC& dc, wxWindow* window, int button, int state, const wxRect& rect,
                        wxAuiPaneInfo& pane) override;
};

class CFrameDockManager : public wxAuiManager {
public:
    // With the art above.
    CFrameDockManager();
    // Whether a paint of this area draws any of the manager's parts.
    bool DrawsIn(const wxRect& area) const;
    // Paints of the frame, and those the manager drew in, for tests.
    int GetFramePaints() const { return m_framePaints; }
    int GetPaintsDrawn() const { return m_paintsDrawn; }

private:
    void OnFramePaint(wxPaintEvent& event);
    int m_framePaints = 0;
    int m_paintsDrawn = 0;
};
