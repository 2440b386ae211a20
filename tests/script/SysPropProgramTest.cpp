// The "$" functions on the program around the layout: the fast clock, the
// message box, whole text files, command lines and image export, read
// through the variable table's property hook with the window side faked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MessageBox.h"
#include "ScriptFixtures.h"
#include "common/TempDir.h"
#include "foundation/FileUtil.h"
#include "script/ScrVariableMgr.h"
#include "script/SysPropDef.h"
#include "script/SysPropManager.h"
#include "track/Layout.h"
#include "track/RRClock.h"

namespace sys_prop_program_test {

using script_fixtures::ErrorCatcher;

// Stands in for the window side. Permission questions are logged in asked and answered from the
// two allow flags, which refuse by default; an export is recorded, not carried out.
class ProgramServices : public SysPropServices {
public:
    Layout* GetTargetLayout() override { return layout; }
    bool AllowFileOutsideLayout(const CString& path, const CString& what) override
    {
        asked.push_back((what + " " + path).str());
        return allowOutside;
    }
    bool AllowSystemCommand(const CString& command) override
    {
        asked.push_back("System " + command.str());
        return allowSystem;
    }
    bool ExportLayoutImage(Layout& /*layout*/, const CString& path, int sizeStep, int options,
                           bool& exported, CString& error) override
    {
        exportPath = path.str();
        exportStep = sizeStep;
        exportOptions = options;
        // Two separate answers: exported tells whether the image was written, the return value
        // whether there was a document to export from at all.
        exported = exportError.empty();
        error = exportError;
        return hasDocument;
    }

    Layout* layout = nullptr;
    bool allowOutside = false;
    bool allowSystem = false;
    std::vector<std::string> asked;
    bool hasDocument = true;
    std::string exportError;
    std::string exportPath;
    int exportStep = 0;
    int exportOptions = -1;
};

class ProgramFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = SetSysPropServices(&services);
        services.layout = &layout;
        GetSysPropManager().BuildTable();
        vars.Clear();
        vars.SetCurrentScript(nullptr);
        vars.SetSysPropHook(SysPropAccess);
        // Relative file names in the tests resolve against the folder of this path, and it also
        // marks which files count as inside the layout's folder.
        layout.SetFilePath(CString(dir.Path().c_str()) + "/test.kzm");
    }
    void TearDown() override
    {
        vars.Clear();
        vars.SetSysPropHook(nullptr);
        SetSysPropServices(previous);
    }
    std::string Read(const std::string& text)
    {
        SysPropRef ref;
        EXPECT_TRUE(ref.Parse(text.c_str(), 0)) << text;
        CString value;
        // A hook that returns false becomes a marker text, which keeps a failed reference apart
        // from one with an empty value.
        return SysPropAccess(ref, value, 0) ? value.str() : std::string("<fails>");
    }
    std::string InDir(const std::string& name) const { return (dir.Path() / name).string(); }
    // The file's bytes as stored.
    static std::string Bytes(const std::string& path)
    {
        // Binary mode keeps \r\n as it was stored on every platform, so line ends can be compared
        // exactly.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ScopedTempDir dir{"sysprog"};
    ProgramServices services;
    SysPropServices* previous = nullptr;
    Layout layout;
    ScrVariableMgr& vars = GetScriptVariables();
    ErrorCatcher errors;
};

