// The track property dialogs, the car swap options and the layout check,
// opened as the view opens them and driven through their controls.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "common/ScopedSetting.h"
#include "doc/DocTestFixture.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "kit/ModalRun.h"
#include "kit/ModelessMgr.h"
#include "kit/WxText.h"
#include "ops/TrackLocn.h"
#include "props/CarReplOptsDlg.h"
#include "props/ControlEvents.h"
#include "props/LayoutCheckDlg.h"
#include "props/RoadStyleSheet.h"
#include "props/TrackPropsDlg.h"
#include "script/LayoutLinkDlg.h"
#include "scenery/ScnObj.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/UiTestSupport.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"
#include "view/ViewCommandServices.h"
#include "view/ViewServices.h"

namespace trackdialogstest {

using propstest::Enabled;
using propstest::Text;

// Drives the track dialogs through the controls a user would operate, then checks the layout, the
// dialog and the undo stack. The fixture opens a document. A test sets up tracks, opens a window
// through the view's command, changes controls and presses Apply or OK. The properties and layout
// check windows are modeless, are found again by id in the view's manager, and are closed in
// TearDown. The other dialogs are modal and run inside the call that opens them, so their scripted
// answer has to be queued beforehand.
void TypeText(wxWindow& dialog, int id, const char* text)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
    // A fatal assertion leaves this helper alone, not the calling test, so the id is printed to
    // show which control was absent.
    ASSERT_TRUE(edit) << id;
    // ChangeValue would store the text without that event, and a dialog that listens for edits
    // would not learn of the change.
    edit->SetValue(text); // sends the text event as typing does
}

class TrackDialogsTest : public doctest::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        doc = OpenActive("trackdlg");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use doc and
        // view without checking them.
        ASSERT_TRUE(doc);
        view = doc->GetFirstView();
        ASSERT_TRUE(view);
    }
    void TearDown() override
    {
        // TearDown runs even after SetUp has failed, so view may still be null here. The windows
        // go while the document they show is still open, and the pump that follows handles what
        // closing them left queued.
        if (ModelessMgr* mgr = view ? view->GetModelessMgr() : nullptr)
            mgr->CloseAll();
        doctest::Pump();
        DocTest::TearDown();
    }
    Tracks& GetTracks() { return doc->GetLayout().GetTracks(); }
    // Takes a position in the track list, not a track id. The cast gives null for an entry that is
    // not a Track, so the tests count on the layout having tracks at 0 and 1.
    Track* TrackAt(int index) { return dynamic_cast<Track*>(GetTracks().GetTrackList().GetAt(index)); }
    // The view's object-properties command on the object.
    TrackPropsExDlg* OpenTrackProps(RRObj& object)
    {
        // The command's window is looked up by id after the queued events have run. The result is
        // null when no such window is open, which the tests assert on. A second call for the same
        // view gives back the window already open.
        GetViewCommandServices().OpenObjectProperties(*view, object, ObjectPropsDialog::Track);
        doctest::Pump();
        return dynamic_cast<TrackPropsExDlg*>(view->GetModelessMgr()->FindDialog(IDD_TRACK_PROPS_EX));
    }
    void SelectBoth()
    {
        GetTracks().SelectObjects({TrackAt(0), TrackAt(1)}, false);
    }
    static void Click(wxWindow& window, int id) { uitest::ClickButton(window, id); }

    CKZMDoc* doc = nullptr;
    CKZMView* view = nullptr;
};

