// The development commands: the table and its look-ups, the runner with
// its confirmation and the commands it sends, the set-up commands and the
// preparation checklist and intro texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "MessageBox.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "ops/DevCommands.h"
#include "ops/OpsReports.h"
#include "opsmodel/OpsModelFixtures.h"
#include "trains/CarKinds.h"

namespace dev_commands_test {

using namespace opsmodel;

namespace {

// The entries of sent and quietWhileSent pair up by index: the second tells whether the award
// dialog was held back at the moment that command went out. Train numbers are stored instead of
// pointers, because a train may be gone by the time a test looks.
struct SentCommands : ModelServices {
    void SendMainCommand(int id) override
    {
        sent.push_back(id);
        quietWhileSent.push_back(SuppressAwardDialog);
    }
    void SendOpsText(const CString& text) override { lines.push_back(text); }
    void OnTrainRemoving(Train& train) override { removing.push_back(train.id); }
    std::vector<int> sent;
    std::vector<bool> quietWhileSent;
    std::vector<CString> lines;
    std::vector<int> removing;
};

// Declines every confirmation until a test sets answer to true. The waits count goes up and down,
// so 0 after a command means that the cursor calls were balanced, and waitsEnded tells that there
// were some at all. Page calls with a null page are not recorded.
struct RecordingHost : DevCommandHost {
    bool ConfirmCommand(const CString& description) override
    {
        asked.push_back(description);
        return answer;
    }
    void BeginWaitCursor() override { ++waits; }
    void EndWaitCursor() override { --waits; ++waitsEnded; }
    bool EchoToScheduleBar(const CString& text) override
    {
        echoed.push_back(text);
        return true;
    }
    void MarkPagesStale(void* page, const CString& codes) override
    {
        if (page)
            marked.push_back(codes);
    }
    void ReloadSheet(void* page) override { reloads += page != nullptr; }
    bool answer = false;
    std::vector<CString> asked;
    std::vector<CString> echoed;
    std::vector<CString> marked;
    int waits = 0;
    int waitsEnded = 0;
    int reloads = 0;
};

// The engine's set-up layout: staging West, industry Mill, class yard
// YardA, interchange IntA and a sound-only track (or no tracks at all);
// the current layout.
struct DevLayout {
    // The layout is made current first, because RunDevCommand takes no layout argument and has to
    // find it that way. Without tracks the constructor stops there, and the test adds its own.
    explicit DevLayout(bool withTracks = true)
    {
        SetCurrentLayout(&layout);
        if (!withTracks)
            return;
        for (const auto& [label, kind] :
             {std::pair{"West", TLK_STAGING}, {"Mill", TLK_INDUSTRY}, {"YardA", TLK_CLASS_YARD},
              {"IntA", TLK_INTERCHANGE}, {"Snd", TLK_SOUND_ONLY}}) {
            tracks[label] = AddLabelledTrack(layout, label, 7000, rows++);
            AddLocation(layout, label, kind);
        }
    }
    // The body runs before the members are destroyed, so the current layout and the host are put
    // back while the objects they point to still exist.
    ~DevLayout()
    {
        SetCurrentLayout(nullptr);
        SetDevCommandHost(previousHost);
    }
    // Each car gets a train of its own. The place must be one of the labels in tracks, otherwise
    // at() throws. A null code leaves the car without an override, and the destination is set to
    // the place where the car already stands.
    Car& AddCar(const char* at, const char* label, const char* aar, int kind = CARKIND_BOXCAR)
    {
        Train* train = AddCarsOnTrack(layout, tracks.at(at), {{kind, 700}});
        Car& car = *train->GetCar(0);
        if (aar)
            car.SetAarOverride(aar);
        car.SetLabel(label);
        car.SetDest(at);
        return car;
    }
    AdvOpsMgr& ops() { return *layout.GetAdvOpsMgr(); }

