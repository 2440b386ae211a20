// The track commands of the layout document, sent through the main window
// as its menus send them: turning the selection, splitting at the last
// right click, a new location, the switch modes, highlighting, the layout
// check and the quarter turn of the whole layout.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "Profile.h"
#include "app/MainFrame.h"
#include "doc/DocOps.h"
#include "doc/TrackDialogs.h"
#include "props/LayoutCheckDlg.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/InputDlg.h"
#include "kit/ModelessMgr.h"
#include "kit/WindowPos.h"
#include "ops/TrackLocn.h"
#include "props/NewLocDlg.h"
#include "scenery/ScnObj.h"
#include "track/Jxn.h"
#include "track/TrackFixtures.h"
#include "ui/ControlInput.h"
#include "undo/TaskMgr.h"
#include "view/tools/Tool.h"

namespace track_commands_test {

using namespace doctest;

namespace {

// ASSERT_TRUE leaves only this helper, not the test that called it. The id is streamed so that a
// failure names the missing button.
void Click(wxWindow& dialog, int id)
{
    ASSERT_TRUE(uitest::ClickButton(dialog, id)) << id;
}

// Gives null if no child has the id or if it is of another class. Most callers use the result at
// once, so the ids must belong to the dialog being shown.
template <class T>
T* Item(wxWindow& dialog, int id)
{
    return dynamic_cast<T*>(dialog.FindWindow(id));
}

// Every junction's point by number.
std::map<int, CPoint> JxnPoints(Tracks& t)
{
    // Keyed by number, so two snapshots can be compared with == whatever the list order. A
    // junction added or removed makes them differ as well.
    std::map<int, CPoint> points;
    for (int i = 0; i < t.GetJxnList().GetCount(); ++i) {
        auto* j = dynamic_cast<Jxn*>(t.GetJxnList().GetObjAt(i));
        points[j->id] = j->GetPoint();
    }
    return points;
}

// Sends command ids through the main window and asks for the state a menu entry would have. The
// update query does not run the command, so the tests can check both the disabled entry and what
// the command does when it is sent anyway.
class TrackCommandsTest : public ViewTest {
protected:
    static CMainFrame& Frame() { return *GetKZMApp()->MainFrame(); }
    static void Command(int id) { FrameCommand(id); }
    static wxUpdateUIEvent Update(CKZMDoc& doc, int id) { return UpdateEvent(doc, id); }
    CKZMDoc* OpenDoc()
    {
        CKZMView* view = OpenView(4800, 2400);
        if (!view)
            return nullptr;
        // Commands sent to the main window go to the active view and its document, so the new view
        // has to be active first.
        view->Activate(true);
        Pump();
        return view->GetKZMDoc();
    }
    static CString UndoName(CKZMDoc& doc) { return doc.GetTaskMgr().GetUndoName(); }
    // Some tests make the edit tool current. It is dropped before the base class takes the views
    // and documents down.
    void TearDown() override
    {
        SetCurrentTool(nullptr);
        ViewTest::TearDown();
    }
};

} // namespace

TEST_F(TrackCommandsTest, TurnsAndFlipsOfTheSelectionUndoAsOneStep)
{
    CKZMDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    Tracks& t = doc->GetLayout().GetTracks();
    const auto before = JxnPoints(t);
    EXPECT_FALSE(Update(*doc, 33394).GetEnabled()) << "nothing selected";
    t.SelectAllTracks(false);
    EXPECT_TRUE(Update(*doc, 33394).GetEnabled());

    // The points before and after the turn are both kept, because the two undo steps below have to
    // pass through each of them.
    Command(33394);
    const auto turned = JxnPoints(t);
    EXPECT_NE(turned, before);
    EXPECT_EQ(UndoName(*doc), "Rotate Track");
    EXPECT_TRUE(doc->IsModified());
    // The opposite turn is a step of its own. The first undo therefore leads back to the turned
    // state and only the second to the start.
    Command(33395);
    EXPECT_EQ(JxnPoints(t), before) << "a quarter turn each way";
    Command(wxID_UNDO);
    EXPECT_EQ(JxnPoints(t), turned);
    Command(wxID_UNDO);
    EXPECT_EQ(JxnPoints(t), before);

    // A mirror keeps the extent of the network.
    Command(33392);
    const auto flipped = JxnPoints(t);
    EXPECT_NE(flipped, before);
    int minX = INT_MAX, maxX = INT_MIN;
    // Finds the width of the mirrored network from its junctions. It has to be the 1600 units the
    // network had before, so the mirror moves junctions without stretching or shifting them apart.
    for (const auto& [n, p] : flipped) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_EQ(maxX - minX, 1600);
    Command(wxID_UNDO);
    EXPECT_EQ(JxnPoints(t), before);
}

TEST_F(TrackCommandsTest, RotateByTakesTheTypedAngleAndATextThatIsNoNumberTurnsByNothing)
{
    CKZMDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    Tracks& t = doc->GetLayout().GetTracks();
    t.SelectAllTracks(false);
    const auto before = JxnPoints(t);
    ScriptedDialogs script;
    wxString title, shown;
    // The answer is queued before the command, because the dialog is modal and Command returns
    // only after it has closed.
    script.Answer([&](wxDialog& d) {
        title = d.GetTitle();
        Item<wxTextCtrl>(d, IDC_INPUT_EDIT)->SetValue("north");
        Click(d, IDOK);
    });
    Command(33396);
    EXPECT_EQ(title, "Rotate Track Selection");
    EXPECT_EQ(JxnPoints(t), before);
    EXPECT_EQ(UndoName(*doc), "Rotate Track") << "the task is pushed all the same";

    // The next dialog starts with the last text; Cancel does nothing.
    const int depth = doc->GetTaskMgr().GetPosition();
    script.Answer([&](wxDialog& d) {
        shown = Item<wxTextCtrl>(d, IDC_INPUT_EDIT)->GetValue();
        Click(d, IDCANCEL);
    });
    Command(33396);
    EXPECT_EQ(shown, "north");
    EXPECT_EQ(doc->GetTaskMgr().GetPosition(), depth);

    // A real angle moves the junctions, and one undo restores them exactly, which shows that the
    // step holds the old points.
    script.Answer([&](wxDialog& d) {
        Item<wxTextCtrl>(d, IDC_INPUT_EDIT)->SetValue("180");
        Click(d, IDOK);
    });
    Command(33396);
    EXPECT_NE(JxnPoints(t), before);
    Command(wxID_UNDO);
    EXPECT_EQ(JxnPoints(t), before);
}

TEST_F(TrackCommandsTest, SplitAndActionHereActOnlyOnATrackUnderTheLastRightClick)
{
    CKZMDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    CKZMView* view = doc->GetFirstView();
    Tracks& t = doc->GetLayout().GetTracks();
    Tool* edit = FindTool(ToolKind::Edit);
    ASSERT_NE(edit, nullptr);
    SetCurrentTool(edit);
    int actions = 0;
    // Counts the action commands that reach the view. The handler does not call Skip, so the event
    // ends here and is not handled any further. The id is the follow-up command, not the one the
    // test sends.
    view->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++actions; }, 33528);
    const int tracks = t.GetTrackList().GetCount();
    const int depth = doc->GetTaskMgr().GetPosition();

    // Empty space: nothing is split and no action is asked for.
    view->contextPoint = CPoint(3000, 2000);
    edit->hoverNumber = -1;
    edit->hoverKind = 0;
    EXPECT_FALSE(Update(*doc, 33530).GetEnabled());
    // Both commands are sent although their entries are disabled, so the handlers themselves must
    // find that there is no track and do nothing.
    Command(33531);
    Command(33530);
    EXPECT_EQ(t.GetTrackList().GetCount(), tracks);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(doc->GetTaskMgr().GetPosition(), depth);

    // On the first track: a new junction there, which the action is for.
    view->contextPoint = CPoint(500, 100);
    // The point lies on the first track, and the hover fields name that same track. Point and
    // fields have to agree, as they do after a real hit test.
    edit->hoverNumber = t.GetTrackList().GetObjAt(0)->id;
    edit->hoverKind = KIND_TRACK;
    EXPECT_TRUE(Update(*doc, 33531).GetEnabled());
    // The point and the hover fields stay as they are, so the missing tool alone disables the
    // entry. The edit tool is put back before the split.
    SetCurrentTool(nullptr);
    EXPECT_FALSE(Update(*doc, 33531).GetEnabled()) << "only with the track or edit tool";
    SetCurrentTool(edit);
    Command(33531);
    EXPECT_EQ(t.GetTrackList().GetCount(), tracks + 1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(UndoName(*doc), "Split Track");
    // The split moves the hover from the track to the new junction, so the action that follows
    // acts on the junction.
    EXPECT_EQ(edit->hoverKind, static_cast<int>(KIND_JXN));
    const Jxn* made = t.FindJxn(edit->hoverNumber);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPoint(), CPoint(500, 100));
    Command(wxID_UNDO);
    EXPECT_EQ(t.GetTrackList().GetCount(), tracks);
}

