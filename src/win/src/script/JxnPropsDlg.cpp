/*
 * Edits the actions of one junction on a working copy, m_working, with m_current as the index of
 * the action in the controls. SetJunction copies the actions out of the layout and ShowCurrent
 * fills the controls from the current one. Commit reads the controls back into the copy, and
 * StoreWorkingList replaces the junction's actions in the layout with it. Commit therefore has to
 * run before m_current moves or the list is stored, or the latest edits are lost. While the dialog
 * fills its own controls, m_filling keeps the change handlers quiet.
 */
#include "script/JxnPropsDlg.h"

#include <algorithm>
#include <set>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>

#include "doc/KZMDoc.h"
#include "kit/KitEvents.h"
#include "kit/ScriptFont.h"
#include "kit/WxText.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "script/JxnActionList.h"
#include "script/ScriptTextEdit.h"
#include "script/ScriptTextMap.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"

namespace {

constexpr int kJxnPropsHelpTopic = 58;
constexpr int kJxnPropsRefreshCommand = 33024;

JxnActionChangedListener& JxnActionChangedHook()
{
    // A local static is built on first use, so a listener can be set at any point of program
    // start. It stays empty until then, which Commit tests for.
    static JxnActionChangedListener listener;
    return listener;
}

// Adds the text unless the list has it already, ignoring case.
void AddJxnIdChoice(std::vector<CString>& list, const CString& text)
{
    for (const CString& have : list)
        if (have.CompareNoCase(text) == 0)
            return;
    list.push_back(text);
}

// The cars of the layout's trains in train and car order.
std::vector<Car*> JxnChoiceCars(Trains& trains)
{
    // The set is ordered by address, so it serves only as a filter; walking the trains gives the
    // order the choices are shown in.
    std::set<Car*> live;
    trains.CollectCars(live);
    std::vector<Car*> cars;
    for (int i = 0; i < trains.GetCount(); ++i)
        if (Train* train = trains.GetTrainAt(i))
            for (Car& car : train->GetCars())
                if (live.count(&car))
                    cars.push_back(&car);
    return cars;
}

} // namespace

void SetJxnActionChangedListener(JxnActionChangedListener listener)
{
    JxnActionChangedHook() = std::move(listener);
}

// Only notes what to show: the controls don't exist yet, so OnInitDialog does the filling.
CJxnPropsDlg::CJxnPropsDlg(int junction, CKZMView& view, int actionId, wxWindow* parent)
    : CModelessDialog(IDD_JXN_PROPS, parent)
{
    m_junction = junction;
    m_doc = view.GetKZMDoc();
    m_openActionId = actionId;
}

CKZMDoc* CJxnPropsDlg::GetDoc() const
{
    // The weak reference turns null when the document is destroyed, so callers of this and of
    // GetLayout must test the result.
    return m_doc.get();
}

::Layout* CJxnPropsDlg::GetLayout() const
{
    CKZMDoc* doc = GetDoc();
    return doc ? &doc->GetLayout() : nullptr;
}

CScriptTextEdit* CJxnPropsDlg::GetEdit() const
{
    return GetDlgItemAs<CScriptTextEdit>(IDC_JXN_TEXT);
}

bool CJxnPropsDlg::OnInitDialog()
{
    const std::pair<int, int> anchors[] = {
        {IDC_JXN_TITLE, 7},       {IDC_JXN_TRIGGER, 6},   {1579, 6},
        {IDC_JXN_CROSSED_BOX, 7}, {IDC_JXN_VEH_KIND, 5},  {IDC_JXN_VEH_ID, 7},
        {IDC_JXN_DIRECTION, 6},   {1571, 15},             {IDC_JXN_TEXT, 15},
        {IDOK, 10},               {IDCANCEL, 10},         {IDC_JXN_APPLY, 10},
        {IDC_JXN_HELP, 10},       {IDC_JXN_SPIN, 9},      {IDC_JXN_POSITION, 9},
        {IDC_JXN_ADD, 9},         {IDC_JXN_DELETE, 9},    {1572, 9}};
    for (const auto& [id, flags] : anchors)
        m_resizer.AddItem(this, id, flags);
    m_resizer.ResizeOnSize(this);
    SetMinSize(wxSize(340, 312));

    // Three positions are enough, because OnSpin puts the control back to the middle one after
    // each step.
    if (auto* spin = GetDlgItemAs<wxSpinButton>(IDC_JXN_SPIN))
        spin->SetRange(0, 2);
    Bind(wxEVT_BUTTON, &CJxnPropsDlg::OnButtonClicked, this);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTriggerChanged(); }, IDC_JXN_TRIGGER);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnKindChanged(); }, IDC_JXN_VEH_KIND);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnTextChanged(); }, IDC_JXN_TEXT);
    Bind(wxEVT_SPIN_UP, [this](wxSpinEvent&) { OnSpin(false); }, IDC_JXN_SPIN);
    Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent&) { OnSpin(true); }, IDC_JXN_SPIN);

    ApplyScriptFont();
    CKZMDoc* doc = GetDoc();
    // SetJunction needs a view to take the document from, so without one the controls aren't
    // filled here.
    if (doc && doc->GetFirstView())
        SetJunction(m_junction, *doc->GetFirstView(), m_openActionId);
    m_openActionId = 0;
    return CModelessDialog::OnInitDialog();
}