    // Members are built in this order and destroyed in reverse. The services must come before the
    // scope that installs them, and the host before previousHost, whose initializer hands out the
    // host's address.
    SentCommands services;
    ScopedModelServices scoped{services};
    RecordingHost host;
    DevCommandHost* previousHost = SetDevCommandHost(&host);
    ScopedTestHome home;
    ScopedSetting stdLength{SettingNo::StdCarLen, "700"};
    Layout layout;
    std::map<std::string, int> tracks;
    int rows = 0;
};

} // namespace

TEST(DevCommands, LookUpAndQuoteTitles)
{
    struct Case {
        const char* text;
        int found;
    };
    // A part of the title is enough and case does not matter: "switchlist" finds command 7, whose
    // title is 'Generate First Switchlist'. A text that fits no title gives -1.
    for (const Case& c : {Case{"switchlist", 7}, {"Test", 6}, {"Generate", 7}, {"complete", 16},
                          {"reset trains", 13}, {"no such", -1}})
        EXPECT_EQ(FindDevCommand(c.text), c.found) << c.text;
    // The count includes separators such as entry 8, a line of 28 dashes. Valid numbers run from 0
    // to 16, so 17 is the first one past the end and has an empty title.
    EXPECT_EQ(GetDevCommandCount(), 17);
    EXPECT_EQ(GetDevCommandTitle(8), CString(std::string(28, '-').c_str()));
    // The quoted form has no list number in front, unlike titles such as "5. Edit Intro". The
    // reports use this form when they mention a command.
    EXPECT_EQ(FormatDevCommandRef(2), "'Flag XO Cars'");
    EXPECT_EQ(FormatDevCommandRef(6), "'Test Layout'");
    EXPECT_EQ(FormatDevCommandRef(9), "'Edit Note'");
    EXPECT_EQ(FormatDevCommandRef(7), "'Generate First Switchlist'");
    EXPECT_TRUE(GetDevCommandTitle(17).IsEmpty());
}

TEST(DevCommands, RememberedChoiceStartsAtChoose)
{
    // Both fields are filled first, so that the reset has something to undo in each.
    GetDevRememberedChoice().title = GetDevCommandTitle(DEV_SHOW_VARIABLES);
    GetDevRememberedChoice().output = "x = 1";
    ResetDevRememberedChoice();
    EXPECT_EQ(GetDevRememberedChoice().title, "<Choose>");
    EXPECT_TRUE(GetDevRememberedChoice().output.IsEmpty());
}

TEST(DevCommands, RunnerConfirmsLongDescriptionsOnly)
{
    DevLayout f;
    // Declined: nothing runs, nothing is sent.
    EXPECT_TRUE(RunDevCommand(DEV_FLAG_XO, nullptr, DEV_MODE_GRID, true).IsEmpty());
    // The question was asked once, and the default answer of the host is no, so the command gave
    // an empty text and sent nothing.
    ASSERT_EQ(f.host.asked.size(), 1u);
    EXPECT_EQ(f.host.asked[0], GetDevCommandDescription(DEV_FLAG_XO));
    EXPECT_TRUE(f.services.sent.empty());

    // The same call now goes ahead. The counts are zero because the layout has tracks but no cars,
    // yet 188 is still sent.
    f.host.answer = true;
    EXPECT_EQ(RunDevCommand(DEV_FLAG_XO, nullptr, DEV_MODE_GRID, true),
              "Flagged 0 XO cars: engines = 0, tenders = 0, cabooses = 0, passenger = 0");
    EXPECT_EQ(f.services.sent, std::vector<int>{188});
    EXPECT_EQ(f.host.echoed.size(), 1u) << "a grid command echoes its text";

    // Short descriptions never ask, even from a grid.
    f.host.asked.clear();
    // These run with the same confirm argument as above, so it is the length of the description
    // that keeps the question away.
    for (int index : {1, 5, 6, 9, 10, 11})
        RunDevCommand(index, nullptr, DEV_MODE_GRID, true);
    EXPECT_TRUE(f.host.asked.empty());
}

TEST(DevCommands, ConfirmationAsksOnceWhenToldNotToAskAgain)
{
    // Remembered answers outlive a single test, so they are cleared before and after. A leftover
    // answer would keep the first box from being shown.
    ClearRememberedMessageAnswers();
    ScriptedMessageBoxes boxes;
    // The plain base host is used here because the recording host replaces ConfirmCommand and
    // would not show a message box.
    DevCommandHost plain;
    const CString description = GetDevCommandDescription(DEV_RESET_TRAINS);
    boxes.Answer(IDYES);
    EXPECT_TRUE(plain.ConfirmCommand(description));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "This command: moves trains and switches back to positions "
                                "captured in Gen First Switchlist.\n\nDo you wish to continue?");
    EXPECT_EQ(boxes.Shown()[0].checkText, "Don't ask again");
    // The second argument ticks the box. The unticked yes before it was not kept, so this question
    // is shown again. The ticked no is kept, and the third call returns it without a box, which
    // leaves the total at 2.
    boxes.Answer(IDNO, true);
    EXPECT_FALSE(plain.ConfirmCommand(description));
    EXPECT_FALSE(plain.ConfirmCommand(description)) << "the ticked answer is kept";
    EXPECT_EQ(boxes.Shown().size(), 2u);
    ClearRememberedMessageAnswers();
}

