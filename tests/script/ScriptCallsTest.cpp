// CALL expansion, procedures and the subroutine library: parameters, call
// numbers and unique labels, where call files are found, nesting that
// never ends, procedures defined twice, the library's listing and titles,
// and the reload of a changed file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "script/CScript.h"
#include "script/ScrHelpTable.h"
#include "script/SubroutineManager.h"
#include "ScriptFixtures.h"

namespace script_calls_test {

using script_fixtures::ErrorCatcher;

// A script of a layout whose file lies in the given folder.
class LayoutScript : public CScript {
public:
    // The layout file is kept only as a path. The tests never create it, since the compiler needs
    // just the folder it lies in.
    LayoutScript(const CString& scriptText, const CString& layoutFile) : CScript(scriptText), m_layout(layoutFile) {}
    // The compiler learns through this override in which folder to look for call files beside the
    // layout.
    CString GetLayoutName() const override { return m_layout; }

private:
    CString m_layout;
};

// Fixture for tests that need call files on disk. The procedure and subroutine managers are global
// objects, so a test would otherwise see the procedures and files of the test before it.
class ScriptCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist before LoadFolder below looks for call files in it.
        std::filesystem::create_directories(data.Path() / "Subroutines");
        theProcManager.Clear();
        theSubroutineManager.LoadFolder(CString());
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the temporary folder and the setting
        // that points to it still exist here.
        theProcManager.Clear();
        theSubroutineManager.LoadFolder(CString());
    }
    // Writes or overwrites a call file; the relative name may contain a subfolder, as in
    // "Yard/inner.txt". A failed ASSERT_TRUE leaves only this helper: the failure is recorded, but
    // the calling test goes on.
    void WriteSub(const std::string& relative, const char* text)
    {
        const std::filesystem::path p = data.Path() / "Subroutines" / relative;
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(WriteTextFile(p.string().c_str(), text, true));
    }
    // Sources of the compiled statements, with "#call" after expanded ones.
    static std::vector<std::string> Listing(const CScript& script)
    {
        std::vector<std::string> out;
        // A callNumber of 0 means the statement stands in the script itself, and nothing is
        // appended. A line from the second expanded call reads like "ECHO b#2".
        for (const ScrStatement& s : script.statements)
            out.push_back(s.source.str() + (s.callNumber ? "#" + std::to_string(s.callNumber) : ""));
        return out;
    }
    // Returns the label names as compiled, taken from the description. Listing shows the source
    // instead, where a label still reads "top:" after its name has become "top1".
    static std::vector<std::string> LabelsAndGotos(const CScript& script)
    {
        std::vector<std::string> out;
        for (const ScrStatement& s : script.statements)
            if (s.entry.kind == SCR_ENTRY_LABEL || (s.entry.kind == SCR_ENTRY_COMMAND && s.entry.cmdId == SCR_CMD_GOTO))
                out.push_back(s.entry.description.str());
        return out;
    }

    // The order of these members matters: dataFolder is built from data.Path(), so data must come
    // first. They are destroyed in reverse, which ends the setting before the folder.
    ScopedTempDir data{"calls"};
    ScopedSetting dataFolder{SettingNo::DataDirectory6, data.Path().c_str()};
    // Keeps automatic Stop and Pause statements out of the compiled scripts, so that Listing holds
    // just the lines written in the tests.
    ScopedSetting autopause{SettingNo::ScriptUseAutopause, "0"};
    ErrorCatcher errors;
};

