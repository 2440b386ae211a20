/*
 * Turns typed text into a publishable file name, and picks an author out of free comments.
 */
#include "modules/PublishNames.h"

#include "foundation/DirWalker.h"
#include "foundation/FileRefs.h"
#include "foundation/StringHelpers.h"

CString NormalizePublishFileName(const CString& name)
{
    CString s = StripSpecialChars(name.c_str());
    s.TrimRight();
    s.MakeLower();
    if (StartsWithLNumber(s))
        s.SetAt(0, 'L');
    return s;
}

CString ExtractAuthor(const CString& comments)
{
    CString s = comments;
    s.TrimLeft();
    if (!StrStartsWith(s, "By ", true))
        return CString();
    s = s.Mid(3);
    const int stop = s.FindOneOf(".\r");
    // Without a period or carriage return, everything after "By " is the author.
    return stop >= 0 ? s.Left(stop) : s;
}