TEST(DevCommands, NothingRunsForSeparatorsOrNumbersOutOfRange)
{
    DevLayout f;
    // The numbers -1 and 17 lie just outside the table, while 0, 8, 12 and 14 are entries inside
    // it that have nothing to run. A page is passed in, so the missing reload shows that the
    // runner stopped early.
    for (int index : {-1, 0, 8, 12, 14, 17})
        EXPECT_TRUE(RunDevCommand(index, &f, DEV_MODE_COMBO, false).IsEmpty()) << index;
    EXPECT_TRUE(f.services.sent.empty());
    EXPECT_EQ(f.host.reloads, 0);
    EXPECT_TRUE(RunDevCommandByName("no such", &f).IsEmpty());
}

TEST(DevCommands, DocumentCommandsAreSentAndPagesMarked)
{
    DevLayout f;
    // The fixture's address serves merely as a page that is not null. From the combo the document
    // command goes out first and 188 after it, then two sets of page codes are marked and the
    // sheet is reloaded once.
    EXPECT_TRUE(RunDevCommand(DEV_FIRST_SWITCHLIST, &f, DEV_MODE_COMBO, false).IsEmpty());
    EXPECT_EQ(f.services.sent, (std::vector<int>{33638, 188}));
    EXPECT_EQ(f.host.marked, (std::vector<CString>{"SW", "XO"}));
    EXPECT_EQ(f.host.reloads, 1);
    EXPECT_TRUE(f.host.echoed.empty()) << "only grid commands echo";

    f.services.sent.clear();
    f.host.marked.clear();
    RunDevCommand(DEV_NEXT_SWITCHLIST, &f, DEV_MODE_GRID, false);
    EXPECT_EQ(f.services.sent, (std::vector<int>{33047, 188}));
    EXPECT_TRUE(f.host.marked.empty()) << "grid commands mark no pages";
}

TEST(DevCommands, ScriptWordResetsTrains)
{
    DevLayout f;
    CString result;
    // A script reaches the same runner by title and gets the outcome in result. One wait cursor
    // was begun and ended, hence a balance of 0 with one end counted.
    f.ops().RunOpsCommand(result, "DEV", "Reset Trains", CString(), CString());
    EXPECT_EQ(result, "Train positions reset to saved.");
    EXPECT_EQ(f.services.sent, (std::vector<int>{33013, 188}));
    EXPECT_EQ(f.host.waits, 0);
    EXPECT_EQ(f.host.waitsEnded, 1);
}