TEST_F(TrackCommandsTest, ANewLocationLabelsItsTracksAndIsRefusedOnLabelledOnes)
{
    SettingGuard autoLabel(SettingNo::LocNameAutoCreate);
    GetSettings()[SettingNo::LocNameAutoCreate].value = "1";
    CKZMDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    Tracks& t = layout.GetTracks();
    // Keeps the last right click away from the tracks, so that the selection alone decides whether
    // a location can be made.
    doc->GetFirstView()->contextPoint = CPoint(4000, 2000); // no track there
    TrackLocnMgr& locations = *layout.GetTrackLocnMgr();
    EXPECT_FALSE(Update(*doc, 33511).GetEnabled()) << "no tracks";
    t.SelectAllTracks(false);
    EXPECT_TRUE(Update(*doc, 33511).GetEnabled());
    // New scenery is added at the end, so the old count is also the index of the label made below.
    const int scenery = t.GetScenery().GetCount();

    ScriptedDialogs script;
    wxString longShown, shortShown;
    // Reads the suggested names before changing one. Only the long name is replaced, so the
    // location is found as Mill but keeps the short name L1.
    script.Answer([&](wxDialog& d) {
        longShown = Item<wxTextCtrl>(d, IDC_NEWLOC_LABEL)->GetValue();
        shortShown = Item<wxTextCtrl>(d, IDC_NEWLOC_NAME)->GetValue();
        Item<wxTextCtrl>(d, IDC_NEWLOC_LABEL)->SetValue("Mill");
        Click(d, IDOK);
    });
    Command(33511);
    EXPECT_EQ(longShown, "Loc 1");
    EXPECT_EQ(shortShown, "L1");
    EXPECT_EQ(UndoName(*doc), "New Location");
    ASSERT_NE(locations.FindByName("Mill"), nullptr);
    EXPECT_EQ(locations.FindByName("Mill")->location, "L1");
    // All tracks get the tag, but all except one also get RRF_HIDE_LABEL, so the name is not drawn
    // again on every track.
    int shownLabels = 0;
    for (int i = 0; i < t.GetTrackList().GetCount(); ++i) {
        RRObj* track = t.GetTrackList().GetObjAt(i);
        EXPECT_EQ(track->GetTag(), "Mill");
        shownLabels += track->HasFlags(RRF_HIDE_LABEL) ? 0 : 1;
    }
    EXPECT_EQ(shownLabels, 1) << "the name is drawn on one track";
    ASSERT_EQ(t.GetScenery().GetCount(), scenery + 1);
    auto* label = dynamic_cast<ScnObj*>(t.GetScenery().GetAt(scenery));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Mill");

    // Tracks of a location cannot start another one.
    EXPECT_FALSE(Update(*doc, 33511).GetEnabled());
    // Sent in spite of the disabled entry. The count of shown dialogs stays at one, so the command
    // gave up before asking for a name.
    Command(33511);
    EXPECT_TRUE(script.Shown().size() == 1u);

    // Undo takes back labels, name label and row, and frees the number.
    Command(wxID_UNDO);
    EXPECT_EQ(locations.FindByName("Mill"), nullptr);
    EXPECT_EQ(t.GetScenery().GetCount(), scenery);
    EXPECT_FALSE(t.GetTrackList().GetObjAt(0)->HasTag());
    // The number was taken by the location just undone. Getting 1 again shows that undo released
    // it, so the next suggestion can be Loc 1 once more.
    EXPECT_EQ(locations.GetIdSet().NextFreeId(true), 1);
    // Redo has to bring back both the location and the tags on the tracks.
    Command(wxID_REDO);
    EXPECT_NE(locations.FindByName("Mill"), nullptr);
    EXPECT_EQ(t.GetTrackList().GetObjAt(0)->GetTag(), "Mill");

    // An emptied name is refused with a message and makes nothing.
    Command(wxID_UNDO);
    // Forgets earlier messages, so that the single box counted below is the refusal of the empty
    // name.
    boxes.Clear();
    script.Answer([&](wxDialog& d) {
        Item<wxTextCtrl>(d, IDC_NEWLOC_LABEL)->SetValue("");
        Click(d, IDOK);
    });
    Command(33511);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(locations.GetCount(), 0);
    EXPECT_FALSE(t.GetTrackList().GetObjAt(0)->HasTag());
}

