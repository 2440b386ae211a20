/*
 * Asks for the size, scale and module choices of a new layout and remembers them in the settings.
 * The constructor loads the settings into one shared NewLayoutParams and from there into the
 * dialog's members; the handlers read the controls, adjust the members and fill the controls
 * again. SaveChoices passes the result back through the shared parameters to the settings and sets
 * the flag for starter tracks. A module takes its size and scale from a preset, while other
 * layouts leave them to the user.
 */
#include "props/NewLayoutDlg.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/WxText.h"
#include "props/ValueExchange.h"
#include "track/LayoutUnits.h"

// The first size grows by 4414 for every 2 feet of module length, so 8' is 4 x 4414 = 17656, while
// the second stays at 4414. The order matters: the place in this table is the index in the preset
// list and the number kept in the settings.
const NewLayoutPreset kNewLayoutPresets[kNewLayoutPresetCount] = {
    {"N module 2'", 4414, 4414, 1},
    {"N module 4'", 8828, 4414, 1},
    {"N module 6'", 13242, 4414, 1},
    {"N module 8'", 17656, 4414, 1},
};

// Positions in the list follow GetScaleListOrder and are not scale indexes, so code using a
// selection converts it with ScaleIndexFromListPos and back with ListPosFromScaleIndex. A null
// list is ignored.
void FillScaleList(wxItemContainer* list)
{
    if (!list)
        return;
    list->Clear();
    for (int index : GetScaleListOrder())
        list->Append(GetScaleName(index));
}

NewLayoutParams& GetNewLayoutParams()
{
    static NewLayoutParams params;
    return params;
}

// --- NewLayoutParams

NewLayoutParams NewLayoutParams::FromSettings()
{
    const Settings& settings = GetSettings();
    NewLayoutParams p;
    p.width = settings.GetInt(SettingNo::SizeTotalX);
    p.height = settings.GetInt(SettingNo::SizeTotalY);
    p.scale = settings.GetInt(SettingNo::Scale);
    CString state = settings[SettingNo::NLDlgSettings].value;
    // The state is one text, a preset number followed by letters: 2MC means preset 2, a module,
    // with connectors. The letters are found in either case, and a missing one means off.
    p.preset = StrToInt(state);
    state.MakeUpper();
    p.connectors = state.Find('C') >= 0;
    p.module = state.Find('M') >= 0;
    return p;
}

void NewLayoutParams::FromDialog(const CNewLayoutDlg& dialog)
{
    width = static_cast<int>(dialog.width);
    height = static_cast<int>(dialog.height);
    scale = ScaleIndexFromListPos(dialog.scalePos);
    preset = dialog.preset;
    connectors = dialog.connectors;
    module = dialog.module;
}

// Does not carry the module flag, which the constructor copies on its own.
void NewLayoutParams::ToDialog(CNewLayoutDlg& dialog) const
{
    dialog.width = width;
    dialog.height = height;
    dialog.scalePos = ListPosFromScaleIndex(scale);
    dialog.preset = preset;
    dialog.connectors = connectors;
}

CString NewLayoutParams::StateText() const
{
    CString text;
    text.Format("%d%s%s", preset, module ? "M" : "", connectors ? "C" : "");
    return text;
}

// --- CNewLayoutDlg

CNewLayoutDlg::CNewLayoutDlg(wxWindow* parent) : CPositionedDialog(IDD_NEW_LAYOUT, parent)
{
    units = GetSettings().GetInt(SettingNo::Units);
    NewLayoutParams& params = GetNewLayoutParams();
    // The shared parameters are loaded afresh for each dialog, so choices from an earlier one that
    // was cancelled do not come back.
    params = NewLayoutParams::FromSettings();
    module = params.module;
    params.ToDialog(*this);
}

bool CNewLayoutDlg::OnInitDialog()
{
    FillScaleList(GetDlgItemAs<wxChoice>(IDC_NEWLAYOUT_SCALE));
    if (auto* presets = GetDlgItemAs<wxChoice>(IDC_NEWLAYOUT_PRESET)) {
        presets->Clear();
        for (const NewLayoutPreset& p : kNewLayoutPresets)
            presets->Append(p.name);
    }
    FillUnitsCombo(GetDlgItemAs<wxChoice>(IDC_NEWLAYOUT_UNITS));
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnModuleClicked(); }, IDC_NEWLAYOUT_MODULE);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnPresetChosen(); }, IDC_NEWLAYOUT_PRESET);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnScaleChosen(); }, IDC_NEWLAYOUT_SCALE);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnUnitChosen(); }, IDC_NEWLAYOUT_UNITS);
    for (int id : {IDC_NEWLAYOUT_HEIGHT, IDC_NEWLAYOUT_WIDTH})
        if (wxWindow* edit = GetDlgItem(id))
            edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
                // Skipping lets the edit control do its own focus handling as well, which
                // wxWidgets needs to keep the caret right.
                e.Skip();
                UpdateEnabling();
            });
    CPositionedDialog::OnInitDialog();
    UpdateEnabling();
    return true;
}