TEST(DevCommands, CreateSequenceFromStagingAndIndustries)
{
    DevLayout f;
    // The layout has a staging track and an industry but no cars yet, so the search for an engine
    // is the first thing to fail.
    EXPECT_EQ(DevCmdCreateSequence(f.layout), "Unable to find or choose an engine");
    // One engine is enough. The train starts and ends at West, the staging track, and visits Mill,
    // the one industry.
    f.AddCar("West", "E1", nullptr, CARKIND_DIESEL);
    EXPECT_EQ(DevCmdCreateSequence(f.layout),
              "Created train Train1: eng=E1  start=end=West  visits=Mill");
    TrainSeqMgr& seqs = f.ops().GetTrainSeqMgr();
    ASSERT_EQ(seqs.GetCount(), 1);
    const auto& row = static_cast<const TrainSeq&>(seqs.GetAt(0));
    EXPECT_EQ(row.id, 1);
    EXPECT_EQ(row.comment, "Created automatically by Create Sequence command");
    // The active row is a position counted from 0, while the row's own id starts at 1, so the two
    // must not be mixed up.
    EXPECT_EQ(seqs.GetActiveRow(), 0) << "the first row's position";
    // Running the command again adds another train with the next number instead of refusing or
    // replacing the first.
    EXPECT_EQ(DevCmdCreateSequence(f.layout).Left(20), "Created train Train2");
}

TEST(DevCommands, CreateSequenceWithoutStartTrack)
{
    ScopedTestHome home;
    Layout layout;
    const int mill = AddLabelledTrack(layout, "Mill", 7000, 0);
    AddLocation(layout, "Mill", TLK_INDUSTRY);
    // The engine is there, so the command gets past that check and fails on the starting track: an
    // industry does not qualify. No row may be left behind by the failed attempt.
    AddCarsOnTrack(layout, mill, {{CARKIND_DIESEL, 700}});
    EXPECT_EQ(DevCmdCreateSequence(layout),
              "Unable to choose starting track -- no suitable staging or interchange track "
              "available");
    EXPECT_EQ(layout.GetAdvOpsMgr()->GetTrainSeqMgr().GetCount(), 0);
}

TEST(DevCommands, BuildIndustriesFromCars)
{
    DevLayout f;
    f.AddCar("Mill", "X1", "XM");
    f.AddCar("Mill", "X2", "XMI"); // same first two characters
    EXPECT_TRUE(HasIndustryCars(f.layout));
    EXPECT_TRUE(DevCmdBuildIndustries(f.layout).IsEmpty());
    // Rows are made by industry and code, not by car. Both cars count as XM at Mill, which gives
    // one shipping row and one receiving row.
    SRDefMgr& rows = f.ops().GetSRDefMgr();
    ASSERT_EQ(rows.GetCount(), 2);
    const auto& s = static_cast<const SRDef&>(rows.GetAt(0));
    const auto& r = static_cast<const SRDef&>(rows.GetAt(1));
    EXPECT_TRUE(s.shipper);
    EXPECT_EQ(s.load, "goods");
    EXPECT_FALSE(r.shipper);
    EXPECT_EQ(r.load, "supplies");
    EXPECT_EQ(s.industry, "Mill");
    EXPECT_EQ(s.aar, "XM");
    EXPECT_EQ(s.staging, "~");
    EXPECT_EQ(s.viaIn, "~");
    EXPECT_NE(s.id, r.id);
    // The outcome is sent as a text line, since the command itself returns nothing. Its count is
    // of rows: 2 for the single industry Mill.
    EXPECT_NE(std::find(f.services.lines.begin(), f.services.lines.end(),
                        "Completed BIGFC; 2 industries created"),
              f.services.lines.end());
}

TEST(DevCommands, OneCharacterRowCoversCodesInEitherDirection)
{
    DevLayout f;
    // The code X is the start of XM, so this row already covers the car below. It is a receiving
    // row, yet it holds back the shipping row as well, and the count stays at 1 instead of growing
    // to 3.
    AddIndustry(f.layout, "Mill", "X", false, "", "West", "", "");
    f.AddCar("Mill", "X1", "XM");
    DevCmdBuildIndustries(f.layout);
    EXPECT_EQ(f.ops().GetSRDefMgr().GetCount(), 1);
}

