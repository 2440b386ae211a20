#include "trains/AarCodes.h"

#include "foundation/StringHelpers.h"

namespace {

const char* const kKindCodes[] = {"ED", "ES", "ET", "P", "B", "R", "H", "G", "X", "T", "F", "N"};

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

} // namespace

bool IsEngineCode(const CString& code)
{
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

bool IsPassengerCode(const CString& code)
{
    return StartsWithAny(code, "BCDP") || IsOneOf(code, {"EP", "MA", "MB", "MR"});
}

bool IsFreightCode(const CString& code)
{
    return !IsPassengerCode(code) && !IsEngineCode(code) && !IsTenderCode(code) &&
           !IsCabooseCode(code);
}

bool IsClosedCode(const CString& code)
{
    return !StartsWithAny(code, "GHFO");
}

CString AarCodeOfKind(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(kKindCodes)))
        return "?";
    return kKindCodes[kind];
}

int KindOfAarCode(const CString& code)
{
    for (int k = 0; k < static_cast<int>(std::size(kKindCodes)); ++k)
        if (code.CompareNoCase(kKindCodes[k]) == 0)
            return k;
    return -1;
}
