// The layout-wide, script and operations commands driven as menu commands
// through the document: their enabling rules, Save with its Save As cases
// and the layout id, situation files written and read back, the script
// commands and the command box, and what each asks of the dialogs and
// engines that stand behind the services.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/frame.h>

#include "doc/DocTestFixture.h"
#include "doc/LayoutCommands.h"
#include "doc/RunCommands.h"
#include "doc/TrainOpsServices.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/InputDlg.h"
#include "kit/ModalRun.h"
#include "script/TScriptMgr.h"
#include "track/Jxn.h"
#include "track/TrackFixtures.h"
#include "track/Turntable.h"
#include "trains/Car.h"
#include "trains/TrainPlacement.h"
#include "view/DisplayFlags.h"

using namespace doctest;

namespace {

// Runs menu commands by number against an open document and checks the document, the files written
// and a log of what was asked of the services. Services stands in for three service interfaces at
// once: it writes requests into one log and answers from fields that a test sets before it runs
// the command. LayoutCommandsTest opens layouts and makes trains and scripts; OpenLayout empties
// the log, so only later requests count. SituationTest adds a switch and a turntable whose
// positions are saved and restored. Message boxes are answered beforehand through boxes, and file
// dialogs through services.answers.
enum : int {
    kSave = wxID_SAVE,
    kProperties = 32818,
    kExport = 33065,
    kPublish = 33059,
    // The module manager test also spells this number out in its expected log, as "post 33423", so
    // the two have to change together.
    kModules = 33423,
    kRestorePositions = 366,
    kSavePositions = 367,
    kClearRewind = 368,
    kSetRewindQuietly = 354,
    kSetRewind = 33025,
    kRecord = 33022,
    kPlay = 32994,
    kStop = 32995,
    kRewind = 32996,
    kEditScript = 32997,
    kRemoveScript = 33040,
    kCommandBox = 33597,
    kFirstSwitchlist = 33638,
    kNextSwitchlist = 33047,
    kTrainGenerator = 32936,
};

// Writes down, in order, what the commands ask of the windows and engines
// that are not built, and answers their dialogs from its fields.
struct Services : Recorder, LayoutCommandServices, TrainOpsServices, RunCommandServices {
    // Each setter hands back the services that were in place, to be restored later. The three
    // fields that keep them are declared last, so the log and the answers already exist when the
    // first interface is registered.
    Services()
        : m_prevLayout(SetLayoutCommandServices(this)), m_prevOps(SetTrainOpsServices(this)),
          m_prevRun(SetRunCommandServices(this))
    {}
    ~Services() override
    {
        // Without this, commands run after the test would call into a destroyed object.
        SetLayoutCommandServices(m_prevLayout);
        SetTrainOpsServices(m_prevOps);
        SetRunCommandServices(m_prevRun);
    }
    // All three interfaces write to the same log, so a test can check the order of requests across
    // them.
    void Note(const std::string& text) { log.push_back(text); }

    // --- the shell
    void PostMainCommand(int id) override { Note("post " + std::to_string(id)); }
    // Logged with another word than a posted command, because the tests tell the two apart: the
    // first switchlist sends the active engine command and the next one posts it.
    void SendMainCommand(int id) override { Note("send " + std::to_string(id)); }
    void ShowCarMonitor(bool) override { Note("car monitor"); }

    // --- layout commands
    bool RunExportWizard(CKZMDoc&) override
    {
        Note("wizard");
        return finish;
    }
    void ExportLayoutImage(CKZMDoc&) override { Note("export"); }
    void RunPublishDialog(CKZMDoc&) override { Note("publish"); }
    bool RunModuleManagerDialog(CKZMDoc&) override
    {
        Note("modules dialog");
        return ok;
    }
    void ArrangeModules(CKZMDoc&) override { Note("arrange"); }
    // Leaves no entry in the log, so the expected logs of the module tests do not show that the
    // question was asked.
    bool HasOverlappingModules(CKZMDoc&) override { return overlap; }
    void BuildLayoutFromModules(CKZMDoc&) override { Note("build"); }
    void RunApplicationModuleManager() override
    {
        Note("app modules");
        // Plays an application command that finds the very layout it was called from, by entering
        // RunModuleManager again. The log then shows whether the second call ends or goes round
        // once more.
        if (appFindsAgain)
            RunModuleManager(*appFindsAgain);
    }
    void SaveRewindPoint(CKZMDoc&, bool quietly) override
    {
        Note(quietly ? "rewind quietly" : "rewind");
    }
    wxWindow* CreateScriptEditor(CKZMDoc&, Train&, TScript&) override
    {
        Note("editor made");
        // The frame stays owned by this object and the caller gets a plain pointer. A second call
        // deletes the earlier frame, so a test clears script->editor before it asks for a new one.
        editor = std::make_unique<wxFrame>(nullptr, wxID_ANY, "editor");
        return editor.get();
    }
    void RunImmediate(CKZMDoc&, const CString& command) override { Note("run " + command.str()); }
    void LogOps(const CString& text) override { Note("log " + text.str()); }
    void SetUpExcludedCars(Layout&) override { Note("xo cars"); }
    void RunAgent(Layout&) override { Note("agent"); }
    void GenerateSwitchlist(Layout&) override { Note("switchlist"); }
    void SaveOpsPlacement(Layout&) override { Note("save placement"); }
    bool GetSwitchlistEngine(Layout&, CString& label, CString& name) override
    {
        // The switchlist test gives this label to the leading car of one train, and expects that
        // train to be selected and renamed to the name below.
        label = "21";
        name = "Local";
        return true;
    }
    bool RunTrainGenerator(Layout&) override
    {
        Note("generator");
        return ok;
    }

