// The "$" property table: its rows and help syntax, how references find
// rows, the plain values and functions, the string and set functions, the
// files of "$FILE" and the script stopwatch, all read through the variable
// table's property hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "script/CScript.h"
#include "script/ScrExpression.h"
#include "script/ScrHelpTable.h"
#include "script/ScrVariableMgr.h"
#include "script/SysPropManager.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ScriptFixtures.h"

namespace sys_prop_test {

using script_fixtures::ErrorCatcher;

// Serves the layout, key and output text set by a test, and logs each permission question before
// answering it from allowOutside, which refuses by default.
class LayoutServices : public SysPropServices {
public:
    Layout* GetTargetLayout() override { return layout; }
    // Follows the layout pointer, so a test that sets it to null gets no script manager instead of
    // a null access.
    TScriptMgr* GetActiveScriptMgr() override { return layout ? &layout->GetScripts() : nullptr; }
    int GetLastKey() override { return key; }
    void SetLastKey(int code) override { key = code; }
    CString GetOutputText() override { return output; }
    bool AllowFileOutsideLayout(const CString& path, const CString& what) override
    {
        asked.push_back((what + " " + path).str());
        return allowOutside;
    }

    Layout* layout = nullptr;
    int key = 0;
    CString output;
    bool allowOutside = false;
    std::vector<std::string> asked;
};

class SysProps : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = SetSysPropServices(&services);
        services.layout = &layout;
        GetSysPropManager().BuildTable();
        vars.Clear();
        vars.SetCurrentScript(nullptr);
        vars.SetSysPropHook(SysPropAccess);
    }
    void TearDown() override
    {
        // Open files belong to the shared property manager. One left open here would shift the
        // file ids of the next test.
        GetSysPropManager().CloseAllFiles();
        vars.Clear();
        // Tests run scripts that are local to their bodies and already gone by now, so the table
        // must not keep the pointer.
        vars.SetCurrentScript(nullptr);
        vars.SetSysPropHook(nullptr);
        SetSysPropServices(previous);
    }
    // The value the hook reads, or "<fails>".
    std::string Read(const char* text)
    {
        SysPropRef ref;
        EXPECT_TRUE(ref.Parse(text, 0)) << text;
        CString value;
        return SysPropAccess(ref, value, 0) ? value.str() : std::string("<fails>");
    }
    // The row the reference finds, by its help syntax; "<none>" when none.
    std::string RowOf(const char* text)
    {
        SysPropRef ref;
        ref.Parse(text, 0);
        const SysPropDef* row = GetSysPropManager().FindProp(ref);
        return row ? row->name.str() : std::string("<none>");
    }
    // Runs LET lines as the current statements of a script.
    bool Let(CScript& script, const char* text)
    {
        // The line is used twice: compiled as a full LET statement, then handed to ExecLet without
        // the word LET.
        script = CScript(CString("LET ") + text);
        if (!script.Compile())
            return false;
        script.current = 0; // the statement being carried out
        vars.SetCurrentScript(&script);
        return script.ExecLet(text);
    }

    LayoutServices services;
    SysPropServices* previous = nullptr;
    Layout layout;
    ScrVariableMgr& vars = GetScriptVariables();
    ErrorCatcher errors;
};

