/*
 * Compiles the argument of a LET, IF, ELSEIF or WHILE into operands of a fixed kind, then
 * evaluates that form against the variable table whenever the statement runs. ScrCompiledArg::Make
 * builds the form from ScrCompiledExpr objects, whose pieces come from ScrExpression::Cut. At run
 * time EvalCondition and ExecLet try EvalNumber first, which folds plain doubles, and fall back on
 * EvaluateInto, which folds ScrExprValue texts from left to right. Both ways have to agree with
 * ScrExpression, so a change of rule there must be made here too. The slots and the setting index
 * are caches filled in by const methods.
 */
#include "script/ScrCompiled.h"

#include <cmath>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextRoutines.h"
#include "script/CScript.h"
#include "script/ScrExpression.h"
#include "script/ScrHelpTable.h"
#include "script/ScrStatement.h"
#include "script/ScriptArgs.h"

namespace {

bool CompiledHasReference(const CString& text)
{
    return text.FindOneOf("@$") >= 0;
}

// "@name" or "@name@": one plain reference, no indirection, nothing after
// it; `name` is what it names.
bool CompiledSimpleRef(const CString& text, CString& name)
{
    // "@a" and "@a@" both give the name "a": in the second the search from 1 stops at position 2,
    // the last character. "@a+1" stops at the "+" and is refused, as is "@@a".
    const std::string& t = text.str();
    if (t.size() < 2 || t[0] != '@' || t[1] == '@')
        return false;
    const size_t end = t.find_first_of("\t\n\r +-/*[]()=@,\"$", 1);
    if (end != std::string::npos && !(t[end] == '@' && end + 1 == t.size() && end > 1))
        return false;
    name = CString(t.substr(1, end == std::string::npos ? std::string::npos : end - 1));
    return !name.IsEmpty();
}

CString CompiledUnquoted(const CString& text)
{
    CString out = text;
    return StrUnquote(out);
}

// A whole number below 1e12 (not a negative zero) is written as its
// digits, which read back as the same number.
inline bool CompiledKeptWhole(double value)
{
    // The range is tested before the cast because converting a double outside int64_t is
    // undefined. A NaN fails the range test as well. Negative zero equals 0, so it takes signbit
    // to tell it apart.
    return value > -1e12 && value < 1e12 && static_cast<double>(static_cast<int64_t>(value)) == value &&
           !(value == 0 && std::signbit(value));
}

// Such a number is kept as a number until its text is asked for.
inline void CompiledSetNumber(ScrExprValue& out, double value)
{
    if (CompiledKeptWhole(value)) {
        // While pending is set there is no text to point at, so readers go through Text or Take,
        // or test pending first.
        out.text = nullptr;
        out.number = value;
        out.num = 1;
        out.pending = true;
        return;
    }
    // Other results go through their text. Set leaves num at -1, so the next operator reads the
    // number back from what was written, with the precision the text kept, just as the evaluator
    // over text does.
    out.Set(ScrNumberText(value));
}

// The num of 0 has to follow Set, which resets it to -1. An empty result does not end the
// expression: 5/0+2 goes on as empty text plus "2" and gives "2".
void CompiledSetEmpty(ScrExprValue& out)
{
    out.Set(CString());
    out.num = 0;
}

// An operand that needs no value of its own: a literal's or a variable's text.
struct CompiledRef {
    // Borrowed, not copied: the text has to stay in place and unchanged until the operator has
    // been applied.
    const CString* text;
    int8_t num;
    double number;

