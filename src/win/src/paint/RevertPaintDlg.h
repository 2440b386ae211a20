// What "Revert to Factory..." takes away from the view's paint job: its
// colour changes, its decals or both; the choice is kept in setting
// PaintRevertOpts (1 colours, 2 decals).
#pragma once

#include "kit/Dialog.h"

inline constexpr int IDD_REVERT_PAINT = 968;

class CRevertPaintDlg : public CDialog {
public:
    explicit CRevertPaintDlg(wxWindow* owner);
    void DoDataExchange(CDataExchange& dx) override;
    // Stores the choice, then ends with IDOK.
    void OnOK() override;

    int removeColors = 0;
    int deleteDecals = 0;
};
