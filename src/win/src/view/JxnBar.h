// The junction close-up pane: the layout around one junction at a fixed
// magnification (setting JxnWndZoomFact layout units per pixel), the
// junction framed and marked, and a click on a junction throws it. The
// pane follows the hovered or thrown junction and, while the setting
// AutoFollowJxns is on, the next switch ahead of the selected train.
#pragma once

#include <functional>

#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "Geometry.h"

class CKZMDoc;
class Layout;
class wxDC;
class wxImage;
class wxMenu;

// The magnification the pane uses for a value of the setting: the zoom
// commands keep it within 2 to 16, and a value outside (0 when the text is
// not a number) would make the mapping degenerate or useless.
int JxnPaneZoomFactor(int setting);
// The pane's mapping: zoom layout units per pixel, the centre point in the
// middle of the client area. Kept in layout units, so that the centre lands
// exactly whatever the zoom.
struct JxnPaneMapping {
    JxnPaneMapping(const CSize& client, const CPoint& centre, int zoom);

    int zoom;
    CPoint origin; // the layout point at pixel (0, 0)
    CSize client;

    CPoint ToLayout(const wxPoint& pixel) const;
    wxPoint ToPixel(const CPoint& pt) const;
    // The layout area the client shows.
    CRect Shown() const;
    void Apply(wxDC& dc) const;
};

class JxnBar : public wxWindow {
public:
    // currentDoc answers the document open in front, or null.
    JxnBar(wxWindow* parent, int id, std::function<CKZMDoc*()> currentDoc);
    ~JxnBar() override;

    void SetLayout(::Layout* layout);
    void ShowJunction(::Layout* layout, int jxnNumber);
    // The next switch ahead of the layout's selected train becomes the one
    // shown; -1 (nothing changed) without a layout, when following is off
    // or no switch is ahead.
    int FollowSelectedTrain();

    ::Layout* GetLayout() const { return m_layout; }
    int GetJunction() const { return m_junction; }
    // The shown junction exists in the layout.
    bool HasShownJunction() const;
    // The layout point in the middle of the pane.
    CPoint GetCentre() const;
    JxnPaneMapping GetMapping() const;
    // The side (pixels) of the frame drawn around a junction at the zoom
    // the settings give; the pane must be at least this wide and high.
    int GetFrameSidePixels() const;
    // The popup's commands; the main frame handles them.
    static wxMenu* MakePopupMenu();

    // What a paint draws over the client area.
    void Draw(wxDC& dc);
    // Handlers, public so that tests drive them as the mouse does.
    void OnLeftDown(const wxPoint& client);

protected:
    // The framed junction with as much again around it, so that the tracks
    // leading to it show, up to a size a docked pane can take.
    wxSize DoGetBestClientSize() const override;

private:
    // Forgets the layout once its document is no longer open.
    void DropClosedLayout();
    void OnPaint(wxPaintEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    // The shown layout's picture while its document's first view shows it.
    const wxImage* BackgroundPicture() const;
    void DrawBackground(wxDC& dc, const wxImage& picture, const JxnPaneMapping& mapping) const;

    ::Layout* m_layout = nullptr; // not owned
    int m_junction = -1;
    std::function<CKZMDoc*()> m_currentDoc;
    wxWeakRef<wxWindow> m_commandTarget; // the popup's commands go there
};
