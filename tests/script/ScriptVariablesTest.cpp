// Script variables and expressions: the program's table, locals, @ and $
// references, LET, INPUT, LOCAL and RESET, conditions and the variables
// section and files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "foundation/FileUtil.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "script/CScript.h"
#include "script/ScrExpression.h"
#include "script/ScrVariableMgr.h"
#include "script/SysPropRef.h"
#include "ScriptFixtures.h"

namespace script_variables_test {

using script_fixtures::ErrorCatcher;

// "$TIME" reads "12:00"; "$JOIN(a,b)" reads its arguments joined; "$SET(x)"
// records an assignment. Everything else does not read; "$TIME" refuses a set.
CString g_assigned;
// The answer tells the caller whether the property was read or set; false leaves the reference
// unresolved or makes the LET fail. The set branch comes first, so $TIME can be read yet refuses
// assignment, and $JOIN is recorded like any other word when set. Words are compared without case,
// so $join works too.
bool TestPropHook(SysPropRef& ref, CString& value, int set)
{
    if (set) {
        if (ref.word.CompareNoCase("$TIME") == 0)
            return false;
        // The reference text includes its arguments, so an assignment of 2 is noted as
        // "$SET(a)=2".
        g_assigned = ref.GetRefText() + "=" + value;
        return true;
    }
    if (ref.word.CompareNoCase("$TIME") == 0) {
        value = "12:00";
        return true;
    }
    if (ref.word.CompareNoCase("$JOIN") == 0) {
        value = ref.GetArg0() + ref.GetArg1();
        return true;
    }
    return false;
}

std::vector<std::string> g_changes;
// Receives the new value, so a change from 1 to 2 is noted as "a=2".
void TestChangeHook(const CString& name, const CString& value)
{
    g_changes.push_back((name + "=" + value).str());
}

std::vector<std::string> g_stores;
// A null value means removal and is noted as "-a". An empty value is still an assignment and gives
// "a=".
void TestStoreHook(const CString& name, const CString* value)
{
    g_stores.push_back(value ? (name + "=" + *value).str() : ("-" + name).str());
}

// The tests share the program's one variable table, reached through vars, so the fixture empties
// it and swaps its hooks around each test. The script is only a carrier for ExecLet, ExecInput and
// ReloadPreference; errors collects the messages they report.
class Variables : public ::testing::Test {
protected:
    // The table is cleared before the change hook goes in, and the records after it, so each test
    // starts with empty lists. g_stores is not among them: the test that uses it clears it itself.
    void SetUp() override
    {
        vars.Clear();
        vars.SetCurrentScript(nullptr);
        vars.SetSysPropHook(TestPropHook);
        vars.SetChangeHook(TestChangeHook);
        g_changes.clear();
        g_assigned.Empty();
    }
    // The table outlives the test and its scripts, so it must keep neither a script pointer nor
    // these hooks.
    void TearDown() override
    {
        vars.Clear();
        vars.SetCurrentScript(nullptr);
        vars.SetSysPropHook(nullptr);
        vars.SetChangeHook(nullptr);
    }
    CString Value(const char* name)
    {
        CString v;
        return vars.GetValue(name, v) ? v : CString("<none>");
    }
    CString Eval(const char* expression) { return ScrExpression(vars).Evaluate(expression); }