TEST_F(SysProps, TheTableListsItsRowsInOrderWithTheirHelpSyntaxAndKinds)
{
    const SysPropManager& table = GetSysPropManager();
    // The count and the two end rows pin the table down: a new row changes 132 here and in the
    // help below, and the last index 131.
    ASSERT_EQ(table.GetCount(), 132);
    EXPECT_EQ(table.GetAt(0).name, "$TIME");
    EXPECT_EQ(table.GetAt(131).name, "$OUTPUT([all])");

    std::map<std::string, const SysPropDef*> byName;
    for (int i = 0; i < table.GetCount(); ++i)
        byName.emplace(table.GetAt(i).name.str(), &table.GetAt(i));
    // word is the name up to its parenthesis. In the cases below each word has one kind of its
    // own, apart from 0, which $SETTING and $RAND share.
    struct Case {
        const char* name;
        int kind;
        const char* word;
    };
    for (const Case& c : std::vector<Case>{{"$LAYOUT", 1, "$LAYOUT"},
                                           {"$LAYOUT(IDSet)", 1, "$LAYOUT"},
                                           {"$TRAIN(name, Direction)", 2, "$TRAIN"},
                                           {"$CAR(label, Loaded)", 3, "$CAR"},
                                           {"$SCENERY(id, Show)", 4, "$SCENERY"},
                                           {"$TRACK(jxn1, FindFromJxns, jxn2)", 5, "$TRACK"},
                                           {"$TURNTABLE(id, AlignedTo)", 7, "$TURNTABLE"},
                                           {"$FILE(name, Open)", 8, "$FILE"},
                                           {"$FILE(id, ReadLine)", 8, "$FILE"},
                                           {"$STRING(string, Length)", 9, "$STRING"},
                                           {"$STRING(string, NextToken[, delims])", 9, "$STRING"},
                                           {"$STRING(string, Contains, argument)", 9, "$STRING"},
                                           {"$JXN(id, X)", 10, "$JXN"},
                                           {"$SET(set, Count)", 11, "$SET"},
                                           {"$SET(set, Get, i)", 11, "$SET"},
                                           {"$OPS(mode,g.col,qry)", 12, "$OPS"},
                                           {"$AO_DEV(mode,arg)", 13, "$AO_DEV"},
                                           {"$TIMER(ElapsedMS)", 14, "$TIMER"},
                                           {"$SETTING(name)", 0, "$SETTING"},
                                           {"$RAND(i1,i2)", 0, "$RAND"}}) {
        // Checked first, because byName[] would insert a null pointer for a missing name and the
        // next line would follow it.
        ASSERT_TRUE(byName.count(c.name)) << c.name;
        EXPECT_EQ(byName[c.name]->kind, c.kind) << c.name;
        EXPECT_EQ(byName[c.name]->word, c.word) << c.name;
    }
    EXPECT_EQ(byName["$DATADIR"]->helpText, "application data directory path");

    const std::vector<ScrHelpEntry> rows = table.GetHelpEntries();
    ASSERT_EQ(rows.size(), 132u);
    std::map<std::string, ScrHelpEntry> help;
    for (const ScrHelpEntry& e : rows)
        help.emplace(e.syntax.str(), e);
    // Help entries number their kinds in their own way, by row and not by word: $CAR is 8 and
    // $CAR(label, Loaded) is 11, while the table row of the latter has kind 3.
    EXPECT_EQ(help["$CAR"].kind, 8);
    EXPECT_EQ(help["$SPEED"].kind, 8);
    EXPECT_EQ(help["$CAR(label, Loaded)"].kind, 11);
    EXPECT_EQ(help["$CAR(label, AAR)"].kind, 10);
    EXPECT_EQ(help["$TIMER(Reset)"].kind, 10);
    EXPECT_EQ(help["$CAR(label, AAR)"].refs, "43");
    EXPECT_EQ(help["$TIME"].refs, "");
    EXPECT_EQ(help["$SPEED"].description, "speed of train in MPH (KPH if metric settings in effect)");
}

TEST_F(SysProps, ReferencesFindTheFirstRowOfTheirWordThatTakesTheProperty)
{
    struct Case {
        const char* reference;
        const char* row;
    };
    // Case is ignored, Dir is enough to find Direction, and car 3 finds Car. Weight ends at the
    // <any> row. A found row does not promise a value: $TIMER(Lap) finds the Reset row, yet
    // reading it fails in the stopwatch test.
    for (const Case& c : std::vector<Case>{
             {"$time", "$TIME"},
             {"$TIMER(Reset)", "$TIMER(Reset)"},
             {"$TIMER(Lap)", "$TIMER(Reset)"},
             {"$TRAIN(Freight 1, Dir)", "$TRAIN(name, Direction)"},
             {"$TRAIN(Freight 1, car 3)", "$TRAIN(name, Car)"},
             {"$TRAIN(Freight 1, Weight)", "$TRAIN(name, <any>)"},
             {"$TRAIN(Freight 1)", "$TRAIN"},
             {"$LAYOUT(NTrains)", "$LAYOUT"},
             {"$LAYOUT(IDSet, CAR)", "$LAYOUT(IDSet)"},
             {"$OPS(get, grid.col, query)", "$OPS(mode,g.col,qry)"},
             {"$SET(a, Sort)", "$SET(set, Sort)"},
             {"$TRACK(5, Colour)", "<none>"},
             {"$NOSUCH", "<none>"}})
        EXPECT_EQ(RowOf(c.reference), c.row) << c.reference;
}

