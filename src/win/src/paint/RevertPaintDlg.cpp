/*
 * The stored number is unpacked into two flags on construction, exchanged with the check boxes,
 * and packed again on OK.
 */
#include "paint/RevertPaintDlg.h"

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"

CRevertPaintDlg::CRevertPaintDlg(wxWindow* owner) : CDialog(IDD_REVERT_PAINT, owner)
{
    int32_t value = 0;
    if (!ParseLongStrict(GetSettings()[SettingNo::PaintRevertOpts].value, value))
        value = 0;
    removeColors = (value == 1 || value == 3) ? 1 : 0;
    deleteDecals = (value == 2 || value == 3) ? 1 : 0;
}

void CRevertPaintDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, 1217, removeColors);
    DDX_Check(dx, 1335, deleteDecals);
}

void CRevertPaintDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    CString text;
    // Both ticked give 1 + 2 * 1 = 3, which the constructor reads back as both; neither gives 0.
    text.Format("%d", (removeColors ? 1 : 0) + 2 * (deleteDecals ? 1 : 0));
    GetSettings()[SettingNo::PaintRevertOpts].value = text;
    EndDialog(IDOK);
}
