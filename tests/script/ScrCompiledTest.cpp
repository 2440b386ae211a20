// Expressions, conditions and LET statements compiled with their line give
// what their texts give: the same values, the same truths, the same error
// messages, also after the variables they name came, went or changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/QXElement.h"
#include "script/CScript.h"
#include "script/ScrCompiled.h"
#include "script/ScrExpression.h"
#include "script/ScrVariableMgr.h"
#include "script/SysPropRef.h"
#include "ScriptFixtures.h"

namespace scr_compiled_test {

using script_fixtures::ErrorCatcher;

// "$P" reads g_prop; "$EAT" reads "1" and sets x to 100 while it is read,
// as a property that takes from a variable does.
CString g_prop;
bool CompiledTestHook(SysPropRef& ref, CString& value, int set)
{
    if (set)
        return false;
    if (ref.word.CompareNoCase("$P") == 0) {
        value = g_prop;
        return true;
    }
    if (ref.word.CompareNoCase("$EAT") == 0) {
        GetScriptVariables().Store("x", "100");
        value = "1";
        return true;
    }
    return false;
}

class Compiled : public ::testing::Test {
protected:
    void SetUp() override
    {
        vars.Clear();
        vars.SetSysPropHook(CompiledTestHook);
        vars.SetCurrentScript(&script);
        Fill();
    }
    void TearDown() override
    {
        vars.SetCurrentScript(nullptr);
        vars.SetSysPropHook(m_hook);
        vars.Clear();
    }
    void Fill()
    {
        vars.Clear();
        const char* const table[][2] = {
            {"x", "5"},     {"y", "abc"},   {"p", "x"},         {"q", "\"quoted\""}, {"sp", " 7 "},
            {"big", "3000000000"},          {"neg", "-4"},      {"f", "2.5"},        {"e", ""},
            {"z", "007"},   {"t", "1e3"},   {"h", "0x10"},      {"r", "$P"},         {"at", "@x"},
            {"@w", "9"},
        };
        for (const auto& row : table)
            vars.Store(row[0], row[1]);
        g_prop = "4";
    }
    // The text's value and the compiled one, the table filled afresh for each.
    void ExpectSameValue(const char* text)
    {
        Fill();
        const std::string byText = ScrExpression(vars).Evaluate(text).str();
        Fill();
        const ScrCompiledExpr compiled{CString(text)};
        EXPECT_EQ(compiled.Evaluate(vars).str(), byText) << text;
        // Again: nothing of the first evaluation is kept as a value.
        Fill();
        EXPECT_EQ(compiled.Evaluate(vars).str(), byText) << text << " (twice)";
    }

