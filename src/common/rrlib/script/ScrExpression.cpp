/*
 * Evaluates script expressions and conditions straight from their text. Evaluate cuts the text at
 * + - * /, has EvaluateOperand turn each piece into a value and folds the values from left to
 * right with ApplyOperator, going back to text after each step. Split and Cut yield the pieces
 * without evaluating them, so their cutting rules have to stay in step with Evaluate's.
 * ParseComparison splits a condition into two sides and an operator; ScrVariableMgr::EvalCondition
 * evaluates the sides and compares them as numbers if both read as such, else as texts.
 */
#include "script/ScrExpression.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/StringHelpers.h"
#include "foundation/TextRoutines.h"
#include "foundation/Tokenizer.h"
#include "script/CScript.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptArgs.h"
#include "script/ScriptErrors.h"

CString ScrNumberText(double value)
{
    // Whole numbers below 1e12 print as their digits under "%.12g"; loop
    // counters are nearly always such, so they skip the printf.
    if (value > -1e12 && value < 1e12 && value == std::trunc(value) && !(value == 0 && std::signbit(value))) {
        // Twelve digits and a sign are the most that can come here. to_chars writes no terminator,
        // so the length is passed along.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(value)).ptr;
        return CString(digits, static_cast<int>(end - digits));
    }
    // Fractions, numbers from 1e12 up, negative zero, infinities and NaN end up here.
    return DoubleToStr(value);
}