// %1 stands for the first argument, params[0]. A number without an argument, %0 or %3 here,
// becomes an empty quoted string, so the line keeps an operand. A percent sign without a digit
// after it stays as it is, and comment lines are not touched at all.
TEST(CallParams, NumberedReferencesTakeTheCallsArguments)
{
    const std::vector<CString> params{"5", "\"two words\""};
    struct Case {
        const char* line;
        const char* substituted;
    };
    for (const Case& c : std::vector<Case>{{"LET n = n + %1", "LET n = n + 5"},
                                           {"ECHO %2 and %1", "ECHO \"two words\" and 5"},
                                           {"ECHO %3", "ECHO \"\""},
                                           {"ECHO %0", "ECHO \"\""},
                                           {"ECHO 50%", "ECHO 50%"},
                                           {"ECHO 50% off", "ECHO 50% off"},
                                           {"ECHO %x%1", "ECHO %x5"},
                                           {"* comment %1", "* comment %1"}})
        EXPECT_EQ(SubstituteParams(c.line, params), c.substituted) << c.line;
}

// The same file is called twice, once with CALL and once by its bare name, and each call is
// expanded in place with its own arguments and number. The whole file is copied, so the LET after
// RETURN is listed too.
TEST_F(ScriptCalls, EachExpansionGetsItsNumberAndItsOwnLabels)
{
    WriteSub("bump.txt", "top:\r\nLET n = n + %1\r\nIF (n < %2)\r\nGOTO top\r\nENDIF\r\nRETURN\r\nLET n = 999\r\n");
    CScript script("LET n = 0\r\nCALL bump 2 5\r\nbump 10 20\r\nLET after = yes");
    ASSERT_TRUE(script.CompileText(true)) << (errors.errors.empty() ? "" : errors.errors[0]);
    EXPECT_EQ(Listing(script),
              (std::vector<std::string>{"LET n = 0", "top:#1", "LET n = n + 2#1", "IF (n < 5)#1", "GOTO top#1",
                                        "ENDIF#1", "RETURN#1", "LET n = 999#1", "top:#2", "LET n = n + 10#2",
                                        "IF (n < 20)#2", "GOTO top#2", "ENDIF#2", "RETURN#2", "LET n = 999#2",
                                        "LET after = yes"}));
    // The call number is appended to a label and to the GOTO that names it. Without that, both
    // copies would define "top" and a GOTO could not tell them apart.
    EXPECT_EQ(LabelsAndGotos(script), (std::vector<std::string>{"top1", "top1", "top2", "top2"}));
    // The editor shows the CALL line while its statements run.
    EXPECT_EQ(script.statements[1].textOffset, script.statements[7].textOffset);
    // Statements 1 to 7 come from the first call and 8 to 14 from the second, so index 8 is the
    // first one to show the other CALL line.
    EXPECT_NE(script.statements[1].textOffset, script.statements[8].textOffset);
    EXPECT_TRUE(errors.errors.empty());
}

// The file names differ in case from the calls, Greet.TXT for greet and LOCAL_SUB.txt for
// local_sub, so the search can't rely on a file system that ignores case.
TEST_F(ScriptCalls, CallFilesAreFoundIgnoringCaseBesideTheLayoutFirst)
{
    WriteSub("Greet.TXT", "ECHO library %1\r\n");
    // The layout lies in the data folder, not in Subroutines, so nothing called greet is found
    // beside it and the library's file has to serve the call.
    LayoutScript fromLibrary("CALL greet a\r\ngreet b", (data.Path() / "elsewhere.kzm").c_str());
    theSubroutineManager.LoadFolder(CString());
    ASSERT_TRUE(fromLibrary.CompileText(true));
    EXPECT_EQ(Listing(fromLibrary), (std::vector<std::string>{"ECHO library a#1", "ECHO library b#2"}));

    ScopedTempDir layoutDir("layout");
    ASSERT_TRUE(WriteTextFile((layoutDir.Path() / "LOCAL_SUB.txt").c_str(), "ECHO beside %1\r\n", true));
    // Nothing of this name is in the library; the file beside the layout serves both the CALL and
    // the bare form.
    LayoutScript beside("CALL local_sub x\r\nlocal_sub y", (layoutDir.Path() / "my.kzm").c_str());
    ASSERT_TRUE(beside.CompileText(true));
    EXPECT_EQ(Listing(beside), (std::vector<std::string>{"ECHO beside x#1", "ECHO beside y#2"}));

    CScript unknown("CALL nothing_here 1");
    EXPECT_FALSE(unknown.CompileText(true));
    EXPECT_EQ(errors.errors.back(), "Unrecognized command: CALL nothing_here 1");
}