TEST(ClockArguments, NumbersAndHourMinuteTextsBecomeHhmm)
{
    // A colon joins hours and minutes as hours * 100 + minutes, so 8:30 gives 830, and a minus
    // covers both parts even when the hour is zero: -0:30 gives -30. A fraction is cut off, 8.9
    // giving 8. Text that is no number gives -1.
    const struct {
        const char* text;
        int hhmm;
    } cases[] = {
        {"830", 830},   {"0045", 45}, {"8.9", 8},  {"8:30", 830}, {"-1:30", -130},
        {"-0:30", -30}, {"", -1},     {"get", -1}, {"8h", -1},    {":", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseClockArgument(c.text), c.hhmm) << c.text;
}

TEST_F(ProgramFunctions, TheClockIsReadSetAndAddedTo)
{
    RRClock& clock = layout.GetClock();
    clock.SetHhmm(1200);
    EXPECT_EQ(Read("$RRCLOCK()"), "12:00");
    EXPECT_EQ(Read("$RRCLOCK"), "12:00");
    // Two arguments are added as clock times and wrapped at midnight: 23:30 plus 0:45 is 24:15,
    // shown as 00:15.
    EXPECT_EQ(Read("$RRCLOCK(2330, 0045)"), "00:15");
    EXPECT_EQ(Read("$RRCLOCK(0950, 20)"), "10:10");
    EXPECT_EQ(clock.GetTimeText(), "12:00"); // sums leave the clock alone

    EXPECT_EQ(Read("$RRCLOCK(8:30)"), "08:30");
    EXPECT_EQ(clock.GetTimeText(), "08:30");
    EXPECT_EQ(Read("$RRCLOCK(1745)"), "17:45");
    EXPECT_EQ(clock.GetTimeText(), "17:45");

    // An X turns the argument into the clock's multiplier: followed by a number it sets it, alone
    // it only reads it.
    EXPECT_EQ(Read("$RRCLOCK(X10)"), "10");
    EXPECT_EQ(clock.GetMultiplier(), 10);
    EXPECT_EQ(Read("$RRCLOCK(x)"), "10");
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(ProgramFunctions, ABadClockArgumentIsReportedAndAnswersTheTime)
{
    layout.GetClock().SetHhmm(600);
    layout.GetClock().SetMultiplier(4);
    const struct {
        const char* reference;
        const char* message;
    } cases[] = {
        {"$RRCLOCK(get)", "Invalid RRCLOCK argument: get"},
        {"$RRCLOCK(-1)", "Invalid RRCLOCK argument: -1"},
        {"$RRCLOCK(soon, 10)", "Invalid RRCLOCK argument: soon,10"},
        {"$RRCLOCK(X0)", "Invalid RRCLOCK argument: X0"},
        {"$RRCLOCK(Xfast)", "Invalid RRCLOCK argument: Xfast"},
    };
    for (const auto& c : cases) {
        errors.errors.clear();
        EXPECT_EQ(Read(c.reference), "06:00") << c.reference;
        ASSERT_EQ(errors.errors.size(), 1u) << c.reference;
        EXPECT_EQ(errors.errors[0], c.message);
    }
    EXPECT_EQ(layout.GetClock().GetMultiplier(), 4);
}

TEST_F(ProgramFunctions, TheMessageBoxAnswersOneForOkOrYes)
{
    ScriptedMessageBoxes boxes;
    // button is the choice the faked box returns. YN in either case asks Yes or No, OC asks OK or
    // Cancel, and without such a first argument the box only has OK.
    const struct {
        const char* reference;
        int button;
        const char* answer;
        unsigned type;
        const char* text;
    } cases[] = {
        {"$MSGBOX(YN, Continue?)", IDYES, "1", MB_YESNO | MB_ICONQUESTION, "Continue?"},
        {"$MSGBOX(yn, Continue?)", IDNO, "0", MB_YESNO | MB_ICONQUESTION, "Continue?"},
        {"$MSGBOX(OC, Go on\\nnow)", IDOK, "1", MB_OKCANCEL | MB_ICONINFORMATION, "Go on\nnow"},
        {"$MSGBOX(OC, Go on)", IDCANCEL, "0", MB_OKCANCEL | MB_ICONINFORMATION, "Go on"},
        {"$MSGBOX(Hello)", IDOK, "1", MB_OK | MB_ICONINFORMATION, "Hello"},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        boxes.Answer(c.button);
        EXPECT_EQ(Read(c.reference), c.answer) << c.reference;
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.reference;
        EXPECT_EQ(boxes.Shown()[0].type, c.type) << c.reference;
        EXPECT_EQ(boxes.Shown()[0].text, c.text) << c.reference;
    }
}

TEST_F(ProgramFunctions, FilesAreWrittenAppendedAndReadBesideTheLayout)
{
    // The line break goes before the new text, even when the file does not exist yet, so a new log
    // begins with \r\n.
    EXPECT_EQ(Read("$WRITE(log.txt, APPEND, x)"), "1");
    EXPECT_EQ(Bytes(InDir("log.txt")), "\r\nx");
    EXPECT_EQ(Read("$WRITE(log.txt, append)"), "1");
    EXPECT_EQ(Bytes(InDir("log.txt")), "\r\nx\r\n");
    EXPECT_EQ(Read("$READ(log.txt)"), "\r\nx\r\n");
    EXPECT_EQ(Read("$WRITE(log.txt)"), "\r\nx\r\n"); // without a text it reads

    vars.SetValue("who", "Mill");
    // Creates the missing folders, replaces @who@ by its value and turns the typed \n into a
    // single line feed, unlike the \r\n that APPEND adds.
    EXPECT_EQ(Read("$WRITE(deep/er/note.txt, to @who@\\nend)"), "1");
    EXPECT_EQ(Bytes(InDir("deep/er/note.txt")), "to Mill\nend");
    EXPECT_TRUE(services.asked.empty());
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(ProgramFunctions, AppendingLeavesTheTextAlreadyInTheFileAsItWas)
{
    vars.SetValue("who", "Mill");
    // Holds a variable, an escape and a clock reference. Expanding the old text along with the new
    // would change the file and set the clock to 01:00.
    const std::string stored = "keep @who@ and \\n and $RRCLOCK(0100)";
    ASSERT_TRUE(WriteTextFile(InDir("log.txt").c_str(), stored.c_str(), true));
    EXPECT_EQ(Read("$WRITE(log.txt, APPEND, by @who@)"), "1");
    EXPECT_EQ(Bytes(InDir("log.txt")), stored + "\r\nby Mill");
    EXPECT_EQ(layout.GetClock().GetTimeText(), RRClock().GetTimeText());
}

TEST_F(ProgramFunctions, MissingFilesAndFailedWritesAreReported)
{
    EXPECT_EQ(Read("$READ(none.txt)"), "");
    // A folder under the target's name makes the write fail without depending on file permissions.
    std::filesystem::create_directories(InDir("folder"));
    EXPECT_EQ(Read("$WRITE(folder, x)"), "0");
    ASSERT_EQ(errors.errors.size(), 2u);
    EXPECT_EQ(errors.errors[0], "File not found: " + InDir("none.txt"));
    EXPECT_EQ(errors.errors[1], "Write failed: " + InDir("folder"));
    EXPECT_EQ(Read("$WRITE(, x)"), "0"); // no file name: the folder itself is no file to write
    EXPECT_EQ(errors.errors.size(), 3u);
}

TEST_F(ProgramFunctions, WritesOutsideTheLayoutFolderNeedTheUsersLeave)
{
    ScopedTempDir elsewhere{"sysprog-out"};
    const std::string outside = (elsewhere.Path() / "victim.txt").string();
    ASSERT_TRUE(WriteTextFile(outside.c_str(), "keep", true));
    const std::string write = "$WRITE(" + outside + ", gone)";

    EXPECT_EQ(Read(write), "0");
    EXPECT_EQ(ReadTextFile(outside.c_str(), false, true), "keep");
    EXPECT_EQ(services.asked, std::vector<std::string>{"Write " + outside});
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0], "$WRITE refused: " + outside);
    EXPECT_EQ(Read("$WRITE(../escape.txt, x)"), "0"); // relative paths leaving the folder too
    // The parent folder is where ../escape.txt would land if the path were followed.
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "escape.txt"));
    EXPECT_EQ(Read("$READ(" + outside + ")"), "keep"); // reading stays free

    services.allowOutside = true;
    // The same reference now overwrites the file, so the answer is asked for again and not
    // remembered from the refusal.
    EXPECT_EQ(Read(write), "1");
    EXPECT_EQ(ReadTextFile(outside.c_str(), false, true), "gone");
}