    bool IsNumber(double& value)
    {
        if (num < 0)
            num = ScrReadNumber(*text, number) ? 1 : 0;
        value = number;
        return num == 1;
    }
    const CString& Text() { return *text; }
};

// ScrExpression::ApplyOperator over values.
template <typename Value>
void CompiledApply(ScrExprValue& result, Value& value, char op)
{
    // Operators have no precedence, since each one is applied to the result so far: 2+3*4 is 5 and
    // then 20.
    double left = 0;
    double right = 0;
    if (result.IsNumber(left) && value.IsNumber(right)) {
        switch (op) {
        case '+':
            CompiledSetNumber(result, left + right);
            return;
        case '-':
            CompiledSetNumber(result, left - right);
            return;
        case '*':
            CompiledSetNumber(result, left * right);
            return;
        case '/':
            if (right == 0)
                CompiledSetEmpty(result);
            else
                CompiledSetNumber(result, left / right);
            return;
        default:
            CompiledSetEmpty(result);
            return;
        }
    }
    // When either side is no number, "+" joins the unquoted texts, so 5 + "px" gives 5px. The
    // other operators leave the result as it was.
    if (op == '+') {
        // The joined text is complete before Set replaces result.own, which may be the very text
        // being read.
        CString joined = CompiledUnquoted(result.Text()) + CompiledUnquoted(value.Text());
        result.Set(std::move(joined));
    }
}

// The condition's sides lose one pair of enclosing quotes.
inline void CompiledUnquote(ScrExprValue& value)
{
    // A pending value has a null text and must not reach the dereference below; digits have no
    // quotes to lose anyway.
    if (value.pending)
        return;
    const std::string& t = value.text->str();
    if (t.size() >= 2 && (t[0] == '"' || t[0] == '\'') && IsQuoted(*value.text))
        value.Set(CompiledUnquoted(*value.text));
}

int CompiledOpCode(const CString& op)
{
    // The position in this list plus one is the code CompareByOpCode switches on, so the two must
    // keep the same order. ParseComparison can also yield pairs such as "==" or "=<"; they get 0.
    static const char* const kOps[] = {"=", "<", ">", "<>", "<=", ">="};
    for (int i = 0; i < 6; ++i)
        if (op == kOps[i])
            return i + 1;
    return 0;
}

// Two numbers compared by an operator's code from CompiledOpCode (1 to 6).
int CompareByOpCode(int code, double x, double y)
{
    // A code of 0 would land in the default and compare as ">=", so callers test for it first.
    switch (code) {
    case 1: return x == y ? 1 : 0;
    case 2: return x < y ? 1 : 0;
    case 3: return x > y ? 1 : 0;
    case 4: return x != y ? 1 : 0;
    case 5: return x <= y ? 1 : 0;
    default: return x >= y ? 1 : 0;
    }
}

} // namespace

// --- values

void ScrExprValue::Own()
{
    // A pending number and a text already in `own` depend on nothing outside, so just a borrowed
    // text is copied.
    if (!pending && text != &own) {
        own = *text;
        text = &own;
    }
}

bool ScrExprValue::IsNumber(double& value)
{
    // The first call reads the text and keeps the answer in num and number; later calls reuse it
    // until Borrow or Set resets num.
    if (num < 0)
        num = ScrReadNumber(*text, number) ? 1 : 0;
    value = number;
    return num == 1;
}

const CString& ScrExprValue::Text()
{
    // Writing the digits leaves num and number alone, so the value still counts as a number
    // without being read again.
    if (pending) {
        own = ScrNumberText(number);
        text = &own;
        pending = false;
    }
    return *text;
}

// Call this last: the value's own text is moved out. A borrowed text is copied, because it belongs
// to a variable or to the compiled form.
CString ScrExprValue::Take()
{
    if (pending)
        return ScrNumberText(number);
    if (text == &own)
        return std::move(own);
    return *text;
}

// --- expressions