void CNewLayoutDlg::DoDataExchange(CDataExchange& dx)
{
    // The sizes first, so that they are read in the unit and scale they
    // are shown in, before a new choice of either is taken.
    const int scale = ScaleIndexFromListPos(scalePos);
    DDX_LengthPlain(dx, IDC_NEWLAYOUT_HEIGHT, &height, units, scale);
    DDX_LengthPlain(dx, IDC_NEWLAYOUT_WIDTH, &width, units, scale);
    DDX_CBIndex(dx, IDC_NEWLAYOUT_SCALE, scalePos);
    DDX_CBIndex(dx, IDC_NEWLAYOUT_UNITS, units);
    DDX_Check(dx, IDC_NEWLAYOUT_MODULE, module);
    DDX_CBIndex(dx, IDC_NEWLAYOUT_PRESET, preset);
    DDX_Check(dx, IDC_NEWLAYOUT_CONNECTORS, connectors);
}

void CNewLayoutDlg::UpdateEnabling()
{
    // Reads the check box itself and not the member, so the box must already show the right state.
    // A module's size and scale come from its preset, hence those fields are locked while it is
    // checked.
    const bool isModule = IsDlgButtonChecked(IDC_NEWLAYOUT_MODULE) == 1;
    EnableDlgItem(IDC_NEWLAYOUT_PRESET, isModule);
    EnableDlgItem(IDC_NEWLAYOUT_CONNECTORS, isModule);
    for (int id : {IDC_NEWLAYOUT_HEIGHT, IDC_NEWLAYOUT_WIDTH, IDC_NEWLAYOUT_SCALE})
        EnableDlgItem(id, !isModule);
}

void CNewLayoutDlg::ApplyPreset(int index)
{
    // An index outside the table falls back to the first preset. Index 1, for example, gives a
    // width of 8828, a height of 4414 and scale 1.
    if (index < 0 || index >= kNewLayoutPresetCount)
        index = 0;
    const NewLayoutPreset& p = kNewLayoutPresets[index];
    preset = index;
    width = p.width;
    height = p.height;
    scalePos = ListPosFromScaleIndex(p.scale);
    // Rewrites the controls from the members, so callers read the controls first or other edits
    // would be lost.
    UpdateData(false);
    UpdateEnabling();
}

void CNewLayoutDlg::OnModuleClicked()
{
    if (!UpdateData(true))
        return;
    if (module) {
        // A preset of -1 means nothing is selected in the list. Clearing the module box skips this
        // block and keeps the sizes as they are.
        if (preset < 0)
            preset = 0;
        ApplyPreset(preset);
    }
    UpdateEnabling();
}

void CNewLayoutDlg::OnPresetChosen()
{
    if (!UpdateData(true))
        return;
    ApplyPreset(preset);
}

void CNewLayoutDlg::OnScaleChosen()
{
    if (!UpdateData(true))
        return;
    // The size stays in layout units and is shown again in the new scale.
    NewLayoutParams& params = GetNewLayoutParams();
    params.scale = ScaleIndexFromListPos(scalePos);
    // The size passes through whole numbers on its way back to the dialog, so a fraction is
    // dropped.
    params.width = static_cast<int>(width);
    params.height = static_cast<int>(height);
    params.module = false;
    params.ToDialog(*this);
    UpdateData(false);
    UpdateEnabling();
}

void CNewLayoutDlg::OnUnitChosen()
{
    if (!UpdateData(true))
        return;
    // Stored at once and not with the other choices, so the unit stays changed when the dialog is
    // cancelled.
    GetSettings().SetInt(SettingNo::Units, units);
    UpdateData(false);
}

bool CNewLayoutDlg::SaveChoices()
{
    if (!UpdateData(true))
        return false;
    NewLayoutParams& params = GetNewLayoutParams();
    params.FromDialog(*this);
    // Both are needed: connectors left checked while the module box is off give no starter tracks.
    GetDocOpenFlags().starterTracks = params.module && params.connectors;
    Settings& settings = GetSettings();
    settings.SetInt(SettingNo::Scale, params.scale);
    settings.SetDouble(SettingNo::SizeTotalX, params.width);
    settings.SetDouble(SettingNo::SizeTotalY, params.height);
    settings[SettingNo::NLDlgSettings].value = params.StateText();
    return true;
}

void CNewLayoutDlg::OnOK()
{
    // When the controls cannot be read, nothing is stored and the dialog stays open.
    if (!SaveChoices())
        return;
    CPositionedDialog::OnOK();
}