TEST_F(ScriptCalls, ARoutineIsANameInsideTheFoldersNeverAPathOutOfThem)
{
    // Text files outside both folders, beside the data folder's Subroutines
    // and beside the layout's folder.
    ScopedTempDir layoutDir("layout");
    std::filesystem::create_directories(layoutDir.Path() / "Layouts");
    // These files really exist at the places the names below lead to. A refusal must therefore
    // come from where the file lies, not from a file that can't be found.
    for (const std::filesystem::path& p : {data.Path() / "outside_sub.txt", layoutDir.Path() / "outside_sub.txt"})
        ASSERT_TRUE(WriteTextFile(p.c_str(), "ECHO outside\r\n", true));
    // Besides serving the last check, this creates the Yard folder, so that
    // "Yard/../../outside_sub" passes through a folder that exists.
    WriteSub("Yard/inner.txt", "ECHO inner\r\n");
    const std::string absolute = (data.Path() / "outside_sub").string();
    const CString layoutFile = (layoutDir.Path() / "Layouts" / "my.kzm").c_str();
    // The names cover both kinds of slash, a way out through an existing subfolder, and an
    // absolute path.
    for (const std::string& routine : {std::string("../outside_sub"), std::string("..\\outside_sub"),
                                       std::string("Yard/../../outside_sub"), absolute}) {
        // Emptied for each routine, because the checks below count the errors of one compilation.
        errors.errors.clear();
        LayoutScript script(CString("CALL " + routine), layoutFile);
        EXPECT_FALSE(script.CompileText(true)) << routine;
        ASSERT_EQ(errors.errors.size(), 1u) << routine;
        EXPECT_EQ(errors.errors[0],
                  "CALL names a routine outside the layout's and the Subroutines folders: " + routine);
        // Written as a command of its own, it is no routine at all.
        errors.errors.clear();
        // The bare form must end in the plain message for unknown commands: without CALL, such a
        // line is not taken for a call at all.
        LayoutScript bare(CString(routine + " 1"), layoutFile);
        EXPECT_FALSE(bare.CompileText(true)) << routine;
        ASSERT_EQ(errors.errors.size(), 1u) << routine;
        EXPECT_EQ(errors.errors[0], "Unrecognized command: " + routine + " 1");
    }
    // A subfolder of the library is inside it.
    LayoutScript inner("CALL Yard/inner", layoutFile);
    ASSERT_TRUE(inner.CompileText(true));
    EXPECT_EQ(Listing(inner), (std::vector<std::string>{"ECHO inner#1"}));
}

TEST_F(ScriptCalls, ACallThatNeverEndsStopsAtDepth32NamingTheRoutine)
{
    // The routine calls itself, so its expansion would go on without end if the depth were not
    // limited.
    WriteSub("self.txt", "ECHO again\r\nCALL self\r\n");
    // Two files that call each other, one by bare name and one with CALL: both forms have to count
    // towards the same depth.
    WriteSub("ping.txt", "pong\r\n");
    WriteSub("pong.txt", "CALL ping\r\n");
    struct Case {
        const char* text;
        const char* named;
    };
    // The last case shows that a procedure defined in the script falls under the same limit as a
    // call file.
    for (const Case& c : std::vector<Case>{{"CALL self", "self"},
                                           {"ping", "p"},
                                           {"PROC again\r\nCALL again\r\nENDPROC\r\nCALL again", "again"}}) {
        errors.errors.clear();
        CScript script(c.text);
        EXPECT_FALSE(script.CompileText(true)) << c.text;
        // The error must come up once, not again at each of the levels that are left on the way
        // back.
        ASSERT_EQ(errors.errors.size(), 1u) << c.text;
        EXPECT_EQ(errors.errors[0].rfind("CALL nested more than 32 deep: ", 0), 0u) << errors.errors[0];
        EXPECT_NE(errors.errors[0].find(c.named), std::string::npos) << errors.errors[0];
        // 32 nested calls and the one that goes too deep make 33. A higher count would mean that
        // expansion went on after the error.
        EXPECT_LE(script.callCount, 33);
    }
}