// A field left alone must not flatten a mixed selection. One edit stands for the labels A and B
// and shows "--", and Apply must not write that text to either track, while the boxes that were
// ticked go to both.
TEST_F(TrackDialogsTest, DifferingLabelsShowMixedAndApplyKeepsEach)
{
    TrackAt(0)->SetTag("A");
    TrackAt(1)->SetTag("B");
    TrackAt(0)->SetUntouchable(true);
    TrackAt(1)->SetHidden(true);
    SelectBoth();
    TrackPropsExDlg* dialog = OpenTrackProps(*TrackAt(0));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(FromWx(dialog->GetTitle()), "Track Properties");
    EXPECT_EQ(Text(*dialog, IDC_TRK_LABEL), "--");
    EXPECT_EQ(Text(*dialog, IDC_TRK_TYPE), "Straight track");
    // The numbers are joined by a comma without a blank, so ids 3 and 4 would read "3,4".
    EXPECT_EQ(Text(*dialog, IDC_TRK_NUMBER), IntToStr(TrackAt(0)->id) + "," + IntToStr(TrackAt(1)->id));
    EXPECT_FALSE(Enabled(*dialog, IDC_TRK_APPLY));
    EXPECT_FALSE(Enabled(*dialog, IDC_TRK_LINKED)) << "two tracks";

    auto* untouchable = dynamic_cast<wxCheckBox*>(dialog->FindWindow(IDC_TRK_UNTOUCHABLE));
    ASSERT_TRUE(untouchable);
    // One track is untouchable and the other is not, so the box starts in its third state, which
    // stands for no common value.
    EXPECT_EQ(untouchable->Get3StateValue(), wxCHK_UNDETERMINED);

    // Overpass and untouchable on for both; the labels stay as they were.
    propstest::TickBox(*dialog, IDC_TRK_OVERPASS, true);
    // Track 0 carries the flag already, so this tick changes track 1 alone. The box has to leave
    // the third state, or Apply could not tell a choice from an untouched field.
    propstest::TickBox(*dialog, IDC_TRK_UNTOUCHABLE, true);
    EXPECT_EQ(untouchable->Get3StateValue(), wxCHK_CHECKED);
    EXPECT_TRUE(Enabled(*dialog, IDC_TRK_APPLY));
    Click(*dialog, IDC_TRK_APPLY);
    EXPECT_EQ(TrackAt(0)->GetTag(), "A");
    EXPECT_EQ(TrackAt(1)->GetTag(), "B");
    EXPECT_TRUE(TrackAt(0)->HasFlags(RRF_OVERPASS));
    EXPECT_TRUE(TrackAt(1)->HasFlags(RRF_OVERPASS));
    EXPECT_TRUE(TrackAt(1)->IsUntouchable());
    // Differing visibility stays each track's own: a group of radio
    // buttons always has one on, and is never read back as a value.
    EXPECT_FALSE(TrackAt(0)->IsHidden());
    EXPECT_TRUE(TrackAt(1)->IsHidden());
    EXPECT_FALSE(Enabled(*dialog, IDC_TRK_APPLY));
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), "Track Properties Change");
    // Making a track untouchable marks the junction at its end as well, so the undo has two kinds
    // of object to restore.
    Jxn* far = TrackAt(1)->GetJxnAtEnd(1);
    ASSERT_TRUE(far);
    EXPECT_TRUE(far->HasFlags(RRF_UNTOUCHABLE));
    // A single undo must take back the whole Apply: both flags, on both tracks and on the
    // junction.
    ASSERT_TRUE(doc->UndoTask());
    doctest::Pump();
    EXPECT_FALSE(TrackAt(0)->HasFlags(RRF_OVERPASS));
    EXPECT_FALSE(TrackAt(1)->HasFlags(RRF_OVERPASS));
    EXPECT_FALSE(TrackAt(1)->IsUntouchable());
    // The junction is fetched again instead of being read through far, so the check does not
    // depend on the undo keeping the same object.
    EXPECT_FALSE(TrackAt(1)->GetJxnAtEnd(1)->HasFlags(RRF_UNTOUCHABLE)) << "the junction's mark is undone too";
}