    // --- the recorder and the run of every layout
    bool IsRecording() override { return recording; }
    bool SaveRewindForNewScript(CKZMDoc&) override
    {
        Note("rewind for new");
        return ok;
    }
    TScript* BeginNewScript(CKZMDoc& doc, Train& train) override
    {
        Note("new script");
        // Makes a real script and links it to the train, because the command and the tests look
        // for it afterwards with FindScriptOfTrain.
        TScriptMgr& scripts = doc.GetLayout().GetScripts();
        const int id = scripts.AddScript(TScript(&scripts));
        scripts.LinkTrainScript(&train, id, false);
        return scripts.FindById(id);
    }
    void StartRecording(TScript*) override { Note("record"); }
    void StopAll() override { Note("stop all"); }
    void StartAll() override { Note("start all"); }
    void RewindAll() override { Note("rewind all"); }
    // Counted instead of logged: the test asks only for at least one update, and the exact logs
    // stay free of it.
    void UpdateCarMonitor() override { ++opsCounts; }
    CString GetActiveEngineLabel(Layout&) override { return sequenceEngine; }

    std::vector<std::string> log;
    bool finish = true;
    // One answer for three questions: the module dialog, the train generator, and whether to keep
    // a rewind point before a new script.
    bool ok = true;
    bool overlap = false;
    bool recording = false;
    int opsCounts = 0;
    CKZMDoc* appFindsAgain = nullptr; // the layout the application's command finds
    CString sequenceEngine;
    std::unique_ptr<wxFrame> editor;
    LayoutCommandServices* m_prevLayout;
    TrainOpsServices* m_prevOps;
    RunCommandServices* m_prevRun;
};

using Log = std::vector<std::string>;

// The services are a member, so they are in place before SetUp runs and are taken away only after
// TearDown.
class LayoutCommandsTest : public DocTest {
protected:
    void Run(int id)
    {
        RunCommand(*doc, id);
        // Lets posted events run before the test looks at the result.
        Pump();
    }
    // Asks for the command's enabled state without running the command.
    bool Enabled(int id) { return UpdateCommand(*doc, id).enabled; }
    Layout& TheLayout() { return doc->GetLayout(); }
    // The fixture's layout, opened and started; nothing asked so far counts.
    CKZMDoc* OpenLayout(const char* name)
    {
        CKZMDoc* opened = OpenActive(name);
        // A document that has already started must not be started a second time. If opening
        // failed, null is returned and the test's own assertion reports it.
        if (opened && !opened->IsStarted())
            opened->DeferredStart();
        Pump();
        // Cleared after pumping, so that requests made by the start itself are dropped too.
        services.log.clear();
        return opened;
    }
    // Needs a layout with at least one track, so it cannot be used on a document from New.
    int FirstTrack() { return TheLayout().GetTracks().GetTrackList().GetAt(0)->id; }
    // A selected train of an engine and a boxcar on the first track.
    Train* AddSelectedTrain()
    {
        Train* train = AddTrainOfCars(TheLayout(), 1, {21, 22}, FirstTrack(), 500);
        train->GetCars()[0].SetKind(0);
        train->GetCars()[1].SetKind(8);
        // The kinds are changed after the train was put together, so whatever it remembered about
        // its engine has to be worked out again.
        train->InvalidateEngineCache();
        TheLayout().GetTrains().SelectTrain(train);
        return train;
    }
    // A script with the text, linked to the train.
    TScript* GiveScript(Train& train, const char* text)
    {
        TScriptMgr& scripts = TheLayout().GetScripts();
        const int id = scripts.AddScript(TScript(&scripts, text));
        scripts.LinkTrainScript(&train, id, false);
        // AddScript was given a temporary, so the script that the manager holds is fetched by its
        // number.
        return scripts.FindById(id);
    }

    Services services;
    CKZMDoc* doc = nullptr;
};

} // namespace

// --- enabling