    ScrVariableMgr& vars = GetScriptVariables();
    SysPropHook m_hook = GetScriptVariables().GetSysPropHook();
    CScript script;
};

TEST_F(Compiled, ExpressionsGiveTheTextsValues)
{
    const char* const expressions[] = {
        "10-4-3", "2*3+1", "1+2*3", "'ab'+\"cd\"", "x+1", "y+1", "y-1", "5", "05", "05+0", " 05 ",
        "(1+2)*(3+4)", "((1+2)*3)", "2+(3*4)", "7/2", "6/2", "0.1+0.2", "1e20*10", "1/0+5", "1/0*5",
        "-x+1", "5*-2", "-5", " -5", "-5+1", "x*x*x", "x+y", "y+x", "p", "q", "q+1", "q+q", "sp", "sp+1",
        "big+1", "big*big", "neg*neg", "f*2", "f/3", "e", "e+1", "1+e", "z", "z+0", "t+1", "h+1", "nope",
        "nope+1", "X+1", "@p", "@p+1", "@x@", "\"@x@\"", "'@y@'+1", "@@p@", "$P", "$P+1", "\"$P\"+1", "r",
        "r+1", "at", "at+1", "x+$EAT", "x+$EAT+x", "(x)+(y)", "(x+1", "x+1)", "'a+b'+'c'", "\"a", "",
        "   ", "+", "+5", "5+", "999999999999+1", "-999999999999-2", "0-0", "0*-1", "2/3*3", "1e12-1",
        "3000000000/2", "2147483647+1", "nan+1", "inf*0", "@x+@x", "@x@+1", "@y+1", "@nope+1", "@nope",
        "@w", "@w+1", "@5+1", "@x@y", "@x@@", "@+1", "@p*2", "2*@f", "@x/0", "(@x+1)*2",
    };
    for (const char* text : expressions)
        ExpectSameValue(text);
}

TEST_F(Compiled, ConditionsGiveTheTextsTruthsAndMessages)
{
    const char* const conditions[] = {
        "(x = 5)", "(x=5)", "x = 5", "(x > 4)", "(x < 4)", "(x <> 5)", "(x <= 5)", "(x >= 6)", "(y = ABC)",
        "(y = abd)", "(y < abd)", "(y > ABC)", "(10 > 9)", "('10' > '9')", "(10a > 9)", "(q = quoted)",
        "(x+1 = 6)", "(x*2-1 >= 9)", "(sp = 7)", "(e = )", "( = e)", "(nope = nope)", "(@p = 5)",
        "($P = 4)", "(x = $EAT+4)", "(x == 1)", "(x >< 1)", "(x)", "('a=b')", "(x = 'a=b')", "((x) = 5)",
        "(f > 2)", "(big > 2147483647)", "(z = 7)", "(t = 1000)", "", "(@x > 4)", "(@x@ = 5)", "(@y = ABC)",
        "(@x+1 = x+1)", "(@w = w)",
    };
    for (const char* text : conditions) {
        Fill();
        ErrorCatcher textErrors;
        const int byText = vars.EvalCondition(text);
        const std::vector<std::string> textMessages = textErrors.errors;
        Fill();
        ErrorCatcher compiledErrors;
        const auto compiled = ScrCompiledArg::Make(SCR_CMD_IF, text);
        ASSERT_TRUE(compiled) << text;
        EXPECT_TRUE(compiledErrors.errors.empty()) << text << ": compiling reports nothing";
        EXPECT_EQ(compiled->EvalCondition(vars), byText) << text;
        EXPECT_EQ(compiledErrors.errors, textMessages) << text;
    }
}

// A name is looked up where the table holds it now: variables appended,
// removed before it, or read in anew move it.
TEST_F(Compiled, NamesFollowTheirVariablesBetweenEvaluations)
{
    const ScrCompiledExpr expr{CString("w + 1")};
    EXPECT_EQ(expr.Evaluate(vars), "w1"); // no w yet: the name itself
    vars.SetValue("w", "4");
    EXPECT_EQ(expr.Evaluate(vars), "5");
    vars.SetValue("w", "10");
    EXPECT_EQ(expr.Evaluate(vars), "11");
    vars.Remove("x"); // a variable before w goes
    EXPECT_EQ(expr.Evaluate(vars), "11");
    vars.Remove("w");
    EXPECT_EQ(expr.Evaluate(vars), "w1");

    QXElement section("variables", CString());
    section.AddNewChild("var", "1")->AddAttr("name", "a");
    section.AddNewChild("var", "20")->AddAttr("name", "W");
    vars.ReadXml(section);
    EXPECT_EQ(expr.Evaluate(vars), "21");
    ScrVariableMgr copy = vars;
    copy.SetValue("w", "30");
    EXPECT_EQ(expr.Evaluate(copy), "31");
    EXPECT_EQ(expr.Evaluate(vars), "21");
}

// A number read from a variable is kept with it only until the value changes,
// by whichever way it changes: what the names read as follows every change.
TEST_F(Compiled, NumbersReadFollowEveryChangeOfTheirVariables)
{
    const ScrCompiledExpr sum{CString("w + 1")};
    const auto truth = ScrCompiledArg::Make(SCR_CMD_IF, "(w > 8)");
    ASSERT_TRUE(truth);
    const auto counter = ScrCompiledArg::Make(SCR_CMD_LET, "w = w + 1");
    ASSERT_TRUE(counter);
    const auto check = [&](const char* expected, int isOver) {
        EXPECT_EQ(sum.Evaluate(vars), expected);
        EXPECT_EQ(sum.Evaluate(vars), ScrExpression(vars).Evaluate("w + 1")) << expected;
        EXPECT_EQ(truth->EvalCondition(vars), isOver) << expected;
        EXPECT_EQ(truth->EvalCondition(vars), vars.EvalCondition("(w > 8)")) << expected;
    };
    vars.SetValue("w", "8");
    check("9", 0);
    ASSERT_TRUE(counter->ExecLet(script)); // digits written in place, the number kept
    check("10", 1);
    vars.SetValue("w", "abc");
    check("abc1", 1); // texts compare as texts: "abc" > "8"
    vars.SetValue("w", "3");
    check("4", 0);
    vars.Store("w", "20");
    check("21", 1);
    ASSERT_TRUE(counter->ExecLet(script));
    check("22", 1);
    vars.FindVariable("w")->value = "5"; // as the list functions change a variable
    check("6", 0);
    ASSERT_TRUE(counter->ExecLet(script));
    check("7", 0);
    QXElement section("variables", CString());
    section.AddNewChild("var", "x9")->AddAttr("name", "w");
    vars.ReadXml(section);
    check("x91", 1);
    vars.SetValue("w", "99");
    for (const char* expected : {"101", "102"}) {
        ASSERT_TRUE(counter->ExecLet(script)); // 99 to 100 lengthens the digits
        check(expected, 1);
    }
    // A local of the same name stands in front, and LOCAL empties it again.
    script.ExecLocal("w");
    check("1", 0); // the empty text joined with 1
    vars.SetValue("w", "41");
    check("42", 1);
    script.ExecLocal("w");
    check("1", 0);
}

// Script runs, LET, IF and WHILE once by their compiled forms and once by
// their texts: the same lines echo the same texts, the same variables remain.
std::vector<std::string> RunBothWays(const char* text, bool compiled)
{
    ScrVariableMgr& vars = GetScriptVariables();
    vars.Clear();
    std::vector<std::string> out;
    CScript script(text);
    EXPECT_TRUE(script.Compile()) << text;
    const ScrExecutor exec = [compiled, &out](CScript& s, ScrStatement& st) {
        if (st.entry.kind != SCR_ENTRY_COMMAND)
            return;
        switch (st.entry.cmdId) {
        case SCR_CMD_LET:
            if (compiled)
                s.ExecLet(st);
            else
                s.ExecLet(st.entry.description);
            break;
        case SCR_CMD_IF: case SCR_CMD_ELSE: case SCR_CMD_ELSEIF:
            if (compiled)
                s.ExecIf(st);
            else
                s.ExecIf(st.entry);
            break;
        case SCR_CMD_WHILE: case SCR_CMD_ENDWHILE: case SCR_CMD_BREAK: case SCR_CMD_CONTINUE:
            if (compiled)
                s.ExecLoop(st);
            else
                s.ExecLoop(st.entry);
            break;
        case SCR_CMD_LOCAL:
            s.ExecLocal(st.entry.description);
            break;
        case SCR_CMD_ECHO:
            out.push_back(s.ExpandMessageText(st.entry.description).str());
            break;
        default:
            break;
        }
    };
    for (int steps = 0; steps < 10000 && script.Step(exec, nullptr); ++steps) {
    }
    for (int i = 0; i < vars.GetCount(); ++i)
        out.push_back("var " + vars.GetAt(i).name.str() + "=" + vars.GetAt(i).value.str());
    vars.SetCurrentScript(nullptr);
    vars.Clear();
    return out;
}

TEST(CompiledScript, RunsAsItsTextRuns)
{
    const char* const scripts[] = {
        "LET n = 0\r\nWHILE (n < 50)\r\nLET n = n + 1\r\nIF (n > 5)\r\nLET m = n * 2 - 1\r\nENDIF\r\nENDWHILE\r\n"
        "ECHO @n@ @m@",
        "LET s = 'a'\r\nLET i = 0\r\nWHILE (i < 5)\r\nLET s = s + i\r\nLET i = i + 1\r\nENDWHILE\r\nECHO @s@\r\n"
        "IF (s = A01234)\r\nECHO same\r\nELSEIF (s > a)\r\nECHO later\r\nELSE\r\nECHO none\r\nENDIF",
        "LET k = 10\r\nWHILE (k > 0)\r\nLET k = k - 3\r\nIF (k < 5)\r\nBREAK\r\nENDIF\r\nENDWHILE\r\nECHO @k@\r\n"
        "LET k =\r\nLET j = k + 1\r\nECHO @j@",
        "LET p = q\r\nLET @p = 7\r\nLET r = @q@ + 1\r\nLET f = 7 / 2\r\nLET g = f * 2\r\nLET d = 1 / 0 + 5\r\n"
        "IF (g = 7)\r\nECHO seven\r\nENDIF",
        "LOCAL n\r\nLET n = 3\r\nWHILE (n > 0)\r\nLET n = n - 1\r\nLET seen = seen + n\r\nENDWHILE\r\n"
        "IF (n = 0)\r\nECHO local @n@ @seen@\r\nENDIF\r\nLET t = @n + @seen + 1\r\nIF (@n = 0)\r\nECHO at @t@\r\nENDIF",
        "PROC twice\r\nLOCAL v\r\nLET v = %1 * 2\r\nLET out = out + v\r\nIF (v > 4)\r\nECHO big @v@\r\nENDIF\r\n"
        "ENDPROC\r\nLET out = ''\r\nCALL twice 1\r\nCALL twice 3\r\nECHO @out@",
        "LET a = 1\r\nIF (a = 1)\r\nLET a = 2\r\nELSEIF (a = 2)\r\nLET a = 3\r\nENDIF\r\nIF (a == 2)\r\nECHO bad\r\n"
        "ENDIF\r\nIF (a)\r\nECHO none\r\nENDIF",
        // Counters over digit boundaries, up and down through zero, by steps
        // the digits take in place and by steps they do not.
        "LET n = 7\r\nLET m = 95\r\nLET k = 3\r\nLET s = ''\r\nWHILE (n < 1003)\r\nLET n = n + 1\r\n"
        "LET m = m + 9\r\nLET k = k - 2\r\nIF (n > 996)\r\nLET s = s + n + m + k\r\nENDIF\r\nENDWHILE\r\n"
        "LET h = n * 1000000000\r\nLET h = h + 1\r\nLET g = h * 10\r\nLET z = 0 - 0\r\nLET z = z * -1\r\n"
        "ECHO @n@ @m@ @k@ @s@ @h@ @g@ @z@",
        "LET a = 1.5\r\nLET b = a + a\r\nLET c = 0.1 + 0.2 + 0.3\r\nLET d = 10 / 4 * 4\r\nLET e = 3 / 0\r\n"
        "LET f = e + 2\r\nLET g = 2 - 5\r\nLET g = g + 1\r\nLET u = 05 + 0\r\nLET v = 05\r\nLET w = v + 1\r\n"
        "IF (c = 0.6)\r\nECHO c @c@\r\nENDIF\r\nIF (0.1 + 0.2 = 0.3)\r\nECHO sum\r\nENDIF\r\n"
        "IF (d >= 10)\r\nECHO d @d@\r\nENDIF",
    };
    for (const char* text : scripts) {
        ErrorCatcher textErrors;
        const std::vector<std::string> byText = RunBothWays(text, false);
        ErrorCatcher compiledErrors;
        EXPECT_EQ(RunBothWays(text, true), byText) << text;
        EXPECT_EQ(compiledErrors.errors, textErrors.errors) << text;
    }
}

// The change and store hooks of the table hear the same from a compiled LET
// as from its text: a changed value once, an equal value never (creating a
// variable neither), every assignment through the store hook.
std::vector<std::string> g_heard;
void CompiledChangeHook(const CString& name, const CString& value)
{
    g_heard.push_back("change " + name.str() + "=" + value.str());
}
void CompiledStoreHook(const CString& name, const CString* value)
{
    g_heard.push_back("store " + name.str() + "=" + (value ? value->str() : std::string("-")));
}

TEST(CompiledScript, HooksHearWhatTheTextsTellThem)
{
    const char* const text = "LET n = 1\r\nLET n = 1\r\nLET n = n + 1\r\nLET n = n * 1\r\nLET s = 'a'\r\n"
                             "LET s = s + n\r\nLET n = 2.5 * 2\r\nLET n = 1 / 4";
    ScrVariableMgr& vars = GetScriptVariables();
    for (const bool store : {false, true}) {
        vars.SetChangeHook(CompiledChangeHook);
        vars.SetStoreHook(store ? CompiledStoreHook : nullptr);
        g_heard.clear();
        const std::vector<std::string> byTextVars = RunBothWays(text, false);
        const std::vector<std::string> byText = g_heard;
        g_heard.clear();
        EXPECT_EQ(RunBothWays(text, true), byTextVars);
        EXPECT_EQ(g_heard, byText) << (store ? "with" : "without") << " the store hook";
        EXPECT_FALSE(byText.empty());
    }
    vars.SetChangeHook(nullptr);
    vars.SetStoreHook(nullptr);
}

} // namespace scr_compiled_test
