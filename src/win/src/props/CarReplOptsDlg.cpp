/*
 * Runs the modal options dialog for swapping cars. The constructor reads the mode and the AAR flag
 * from two settings into members, the data exchange moves them to and from the controls, and OK
 * writes them back, so a cancelled dialog leaves both settings as they were.
 */
#include "props/CarReplOptsDlg.h"

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "view/ViewServices.h"

namespace {

constexpr int kCarReplaceHelpTopic = 81;

} // namespace

CCarReplOptsDlg::CCarReplOptsDlg(wxWindow* parent) : CFontableDialog(IDD_CAR_REPLACE_OPTIONS, parent)
{
    Settings& settings = GetSettings();
    int32_t mode = 0;
    // Read as "%d" reads it: a leading number counts, text without one is
    // 0; a mode that is none picks the first button.
    ParseLongStrict(settings[SettingNo::CarReplaceMode].value, mode);
    if (mode < 0 || mode > 2)
        mode = kCarReplaceSameLetter;
    m_mode = mode;
    // Just the text 1 turns the flag on; an empty or other value turns it off, whatever the
    // member's default.
    m_overrideAar = settings[SettingNo::CarReplaceOverAar].value == "1";
}

bool CCarReplOptsDlg::OnInitDialog()
{
    for (int id : {IDC_CARREPL_SAME_LETTER, IDC_CARREPL_SAME_AAR, IDC_CARREPL_ANY_AAR})
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnModeClicked(); }, id);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetViewServices().ShowHelpTopic(kCarReplaceHelpTopic); },
         IDC_CARREPL_HELP);
    CFontableDialog::OnInitDialog();
    // The same rule as a click, from the start.
    EnableDlgItem(IDC_CARREPL_OVERRIDE, m_mode != kCarReplaceSameAar);
    return true;
}

void CCarReplOptsDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, IDC_CARREPL_SAME_LETTER, m_mode);
    DDX_Check(dx, IDC_CARREPL_OVERRIDE, m_overrideAar);
}

void CCarReplOptsDlg::OnModeClicked()
{
    if (!UpdateData(true))
        return;
    // In the same-AAR mode the replacement already has the car's code, so there is nothing to
    // override.
    EnableDlgItem(IDC_CARREPL_OVERRIDE, m_mode != kCarReplaceSameAar);
}

void CCarReplOptsDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    Settings& settings = GetSettings();
    // A negative mode, meaning no button is selected, is stored as 0, the same-letter mode.
    settings[SettingNo::CarReplaceMode].value = IntToStr(m_mode < 0 ? 0 : m_mode);
    settings[SettingNo::CarReplaceOverAar].value = m_overrideAar ? "1" : "0";
    EndDialog(IDOK);
}