TEST_F(SysProps, ARowThatCannotBeSetRefusesTheAssignment)
{
    CScript script;
    // $TIME has a row that takes no value, while $SPEED can be set but needs a selected train, so
    // the two refusals carry different messages.
    EXPECT_FALSE(Let(script, "$TIME = 5"));
    EXPECT_EQ(errors.errors, std::vector<std::string>{"Property cannot be set: "});
    errors.errors.clear();
    EXPECT_FALSE(Let(script, "$SPEED = 5")); // no selected train
    EXPECT_EQ(errors.errors, std::vector<std::string>{"Invalid property: $SPEED"});
}

TEST_F(SysProps, PlainFunctionsComputeFromTheirArguments)
{
    // "<fails>" comes from Read when the hook returns false, so it differs from an empty value:
    // $X_CAR reads as empty, $X_TRAIN fails.
    struct Case {
        const char* reference;
        const char* value;
    };
    // $SUBSTR takes start, count and text, counting from 0: (2,3,abcdef) skips ab and gives cde. A
    // count of 0 or less, or past the end, gives the rest; a negative start works as 0. $FINDSTR
    // ignores case and gives -1 for no match, and $INT cuts towards zero, so -3.7 becomes -3.
    for (const Case& c : std::vector<Case>{{"$SUBSTR(2,3,abcdef)", "cde"},
                                           {"$SUBSTR(2,-1,abcdef)", "cdef"},
                                           {"$SUBSTR(2,0,abcdef)", "cdef"},
                                           {"$SUBSTR(2,10,abcdef)", "cdef"},
                                           {"$SUBSTR(-3,2,abcdef)", "ab"},
                                           {"$SUBSTR(10,2,abcdef)", ""},
                                           {"$FINDSTR(CD,abcdef)", "2"},
                                           {"$FINDSTR(x,abc)", "-1"},
                                           {"$FINDSTR(,abc)", "0"},
                                           {"$INT(7.9)", "7"},
                                           {"$INT(-3.7)", "-3"},
                                           {"$INT(x)", "0"},
                                           {"$STRLEN(hello)", "5"},
                                           {"$CRASHES", "0"},
                                           {"$X_CAR", ""},
                                           {"$X_SPEED", "0"},
                                           {"$X_TRAIN", "<fails>"},
                                           {"$SPEED", "<fails>"},
                                           {"$SETTING(NoSuchSettingName)", ""},
                                           {"$CAR(x, Loaded)", "<fails>"},
                                           {"$LAYOUT(Nonsense)", "<fails>"}})
        EXPECT_EQ(Read(c.reference), c.value) << c.reference;

    struct Range {
        const char* reference;
        int lo;
        int hi;
    };
    // Both limits can be drawn. Without arguments they are 0 and 100, one argument is the upper
    // limit above 0, and two give both.
    for (const Range& r : std::vector<Range>{{"$RAND()", 0, 100}, {"$RAND(6)", 0, 6}, {"$RAND(1,6)", 1, 6}}) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i)
            seen.insert(std::stoi(Read(r.reference)));
        EXPECT_EQ(*seen.begin(), r.lo) << r.reference;
        EXPECT_EQ(*seen.rbegin(), r.hi) << r.reference;
    }

    services.output = "first\r\nsecond\r\n";
    // The last line comes back without its line end, and the closing \r\n does not count as an
    // empty line after it.
    EXPECT_EQ(Read("$OUTPUT()"), "second");
    EXPECT_EQ(Read("$OUTPUT(all)"), "first\r\nsecond\r\n");
    services.layout = nullptr;
    EXPECT_EQ(Read("$INT(3)"), "<fails>"); // no layout to read on
}