TEST(DevCommands, ReadinessMessages)
{
    DevLayout f;
    CString why;
    // Each command has its own requirement, and the first one that is not met comes back as the
    // reason. The layout has tracks but no cars, saved positions or sequence rows.
    EXPECT_FALSE(CheckDevCommandReady(f.layout, DEV_ADD_SEQUENCE, why));
    EXPECT_EQ(why, "Layout has no engines.");
    EXPECT_FALSE(CheckDevCommandReady(f.layout, DEV_RESET_TRAINS, why));
    EXPECT_EQ(why, "Layout does not have saved train positions.");
    EXPECT_FALSE(CheckDevCommandReady(f.layout, DEV_BUILD_INDUSTRIES, why));
    EXPECT_EQ(why, "Layout must have at least one car positioned at an industry.");
    EXPECT_FALSE(CheckDevCommandReady(f.layout, DEV_FIRST_SWITCHLIST, why));
    EXPECT_EQ(why, "Sequence grid must have at least one entry.");
    EXPECT_TRUE(CheckDevCommandReady(f.layout, DEV_TEST_LAYOUT, why));
    // A command that is ready also empties the reason, which still held the message about the
    // sequence grid.
    EXPECT_TRUE(why.IsEmpty());

    // The same command that was ready above is now refused, because the switchlist number is past
    // 1. The message takes the train name from the sequence row added next.
    f.ops().GetEngine().nSwitchlistNo = 2;
    AddSequence(f.layout, 1, "E1", "West", "Mill", "West").trainName = "Local";
    EXPECT_FALSE(CheckDevCommandReady(f.layout, DEV_TEST_LAYOUT, why));
    EXPECT_EQ(why, "Switchlist number > 1; cars not positioned to run first train 'Local'.  Use "
                   "'Reset Trains to Start Positions'.");
    // This form takes no layout and works on the current one, which still has no engine.
    EXPECT_TRUE(IsDevCommandReady(DEV_ADD_SEQUENCE) == false);
}

TEST(DevCommands, CompleteSwitchlistHoldsBackTheAward)
{
    DevLayout f;
    // The flag is global, so the test sets a known start value before it checks that the command
    // puts it back.
    SuppressAwardDialog = false;
    RunDevCommand(DEV_COMPLETE_SWITCHLIST, nullptr, DEV_MODE_COMBO, false);
    EXPECT_EQ(f.services.sent, (std::vector<int>{174, 188}));
    // The flag is up while 174 is sent and already down again when 188 follows, so it covers the
    // command itself but not the document notice.
    EXPECT_EQ(f.services.quietWhileSent, (std::vector<bool>{true, false}));
    EXPECT_FALSE(SuppressAwardDialog);
}

TEST(DevCommands, AdvancedPageValues)
{
    DevLayout f;
    // Setting a variable by name reaches the engine's own field, and fills the variable list on
    // the way if it was empty.
    SetAOVarByName(f.layout, "NCARSTOPULL", "7");
    EXPECT_EQ(f.ops().GetEngine().nCarsToPullDefault, 7);
    EXPECT_GT(f.ops().GetVarMgr().GetCount(), 0) << "the built-in list is filled first";
    // The command title decides which text is written. It is accepted with its list number, as
    // here, or without it, as in the next line.
    SetOpsIntroOrNote(f.layout, "5. Edit Intro", "Welcome");
    SetOpsIntroOrNote(f.layout, "Edit Note", "A note");
    EXPECT_EQ(f.ops().GetIntro(), "Welcome");
    EXPECT_EQ(f.ops().GetNotes(), "A note");
    EXPECT_EQ(RunDevCommand(DEV_EDIT_INTRO, nullptr, DEV_MODE_COMBO, false), "Welcome");
    EXPECT_EQ(GetOpsNoteText(f.layout), "A note");
    // An empty note is replaced by a standing text when it is read.
    f.ops().SetNotes("");
    EXPECT_EQ(GetOpsNoteText(f.layout), "Use this space for notes");
}