TEST_F(LayoutCommandsTest, EveryCommandFollowsItsEnablingRule)
{
    struct State {
        const char* what;
        bool content; // the layout is not empty
        bool train;   // a selected train with an engine
        bool cut;     // a selected train without one
        bool script;  // the train has a stopped script
        bool recording;
        bool atRewind; // the trains stand at a rewind point with a placement
    };
    const State states[] = {
        {"empty layout", false, false, false, false, false, false},
        {"engine with a script", true, true, false, true, false, true},
        {"recording", true, true, false, true, true, false},
        {"a cut without a script", true, false, true, false, false, false},
    };
    struct Rule {
        int id;
        // One value for each entry of states, in the same order. A new state needs a new column in
        // every rule and a higher loop limit.
        bool expected[4];
    };
    // Read a row across the states. Record is {false, true, true, false}: off without a train, on
    // with an engine, still on while recording because it then stops, and off for a cut. Setting
    // the rewind point is off only in the second state, where the trains already stand at one.
    const Rule rules[] = {
        {kSave, {true, true, true, true}},         {kProperties, {true, true, true, true}},
        {kExport, {false, true, true, true}},      {kPublish, {false, true, true, true}},
        {kModules, {true, true, true, true}},      {kSetRewind, {true, false, true, true}},
        {kRecord, {false, true, true, false}},     {kStop, {false, false, true, false}},
        {kPlay, {false, true, false, false}},      {kRewind, {false, true, false, false}},
        {kEditScript, {false, true, true, false}}, {kRemoveScript, {false, true, true, false}},
        {kCommandBox, {true, true, true, true}},   {kFirstSwitchlist, {true, true, true, true}},
    };
    for (int s = 0; s < 4; ++s) {
        const State& state = states[s];
        SCOPED_TRACE(state.what);
        // Each state gets a document of its own, so nothing carries over from the state before.
        // New gives the empty layout.
        doc = state.content ? OpenLayout("Rules") : New();
        ASSERT_NE(doc, nullptr);
        if (state.train || state.cut) {
            Train* train = AddSelectedTrain();
            if (state.cut) {
                // Turning the engine into a second boxcar leaves a selected train without an
                // engine.
                train->GetCars()[0].SetKind(8);
                train->InvalidateEngineCache();
            }
            if (state.script)
                GiveScript(*train, "WAIT 1");
        }
        services.recording = state.recording;
        RewindPoint& rewind = TheLayout().GetScripts().GetRewindPoint();
        if (state.atRewind) {
            // A placement has to be saved first; the flag set below only says that the trains
            // stand where it put them.
            rewind.Save(false, false, false, false);
            ASSERT_TRUE(rewind.HasSaved());
        }
        rewind.SetTrainsInPlace(state.atRewind);
        for (const Rule& rule : rules)
            EXPECT_EQ(Enabled(rule.id), rule.expected[s]) << rule.id;
        // Marked unmodified so that closing does not stop to ask about saving.
        doc->Modify(false);
        Manager().CloseDocuments(true);
        Pump();
    }
}

// --- Save