struct ScrCompiledExpr::Operand {
    // kLiteral is fixed text, kName a variable's name or else the name itself, kRef a plain "@"
    // reference, kGroup a nested expression in parentheses, and kDynamic text handed to
    // ScrExpression at each evaluation.
    enum Kind { kLiteral, kName, kRef, kGroup, kDynamic };
    Kind kind = kLiteral;
    CString text; // the value, the variable's name or the operand as written
    CString name; // a reference's name
    // Settled for literals alone, 1 for a number and 0 for other text; other kinds leave it at -1.
    int8_t num = -1;
    double number = 0;
    bool whole = false; // a number CompiledKeptWhole holds for
    bool dynamic = false;
    std::unique_ptr<ScrCompiledExpr> group;
    // Remembers where `text` was found in the table. It is kept apart from nameSlot because a
    // reference looks up two different names, possibly in two tables.
    mutable ScrVarSlot slot;
    mutable ScrVarSlot nameSlot; // a reference's name in the program's table
};

ScrCompiledExpr::ScrCompiledExpr(const CString& expression)
{
    std::vector<CString> texts;
    // A trailing operator stays in the list: "5+" gives one operand and one operator. Evaluation
    // takes m_operators[i - 1] for the operand at i, so a spare one at the end is not used.
    ScrExpression::Cut(expression, texts, m_operators);
    m_operands.resize(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        // The kinds of ScrExpression::EvaluateOperand.
        Operand& o = m_operands[i];
        const CString& t = texts[i];
        CString inner;
        double number = 0;
        // The order of the tests is part of the result: group, then number, then name. "(a+1)*2"
        // becomes a group holding a+1 and the literal 2, while "()" is too short to be a group.
        if (t.GetLength() >= 3 && t[0] == '(' && UnwrapParens(t, inner)) {
            o.kind = Operand::kGroup;
            o.group = std::make_unique<ScrCompiledExpr>(inner);
            o.dynamic = o.group->HasDynamic();
        } else if (!IsQuoted(t)) {
            // Numbers are tested before names, so a variable whose name reads as a number is not
            // looked up here.
            if (ParseScriptNumber(t, number)) {
                o.kind = Operand::kLiteral;
                o.text = t;
                o.num = 1;
                o.number = number;
            } else if (!CompiledHasReference(t)) {
                o.kind = Operand::kName; // else the name itself
                o.text = t;
            } else if (CompiledSimpleRef(t, o.name)) {
                o.kind = Operand::kRef;
                o.text = t;
            } else {
                o.kind = Operand::kDynamic;
                o.text = t;
                o.dynamic = true;
            }
        } else {
            // Quoted text is not taken for a variable's name, yet it may still count as a number:
            // "12" in quotes plus 1 gives 13.
            const CString unquoted = CompiledUnquoted(t);
            if (!CompiledHasReference(unquoted)) {
                o.kind = Operand::kLiteral;
                o.text = unquoted;
                o.num = ParseScriptNumber(unquoted, number) ? 1 : 0;
                o.number = number;
            } else {
                o.kind = Operand::kDynamic;
                o.text = t;
                o.dynamic = true;
            }
        }
        m_dynamic = m_dynamic || o.dynamic;
    }
    m_count = static_cast<int>(m_operands.size());
    for (Operand& o : m_operands)
        o.whole = o.kind == Operand::kLiteral && o.num == 1 && CompiledKeptWhole(o.number);
    // An empty expression must not count as numeric, because EvalNumber reads m_operands[0]
    // unchecked. Groups, dynamic operands and literals that are no number rule the fast way out.
    m_numeric = !m_operands.empty();
    for (const Operand& o : m_operands)
        if (!(o.kind == Operand::kName || o.kind == Operand::kRef || (o.kind == Operand::kLiteral && o.num == 1)))
            m_numeric = false;
}

// Defined here, where Operand is a complete type; the header just declares it, and the vector
// needs the full type to destroy its elements.
ScrCompiledExpr::~ScrCompiledExpr() = default;