TEST_F(SysProps, SettableValuesTakeTheirNewValue)
{
    auto* train = new Train(&layout.GetTrains());
    layout.GetTrains().AddTrain(train);
    // $SPEED works on the selected train, so without this line the assignment below would be
    // refused.
    layout.GetTrains().SetSelectedIndex(0);
    CScript script;
    EXPECT_TRUE(Let(script, "$SPEED = 25"));
    EXPECT_EQ(Read("$SPEED"), "25"); // at once, without accelerating
    EXPECT_TRUE(Let(script, "$KEY = 65"));
    EXPECT_EQ(services.key, 65);
    EXPECT_TRUE(Let(script, "$CRASHES = 3"));
    EXPECT_EQ(Read("$CRASHES"), "3");
    const int note = layout.GetScripts().AddNotesScript();
    const std::string noteRef = "$NOTE(" + std::to_string(note) + ")";
    EXPECT_TRUE(Let(script, (noteRef + " = remember the milk").c_str()));
    EXPECT_EQ(Read(noteRef.c_str()), "remember the milk");
    EXPECT_EQ(Read("$NOTE(999)"), "");

    // Settings are shared by the whole program, so the value is kept before the change, and it and
    // the temporary flag are put back below.
    Settings& settings = GetSettings();
    const int n = SettingNo::ScriptUseAutopause;
    const CString before = settings[n].value;
    const CString name = settings[n].name;
    EXPECT_TRUE(Let(script, ("$SETTING(" + name + ") = 7").c_str()));
    EXPECT_EQ(settings[n].value, "7");
    EXPECT_TRUE(settings[n].temporary); // for this run; never saved
    EXPECT_EQ(Read(("$SETTING(" + name + ")").c_str()), "7");
    settings[n].value = before;
    settings[n].temporary = false;

    // Folders and the web stay closed to scripts, as with LET.
    const int folder = settings.FindByName("Data Directory6");
    // A negative index means the name was not found, and the next line would index with it.
    ASSERT_GE(folder, 0);
    const CString dataDir = settings[folder].value;
    EXPECT_FALSE(Let(script, "$SETTING(Data Directory6) = /tmp"));
    EXPECT_EQ(settings[folder].value, dataDir);
}

TEST_F(SysProps, StringFunctions)
{
    struct Case {
        const char* reference;
        const char* value;
    };
    // Contains, StartsWith and EndsWith ignore case. With plain text there is no variable to
    // shorten, so NextToken just returns the token before the given semicolon.
    for (const Case& c : std::vector<Case>{{"$STRING(Hello, Length)", "5"},
                                           {"$STRING(Hello, Contains, ELL)", "1"},
                                           {"$STRING(Hello, Contains, xyz)", "0"},
                                           {"$STRING(Hello, StartsWith, he)", "1"},
                                           {"$STRING(Hello, EndsWith, LO)", "1"},
                                           {"$STRING(red;green, NextToken, ;)", "red"},
                                           {"$STRING(Hello, Reverse)", "<fails>"}})
        EXPECT_EQ(Read(c.reference), c.value) << c.reference;
}

TEST_F(SysProps, NextTokenWalksTheNamedVariable)
{
    vars.SetValue("list", "a,b,c");
    CScript script;
    std::vector<std::string> got;
    // Four passes over three tokens: the last one finds the list used up and gets EOL.
    for (int i = 0; i < 4; ++i) {
        // @list without a closing @ names the variable instead of inserting its value, so
        // NextToken can take the token off it: a,b,c is left as b,c.
        ASSERT_TRUE(Let(script, "t = $STRING(@list, NextToken)"));
        CString t;
        vars.GetValue("t", t);
        got.push_back(t.str());
        if (i == 0) {
            CString rest;
            vars.GetValue("list", rest);
            EXPECT_EQ(rest, "b,c");
        }
    }
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "EOL"}));
}

