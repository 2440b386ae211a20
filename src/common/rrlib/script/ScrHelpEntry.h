// One row of the script language reference: a command word, wait form or
// system value with its syntax, code and help text. A compiled statement
// carries a copy of the row its line matched.
#pragma once

#include <cstdint>

#include "CString.h"

struct ScrHelpEntry {
    int32_t kind = 0;     // 1 menu command, 2 command, 3 comment, 4 label, 5 wait condition ...
    CString syntax;
    int32_t cmdId = 0;    // statement code
    CString description;  // in a compiled statement: the argument text
    CString refs;         // comma-separated note numbers
    int32_t category = 0;
    int32_t spare = 0;    // copied with the row, never read
    int32_t listNumber = 0;
    CString savedArg;

    // The command word: the syntax up to its first blank.
    CString GetKeyword() const;
    // One "<name>-- description\r\n" line for each argument definition whose
    // placeholder the syntax names, in definition order and each once; the
    // definitions' note numbers joined with ",".
    void CollectDefinitions(CString& definitions, CString& noteRefs) const;
    // A variable's value as the help text shows it: for a system or user
    // variable (no "(" in the syntax) its current value, else empty.
    CString GetCurrentValue() const;
    // The help text: "[kind]", the syntax with any value, the description,
    // the placeholders explained and the notes of the row and its
    // placeholders, each note once in ascending order.
    CString FormatListing() const;
};
