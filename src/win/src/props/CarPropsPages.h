// The "Car" and "Car Data" pages of the "Layout Properties" sheet. Both
// work on one copy of the current car held by the Car page, so that the
// car panels show every edit at once; the model changes only when the
// sheet applies.
#pragma once

#include "props/PropsSheet.h"
#include "trains/Car.h"

class CarPanelEx;

// Message the load combo sends its page after a pick.
inline constexpr int kLoadPickedMessage = 0x801c;

class CCarPropsPage : public CPropsPage {
public:
    CCarPropsPage();

    // useCopy: the copy, null when it holds no car; else the layout's current car.
    Car* GetCar(bool useCopy);
    void LoadFromModel() override;
    void UpdateControls() override;
    void GatherInto(PropsBundle& bundle) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange& dx) override;
    void ShowCar();
    void EraseOnce() { m_eraseOnce = true; }

    CarPanelEx* GetPanel() const;

private:
    void OnLabelEdited(wxCommandEvent& event);
    void OnSizeEdited(wxCommandEvent& event);
    void OnUnitsChosen(wxCommandEvent& event);
    void OnCollection(wxCommandEvent& event);
    void SetEdited();

    Car m_car;
    double m_width = 0;
    double m_length = 0;
    CString m_label;
    CString m_description;
    CString m_number;
    int m_units = 1;
    bool m_sizeEdited = false;
    bool m_eraseOnce = false;
    bool m_loading = false;
};

class CCarPropsDetPage : public CPropsPage {
public:
    CCarPropsDetPage();

    void LoadFromModel() override;
    void UpdateControls() override;
    void GatherInto(PropsBundle& bundle) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange& dx) override;
    void ShowCar();
    void EraseOnce() { m_eraseOnce = true; }
    // A load was picked in the load combo.
    void OnLoadPicked(const CString& loadName);

    CarPanelEx* GetPanel() const;

private:
    void OnLoadedClicked(wxCommandEvent& event);
    void OnExcludedClicked(wxCommandEvent& event);
    void OnTextEdited(wxCommandEvent& event);
    void OnAarKillFocus(wxFocusEvent& event);
    void OnLoadCombo(wxCommandEvent& event);
    void ApplyScriptFont();

    bool m_loaded = false;
    CString m_loadName;
    bool m_excluded = false;
    CString m_title;
    CString m_note;
    CString m_dest;
    CString m_props;
    CString m_aar;
    bool m_eraseOnce = false;
    bool m_loading = false;
};