TEST_F(SysProps, SetFunctionsWorkOnCommaLists)
{
    struct Case {
        const char* set;
        const char* verb;
        const char* arg;
        const char* value;
    };
    // Numbers sort by value, so 10,9,2 gives 2,9,10, while text sorts capitals first. Positions
    // count from 0: Get 1 of a,b,c is b, Get 3 fails, and Remove 7 changes nothing. Difference
    // takes away one match per item, leaving a,b of a,a,b, but EqualSets ignores order and
    // repeats.
    for (const Case& c : std::vector<Case>{
             {"apple,Banana,cherry", "Sort", "", "Banana,apple,cherry"},
             {"10,9,2", "Sort", "", "2,9,10"},
             {"a,c,b", "SortRev", "", "c,b,a"},
             {"a,a,b", "Difference", "a", "a,b"},
             {"a,b,b", "EqualSets", "b,a", "1"},
             {"a,b,c", "Get", "1", "b"},
             {"a,b,c", "Get", "3", "<fails>"},
             {"a,b,c", "Count", "", "3"},
             {"a,b,c", "Find", "C", "2"},
             {"a,b,c", "Contains", "B", "1"},
             {"a,b", "Add", "a", "a,b,a"},
             {"a,b", "Union", "b,c", "a,b,c"},
             {"a,b,c", "Intersection", "c,a", "a,c"},
             {"a,b,c", "Remove", "1", "a,c"},
             {"a,b,c", "Remove", "7", "a,b,c"},
             {"a,A,b", "Dedupe", "", "a,b"},
             {"a,b", "ContainsSet", "b", "1"},
             {"a,b", "Shuffle", "", "<fails>"}}) {
        // Commas also separate arguments, so the lists go in through variables. A verb without an
        // argument gets an empty @x@.
        vars.SetValue("s", c.set);
        vars.SetValue("x", c.arg);
        const std::string ref = std::string("$SET(@s@, ") + c.verb + ", @x@)";
        EXPECT_EQ(Read(ref.c_str()), c.value) << ref << " of " << c.set;
    }
}

TEST_F(SysProps, FilesOpenReadAndCloseByOneBasedIds)
{
    ScopedTempDir dir;
    const CString folder = dir.Path().c_str();
    // One file ends its lines with \r\n and the other with \n; ReadLine must give the bare line
    // for both.
    ASSERT_TRUE(WriteTextFile(folder + "/a.txt", "p\r\nq\r\n", true));
    ASSERT_TRUE(WriteTextFile(folder + "/b.txt", "p\nq\n", true));
    layout.SetFilePath(folder + "/test.kzm");

    // An id is a place in the list of open files, counted from 1, and 0 means the file could not
    // be opened. Closing a file lowers the ids above it, so a script must not keep them.
    EXPECT_EQ(Read("$FILE(a.txt, Open)"), "1");
    EXPECT_EQ(Read("$FILE(b.txt, Open)"), "2");
    EXPECT_EQ(Read("$FILE(missing.txt, Open)"), "0");
    EXPECT_EQ(Read("$FILE(1, Close)"), "1");
    EXPECT_EQ(Read("$FILE(2, ReadLine)"), "No file open"); // b moved down to 1
    EXPECT_EQ(Read("$FILE(1, ReadLine)"), "p");
    EXPECT_EQ(Read("$FILE(1, ReadLine)"), "q");
    // Reaching the end also closes the file, so the read after this one finds none open.
    EXPECT_EQ(Read("$FILE(1, ReadLine)"), "EOF");
    EXPECT_EQ(Read("$FILE(1, ReadLine)"), "No file open");
    EXPECT_EQ(Read("$FILE(x, Close)"), "1");

    EXPECT_EQ(Read("$FILE(a.txt, Open)"), "1");
    EXPECT_EQ(Read("$FILE(1, ReadLine)"), "p");
    EXPECT_EQ(Read("$FILE(1, ReadLine)"), "q");
    EXPECT_EQ(Read("$FILE(1, ReadLine)"), "EOF");
    // The end of file above freed id 1, so the file opens under it again and is read from its
    // start.
    EXPECT_EQ(Read("$FILE(a.txt, Open)"), "1");
    EXPECT_EQ(Read("$FILE(1, ReadLine)"), "p");
    EXPECT_EQ(Read("$FILE(1, ReadAll)"), "p\r\nq\r\n"); // the whole file, and the id is free
    EXPECT_EQ(GetSysPropManager().GetOpenFileCount(), 0);

    // These verbs take a file name and need no open id. GetNameExt works on the text alone, as
    // sub/x.txt does not exist, while GetDir resolves the name against the layout's folder and
    // keeps the closing slash.
    EXPECT_EQ(Read("$FILE(a.txt, Exists)"), "1");
    EXPECT_EQ(Read("$FILE(nope.txt, Exists)"), "0");
    EXPECT_EQ(Read("$FILE(sub/x.txt, GetNameExt)"), "x.txt");
    EXPECT_EQ(Read("$FILE(a.txt, GetDir)"), (folder + "/").str());
    EXPECT_EQ(Read("$FILE(a.txt, Rename)"), "<fails>");
    EXPECT_EQ(Read("$FILE(a.txt, Delete)"), "1");
    EXPECT_FALSE(std::filesystem::exists((folder + "/a.txt").str()));
    EXPECT_TRUE(services.asked.empty()); // the layout's own folder needs no leave
}