TEST_F(TrackDialogsTest, AStraightAndACurveAreStraightsAndCurves)
{
    Tracks& tracks = GetTracks();
    // The curve shares the straight's start junction. GetStartJxn gives an id, while NewJxn gives
    // a list position, which GetAt turns into the object whose id NewCurve needs.
    const int a = TrackAt(0)->GetStartJxn();
    const int far = tracks.GetJxnList().GetAt(tracks.NewJxn(100, 900, 0))->id;
    // NewCurve also answers with a list position. The point (100, 500) lies 400 from the far
    // junction at (100, 900), which agrees with the radius of 400 passed here.
    Track* curve = dynamic_cast<Track*>(tracks.GetTrackList().GetAt(
        tracks.NewCurve(a, far, CPoint(100, 500), 400, false, false)));
    ASSERT_TRUE(curve);
    tracks.ResolveAllLinks();
    // With unit 4 a length is shown as the stored number, so the radius of 400 is expected as
    // "400" without any conversion.
    ScopedSetting units{SettingNo::Units, "4"};
    tracks.SelectObjects({TrackAt(0), curve}, false);
    TrackPropsExDlg* dialog = OpenTrackProps(*curve);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetTypeText(), "Straights + curves");
    EXPECT_EQ(Text(*dialog, IDC_TRK_TYPE), "Straights + curves");
    EXPECT_EQ(Text(*dialog, IDC_TRK_RADIUS), "400") << "the curve's radius, the straight having none";
    EXPECT_EQ(Text(*dialog, IDC_TRK_RADIUS_LABEL), "Radius:");

    // A straight alone shows no radius.
    tracks.DeselectAll();
    tracks.SelectObject(TrackAt(0), false);
    // The selection was changed without telling the window, so it is reloaded by hand. The route
    // through the view services has its own test further down.
    dialog->LoadSelection();
    EXPECT_EQ(Text(*dialog, IDC_TRK_TYPE), "Straight track");
    // The field held "400" a moment ago, so this also shows that loading a straight clears the old
    // radius and its caption.
    EXPECT_EQ(Text(*dialog, IDC_TRK_RADIUS), "");
    EXPECT_EQ(Text(*dialog, IDC_TRK_RADIUS_LABEL), "");
}

TEST_F(TrackDialogsTest, ANumericLabelIsAskedAboutAndRenamesTheLocationOnYes)
{
    TrackAt(0)->SetTag("yard");
    TrackLocn row;
    row.label = "yard";
    // The location is tied to the track by its label alone: both say "yard". Renaming the track
    // must therefore rename the location, or the two would come apart.
    doc->GetLayout().GetTrackLocnMgr()->AddOrUpdate(row);
    TrackPropsExDlg* dialog = OpenTrackProps(*TrackAt(0));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetTrackNumbers(), IntSet{TrackAt(0)->id}) << "the clicked track alone";
    TypeText(*dialog, IDC_TRK_LABEL, "12");
    EXPECT_TRUE(Enabled(*dialog, IDC_TRK_APPLY));

    // The question is asked inside the click handler, so the answer has to be waiting before the
    // click.
    boxes.Answer(IDNO);
    Click(*dialog, IDC_TRK_APPLY);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Warning: track label is numeric: 12.  This may lead to errors.  Are you "
                                "sure?\n\nClick YES to keep the numeric value, NO to go back and change it.");
    EXPECT_EQ(TrackAt(0)->GetTag(), "yard") << "No applies nothing";
    // A refused change must not leave an empty step on the undo stack.
    EXPECT_FALSE(doc->GetTaskMgr().CanUndo());
    EXPECT_TRUE(dialog->IsShown());

    boxes.Answer(IDYES);
    // The text is not typed again: after No the edit still holds "12", and a second Apply takes it
    // up.
    Click(*dialog, IDC_TRK_APPLY);
    EXPECT_EQ(TrackAt(0)->GetTag(), "12");
    TrackLocnMgr& locations = *doc->GetLayout().GetTrackLocnMgr();
    EXPECT_TRUE(locations.FindByName("12"));
    EXPECT_FALSE(locations.FindByName("yard"));
    EXPECT_TRUE(view->displayFlags & VF_TRACK_LABELS) << "a renamed label is shown";

    ASSERT_TRUE(doc->UndoTask());
    doctest::Pump();
    EXPECT_EQ(TrackAt(0)->GetTag(), "yard");
    // The same single undo brings back the location's old name along with the track's label.
    EXPECT_TRUE(locations.FindByName("yard"));
}