TEST_F(TrackCommandsTest, SwitchModesToggleAsTextAndShowTraversedStaysDisabled)
{
    CKZMDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    const struct {
        int id;
        int setting;
    } modes[] = {{169, SettingNo::AutoOpenMode},
                 {170, SettingNo::BarrelThruMode},
                 {171, SettingNo::RandomSwitch},
                 {173, SettingNo::RecolorIfTraversed}};
    for (const auto& m : modes) {
        // One guard for each round of the loop, so every mode is put back before the next is
        // tried.
        SettingGuard guard(m.setting);
        // A text other than a number counts as off, so the entry is unchecked and the first toggle
        // writes 1. The second writes 0 and does not bring the old text back.
        GetSettings()[m.setting].value = "yes";
        EXPECT_FALSE(Update(*doc, m.id).GetChecked()) << m.id;
        Command(m.id);
        EXPECT_EQ(GetSettings()[m.setting].value, "1") << m.id;
        EXPECT_TRUE(Update(*doc, m.id).GetChecked()) << m.id;
        Command(m.id);
        EXPECT_EQ(GetSettings()[m.setting].value, "0") << m.id;
        // Mode 173 toggles like the others when its command is sent, but its menu entry is never
        // enabled.
        EXPECT_EQ(Update(*doc, m.id).GetEnabled(), m.id != 173) << m.id;
    }
}

