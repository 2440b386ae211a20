// Script expressions: operands joined by + - * /, worked strictly from left
// to right (parentheses group); numbers compute, texts join with "+". The
// result is always a text.
#pragma once

#include <vector>

#include "CString.h"

class ScrVariableMgr;

class ScrExpression {
public:
    explicit ScrExpression(ScrVariableMgr& vars) : m_vars(vars) {}

    CString Evaluate(const CString& expression);
    // Operand texts and the one-character operators between them.
    static void Split(const CString& expression, std::vector<CString>& operands,
                      std::vector<char>& operators);
    // The operands Evaluate works through, blanks around them trimmed, and
    // the operator before each one after the first (operators[i - 1]).
    static void Cut(const CString& expression, std::vector<CString>& operands,
                    std::vector<char>& operators);
    CString EvaluateOperand(const CString& operand);
    static void ApplyOperator(CString& result, const CString& value, char op);

private:
    ScrVariableMgr& m_vars;
};

// A condition: left side, comparison operator ("=", "<>", "<=" ...) and right
// side. False (reported unless `report` is off) without a comparison.
bool ParseComparison(const CString& condition, CString& left, CString& op, CString& right,
                     bool report = true);
bool CompareNumbers(double left, double right, const CString& op);
bool CompareTexts(const CString& left, const CString& right, const CString& op);
// A computed number as its text: at most 12 significant digits, as "%.12g".
CString ScrNumberText(double value);
// ParseScriptNumber, plain whole numbers read without the library's parser.
bool ScrReadNumber(const CString& text, double& value);