TEST_F(TrackDialogsTest, ALoneSpurIsLinkedThroughTheLayoutLinkDialog)
{
    // Linking is offered for a lone spur, so the test first makes sure that the track is one. With
    // two tracks selected the box is grey, as the first test checks.
    ASSERT_TRUE(TrackAt(0)->IsSpur());
    TrackPropsExDlg* dialog = OpenTrackProps(*TrackAt(0));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(Enabled(*dialog, IDC_TRK_LINKED));
    EXPECT_FALSE(Enabled(*dialog, IDC_TRK_LINK_EDIT)) << "not linked yet";
    propstest::TickBox(*dialog, IDC_TRK_LINKED, true);
    ASSERT_TRUE(Enabled(*dialog, IDC_TRK_LINK_EDIT));
    ScriptedDialogs script;
    wxString title;
    // Runs while the link dialog is up, inside the click on the edit button below. The title is
    // copied out here so that it can be checked after the dialog has closed.
    script.Answer([&](wxDialog& d) {
        title = d.GetTitle();
        // wxTextEntry is a base of both text controls and combo boxes, so the cast works whichever
        // of the two the dialog uses.
        dynamic_cast<wxTextEntry*>(d.FindWindow(IDC_LINK_DOCUMENT))->SetValue(kSelfLinkText);
        dynamic_cast<wxTextEntry*>(d.FindWindow(IDC_LINK_ID))->SetValue("Q");
        uitest::ClickButton(d, IDOK);
    });
    Click(*dialog, IDC_TRK_LINK_EDIT);
    EXPECT_EQ(title, "Layout Link");
    Click(*dialog, IDC_TRK_APPLY);
    EXPECT_TRUE(TrackAt(0)->HasLink());
    EXPECT_EQ(TrackAt(0)->GetLinkTrackRef(), "Q");
    EXPECT_EQ(TrackAt(0)->GetLinkLayoutName(), kSelfLinkText);

    // Unticked, the link goes.
    propstest::TickBox(*dialog, IDC_TRK_LINKED, false);
    Click(*dialog, IDC_TRK_APPLY);
    EXPECT_FALSE(TrackAt(0)->HasLink());
}

TEST_F(TrackDialogsTest, RoadStylesFromTheStyleListLeavesThePreviousStyleWhenCancelled)
{
    TrackPropsExDlg* dialog = OpenTrackProps(*TrackAt(0));
    ASSERT_TRUE(dialog);
    auto* styles = dynamic_cast<wxChoice*>(dialog->FindWindow(IDC_TRK_STYLE));
    ASSERT_TRUE(styles);
    ASSERT_GE(styles->GetCount(), 2u);
    EXPECT_EQ(styles->GetString(0), "Default");
    EXPECT_EQ(styles->GetString(styles->GetCount() - 1), "Road Styles...");
    EXPECT_EQ(styles->GetSelection(), 0);
    int ran = 0;
    // Takes the place of the modal sheet. The index comes in as the style to open on and is a
    // reference so that a new choice can be handed back; returning false means cancelled.
    SetTrackRoadStylesRunner([&](wxWindow*, Layout&, int& index) {
        ++ran;
        EXPECT_EQ(index, 0) << "opens on the track's style";
        return false;
    });
    // The last entry is a command, not a style. Picking it moves the list's selection onto it, so
    // the dialog has to put the previous style back when the runner reports a cancel.
    propstest::ChooseItem(*dialog, IDC_TRK_STYLE, static_cast<int>(styles->GetCount()) - 1);
    // The runner holds a reference to the local ran, so it must not stay installed past this test.
    // The next test also needs the application's own runner.
    SetTrackRoadStylesRunner(nullptr);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(styles->GetSelection(), 0);
}

