// The "Layout" and "Advanced" pages of the "Layout Properties" sheet: the
// layout's own values. They contribute the layout part of the value set.
// The scale is the one value that reaches the layout before an apply, so
// that the size can be shown in it; a close without apply sets it back.
#pragma once

#include "CString.h"
#include "props/PropsSheet.h"
#include "scenery/RoadStyle.h"

inline constexpr int IDD_LAYOUT_PAGE = 204;
inline constexpr int IDD_ADV_LAYOUT_PAGE = 1518;

enum : int {
    IDC_LAYOUTPAGE_NAME = 1049,
    IDC_LAYOUTPAGE_ID = 1050,
    IDC_LAYOUTPAGE_DESCRIPTION = 1051,
    IDC_LAYOUTPAGE_SCALE = 1046,
    IDC_LAYOUTPAGE_HEIGHT = 1020,
    IDC_LAYOUTPAGE_WIDTH = 1045,
    IDC_LAYOUTPAGE_UNITS = 1030,

    IDC_ADVPAGE_PATH = 1179,
    IDC_ADVPAGE_READONLY = 1335,
    IDC_ADVPAGE_MODULE = 1203,
    IDC_ADVPAGE_ROADSTYLES = 1640,
    IDC_ADVPAGE_SOLID = 1225,
    IDC_ADVPAGE_BITMAP = 1198,
    IDC_ADVPAGE_COLOR = 1242,
    IDC_ADVPAGE_IMAGE = 1180,
    IDC_ADVPAGE_BROWSE = 1058,
    IDC_ADVPAGE_BGSCENERY = 1217,
};

class CLayoutPropsPage : public CPropsPage {
public:
    CLayoutPropsPage() : CPropsPage(IDD_LAYOUT_PAGE, 7) {}

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void LoadFromModel() override;
    void GatherInto(PropsBundle& bundle) override;
    bool OnSetActive() override;
    void OnOK() override {}
    // Sets back a scale chosen since the last apply.
    void OnCancel() override;

    CString name;
    CString description;
    CString identifier;
    int scalePos = 0;
    int loadedScalePos = 0;
    double height = 0;
    double width = 0;
    int units = 0;
    bool sizeEdited = false;

private:
    void OnScaleChosen();
    void OnUnitChosen();
    void OnTextEdited();

    bool m_loading = false; // the controls are being filled, not edited
};

class CAdvLayoutPropsPage : public CPropsPage {
public:
    CAdvLayoutPropsPage() : CPropsPage(IDD_ADV_LAYOUT_PAGE, 52) {}

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void LoadFromModel() override;
    void GatherInto(PropsBundle& bundle) override;
    void UpdateControls() override;
    void OnOK() override {}

    CString backgroundImage;
    CString layoutPath;
    int moduleKind = 0;
    COLORREF color = 0;
    bool readOnly = false;
    int backgroundKind = 0; // 0 solid colour, 1 picture
    bool sceneryToBackground = false;
    RoadStyleMgr roadStyles;

private:
    void OnColorClicked();
    void OnBrowse();
    // The road-style sheet; on OK the page takes its styles.
    void OnRoadStyles();

    bool m_loading = false;
};