void CJxnPropsDlg::ApplyScriptFont()
{
    if (CScriptTextEdit* edit = GetEdit()) {
        edit->SetFont(GetScriptFont());
        edit->Refresh();
    }
}

// --- the junction and its actions

void CJxnPropsDlg::SetJunction(int junction, CKZMView& view, int actionId)
{
    // Everything is taken afresh from the layout, so what Commit hasn't read from the controls or
    // StoreWorkingList hasn't stored is dropped. Clearing m_pendingId means a later Cancel no
    // longer takes back an action typed for the earlier junction.
    m_junction = junction;
    m_doc = view.GetKZMDoc();
    m_pendingId = 0;
    m_working.clear();
    m_current = 0;
    m_title = "No junction";
    ::Layout* layout = GetLayout();
    if (!layout) {
        ShowCurrent();
        return;
    }
    Tracks& tracks = layout->GetTracks();
    const Jxn* jxn = junction > 0 ? tracks.FindJxn(junction) : nullptr;
    if (jxn) {
        // Fewer than three links leave no route to choose, so the title has no position.
        if (jxn->GetLinkCount() < 3)
            m_title.Format("Junction %d", junction);
        else
            m_title.Format("Switch %d [pos=%d]", junction, jxn->GetCurrentRoute());
    }

    JxnActionList& list = layout->GetJxnActions();
    JxnAction action;
    // GetNextFor uses pos as its cursor between calls; -1 starts the search.
    int pos = -1;
    while (list.GetNextFor(junction, action, pos)) {
        // The size before the push is the index this action is about to get: with two already
        // copied, a match on the third sets m_current to 2. Without a match it stays 0.
        if (actionId > 0 && action.number == actionId)
            m_current = static_cast<int>(m_working.size());
        m_working.push_back(action);
    }

    // The direction texts depend on the junction, so they are rebuilt here, before ShowCurrent
    // selects one of them.
    if (auto* direction = GetDlgItemAs<wxChoice>(IDC_JXN_DIRECTION)) {
        direction->Clear();
        for (int d = 0; d < 3; ++d)
            direction->Append(ToWx(JxnDirectionText(d, junction, &tracks)));
    }
    ShowCurrent();
}

void CJxnPropsDlg::ShowCurrent()
{
    // Without actions a blank one of the junction is shown, not listed.
    const JxnAction shown = m_working.empty() ? JxnAction(m_junction, CString(), JAV_ANY_TRAIN,
                                                          CString(), 0)
                                              : m_working[m_current];
    m_filling = true;
    SetDlgItemText(IDC_JXN_TITLE, m_title);
    int trigger = JXT_CROSSED;
    // The disabled flag is tested first, so a disabled action shows as disabled whatever its
    // vehType.
    if (shown.IsDisabled())
        trigger = JXT_DISABLED;
    else if (shown.vehType == JAV_CLICK)
        trigger = JXT_SCENERY_CLICK;
    if (auto* list = GetDlgItemAs<wxChoice>(IDC_JXN_TRIGGER))
        list->SetSelection(trigger);
    // JAV_CLICK is a trigger here and not an entry of the kind list, so it and values out of range
    // show entry 0.
    if (auto* kind = GetDlgItemAs<wxChoice>(IDC_JXN_VEH_KIND))
        kind->SetSelection(shown.vehType >= 0 && shown.vehType < JAV_CLICK ? shown.vehType : 0);
    if (auto* direction = GetDlgItemAs<wxChoice>(IDC_JXN_DIRECTION))
        direction->SetSelection(shown.vehDir >= 0 && shown.vehDir < 3 ? shown.vehDir : 0);
    if (CScriptTextEdit* edit = GetEdit())
        edit->ChangeValue(ToWx(ScriptTextMap(shown.text).GetControlText()));
    FillIdChoices(shown.vehType, shown.vehID);
    m_filling = false;
    // Has to come last, as it decides what to enable from the selections just made.
    RefreshControls();
}