// Procedures live in the global theProcManager, not in the script that defines them. That is how
// caller, which has no PROC block, can use the one from second.
TEST_F(ScriptCalls, TheProcedureCompiledLastServesEveryLaterCall)
{
    CScript first("PROC move\r\nECHO first %1\r\nENDPROC\r\nCALL move 1");
    CScript second("PROC move\r\nECHO second %1\r\nENDPROC\r\nCALL move 2");
    ASSERT_TRUE(first.CompileText(true));
    EXPECT_EQ(Listing(first), (std::vector<std::string>{"ECHO first 1#1"}));
    ASSERT_TRUE(second.CompileText(true));
    CScript caller("CALL move 3");
    ASSERT_TRUE(caller.CompileText(true));
    EXPECT_EQ(Listing(caller), (std::vector<std::string>{"ECHO second 3#1"}));
    // Compiling the first again registers its block again: it is the last.
    ASSERT_TRUE(first.CompileText(true));
    EXPECT_EQ(Listing(first), (std::vector<std::string>{"ECHO first 1#1"}));
    // Calls are expanded while compiling, so caller takes up the changed procedure only when it is
    // compiled again.
    ASSERT_TRUE(caller.CompileText(true));
    EXPECT_EQ(Listing(caller), (std::vector<std::string>{"ECHO first 3#1"}));

    // All those compilations leave a single entry: a block with a known name replaces the earlier
    // one instead of being added to it.
    ASSERT_EQ(theProcManager.GetCount(), 1);
    const CScrProc& proc = theProcManager.GetAt(0);
    EXPECT_EQ(proc.GetKind(), 5);
    // The argument of GetTitle selects the form of the title: 1 is the short number, 4 the bare
    // name and 6 the long form with both.
    EXPECT_EQ(proc.GetTitle(1), "P1");
    EXPECT_EQ(proc.GetTitle(6), "Proc S1: move");
    EXPECT_EQ(proc.GetTitle(4), "move");

    // An unterminated block is no procedure.
    EXPECT_EQ(ExtractProcs("PROC lost\r\nECHO x\r\n"), "PROC lost\r\nECHO x\r\n");
    // Without its ENDPROC the block is left in the text unchanged, and nothing is registered under
    // its name.
    EXPECT_EQ(theProcManager.FindByName("lost"), nullptr);
}

TEST_F(ScriptCalls, TheLibraryListsSubfoldersButNotUnderscoreFiles)
{
    WriteSub("alpha.txt", "ECHO a\r\n");
    WriteSub("_draft.txt", "ECHO d\r\n");
    WriteSub("Yard/switcher.txt", "ECHO s\r\n");
    WriteSub("notes.doc", "x");
    // SetUp loaded the library while the folder was still empty, so the files written above are
    // counted only after this second load.
    theSubroutineManager.LoadFolder(CString());
    // Four files are written and two count: _draft.txt is left out for its underscore and
    // notes.doc because it is not a .txt file.
    ASSERT_EQ(theSubroutineManager.GetCount(), 2);
    EXPECT_EQ(theSubroutineManager.FindByBaseName("_draft"), nullptr);
    CScrSubroutine* yard = theSubroutineManager.FindByBaseName("SWITCHER");
    ASSERT_NE(yard, nullptr);
    // The expected titles are built from the object's own number, so the test does not depend on
    // the order in which the files are numbered.
    EXPECT_EQ(yard->GetTitle(1), "S" + std::to_string(yard->number));
    EXPECT_EQ(yard->GetTitle(3), "switcher");
    EXPECT_EQ(yard->GetTitle(4), "Yard/switcher.txt");
    EXPECT_EQ(yard->GetTitle(6), "subroutine S" + std::to_string(yard->number) + ": switcher");
    // Title 7 is the subfolder within the library; it is empty for a file that lies directly in
    // Subroutines, like alpha below.
    EXPECT_EQ(yard->GetTitle(7), "Yard");
    EXPECT_EQ(yard->GetTitle(5), "ECHO s"); // read for the title
    EXPECT_EQ(theSubroutineManager.FindByBaseName("alpha")->GetTitle(7), "");
}

