// "$STRING" and "$SET": string handling and sets held as comma lists.
#include "foundation/AppStrings.h"
#include "foundation/StrList.h"
#include "foundation/StringHelpers.h"
#include "foundation/Tokenizer.h"
#include "script/CScript.h"
#include "script/ScrVariableMgr.h"
#include "script/SysPropDef.h"

namespace {

// NextToken consumes from the variable the statement's text names as the
// first argument of "$STRING" ("@list" or "@list@"); null when none.
ScrVariable* FindNextTokenVariable()
{
    // The name of the variable is needed to store the shortened list, so it is taken from the
    // statement's source text. In "$STRING(@list, NextToken)" the text between "(" and the first
    // comma is "@list", which leaves "list" to look up.
    ScrVariableMgr& vars = GetScriptVariables();
    const CScript* script = vars.GetCurrentScript();
    if (!script)
        return nullptr;
    const CString source = script->PeekCurrentStatement().source;
    const int at = FindNoCase(source, "$STRING", 0);
    if (at < 0)
        return nullptr;
    const int paren = source.Find('(', at);
    if (paren < 0)
        return nullptr;
    CString rest = source.Mid(paren + 1);
    CString name;
    if (!SplitToken(name, rest, ","))
        return nullptr;
    name.Trim();
    if (StrStartsWith(name, "@"))
        name = name.Mid(1);
    if (StrEndsWith(name, "@"))
        name = name.Left(name.GetLength() - 1);
    return name.IsEmpty() ? nullptr : vars.FindVariable(name);
}


} // namespace

CString SysPropDef::EvalString()
{
    CString s = ref.GetArg0();
    const CString verb = ref.GetArg1();
    const CString x = ref.GetArg2();
    if (verb.CompareNoCase("Length") == 0)
        return IntToStr(s.GetLength());
    if (verb.CompareNoCase("Contains") == 0)
        return StrContains(s, x, true) ? "1" : "0";
    if (verb.CompareNoCase("StartsWith") == 0)
        return StrStartsWith(s, x, true) ? "1" : "0";
    if (StrStartsWith(verb, "EndsWith", true))
        return StrEndsWith(s, x, true) ? "1" : "0";
    if (!StrStartsWith(verb, "NextToken", true))
        return AppStrings::SysPropErrorValue;

    // When a variable is found, its present value replaces the argument, and the rest of the text
    // is stored back after the split. With "a,b,c" the call answers "a" and leaves "b,c", so a
    // loop moves on until it gets "EOL". Without a variable the rest is dropped.
    ScrVariable* source = FindNextTokenVariable();
    if (source)
        s = source->value;
    CString token;
    const bool found = SplitToken(token, s, x.IsEmpty() ? "," : x.c_str());
    if (source)
        source->value = s;
    return found ? token : CString("EOL");
}

// Empties only the row's copy of the set. EvalSet works on its own local list, so it can still
// answer the full result afterwards.
void SysPropDef::ClearSetScratch()
{
    setItems.clear();
    setText.Empty();
}

// The result is always a new text. The set passed in stays as it was, so a script has to assign
// the answer to keep a change.
CString SysPropDef::EvalSet()
{
    const CString verb = ref.GetArg1();
    const CString x = ref.GetArg2();
    StrList list;
    list.SetFromCommaText(ref.GetArg0());
    setText = ref.GetArg0();
    setItems = list.Items();
    auto is = [&verb](const char* w) { return verb.CompareNoCase(w) == 0; };

    if (is("Count"))
        return IntToStr(list.GetCount());
    if (is("Get")) {
        const int i = StrToInt(x);
        // Valid indexes run from 0 to the count less one, so a set of three accepts 0 to 2 and
        // anything else is an error.
        return i >= 0 && i < list.GetCount() ? list.GetAt(i) : CString(AppStrings::SysPropErrorValue);
    }
    if (is("Contains"))
        return list.Contains(x) ? "1" : "0";
    if (is("Find"))
        return IntToStr(list.Find(x));
    if (is("Add") || is("Remove")) {
        if (is("Add"))
            list.AddItems(x);
        else
            list.RemoveAt(StrToInt(x));
        ClearSetScratch();
        return list.ToCommaText();
    }
    // From here on the third argument is read as a second set. Verbs that need only one set, such
    // as Dedupe or Sort, ignore it.
    const StrList other = StrList::StrListFromText(x);
    if (is("EqualSets"))
        return list.SameItems(other) ? "1" : "0";
    if (is("ContainsSet"))
        return list.ContainsAll(other) ? "1" : "0";
    // These verbs change the local list in place and share the return at the end.
    if (is("Union"))
        list.Append(other);
    else if (is("Difference"))
        list.RemoveItemsOf(other);
    else if (is("Intersection"))
        list.KeepCommon(other);
    else if (is("Dedupe"))
        list.RemoveDuplicates();
    else if (is("Randomize"))
        list.Shuffle();
    else if (is("Flatten"))
        list.Expand();
    else if (StrStartsWith(verb, "Sort", true))
        list.Sort(StrContains(verb, "Rev", true));
    else
        return AppStrings::SysPropErrorValue;
    return list.ToCommaText();
}