void ScrCompiledExpr::OperandValue(const Operand& operand, ScrVariableMgr& table, ScrExprValue& out) const
{
    switch (operand.kind) {
    case Operand::kLiteral:
        out.Borrow(operand.text, operand.num, operand.number);
        return;
    case Operand::kName:
        // The value is borrowed from the table, so `out` holds good just until that variable
        // changes. EvaluateInto and EvalCondition call Own before reading anything dynamic.
        if (const CString* value = table.FindPlainValue(operand.text, operand.slot))
            out.Borrow(*value);
        else
            out.Borrow(operand.text, 0); // not a number, or it would be a literal
        return;
    case Operand::kRef:
        if (const CString* value = RefValue(operand, table))
            out.Borrow(*value);
        else
            out.Set(ScrExpression(table).EvaluateOperand(operand.text));
        return;
    case Operand::kGroup:
        operand.group->EvaluateInto(table, out);
        return;
    case Operand::kDynamic:
        out.Set(ScrExpression(table).EvaluateOperand(operand.text));
        return;
    }
}

void ScrCompiledExpr::EvaluateInto(ScrVariableMgr& table, ScrExprValue& out) const
{
    if (m_operands.empty()) {
        CompiledSetEmpty(out);
        return;
    }
    OperandValue(m_operands[0], table, out);
    for (size_t i = 1; i < m_operands.size(); ++i) {
        const Operand& operand = m_operands[i];
        const char op = m_operators[i - 1];
        // Literals and names are by far the simplest operands and go through CompiledRef, which
        // has no text of its own to build.
        if (operand.kind == Operand::kLiteral) {
            CompiledRef ref{&operand.text, operand.num, operand.number};
            CompiledApply(out, ref, op);
        } else if (operand.kind == Operand::kName) {
            const CString* value = table.FindPlainValue(operand.text, operand.slot);
            // A variable's value starts as not yet read, while a name without a variable is known
            // to be no number, or it would have been compiled as a literal.
            CompiledRef ref{value ? value : &operand.text, static_cast<int8_t>(value ? -1 : 0), 0};
            CompiledApply(out, ref, op);
        } else {
            // Reading a dynamic operand may change the variable that `out` still borrows from.
            if (operand.dynamic)
                out.Own();
            ScrExprValue value;
            OperandValue(operand, table, value);
            CompiledApply(out, value, op);
        }
    }
}

const CString* ScrCompiledExpr::RefValue(const Operand& operand, const ScrVariableMgr& table)
{
    // A variable named as written, "@" and all, is the text's way to read.
    if (table.FindLocal(operand.text) >= 0 || table.FindIndexCached(operand.text, operand.slot) >= 0)
        return nullptr;
    // Else the reference is substituted over the program's table: the name's
    // local or variable, or the name itself.
    static const ScrVariableMgr& program = GetScriptVariables();
    // The name is looked up in the program's table even when `table` is a local one, as
    // SubstituteVariables does in ScrExpression::EvaluateOperand. With n holding 5, "@n" gives 5;
    // with no n it gives the text "n".
    const CString* value = program.FindPlainValue(operand.name, operand.nameSlot);
    return value ? value : &operand.name;
}

inline bool ScrCompiledExpr::OperandNumber(const Operand& operand, const ScrVariableMgr& table, double& out,
                                           bool& whole)
{
    if (operand.kind == Operand::kLiteral) {
        out = operand.number;
        whole = operand.whole;
        return true;
    }
    whole = false;
    if (operand.kind != Operand::kName) [[unlikely]]
        return RefNumber(operand, table, out);
    // ScrVariableMgr::FindPlainNumber, telling a counter's digits apart. A
    // name without a variable stands for itself: no number.
    const ScrVariable* v = nullptr;
    // A local hides a variable of the same name, so locals are asked first.
    if (const int local = table.FindLocal(operand.text); local >= 0)
        v = table.GetLocalAt(local);
    if (!v) {
        const int i = table.FindIndexCached(operand.text, operand.slot);
        if (i < 0)
            return false;
        v = &table.m_vars[static_cast<size_t>(i)];
    }
    if (!v->ReadNumber(out))
        return false;
    whole = v->numKind == 2; // written by StoreWholeNumber
    return true;
}

