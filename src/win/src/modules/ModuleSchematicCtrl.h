// The Module Manager's schematic pane: the arranged modules on the floor,
// zoomable; a click selects a module here and in the dialog's list, a
// pressed module is dragged out as its layout file, and files dropped here
// (layout files, "path,branch" texts, a module definition) go to the
// dialog's drop handling with the point they were let go at.
#pragma once

#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "view/ZoomCtrl.h"

class CModuleManager;

// What the schematic needs of the dialog it sits in.
class ModuleSchematicHost {
public:
    virtual ~ModuleSchematicHost() = default;
    virtual CModuleManager& GetModuleManager() = 0;
    // The module's row selected with the focus on the list; -1 clears the
    // list's selection.
    virtual void SelectModuleRow(int index) = 0;
    // The dropped names (in the order given) at the point (pixels).
    virtual void HandleModuleDrop(const std::vector<CString>& names, const wxPoint& point) = 0;
};

class CModuleSchematicCtrl : public CZoomCtrl {
public:
    CModuleSchematicCtrl(wxWindow* parent, wxWindowID id, ModuleSchematicHost& host,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // The zoom buttons: out of fit mode at the scale, or back into it.
    void ZoomTo(double scale);
    void FitToWindow();

    // The floor, its navy outline and the modules, clipped to the client.
    void Draw(wxDC& dc) override;

    // The list position of the first module whose placement holds the
    // point (pixels); -1 none.
    int HitTest(const wxPoint& pixel);
    // The point (pixels) in layout units, and back.
    CPoint PixelToLayout(const wxPoint& pixel);
    wxPoint LayoutToPixel(const CPoint& point);

    // The mouse, public so that tests drive it as the toolkit does.
    void OnLeftDown(const wxPoint& pixel);
    void OnLeftUp(const wxPoint& pixel);
    void OnDragMotion(const wxPoint& pixel);
    // The drag feedback: 0 enter, 1 over, 2 leave.
    void DragFeedback(const wxPoint& pixel, int phase);
    // A drop at the point (pixels); nothing outside the client area.
    void DropNames(const std::vector<CString>& names, const wxPoint& pixel);

private:
    // Repaints the layout rectangle at once; nothing for an empty one.
    void RefreshLayoutRect(const CRect& rect);

    ModuleSchematicHost& m_host;
    wxPoint m_pressPoint;
    // A pressed module waits for the mouse to move before its drag starts.
    bool m_pressedOnModule = false;
};

// Splits dropped text into names: one a line, blank lines skipped, a
// "file://" address made a path.
std::vector<CString> SplitDroppedText(const CString& text);
