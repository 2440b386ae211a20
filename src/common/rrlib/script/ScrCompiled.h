// Expressions and conditions of a statement read once, when its line
// compiles: the operands the evaluator would cut the text into, each of a
// kind decided then, with a plain variable name remembering where its table
// held it. Evaluating the compiled form gives the text the evaluator gives
// for the text, byte for byte. The form belongs to the argument text it was
// made from: code that gives a compiled statement another argument drops
// its `compiled`; conditions a replaced evaluator answers go the text's way.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CString.h"
#include "script/ScrVariableMgr.h"

class CScript;
struct ScrStatement;

// The statement is carried out on the script and the variable table alone
// (flow, LET, GOTO, labels; nothing naming a "$" property, whose setter or
// reader may do anything): the step runs it on the stored statement, which
// nothing it does can move, and reads the clock only now and then.
bool ScrRunsInPlace(const ScrStatement& statement);

// A value met while evaluating: a text borrowed from a variable or the
// compiled form, a text of its own, or a whole number not yet written.
struct ScrExprValue {
    ScrExprValue() = default;
    ScrExprValue(const ScrExprValue&) = delete;
    ScrExprValue& operator=(const ScrExprValue&) = delete;

    void Borrow(const CString& t, int8_t isNumber = -1, double value = 0)
    {
        text = &t;
        number = value;
        num = isNumber;
        pending = false;
    }
    void Set(CString&& t)
    {
        own = std::move(t);
        text = &own;
        num = -1;
        pending = false;
    }
    // Keeps a copy of a borrowed text: what it borrowed may change next.
    void Own();
    bool IsNumber(double& value);
    const CString& Text();
    CString Take();

    const CString* text = nullptr;
    CString own;
    double number = 0;
    int8_t num = -1;      // 1 a number, 0 none, -1 not yet read
    bool pending = false; // a whole number whose text is not yet written
};

class ScrCompiledExpr {
public:
    explicit ScrCompiledExpr(const CString& expression);
    ~ScrCompiledExpr();
    ScrCompiledExpr(const ScrCompiledExpr&) = delete;
    ScrCompiledExpr& operator=(const ScrCompiledExpr&) = delete;

    // What ScrExpression(table).Evaluate gives for the text.
    CString Evaluate(ScrVariableMgr& table) const;
    void EvaluateInto(ScrVariableMgr& table, ScrExprValue& out) const;
    // An operand that reads properties or substitutes references: it may
    // change variables while it is read.
    bool HasDynamic() const { return m_dynamic; }
    // The value as a number, when every operand is a number and every step
    // gives a whole number below 1e12, which the text's way keeps as the
    // same number; false, `out` untouched, in any other case. One operand
    // gives its number as read, its text being kept as written.
    bool EvalNumber(const ScrVariableMgr& table, double& out) const;
    int OperandCount() const { return m_count; }

private:
    struct Operand;
    void OperandValue(const Operand& operand, ScrVariableMgr& table, ScrExprValue& out) const;
    // `whole`: the number is known to be a whole number below 1e12, no
    // negative zero.
    static bool OperandNumber(const Operand& operand, const ScrVariableMgr& table, double& out, bool& whole);
    // What a plain "@" reference stands for; null when only its text tells.
    static const CString* RefValue(const Operand& operand, const ScrVariableMgr& table);
    static bool RefNumber(const Operand& operand, const ScrVariableMgr& table, double& out);

    std::vector<Operand> m_operands;
    std::vector<char> m_operators;
    bool m_dynamic = false;
    bool m_numeric = false; // numbers and plain names only
    int m_count = 0;
};

// The argument of a LET, IF, ELSEIF or WHILE statement, compiled.
class ScrCompiledArg {
public:
    // Null when the statement has nothing to compile or its text is best
    // left to the text's way (a LET naming "@", "$" or a quoted name).
    static std::shared_ptr<const ScrCompiledArg> Make(int command, const CString& argument);

    bool IsCondition() const { return m_condition; }

    // IF, ELSEIF, WHILE: what ScrVariableMgr::EvalCondition gives for the
    // text over `vars`, the program's table, its current script set.
    int EvalCondition(ScrVariableMgr& vars) const;
    // LET: what CScript::ExecLet gives for the text.
    bool ExecLet(CScript& script) const;

private:
    ScrCompiledArg() = default;
    int SettingIndex() const;

    CString m_text;
    bool m_condition = false;
    // A condition: parsed, its sides and its comparison.
    bool m_parsed = false;
    CString m_left;
    CString m_op;
    int m_opCode = 0; // 1 "=", 2 "<", 3 ">", 4 "<>", 5 "<=", 6 ">=", 0 invalid
    std::unique_ptr<ScrCompiledExpr> m_lhs;
    std::unique_ptr<ScrCompiledExpr> m_rhs;
    // A LET: the variable assigned and its expression.
    CString m_name;
    mutable ScrVarSlot m_slot;
    mutable int m_setting = -2; // -2 not yet looked up
};