bool ScrCompiledExpr::RefNumber(const Operand& operand, const ScrVariableMgr& table, double& out)
{
    const CString* value = RefValue(operand, table);
    // A null from RefValue means the reference needs the text's way, so it is reported as no
    // number and EvalNumber gives up.
    return value && ScrReadNumber(*value, out);
}

bool ScrCompiledExpr::EvalNumber(const ScrVariableMgr& table, double& out) const
{
    if (!m_numeric)
        return false;
    // The work is done in a local, so `out` stays untouched when a later step fails.
    double result = 0;
    bool whole = false;
    if (!OperandNumber(m_operands[0], table, result, whole))
        return false;
    for (size_t i = 1; i < m_operands.size(); ++i) {
        double value = 0;
        bool valueWhole = false;
        if (!OperandNumber(m_operands[i], table, value, valueWhole))
            return false;
        switch (m_operators[i - 1]) {
        case '+':
            result += value;
            break;
        case '-':
            result -= value;
            break;
        case '*':
            result *= value;
            break;
        case '/':
            if (value == 0)
                return false; // the empty text, which the text's way goes on with
            result /= value;
            // A quotient of two whole numbers need not be whole, so this forces the full test
            // below: 6/3 passes as 2, while 6/4 gives 1.5 and ends the fast way, even if a later
            // *4 would make it whole again.
            valueWhole = false;
            break;
        default:
            return false;
        }
        // Any other result is written as text and read again. The sum,
        // difference or product of two such numbers is whole when it is
        // below 1e12.
        if (whole && valueWhole) {
            // Two whole numbers can still leave the range, and -3*0 gives a negative zero; both
            // are left to the text's way.
            if (!(result > -1e12 && result < 1e12) || (result == 0 && std::signbit(result)))
                return false;
        } else if (!CompiledKeptWhole(result)) {
            return false;
        }
        whole = true;
    }
    // With one operand the loop did not run, so the number may be a fraction such as 1.5. ExecLet
    // checks OperandCount before treating it as a pending whole number.
    out = result;
    return true;
}

CString ScrCompiledExpr::Evaluate(ScrVariableMgr& table) const
{
    ScrExprValue value;
    EvaluateInto(table, value);
    return value.Take();
}

// --- statement arguments

bool ScrRunsInPlace(const ScrStatement& s)
{
    if (s.entry.kind == SCR_ENTRY_LABEL)
        return true;
    if (s.entry.kind != SCR_ENTRY_COMMAND)
        return false;
    switch (s.entry.cmdId) {
    case SCR_CMD_LET: case SCR_CMD_IF: case SCR_CMD_ELSE: case SCR_CMD_ENDIF: case SCR_CMD_ELSEIF:
    case SCR_CMD_WHILE: case SCR_CMD_ENDWHILE: case SCR_CMD_BREAK: case SCR_CMD_CONTINUE: case SCR_CMD_GOTO:
        // A "$" anywhere in the description, even inside quotes, rules the statement out.
        return s.entry.description.Find('$') < 0;
    default:
        return false;
    }
}

std::shared_ptr<const ScrCompiledArg> ScrCompiledArg::Make(int command, const CString& argument)
{
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<ScrCompiledArg> made(new ScrCompiledArg);
    made->m_text = argument;
    switch (command) {
    case SCR_CMD_IF:
    case SCR_CMD_ELSEIF:
    case SCR_CMD_WHILE: {
        made->m_condition = true;
        CString right;
        // Nothing is reported while compiling. A condition that does not parse is still returned,
        // with m_parsed false, and the error comes up when it is evaluated.
        if (ParseComparison(argument, made->m_left, made->m_op, right, false)) {
            made->m_parsed = true;
            made->m_opCode = CompiledOpCode(made->m_op);
            made->m_lhs = std::make_unique<ScrCompiledExpr>(made->m_left);
            made->m_rhs = std::make_unique<ScrCompiledExpr>(right);
        }
        return made;
    }
    case SCR_CMD_LET: {
        // The cut is at the first "=", so a=b=c assigns the value of the expression b=c to a.
        const int eq = argument.Find('=');
        if (eq < 0)
            return nullptr;
        CString left = argument.Left(eq);
        left.Trim();
        const CString right = argument.Mid(eq + 1);
        // Removals, indirect and property assignments and quoted names keep
        // the text's way.
        if (right.IsEmpty() || left.IsEmpty() || left.FindOneOf("@$\"'") >= 0)
            return nullptr;
        made->m_name = left;
        made->m_rhs = std::make_unique<ScrCompiledExpr>(right);
        return made;
    }
    default:
        return nullptr;
    }
}

