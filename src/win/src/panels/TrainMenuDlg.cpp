/*
 * Edits the train menu options, which are stored as one integer: the constructor decodes it into
 * control values and OnOK encodes them again.
 */
#include "panels/TrainMenuDlg.h"

#include "foundation/Settings.h"
#include "MessageBox.h"
#include "kit/DataExchange.h"

CTrainMenuDlg::CTrainMenuDlg(wxWindow* parent) : CPositionedDialog(IDD, parent)
{
    const TrainMenuChoices c = DecodeTrainMenuOpts(GetSettings().GetInt(SettingNo::TrainMenuOpts));
    which = c.which;
    textOnly = c.textOnly ? 1 : 0;
    showNames = c.showNames ? 1 : 0;
    showCarIds = c.showCarIds ? 1 : 0;
}

void CTrainMenuDlg::DoDataExchange(CDataExchange& dx)
{
    CPositionedDialog::DoDataExchange(dx);
    // The id is that of the group's first radio button, and which counts from 0 within the group.
    DDX_Radio(dx, 1219, which);
    DDX_Check(dx, 1335, textOnly);
    DDX_Check(dx, 1217, showNames);
    DDX_Check(dx, 1218, showCarIds);
}

void CTrainMenuDlg::OnOK()
{
    // A failed read keeps the dialog open and the stored options unchanged.
    if (!UpdateData(true))
        return;
    TrainMenuChoices c;
    c.which = which;
    c.textOnly = textOnly != 0;
    c.showNames = showNames != 0;
    c.showCarIds = showCarIds != 0;
    GetSettings().SetInt(SettingNo::TrainMenuOpts, EncodeTrainMenuOpts(c));
    EndDialog(IDOK);
}