TEST_F(ProgramFunctions, CommandLinesRunThroughTheShellOnlyOnceAllowed)
{
    const std::string marker = InDir("ran");
    // The marker file shows whether the command really ran, apart from what the reference returns.
    // Single quotes keep the path one shell word.
    const std::string touch = "$SYSTEM(touch '" + marker + "')";
    // A refusal gives -1, which no shell exit code can equal, as those run from 0 to 255.
    EXPECT_EQ(Read(touch), "-1");
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(services.asked, std::vector<std::string>{"System touch '" + marker + "'"});
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0], "$SYSTEM refused: touch '" + marker + "'");

    services.allowSystem = true;
    EXPECT_EQ(Read(touch), "0");
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_EQ(Read("$SYSTEM(exit 3)"), "3");
    EXPECT_EQ(Read("$SYSTEM()"), "0"); // a blank line runs nothing and succeeds
    // The helper adds one space after System and the blank command is the other, so even a command
    // that runs nothing is asked about first.
    EXPECT_EQ(services.asked.back(), "System  ");
}

TEST(ShellCommands, TheWholeTextIsOneShellLine)
{
    ScopedTempDir dir{"sysprog-sh"};
    const std::string out = (dir.Path() / "out.txt").string();
    // The quoted a b is one argument, so printf runs its format twice. The result is the code of
    // the last command on the line, exit 7.
    EXPECT_EQ(RunShellCommand(CString("printf '%s|' \"a b\" c > '" + out + "'; exit 7")), 7);
    EXPECT_EQ(ReadTextFile(out.c_str(), false, false), "a b|c|");
    // A shell ended by a signal is reported as 128 plus the signal number, here 128 + 9 = 137.
    EXPECT_EQ(RunShellCommand("kill -9 $$"), 137);
    EXPECT_EQ(RunShellCommand("read line; exit $?"), 1); // input is at its end, not waited for
    EXPECT_EQ(RunShellCommand("no-such-command-here 2>/dev/null"), 127);
}

