// The Settings page of Script Central.
#include <algorithm>

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "MessageBox.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "kit/ArrowSpin.h"
#include "kit/ScriptFont.h"
#include "script/RewindPoint.h"
#include "script/ScrCentralPages.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "view/ViewServices.h"

namespace {

// Bit value of "JunctionActions": dragging a train by hand fires none.
constexpr int kJxnActionsNoDragBit = 8;
// Passed to ShowHelpTopic when the page's Help button is pressed.
constexpr int kScrSettingsHelpTopic = 64;
constexpr int kScriptFontSmallest = 1;
constexpr int kScriptFontLargest = 40;
constexpr int kCmdMruShortest = 1;
constexpr int kCmdMruLongest = 30;

// The pointer leads into the document's own script manager, so it is good only while that document
// lives; UpdateRewindButtons fetches it anew each time and does not keep it.
RewindPoint* ActiveDocRewindPoint(bool& hasDoc)
{
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    hasDoc = doc != nullptr;
    return doc ? &doc->GetLayout().GetScripts().GetRewindPoint() : nullptr;
}

} // namespace

// The check box shows the opposite of the stored bit: a JunctionActions value of 9 has bit 8 set
// and leaves the box clear, a value of 1 ticks it.
CSCSettingsPage::CSCSettingsPage() : CResizablePropertyPage(kScrCentralSettingsTemplate)
{
    SetCaption(LoadResString(880, "Settings"));
    const Settings& settings = GetSettings();
    m_triggerOnDrag = (settings.GetInt(SettingNo::JunctionActions) & kJxnActionsNoDragBit) ? 0 : 1;
    m_fontSize = settings.GetInt(SettingNo::SCTextFontSize);
    m_mruSize = settings.GetInt(SettingNo::ScriptCmdBoxMRUSize);
}

// One exchange covers all three controls, so UpdateData(true) in either handler also reads the
// fields it is not about. Those raw numbers stay in the members only; OnSizeEdit clamps and stores
// just the value that was edited.
void CSCSettingsPage::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, IDC_SC_TRIGGER_ON_DRAG, m_triggerOnDrag);
    // The edits take digits only; an emptied one reads as 0, which the
    // clamping turns into the smallest value.
    for (auto [id, value] : {std::pair{int(IDC_SC_FONT_SIZE), &m_fontSize}, std::pair{int(IDC_SC_MRU_SIZE), &m_mruSize}}) {
        if (dx.m_bSaveAndValidate)
            *value = GetDlgItemInt(id);
        else
            SetDlgItemInt(id, *value);
    }
}

bool CSCSettingsPage::OnInitDialog()
{
    CResizablePropertyPage::OnInitDialog();
    m_resizer.AddItem(this, IDC_SC_FRAME, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    for (int id : {IDC_SC_TRIGGER_ON_DRAG, IDC_SC_FONT_SIZE, IDC_SC_FONT_SPIN, IDC_SC_MRU_SIZE, IDC_SC_MRU_SPIN})
        m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_TOP);

    const struct {
        int edit, spin, low, high;
    } spins[] = {{IDC_SC_FONT_SIZE, IDC_SC_FONT_SPIN, 4, 60}, {IDC_SC_MRU_SIZE, IDC_SC_MRU_SPIN, 1, 30}};
    for (const auto& s : spins) {
        auto* edit = GetDlgItemAs<wxTextCtrl>(s.edit);
        auto* spin = GetDlgItemAs<CArrowSpin>(s.spin);
        if (!edit || !spin)
            continue;
        edit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
        spin->SetRange(s.low, s.high);
        // The spin takes its start from the edit, so the edits must have been filled before this
        // loop.
        spin->SetValue(GetDlgItemInt(s.edit));
        // The arrows step from what the edit shows and write into it.
        spin->Bind(wxEVT_SPIN, [this, id = s.edit](wxSpinEvent& event) { SetDlgItemInt(id, event.GetPosition()); });
        // Keeps the spin in step with typing; without this the next arrow click would step from
        // the old number. The id is copied into the handler because the table is gone once
        // OnInitDialog returns.
        Bind(wxEVT_TEXT, [this, edit = s.edit, spin](wxCommandEvent&) {
            spin->SetValue(GetDlgItemInt(edit));
            OnSizeEdit(edit);
        }, s.edit);
    }
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnTriggerOnDrag(); }, IDC_SC_TRIGGER_ON_DRAG);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRewindButton(RPWARN_SET, kSetRewindCommand); },
         IDC_SC_SET_REWIND);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRewindButton(RPWARN_CLEAR, kClearRewindCommand); },
         IDC_SC_CLEAR_REWIND);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetDocServices().SendMainCommand(kSaveSituationCommand); },
         IDC_SC_SAVE_SITUATION);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetDocServices().SendMainCommand(kLoadSituationCommand); },
         IDC_SC_LOAD_SITUATION);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetViewServices().ShowHelpTopic(kScrSettingsHelpTopic); }, wxID_HELP);
    // Set last: until then OnSizeEdit ignores text events, so filling the edits neither writes
    // settings nor broadcasts a font change.
    m_ready = true;
    UpdateRewindButtons();
    return true;
}

bool CSCSettingsPage::OnSetActive()
{
    // The buttons are worked out anew on each activation, since the rewind point can change while
    // another page is in front.
    RecordScrCentralVisit(*this);
    const bool result = CResizablePropertyPage::OnSetActive();
    if (IsInitialised())
        UpdateRewindButtons();
    return result;
}

// Without an open document both buttons are disabled. Otherwise they are independent: Clear needs
// a saved point, Set needs CanSet.
void CSCSettingsPage::UpdateRewindButtons()
{
    bool hasDoc = false;
    const RewindPoint* rewind = ActiveDocRewindPoint(hasDoc);
    const bool canSet = rewind && rewind->CanSet();
    EnableDlgItem(IDC_SC_CLEAR_REWIND, rewind && rewind->HasSaved());
    EnableDlgItem(IDC_SC_SET_REWIND, canSet);
}

void CSCSettingsPage::OnRewindButton(int warning, int command)
{
    // Any answer but OK leaves the rewind point as it is and sends no command.
    if (WarnRewindPointReplace(warning, MB_OKCANCEL) != IDOK)
        return;
    GetDocServices().SendMainCommand(command);
    UpdateRewindButtons();
}

void CSCSettingsPage::OnTriggerOnDrag()
{
    UpdateData(true);
    // The value is read afresh and only bit 8 is changed, so the other bits survive: 3 becomes 11
    // when the box is cleared and 3 again when it is ticked. It is stored at once, without waiting
    // for Apply.
    int value = GetSettings().GetInt(SettingNo::JunctionActions);
    if (m_triggerOnDrag)
        value &= ~kJxnActionsNoDragBit;
    else
        value |= kJxnActionsNoDragBit;
    GetSettings().SetInt(SettingNo::JunctionActions, value);
}

void CSCSettingsPage::OnSizeEdit(int editId)
{
    if (!m_ready)
        return;
    UpdateData(true);
    if (editId == IDC_SC_FONT_SIZE) {
        m_fontSize = std::clamp(m_fontSize, kScriptFontSmallest, kScriptFontLargest);
        GetSettings().SetInt(SettingNo::SCTextFontSize, m_fontSize);
        BroadcastScriptFontChange();
    } else {
        // A typed 45 is stored as 30 and an emptied edit as 1.
        m_mruSize = std::clamp(m_mruSize, kCmdMruShortest, kCmdMruLongest);
        GetSettings().SetInt(SettingNo::ScriptCmdBoxMRUSize, m_mruSize);
    }
}