TEST_F(TrackCommandsTest, HighlightFindsByNumberOrLabelAndStopsAtTheFirstNotFound)
{
    // The dialog writes both settings when it is closed with OK, so they need restoring even
    // though the test does not set them itself.
    SettingGuard zoom(SettingNo::ZoomOnHilite);
    SettingGuard select(SettingNo::SelectHilitedTrack);
    CKZMDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    Tracks& t = doc->GetLayout().GetTracks();
    RRObj* first = t.GetTrackList().GetObjAt(0);
    RRObj* second = t.GetTrackList().GetObjAt(1);
    // The two labels differ only in case, and the search text below uses a third spelling.
    first->SetTag("Yard");
    second->SetTag("yard");
    t.GetJxnList().GetObjAt(0)->SetTag("West");
    // Track lines start hidden, so the flag found after the command must have been set by the
    // highlighting.
    doc->SetViewFlags(doc->GetViewFlags() & ~VF_TRACK_LINES);

    ScriptedDialogs script;
    // Queues a complete set of choices for the next dialog. The inner lambda copies its arguments
    // because it runs later, when the command opens the dialog and this call has long returned.
    auto answer = [&](const char* text, bool junctions, bool zoomOn, bool selectOn) {
        script.Answer([=](wxDialog& d) {
            Item<wxComboBox>(d, IDC_HILITE_COMBO)->SetValue(text);
            Item<wxRadioButton>(d, junctions ? IDC_HILITE_JXN : IDC_HILITE_TRACK)->SetValue(true);
            Item<wxCheckBox>(d, IDC_HILITE_ZOOM)->SetValue(zoomOn);
            Item<wxCheckBox>(d, IDC_HILITE_SELECT)->SetValue(selectOn);
            Click(d, IDOK);
        });
    };

    // A label finds every track carrying it, ignoring case; both get selected.
    answer("YARD", false, false, true);
    Command(32908);
    EXPECT_TRUE(first->HasFlags(RRF_HILITE));
    EXPECT_TRUE(second->HasFlags(RRF_HILITE));
    EXPECT_TRUE(first->IsSelected() && second->IsSelected());
    EXPECT_EQ(GetSettings()[SettingNo::ZoomOnHilite].value, "0");
    EXPECT_TRUE(doc->GetViewFlags() & VF_TRACK_LINES) << "highlighted track is shown";
    EXPECT_TRUE(boxes.Shown().empty());

    // A number nothing has: the earlier highlights go, the loop says so once.
    answer("4711", false, false, false);
    Command(32908);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Not found: track 4711\n");
    EXPECT_FALSE(first->HasFlags(RRF_HILITE));
    EXPECT_FALSE(second->HasFlags(RRF_HILITE));

    // Junctions by label; the dialog starts with the last text.
    wxString shown;
    // Leaves the zoom and select boxes as the dialog shows them and changes only the text and the
    // kind.
    script.Answer([&](wxDialog& d) {
        shown = Item<wxComboBox>(d, IDC_HILITE_COMBO)->GetValue();
        Item<wxComboBox>(d, IDC_HILITE_COMBO)->SetValue("west");
        Item<wxRadioButton>(d, IDC_HILITE_JXN)->SetValue(true);
        Click(d, IDOK);
    });
    Command(32908);
    EXPECT_EQ(shown, "4711");
    EXPECT_TRUE(t.GetJxnList().GetObjAt(0)->HasFlags(RRF_HILITE));
    answer("Nowhere", true, false, false);
    Command(32908);
    EXPECT_EQ(boxes.LastText(), "Not found: junction Nowhere\n");
    // A label is kept as typed.
    script.Answer([&](wxDialog& d) {
        shown = Item<wxComboBox>(d, IDC_HILITE_COMBO)->GetValue();
        Click(d, IDCANCEL);
    });
    // The dialog is opened and cancelled just to read its starting text, which is the one from the
    // failed search.
    Command(32908);
    EXPECT_EQ(shown, "Nowhere");
}

