// The "Junction Action" dialog over the started program, opened as the
// layout view opens it: its titles, the first action made by typing and
// taken back by Cancel, Add's new id, the triggers "Disabled" and "On
// scenery click", and Delete kept apart from the layout until Apply.
#include "doc/DocTestFixture.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/stattext.h>

#include "scriptui/SimulatedTyping.h"

#include "kit/ModelessMgr.h"
#include "kit/WxText.h"
#include "scenery/ScnObj.h"
#include "script/JxnActionList.h"
#include "script/JxnPropsDlg.h"
#include "script/ScriptTextEdit.h"
#include "track/Jxn.h"
#include "track/TrackFixtures.h"
#include "view/ViewCommandServices.h"

namespace doctest {

namespace jxn_props_dlg_test {

// Opens a document and drives the dialog through its view, checking two sides: what the window
// shows and what the layout's action list holds. The two can differ until Apply or OK, so tests
// look at both.
class JxnPropsDlgTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        doc = OpenActive("junctions");
        ASSERT_NE(doc, nullptr);
        view = doc->GetFirstView();
        ASSERT_NE(view, nullptr);
        // The middle junction of the two tracks, and a switch made of the
        // last one with a third track.
        Tracks& t = Layout().GetTracks();
        // List places are turned into ids here, before more junctions are added.
        plain = t.GetJxnList().GetAt(1)->id;
        switchJxn = t.GetJxnList().GetAt(2)->id;
        AddTrack(t, switchJxn, AddJxn(t, 1700, 1200));
        AddTrack(t, switchJxn, AddJxn(t, 2500, 500));
        // The switch knows its new tracks only once the links are rebuilt, so this comes before a
        // route is chosen. Route 1 is what the title shows later as [pos=1].
        t.RebuildAllJxnLinks();
        t.FindJxn(switchJxn)->SetCurrentRoute(1);
    }
    void TearDown() override
    {
        // A test may have closed the dialog already, and then there is none to destroy. Destroy on
        // a top-level window only marks it for deletion; the Pump below lets it go before the
        // document is torn down.
        if (CJxnPropsDlg* dialog = Dialog())
            dialog->Destroy();
        Pump();
        DocTest::TearDown();
    }
    ::Layout& Layout() { return doc->GetLayout(); }
    JxnActionList& Actions() { return Layout().GetJxnActions(); }
    // Puts an action into the layout directly, with a chosen id, without going through the dialog.
    void AddAction(int junction, int id, const char* text)
    {
        JxnAction action(junction, text, JAV_ANY_TRAIN, CString(), 0);
        action.number = id;
        Actions().Add(action);
    }
    // Asks the view's manager afresh on each call, so it gives null once the dialog has closed.
    CJxnPropsDlg* Dialog() const
    {
        ModelessMgr* mgr = view ? view->GetModelessMgr() : nullptr;
        return mgr ? dynamic_cast<CJxnPropsDlg*>(mgr->FindDialog(IDD_JXN_PROPS)) : nullptr;
    }
    // With no action id the dialog opens at the junction's first action. The reference holds only
    // as long as the window does, so it must not be used after OK, Cancel or Close.
    CJxnPropsDlg& Open(int junction, int actionId = 0)
    {
        view->OpenJxnActionDlg(junction, actionId);
        Pump();
        CJxnPropsDlg* dialog = Dialog();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    static wxString Label(wxWindow& dialog, int id) { return dialog.FindWindow(id)->GetLabel(); }
    // The user picks the entry: the list changes and tells its dialog.
    static void Choose(wxWindow& dialog, int id, int index)
    {
        auto* list = dynamic_cast<wxChoice*>(dialog.FindWindow(id));
        ASSERT_NE(list, nullptr);
        // SetSelection changes the control without sending an event, so the dialog would not
        // notice; the event that a user's pick would cause is built and sent by hand.
        list->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(list);
        event.SetInt(index);
        list->GetEventHandler()->ProcessEvent(event);
        Pump();
    }
    static void Click(wxWindow& dialog, int id)
    {
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(uitest::ClickButton(dialog, id));
        Pump();
    }
    static void TypeIntoText(CJxnPropsDlg& dialog, const char* text)
    {
        uitest::ClickAndType(dialog, *dialog.FindWindow(IDC_JXN_TEXT), text);
    }
    // Reads the layout's own list, in its order, not the dialog's copy.
    std::vector<int> IdsOf(int junction)
    {
        std::vector<int> ids;
        for (const JxnAction& a : Actions().GetActions())
            if (a.jxn == junction)
                ids.push_back(a.number);
        return ids;
    }

    CKZMDoc* doc = nullptr;
    CKZMView* view = nullptr;
    int plain = 0;
    int switchJxn = 0;
};

TEST_F(JxnPropsDlgTest, TitleNamesJunctionOrSwitchWithItsRoute)
{
    CString junction, switched;
    junction.Format("Junction %d", plain);
    switched.Format("Switch %d [pos=1]", switchJxn);
    // Neither 0 nor 9999 is a junction of this layout, and both give the same title. No actions
    // have been added, hence "0 of 0" throughout.
    const std::pair<int, CString> cases[] = {{0, "No junction"}, {9999, "No junction"},
                                             {plain, junction}, {switchJxn, switched}};
    for (const auto& [number, title] : cases) {
        CJxnPropsDlg& dialog = Open(number);
        EXPECT_TRUE(dialog.IsShown());
        EXPECT_EQ(Label(dialog, IDC_JXN_TITLE), ToWx(title)) << number;
        EXPECT_EQ(Label(dialog, IDC_JXN_POSITION), "0 of 0") << number;
    }
    // One window served every opening.
    EXPECT_EQ(view->GetModelessMgr()->GetCount(), 1);
}

TEST_F(JxnPropsDlgTest, TypingMakesTheFirstActionAndCancelTakesItBack)
{
    CJxnPropsDlg& dialog = Open(plain);
    // Add stays off until the junction has an action; the first typed letter makes one, in the
    // layout at once and without Apply.
    EXPECT_FALSE(dialog.FindWindow(IDC_JXN_ADD)->IsEnabled());
    TypeIntoText(dialog, "E");
    ASSERT_EQ(IdsOf(plain).size(), 1u);
    EXPECT_EQ(Actions().GetActions()[0].text, "E");
    EXPECT_EQ(Label(dialog, IDC_JXN_POSITION), "1 of 1");
    EXPECT_TRUE(dialog.FindWindow(IDC_JXN_ADD)->IsEnabled());
    // Further typing edits that action; it makes no second one.
    TypeIntoText(dialog, "CHO");
    EXPECT_EQ(IdsOf(plain).size(), 1u);

    // Cancel removes this action because typing in the dialog made it; one made by Add is kept.
    Click(dialog, IDCANCEL);
    EXPECT_TRUE(IdsOf(plain).empty());
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(JxnPropsDlgTest, TypedActionStaysOnOkAndOnTheCloseBox)
{
    for (const bool closeBox : {false, true}) {
        // The second round starts empty again, or the action kept by the first would be counted
        // with it.
        Actions().Clear();
        CJxnPropsDlg& dialog = Open(plain);
        TypeIntoText(dialog, "ECHO hi");
        if (closeBox)
            dialog.Close();
        else
            Click(dialog, IDOK);
        Pump();
        ASSERT_EQ(IdsOf(plain).size(), 1u) << closeBox;
        EXPECT_EQ(Actions().GetActions()[0].text, "ECHO hi");
        EXPECT_EQ(Dialog(), nullptr);
    }
}

TEST_F(JxnPropsDlgTest, AddTakesTheLayoutsLargestIdPlusOne)
{
    AddAction(plain, 1, "ECHO a");
    AddAction(switchJxn, 2, "ECHO b");
    AddAction(plain, 5, "ECHO c");
    CJxnPropsDlg& dialog = Open(plain, 5);
    EXPECT_EQ(Label(dialog, IDC_JXN_POSITION), "2 of 2");
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(IDC_JXN_TEXT))->GetValue(), "ECHO c");
    // Ids 1, 2 and 5 are taken, one of them at another junction, so Add gives 6: it neither fills
    // a gap such as 3 nor goes by the count. The position shown counts this junction's actions
    // only.
    Click(dialog, IDC_JXN_ADD);
    EXPECT_EQ(IdsOf(plain), (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(Label(dialog, IDC_JXN_POSITION), "3 of 3");
    // Cancel keeps what Add put in the layout.
    Click(dialog, IDCANCEL);
    EXPECT_EQ(IdsOf(plain), (std::vector<int>{1, 5, 6}));
}

TEST_F(JxnPropsDlgTest, DisabledGreysTheFilterAndIsStored)
{
    AddAction(plain, 1, "ECHO a");
    CJxnPropsDlg& dialog = Open(plain);
    const int filter[] = {IDC_JXN_VEH_KIND, IDC_JXN_DIRECTION};
    for (int id : filter)
        EXPECT_TRUE(dialog.FindWindow(id)->IsEnabled()) << id;
    Choose(dialog, IDC_JXN_TRIGGER, JXT_DISABLED);
    // The ID box is checked only here: for an action on any train it is already greyed before the
    // trigger changes.
    const int greyed[] = {IDC_JXN_VEH_KIND, IDC_JXN_VEH_ID, IDC_JXN_DIRECTION};
    for (int id : greyed)
        EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
    Click(dialog, IDC_JXN_APPLY);
    ASSERT_EQ(Actions().GetCount(), 1);
    EXPECT_EQ(Actions().GetActions()[0].flags & JAF_DISABLED, JAF_DISABLED);
    EXPECT_TRUE(doc->IsModified());

    // And back: crossing again clears the flag.
    Choose(dialog, IDC_JXN_TRIGGER, JXT_CROSSED);
    EXPECT_TRUE(dialog.FindWindow(IDC_JXN_VEH_KIND)->IsEnabled());
    Click(dialog, IDC_JXN_APPLY);
    EXPECT_EQ(Actions().GetActions()[0].flags & JAF_DISABLED, 0u);
}

TEST_F(JxnPropsDlgTest, SceneryClickListsSceneryNamesAndStoresKind8)
{
    Tracks& t = Layout().GetTracks();
    t.NewScnObj(CRect(10, 10, 50, 50), SCN_RECT);
    t.NewScnObj(CRect(60, 10, 90, 50), SCN_ELLIPSE);
    t.NewScnObj(CRect(100, 10, 150, 50), SCN_RECT);
    std::vector<CString> names;
    // Collects each name once, in the order it first appears, which is how the dialog has to list
    // them. Two of the three objects share a name, so two are left.
    for (const ScnObj* s : t.GetScenery().GetFlatList())
        if (std::find(names.begin(), names.end(), s->GetDisplayName(false)) == names.end())
            names.push_back(s->GetDisplayName(false));
    ASSERT_EQ(names.size(), 2u);

    AddAction(plain, 1, "ECHO a");
    CJxnPropsDlg& dialog = Open(plain);
    Choose(dialog, IDC_JXN_TRIGGER, JXT_SCENERY_CLICK);
    EXPECT_EQ(Label(dialog, IDC_JXN_CROSSED_BOX), "Scenery Object");
    EXPECT_EQ(dialog.GetIdChoices(), names);
    auto* box = dynamic_cast<wxComboBox*>(dialog.FindWindow(IDC_JXN_VEH_ID));
    ASSERT_EQ(box->GetCount(), 2u);
    EXPECT_TRUE(box->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(IDC_JXN_VEH_KIND)->IsEnabled());
    box->SetSelection(1);
    Click(dialog, IDOK);
    ASSERT_EQ(Actions().GetCount(), 1);
    // The click is stored as a vehicle kind, with the scenery name in the place of the vehicle id.
    EXPECT_EQ(Actions().GetActions()[0].vehType, JAV_CLICK);
    EXPECT_EQ(Actions().GetActions()[0].vehID, names[1]);
    EXPECT_EQ(Actions().FindClickAction(names[1]), 0);
}

TEST_F(JxnPropsDlgTest, KindChoicesComeFromTheLayoutsTrainsWithoutRepeats)
{
    Train* first = AddTrainOfCars(Layout(), 1, {11, 12}, 1, 400);
    Train* second = AddTrainOfCars(Layout(), 2, {21}, 2, 300);
    // The second car takes the label of the first, so three cars give two labels to choose from.
    first->GetCar(1)->SetLabel(first->GetCar(0)->GetLabel(true));
    std::vector<CString> labels{first->GetCar(0)->GetLabel(true), second->GetCar(0)->GetLabel(true)};
    std::vector<CString> trains{first->GetDisplayName(), second->GetDisplayName()};

    AddAction(plain, 1, "ECHO a");
    CJxnPropsDlg& dialog = Open(plain);
    const struct {
        int kind;
        std::vector<CString> choices;
        bool idEnabled;
    } cases[] = {
        {JAV_CAR, labels, true},
        {JAV_TRAIN, trains, true},
        {JAV_LAST_CAR_OF, trains, true},
        {JAV_ANY_TRAIN, {CString()}, false},
        {JAV_LAST_CAR, {CString()}, false},
    };
    // The kind's value serves also as its place in the list. Kinds that need no particular vehicle
    // offer one empty entry and grey the ID box.
    for (const auto& c : cases) {
        Choose(dialog, IDC_JXN_VEH_KIND, c.kind);
        EXPECT_EQ(dialog.GetIdChoices(), c.choices) << c.kind;
        EXPECT_EQ(dialog.FindWindow(IDC_JXN_VEH_ID)->IsEnabled(), c.idEnabled) << c.kind;
        // A new kind starts with no ID chosen.
        EXPECT_EQ(dynamic_cast<wxComboBox*>(dialog.FindWindow(IDC_JXN_VEH_ID))->GetValue(), "");
    }
    Choose(dialog, IDC_JXN_VEH_KIND, JAV_TRAIN);
    dynamic_cast<wxComboBox*>(dialog.FindWindow(IDC_JXN_VEH_ID))->SetSelection(1);
    Click(dialog, IDC_JXN_APPLY);
    EXPECT_EQ(Actions().GetActions()[0].vehType, JAV_TRAIN);
    EXPECT_EQ(Actions().GetActions()[0].vehID, trains[1]);
}

TEST_F(JxnPropsDlgTest, ChangeFromAnotherWindowShowsInTheCurrentActionOnly)
{
    AddAction(plain, 1, "ECHO a");
    AddAction(plain, 2, "ECHO b");
    CJxnPropsDlg& dialog = Open(plain, 2);
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(IDC_JXN_TEXT));
    // A copy is changed, so the layout's own action keeps its text and the dialog learns of the
    // change only from the call.
    JxnAction changed = Actions().GetActions()[0];
    changed.text = "ECHO other";
    dialog.NotifyActionChanged(changed);
    EXPECT_EQ(edit->GetValue(), "ECHO b");
    changed = Actions().GetActions()[1];
    // The line break goes in as \r\n and is read back from the control as \n.
    changed.text = "ECHO new\r\nWAIT 1";
    dialog.NotifyActionChanged(changed);
    EXPECT_EQ(edit->GetValue(), "ECHO new\nWAIT 1");
}

TEST_F(JxnPropsDlgTest, DeleteReachesTheLayoutOnlyThroughApply)
{
    for (const bool apply : {false, true}) {
        Actions().Clear();
        AddAction(plain, 1, "ECHO a");
        AddAction(plain, 2, "ECHO b");
        CJxnPropsDlg& dialog = Open(plain, 2);
        Click(dialog, IDC_JXN_DELETE);
        // The dialog counts its own list, already one shorter, while the layout still has both.
        EXPECT_EQ(Label(dialog, IDC_JXN_POSITION), "1 of 1");
        EXPECT_EQ(IdsOf(plain), (std::vector<int>{1, 2}));
        Click(dialog, apply ? IDC_JXN_APPLY : IDCANCEL);
        const std::vector<int> left = apply ? std::vector<int>{1} : std::vector<int>{1, 2};
        EXPECT_EQ(IdsOf(plain), left) << apply;
        // Apply leaves the window open and Cancel closes it; an open one has to go before the next
        // round.
        if (CJxnPropsDlg* open = Dialog())
            open->Destroy();
        Pump();
    }
}

TEST_F(JxnPropsDlgTest, SpinStepsBetweenActionsKeepingEdits)
{
    AddAction(plain, 1, "ECHO a");
    AddAction(plain, 2, "ECHO b");
    CJxnPropsDlg& dialog = Open(plain);
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(IDC_JXN_TEXT));
    EXPECT_EQ(edit->GetValue(), "ECHO a");
    // ChangeValue sends no event, so the new text is only in the control. OnSpin has to take it
    // over before it shows the other action, or the edit would be lost.
    edit->ChangeValue("ECHO changed");
    dialog.OnSpin(true);
    EXPECT_EQ(edit->GetValue(), "ECHO b");
    EXPECT_EQ(Label(dialog, IDC_JXN_POSITION), "2 of 2");
    dialog.OnSpin(true); // at the last: stays
    EXPECT_EQ(Label(dialog, IDC_JXN_POSITION), "2 of 2");
    dialog.OnSpin(false);
    EXPECT_EQ(edit->GetValue(), "ECHO changed");
}

TEST_F(JxnPropsDlgTest, InsertedTextReachesTheOpenDialog)
{
    CJxnPropsDlg& dialog = Open(plain);
    ViewCommandServices& services = GetViewCommandServices();
    // Inserted script text goes to the script window that is open, here the dialog.
    ASSERT_EQ(services.FindScriptWindow(), ScriptWindowKind::JxnAction);
    services.InsertScriptText(ScriptWindowKind::JxnAction, "WAIT 5");
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(IDC_JXN_TEXT))->GetValue(), "WAIT 5");
    // The inserted text made the junction's action as typing does.
    EXPECT_EQ(IdsOf(plain).size(), 1u);
}

} // namespace jxn_props_dlg_test

} // namespace doctest
