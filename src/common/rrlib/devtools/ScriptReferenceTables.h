// The sections of the developer's tab-delimited listing of the script
// language: which reference entries each section takes, in output order,
// and the script objects whose functions "System Functions" leaves out.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"
#include "script/ScrHelpEntry.h"

struct ScriptCategory {
    const char* name;  // section title; empty ends the table
    int32_t kind;      // reference entry kind the section takes
    int32_t category;  // entry category, 0 for every category
};

// 17 sections and the end row.
extern const ScriptCategory ScriptCategoryTable[];
// The object keywords separated by single spaces.
extern const char* const ScriptObjectKeywords;

// "$" followed by the word occurs in ScriptObjectKeywords, ignoring case.
bool IsScriptObjectKeyword(const CString& word);

struct ScriptReferenceSection {
    CString title;
    std::vector<ScrHelpEntry> entries;
};

// The entries each section of the table takes, from the given copy of the
// reference rows; the "$LAYOUT(IDSet" syntax is spelled out with its type
// argument in the copy only.
std::vector<ScriptReferenceSection> SelectScriptReferenceSections(std::vector<ScrHelpEntry> entries);

// Each section's title line, then one "syntax<TAB>description" line per
// entry, a blank line after each section; CR LF line ends.
CString FormatScriptReferenceListing(const std::vector<ScriptReferenceSection>& sections);

// The listing of the program's reference (rebuilt when it has no rows);
// format 1 runs the reference export instead and lists nothing. The
// reference itself is never changed.
CString ListScriptReference(int format);