TEST_F(ProgramFunctions, ImagesExportThroughTheDocumentOfTheLayout)
{
    // Without a size the step is 7 and without options they are 0, but the message repeats the
    // arguments as typed, so both stay blank there.
    const struct {
        const char* reference;
        int step, options;
        const char* path;
        const char* message;
    } cases[] = {
        {"$EXPIMAGE(out.png)", 7, 0, "out.png", "Exported image to out.png, size=, opts=\n"},
        {"$EXPIMAGE(/tmp/x.gif, 3, 83)", 3, 83, "/tmp/x.gif",
         "Exported image to /tmp/x.gif, size=3, opts=83\n"},
    };
    services.allowOutside = true;
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.reference), c.message) << c.reference;
        EXPECT_EQ(services.exportPath, c.path);
        EXPECT_EQ(services.exportStep, c.step);
        EXPECT_EQ(services.exportOptions, c.options);
    }
    services.exportError = "Failure saving image file out.png";
    EXPECT_EQ(Read("$EXPIMAGE(out.png)"), "Export failed: Failure saving image file out.png");
    // The export error is still set, so the empty answer shows that a missing document is looked
    // at first.
    services.hasDocument = false;
    EXPECT_EQ(Read("$EXPIMAGE(out.png)"), "");

    // Outside the layout's folder only with leave; inside it without asking.
    services.hasDocument = true;
    services.exportError.clear();
    services.allowOutside = false;
    services.asked.clear();
    services.exportPath.clear();
    EXPECT_EQ(Read("$EXPIMAGE(/tmp/x.gif)"), "Export failed: refused");
    EXPECT_EQ(services.asked, std::vector<std::string>{"Export /tmp/x.gif"});
    EXPECT_EQ(services.exportPath, "");
    const std::string inside = InDir("pic.png");
    EXPECT_EQ(Read("$EXPIMAGE(" + inside + ")"), "Exported image to " + inside + ", size=, opts=\n");
    // Still the one question of the refused export; the path inside the folder added none.
    EXPECT_EQ(services.asked.size(), 1u);
}

} // namespace sys_prop_program_test