TEST_F(LayoutCommandsTest, SaveWritesALayoutFileAndLeavesTheRestToSaveAs)
{
    struct Case {
        const char* what;
        const char* fileName; // the document's path in the test folder; empty for none
        bool readOnly;
        bool written;
    };
    // Only the first two are written in place. The second shows that the extension is compared
    // without regard to case; the others fail for being read-only, for a foreign extension and for
    // having no file.
    const Case cases[] = {
        {"a layout file", "plain.kzm", false, true},
        {"the extension in capitals", "caps.KZM", false, true},
        {"a read-only layout", "kept.kzm", true, false},
        {"opened from a picture", "picture.jpg", false, false},
        {"never saved", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc = OpenLayout("Saving");
        ASSERT_NE(doc, nullptr);
        // For the document never saved this is just a name that must not turn up in the folder.
        const fs::path target = dir.Path() / (*c.fileName ? c.fileName : "none");
        // An old file under this name would make the check for existence pass without a save.
        fs::remove(target);
        doc->SetFilename(*c.fileName ? wxString::FromUTF8(target.string()) : wxString("unnamed1"));
        TheLayout().SetReadOnly(c.readOnly);
        doc->Modify(true);
        // Cleared last, so that only what Save itself reports and asks is compared below.
        services.log.clear();
        services.status.clear();
        FrameCommand(kSave); // as the File menu sends it
        EXPECT_EQ(fs::exists(target), c.written);
        if (c.written) {
            EXPECT_FALSE(doc->IsModified());
            EXPECT_TRUE(services.StatusContains("File saved at"));
            EXPECT_TRUE(services.StatusContains(target.string().c_str()));
            EXPECT_TRUE(services.log.empty());
        } else {
            // Save does not open the dialog itself but posts Save As to the frame, and that is the
            // single request allowed here.
            EXPECT_EQ(services.log, Log{"post " + std::to_string(wxID_SAVEAS)});
            // Nothing is reported saved before Save As has saved.
            EXPECT_FALSE(services.StatusContains("File saved at"));
        }
        doc->Modify(false);
        Manager().CloseDocuments(true);
        Pump();
    }
}

TEST_F(LayoutCommandsTest, SaveGivesALinkedLayoutWithoutIdTheFirstFreeOne)
{
    struct Case {
        const char* what;
        bool linked;
        const char* id;  // the layout's own id before saving
        int othersTaken; // other open layouts hold YA1 up to this
        const char* expected;
    };
    // With YA1 and YA2 held elsewhere the layout gets YA3. With YA1 to YA98 held it gets YA00. A
    // layout without links stays without an id, and an id it already has is kept.
    const Case cases[] = {
        {"free", true, "", 0, "YA1"},        {"two taken", true, "", 2, "YA3"},
        {"all taken", true, "", 98, "YA00"}, {"not linked", false, "", 0, ""},
        {"has one", true, "QQ7", 0, "QQ7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path p = dir.Path() / "yard.kzm";
        MakeLayoutFile(dir.Path() / "first.kzm", "Other", "OT1"); // the link's target
        MakeLayoutFile(p, "yard", "", c.linked);
        doc = Open(p);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(TheLayout().GetTracks().GetLinkedTracks().empty(), !c.linked);
        TheLayout().SetIdentifier(c.id); // opening gave it one
        std::vector<std::unique_ptr<CKZMDoc>> others;
        for (int n = 1; n <= c.othersTaken; ++n) {
            auto other = std::make_unique<CKZMDoc>();
            // Every second id is in small letters. In the case with two taken, the other layouts
            // hold YA1 and ya2, and the expected YA3 shows that ya2 counts as taken.
            other->GetLayout().SetIdentifier(CString(n % 2 ? "YA" : "ya") + IntToStr(n));
            // Being in the manager's list is what makes these count as open layouts; they need no
            // view.
            Manager().AddDocument(other.get());
            others.push_back(std::move(other));
        }
        Run(kSave);
        EXPECT_EQ(TheLayout().GetIdentifier(), c.expected);
        // The id must have reached the file too, not just the layout in memory. An empty id has
        // nothing to look for.
        if (*c.expected)
            EXPECT_NE(ReadAll(p).find(std::string("\"") + c.expected + "\""), std::string::npos);
        // The unique_ptrs own these documents, so they leave the manager's list before
        // CloseDocuments would close them as its own.
        for (auto& other : others)
            Manager().RemoveDocument(other.get());
        doc->Modify(false);
        Manager().CloseDocuments(true);
        Pump();
    }
}

// --- situation files

namespace {

// Starts each test from one known situation: switch on route 1, table turned east, one selected
// train. The tests then move things away from it, or try to, and compare.
class SituationTest : public LayoutCommandsTest {
protected:
    // The fixture layout with a switch beyond its second junction, a
    // turntable lined up east and a train on the first track.
    void SetUp() override
    {
        LayoutCommandsTest::SetUp();
        doc = OpenLayout("Sit");
        ASSERT_NE(doc, nullptr);
        Tracks& t = TheLayout().GetTracks();
        // This junction already joins the fixture's two tracks; the track added next makes it a
        // switch with a second route.
        switchJxn = t.GetJxnList().GetAt(1)->id;
        AddTrack(t, switchJxn, AddJxn(t, 1700, 900));
        // The ends of the table's own track lie 354 units across and 354 down from the centre
        // (3000, 1500), which is about 500 away, the table's radius. Lying diagonally, it meets
        // neither east nor west until it is turned.
        const int s = AddJxn(t, 2646, 1146), e = AddJxn(t, 3354, 1854);
        table = dynamic_cast<Turntable*>(
            t.GetCtrList().GetAt(t.NewTurntable(3000, 1500, 500, AddTrack(t, s, e))));
        ASSERT_NE(table, nullptr);
        // East and west lie exactly 500 units from the centre, on the rim, where a track can meet
        // the table.
        east = AddJxn(t, 3500, 1500);
        west = AddJxn(t, 2500, 1500);
        eastTrack = AddTrack(t, east, AddJxn(t, 4500, 1500));
        AddTrack(t, west, AddJxn(t, 1500, 1500));
        t.RebuildAllJxnLinks();
        // The order matters: the table finds its links from the rebuilt junctions, and only then
        // can it be turned to one of them.
        table->ResolveLinks();
        table->TurnToJxn(east);
        ASSERT_GE(t.FindJxn(switchJxn)->GetLinkCount(), 3);
        t.FindJxn(switchJxn)->SetCurrentRoute(1);
        AddSelectedTrain();
    }
    int AlignedTrack()
    {
        int a = 0, b = 0;
        // Only the first of the two tracks is used. It is the east track after a turn to the east
        // and must be another after a turn to the west.
        table->GetAlignedTracks(a, b);
        return a;
    }
    // Every car's number, track and distance, in list order.
    std::vector<std::array<int, 3>> Stands()
    {
        std::vector<std::array<int, 3>> out;
        Trains& trains = TheLayout().GetTrains();
        for (int i = 0; i < trains.GetCount(); ++i)
            for (const Car& c : trains.GetTrainAt(i)->GetCars())
                out.push_back({c.id, c.GetPos().GetTrackNumber(), c.GetPos().GetDistFromStart()});
        return out;
    }
    // Gives the trains as the text a placement would store, so that one comparison shows whether a
    // refused file changed any of it.
    CString TrainsNow()
    {
        TrainPlacement now;
        now.Capture(TheLayout().GetTrains());
        return now.GetTrainsText();
    }
    // Runs Restore on the file with the given content.
    void RestoreFrom(const std::string& content)
    {
        const fs::path p = dir.Path() / "in.xml";
        WriteAll(p, content);
        // The path is the prepared answer to the file dialog. The boxes are cleared as well, so
        // that a test can count the messages of this one restore.
        services.answers = {CString(p.string())};
        boxes.Clear();
        Run(kRestorePositions);
    }

    int switchJxn = 0;
    Turntable* table = nullptr;
    int east = 0;
    int west = 0;
    int eastTrack = 0;
};

} // namespace

TEST_F(SituationTest, PositionsGoToAFileAndComeBackFromIt)
{
    const fs::path p = dir.Path() / "mine.xml";
    const auto before = Stands();
    services.answers = {CString(p.string())};
    Run(kSavePositions);
    ASSERT_EQ(services.proposed.size(), 1u);
    // The name proposed is built from the layout's name and lies in the layout's folder.
    EXPECT_EQ(services.proposed[0], (dir.Path() / "Sit_situ1.xml").string());
    const std::string text = ReadAll(p);
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // file begins.
    EXPECT_EQ(text.rfind(XmlDeclaration().str() + "\r\n<start_positions>", 0), 0u) << text;

    // Everything moves on: the train goes, the switch and the table turn.
    Trains& trains = TheLayout().GetTrains();
    trains.RemoveTrain(trains.GetTrainAt(0), true, false);
    // Car 40 is in no saved situation. It must be gone afterwards, which shows that a restore
    // replaces the trains and does not add to them.
    AddTrainOfCars(TheLayout(), 2, {40}, eastTrack, 300);
    TheLayout().GetTracks().FindJxn(switchJxn)->SetCurrentRoute(0);
    table->TurnToJxn(west);
    // If the table had not moved, the check after the restore would pass without proving anything.
    ASSERT_NE(AlignedTrack(), eastTrack);

    services.answers = {CString(p.string())};
    services.log.clear();
    Run(kRestorePositions);
    // To open a file the dialog is offered a pattern in the folder, where saving offered a full
    // name.
    EXPECT_EQ(services.proposed.back(), (dir.Path() / "*.xml").string());
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
    EXPECT_EQ(Stands(), before);
    ASSERT_EQ(trains.GetCount(), 1);
    EXPECT_NE(trains.FindCarById(21), nullptr);
    EXPECT_EQ(trains.FindCarById(40), nullptr);
    EXPECT_EQ(TheLayout().GetTracks().FindJxn(switchJxn)->GetCurrentRoute(), 1);
    EXPECT_EQ(AlignedTrack(), eastTrack);

    // A cancelled dialog writes nothing.
    fs::remove(p);
    // With no answer prepared, the file dialog counts as cancelled.
    services.answers.clear();
    Run(kSavePositions);
    EXPECT_FALSE(fs::exists(p));
}

TEST_F(SituationTest, AFileThatIsNoSituationIsRefusedAndChangesNothing)
{
    const CString before = TrainsNow();
    // The messages separate three failures: a file without any content, a file that is no
    // situation, and a proper situation whose trains text cannot be parsed. In the last one the
    // outer XML is well formed and only the escaped text inside it is broken.
    const struct {
        const char* what;
        std::string content;
        const char* told;
    } cases[] = {
        {"no XML", "this is not < xml", "not a situation file"},
        {"another element", XmlDeclaration().str() + "\r\n<layout name=\"x\"/>",
         "not a situation file"},
        {"no trains", "<start_positions><saved_jxns>1 1</saved_jxns></start_positions>",
         "not a situation file"},
        {"broken trains", "<start_positions><trains>&lt;saved_trains</trains></start_positions>",
         "cannot be read"},
        {"an empty file", "", "Cannot read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each file, so that a route changed by one case cannot hide in the next.
        TheLayout().GetTracks().FindJxn(switchJxn)->SetCurrentRoute(1);
        RestoreFrom(c.content);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_GE(boxes.LastText().Find(c.told), 0) << boxes.LastText();
        EXPECT_EQ(TrainsNow(), before);
        EXPECT_EQ(TheLayout().GetTracks().FindJxn(switchJxn)->GetCurrentRoute(), 1);
    }
}

TEST_F(SituationTest, NumbersOutOfRangeAreReportedAndRestoreNothing)
{
    // The layout's own situation with one car number made impossible.
    const std::string own = ComposeSituationText(TheLayout());
    // The length 300000000 still fits a 32-bit integer, so it has to be refused by a check of its
    // range. The track number 99999999999 is beyond 2147483647 and does not fit at all.
    const struct {
        const char* pattern;
        const char* value;
    } cases[] = {{" len=\"[0-9]+\"", " len=\"300000000\""},
                 {" trk=\"[0-9]+\"", " trk=\"99999999999\""}};
    // Moved on since, so that a restore would show.
    Trains& trains = TheLayout().GetTrains();
    AddTrainOfCars(TheLayout(), 2, {40}, eastTrack, 300);
    TheLayout().GetTracks().FindJxn(switchJxn)->SetCurrentRoute(0);
    const CString before = TrainsNow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Only the first match is replaced, so a single number is wrong and the rest of the file
        // stays as the layout wrote it.
        const std::string bad = std::regex_replace(own, std::regex(c.pattern), c.value,
                                                   std::regex_constants::format_first_only);
        // If the pattern no longer matched the written format, the file would be a good one and
        // the test would check nothing.
        ASSERT_NE(bad, own);
        boxes.Clear();
        RestoreFrom(bad);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_GE(boxes.LastText().Find("out of range"), 0) << boxes.LastText();
        EXPECT_EQ(TrainsNow(), before);
        EXPECT_EQ(trains.GetCount(), 2);
        // The file holds route 1. Finding 0 shows that the switches were left alone as well, not
        // just the trains.
        EXPECT_EQ(TheLayout().GetTracks().FindJxn(switchJxn)->GetCurrentRoute(), 0);
    }
}

TEST_F(SituationTest, TrainsOfAnotherLayoutWhoseTracksAreMissingAreReported)
{
    Layout other;
    Tracks& t = other.GetTracks();
    int last = 0;
    // Twelve separate tracks push the last number past those of the fixture's layout; the
    // assertion below makes sure of it.
    for (int n = 0; n < 12; ++n)
        last = AddTrack(t, AddJxn(t, 100, 100 + 200 * n), AddJxn(t, 2000, 100 + 200 * n));
    ASSERT_EQ(TheLayout().GetTracks().FindTrack(last), nullptr);
    Train* stranger = AddTrainOfCars(other, 5, {31}, last, 500);
    stranger->GetCars()[0].SetLabel("SP 31");
    const CString before = TrainsNow();

    RestoreFrom(ComposeSituationText(other));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const CString told = boxes.LastText();
    EXPECT_TRUE(StrStartsWith(told, "Train restore error: ")) << told;
    // The message has to name both the reason and the car, by its label, so that the user can tell
    // which car has no place.
    EXPECT_GE(told.Find("Track not found"), 0) << told;
    EXPECT_GE(told.Find("SP 31"), 0) << told;
    // Reporting the missing track is not enough: the trains that were there must still stand as
    // before.
    EXPECT_EQ(TrainsNow(), before);
}

// --- the rewind point

TEST_F(LayoutCommandsTest, RewindCommandsReachTheRewindPoint)
{
    doc = OpenLayout("Rewind");
    ASSERT_NE(doc, nullptr);
    RewindPoint& rewind = TheLayout().GetScripts().GetRewindPoint();
    // Gives the last command something to clear. The two set commands cannot do it, since their
    // service here only writes to the log.
    rewind.Save(false, false, false, false);
    ASSERT_TRUE(rewind.HasSaved());
    Run(kSetRewind);
    Run(kSetRewindQuietly);
    // The two commands reach the same service and differ only in whether it is told to be quiet.
    EXPECT_EQ(services.log, (Log{"rewind", "rewind quietly"}));
    Run(kClearRewind);
    EXPECT_FALSE(rewind.HasSaved());
}

// --- scripts

TEST_F(LayoutCommandsTest, ScriptButtonsRunTheRecorderAndTheRunOfEveryLayout)
{
    doc = OpenLayout("Scripts");
    ASSERT_NE(doc, nullptr);
    Train* train = AddSelectedTrain();
    // The cases run in this order on one layout. The fourth creates the train's script, which is
    // still there when the fifth runs and is checked after the loop.
    const struct {
        int id;
        bool recording;
        Log log;
    } cases[] = {
        {kStop, false, {"stop all"}},
        {kPlay, false, {"start all"}},
        {kRewind, false, {"rewind all"}},
        // No script yet: the rewind point first, then a new script recording.
        {kRecord, false, {"rewind for new", "new script", "record"}},
        // Recording: everything stops.
        {kRecord, true, {"stop all"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        services.recording = c.recording;
        services.log.clear();
        Run(c.id);
        EXPECT_EQ(services.log, c.log);
    }
    EXPECT_NE(TheLayout().GetScripts().FindScriptOfTrain(train), nullptr);

    // The user declines to keep the rewind point: no script is begun.
    TheLayout().GetScripts().RemoveScript(
        TheLayout().GetScripts().FindScriptOfTrain(train)->number);
    services.recording = false;
    services.ok = false;
    services.log.clear();
    Run(kRecord);
    // The log ends with the question: a refusal leads neither to a new script nor to recording.
    EXPECT_EQ(services.log, Log{"rewind for new"});
}

TEST_F(LayoutCommandsTest, EditMakesTheScriptAndItsEditorOnceAndShowsIt)
{
    doc = OpenLayout("Edit");
    ASSERT_NE(doc, nullptr);
    Train* train = AddSelectedTrain();

    services.ok = false; // the rewind point is refused: nothing is made
    Run(kEditScript);
    EXPECT_EQ(services.log, Log{"rewind for new"});
    EXPECT_EQ(TheLayout().GetScripts().FindScriptOfTrain(train), nullptr);

    services.ok = true;
    services.log.clear();
    Run(kEditScript);
    // The rewind question comes before the script is made, so a refusal, as above, leaves nothing
    // to undo.
    EXPECT_EQ(services.log, (Log{"rewind for new", "new script", "editor made"}));
    TScript* script = TheLayout().GetScripts().FindScriptOfTrain(train);
    ASSERT_NE(script, nullptr);
    ASSERT_NE(services.editor, nullptr);
    // The script remembers its window; this pointer is what lets the next command find the editor
    // and show it again.
    EXPECT_EQ(script->editor, services.editor.get());
    EXPECT_TRUE(services.editor->IsShown());

    // Hidden, it comes back: the same editor, no new script.
    services.editor->Hide();
    services.log.clear();
    Run(kEditScript);
    // An empty log means that neither the rewind question was asked nor a second script or editor
    // made.
    EXPECT_TRUE(services.log.empty());
    EXPECT_TRUE(services.editor->IsShown());

    // A new editor goes where the script's editor stood last.
    script->editor = nullptr;
    // From 40 to 440 across and from 50 to 350 down gives the size of 400 by 300 expected below.
    script->editorRect = CRect(40, 50, 440, 350);
    Run(kEditScript);
    EXPECT_EQ(services.editor->GetSize(), wxSize(400, 300));
    // The frame belongs to the services, so the script lets go of it before the services delete
    // it.
    script->editor = nullptr;
}

TEST_F(LayoutCommandsTest, RemoveAsksOnlyForAScriptWithText)
{
    doc = OpenLayout("Remove");
    ASSERT_NE(doc, nullptr);
    Train* train = AddSelectedTrain();
    TScriptMgr& scripts = TheLayout().GetScripts();

    // The train's script is the only one of the layout.
    TScript* script = GiveScript(*train, "WAIT 5");
    // The number is kept apart because the script itself is gone by the time it is looked up
    // again.
    const int id = script->number;
    boxes.Answer(IDNO);
    Run(kRemoveScript);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(),
              CString("Are you sure you want to delete script ") + IntToStr(id) + "?");
    EXPECT_NE(scripts.FindById(id), nullptr);
    boxes.Answer(IDYES);
    Run(kRemoveScript);
    EXPECT_EQ(scripts.FindById(id), nullptr);

    boxes.Clear();
    // A script without text has nothing to lose, so it must go without a question.
    const int empty = GiveScript(*train, "")->number;
    Run(kRemoveScript);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(scripts.FindById(empty), nullptr);
}

TEST_F(LayoutCommandsTest, CommandBoxKeepsItsHistoryAndRunsTheCommand)
{
    SettingGuard history(SettingNo::ScriptCmdBoxMRU);
    SettingGuard size(SettingNo::ScriptCmdBoxMRUSize);
    // The history is already full at three entries. Adding "$Horn" in front pushes "c" out and
    // leaves "$Horn|a|b".
    GetSettings()[SettingNo::ScriptCmdBoxMRU].value = "a|b|c";
    GetSettings().SetInt(SettingNo::ScriptCmdBoxMRUSize, 3);
    doc = OpenLayout("Box");
    ASSERT_NE(doc, nullptr);

    ScriptedDialogs dialogs;
    std::vector<wxString> offered;
    // Prepares the answer to the next dialog, so it has to be called before the command runs. The
    // text and the button are copied because the handler runs later; what the box offered is noted
    // before it is overwritten.
    auto enter = [&](const char* text, int button) {
        dialogs.Answer([&offered, text, button](wxDialog& d) {
            auto* combo = dynamic_cast<wxComboBox*>(d.FindWindow(IDC_INPUT_COMBO));
            ASSERT_NE(combo, nullptr);
            offered.push_back(combo->GetValue());
            combo->SetValue(text);
            ASSERT_TRUE(uitest::ClickButton(d, button));
        });
    };
    // Picks out only the commands that were run, so that other entries in the log do not disturb
    // the comparison.
    auto ran = [this] {
        Log out;
        for (const std::string& entry : services.log)
            if (entry.rfind("run ", 0) == 0)
                out.push_back(entry);
        return out;
    };
    enter("$Horn", IDOK);
    Run(kCommandBox);
    EXPECT_EQ(ran(), Log{"run $Horn"});
    EXPECT_EQ(GetSettings()[SettingNo::ScriptCmdBoxMRU].value, "$Horn|a|b");
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].title, "Script Command Prompt");

    // Cancel runs nothing and keeps the history.
    enter("forgotten", IDCANCEL);
    Run(kCommandBox);
    EXPECT_EQ(ran(), Log{"run $Horn"});
    EXPECT_EQ(GetSettings()[SettingNo::ScriptCmdBoxMRU].value, "$Horn|a|b");
    // The box opens with the newest entry: first "a", then "$Horn" once that had been run.
    EXPECT_EQ(offered, (std::vector<wxString>{"a", "$Horn"}));
}

// --- the dialogs and engines behind the commands

TEST_F(LayoutCommandsTest, ModuleManagerFollowsTheDialogAndTheOverlapAnswer)
{
    const struct {
        const char* what;
        bool content;
        bool ok;
        bool overlap;
        // Zero means that no message box is expected. No answer is then prepared, and the count
        // below must be zero.
        int answer;
        Log log;
    } cases[] = {
        {"content without modules", true, true, false, 0, {"app modules"}},
        {"cancelled", false, false, false, 0, {"modules dialog", "arrange"}},
        {"OK", false, true, false, 0, {"modules dialog", "arrange", "build"}},
        {"overlap, go on", false, true, true, IDYES, {"modules dialog", "arrange", "build"}},
        {"overlap, back to the dialog",
         false,
         true,
         true,
         IDNO,
         {"modules dialog", "arrange", "post 33423"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A layout with content but no modules goes to the application's manager; an empty one
        // gets the module dialog.
        doc = c.content ? OpenLayout("Mods") : New();
        ASSERT_NE(doc, nullptr);
        services.ok = c.ok;
        services.overlap = c.overlap;
        services.log.clear();
        boxes.Clear();
        if (c.answer)
            boxes.Answer(c.answer);
        Run(kModules);
        // The modules are arranged even after a cancel, but built only after OK. Answering no to
        // the overlap posts the command again, which brings the dialog back once the current call
        // has ended.
        EXPECT_EQ(services.log, c.log);
        EXPECT_EQ(boxes.Shown().size(), c.answer ? 1u : 0u);
        doc->Modify(false);
        Manager().CloseDocuments(true);
        Pump();
    }

    // The application's command finding the same full layout ends there.
    doc = OpenLayout("Again");
    ASSERT_NE(doc, nullptr);
    services.appFindsAgain = doc;
    services.log.clear();
    Run(kModules);
    // A single entry shows that the second entry into RunModuleManager did not call the
    // application's command again, which would go round without end.
    EXPECT_EQ(services.log, Log{"app modules"});
    services.appFindsAgain = nullptr;
}

TEST_F(LayoutCommandsTest, DialogResultsDecideWhatFollows)
{
    doc = OpenLayout("Dialogs");
    ASSERT_NE(doc, nullptr);
    services.finish = false;
    Run(kExport);
    services.finish = true;
    Run(kExport);
    Run(kPublish);
    // The first wizard was not finished, so no export follows it. The second was, and publishing
    // depends on no result.
    EXPECT_EQ(services.log, (Log{"wizard", "wizard", "export", "publish"}));

    services.ok = false;
    Run(kTrainGenerator);
    // The refused run has to come first, because nothing clears the modified flag between the two.
    EXPECT_FALSE(doc->IsModified());
    services.ok = true;
    Run(kTrainGenerator);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(LayoutCommandsTest, SwitchlistStepsRunInOrderAndShowTheActiveEngine)
{
    doc = OpenLayout("Ops");
    ASSERT_NE(doc, nullptr);
    Train* train = AddSelectedTrain();
    train->GetCars()[0].SetLabel("21");
    // Another train is selected on purpose, so that the command has to move the selection to the
    // train of the switchlist's engine.
    TheLayout().GetTrains().SelectTrain(AddTrainOfCars(TheLayout(), 2, {23}, FirstTrack(), 900));
    // Switched off first, so that finding the flag set afterwards can only come from the command.
    doc->GetFirstView()->displayFlags &= ~VF_CAR_IDS;

    Run(kFirstSwitchlist);
    const std::string active = "send " + std::to_string(ID_ACTIVE_ENGINE);
    // The positions are saved after the switchlist is made and before the active engine is shown.
    // The log is compared whole, so a step added, dropped or moved shows up here.
    const Log expected = {"log ---- PREP LAYOUT FOR FIRST SWITCHLIST",
                          "xo cars",
                          "agent",
                          "switchlist",
                          "log Saving train and switch positions",
                          "save placement",
                          active,
                          "send " + std::to_string(ID_TOOL_RUN),
                          "car monitor"};
    EXPECT_EQ(services.log, expected);
    EXPECT_EQ(doc->GetSelectedTrain(), train);
    EXPECT_EQ(train->GetName(), "Local");
    EXPECT_TRUE(doc->GetFirstView()->displayFlags & VF_CAR_IDS);

    services.log.clear();
    services.opsCounts = 0;
    Run(kNextSwitchlist);
    // The preparation and the saving of positions belong to the first switchlist only; the next
    // one makes its list and shows the engine.
    EXPECT_EQ(services.log, (Log{"switchlist", "post " + std::to_string(ID_ACTIVE_ENGINE)}));
    EXPECT_GE(services.opsCounts, 1);
}