// Rebuilds the vehicle ID list for one kind, without doubles. Kinds that need no ID fall to the
// default case and get a single blank choice.
void CJxnPropsDlg::FillIdChoices(int kind, const CString& selected)
{
    m_idChoices.clear();
    if (::Layout* layout = GetLayout()) {
        Trains& trains = layout->GetTrains();
        switch (kind) {
        case JAV_CAR:
            for (Car* car : JxnChoiceCars(trains))
                AddJxnIdChoice(m_idChoices, car->GetLabel(true));
            break;
        case JAV_AAR_CODE:
            for (Car* car : JxnChoiceCars(trains))
                AddJxnIdChoice(m_idChoices, car->GetAarCode());
            break;
        case JAV_TRAIN:
        case JAV_LAST_CAR_OF:
        case JAV_TRAIN_TYPE:
            for (int i = 0; i < trains.GetCount(); ++i)
                if (const Train* train = trains.GetTrainAt(i))
                    AddJxnIdChoice(m_idChoices, kind == JAV_TRAIN_TYPE ? train->GetConsistKindText()
                                                                       : train->GetDisplayName());
            break;
        case JAV_CLICK:
            for (const ScnObj* scenery : layout->GetTracks().GetScenery().GetFlatList())
                AddJxnIdChoice(m_idChoices, scenery->GetDisplayName(false));
            break;
        default: break;
        }
    }
    // A blank entry keeps the list from being empty, so that selecting entry 0 below has something
    // to select.
    if (m_idChoices.empty())
        m_idChoices.emplace_back();
    auto* box = GetDlgItemAs<wxComboBox>(IDC_JXN_VEH_ID);
    if (!box)
        return;
    // ShowCurrent calls this in the middle of its own filling, so the flag is put back to its
    // earlier value and not simply cleared.
    const bool wasFilling = m_filling;
    m_filling = true;
    box->Clear();
    for (const CString& choice : m_idChoices)
        box->Append(ToWx(choice));
    // Setting the text instead of an index also shows an ID that is not among the choices, such as
    // a train no longer in the layout.
    if (!selected.IsEmpty())
        box->ChangeValue(ToWx(selected));
    else
        box->SetSelection(0);
    m_filling = wasFilling;
}

int CJxnPropsDlg::GetTrigger() const
{
    const auto* list = GetDlgItemAs<wxChoice>(IDC_JXN_TRIGGER);
    const int trigger = list ? list->GetSelection() : JXT_CROSSED;
    // No selection gives -1, which counts as JXT_CROSSED like an absent list.
    return trigger == JXT_SCENERY_CLICK || trigger == JXT_DISABLED ? trigger : JXT_CROSSED;
}

void CJxnPropsDlg::RefreshControls()
{
    const int trigger = GetTrigger();
    const auto* kindList = GetDlgItemAs<wxChoice>(IDC_JXN_VEH_KIND);
    const int kind = kindList ? kindList->GetSelection() : 0;
    EnableDlgItem(IDC_JXN_VEH_KIND, trigger == JXT_CROSSED);
    // An ID is needed for a crossing by a particular vehicle or for a scenery object; any train
    // and last car stand for themselves.
    EnableDlgItem(IDC_JXN_VEH_ID, (trigger == JXT_CROSSED && kind != JAV_ANY_TRAIN &&
                                   kind != JAV_LAST_CAR) ||
                                      trigger == JXT_SCENERY_CLICK);
    EnableDlgItem(IDC_JXN_DIRECTION, trigger == JXT_CROSSED);

    const int count = static_cast<int>(m_working.size());
    CString position;
    // The index counts from 0 and the text from 1: index 1 of three actions reads "2 of 3", an
    // empty list "0 of 0".
    position.Format("%d of %d", count ? m_current + 1 : 0, count);
    SetDlgItemText(IDC_JXN_POSITION, position);
    EnableDlgItem(IDC_JXN_SPIN, count >= 2);
    // Add stays off for an empty list, where typing text makes the first action in OnTextChanged.
    EnableDlgItem(IDC_JXN_ADD, count >= 1);
    EnableDlgItem(IDC_JXN_DELETE, count >= 1);
    SetDlgItemText(IDC_JXN_CROSSED_BOX,
                   trigger == JXT_SCENERY_CLICK ? "Scenery Object" : "When Crossed By");
}