// The dialog's number list as shown.
std::vector<wxString> Entries(wxComboBox& combo)
{
    std::vector<wxString> entries;
    for (unsigned i = 0; i < combo.GetCount(); ++i)
        entries.push_back(combo.GetString(i));
    return entries;
}

TEST_F(TrackCommandsTest, HighlightDialogListsSortedNumbersOfTheKindAndKeepsItsChoiceAndPlace)
{
    SettingGuard zoom(SettingNo::ZoomOnHilite);
    SettingGuard select(SettingNo::SelectHilitedTrack);
    // Empties the stored window place, so the entry found at the end must have been written by
    // this dialog.
    WriteProfileString(kWindowPosSection, "TrackHighlight_Dialog", "");
    CKZMDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    Tracks& t = doc->GetLayout().GetTracks();
    // Junction 2 becomes a switch; two lone junctions follow it numbered
    // out of order.
    AddTrack(t, 2, AddJxn(t, 1700, 100));
    RRObjList& jxns = t.GetJxnList();
    // The new numbers are out of order in the list, 120 before 7, so the dialog has to sort them
    // itself. 120 also shows the padding to four places.
    ASSERT_TRUE(jxns.Renumber(t.FindJxn(AddJxn(t, 3000, 2000)), 120));
    ASSERT_TRUE(jxns.Renumber(t.FindJxn(AddJxn(t, 3200, 2000)), 7));
    // The added track and the new numbers change which tracks meet where, so the links are rebuilt
    // before the route counts are read.
    t.RebuildAllJxnLinks();
    // Makes sure that junction 2 has a choice of routes and that a track end such as 4 has none.
    // The list filtered to switchables depends on it.
    ASSERT_GE(t.FindJxn(2)->GetRouteCount(), 2);
    ASSERT_LT(t.FindJxn(4)->GetRouteCount(), 2);
    // The two settings get opposite values, so a box wired to the wrong setting would show.
    GetSettings()[SettingNo::ZoomOnHilite].value = "0";
    GetSettings()[SettingNo::SelectHilitedTrack].value = "1";

    ScriptedDialogs script;
    script.SetTimeout(uitest::kWaitMs);
    script.Answer([&](wxDialog& d) {
        EXPECT_EQ(d.GetTitle(), "Track Highlight");
        auto& combo = *Item<wxComboBox>(d, IDC_HILITE_COMBO);
        auto& tracksButton = *Item<wxRadioButton>(d, IDC_HILITE_TRACK);
        auto& jxnsButton = *Item<wxRadioButton>(d, IDC_HILITE_JXN);
        auto& switchables = *Item<wxCheckBox>(d, IDC_HILITE_SWITCHABLES);
        EXPECT_FALSE(Item<wxCheckBox>(d, IDC_HILITE_ZOOM)->GetValue()) << "from its setting";
        EXPECT_TRUE(Item<wxCheckBox>(d, IDC_HILITE_SELECT)->GetValue());
        EXPECT_FALSE(switchables.GetValue());
        // The dialog remembers its kind between openings, and an earlier test may have left it on
        // junctions. The list checks need tracks first.
        if (!tracksButton.GetValue()) {
            ASSERT_TRUE(uitest::ClickControl(tracksButton, [&] { return tracksButton.GetValue(); }));
        }
        // Tracks first; "Switchables only" is for junctions.
        EXPECT_EQ(Entries(combo), (std::vector<wxString>{"   1", "   2", "   3"}));
        EXPECT_FALSE(switchables.IsEnabled());
        // The list is refilled after the click, so the wait is for its new length: three junctions
        // of the network and the three added ones.
        ASSERT_TRUE(uitest::ClickControl(jxnsButton, [&] { return combo.GetCount() == 6; }));
        EXPECT_EQ(Entries(combo), (std::vector<wxString>{"   1", "   2", "   3", "   4", "   7", " 120"}));
        EXPECT_TRUE(switchables.IsEnabled());
        // Only junction 2 has two routes, so the list shrinks from six entries to one. The box is
        // cleared again before a number is typed, because 7 is not a switch.
        ASSERT_TRUE(uitest::ClickControl(switchables, [&] { return combo.GetCount() == 1; }));
        EXPECT_EQ(Entries(combo), (std::vector<wxString>{"   2"}));
        ASSERT_TRUE(uitest::ClickControl(switchables, [&] { return combo.GetCount() == 6; }));

        // A real number names the whole number it holds.
        ASSERT_TRUE(uitest::TypeInto(combo, "7.0"));
        d.Move(150, 130);
        // A window manager may move the window some time after the call, so the test waits for the
        // new place before closing the dialog.
        uitest::SettleUntil([&] { return d.GetScreenPosition() == wxPoint(150, 130); });
        Click(d, IDOK);
    });
    Command(32908);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].result, IDOK);
    EXPECT_TRUE(t.FindJxn(7)->HasFlags(RRF_HILITE));
    EXPECT_FALSE(t.FindJxn(120)->HasFlags(RRF_HILITE));
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();

    // Opened again: the kind, the number as the list shows it, and the place.
    wxString shown;
    int selected = -1;
    bool junctions = false;
    wxPoint where;
    // Only collects what the second opening shows and then cancels. The checks follow after the
    // command has returned.
    script.Answer([&](wxDialog& d) {
        auto& combo = *Item<wxComboBox>(d, IDC_HILITE_COMBO);
        shown = combo.GetValue();
        selected = combo.GetSelection();
        junctions = Item<wxRadioButton>(d, IDC_HILITE_JXN)->GetValue();
        where = d.GetScreenPosition();
        Click(d, IDCANCEL);
    });
    Command(32908);
    EXPECT_TRUE(junctions);
    // Typed as 7.0, but offered again in the padded form of the list, so that it matches an entry.
    EXPECT_EQ(shown, "   7");
    // Counted from zero in 1, 2, 3, 4, 7, 120. This also shows that the list was filled for
    // junctions and not limited to switches.
    EXPECT_EQ(selected, 4) << "the list's entry of junction 7";
    EXPECT_EQ(where, wxPoint(150, 130));
    EXPECT_FALSE(GetProfileString(kWindowPosSection, "TrackHighlight_Dialog", "").IsEmpty());
}