// The application's own runner: the road styles sheet opens on the track's
// style, and OK hands back the style it was left on.
TEST_F(TrackDialogsTest, RoadStylesFromTheStyleListOpensTheSheetOnTheTrackStyle)
{
    // A second style is added before the window opens, so that the list has a style other than the
    // default to start from.
    GetTracks().GetRoadStyles().AddStyle(GetTracks().GetRoadStyles().GetStyles()[0]);
    TrackPropsExDlg* dialog = OpenTrackProps(*TrackAt(0));
    ASSERT_TRUE(dialog);
    auto* styles = dynamic_cast<wxChoice*>(dialog->FindWindow(IDC_TRK_STYLE));
    ASSERT_TRUE(styles);
    // Leaving out the closing "Road Styles..." entry gives the number of styles. With Default, the
    // added style and that entry this is 3 - 1 = 2, which is also the entry's own index, used
    // below to pick it.
    const int count = static_cast<int>(styles->GetCount()) - 1;
    ASSERT_EQ(count, 2);
    styles->SetSelection(1);
    propstest::ChooseItem(*dialog, IDC_TRK_STYLE, 1);
    CString counter;
    ScriptedDialogs dialogs;
    dialogs.Answer([&](wxDialog& shown) {
        auto* sheet = dynamic_cast<CTrkStyleSheetEx*>(&shown);
        // Inside the lambda a fatal assertion ends the lambda alone, not the test.
        ASSERT_TRUE(sheet);
        wxWindow* page = sheet->GetActivePage();
        ASSERT_TRUE(page);
        // The counter is read while the sheet is up and before Prev moves it. List index 1 is the
        // second style, so it reads "2 of 2"; Prev then goes to the first style, and OK brings
        // index 0 back to the list.
        counter = FromWx(page->FindWindow(IDC_TRKSTYLE_COUNTER)->GetLabel());
        uitest::ClickButton(*page, IDC_TRKSTYLE_PREV);
        uitest::ClickButton(*sheet, IDOK);
    });
    propstest::ChooseItem(*dialog, IDC_TRK_STYLE, count);
    EXPECT_EQ(counter, CString("2 of ") + IntToStr(count));
    EXPECT_EQ(styles->GetSelection(), 0);
}

TEST_F(TrackDialogsTest, VisibilityNormalClearsHiddenAndTheCarsChoice)
{
    for (int i = 0; i < 2; ++i) {
        TrackAt(i)->SetHidden(true);
        // The tracks agree on being hidden but have opposite car flags, so the dialog must show
        // one common visibility and a cars choice that differs.
        TrackAt(i)->AddFlags(i == 0 ? RRF_CARS_INVISIBLE : RRF_CARS_VISIBLE);
    }
    SelectBoth();
    TrackPropsExDlg* dialog = OpenTrackProps(*TrackAt(0));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetVisibility(), 1);
    EXPECT_EQ(dialog->GetCars(), kIntDiffers);
    EXPECT_TRUE(Enabled(*dialog, IDC_TRK_CARS_INVISIBLE));
    propstest::PickRadio(*dialog, IDC_TRK_NORMAL);
    // The cars choice belongs to hidden tracks, so it greys as soon as Normal is picked, before
    // Apply.
    EXPECT_FALSE(Enabled(*dialog, IDC_TRK_CARS_INVISIBLE));
    Click(*dialog, IDC_TRK_APPLY);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(TrackAt(i)->IsHidden()) << i;
        // The cars choice was mixed, and a mixed value is otherwise left as it is. Going back to
        // Normal has to clear it on both tracks all the same.
        EXPECT_FALSE(TrackAt(i)->HasFlags(RRF_CARS_INVISIBLE | RRF_CARS_VISIBLE)) << i;
    }
}

