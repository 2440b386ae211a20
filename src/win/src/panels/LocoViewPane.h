// The Loco View's pane and its controls dialog. The pane's whole client
// area is the drawing surface; shown, the surface's timer runs, hidden, the
// document is let go. The mouse wheel changes the camera's height or zoom
// (setting LVMouseWheel), the right button opens the context menu whose
// commands the active document answers, and the layout view's change
// notices refresh the detail picture. The dialog edits the camera with
// five sliders; its changes show at the next step.
#pragma once

#include <wx/panel.h>

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"

class CKZMDoc;
class CLocoViewCtrl;
class wxMenu;

inline constexpr int IDD_LOCO_VIEW_CONTROLS = 1935;

class LVBar : public wxPanel {
public:
    LVBar(wxWindow* parent, int id);
    ~LVBar() override;

    CLocoViewCtrl& GetCtrl() { return *m_ctrl; }
    // The camera text into LVSettings (also done when the surface goes).
    void SaveSettings();
    // A visible pane with a layout refreshes its detail picture: at once
    // for -1 (a turning table), else in the background unless a render runs.
    void NotifyChange(int what, int extra);
    // Shown: the surface's timer runs; hidden: the document is let go.
    void OnShown(bool shown);
    // One notch of the wheel (delta > 0 away from the user).
    void OnWheel(int delta);
    // The context menu's entries with their check marks, under the item
    // ids of PopupItemId.
    static wxMenu* MakePopupMenu();
    static int PopupItemId(int command);
    static int CommandOfPopupItem(int itemId);
    // Where the context menu's commands go (the main frame).
    void SetCommandTarget(wxWindow* target) { m_commandTarget = target; }

private:
    void OnSize(wxSizeEvent& event);
    void OnShowEvent(wxShowEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);

    CLocoViewCtrl* m_ctrl = nullptr;
    wxWindow* m_commandTarget = nullptr;
};

// Slider positions 0..100 against camera values.
double SliderToValue(int position, double min, double max);
int ValueToSlider(double value, double min, double max);
// "ahead", "L 90 deg" or "R 90 deg" for a sight angle.
CString SightLabel(double sight);

class LVControlsDlg : public CModelessDialog {
public:
    LVControlsDlg(CLocoViewCtrl& ctrl, wxWindow* parent);
    CString GetPositionKey() const override { return "LocoView_Controls"; }
    bool OnInitDialog() override;
    bool Show(bool show = true) override;
    // After the reset command: as when the dialog is shown.
    void OnResetControls();
    // A slider moved to the position (thumb tracking or its end).
    void OnSliderMoved(int sliderId, int position);
    void SetSlidersFromCamera();
    // Labels from the camera; sliders to their positions.
    void UpdateLabels();
    int GetPosition(int sliderId) const;

private:
    void OnScroll(wxCommandEvent& event);

    CDlgItemResizer m_resizer;
    int m_zoom = 0, m_tilt = 0, m_vertical = 0, m_depth = 0, m_sight = 0;
    CLocoViewCtrl& m_ctrl;
};

// --- what the services of the application do with the pane
// The visible controls dialog of the document's first view closes, else a
// new one opens for the pane's surface.
void ToggleLocoViewControls(LVBar* bar, CKZMDoc* doc);
// The camera back to its defaults and its text into formatted.
bool ResetLocoViewControls(LVBar* bar, CString& formatted);
// A visible controls dialog of the document shows the reset camera.
void RereadLocoViewControls(CKZMDoc* doc);
