// The New Layout dialog: scale and size of a new layout, or one of the
// module presets. Its choices stay in the settings, where the new document
// reads them.
#pragma once

#include "CString.h"
#include "kit/FontableDialog.h"

class wxItemContainer;

inline constexpr int IDD_NEW_LAYOUT = 285;

enum : int {
    IDC_NEWLAYOUT_SCALE = 1046,
    IDC_NEWLAYOUT_HEIGHT = 1019,
    IDC_NEWLAYOUT_WIDTH = 1116,
    IDC_NEWLAYOUT_UNITS = 1030,
    IDC_NEWLAYOUT_MODULE = 1336,
    IDC_NEWLAYOUT_PRESET = 1115,
    IDC_NEWLAYOUT_CONNECTORS = 1335,
};

// One module preset: its size in layout units and its scale index.
struct NewLayoutPreset {
    const char* name;
    int width;
    int height;
    int scale;
};
inline constexpr int kNewLayoutPresetCount = 4;
extern const NewLayoutPreset kNewLayoutPresets[kNewLayoutPresetCount];

class CNewLayoutDlg;

// The choices of the dialog as the settings keep them.
struct NewLayoutParams {
    int width = 9600;  // layout units
    int height = 4800;
    int scale = 3;     // scale index
    int preset = 0;
    bool connectors = false;
    bool module = false;

    // Read from the size, scale and dialog-state settings.
    static NewLayoutParams FromSettings();
    void FromDialog(const CNewLayoutDlg& dialog);
    void ToDialog(CNewLayoutDlg& dialog) const;
    // The dialog-state text: preset, then "M" and "C" when set ("2MC").
    CString StateText() const;
};

// Fills a scale list with the scale names in list order (largest first).
void FillScaleList(wxItemContainer* list);

// The record of the last run, filled again by each dialog.
NewLayoutParams& GetNewLayoutParams();

class CNewLayoutDlg : public CPositionedDialog {
public:
    explicit CNewLayoutDlg(wxWindow* parent);

    // Makes the window for a modal run through RunModal; false without the template.
    bool CreateWindow() { return MakeWindow(IDD_NEW_LAYOUT, GetParentWindow(), true); }

    CString GetPositionKey() const override { return "NewLayout_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    int units = 0;
    int preset = 0;
    int scalePos = 0;
    double height = 0;
    double width = 0;
    bool connectors = false;
    bool module = false;

private:
    void UpdateEnabling();
    void ApplyPreset(int index);
    // Stores the choices in the settings and the new document's flag;
    // false when a field does not read.
    bool SaveChoices();
    void OnModuleClicked();
    void OnPresetChosen();
    void OnScaleChosen();
    void OnUnitChosen();
};