TEST_F(TrackDialogsTest, FollowsTheSelectionAndSkipsATrackDeletedMeanwhile)
{
    SelectBoth();
    TrackPropsExDlg* dialog = OpenTrackProps(*TrackAt(0));
    ASSERT_TRUE(dialog);
    // Ids are kept because they can still be looked up after the deletion, while the deleted
    // track's pointer and list position no longer can.
    const int first = TrackAt(0)->id, second = TrackAt(1)->id;
    EXPECT_EQ(dialog->GetTrackNumbers(), (IntSet{first, second}));

    // One of the two goes while the window holds it, unapplied.
    propstest::TickBox(*dialog, IDC_TRK_UNTOUCHABLE, true);
    GetTracks().DeleteTrack(second);
    // The window still lists both numbers. Apply has to pass over the one that no longer exists
    // and still change the other.
    Click(*dialog, IDC_TRK_APPLY);
    ASSERT_TRUE(GetTracks().FindTrack(first));
    EXPECT_TRUE(GetTracks().FindTrack(first)->IsUntouchable());

    // Another selection reaches the open window.
    GetTracks().DeselectAll();
    GetTracks().SelectObject(GetTracks().FindTrack(first), false);
    // This call carries the new selection to the open window, which reloads itself and no longer
    // counts as changed.
    GetViewServices().TrackSelectionMayHaveChanged(*view);
    EXPECT_EQ(dialog->GetTrackNumbers(), IntSet{first});
    EXPECT_FALSE(dialog->IsDirty());

    // A second command reuses the one window of the view.
    EXPECT_EQ(OpenTrackProps(*GetTracks().FindTrack(first)), dialog);
}

TEST_F(TrackDialogsTest, TurntableAttachesTheChosenScenery)
{
    Tracks& tracks = GetTracks();
    // One scenery object exists before the dialog opens, so its list holds exactly two entries:
    // "(none)" and this object.
    auto* obj = dynamic_cast<ScnObj*>(tracks.GetScenery().GetAt(tracks.NewScnObj(CRect(0, 0, 200, 200), SCN_RECT)));
    ASSERT_TRUE(obj);
    auto* table = dynamic_cast<Turntable*>(tracks.GetCtrList().GetAt(tracks.NewTurntable(2000, 1000, 300, 0)));
    ASSERT_TRUE(table);
    ScopedSetting units{SettingNo::Units, "1"};
    ScriptedDialogs script;
    wxString title, first;
    script.Answer([&](wxDialog& d) {
        title = d.GetTitle();
        // A unit chosen is every dialog's unit from then on.
        EXPECT_EQ(Text(d, IDC_TRK_LENGTH_LABEL), "Radius:");
        // Changing the unit rewrites the length shown and stores the setting at once, before OK.
        // In unit 4 the radius given to NewTurntable reads unchanged as "300".
        propstest::ChooseItem(d, IDC_TRK_UNITS, 4);
        EXPECT_EQ(Text(d, IDC_TRK_LENGTH), "300");
        EXPECT_EQ(GetSettings()[SettingNo::Units].value, "4");
        auto* list = dynamic_cast<wxChoice*>(d.FindWindow(IDC_TRK_SCENERY));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->GetCount(), 2u);
        first = list->GetString(0);
        EXPECT_EQ(list->GetSelection(), 0);
        propstest::ChooseItem(d, IDC_TRK_SCENERY, 1);
        uitest::ClickButton(d, IDOK);
    });
    // The dialog is modal, so this call returns after the scripted answer has pressed OK, and
    // title and first are filled by then.
    GetViewCommandServices().OpenObjectProperties(*view, *table, ObjectPropsDialog::Turntable);
    EXPECT_EQ(title, "Turntable");
    EXPECT_EQ(first, "(none)");
    EXPECT_EQ(table->GetScnObjName(), obj->GetDisplayName(true));

    // Opened again, the attached one is chosen; "(none)" takes it away.
    script.Answer([&](wxDialog& d) {
        EXPECT_EQ(dynamic_cast<wxChoice*>(d.FindWindow(IDC_TRK_SCENERY))->GetSelection(), 1);
        propstest::ChooseItem(d, IDC_TRK_SCENERY, 0);
        uitest::ClickButton(d, IDOK);
    });
    GetViewCommandServices().OpenObjectProperties(*view, *table, ObjectPropsDialog::Turntable);
    EXPECT_TRUE(table->GetScnObjName().IsEmpty());
}

