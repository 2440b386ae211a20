// One "$" reference found in a text: its word, its arguments and where it
// stands, so that its value can be read or assigned through the property
// hook of the variable table.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"

struct SysPropRef {
    CString text;      // the whole text the reference was found in
    CString word;      // "$CAR", "$TIME": the word that starts at the "$"
    CString argText;   // between the parentheses; empty without them
    int32_t start = 0; // index of the "$" in text
    int32_t end = 0;   // index just past the reference
    std::vector<CString> rawArgs;
    std::vector<CString> args; // rawArgs with variables substituted, filled once

    // False when no reference starts at `from` (no "$" there, or no word).
    bool Parse(const CString& source, int from);
    // Substitutes the variables of the program's table in the arguments.
    void EvaluateArgs();
    CString GetArg0() const { return GetArg(0); }
    CString GetArg1() const { return GetArg(1); }
    CString GetArg2() const { return GetArg(2); }
    CString GetRefText() const { return text.Mid(start, end - start); }

private:
    CString GetArg(size_t i) const { return i < args.size() ? args[i] : CString(); }
};