    ScrVariableMgr& vars = GetScriptVariables();
    CScript script{"STOP"};
    ErrorCatcher errors;
};

TEST_F(Variables, ExpressionsRunLeftToRightAndWriteTwelveDigits)
{
    vars.SetValue("x", "abc");
    vars.SetValue("n", "4");
    // Operators have no precedence: 2+3*4 is 5*4 = 20. Plus joins texts when a side is no number,
    // so x+1 is "abc1", while x-1 leaves "abc". Division by zero gives an empty text, and adding 5
    // to that gives "5". A lone operand stays as written ("05"), but arithmetic rewrites it (05+0
    // is "5"). A second operator straight after the first leaves the left side: 5*-2 is "5".
    // Twelve digits hold 999999999999; one more turns it into 1e+12.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"2+3*4", "20"}, {"(2+3)*4", "20"}, {"2+(3*4)", "14"}, {"10-4-3", "3"},
        {"2*3+1", "7"}, {"1+2*3", "9"}, {"7/2", "3.5"}, {"6/2", "3"}, {"0.1+0.2", "0.3"},
        {"1e20*10", "1e+21"}, {"1/3", "0.333333333333"}, {"'ab'+\"cd\"", "abcd"},
        {"x+1", "abc1"}, {"x-1", "abc"}, {"5", "5"}, {"05", "05"}, {"05+0", "5"},
        {"(1+2)*(3+4)", "21"}, {"n*n", "16"}, {"1/0", ""}, {"1/0+5", "5"}, {"1/0*5", ""},
        {"-x+1", ""}, {"5*-2", "5"}, {"-3", "-3"}, {"", ""}, {"@x@+2", "abc2"},
        {"999999999998+1", "999999999999"}, {"999999999999+1", "1e+12"}, {"0-999999999999", "-999999999999"},
        {"0-999999999999-1", "-1e+12"}, {"0*-1", "0"}, {"2.5*2", "5"}, {"0-7", "-7"},
        {" 7 ", "7"}, {"\t(5) ", "5"}, {" x", "abc"}, {"'q r'", "q r"}, {" \r\n ", ""},
        {"5+", "5"}, {"5++3", "5"}, {" 2 + 3 ", "5"}, {"n + 'x'", "4x"}, {"1 + (2)", "3"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
}

TEST_F(Variables, ConditionsCompareNumbersOrTextsAndReportBadOperators)
{
    vars.SetValue("x", "abc");
    vars.SetValue("y", "abd");
    // Sides that both read as numbers compare as numbers, even quoted: '10' > '9' is true.
    // Otherwise they compare as texts without case, so "10a" sorts before "9". A name without a
    // variable stands for itself, as ABC does. A missing operator gives -1, neither true nor
    // false.
    const std::vector<std::pair<const char*, int>> cases = {
        {"(1 = 1)", 1}, {"10 > 9", 1}, {"'10' > '9'", 1}, {"10a > 9", 0}, {"x = ABC", 1},
        {"x < y", 1}, {"x <> abc", 0}, {"3 >= 3", 1}, {"2 <= 1", 0}, {"x", -1},
        {"x = 'ABC'", 1}, {"'a' < x", 1}, {"(x=abc)", 1}, {" x  >  ", 1}, {"(1+1 = 2)", 1},
    };
    for (const auto& [condition, expected] : cases)
        EXPECT_EQ(vars.EvalCondition(condition), expected) << condition;
    EXPECT_EQ(errors.errors, std::vector<std::string>{"No comparison operator found in IF statement: x"});
    // Each check compares the whole list, so earlier messages have to go first.
    errors.errors.clear();
    // A malformed operator counts as false, 0, unlike a missing one.
    EXPECT_EQ(vars.EvalCondition("(n == 3)"), 0);
    EXPECT_EQ(errors.errors, std::vector<std::string>{"Invalid comparison operator: =="});
    errors.errors.clear();
    // An equals sign inside quotes is text, so no operator is found.
    EXPECT_EQ(vars.EvalCondition("'a=b'"), -1);
    EXPECT_EQ(errors.errors, std::vector<std::string>{"No operator found in IF statement: 'a=b'"});
}

TEST_F(Variables, SubstitutionReplacesReferencesAndKeepsWhatDoesNotResolve)
{
    vars.SetValue("x", "5");
    vars.SetValue("p", "x");
    // Substitution only replaces and does not calculate: "@x+1" becomes "5+1". A name that is not
    // known loses its "@" and stays as text. "@@p@" resolves twice: p gives "x", and x gives "5".
    // An "@" with no name after it is dropped.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"speed @x@ now", "speed 5 now"}, {"@x+1", "5+1"}, {"@y@", "y"}, {"@@p@", "5"},
        {"a@b", "ab"}, {"end@", "end"}, {"end@@", "end"}, {"at $TIME", "at 12:00"},
        {"$join(a,@x@) and $JOIN(a,@x@)", "a5 and a5"},
        // A "$" that does not read stays, with the text around it.
        {"cost $5", "cost $5"}, {"cost $5 @x@ more", "cost $5 5 more"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(vars.SubstituteVariables(text), expected) << text;
}

TEST_F(Variables, LetAssignsRemovesAndFollowsIndirection)
{
    ASSERT_TRUE(script.ExecLet("x = 5"));
    // Variable names are found without regard to case.
    EXPECT_EQ(Value("X"), "5");
    ASSERT_TRUE(script.ExecLet("x = "));
    EXPECT_EQ(Value("x"), ""); // a blank is a value
    // With nothing at all after the equals sign, LET removes the variable.
    ASSERT_TRUE(script.ExecLet("x ="));
    EXPECT_EQ(Value("x"), "<none>");

    ASSERT_TRUE(script.ExecLet("p = 7")); // no variable p yet: p itself
    EXPECT_EQ(Value("p"), "7");
    ASSERT_TRUE(script.ExecLet("p = \"speed\""));
    // The "@" on the left assigns to the variable that p names, so speed gets 7 and p keeps its
    // text.
    ASSERT_TRUE(script.ExecLet("@p = 7"));
    EXPECT_EQ(Value("speed"), "7");
    EXPECT_EQ(Value("p"), "speed");

    // The right side is evaluated before the hook sees it: 1+1 arrives as 2.
    ASSERT_TRUE(script.ExecLet("$SET(a) = 1+1"));
    EXPECT_EQ(g_assigned, "$SET(a)=2");
    // The setter's answer is the LET's: a refused or unknown property fails.
    EXPECT_FALSE(script.ExecLet("$TIME = 5"));
    // Without a hook there is nothing to accept a property, so the same LET now fails.
    vars.SetSysPropHook(nullptr);
    EXPECT_FALSE(script.ExecLet("$SET(a) = 1"));
    vars.SetSysPropHook(TestPropHook);

    EXPECT_FALSE(script.ExecLet("nothing here"));
    EXPECT_EQ(errors.errors, std::vector<std::string>{"LET missing = sign: nothing here"});
}

TEST_F(Variables, ChangeHookFiresOnlyWhenAnExistingValueChanges)
{
    // Creating the variable is not a change, and neither is storing an equal value; only the step
    // from 1 to 2 is reported.
    vars.SetValue("a", "1");
    vars.SetValue("a", "1");
    vars.SetValue("a", "2");
    vars.SetValue("a", "2");
    EXPECT_EQ(g_changes, std::vector<std::string>{"a=2"});
    // A value naming a variable or property is stored as what it names,
    // unless it is quoted.
    vars.SetValue("b", "$TIME");
    vars.SetValue("c", "'$TIME'");
    // Stored as the present value of a, 2, not as a reference.
    vars.SetValue("d", "@a");
    EXPECT_EQ(Value("b"), "12:00");
    EXPECT_EQ(Value("c"), "$TIME");
    EXPECT_EQ(Value("d"), "2");
    EXPECT_EQ(vars.GetNameSet().size(), 4u);
}

TEST_F(Variables, StoreHookHearsEveryAssignmentAndRemovalOfAGlobal)
{
    // Every assignment counts, an equal value too: the layout that makes it
    // keeps the variable. Locals and a layout's section are no assignments.
    g_stores.clear();
    // SetUp and TearDown leave this hook alone, so the test has to install and remove it.
    vars.SetStoreHook(TestStoreHook);
    vars.SetValue("a", "1");
    vars.SetValue("a", "1");
    // The quotes only mark the value as literal; the hook hears q without them.
    vars.SetValue("b", "\"q\"");
    script.ExecLet("a=");
    // Removing a variable that does not exist is not reported.
    script.ExecLet("nothing=");
    QXElement section;
    ASSERT_TRUE(section.ParseString("<variables><var name=\"s\">1</var></variables>"));
    // The section replaces the whole table, so b disappears without a "-b" and only s is left.
    vars.ReadXml(section);
    ScopedTempDir dir("stores");
    const CString path((dir.Path() / "v.xml").string());
    ASSERT_TRUE(vars.WriteFile(path));
    // Unlike a section, a file read counts as assignments. The file holds just s, hence the single
    // "s=1" at the end of the list.
    vars.ReadFile(path);
    vars.SetStoreHook(nullptr);
    EXPECT_EQ(g_stores, (std::vector<std::string>{"a=1", "a=1", "b=q", "-a", "s=1"}));
}

TEST_F(Variables, InputStoresTheAnswerThroughTheTable)
{
    vars.SetValue("name", "old");
    std::vector<std::string> asked;
    // value arrives holding the variable's present value and leaves holding the answer.
    auto ask = [&](const CString& prompt, const CString& caption, CString& value) {
        asked.push_back((prompt + "|" + caption + "|" + value).str());
        // An answer that names a property is resolved as in any assignment, so "12:00" is stored.
        value = "$TIME";
        return true;
    };
    ASSERT_TRUE(script.ExecInput("name \"Who are you?\"", ask));
    ASSERT_TRUE(script.ExecInput("other", ask));
    // Without a prompt of its own, INPUT asks "Enter value:", and an unset variable offers an
    // empty text.
    EXPECT_EQ(asked, (std::vector<std::string>{"Who are you?|Script Input|old",
                                               "Enter value:|Script Input|"}));
    EXPECT_EQ(Value("name"), "12:00");
    // False means the question was cancelled, so the text already put into v must not be stored.
    EXPECT_FALSE(script.ExecInput("name", [](const CString&, const CString&, CString& v) {
        v = "no";
        return false;
    }));
    EXPECT_EQ(Value("name"), "12:00");
}

TEST_F(Variables, LocalsBelongToTheirCallNumber)
{
    // Two statements, so that each can carry a different call number.
    CScript s("LET n = 1\r\nLET n = 2");
    ASSERT_TRUE(s.Compile());
    ASSERT_GE(s.statements.size(), 2u);
    s.statements[1].callNumber = 3; // as a procedure's expansion gives it
    vars.SetValue("n", "global");
    // The current statement's call number decides which locals are visible, so moving current
    // changes the scope.
    s.current = 1;
    // Quotes keep the comma inside one name, so this makes two locals, not three.
    s.ExecLocal("n, \"a,b\"");
    // With a local n in scope, LET writes to it and leaves the global as it was.
    ASSERT_TRUE(s.ExecLet("n = 9"));
    EXPECT_EQ(s.locals.GetCount(), 2);
    EXPECT_EQ(s.locals.GetAt(1).name, "a,b");
    EXPECT_EQ(Value("n"), "9");
    EXPECT_EQ(vars.EvalCondition("n = 9"), 1);
    s.current = 0; // the script's own text does not see the procedure's n
    EXPECT_EQ(Value("n"), "global");
    s.current = 1;
    s.ExecLocal("n"); // running LOCAL again clears it
    EXPECT_EQ(Value("n"), "");
    // The second LOCAL n reused the entry instead of adding a third.
    EXPECT_EQ(s.locals.GetCount(), 2);
}

TEST_F(Variables, LetOnASettingLastsForTheRunAndResetRestoresIt)
{
    // A reference to the live entry, so the checks below see each change.
    SettingEntry& timer = GetSettings()[SettingNo::MFTimerMsec];
    const CString stored = timer.value;
    ASSERT_TRUE(script.ExecLet("MFTimerMsec = 10"));
    EXPECT_EQ(timer.value, "10");
    EXPECT_TRUE(timer.temporary);
    EXPECT_EQ(Value("MFTimerMsec"), "<none>"); // a setting, not a variable
    timer.Save(); // never written while the script's value holds
    // Setting names are matched without case. Reloading brings back the stored value and ends the
    // temporary state.
    ASSERT_TRUE(script.ReloadPreference("mftimermsec"));
    EXPECT_EQ(timer.value, stored);
    EXPECT_FALSE(timer.temporary);
    EXPECT_FALSE(script.ReloadPreference("NoSuchSetting"));

    // One LET fills two settings; the quoted part keeps its comma, so the font is "Arial,10".
    ASSERT_TRUE(script.ExecLet("TrackLabelParams = 1,\"Arial,10\""));
    EXPECT_EQ(GetSettings()[SettingNo::ShowTrackLabels].value, "1");
    EXPECT_EQ(GetSettings()[SettingNo::TrackLabelFont].value, "Arial,10");
    // Settings are shared by the whole process, so both are restored for the tests that follow.
    script.ReloadPreference("ShowTrackLabels");
    script.ReloadPreference("TrackLabelFont");
}

TEST_F(Variables, FolderAndWebSettingsAreClosedToScripts)
{
    for (const char* name : {"Data Directory6", "WebServerAddress", "ConnectToWeb", "VDOverridePath"}) {
        const int n = GetSettings().FindByName(name);
        // n is used as an index below, so the name has to be a real setting.
        ASSERT_GE(n, 0) << name;
        const CString before = GetSettings()[n].value;
        EXPECT_FALSE(script.ExecLet(CString(name) + " = /tmp/elsewhere")) << name;
        EXPECT_EQ(GetSettings()[n].value, before) << name;
        EXPECT_FALSE(GetSettings()[n].temporary) << name;
    }
    // One message for each of the four refused names.
    EXPECT_EQ(errors.errors.size(), 4u);
}

TEST_F(Variables, VariablesSectionAndFilesRoundTrip)
{
    vars.SetValue("plain", "1");
    vars.SetValue("lines", "one\r\ntwo");
    QXElement section;
    vars.WriteXml(section);
    const CString xml = section.ToXmlString();
    // A value with line breaks is written as CDATA.
    EXPECT_NE(xml.Find("CDATA"), -1);
    // Globals have scope 0, and that is left out of the XML.
    EXPECT_EQ(xml.Find("scope"), -1);

    QXElement read;
    // Covers an item element read like a var, a stated scope, and the name a twice; all three stay
    // as separate entries.
    ASSERT_TRUE(read.ParseString("<variables><var name=\"a\">x\ny</var>"
                                 "<item name=\"b\" scope=\"3\">z</item><var name=\"a\">2</var></variables>"));
    vars.ReadXml(read);
    ASSERT_EQ(vars.GetCount(), 3);
    // A bare line feed becomes CR LF on reading. XML parsers reduce line ends to LF, so without
    // this a value would not survive the round trip.
    EXPECT_EQ(vars.GetAt(0).value, "x\r\ny");
    EXPECT_EQ(vars.GetAt(0).scope, 0);
    EXPECT_EQ(vars.GetAt(1).scope, 3);
    // Loading a section does not count as changing values.
    EXPECT_TRUE(g_changes.empty());

    ScopedTempDir dir("vars");
    const CString path((dir.Path() / "v.xml").string());
    vars.Clear();
    vars.SetValue("lines", "one\r\ntwo");
    ASSERT_TRUE(vars.WriteFile(path));
    vars.Clear();
    // A marker that shows whether a read has replaced the table.
    vars.SetValue("keep", "me");
    WriteTextFile((dir.Path() / "bad.xml").string().c_str(), "<variables><var", false);
    EXPECT_FALSE(vars.ReadFile(CString((dir.Path() / "bad.xml").string())));
    EXPECT_FALSE(vars.ReadFile(CString((dir.Path() / "missing.xml").string())));
    // A broken or missing file must leave the table as it was.
    EXPECT_EQ(Value("keep"), "me");
    ASSERT_TRUE(vars.ReadFile(path));
    EXPECT_EQ(Value("lines"), "one\r\ntwo");
    // A successful read replaces the table instead of adding to it.
    EXPECT_EQ(Value("keep"), "<none>");
}

TEST(VariableText, EditableValueAndPrefixes)
{
    // The value is what stands on the lines below the marker; text on the marker's own line does
    // not count, as the next check shows.
    EXPECT_EQ(ExtractEditableValue("x\r\nValue (editable): \r\n\r\n42"), "42");
    EXPECT_EQ(ExtractEditableValue("Value (editable): 42"), "");
    EXPECT_TRUE(IsVarRef("@a"));
    EXPECT_TRUE(IsVarRef("$a"));
    EXPECT_FALSE(IsVarRef("a"));
    EXPECT_EQ(StripVarPrefix("@a"), "a");
}

} // namespace script_variables_test
