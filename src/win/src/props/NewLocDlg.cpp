/*
 * Edits one operations location on members copied from a TrackLocn row, and leaves that row
 * untouched until the caller has GetResult write them back. OnInitDialog fills the sound and kind
 * lists and binds the handlers, and DoDataExchange moves values between controls and members. The
 * sound is handled apart from the other fields, because entry 0 of its list opens a picker and the
 * list may lack the current sound. The picker function goes through the view command services and
 * hands back a bare file name.
 */
#include "props/NewLocDlg.h"

#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/statbmp.h>

#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "kit/WxText.h"
#include "ops/TrackLocn.h"
#include "view/ViewCommandServices.h"

// Row kinds count from 1 and list positions from 0, so kind 3 is held as 2 here and GetResult adds
// the 1 again.
CNewLocDlg::CNewLocDlg(const TrackLocn& row, const std::set<RRObj*>& tracks, wxWindow* parent,
                       bool edit)
    : CPositionedDialog(IDD_NEW_LOCATION, parent), id(row.id), label(row.label), name(row.location),
      idText(FormatIdText(row.id, static_cast<int>(tracks.size()))), kind(row.kind - 1),
      sound(row.sound), addNameLabel(GetSettings()[SettingNo::LocNameAutoCreate].value == "1"),
      editMode(edit)
{}

CString CNewLocDlg::FormatIdText(int number, int tracks)
{
    CString text;
    text.Format("ID %d (%d track%s)", number, tracks, tracks == 1 ? "" : "s");
    return text;
}

bool CNewLocDlg::OnInitDialog()
{
    if (auto* sounds = GetDlgItemAs<wxComboBox>(IDC_NEWLOC_SOUND)) {
        sounds->Clear();
        std::vector<CString> choices;
        FillSoundChoices(nullptr, choices, CString());
        for (const CString& c : choices)
            sounds->Append(ToWx(c));
    }
    if (editMode) {
        SetTitle("Location Properties");
        EnableDlgItem(IDC_NEWLOC_ADDLABEL, false);
    }
    if (auto* kinds = GetDlgItemAs<wxChoice>(IDC_NEWLOC_KIND)) {
        kinds->Clear();
        for (int k = 1; k <= 6; ++k)
            kinds->Append(ToWx(GetTrackLocnKindName(k)));
    }
    EnableDlgItem(IDC_NEWLOC_STYLE, static_cast<bool>(m_styleEditor));
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnKindChosen(); }, IDC_NEWLOC_KIND);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSoundChosen(); }, IDC_NEWLOC_SOUND);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStyle(); }, IDC_NEWLOC_STYLE);
    ShowKindIcon(kind);
    CPositionedDialog::OnInitDialog();
    return true;
}

void CNewLocDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_NEWLOC_LABEL, label);
    DDX_Text(dx, IDC_NEWLOC_IDTEXT, idText);
    DDX_Text(dx, IDC_NEWLOC_NAME, name);
    DDX_CBIndex(dx, IDC_NEWLOC_KIND, kind);
    DDX_Check(dx, IDC_NEWLOC_ADDLABEL, addNameLabel);
    if (dx.m_bSaveAndValidate)
        DDX_CBString(dx, IDC_NEWLOC_SOUND, sound);
    else
        ShowSound();
}

void CNewLocDlg::ShowSound()
{
    auto* sounds = GetDlgItemAs<wxComboBox>(IDC_NEWLOC_SOUND);
    if (!sounds)
        return;
    // Case is ignored and a prefix is enough, so a sound "bell" selects an entry "Bell.wav". An
    // empty sound skips the loop, as any entry would begin with it, and clears the field.
    const wxString wanted = ToWx(sound).Lower();
    // The chooser entry is no sound of its own.
    for (unsigned i = 1; i < sounds->GetCount() && !wanted.empty(); ++i)
        if (sounds->GetString(i).Lower().StartsWith(wanted)) {
            sounds->SetSelection(static_cast<int>(i));
            return;
        }
    sounds->SetSelection(wxNOT_FOUND);
    sounds->ChangeValue(ToWx(sound));
}

void CNewLocDlg::ShowKindIcon(int index)
{
    auto* icon = GetDlgItemAs<wxStaticBitmap>(IDC_NEWLOC_ICON);
    if (!icon)
        return;
    wxBitmapBundle picture;
    // A negative index means no choice; it leaves the bundle empty, which clears the icon.
    if (index >= 0 && m_pictures)
        picture = m_pictures(index + 1, wxSize(40, 40));
    icon->SetBitmap(picture.IsOk() ? picture : wxBitmapBundle());
}

void CNewLocDlg::OnKindChosen()
{
    if (!UpdateData(true))
        return;
    ShowKindIcon(kind);
}

void CNewLocDlg::OnSoundChosen()
{
    auto* sounds = GetDlgItemAs<wxComboBox>(IDC_NEWLOC_SOUND);
    if (!sounds)
        return;
    const int chosen = sounds->GetSelection();
    const CString previous = sound;
    if (chosen == 0) {
        CString picked;
        // A cancelled picker leaves the sound as it was.
        sound = PickLocationSound(previous, picked) ? picked : previous;
        // Looks for the sound among the entries from 1 on. A file that is not listed leaves
        // soundIndex at -1 and is shown as text in the edit field.
        soundIndex = -1;
        for (unsigned i = 1; i < sounds->GetCount(); ++i)
            if (FromWx(sounds->GetString(i)) == sound) {
                soundIndex = static_cast<int>(i);
                break;
            }
        if (soundIndex > 0) {
            sounds->SetSelection(soundIndex);
        } else {
            sounds->SetSelection(wxNOT_FOUND);
            sounds->ChangeValue(ToWx(sound));
        }
        return;
    }
    soundIndex = chosen;
    sound = chosen < 0 ? CString() : FromWx(sounds->GetString(static_cast<unsigned>(chosen)));
}

void CNewLocDlg::OnStyle()
{
    if (!UpdateData(true) || !m_styleEditor)
        return;
    m_styleEditor(wxTheApp ? wxTheApp->GetTopWindow() : GetParent(), name);
}

void CNewLocDlg::OnOK()
{
    // Read straight from the box; the next dialog's constructor takes this setting as its starting
    // state.
    GetSettings()[SettingNo::LocNameAutoCreate].value =
        IsDlgButtonChecked(IDC_NEWLOC_ADDLABEL) == 1 ? "1" : "0";
    CPositionedDialog::OnOK();
}

void CNewLocDlg::GetResult(TrackLocn& row) const
{
    row.id = id;
    row.label = label;
    row.location = name;
    row.kind = kind + 1;
    row.sound = sound;
}

bool PickLocationSound(const CString& current, CString& picked)
{
    picked.Empty();
    CString start;
    // With no current sound the start path stays empty instead of naming the bare folder.
    if (!current.IsEmpty())
        start = GetAppDataFolder() + "/Sounds/Layout/" + current;
    CString chosen;
    if (!GetViewCommandServices().ChooseSound("Layout", start, chosen))
        return false;
    // The folder is dropped, because the sound is kept as a name and the start path above puts the
    // folder back.
    picked = FileNameOf(chosen);
    return true;
}
