// The modal "Map View Settings" dialog: colour buttons for the view box,
// background, arrows and each marker kind, the two line thicknesses, and a
// preview that follows every change.
#pragma once

#include <vector>

#include <wx/event.h>
#include <wx/panel.h>

#include "Geometry.h"
#include "kit/FontableDialog.h"
#include "view/MapSettings.h"

class wxDC;

inline constexpr int IDD_MAP_SETTINGS = 947;

enum : int {
    IDC_MS_BOX_COLOR = 1242,
    IDC_MS_BACK_COLOR = 1243,
    IDC_MS_ARROW_COLOR = 1244,
    IDC_MS_MARKER_COLOR = 1640,
    IDC_MS_PREVIEW = 1241,
    IDC_MS_BOX_SPIN = 1215,
    IDC_MS_ARROW_SPIN = 1216,
    IDC_MS_BOX_WIDTH = 1290,
    IDC_MS_ARROW_WIDTH = 1291,
    IDC_MS_MARKER = 1203,
    IDC_MS_HELP = 1752,
};

// The preview picture in the rectangle: the background, the view box inset
// by a quarter on each side and raised a sixteenth, and an arrow across it.
void DrawMapPreview(wxDC& dc, const CRect& rect, const MapSettings& values);

class CMapSettingsDlg : public CPositionedDialog {
public:
    explicit CMapSettingsDlg(wxWindow* owner, int templateId = IDD_MAP_SETTINGS);

    CString GetPositionKey() const override { return "MapSettings_Dialog"; }

    // into: the record's values into the dialog (before running it);
    // otherwise the dialog's values back into the record.
    void Exchange(MapSettings& record, bool into);
    // What the preview shows: the values as they stand now.
    MapSettings CurrentValues() const;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    // Handlers, public so that tests drive them as the controls do.
    void OnColorButton(int id);
    void OnMarkerColor();
    void OnMarkerSelected();
    void OnWidthEdited(int id);
    // The arrows beside a thickness edit step the number in it.
    void OnWidthSpin(int spinId, int value);
    void OnDefaults();
    void Redraw();

    COLORREF viewBoxColor = 0;
    COLORREF backgroundColor = 0;
    COLORREF arrowColor = 0;
    COLORREF markerButtonColor = 0;
    int viewBoxThickness = 0;
    int arrowThickness = 0;
    int selectedMarker = 0;
    std::vector<COLORREF> markerColors;
    bool initialised = false;

private:
    COLORREF* ColorOf(int id);
    // The marker button's colour follows the selection.
    void SelectMarker(int index);
    // The arrows of a thickness edit step on from the number shown.
    void SetSpinValue(int editId, int value);
};

// Draws from its dialog's current values.
class CMapPreviewCtrl : public wxPanel {
public:
    CMapPreviewCtrl();

private:
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_DYNAMIC_CLASS(CMapPreviewCtrl);
};