bool ScrReadNumber(const CString& text, double& value)
{
    // Blanks, a sign and up to 15 digits, blanks: the text's number without
    // from_chars; anything else goes to the full reader.
    const std::string& s = text.str();
    const size_t n = s.size();
    // Fifteen digits fit an int64_t and stay below 2^53, so the double holds them exactly.
    if (n > 0 && n <= 15 && s[0] >= '0' && s[0] <= '9') {
        // Digits alone, as loop counters are.
        int64_t digits = 0;
        size_t k = 0;
        // The difference is stored unsigned, so a character below "0" wraps round to a huge value
        // and the one test against 9 rejects both sides.
        for (unsigned d; k < n && (d = static_cast<unsigned char>(s[k]) - '0') <= 9; ++k)
            digits = digits * 10 + d;
        if (k == n) {
            value = static_cast<double>(digits);
            return true;
        }
    }
    size_t i = 0;
    while (i < n && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const size_t first = i;
    int64_t whole = 0;
    // For "-42 " this stops at the blank with whole at 42; the blank is then skipped and the
    // result is -42.
    while (i < n && i - first < 15 && s[i] >= '0' && s[i] <= '9')
        whole = whole * 10 + (s[i++] - '0');
    // Either there was no digit at all or a sixteenth one follows, and the full reader decides.
    if (i == first || (i < n && s[i] >= '0' && s[i] <= '9'))
        return ParseScriptNumber(text, value);
    size_t j = i;
    while (j < n && (s[j] == ' ' || (s[j] >= '\t' && s[j] <= '\r')))
        ++j;
    // Something other than blanks follows the digits, such as the point in 1.5.
    if (j != n)
        return ParseScriptNumber(text, value);
    // "-0" reads as the whole number 0, never as a negative zero.
    value = static_cast<double>(negative ? -whole : whole);
    return true;
}

namespace {

// Empty on division by zero or an unknown operator; else "%.12g".
CString ExprNumericResult(double a, double b, char op)
{
    switch (op) {
    case '+':
        return ScrNumberText(a + b);
    case '-':
        return ScrNumberText(a - b);
    case '*':
        return ScrNumberText(a * b);
    case '/':
        return b == 0 ? CString() : ScrNumberText(a / b);
    default:
        return CString();
    }
}

CString ExprUnquoted(const CString& text)
{
    CString out = text;
    return StrUnquote(out);
}

// The pieces of an expression or a condition cut at the delimiters, quotes
// and "(" groups kept whole.
void ExprCut(const CString& text, const char* delimiters, std::vector<CString>& pieces,
             std::vector<char>& met)
{
    CTokenizer tok(text.str(), delimiters, true, true, false, false, true, true);
    pieces.reserve(static_cast<size_t>(tok.GetCount()));
    CString piece;
    while (tok.NextToken(piece))
        pieces.push_back(std::move(piece));
    // Split takes met[i] as the operator that follows pieces[i].
    met = tok.GetDelimitersMet();
}

bool ExprBlank(char c)
{
    // The space and the codes from tab to carriage return, the same set ScrReadNumber skips.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// [first, last) of text[from, to) without the blanks around it.
void ExprTrimSpan(const std::string& text, size_t& first, size_t& last)
{
    // A span of nothing but blanks ends with first equal to last, which callers test to find an
    // empty operand.
    while (first < last && ExprBlank(text[first]))
        ++first;
    while (last > first && ExprBlank(text[last - 1]))
        --last;
}

// Quotes and "(" groups need the tokenizer; before `end`, a text without
// them is cut at its operators by a plain scan, the same way.
bool ExprIsPlain(const std::string& text, size_t end = std::string::npos)
{
    // With none of these characters the search gives npos, which is never below `end`. A quote
    // after `end` does no harm: in a = "x" the quote at 4 lies behind the "=" at 2.
    return text.find_first_of("'\"(") >= end;
}

} // namespace

void ScrExpression::Split(const CString& expression, std::vector<CString>& operands,
                          std::vector<char>& operators)
{
    operands.clear();
    operators.clear();
    double number = 0;
    // A negative number on its own is one operand. Without this test its minus would be cut as an
    // operator with nothing before it.
    if (!expression.IsEmpty() && expression[0] == '-' && ParseScriptNumber(expression, number)) {
        operands.push_back(expression);
        return;
    }
    std::vector<CString> pieces;
    std::vector<char> met;
    ExprCut(expression, "+-*/", pieces, met);
    operands.reserve(pieces.size());
    operators.reserve(met.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        // An empty piece ends the expression; the operands already gathered stand.
        if (pieces[i].IsEmpty())
            break;
        operands.push_back(std::move(pieces[i]));
        if (i < met.size())
            operators.push_back(met[i]);
    }
}

void ScrExpression::Cut(const CString& expression, std::vector<CString>& operands,
                        std::vector<char>& operators)
{
    // The cuts of Evaluate, kept apart from it so that its plain paths
    // build no lists.
    operands.clear();
    operators.clear();
    const std::string& text = expression.str();
    // Without an operator character there is nothing to cut, not even inside quotes or
    // parentheses, so the tokenizer is not needed. Blank text gives no operands.
    if (expression.FindOneOf("+-*/") < 0) {
        size_t first = 0;
        size_t last = text.size();
        ExprTrimSpan(text, first, last);
        if (first != last)
            operands.emplace_back(text.substr(first, last - first));
        return;
    }
    // text[0] exists, since an operator was found. A leading minus is left to Split, which can
    // tell a negative number.
    if (text[0] != '-' && ExprIsPlain(text)) {
        for (size_t pos = 0; pos < text.size();) {
            const size_t end = text.find_first_of("+-*/", pos);
            size_t first = pos;
            size_t last = end == std::string::npos ? text.size() : end;
            ExprTrimSpan(text, first, last);
            // In 2**3 nothing stands between the two stars, so the lists end as one operand, 2,
            // and one spare operator.
            if (first == last)
                break;
            operands.emplace_back(text.substr(first, last - first));
            if (end == std::string::npos)
                break;
            operators.push_back(text[end]);
            pos = end + 1;
        }
        return;
    }
    Split(expression, operands, operators);
}

CString ScrExpression::Evaluate(const CString& expression)
{
    // Most operands stand alone (a condition's sides, a plain value): with
    // no operator in the text the one piece is the text without blanks.
    const std::string& text = expression.str();
    if (expression.FindOneOf("+-*/") < 0) {
        size_t first = 0;
        size_t last = text.size();
        ExprTrimSpan(text, first, last);
        if (first == last)
            return CString();
        // The expression itself is passed when there were no blanks to cut off, which saves a
        // copy.
        return EvaluateOperand(first == 0 && last == text.size() ? expression : CString(text.substr(first, last - first)));
    }
    if (text[0] != '-' && ExprIsPlain(text)) {
        // Each operand as it is cut, folded into the result at once; an
        // empty operand ends the expression, as in Split.
        CString result;
        // Zero marks the first operand, which becomes the result as it is. After that each value
        // is folded in at once: 10-4/2 is 6 and then 3.
        char op = 0;
        for (size_t pos = 0; pos < text.size();) {
            size_t end = text.find_first_of("+-*/", pos);
            size_t first = pos;
            size_t last = end == std::string::npos ? text.size() : end;
            ExprTrimSpan(text, first, last);
            if (first == last)
                break;
            const CString value = EvaluateOperand(CString(text.substr(first, last - first)));
            if (op)
                ApplyOperator(result, value, op);
            else
                result = value;
            if (end == std::string::npos)
                break;
            op = text[end];
            pos = end + 1;
        }
        return result;
    }
    std::vector<CString> operands;
    std::vector<char> operators;
    Split(expression, operands, operators);
    // Guards operands[0] below, as Split may come back with nothing.
    if (operands.empty())
        return CString();
    CString result = EvaluateOperand(operands[0]);
    for (size_t i = 1; i < operands.size(); ++i)
        ApplyOperator(result, EvaluateOperand(operands[i]), operators[i - 1]);
    return result;
}

CString ScrExpression::EvaluateOperand(const CString& operand)
{
    CString inner;
    // Parentheses are evaluated by calling Evaluate on what they hold, so nesting goes as deep as
    // the text does.
    if (operand.GetLength() >= 3 && operand[0] == '(' && UnwrapParens(operand, inner))
        return Evaluate(inner);
    if (!IsQuoted(operand)) {
        double number = 0;
        // A number is returned as written, not reformatted; that happens once an operator is
        // applied to it.
        if (ParseScriptNumber(operand, number))
            return operand;
        CString value;
        // The operand is tried as a variable's name before any "@" or "$" in it is substituted, so
        // a variable named with such a character is found under its full name.
        if (m_vars.FindVar(operand, true) >= 0 && m_vars.GetValue(operand, value))
            return value;
    }
    // What is neither a number nor a variable stands for itself, unquoted. References in it are
    // resolved in the program's table, even when m_vars is a local one.
    return GetScriptVariables().SubstituteVariables(ExprUnquoted(operand));
}

void ScrExpression::ApplyOperator(CString& result, const CString& value, char op)
{
    double left = 0;
    double right = 0;
    // Both texts are read afresh at each step, so a result carries on with the digits
    // ScrNumberText wrote, not with the full double.
    if (ParseScriptNumber(result, left) && ParseScriptNumber(value, right)) {
        result = ExprNumericResult(left, right, op);
        return;
    }
    // Text takes part in "+" alone: abc*2 stays abc.
    if (op == '+')
        result = ExprUnquoted(result) + ExprUnquoted(value);
}

bool ParseComparison(const CString& condition, CString& left, CString& op, CString& right, bool report)
{
    const CString text = TrimParens(condition);
    if (text.FindOneOf("=<>") < 0) {
        if (report)
            ReportScriptError("No comparison operator found in IF statement: " + condition);
        return false;
    }
    const std::string& plain = text.str();
    const size_t at = plain.find_first_of("=<>");
    // A quote or "(" before the first operator may enclose it, so such a text goes to the
    // tokenizer, which does not cut inside them.
    if (ExprIsPlain(plain, at)) {
        size_t first = 0;
        size_t last = at;
        ExprTrimSpan(plain, first, last);
        left = CString(plain.substr(first, last - first));
        op = CString(plain[at]);
        right = CString(plain.substr(at + 1));
        right.Trim();
    } else {
        CTokenizer tok(plain, "=<>", true, true, false, false, true, true);
        // The text has an operator character, but none that the tokenizer cut at.
        if (tok.GetDelimitersMet().empty()) {
            if (report)
                ReportScriptError("No operator found in IF statement: " + condition);
            return false;
        }
        op = CString(tok.GetDelimitersMet()[0]);
        left.Empty();
        tok.NextToken(left);
        // The right side is the text after the first operator, as written.
        right = tok.GetRemainderString();
        right.Trim();
    }
    // Joins the second character of a two-character operator: a >= 5 is first cut into ">" and "=
    // 5", then becomes ">=" and "5". As the right side was trimmed, "> =" works as well. Pairs
    // like "==" pass here and are reported when compared.
    if (!right.IsEmpty() && std::strchr("<=>", right[0])) {
        op += right[0];
        right = right.Mid(1);
        right.Trim();
    }
    return true;
}

bool CompareNumbers(double left, double right, const CString& op)
{
    // Equality is exact, with no tolerance for rounding.
    if (op == "=")
        return left == right;
    if (op == "<")
        return left < right;
    if (op == ">")
        return left > right;
    if (op == "<>")
        return left != right;
    if (op == "<=")
        return left <= right;
    if (op == ">=")
        return left >= right;
    ReportScriptError("Invalid comparison operator: " + op);
    return false;
}

bool CompareTexts(const CString& left, const CString& right, const CString& op)
{
    // Equality ignores case, but the order below goes by bytes: abc = ABC holds, while abc <= ABC
    // does not, since small letters sort after capitals.
    if (op == "=")
        return left.CompareNoCase(right) == 0;
    if (op == "<>")
        return left.CompareNoCase(right) != 0;
    const int order = std::strcmp(left.c_str(), right.c_str());
    if (op == "<")
        return order < 0;
    if (op == ">")
        return order > 0;
    if (op == "<=")
        return order <= 0;
    if (op == ">=")
        return order >= 0;
    ReportScriptError("Invalid comparison operator: " + op);
    return false;
}

int ScrVariableMgr::EvalCondition(const CString& condition)
{
    CString left;
    CString op;
    CString right;
    // -1 says there was no comparison to evaluate; a condition that parses gives 0 or 1.
    if (!ParseComparison(condition, left, op, right))
        return -1;
    ScrVariableMgr* over = this;
    // When the left side names a local, both sides are read over the local table.
    // ScrCompiledArg::EvalCondition follows the same rule and must be changed along with this one.
    if (FindLocal(left) >= 0 && LocalTable())
        over = LocalTable();
    ScrExpression expr(*over);
    // The left side is evaluated first and kept as a copy, so whatever reading the right side
    // changes does not alter it.
    const CString a = ExprUnquoted(expr.Evaluate(left));
    const CString b = ExprUnquoted(expr.Evaluate(right));
    double x = 0;
    double y = 0;
    // One side that is no number is enough to make this a comparison of texts.
    if (ParseScriptNumber(a, x) && ParseScriptNumber(b, y))
        return CompareNumbers(x, y, op) ? 1 : 0;
    return CompareTexts(a, b, op) ? 1 : 0;
}