TEST_F(TrackCommandsTest, CheckTrackShowsTheModelessCheckAndHidesItAgain)
{
    CKZMDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    // Gives the check something to report, without which the list of lines could be empty.
    doc->GetLayout().GetTracks().NewJxn(4000, 2000, 0); // a junction without tracks
    ModelessMgr& modeless = *doc->GetFirstView()->GetModelessMgr();
    EXPECT_TRUE(Update(*doc, 32905).GetEnabled());
    EXPECT_FALSE(Update(*doc, 32905).GetChecked());
    // The same command shows, hides and shows the dialog again, and the check mark of the menu
    // entry follows what is visible.
    Command(32905);
    auto* fixer = dynamic_cast<CTrackFixerDlg*>(modeless.FindDialog(IDD_TRACK_FIXER));
    ASSERT_NE(fixer, nullptr);
    EXPECT_TRUE(fixer->IsShown());
    EXPECT_TRUE(Update(*doc, 32905).GetChecked());
    ASSERT_FALSE(fixer->GetLines().empty());
    auto* list = Item<wxListCtrl>(*fixer, IDC_CHECK_LIST);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<size_t>(list->GetItemCount()), fixer->GetLines().size());

    Command(32905);
    // The same pointer means the dialog was kept, so showing it again needs no new one.
    EXPECT_EQ(modeless.FindDialog(IDD_TRACK_FIXER), fixer) << "hidden, not closed";
    EXPECT_FALSE(fixer->IsShown());
    EXPECT_FALSE(Update(*doc, 32905).GetChecked());
    Command(32905);
    EXPECT_TRUE(fixer->IsShown());

    // Close takes it off the view's list.
    Click(*fixer, IDOK);
    // The closed dialog is dealt with while events are processed, so they are pumped before
    // looking for it.
    Pump();
    EXPECT_EQ(modeless.FindDialog(IDD_TRACK_FIXER), nullptr);
}

