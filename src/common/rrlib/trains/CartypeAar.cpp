/*
 * Answers questions about AAR codes from the code table when there is one, and by the built-in
 * kinds or an empty text otherwise. The table is fetched anew on each call, so answers can change
 * once it has been read.
 */
#include "trains/CartypeAar.h"

#include "trains/AarCodes.h"
#include "trains/CarKinds.h"

// Without the code table a code is known by the built-in kinds' codes alone,
// and no code has a default load.

bool IsAarTableRead()
{
    return GetAarTypesManager() != nullptr;
}

CString AarDefaultLoad(const CString& code)
{
    const AARTypesMgrEx* table = GetAarTypesManager();
    return table ? table->GetDefaultLoad(code) : CString();
}

CString AarClassText(const CString& code)
{
    const AARTypesMgrEx* table = GetAarTypesManager();
    return table ? table->GetClassText(code) : CString();
}

int AarKindOf(const CString& code)
{
    return AarKindOfCode(code);
}

CString AarGenericClass(const CString& code)
{
    return GetCarKindName(AarKindOf(code));
}

// With the table read, a code without a row gives an empty text; the built-in kinds are not tried
// as well.
CString AarRowCode(const CString& code)
{
    if (const AARTypesMgrEx* table = GetAarTypesManager()) {
        const int row = table->FindRow(code);
        return row < 0 ? CString() : table->Rows()[static_cast<size_t>(row)].code;
    }
    const int kind = KindOfAarCode(code);
    return kind < 0 ? CString() : AarCodeOfKind(kind);
}

bool AarIsPassenger(const CString& code)
{
    return IsPassengerCode(code);
}

bool AarIsClosed(const CString& code)
{
    return IsClosedCode(code);
}