JxnAction CJxnPropsDlg::ReadControls() const
{
    // Starting from the current action keeps what no control shows, above all its number, by which
    // other windows and Cancel find it.
    JxnAction action = m_working.empty() ? JxnAction() : m_working[m_current];
    action.jxn = m_junction;
    if (const CScriptTextEdit* edit = GetEdit())
        action.text = ScriptTextMap::ToModelText(FromWx(edit->GetValue()));
    action.vehID = GetDlgItemText(IDC_JXN_VEH_ID);
    const auto* direction = GetDlgItemAs<wxChoice>(IDC_JXN_DIRECTION);
    action.vehDir = direction && direction->GetSelection() > 0 ? direction->GetSelection() : 0;
    const int trigger = GetTrigger();
    const auto* kind = GetDlgItemAs<wxChoice>(IDC_JXN_VEH_KIND);
    action.vehType = trigger == JXT_SCENERY_CLICK ? JAV_CLICK
                     : kind && kind->GetSelection() > 0 ? kind->GetSelection()
                                                        : JAV_ANY_TRAIN;
    // Only the one bit is changed, so other flags of the action survive.
    if (trigger == JXT_DISABLED)
        action.flags |= JAF_DISABLED;
    else
        action.flags &= ~static_cast<uint32_t>(JAF_DISABLED);
    return action;
}

int CJxnPropsDlg::NextLayoutId() const
{
    ::Layout* layout = GetLayout();
    // The search covers all junctions' actions: with 3 and 7 in the layout the next is 8, with
    // none it is 1. A number isn't taken until the action is in the layout, so callers store the
    // list right after using it.
    int highest = 0;
    if (layout)
        for (const JxnAction& a : layout->GetJxnActions().GetActions())
            highest = std::max(highest, static_cast<int>(a.number));
    return highest + 1;
}

// Reads the controls into the current working action. The layout isn't touched until
// StoreWorkingList, but the document is marked modified and the listener told at once if something
// differs.
void CJxnPropsDlg::Commit()
{
    if (!m_working.empty()) {
        JxnAction& current = m_working[m_current];
        JxnAction read = ReadControls();
        const bool changed = current.DiffersFrom(read);
        // An edited action must not stay tied to the script ID it had with its former content.
        if (changed)
            read.firingScriptId = 0;
        current = read;
        if (changed) {
            if (CKZMDoc* doc = GetDoc())
                doc->Modify(true);
            if (JxnActionChangedHook())
                JxnActionChangedHook()(this, current);
        }
    }
    // From here on the typed action counts as accepted, and Cancel leaves it in the layout.
    m_pendingId = 0;
}

void CJxnPropsDlg::StoreWorkingList()
{
    if (::Layout* layout = GetLayout())
        layout->GetJxnActions().ReplaceForJunction(m_junction, m_working);
}

void CJxnPropsDlg::ClearHighlight()
{
    if (CKZMDoc* doc = GetDoc())
        doc->HighlightObject(false, -1, false, false);
}

// --- the controls

void CJxnPropsDlg::OnButtonClicked(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case IDC_JXN_ADD: OnAdd(); break;
    case IDC_JXN_DELETE: OnDelete(); break;
    case IDC_JXN_APPLY: OnApply(); break;
    case IDC_JXN_HELP: GetViewServices().ShowHelpTopic(kJxnPropsHelpTopic); break;
    // Other buttons, OK and Cancel among them, are passed on to the base class's handling.
    default: event.Skip(); break;
    }
}

void CJxnPropsDlg::OnAdd()
{
    // Saves the action being left, because the controls are about to show the new one.
    Commit();
    JxnAction blank(m_junction, CString(), JAV_ANY_TRAIN, CString(), 0);
    blank.number = NextLayoutId();
    m_working.push_back(blank);
    m_current = static_cast<int>(m_working.size()) - 1;
    // The whole list is stored, so deletions made since the last store reach the layout now too.
    StoreWorkingList();
    ShowCurrent();
}

void CJxnPropsDlg::OnDelete()
{
    if (m_working.empty())
        return;
    // Only the working copy shrinks; the layout keeps the action until Add, Apply or OK stores the
    // list, so Cancel can still leave it there.
    m_working.erase(m_working.begin() + m_current);
    // Deleting the last of three leaves index 2 beyond the end, so it becomes 1. For an emptied
    // list the inner max keeps the upper bound at 0 and not -1.
    m_current = std::clamp(m_current, 0, std::max(0, static_cast<int>(m_working.size()) - 1));
    ShowCurrent();
}

