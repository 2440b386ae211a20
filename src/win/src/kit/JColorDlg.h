// The "Color Chooser": two picker layouts (a hexagon of colours with a grey
// row, or a hue/saturation field with a luminance bar), red, green, blue,
// hue, saturation and luminance edits, a swatch of the new colour over the
// starting one, and an eyedropper that takes the colour of any screen pixel.
#pragma once

#include <wx/cursor.h>

#include "Geometry.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"

class CColorPickerCtrl;
class wxMouseCaptureLostEvent;
class wxSpinEvent;

// Runs the chooser on the colour; on OK the colour is the chosen one and
// the answer true, otherwise the colour stays.
bool ChooseColorWithDialog(COLORREF& color, wxWindow* parent);

class CJColorDlg : public CPositionedDialog {
public:
    enum : int {
        IDD = 1553,
        IDC_RED = 16964,
        IDC_GREEN = 16965,
        IDC_BLUE = 16966,
        IDC_LUM = 16967,
        IDC_SAT = 16968,
        IDC_HUE = 16969,
        IDC_SPIN_HUE = 16976,
        IDC_SPIN_SAT = 16977,
        IDC_SPIN_LUM = 16978,
        IDC_SPIN_RED = 16979,
        IDC_SPIN_GREEN = 16980,
        IDC_SPIN_BLUE = 16981,
        IDC_SWATCH = 16145,
        IDC_HEXAGON = 16974,
        IDC_GREY = 16972,
        IDC_FIELD = 16662,
        IDC_LUMBAR = 16973,
        IDC_EYEDROPPER = 17045,
        IDC_PALETTE = 1710,
        IDC_MIN_SIZE = 1631,
        IDC_HELP = 9,
        HELP_TOPIC = 83,
        IDB_EYEDROPPER = 17046,
        IDB_PALETTE = 979,
    };

    CJColorDlg(COLORREF color, wxWindow* parent);

    CString GetPositionKey() const override { return "JColor_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    COLORREF GetStartingColor() const { return m_startColor; }
    COLORREF GetCurrentColor() const { return m_currentColor; }
    // Stores the colour and shows it in the swatch at once.
    void SetCurrentColor(COLORREF color);
    // Stores the three values and their hue, luminance and saturation;
    // with updatePickers the field and the bar take those; the edits show
    // them once the window exists.
    void SetColorFields(int red, int green, int blue, bool updatePickers);
    // 1: hexagon and grey pickers; 2: colour field and luminance bar.
    void ShowLayout(int layout);
    int GetShownLayout() const { return m_layout; }
    // The layout a `ColorDlgMode` text asks for: 2 for "2", else 1.
    static int LayoutOfSetting(const CString& text);

    int GetRed() const { return m_red; }
    int GetGreen() const { return m_green; }
    int GetBlue() const { return m_blue; }
    int GetHue() const { return m_hue; }
    int GetSaturation() const { return m_sat; }
    int GetLuminance() const { return m_lum; }

    bool IsPicking() const { return m_picking; }
    // The eyedropper's start, as the "S&elect..." button does it; false
    // (nothing started) where the screen cannot be read.
    bool StartPicking();

private:
    void OnPalette(wxCommandEvent& event);
    void OnEyedropper(wxCommandEvent& event);
    void OnHexPicked(wxCommandEvent& event);
    void OnGreyPicked(wxCommandEvent& event);
    void OnFieldPicked(wxCommandEvent& event);
    void OnLumPicked(wxCommandEvent& event);
    void OnRgbEdit(wxCommandEvent& event);
    void OnHlsEdit(wxCommandEvent& event);
    void OnSpin(wxSpinEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnPickMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    // Ends the eyedropper; with keep the picked colour reaches the pickers.
    void EndPicking(bool keep);
    void SelectInHexPickers(COLORREF color);
    // A cell's colour becomes current; the other cell picker follows.
    void TakeCellColor(COLORREF color, int otherPickerId);
    // Reads three edits as numbers 0..255 (values above are corrected in
    // the edit); false when one is empty or not a number.
    bool ReadEdits(const int ids[3], int values[3]);
    void WriteEdits();
    void WriteEdit(int id, int value);
    CColorPickerCtrl* Picker(int id) const;

    COLORREF m_startColor;
    COLORREF m_currentColor;
    int m_red = 0, m_green = 0, m_blue = 0;
    int m_hue = 0, m_sat = 0, m_lum = 0;
    bool m_initialised = false;
    bool m_updating = false;
    bool m_picking = false;
    COLORREF m_pickStartColor = 0;
    int m_layout = 0;
    wxCursor m_eyedropperCursor;
    CDlgItemResizer m_resizer;
};