TEST_F(TrackCommandsTest, QuarterTurnsRoundTripPicturePlacementAndNetwork)
{
    CKZMDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    // Four by two pixels, black but for red in the top left corner and blue in the bottom right.
    // Unequal sides show a quarter turn, and the two marks show whether the picture came back the
    // right way round.
    wxImage picture(4, 2);
    picture.SetRGB(0, 0, 255, 0, 0);
    picture.SetRGB(3, 1, 0, 0, 255);
    doc->SetBackgroundPicture(picture);
    layout.SetBackgroundOrigin(CPoint(100, 200));
    layout.SetBackgroundSize(CSize(1200, 600));
    // Both marks are cleared after the setup, so they can only be set again by the turn itself.
    doc->Modify(false);
    doc->SetBackgroundChanged(false);
    const auto points = JxnPoints(layout.GetTracks());
    const int w = layout.GetWidth(), h = layout.GetHeight();

    Command(32990);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->IsBackgroundChanged());
    // One turn swaps the sides: the picture goes from 4 by 2 to 2 by 4 pixels, and its size on the
    // layout from 1200 by 600 to 600 by 1200.
    EXPECT_EQ(doc->GetBackground().GetWidth(), 2);
    EXPECT_EQ(layout.GetBackgroundSize(), CSize(600, 1200));
    EXPECT_NE(JxnPoints(layout.GetTracks()), points);
    // A second turn the same way and then two the other way cancel out. The round trip passes
    // through the half turn, so an error in any single step would show in the origin or the size.
    Command(32990);
    Command(32992);
    Command(32992);
    EXPECT_EQ(JxnPoints(layout.GetTracks()), points);
    EXPECT_EQ(layout.GetBackgroundOrigin(), CPoint(100, 200));
    EXPECT_EQ(layout.GetBackgroundSize(), CSize(1200, 600));
    EXPECT_EQ(layout.GetWidth(), w);
    EXPECT_EQ(layout.GetHeight(), h);
    const wxImage& back = doc->GetBackground();
    // An ASSERT, since the pixel reads below need the old width.
    ASSERT_EQ(back.GetWidth(), 4);
    EXPECT_EQ(back.GetRed(0, 0), 255);
    EXPECT_EQ(back.GetBlue(3, 1), 255);
    // Position -1 means that the undo stack has no step to take back.
    EXPECT_EQ(doc->GetTaskMgr().GetPosition(), -1) << "no undo for a quarter turn";
}

