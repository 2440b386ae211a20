// What car types and collections ask of the AAR code table, in one place:
// the table's answers when it has been read, the answers by the code's
// letters and the built-in kinds' codes otherwise.
#pragma once

#include "CString.h"

// The code table has been read.
bool IsAarTableRead();
// The code's default load; empty when the table has no row for it.
CString AarDefaultLoad(const CString& code);
// The code's class text; empty when the table has no row for it.
CString AarClassText(const CString& code);
// The built-in kind (0..11) of the code's generic class; -1 when none.
int AarKindOf(const CString& code);
// The name of that kind; empty when none.
CString AarGenericClass(const CString& code);
// The code of the row that holds the code, as the table spells it; empty
// when none.
CString AarRowCode(const CString& code);
bool AarIsPassenger(const CString& code);
bool AarIsClosed(const CString& code);