TEST_F(SysProps, VariablesSaveAndReadBack)
{
    ScopedTempDir dir;
    const CString folder = dir.Path().c_str();
    layout.SetFilePath(folder + "/test.kzm");
    vars.SetValue("alpha", "1");
    vars.SetValue("beta", "two words");
    EXPECT_EQ(Read("$FILE(vars.xml, SaveVars)"), "1!");
    std::ifstream in((folder + "/vars.xml").str(), std::ios::binary);
    const CString saved(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_TRUE(StrStartsWith(saved, "<?xml")) << saved;
    EXPECT_NE(saved.Find("?>\r\n<variables>"), -1) << saved;

    vars.Clear();
    // gamma is not in the saved file, so its absence later shows that reading replaces the table
    // and does not merge into it.
    vars.SetValue("gamma", "3");
    EXPECT_EQ(Read("$FILE(vars.xml, ReadVars)"), "1!");
    CString v;
    EXPECT_FALSE(vars.GetValue("gamma", v)); // every variable replaced
    ASSERT_TRUE(vars.GetValue("beta", v));
    EXPECT_EQ(v, "two words");
    ASSERT_TRUE(WriteTextFile(folder + "/bad.xml", "<variables><var", true));
    EXPECT_EQ(Read("$FILE(bad.xml, ReadVars)"), "0");
    // beta outlives the failed read, so the old variables may only be dropped once the file has
    // been parsed.
    EXPECT_TRUE(vars.GetValue("beta", v));
}

TEST_F(SysProps, WritesOutsideTheLayoutFolderNeedTheUsersLeave)
{
    ScopedTempDir dir;
    ScopedTempDir elsewhere;
    const CString outside = CString(elsewhere.Path().c_str()) + "/victim.txt";
    ASSERT_TRUE(WriteTextFile(outside, "keep", true));
    layout.SetFilePath(CString(dir.Path().c_str()) + "/test.kzm");
    const std::string del = "$FILE(" + outside.str() + ", Delete)";
    const std::string save = "$FILE(" + outside.str() + ", SaveVars)";

    EXPECT_EQ(Read(del.c_str()), "0");
    EXPECT_EQ(Read(save.c_str()), "0");
    EXPECT_EQ(ReadTextFile(outside, false, true), "keep");
    // One question and one message for each refused write: the answer for Delete is not reused for
    // SaveVars.
    EXPECT_EQ(services.asked.size(), 2u);
    EXPECT_EQ(errors.errors.size(), 2u);
    EXPECT_EQ(Read(("$FILE(" + outside.str() + ", Exists)").c_str()), "1"); // reading stays free

    services.allowOutside = true;
    EXPECT_EQ(Read(del.c_str()), "1");
    EXPECT_FALSE(std::filesystem::exists(outside.str()));
}

TEST_F(SysProps, TheStopwatchMeasuresSinceItsReset)
{
    // Without this reset the time could count from an earlier start and break the one-second limit
    // below.
    EXPECT_EQ(Read("$TIMER(Reset)"), "1");
    const int elapsed = std::stoi(Read("$TIMER(ElapsedMS)"));
    EXPECT_GE(elapsed, 0);
    EXPECT_LT(elapsed, 1000);
    // Without a property $TIMER gives the elapsed time too. Equal values are allowed, since both
    // reads can fall into the same millisecond.
    EXPECT_GE(std::stoi(Read("$TIMER()")), elapsed);
    EXPECT_EQ(Read("$TIMER(Lap)"), "<fails>");
}

} // namespace sys_prop_test