// Looked up at first use and then kept. ExecLet takes a negative index to mean that no setting has
// this name.
int ScrCompiledArg::SettingIndex() const
{
    // Every catalogue has the same names in the same places.
    if (m_setting == -2)
        m_setting = GetSettings().FindByName(m_name);
    return m_setting;
}

int ScrCompiledArg::EvalCondition(ScrVariableMgr& vars) const
{
    // With no comparison in the text the answer is -1, which is neither true nor false.
    if (!m_parsed)
        return vars.EvalCondition(m_text); // reports as the text does
    ScrVariableMgr* over = &vars;
    // A left side that names a local moves both sides to the local table, by the same rule as in
    // ScrVariableMgr::EvalCondition.
    if (vars.FindLocal(m_left) >= 0 && vars.LocalTable())
        over = vars.LocalTable();
    double x = 0;
    double y = 0;
    // An operator code of 0 skips this shortcut so that CompareNumbers or CompareTexts gets to
    // report the operator.
    if (m_opCode != 0 && m_lhs->EvalNumber(*over, x) && m_rhs->EvalNumber(*over, y))
        return CompareByOpCode(m_opCode, x, y);
    ScrExprValue a;
    ScrExprValue b;
    m_lhs->EvaluateInto(*over, a);
    // The left value may be borrowed from a variable that reading the right side changes.
    if (m_rhs->HasDynamic())
        a.Own();
    m_rhs->EvaluateInto(*over, b);
    CompiledUnquote(a);
    CompiledUnquote(b);
    // Numbers are compared as such when both sides are numbers: 10 > 9 holds, whereas as texts
    // "10" sorts before "9".
    if (a.IsNumber(x) && b.IsNumber(y))
        return m_opCode != 0 ? CompareByOpCode(m_opCode, x, y)
                             : (CompareNumbers(x, y, m_op) ? 1 : 0); // reports the operator
    return CompareTexts(a.Text(), b.Text(), m_op) ? 1 : 0;
}

bool ScrCompiledArg::ExecLet(CScript& script) const
{
    static ScrVariableMgr& vars = GetScriptVariables(); // one table for the program's life
    // Both tables must have this script set before the expression is read or the result stored.
    if (vars.GetCurrentScript() != &script || script.locals.GetCurrentScript() != &script)
        vars.SetCurrentScript(&script);
    const int setting = SettingIndex();
    ScrExprValue result;
    // One operand keeps its text as written; a computed whole number is
    // what the text's way would keep pending.
    if (m_rhs->OperandCount() > 1 && m_rhs->EvalNumber(vars, result.number)) {
        result.num = 1;
        result.pending = true;
    } else {
        m_rhs->EvaluateInto(vars, result);
    }
    // A counter's new value goes straight into its variable.
    if (setting < 0 && result.pending && vars.StoreWholeNumber(m_name, result.number, m_slot))
        return true;
    // Take gives a text of its own, so LET x=x does not write to the variable while reading from
    // it.
    const CString value = result.Take();
    if (setting >= 0)
        return AssignSettingFromScript(setting, value);
    vars.SetValue(m_name, value, &m_slot);
    return true;
}