TEST(DevCommands, RunnerTurnsLineEndsIntoCrLf)
{
    DevLayout f;
    // The text mixes both kinds of line end. The lone line feed after "one" gains a carriage
    // return, while the pair after "two" must stay as it is and not become doubled.
    f.ops().SetIntro("one\ntwo\r\nthree");
    EXPECT_EQ(RunDevCommand(DEV_EDIT_INTRO, nullptr, DEV_MODE_COMBO, false),
              "one\r\ntwo\r\nthree");
    f.layout.SetName("Yard");
    EXPECT_TRUE(StrStartsWith(RunDevCommand(DEV_TEST_LAYOUT, nullptr, DEV_MODE_COMBO, false),
                              "Checking layout 'Yard':\r\n"));
}

// A Locations row on a numbered track: the checker's findings reach Test
// Layout, the checklist and Show Counts alike.
TEST(DevCommands, ReportsCarryTheCheckersFindings)
{
    DevLayout f(false);
    f.layout.SetName("Yard");
    // A label made up of digits can be taken for a track number, so the checker counts the row as
    // invalid: 0 valid, 1 invalid. The other reports below must show the same count.
    f.tracks["123"] = AddLabelledTrack(f.layout, "123", 7000, 0);
    AddLocation(f.layout, "123", TLK_CLASS_YARD);

    const CString test = RunDevCommand(DEV_TEST_LAYOUT, nullptr, DEV_MODE_COMBO, false);
    EXPECT_TRUE(StrStartsWith(test, "Checking layout 'Yard':\r\n\r\nLocations: \r\nrow 1:  "
                                    "Numeric track label: 123\r\n0 valid, 1 invalid\r\n"))
        << test;
    for (const char* part : {"\r\nIndustries: grid empty\r\n", "\r\nError: Intro text is blank"})
        EXPECT_TRUE(StrContains(test, part)) << part;
    // The replacement works on a copy because test is needed again below. Once all CR LF pairs are
    // gone, any line feed left over would be a line that ended without its carriage return.
    CString bare = test;
    EXPECT_FALSE(StrContains(StrReplaceAll(bare, "\r\n", ""), "\n")) << "every line ends CR LF";
    EXPECT_EQ(test.Right(2), "\r\n");

    const CString checklist = RunDevCommand(DEV_CHECKLIST, nullptr, DEV_MODE_COMBO, false);
    EXPECT_TRUE(StrContains(checklist, "Current status: Rows in Locations grid = 1 (1 invalid)\r\n"))
        << checklist;
    EXPECT_TRUE(StrContains(checklist,
                            "For details about invalid entries, run Show Counts or Test Layout.\r\n"));

    const CString counts = RunDevCommand(DEV_SHOW_COUNTS, nullptr, DEV_MODE_COMBO, false);
    EXPECT_TRUE(StrContains(counts, "\r\nLocations grid has 1 rows [1 invalid]:\r\n")) << counts;
}

TEST(OpsReports, ChecklistOfALayoutWithoutOps)
{
    ScopedTestHome home;
    Layout layout;
    layout.SetName("Yard");
    const CString text = BuildPrepChecklist(layout);
    // The checklist is built directly here and not through the runner, so its lines end in a plain
    // line feed. The same text run as a command ends its lines in CR LF.
    const CString head = "Layout: 'Yard'  Current status: Has no ops.\n\nSteps in preparing a "
                         "layout for Rovezizu Zur:\n" +
                         CString(std::string(26, '-').c_str()) + "\n1 - Locations.";
    EXPECT_EQ(text.Left(head.GetLength()), head);
    for (const char* part : {"Use 'Flag XO Cars' to flag", "use 'Build Industries Grid from Cars'",
                             "use 'Add Basic Train Sequence'", "Use 'Edit Intro' to",
                             "Run 'Test Layout' to", "Run 'Generate First Switchlist' to",
                             "Current status: Layout has NO Intro page.",
                             "Current status: Rows in Locations grid = 0 \n"})
        EXPECT_TRUE(StrContains(text, part)) << part;
    EXPECT_FALSE(StrContains(text, "$"));
    // The pointer to further details appears when a grid has invalid rows, and this layout has no
    // rows at all.
    EXPECT_FALSE(StrContains(text, "For details about invalid entries"));
    // The flag adds a leading line break and a hint to the text. The hint quotes the title with
    // its list number, as it stands in the combo.
    EXPECT_EQ(GetNotPreparedText(layout, false), "This layout is not prepared for ops.");
    EXPECT_EQ(GetNotPreparedText(layout, true),
              "\nThis layout is not prepared for ops.\n\nTo see what is needed, choose '1. Show "
              "AO Prep Checklist' from the Development combo (Advanced tab).");
}