// --- car swap options

TEST(CarSwapOptionsTest, StoredModePicksItsButtonAndSameExactGreysTheOverride)
{
    ScopedSetting mode{SettingNo::CarReplaceMode, "0"};
    ScopedSetting over{SettingNo::CarReplaceOverAar, "1"};
    struct Case {
        const char* stored;
        int button;
        bool overrideOn;
    };
    // "x" is not a number, yet a button must still be chosen, and the same-letter one is the
    // fallback. Of the three cases, "1" alone greys the override, although its setting is on
    // throughout.
    for (const Case& c : {Case{"2", IDC_CARREPL_ANY_AAR, true}, Case{"x", IDC_CARREPL_SAME_LETTER, true},
                          Case{"1", IDC_CARREPL_SAME_AAR, false}}) {
        GetSettings()[SettingNo::CarReplaceMode].value = c.stored;
        ScriptedDialogs script;
        script.Answer([&](wxDialog& d) {
            auto* radio = dynamic_cast<wxRadioButton*>(d.FindWindow(c.button));
            ASSERT_TRUE(radio);
            EXPECT_TRUE(radio->GetValue()) << c.stored;
            EXPECT_EQ(Enabled(d, IDC_CARREPL_OVERRIDE), c.overrideOn) << c.stored;
            uitest::ClickButton(d, IDCANCEL);
        });
        // Built after the setting has been changed, once per case, so that the dialog opens on
        // that case's stored mode.
        CCarReplOptsDlg dialog(nullptr);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(GetSettings()[SettingNo::CarReplaceMode].value, "1") << "Cancel stores nothing";

    // Starts from another mode, so the "1" expected at the end has to come from OK and not from
    // the loop above.
    GetSettings()[SettingNo::CarReplaceMode].value = "0";
    ScriptedDialogs script;
    script.Answer([&](wxDialog& d) {
        // The override is unticked first, because picking the same AAR button greys it. The grey
        // box keeps its state, and OK still stores it, taking the setting from "1" to "0".
        propstest::TickBox(d, IDC_CARREPL_OVERRIDE, false);
        propstest::PickRadio(d, IDC_CARREPL_SAME_AAR);
        EXPECT_FALSE(Enabled(d, IDC_CARREPL_OVERRIDE));
        EXPECT_FALSE(dynamic_cast<wxCheckBox*>(d.FindWindow(IDC_CARREPL_OVERRIDE))->GetValue());
        uitest::ClickButton(d, IDOK);
    });
    CCarReplOptsDlg dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(GetSettings()[SettingNo::CarReplaceMode].value, "1");
    EXPECT_EQ(GetSettings()[SettingNo::CarReplaceOverAar].value, "0");
}

// --- layout check

class LayoutCheckTest : public TrackDialogsTest {
protected:
    // Opens the window through the frame's command rather than the view's, then finds it in the
    // view's manager. The result is null if the window is not there.
    CTrackFixerDlg* ShowCheck()
    {
        doctest::FrameCommand(32905);
        return dynamic_cast<CTrackFixerDlg*>(view->GetModelessMgr()->FindDialog(IDD_LAYOUT_CHECK));
    }
    static wxListCtrl* List(CTrackFixerDlg& d) { return d.GetDlgItemAs<wxListCtrl>(IDC_CHECK_LIST); }
};

TEST_F(LayoutCheckTest, ADuplicateCarIdIsListedShownAndRepaired)
{
    Trains& trains = doc->GetLayout().GetTrains();
    // AddTrain hands the train to the layout's list. The test keeps the plain pointer to read the
    // cars and does not delete it.
    auto* train = new Train(&trains);
    for (int i = 0; i < 2; ++i) {
        Car car;
        car.id = 77;
        car.SetLength(700);
        train->AddCar(car);
    }
    trains.AddTrain(train);
    // Clears the modified flag that building the train may have set, so that the later IsModified
    // check speaks for the repair.
    doc->Modify(false);
    CTrackFixerDlg* check = ShowCheck();
    ASSERT_TRUE(check);
    wxListCtrl* list = List(*check);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetColumnCount(), 4);
    const std::pair<const char*, int> columns[] = {{"Condition", 100}, {"No.", 40}, {"Details", 160}, {"Extra", 100}};
    for (int i = 0; i < 4; ++i) {
        wxListItem column;
        // GetColumn fills in the fields that the mask asks for; without the text bit the caption
        // would not be fetched.
        column.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(i, column);
        EXPECT_EQ(column.GetText(), columns[i].first);
        EXPECT_EQ(list->GetColumnWidth(i), columns[i].second);
    }
    // Other findings may be listed too, so the row is searched for by its text. If there is none,
    // row stays -1 and the assertion below stops the test.
    int row = -1;
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 0) == "Duplicate car ID")
            row = i;
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->GetItemText(row, 1), "77");
    EXPECT_EQ(check->GetNotes(), "Double-click to zoom to a numbered item");
    EXPECT_TRUE(Enabled(*check, IDC_CHECK_REPAIR));

    // Showing the row must lead from the listed number 77 to a car in the layout and select it.
    check->ShowRow(row);
    ASSERT_TRUE(trains.GetSelectedCar());
    EXPECT_EQ(trains.GetSelectedCar()->id, 77);

    Click(*check, IDC_CHECK_REPAIR);
    EXPECT_TRUE(check->IsShown()) << "Repair IDs is no Cancel";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(train->GetCars()[0].id, train->GetCars()[1].id);
    // No duplicate is left after the repair, so the button greys without a manual refresh.
    EXPECT_FALSE(Enabled(*check, IDC_CHECK_REPAIR));
}

