/*
 * Splits a "$" reference into its word, argument text and end position, then fills in the
 * variables of each argument. Parse clears the earlier results first, so one object can be used
 * again.
 */
#include "script/SysPropRef.h"

#include <stdexcept>

#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "foundation/Tokenizer.h"
#include "script/ScrVariableMgr.h"

bool SysPropRef::Parse(const CString& source, int from)
{
    text = source;
    start = end = from;
    argText.Empty();
    word.Empty();
    rawArgs.clear();
    args.clear();
    if (from < 0 || from > source.GetLength())
        throw std::invalid_argument("SysPropRef::Parse: start outside the text");
    if (source[from] != '$')
        return false;
    CString rest = source.Mid(from);
    if (!SplitToken(word, rest, " (\r\n\t,\"'") || word.IsEmpty())
        return false;
    const int close = source.Find(')', from);
    if (close < 0) {
        end = from + word.GetLength();
    } else {
        // The split may have taken the "(" along with the word; it is put back because
        // ExtractInParens needs it.
        if (rest.IsEmpty() || rest[0] != '(')
            rest = "(" + rest;
        argText = ExtractInParens(rest);
        rawArgs = SplitCommaList(argText, true);
        end = close + 1;
    }
    EvaluateArgs();
    return true;
}

void SysPropRef::EvaluateArgs()
{
    // Arguments already filled in are kept, so a second call does not substitute twice.
    if (!args.empty())
        return;
    for (const CString& raw : rawArgs)
        args.push_back(GetScriptVariables().SubstituteVariables(raw));
}
