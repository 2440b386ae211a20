// The General, Background and Line pages of the scenery properties sheet.
#pragma once

#include "props/ScnPropsSheet.h"

class wxCommandEvent;
class wxScrollEvent;
class wxSpinEvent;

class CGeneralPropPage : public CScnPropsPage {
public:
    CGeneralPropPage();
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void LoadFromObject(ScnObj* obj) override;
    void ApplyToObject(ScnObj& obj) override;

    CString m_name = "No selection";
    double m_height = -99, m_width = -99, m_left = -99, m_top = -99;
    double m_rotation = -99;
    int m_units = 0;
    int m_onTop = kTriNone;
    int m_foreground = kTriNone;
    bool m_lengthsEdited = false;

private:
    void OnTriClicked(int& member);
    void OnUnitsChosen(wxCommandEvent& event);
};

// The fill part of the style ("Background").
class CBackgroundPropPage : public CScnPropsPage {
public:
    CBackgroundPropPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void LoadFromObject(ScnObj* obj) override;
    void ApplyToObject(ScnObj& obj) override;

    int m_kind = -2;
    ColorMember m_fillColor;
    ColorMember m_hatchColor;
    int m_hatchType = -2;
    CString m_bitmap = kTextNone;
    int m_tiled = -2;
    int m_lock = kTriNone;
    int m_transparency = -2;
    CString m_transparencyLabel;

private:
    ColorMember* ColorMemberFor(int id) override;
    void OnSlider(wxScrollEvent& event);
    void OnSliderReleased(wxScrollEvent& event);
    void OnLockClicked();
};

// The line part of the style.
class CLinePropPage : public CScnPropsPage {
public:
    CLinePropPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void LoadFromObject(ScnObj* obj) override;
    void ApplyToObject(ScnObj& obj) override;

    int m_kind = -2;
    ColorMember m_lineColor;
    ColorMember m_hatchColor;
    int m_hatchType = -2;
    CString m_bitmap = kTextNone;
    int m_width = -2;
    bool m_widthEdited = false;

private:
    ColorMember* ColorMemberFor(int id) override;
    void OnSpin(wxSpinEvent& event);
};
