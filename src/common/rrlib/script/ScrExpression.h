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
    CString EvaluateOperand(const CString& operand);
    static void ApplyOperator(CString& result, const CString& value, char op);

private:
    ScrVariableMgr& m_vars;
};

// A condition: left side, comparison operator ("=", "<>", "<=" ...) and right
// side. False (reported) without a comparison.
bool ParseComparison(const CString& condition, CString& left, CString& op, CString& right);
bool CompareNumbers(double left, double right, const CString& op);
bool CompareTexts(const CString& left, const CString& right, const CString& op);
