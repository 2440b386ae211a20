#include "trains/CartypeAar.h"

#include "trains/AarCodes.h"
#include "trains/CarKinds.h"

// Until the code table is read, a code is known by the built-in kinds'
// codes alone, and no code has a default load.

bool IsAarTableRead()
{
    return false;
}

CString AarDefaultLoad(const CString& /*code*/)
{
    return CString();
}

CString AarClassText(const CString& /*code*/)
{
    return CString();
}

int AarKindOf(const CString& code)
{
    return KindOfAarCode(code);
}

CString AarGenericClass(const CString& code)
{
    return GetCarKindName(AarKindOf(code));
}

CString AarRowCode(const CString& code)
{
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