TEST(OpsReports, KlendermaxNoteOnlyWithoutOpsData)
{
    ScopedTestHome home;
    Layout layout;
    // The layout stays the same and just the path changes, so here it is the file name that brings
    // up the note and takes it away again.
    layout.SetFilePath("/layouts/old_kx.kzm");
    EXPECT_EQ(GetKlendermaxNoteLine(layout),
              "NOTE: this layout is Klendermax, a system no longer supported.");
    layout.SetFilePath("/layouts/new.kzm");
    EXPECT_TRUE(GetKlendermaxNoteLine(layout).IsEmpty());
}

TEST(OpsReports, IntroTextAndInstructionsFile)
{
    DevLayout f;
    f.layout.SetName("Yard");
    const CString rule = "\r\n---------------------------\r\n\r\n";
    EXPECT_EQ(BuildIntroText(f.layout, true), rule + "Good luck and enjoy Yard!\r\n")
        << "no instructions without an intro";
    // A data folder of the test's own: the shipped instructions stay.
    ScopedTempDir data("introdata");
    // The folder is created before the setting that points to it, so at the end the setting is put
    // back before the folder goes.
    ScopedSetting dataFolder(SettingNo::DataDirectory6, data.Path().string().c_str());
    const std::filesystem::path file = data.Path() / "ao_instruc.txt";
    // The file does not exist yet. Instead of failing, the reader returns a line with the full
    // path it looked for, set off by the same rule as real instructions.
    EXPECT_EQ(ReadOpsInstructions("Yard"),
              rule + "Missing instructions file " + CString(file.string().c_str()) + "\r\n");
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so both lines are on
    // disk before the file is read below.
    std::ofstream(file) << "Line 1\nLine 2\n";
    f.ops().SetIntro("Hello");
    // The parts come in a fixed order: intro, rule, instructions with their line ends turned into
    // CR LF, rule, closing line.
    EXPECT_EQ(BuildIntroText(f.layout, true),
              "Hello" + rule + "Line 1\r\nLine 2\r\n" + rule + "Good luck and enjoy Yard!\r\n");
}

// The instructions shipped in the data folder name every page of the sheet
// and every numbered set-up command as the program shows them.
TEST(OpsReports, ShippedInstructionsNameThePagesAndTheNumberedCommands)
{
    // The path is joined at compile time, so VM_SOURCE_DIR has to be defined as a string literal.
    ScopedSetting data(SettingNo::DataDirectory6, VM_SOURCE_DIR "/data");
    const CString text = ReadOpsInstructions("Sample");
    EXPECT_FALSE(StrContains(text, "Missing instructions file"));
    for (const char* page : {"Intro", "Locations", "Industries", "Sequence", "XO Cars", "Switchlist",
                             "Cars", "Advanced", "Zor Edeveru"})
        EXPECT_TRUE(StrContains(text, page)) << page;
    // The full titles are looked for, list numbers included, so renaming or renumbering one of
    // these commands means changing the shipped text too.
    for (int command = DEV_CHECKLIST; command <= DEV_FIRST_SWITCHLIST; ++command)
        EXPECT_TRUE(StrContains(text, GetDevCommandTitle(command))) << command;
}

TEST(OpsReports, ShowVariablesAndMismatchLines)
{
    DevLayout f;
    // The list of variables starts out empty and gives an empty text. It has to be filled with the
    // defaults before there is anything to show.
    EXPECT_TRUE(DevCmdShowVariables(f.layout).IsEmpty());
    f.ops().GetVarMgr().ResetToDefaults();
    const CString text = DevCmdShowVariables(f.layout);
    EXPECT_TRUE(StrContains(text, " = "));
    EXPECT_NE(text.Right(1), "\n");

    CString section;
    // Equal numbers add nothing, and neither does an unknown key, even with 1 against 2. Both
    // calls append to the same text, so one check covers them.
    AppendCountMismatch("locs1", 3, 3, section);
    AppendCountMismatch("nokey", 1, 2, section);
    EXPECT_TRUE(section.IsEmpty());
    // For a known key that differs, the key picks the wording and the two numbers follow in the
    // order given: 4 rows, 5 cars.
    AppendCountMismatch("cars1", 4, 5, section);
    EXPECT_EQ(section, "ERROR! Mismatch: rows in Cars grid = 4, cars on layout = 5\n");
}