void CJxnPropsDlg::OnSpin(bool down)
{
    Commit();
    // This is -1 for an empty list, so neither branch below moves.
    const int last = static_cast<int>(m_working.size()) - 1;
    if (down && m_current < last)
        ++m_current;
    else if (!down && m_current > 0)
        --m_current;
    // The arrows stay usable both ways: the step is all that counts.
    if (auto* spin = GetDlgItemAs<wxSpinButton>(IDC_JXN_SPIN))
        spin->SetValue(1);
    ShowCurrent();
}

void CJxnPropsDlg::OnTriggerChanged()
{
    if (m_filling)
        return;
    const int trigger = GetTrigger();
    // For a disabled trigger the ID choices stay as they are. Otherwise they are refilled with the
    // typed ID kept.
    if (trigger != JXT_DISABLED) {
        const auto* kind = GetDlgItemAs<wxChoice>(IDC_JXN_VEH_KIND);
        const int shownKind = trigger == JXT_SCENERY_CLICK ? JAV_CLICK
                              : kind && kind->GetSelection() > 0 ? kind->GetSelection()
                                                                 : JAV_ANY_TRAIN;
        FillIdChoices(shownKind, GetDlgItemText(IDC_JXN_VEH_ID));
    }
    RefreshControls();
}

void CJxnPropsDlg::OnKindChanged()
{
    if (m_filling)
        return;
    const auto* kind = GetDlgItemAs<wxChoice>(IDC_JXN_VEH_KIND);
    FillIdChoices(kind && kind->GetSelection() > 0 ? kind->GetSelection() : JAV_ANY_TRAIN,
                  CString());
    // An ID of the old kind means nothing for the new one. FillIdChoices has just selected the
    // first choice, so that is cleared, or it would be stored without the user having picked it.
    if (auto* box = GetDlgItemAs<wxComboBox>(IDC_JXN_VEH_ID)) {
        box->SetSelection(wxNOT_FOUND);
        box->ChangeValue(wxString());
    }
    RefreshControls();
}

void CJxnPropsDlg::OnTextChanged()
{
    // Once there is an action, its text is read by Commit and needs no handling at each key.
    if (m_filling || !m_working.empty())
        return;
    JxnAction action = ReadControls();
    if (action.text.IsEmpty())
        return;
    // Typing into an empty dialog makes the junction's first action at once.
    action.vehDir = 0;
    action.number = NextLayoutId();
    // Remembered so that Cancel can remove the action, which is already in the layout by then.
    m_pendingId = action.number;
    m_working.push_back(action);
    m_current = 0;
    StoreWorkingList();
    RefreshControls();
}

void CJxnPropsDlg::OnApply()
{
    // The order matters: the copy takes the controls, the layout takes the copy, and only then is
    // the view told to refresh.
    Commit();
    StoreWorkingList();
    CKZMDoc* doc = GetDoc();
    if (CKZMView* view = doc ? doc->GetFirstView() : nullptr) {
        wxCommandEvent refresh(wxEVT_MENU, kJxnPropsRefreshCommand);
        view->ProcessEvent(refresh);
    }
}

void CJxnPropsDlg::OnOK()
{
    OnApply();
    ClearHighlight();
    CModelessDialog::OnOK();
}

void CJxnPropsDlg::OnCancel()
{
    // The ID is set only until the next Commit. Text typed into an empty dialog and followed by
    // Add, Apply or a spin step therefore stays after Cancel.
    if (m_pendingId)
        if (::Layout* layout = GetLayout())
            layout->GetJxnActions().RemoveById(m_pendingId);
    m_pendingId = 0;
    ClearHighlight();
    NotifyModelessClosed(GetParentWindow(), this);
    CModelessDialog::OnCancel();
}

// --- from other windows

void CJxnPropsDlg::InsertText(const CString& text)
{
    CScriptTextEdit* edit = GetEdit();
    if (!edit)
        return;
    // Without a selection both ends are the caret, and the replace becomes a plain insertion.
    long from = 0;
    long to = 0;
    edit->GetSelection(&from, &to);
    const wxString shown = ToWx(ScriptTextMap(text).GetControlText());
    // A replace sends the change event: an empty dialog gets its action.
    edit->Replace(from, to, shown);
    // Counts the converted text, whose length can differ from that of the argument: six shown
    // characters put in at 4 leave the caret at 10.
    edit->SetInsertionPoint(from + static_cast<long>(shown.length()));
}

void CJxnPropsDlg::NotifyActionChanged(const JxnAction& action)
{
    // Matched by number, as positions in the two windows' lists need not agree.
    if (m_working.empty() || m_working[m_current].number != action.number)
        return;
    // Only the text is taken over; ShowCurrent then fills all controls again from the working
    // copy.
    m_working[m_current].text = action.text;
    ShowCurrent();
}