TEST_F(ScriptCalls, AChangedFileIsReadAgainWithANoteOnce)
{
    WriteSub("bump.txt", "ECHO old\r\n");
    CScript script("CALL bump");
    ASSERT_TRUE(script.CompileText(true));
    EXPECT_EQ(Listing(script), (std::vector<std::string>{"ECHO old#1"}));
    EXPECT_TRUE(errors.errors.empty());

    WriteSub("bump.txt", "ECHO new\r\n");
    const std::filesystem::path file = data.Path() / "Subroutines" / "bump.txt";
    // Both texts have the same length, and both may be written within one tick of the file clock.
    // Moving the time on by two seconds makes sure that the change shows.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    ASSERT_TRUE(script.CompileText(true));
    EXPECT_EQ(Listing(script), (std::vector<std::string>{"ECHO new#1"}));
    // Nothing has changed since the last compilation, so this one must not add a second note to
    // the list checked below.
    ASSERT_TRUE(script.CompileText(true));
    // The note arrives by the same way as the errors, marked by its $INFO: prefix, while the
    // compilation itself succeeds.
    EXPECT_EQ(errors.errors, std::vector<std::string>{"$INFO:Reloading subroutine bump"});
}

// The call of outer takes number 1 and the call of inner within it number 2. The label and its
// GOTO both come from inner, so both end in 2, and the outer call must not number them again.
TEST_F(ScriptCalls, ALabelOfANestedCallKeepsItsOwnNumber)
{
    WriteSub("outer.txt", "CALL inner\r\n");
    WriteSub("inner.txt", "again:\r\nIF (x < 1)\r\nRETURN\r\nENDIF\r\nGOTO again\r\n");
    CScript script("CALL outer");
    ASSERT_TRUE(script.CompileText(true));
    // The GOTO finds the label it was written for.
    EXPECT_EQ(LabelsAndGotos(script), (std::vector<std::string>{"again2", "again2"}));
}

} // namespace script_calls_test

namespace script_calls_test {

TEST_F(ScriptCalls, TheShippedSubroutinesCompile)
{
    // The shipped files are copied into the temporary data folder, so the test works on copies and
    // finds them through the fixture's setting.
    std::filesystem::copy(std::filesystem::path(VM_SOURCE_DIR) / "data" / "Subroutines", data.Path() / "Subroutines",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    theSubroutineManager.LoadFolder(CString());
    // Without this check an empty library would pass, because the loop below would have nothing to
    // compile.
    ASSERT_GE(theSubroutineManager.GetCount(), 3);
    for (int i = 0; i < theSubroutineManager.GetCount(); ++i) {
        const CString name = theSubroutineManager.GetAt(i).GetTitle(3);
        CScript script("CALL " + name + " 1 2");
        EXPECT_TRUE(script.CompileText(true)) << name << ": " << (errors.errors.empty() ? "" : errors.errors.back());
        // A successful compilation alone is not enough: the call must also have been expanded into
        // at least one statement.
        EXPECT_FALSE(script.statements.empty()) << name;
    }
}

} // namespace script_calls_test
