// "Train Menu Settings" (dialog 468): which trains the train menu lists and
// how it draws them, kept in setting TrainMenuOpts as a bit set.
#pragma once

#include "kit/FontableDialog.h"
#include "panels/TrainMenuModel.h"

class CTrainMenuDlg : public CPositionedDialog {
public:
    enum : int { IDD = 468 };
    explicit CTrainMenuDlg(wxWindow* parent);

    CString GetPositionKey() const override { return "TrainMenu_Dialog"; }
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    // The members, read from the setting when made (defaults when it is no number).
    int which = 0;
    int textOnly = 0;
    int showNames = 1;
    int showCarIds = 0;
};
