// The modal "Car Swap Options": which car types may replace a car when it
// is swapped (the same first AAR letter, the same AAR code only, or any),
// and whether the car keeps its own AAR code. Two settings hold the answer.
#pragma once

#include "kit/FontableDialog.h"

enum : int {
    IDD_CAR_REPLACE_OPTIONS = 955,
    IDC_CARREPL_SAME_LETTER = 1692,
    IDC_CARREPL_SAME_AAR = 1693,
    IDC_CARREPL_ANY_AAR = 1696,
    IDC_CARREPL_OVERRIDE = 1335,
    IDC_CARREPL_HELP = 9,
};

// The replace modes as setting CarReplaceMode stores them.
enum : int { kCarReplaceSameLetter = 0, kCarReplaceSameAar = 1, kCarReplaceAnyAar = 2 };

class CCarReplOptsDlg : public CFontableDialog {
public:
    explicit CCarReplOptsDlg(wxWindow* parent);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // Stores both settings.
    void OnOK() override;

    int GetMode() const { return m_mode; }
    bool GetOverrideAar() const { return m_overrideAar; }

private:
    // The radio index of a mode and back: the buttons run 0, 1, 2.
    void OnModeClicked();

    int m_mode = kCarReplaceSameLetter;
    bool m_overrideAar = true;
};