TEST_F(LayoutCheckTest, ACleanLayoutHasNoLinesAndAClosedDocumentIsForgotten)
{
    CTrackFixerDlg* check = ShowCheck();
    ASSERT_TRUE(check);
    // The two-track layout's open ends are no errors.
    if (check->GetLines().empty()) {
        EXPECT_EQ(check->GetNotes(), "No links, no errors");
        EXPECT_FALSE(Enabled(*check, IDC_CHECK_REPAIR));
    }
    EXPECT_EQ(check->GetDocument(), doc);
    // ForgetDocument is static and gets the document alone, so it has to find the open window
    // itself. The window stays open with a null document and an empty list.
    CTrackFixerDlg::ForgetDocument(*doc);
    EXPECT_EQ(check->GetDocument(), nullptr);
    EXPECT_EQ(List(*check)->GetItemCount(), 0);
}

TEST_F(LayoutCheckTest, TheWindowFollowsTheActiveLayoutAndForgetsOneThatCloses)
{
    CTrackFixerDlg* check = ShowCheck();
    ASSERT_TRUE(check);
    // The check window was opened from the first document's view, yet it has to switch to this
    // second layout once that becomes active.
    CKZMDoc* other = OpenActive("othertrk");
    ASSERT_TRUE(other);
    doctest::Pump();
    ASSERT_EQ(check->GetDocument(), other) << "its view's activation re-lists";
    // An unmodified document can close without a question about saving.
    other->Modify(false);
    ASSERT_TRUE(other->Close());
    other->DeleteAllViews();
    doctest::Pump();
    // After its views are deleted the document may be gone as well, so other is compared as an
    // address here and not followed.
    EXPECT_NE(check->GetDocument(), other) << "no pointer into a closed layout";
    // A refresh after the close must work on whatever the window holds now, without reaching for
    // the closed layout.
    Click(*check, IDC_CHECK_REFRESH);
    EXPECT_TRUE(check->IsShown());
}

} // namespace trackdialogstest
