/*
 * Builds the tab-delimited listing of the script language. ListScriptReference makes sure the
 * reference table has rows, passes a copy to SelectScriptReferenceSections and hands the resulting
 * sections to FormatScriptReferenceListing to become text. The selection walks ScriptCategoryTable
 * row by row, matching entries by kind and category; function entries must also pass a test on
 * their name, taken from the syntax text. Section titles are part of that test, so changing a
 * title in the table can change what its section takes.
 */
#include "devtools/ScriptReferenceTables.h"

#include "script/ScrHelpTable.h"

const ScriptCategory ScriptCategoryTable[] = {
    {"Flow Commands", SCR_ENTRY_COMMAND, 3},
    {"Layout Commands", SCR_ENTRY_COMMAND, 4},
    {"Set Commands", SCR_ENTRY_COMMAND, 6},
    {"Subroutine Commands", SCR_ENTRY_COMMAND, 7},
    {"Train Commands", SCR_ENTRY_COMMAND, 1},
    {"Train Control Commands", SCR_ENTRY_COMMAND, 2},
    {"User Interface Commands", SCR_ENTRY_COMMAND, 5},
    {"Car Functions", SCR_ENTRY_SYSTEM_FUNCTION, 0},
    {"Train Functions", SCR_ENTRY_SYSTEM_FUNCTION, 0},
    {"Layout Functions", SCR_ENTRY_SYSTEM_FUNCTION, 0},
    {"Track Functions", SCR_ENTRY_SYSTEM_FUNCTION, 0},
    {"String Functions", SCR_ENTRY_SYSTEM_FUNCTION, 0},
    {"File Functions", SCR_ENTRY_SYSTEM_FUNCTION, 0},
    {"Set Functions", SCR_ENTRY_SYSTEM_FUNCTION, 0},
    {"System Functions", SCR_ENTRY_SYSTEM_FUNCTION, 0},
    {"System Variables", SCR_ENTRY_SYSTEM_VARIABLE, 0},
    {"Wait Conditions", SCR_ENTRY_WAIT, 0},
    {"", 0, 0},
};

const char* const ScriptObjectKeywords =
    "$LAYOUT $TRAIN $CAR $TRACK $SCENERY $STATION $TURNTABLE $JXN $CAPAC $FILE $STRING $SET";

bool IsScriptObjectKeyword(const CString& word)
{
    // A plain substring search: "CAR" becomes "$CAR" and is found, while "CARS" is not; a leading
    // part such as "TRA" also counts, and so does an empty word.
    CString list(ScriptObjectKeywords);
    CString wanted = "$" + word;
    list.MakeUpper();
    wanted.MakeUpper();
    return list.Find(wanted) >= 0;
}

namespace {

bool IsFunctionKind(int kind)
{
    return kind == SCR_ENTRY_SYSTEM_FUNCTION || kind == SCR_ENTRY_SYSTEM_FUNCTION_RW;
}

bool StartsWithNoCase(const CString& text, const CString& prefix)
{
    return text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

// "$CAR(label, Name)" gives "CAR".
CString ScriptFunctionName(const CString& syntax)
{
    const CString rest = syntax.Mid(1);
    return rest.SpanExcluding(" (");
}

// "Track Functions" goes by the start of the name. The sections after it turn the test round: the
// title must begin with the whole name, so "CAR" fits "Car Functions" and "CARS" does not. An
// empty name is refused there, as it would match every title.
bool KeepsFunction(const CString& section, const CString& name)
{
    if (section == "System Functions")
        return !IsScriptObjectKeyword(name);
    if (section == "Track Functions") {
        for (const char* prefix : {"TRACK", "SCENERY", "STATION", "TURNTABLE", "JXN", "CAPAC"})
            if (StartsWithNoCase(name, prefix))
                return true;
        return false;
    }
    // "Car Functions" keeps the CAR... functions.
    return !name.IsEmpty() && StartsWithNoCase(section, name);
}

} // namespace

std::vector<ScriptReferenceSection> SelectScriptReferenceSections(std::vector<ScrHelpEntry> entries)
{
    std::vector<ScriptReferenceSection> sections;
    for (const ScriptCategory* row = ScriptCategoryTable; row->name[0]; ++row) {
        ScriptReferenceSection section;
        section.title = row->name;
        // Entries are not used up: each section tests them all, so one entry can be listed in
        // several sections, and a section that takes none still appears with its title.
        for (ScrHelpEntry& e : entries) {
            const bool kindMatches = row->kind == SCR_ENTRY_SYSTEM_FUNCTION ? IsFunctionKind(e.kind)
                                                                              : e.kind == row->kind;
            if (!kindMatches || (row->category != 0 && e.category != row->category))
                continue;
            // The change below turns "$LAYOUT(IDSet)" into "$LAYOUT(IDSet, type)". The name LAYOUT
            // passes only for "Layout Functions", so the text grows once, even though e keeps it
            // for the later sections.
            if (IsFunctionKind(row->kind)) {
                if (!KeepsFunction(section.title, ScriptFunctionName(e.syntax)))
                    continue;
                // Said with its type argument in the listing.
                if (section.title != "System Functions" && section.title != "Track Functions" &&
                    StartsWithNoCase(e.syntax, "$LAYOUT(IDSet"))
                    e.syntax.Replace("et", "et, type");
            }
            section.entries.push_back(e);
        }
        sections.push_back(std::move(section));
    }
    return sections;
}

CString FormatScriptReferenceListing(const std::vector<ScriptReferenceSection>& sections)
{
    CString out;
    for (const ScriptReferenceSection& s : sections) {
        out += s.title + "\r\n";
        for (const ScrHelpEntry& e : s.entries)
            out += e.syntax + "\t" + e.description + "\r\n";
        out += "\r\n";
    }
    return out;
}

CString ListScriptReference(int format)
{
    ScrHelpTable& table = GetScrHelpTable();
    if (table.entries.empty())
        table.Rebuild();
    if (format == 1) {
        table.ExportText();
        return CString();
    }
    return FormatScriptReferenceListing(SelectScriptReferenceSections(table.entries));
}
