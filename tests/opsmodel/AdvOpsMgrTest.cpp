// The operations manager: its set-up level, saved placement, output lines,
// the "advops" element and the operations variables.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "opsmodel/OpsModelFixtures.h"

namespace adv_ops_mgr_test {

using namespace opsmodel;

// Keeps the lines, posted commands and timer lengths in the order they were asked for, so a test
// can also show that something was not sent.
struct OpsRecorder : ModelServices {
    void SendOpsText(const CString& text) override { lines.push_back(text); }
    void PostMainCommand(int id) override { posted.push_back(id); }
    void StartCarXTimer(int ms) override { timers.push_back(ms); }
    std::vector<CString> lines;
    std::vector<int> posted;
    std::vector<int> timers;
};

// The names come in document order and repeats are kept, so comparing the result checks the order
// of writing as well as the presence of each element.
std::vector<CString> ChildNames(const QXElement& elem)
{
    std::vector<CString> names;
    for (const QXElement* c : elem.m_children)
        names.push_back(c->GetName());
    return names;
}

// One loadable car on the track labelled "Yard"; the layout's operations.
AdvOpsMgr& WithCarInTheYard(Layout& layout)
{
    AddCarsOnTrack(layout, AddLabelledTrack(layout, "Yard", 2000, 0), {{-1, 50}});
    return *layout.GetAdvOpsMgr();
}

// The layout is built up one piece at a time and the level is asked after each, so every step
// shows whether that piece alone is enough. The steps depend on what the earlier ones left behind.
TEST(AdvOpsMgr, SetupLevelsFollowWhatTheLayoutHas)
{
    ScopedTestHome home;
    Layout layout;
    AdvOpsMgr& ops = *layout.GetAdvOpsMgr();
    // Only the path is set and no file is written; clearing it near the end takes the level back
    // to 0 with all the other data still there.
    layout.SetFilePath("/nowhere/level.kzm");
    EXPECT_EQ(ops.GetSetupLevel(), 0) << "saved once, no tracks";
    const int track = AddLabelledTrack(layout, "Mill", 2000, 0);
    EXPECT_EQ(ops.GetSetupLevel(), 0) << "tracks without a station";
    layout.GetTracks().NewStation(CRect(0, 0, 50, 50), "Here");
    EXPECT_EQ(ops.GetSetupLevel(), 1);
    ops.GetTrackLocnMgr().Append(TrackLocn::MakeFromValues("Mill", "Mill", 1));
    EXPECT_EQ(ops.GetSetupLevel(), 1) << "locations without an intro";
    ops.SetIntro("Welcome");
    // The two questions differ: locations and an intro count as data, yet the manager is still
    // empty until the industry row and switchlist number below are set.
    EXPECT_TRUE(ops.IsEmpty());
    EXPECT_TRUE(ops.HasData());
    EXPECT_EQ(ops.GetSetupLevel(), 3);
    // Industries, no switchlist made: the checker stand-in does not pass.
    static_cast<SRDef&>(*ops.GetSRDefMgr().AddNewRow()).id = 1;
    ops.GetEngine().nSwitchlistNo = 2;
    EXPECT_FALSE(ops.IsEmpty());
    EXPECT_EQ(ops.GetSetupLevel(), 3);
    layout.SetFilePath("");
    EXPECT_EQ(ops.GetSetupLevel(), 0) << "never saved";
    (void)track;

    Layout notesOnly;
    notesOnly.GetAdvOpsMgr()->SetNotes("n");
    EXPECT_TRUE(notesOnly.GetAdvOpsMgr()->HasData());
    Layout nothing;
    EXPECT_FALSE(nothing.GetAdvOpsMgr()->HasData());
}

// Two cases in one: a restore with nothing saved, which must still succeed and build the sets, and
// a restore that has to undo later changes.
TEST(AdvOpsMgr, PlacementSavedAndRestoredAndAnEmptyRestoreRebuildsTheSets)
{
    ScopedTestHome home;
    Layout layout;
    AdvOpsMgr& ops = WithCarInTheYard(layout);
    // The location must exist before the first restore, since it is the one track label expected
    // in tAll.
    ops.GetTrackLocnMgr().Append(TrackLocn::MakeFromValues("Yard", "Yard", 1));
    CStringMatrix report;
    EXPECT_FALSE(ops.HasSavedPlacement());
    EXPECT_TRUE(ops.RestoreSavedPlacement(report));
    EXPECT_EQ(ops.GetEngine().tAll.size(), 1u) << "the sets are built even with nothing to restore";

    TrainSeqMgr& seqs = ops.GetTrainSeqMgr();
    for (int id : {1, 2}) {
        auto& row = static_cast<TrainSeq&>(*seqs.AddNewRow());
        row.id = id;
        row.trainName = "Job " + IntToStr(id);
    }
    // The ids 1 and 2 are also the positions counted from 1, so the second job is meant either
    // way.
    seqs.SetActiveRow(2);
    ops.GetEngine().nSwitchlistNo = 5;
    ops.SavePlacement();
    ASSERT_TRUE(ops.HasSavedPlacement());
    // Everything the placement should bring back is moved away first. The engine is also set up
    // for the first job, so "Job 2" at the end can only come from the restore setting up the train
    // again.
    ops.GetEngine().nSwitchlistNo = 9;
    seqs.SetActiveRow(1);
    ops.GetEngine().SetupActiveTrain(false);
    // The failure text shows the first line of the report, and only when there is one, since an
    // empty report has no cell to read.
    EXPECT_TRUE(ops.RestoreSavedPlacement(report))
        << (report.GetRowCount() ? report.GetAt(0, 0) + " " + report.GetAt(0, 1) : CString());
    EXPECT_EQ(ops.GetEngine().nSwitchlistNo, 5);
    EXPECT_EQ(seqs.GetActiveRow(), 2);
    EXPECT_EQ(ops.GetEngine().sSchJob, "Job 2") << "the engine follows the restored sequence";
}

TEST(AdvOpsMgr, OutputLinesAreFormattedCutAndLoggedOnlyInDeveloperMode)
{
    OpsRecorder rec;
    ScopedModelServices scoped(rec);
    // A reference into the shared settings, not a copy, so the old value is kept and put back for
    // the tests that follow.
    SettingEntry& dev = GetSettings()[SettingNo::AdvOpsDevMode];
    const CString saved = dev.value;
    dev.value = "0";
    // Dropped, since developer mode is off. Four lines are sent in this test and three arrive:
    // plain output passes in both modes.
    OpsLogPrintf("---- GET CAR LISTS %d", 3);
    OpsPrint("Switchlist %d: %s", 4, "done");
    dev.value = "1";
    OpsLogPrintf("---- GET CAR LISTS %d", 3);
    // Longer than a line may be: of the 5000 characters the first 4095 are kept, and the rest are
    // cut without a second line.
    const std::string longText(5000, 'x');
    OpsPrint("%s", longText.c_str());
    // Put back before the first check that can end the test, so a failure does not leave developer
    // mode on.
    dev.value = saved;
    ASSERT_EQ(rec.lines.size(), 3u);
    EXPECT_EQ(rec.lines[0], "Switchlist 4: done");
    EXPECT_EQ(rec.lines[1], "---- GET CAR LISTS 3");
    EXPECT_EQ(rec.lines[2].GetLength(), 4095);
}

TEST(AdvOpsMgr, CarXTimerTakesTheSettingsSeconds)
{
    OpsRecorder rec;
    ScopedModelServices scoped(rec);
    SettingEntry& secs = GetSettings()[SettingNo::CarXDurationSecs];
    const CString saved = secs.value;
    // Zero, a text that is no number and a negative value start no timer at all. Only "3" does,
    // and as the timer takes milliseconds it is recorded as 3000.
    for (const char* text : {"0", "soon", "-2", "3"}) {
        secs.value = text;
        StartCarXTimer();
    }
    secs.value = saved;
    EXPECT_EQ(rec.timers, (std::vector<int>{3000}));
}

TEST(AdvOpsMgr, TheElementIsWrittenInOrderAndReadsBackWhole)
{
    ScopedTestHome home;
    Layout layout;
    AdvOpsMgr& ops = *layout.GetAdvOpsMgr();
    QXElement in;
    // The intro has one CR LF and one bare LF. The CR is written as a character reference because
    // an XML parser turns a literal CR LF into LF. The notes have only a bare LF, which reading
    // expands to CR LF.
    ASSERT_TRUE(in.ParseString(
        "<advops ShowOCOnOpen=\"yes\" ZoomOnOpen=\"\">"
        "<industries><other id=\"2\" Industry=\"Mill\"/></industries>"
        "<trainseqs active_row=\"1\"><tseq id=\"1\" TrainName=\"Local\" StartAt=\"West\"/></trainseqs>"
        "<swrows><sw id=\"4\" Car_ID=\"12\" SR_ID=\"2\" Car=\"ignored\"/></swrows>"
        "<ao_settings ncarstopull=\"6\" tspotsvacant=\"Mill,Depot\"/>"
        "<intro>a&#13;\nb\nc</intro><notes>one\ntwo</notes></advops>"));
    // True reads from the element into the manager, false writes the other way.
    ops.ExchangeXml(in, true);
    EXPECT_FALSE(ops.GetShowOnOpen()) << "a value other than 1 is off";
    EXPECT_TRUE(ops.GetZoomOnOpen()) << "an empty value leaves the switch";
    EXPECT_EQ(ops.GetIntro(), "a\r\nb\nc") << "a text with a CR LF is kept as it is";
    EXPECT_EQ(ops.GetNotes(), "one\r\ntwo");
    EXPECT_EQ(ops.GetSRDefMgr().GetCount(), 1) << "any tag is a row";
    EXPECT_EQ(ops.GetSwRowMgr().Row(0).id, 4);
    EXPECT_EQ(ops.GetSwRowMgr().Row(0).carNumber, 12);
    EXPECT_EQ(ops.GetSwRowMgr().Row(0).industryRow, 2);

    // The text contains the very mark that ends a CDATA section, along with characters that are
    // markup elsewhere, so a section written in one piece would break off after "end".
    ops.SetNotes("end ]]> of <notes> & more");
    QXElement out("advops", CString());
    ops.ExchangeXml(out, false);
    // The input had no locations, yet the element is written, in its fixed place.
    EXPECT_EQ(ChildNames(out), (std::vector<CString>{"industries", "locations", "trainseqs",
                                                     "swrows", "ao_settings", "intro", "notes"}));
    EXPECT_EQ(out.GetAttr("ShowOCOnOpen"), "0");
    // A switch that is on is not written, and a missing attribute reads as an empty text.
    EXPECT_EQ(out.GetAttr("ZoomOnOpen"), "");
    std::vector<CString> settings;
    for (const auto& a : out.FindChild("ao_settings")->m_attrs)
        settings.push_back(CString(a.first));
    EXPECT_EQ(settings, (std::vector<CString>{"ncarstopull", "bridgemin", "bridgemax", "switchlistno",
                                              "carsbridge", "tspotsvacant", "cpickuplist",
                                              "crouted"}));

    Layout again;
    QXElement reparsed;
    // Goes through the text form and not through the element itself, so that escaping and line
    // ends are put to the test too.
    ASSERT_TRUE(reparsed.ParseString(out.ToXmlString()));
    AdvOpsMgr& back = *again.GetAdvOpsMgr();
    back.ExchangeXml(reparsed, true);
    EXPECT_EQ(back.GetNotes(), "end ]]> of <notes> & more") << "the CDATA section is split";
    // The file's parser gives CR LF back as LF, so the line ends come back whole.
    EXPECT_EQ(back.GetIntro(), "a\r\nb\r\nc");
    EXPECT_FALSE(back.GetShowOnOpen());
    EXPECT_EQ(back.GetTrainSeqMgr().GetActiveRow(), 1);
    EXPECT_EQ(back.GetTrainSeqMgr().Row(0).GetField("StartAt"), "West");
    EXPECT_EQ(back.GetSwRowMgr().Row(0).carNumber, 12);
    EXPECT_EQ(back.GetEngine().nCarsToPull, 6);
    EXPECT_EQ(back.GetEngine().tSpotsvacant.ToCommaList(), "Mill,Depot");

    // A new manager has both switches on, so it also shows the defaults: a file without the
    // attributes reads as on.
    QXElement both("advops", CString());
    Layout fresh;
    fresh.GetAdvOpsMgr()->ExchangeXml(both, false);
    EXPECT_TRUE(both.m_attrs.empty()) << "both switches on: no attributes";
}

// Runs through both ways of writing a variable: the Value field of a grid row, and SetVariable by
// name.
TEST(AdvOpsMgr, VariablesComeFromTheBuiltInListAndTheEngine)
{
    OpsRecorder rec;
    ScopedModelServices scoped(rec);
    ScopedTestHome home;
    Layout layout;
    SetCurrentLayout(&layout);
    AdvOpsMgr& ops = *layout.GetAdvOpsMgr();
    // Added before the layout is opened, because tAll is expected to hold this label afterwards.
    ops.GetTrackLocnMgr().Append(TrackLocn::MakeFromValues("Yard", "Yard", 1));
    ops.OnLayoutOpened();
    AOVarMgr& vars = ops.GetVarMgr();
    ASSERT_EQ(vars.GetCount(), 43);
    // Collected in table order, so the comparison checks the order of the editable rows as well as
    // their names.
    std::vector<CString> editable;
    for (int i = 0; i < 43; ++i) {
        EXPECT_EQ(vars.Row(i).id, i + 1);
        if (vars.Row(i).GetField("Editable") == "Y")
            editable.push_back(vars.Row(i).name);
    }
    EXPECT_EQ(editable, (std::vector<CString>{"nCarstopull", "nMaxbridge", "nMinbridge",
                                              "tSpotsvacant"}));
    EXPECT_EQ(vars.Row(0).name, "AARlist");
    EXPECT_EQ(vars.Row(42).name, "tYards");

    const int spots = vars.FindIndexByField("Name", "tSpotsvacant");
    // The row stores no value of its own: the write goes to the engine and the read comes back
    // from it. The quotes keep "A, B" as one label, so there are two and not three, and they are
    // put back on reading.
    vars.Row(spots).SetField("Value", "Mill,\"A, B\"");
    EXPECT_EQ(ops.GetEngine().tSpotsvacant.ToVector(), (StringVector{"Mill", "A, B"}));
    EXPECT_EQ(vars.Row(spots).GetField("Value"), "Mill,\"A, B\"");
    const int all = vars.FindIndexByField("Name", "tAll");
    EXPECT_EQ(vars.Row(all).GetField("Value"), "Yard");
    vars.Row(all).SetField("Value", "Other");
    EXPECT_EQ(vars.Row(all).GetField("Value"), "Yard") << "sets are not written";

    EXPECT_TRUE(ops.SetVariable("ncarstopull", "12"));
    EXPECT_EQ(ops.GetEngine().nCarsToPull, 12);
    // A set is refused with false, where the grid's field above just leaves it as it was.
    EXPECT_FALSE(ops.SetVariable("cAll", "x"));
    // This name is none of the 43 rows, so it is handled apart from the table and sets the active
    // row of the train sequences.
    EXPECT_TRUE(ops.SetVariable("ActiveTrainRow", "3"));
    EXPECT_EQ(ops.GetTrainSeqMgr().GetActiveRow(), 3);
    // Two posts for the two accepted calls; the refused one and the writes through the grid rows
    // add none.
    EXPECT_EQ(rec.posted, (std::vector<int>{33345, 33345}));

    // "0" and an empty text make the row read-only, any other text makes it editable. The last
    // case shows that the mark can also be cleared again.
    for (const auto& [text, readOnly] : {std::pair{"0", true}, {"", true}, {"yes", false}}) {
        vars.Row(0).SetField("Editable", text);
        EXPECT_EQ((vars.Row(0).flags & 1) != 0, readOnly) << '"' << text << '"';
    }
    SetCurrentLayout(nullptr);
}

namespace {

// The written form serves as a fingerprint: two managers with equal texts agree in all that is
// saved. The current index, the frozen mark and the saved placement are checked on their own.
CString OpsXml(AdvOpsMgr& ops)
{
    QXElement out("advops", CString());
    ops.ExchangeXml(out, false);
    return out.ToXmlString();
}

} // namespace

// The operations window keeps a copy to go back to: the copy is whole and
// its own, and assigning it back gives the data as it was, with rows that
// answer to the layout's own managers once the copy is gone.
TEST(AdvOpsMgr, CopiesAreDeepAndAssignBackWhole)
{
    ScopedTestHome home;
    Layout layout;
    AdvOpsMgr& ops = WithCarInTheYard(layout);
    QXElement in;
    ASSERT_TRUE(in.ParseString(
        "<advops ZoomOnOpen=\"0\">"
        "<industries><ind id=\"1\" Industry=\"Mill\" AAR=\"XM\" S__R=\"R\"/>"
        "<ind id=\"2\" Industry=\"Yard\" AAR=\"FB\"/></industries>"
        "<locations><loc id=\"1\" track=\"Yard\" class=\"class yard\"/></locations>"
        "<trainseqs active_row=\"2\"><tseq id=\"1\" TrainName=\"Local\" StartAt=\"West\" "
        "Visits=\"Mill,Yard\"/><tseq id=\"2\" TrainName=\"Turn\"/></trainseqs>"
        "<swrows><sw id=\"1\" Car_ID=\"2\" SR_ID=\"1\"/></swrows>"
        "<ao_settings ncarstopull=\"6\" switchlistno=\"3\" tspotsvacant=\"Mill,Mill\"/>"
        "<intro>Welcome</intro></advops>"));
    ops.ExchangeXml(in, true);
    // Taken with switchlist 3, the number that must come back at the very end. The index and
    // frozen mark set next differ from a new manager's, so a copy that left them out would show.
    ops.SavePlacement();
    ops.GetSRDefMgr().SetCurIndex(1);
    ops.GetTrackLocnMgr().GetIdSet().SetFrozen(true);
    const CString original = OpsXml(ops);

    // Held by pointer so it can be deleted before the rows of the original are checked.
    auto snapshot = std::make_unique<AdvOpsMgr>(ops);
    // The copy refers to the same layout and does not bring one of its own.
    EXPECT_EQ(snapshot->GetLayout(), &layout);
    EXPECT_EQ(OpsXml(*snapshot), original);
    EXPECT_EQ(snapshot->GetSRDefMgr().GetCurIndex(), 1);
    EXPECT_TRUE(snapshot->GetTrackLocnMgr().GetIdSet().IsFrozen());
    EXPECT_TRUE(snapshot->GetSwRowMgr().GetIdSet().Contains(1));
    EXPECT_EQ(snapshot->GetTrainSeqMgr().GetActiveRow(), 2);
    EXPECT_FALSE(snapshot->GetZoomOnOpen());
    ASSERT_TRUE(snapshot->HasSavedPlacement());

    // Changes on either side stay on that side.
    snapshot->GetSRDefMgr().Row(0).SetField("AAR", "TA");
    snapshot->GetTrainSeqMgr().Row(0).SetField("StartAt", "East");
    snapshot->GetEngine().tSpotsvacant.SetFromCommaList("Depot");
    EXPECT_EQ(OpsXml(ops), original);
    ops.GetSRDefMgr().Row(1).SetField("Industry", "Depot");
    ops.GetTrainSeqMgr().Row(0).SetField("Visits", "Depot");
    ops.GetTrainSeqMgr().SetActiveRow(1);
    ops.GetEngine().nSwitchlistNo = 9;
    // Emptying a whole grid on one side shows that the rows themselves are separate, not just the
    // lists that hold them.
    ops.GetSwRowMgr().Clear();
    ops.SetIntro("Changed");
    CStringMatrix report;
    ops.SavePlacement(); // a placement of its own, with switchlist 9
    EXPECT_EQ(snapshot->GetSRDefMgr().Row(1).GetName(), "Yard");
    EXPECT_EQ(snapshot->GetTrainSeqMgr().Row(0).GetField("Visits"), "Mill,Yard");
    EXPECT_EQ(snapshot->GetEngine().nSwitchlistNo, 3);
    EXPECT_EQ(snapshot->GetIntro(), "Welcome");
    // Its rows ask their own manager which train is active.
    EXPECT_EQ(snapshot->GetTrainSeqMgr().Row(1).GetField("Active"), "X");
    EXPECT_EQ(ops.GetTrainSeqMgr().Row(0).GetField("Active"), "X");

    // Cancel: the copy goes back, then is deleted.
    snapshot->GetSRDefMgr().Row(0).SetField("AAR", "XM");
    snapshot->GetTrainSeqMgr().Row(0).SetField("StartAt", "West");
    snapshot->GetEngine().tSpotsvacant.SetFromCommaList("Mill,Mill");
    ops = *snapshot;
    snapshot.reset();
    EXPECT_EQ(OpsXml(ops), original);
    EXPECT_EQ(ops.GetSRDefMgr().GetCurIndex(), 1);
    // Assignment replaces the contents and not the manager objects, so pointers the layout hands
    // out stay valid.
    EXPECT_EQ(layout.GetSRDefMgr(), &ops.GetSRDefMgr());
    // Each row points to its manager. A pointer carried over from the copy would now lead to a
    // deleted object, so all four grids are checked row by row.
    for (IObjManager* mgr : std::initializer_list<IObjManager*>{
             &ops.GetSRDefMgr(), &ops.GetTrackLocnMgr(), &ops.GetTrainSeqMgr(), &ops.GetSwRowMgr()})
        for (int i = 0; i < mgr->GetCount(); ++i)
            EXPECT_EQ(mgr->GetAt(i).manager, mgr) << mgr->GetXmlTag();
    EXPECT_EQ(ops.GetTrainSeqMgr().Row(1).GetField("Active"), "X");
    // Set to 0 so that the 3 can only come from the placement. Had the original kept its own later
    // one, it would be 9.
    ops.GetEngine().nSwitchlistNo = 0;
    ASSERT_TRUE(ops.RestoreSavedPlacement(report));
    EXPECT_EQ(ops.GetEngine().nSwitchlistNo, 3) << "the placement saved with the copy";
    // An assignment that cleared the target before reading the source would lose all rows here.
    ops = ops; // assigning to itself changes nothing
    EXPECT_EQ(OpsXml(ops), original);
}

} // namespace adv_ops_mgr_test
