/*
 * Sorts AAR car codes into classes and matches them against load patterns. The free functions ask
 * the process-wide table when there is one; the table trusts a row's flags only if its file had a
 * flags column, and otherwise the letters of the code decide. A pattern goes from
 * LoadAarPatternMatches to MatchAarPattern, which splits it at the commas and lets
 * MatchAarPatternEntry judge each entry.
 */
#include "trains/AarCodes.h"

#include "foundation/Tokenizer.h"

namespace {

// The place in this list is the kind number, so the order must stay: 0 is "ED" and 4 is "B".
const char* const kKindCodes[] = {"ED", "ES", "ET", "P", "B", "R", "H", "G", "X", "T", "F", "N"};

// Only the code is turned to upper case, so the letters must be given in upper case.
bool StartsWithAny(const CString& code, const char* letters)
{
    if (code.IsEmpty())
        return false;
    const char c = static_cast<char>(toupper(static_cast<unsigned char>(code.GetAt(0))));
    for (const char* p = letters; *p; ++p)
        if (c == *p)
            return true;
    return false;
}

bool IsOneOf(const CString& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code.CompareNoCase(c) == 0)
            return true;
    return false;
}

bool IsPassengerByLetters(const CString& code)
{
    // "EP" passes here and is an engine code as well, so it is never a freight code by letters.
    return StartsWithAny(code, "BCDP") || IsOneOf(code, {"EP", "MA", "MB", "MR"});
}

bool IsOpenByLetters(const CString& code)
{
    return StartsWithAny(code, "GHFO");
}

// Two empty codes do not count as alike.
bool SameFirstLetter(const CString& a, const CString& b)
{
    return !a.IsEmpty() && !b.IsEmpty() &&
           toupper(static_cast<unsigned char>(a.GetAt(0))) ==
               toupper(static_cast<unsigned char>(b.GetAt(0)));
}

} // namespace

// --- table queries and flag-aware tests

bool AARTypesMgrEx::IsPassengerCode(const CString& code) const
{
    // A code that is not in the table is judged by its letters even when the file has flags.
    if (m_hasFlagsColumn)
        if (const int row = FindRow(code); row >= 0)
            return m_rows[static_cast<size_t>(row)].passenger;
    return IsPassengerByLetters(code);
}

bool AARTypesMgrEx::IsClosedCode(const CString& code) const
{
    if (m_hasFlagsColumn)
        if (const int row = FindRow(code); row >= 0)
            return !m_rows[static_cast<size_t>(row)].open;
    return !IsOpenByLetters(code);
}

bool AARTypesMgrEx::IsFreightCode(const CString& code) const
{
    // Freight is what remains after the other groups are taken out.
    return !IsPassengerCode(code) && !IsEngineCode(code) && !IsTenderCode(code) &&
           !IsCabooseCode(code);
}

// --- tests on codes

bool IsEngineCode(const CString& code)
{
    // "ET" starts with E too but is a tender.
    return StartsWithAny(code, "E") && !IsTenderCode(code);
}

bool IsSteamCode(const CString& code)
{
    return code.CompareNoCase("ES") == 0;
}

bool IsTenderCode(const CString& code)
{
    return code.CompareNoCase("ET") == 0;
}

bool IsDieselOrElectricCode(const CString& code)
{
    return IsOneOf(code, {"ED", "EE", "EP"});
}

bool IsCabooseCode(const CString& code)
{
    return StartsWithAny(code, "N");
}

bool IsGondolaCode(const CString& code)
{
    return StartsWithAny(code, "G");
}

bool IsGeneralFreightCode(const CString& code)
{
    return StartsWithAny(code, "XGR");
}

bool IsPassengerCode(const CString& code)
{
    if (const AARTypesMgrEx* table = GetAarTypesManager())
        return table->IsPassengerCode(code);
    return IsPassengerByLetters(code);
}

bool IsFreightCode(const CString& code)
{
    return !IsPassengerCode(code) && !IsEngineCode(code) && !IsTenderCode(code) &&
           !IsCabooseCode(code);
}

bool IsClosedCode(const CString& code)
{
    if (const AARTypesMgrEx* table = GetAarTypesManager())
        return table->IsClosedCode(code);
    return !IsOpenByLetters(code);
}

// The reverse of KindOfAarCode; a number outside the list gives "?".
CString AarCodeOfKind(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(kKindCodes)))
        return "?";
    return kKindCodes[kind];
}

int KindOfAarCode(const CString& code)
{
    // The whole code has to agree, apart from case: "b" gives 4, while "BE" gives -1.
    for (int k = 0; k < static_cast<int>(std::size(kKindCodes)); ++k)
        if (code.CompareNoCase(kKindCodes[k]) == 0)
            return k;
    return -1;
}

int AarKindOfCode(const CString& code)
{
    // With a table the kind comes from the row's generic class; without one only the codes listed
    // above have a kind.
    if (const AARTypesMgrEx* table = GetAarTypesManager())
        return table->GetKind(code);
    return KindOfAarCode(code);
}

// --- load patterns

bool LoadAarPatternMatches(const CString& pattern, const CString& code)
{
    // The star stands for all codes only when it is the whole pattern; within a list it is an
    // ordinary entry.
    if (pattern == "*")
        return true;
    return MatchAarPattern(code, pattern);
}

// An exclusion wins wherever it stands. With "X,-XM" the code "XL" matches through X, while "XM"
// is refused by the second entry. A pattern made up of exclusions alone matches nothing.
bool MatchAarPattern(const CString& code, const CString& pattern)
{
    bool result = false;
    CString rest = pattern;
    CString entry;
    while (SplitToken(entry, rest, ",")) {
        bool exclusion = false;
        if (MatchAarPatternEntry(code, entry, exclusion)) {
            if (exclusion)
                return false;
            result = true;
        }
    }
    return result;
}

bool MatchAarPatternEntry(const CString& code, const CString& entry, bool& isExclusion)
{
    isExclusion = false;
    // An entry that starts with a parenthesis is passed over.
    if (entry.Left(1) == "(")
        return false;
    CString wanted = entry;
    const bool exclusion = wanted.Left(1) == "-";
    if (exclusion)
        wanted = wanted.Mid(1);
    bool matched = wanted.CompareNoCase(code) == 0;
    if (!matched) {
        const AARTypesMgrEx* table = GetAarTypesManager();
        // If either side is a single letter, the first letters are enough: "X" matches "XM", but
        // "XL" does not. A code marked for exact match in the table needs its full spelling.
        if (!(table && table->IsExactMatchCode(code)) &&
            (code.GetLength() == 1 || wanted.GetLength() == 1))
            matched = SameFirstLetter(code, wanted);
    }
    // Set only on a match, so an exclusion that does not apply has no effect on the result.
    isExclusion = matched && exclusion;
    return matched;
}