TEST_F(TrackCommandsTest, DoubleTrackNeedsASelectedTrackAndUndoesAsOneStep)
{
    CKZMDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    Tracks& t = doc->GetLayout().GetTracks();
    EXPECT_FALSE(Update(*doc, 33510).GetEnabled());
    const int tracks = t.GetTrackList().GetCount();
    // The cast is needed because the list holds general objects and SelectEndJxns belongs to
    // Track.
    auto* first = dynamic_cast<Track*>(t.GetTrackList().GetObjAt(0));
    first->Select();
    // The junctions at both ends are selected along with the track, before the entry is asked for
    // its state.
    first->SelectEndJxns();
    EXPECT_TRUE(Update(*doc, 33510).GetEnabled());
    doc->Modify(false);
    Command(33510);
    // How many tracks are added is left open. What matters is that a single undo removes them all.
    EXPECT_GT(t.GetTrackList().GetCount(), tracks);
    EXPECT_EQ(UndoName(*doc), "Double Track");
    EXPECT_TRUE(doc->IsModified());
    Command(wxID_UNDO);
    EXPECT_EQ(t.GetTrackList().GetCount(), tracks);
}

TEST(LabelQuestion, NamesTheTracksAndAsksToRemoveAnEmptiedLabel)
{
    ScriptedMessageBoxes boxes;
    // Answers are queued before each question. The button pressed becomes the return value, Yes
    // for true and No for false.
    boxes.Answer(IDYES);
    EXPECT_TRUE(ConfirmLabelChange("A", "B", 1));
    EXPECT_EQ(boxes.LastText(), "Change label from A to B on 1 track?");
    boxes.Answer(IDNO);
    // An empty new label changes the wording from changing to removing, and the count of 3 brings
    // the plural.
    EXPECT_FALSE(ConfirmLabelChange("A", "", 3));
    EXPECT_EQ(boxes.LastText(), "Remove label from 3 tracks?");
    // With no tracks to change the answer is false without a question, which is why the count of
    // boxes stays at two.
    EXPECT_FALSE(ConfirmLabelChange("A", "B", 0));
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

} // namespace track_commands_test