TEST(OpsReports, ShowCountsSectionsAndMismatches)
{
    DevLayout f;
    f.AddCar("Mill", "X1", "XM");
    AddIndustry(f.layout, "Mill", "XM", true, "goods", "West", "", "");
    const CString text = RunDevCommand(DEV_SHOW_COUNTS, nullptr, DEV_MODE_COMBO, false);
    // Each of the four listed kinds has one track and XO Reserved has none, which makes 4. The
    // sound-only track has a label but belongs to no listed kind, so 5 against 4 is reported.
    const CString tracks =
        "TRACKS. Layout has 5 unique track labels applied to 5 track sections.\r\nLocations grid "
        "has 5 rows:\r\n\tIndustry    \t1\r\n \tClass Yard  \t1\r\n \tStaging Yard\t1\r\n "
        "\tInterchange \t1\r\n \tXO Reserved \t0\r\n"
        "ERROR! Mismatch: labels on layout = 5, sum of above values = 4\r\n------------\r\n"
        "INDUSTRIES. Industries grid has 1 rows:\r\n\tShipping\t1\r\n \tReceiving\t0\r\n"
        "------------\r\nCARS. Layout has 1 cars: 1 regular, 0 XO.\r\n";
    EXPECT_EQ(text.Left(tracks.GetLength()), tracks) << "a sound-only row makes locs1 differ";
    // The car stands at Mill and so counts under Ind. A row for a code leaves its zero cells
    // blank, while the totals line prints them as 0.
    const CString tables = "AARs by location:\r\n\t\tInd\tYrd\tStg\tInt\tTxo\tTotal\r\n"
                           "  XM\t\t1\t \t \t \t \t1\r\nTotals:  \t1\t0\t0\t0\t0\t1\r\n"
                           "ERROR! Mismatch: rows in Cars grid = 0, cars on layout = 1\r\n"
                           "------------\r\nXO CARS. Layout has 0 XO cars. AARs by location:\r\n"
                           "\t\tInd\tYrd\tStg\tInt\tTxo\tTotal\r\nTotals:  \t0\t0\t0\t0\t0\t0\r\n"
                           "------------\r\n";
    EXPECT_TRUE(StrContains(text, tables)) << "the Cars grid is not rebuilt here\n" << text;
    // The 700 in the last part is the standard car length that the fixture sets, so the text does
    // not depend on the default of the program.
    for (const char* part : {"\r\nSEQUENCE. Sequence grid has 0 rows.\r\n",
                             "TRACK CAPACITIES.  Car-size spaces* by location:\r\n",
                             "*1 space = StdCarLen setting = 700 rru\r\n------------\r\n\r\n"})
        EXPECT_TRUE(StrContains(text, part)) << part;
    // The last 18 characters are a line end, 12 dashes and two more line ends: 2 + 12 + 4.
    EXPECT_EQ(text.Right(18), CString("\r\n------------\r\n\r\n"));
}

TEST(TrainRemoval, ServicesHearBeforeTheTrainIsDeleted)
{
    DevLayout f;
    Car& car = f.AddCar("West", "C1", "XM");
    Train* train = car.GetTrain();
    // The number is copied beforehand because neither the train nor its car may be used after the
    // removal. The recorder reads the number from the train itself, so the notice has to come
    // while the train still exists.
    const int number = train->id;
    f.layout.GetTrains().RemoveTrain(train, true, false);
    EXPECT_EQ(f.services.removing, std::vector<int>{number});
}

} // namespace dev_commands_test
