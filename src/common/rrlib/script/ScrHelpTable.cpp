/*
 * Holds the vocabulary of the script language as fixed rows and merges part of it into one
 * reference list. The command and wait rows, followed by the system property rows handed in
 * through SetSysPropEntries, are copied into the table when GetEntries finds its list empty. The
 * definition rows stay out of that list and serve CollectDefinitions, which explains the
 * placeholders in a row's syntax for the help text. Walks over the row arrays stop at an empty
 * syntax, so an array must end with such a row.
 */
#include "script/ScrHelpTable.h"

#include <utility>

#include "foundation/StringHelpers.h"

// The order of the command rows is the order in which keywords are tried;
// trailing blanks inside texts are part of them.
namespace {

// Leaves savedArg, spare and listNumber at their defaults. The arrays are filled by calls to this
// function at program start, so code that runs while another source file sets up its globals
// cannot count on finding the rows there.
ScrHelpEntry ScrRow(int kind, const char* syntax, int code, const char* description, const char* refs,
                 int category)
{
    ScrHelpEntry row;
    row.kind = kind;
    row.syntax = syntax;
    row.cmdId = code;
    row.description = description;
    row.refs = refs;
    row.category = category;
    return row;
}

} // namespace

// The code becomes the cmdId that a compiled statement returns from GetCommand, so it must agree
// with ScrCommand. It does not follow the row order: Reset with 34 stands between Set with 8 and
// Goto with 10. Train with 0 and Tablestop with 13 have no name in ScrCommand. Train and the end
// row both carry 0, so only the empty syntax marks the end.
const ScrHelpEntry ScrCommandRows[] = {
    ScrRow(2, "Forward", 1, "set direction to forward", "1,2,44", 1),
    ScrRow(2, "Reverse", 2, "set direction to reverse", "1,2,44", 1),
    ScrRow(2, "Speed <mph>", 3, "set speed to given mph; starts train moving if stopped", "1", 1),
    ScrRow(2, "Stop", 4, "decelerate to a stop", "1,2", 1),
    ScrRow(2, "Uncouple <slot> OR <car> OR <car><car> ", 5,
     "uncouple at given position, at given car, or between given cars", "1,2,3", 1),
    ScrRow(2, "Throw <jxn> [<pos>]", 6, "throw switch to given position or next available", "4", 4),
    ScrRow(2, "Set <var> <expr>", 8, "set variable to value; equivalent to LET <var>=<expr>", "5", 6),
    ScrRow(2, "Reset <var>", 34, "reset registry variable to stored value", "56", 6),
    ScrRow(2, "Goto <label>", 10, "jump to statement after given label ", "6", 3),
    ScrRow(2, "Autopause <secs>", 7, "turn on pauses of given duration during train movements", "7", 3),
    ScrRow(2, "Echo <string>", 9, "display given string in schedule window ", "8", 5),
    ScrRow(2, "Rotate <ttbl> <jxn> [CCW]", 11, "rotate given turntable to junction, clockwise unless CCW added",
     "9", 4),
    ScrRow(2, "Train <train>", 0, "select given train ", "21", 2),
    ScrRow(2, "Tablestop", 13, "stop turntable rotation ", "9", 4),
    ScrRow(2, "Load [Toggle] [Car/Train/Cut] <ids> [<loadname>]", 14,
     "load given car(s) with given load or default", "22", 2),
    ScrRow(2, "Unload [Toggle] [Car/Train/Cut] <ids>", 15, "unload given car(s) ", "22", 2),
    ScrRow(2, "If (<expr> <comp-op> <expr>)", 16, "compare two expressions, branch based on result", "24", 3),
    ScrRow(2, "Else", 17, "begin alternate block after IF", "24", 3),
    ScrRow(2, "Elseif  (<expr> <comp-op> <expr>)", 19, "evaluate alternate after IF", "24", 3),
    ScrRow(2, "Endif", 18, "end IF block", "24", 3),
    ScrRow(2, "Drive <train>", 20, "transfer control temporarily to given train ", "25", 2),
    ScrRow(2, "Enddrive", 21, "transfer control back to original train", "25", 2),
    ScrRow(2, "Horn [<msec>]", 22, "sound train horn for 3 sec or given time in millisec", "26,1", 1),
    ScrRow(2, "Let <var>=<expr>", 23, "set given variable to value of expression; create variable if needed",
     "29", 6),
    ScrRow(2, "Input <var> [<prompt>]", 24, "set user variable from input dialog, optionally using given prompt",
     "30", 5),
    ScrRow(2, "Note [<string>]", 25, "display given string in popup window; hide window if no string", "31", 5),
    ScrRow(2, "Notebox [<string>]", 39, "display given string in dismissable window; hide if no string",
     "31,71", 5),
    ScrRow(2, "Call <routine> <arglist>", 26, "call given subroutine or proc and pass any required arguments",
     "32", 7),
    ScrRow(2, "Proc <routine>", 27, "begin definition of procedure of given name", "33", 7),
    ScrRow(2, "Endproc", 28, "end procedure definition", "33", 7),
    ScrRow(2, "Start <train> [<mph>]", 29, "start train script, or start train moving at 5 mph or given speed",
     "34", 2),
    ScrRow(2, "Sound [loop|stop] <spath>", 30,
     "play or stop sound in named wav file.  If LOOP omitted play once.", "35", 4),
    ScrRow(2, "While (<expr> <comp-op> <expr>)", 31,
     "compare two expressions, execute or skip next block based on result", "40", 3),
    ScrRow(2, "Endwhile", 32, "end WHILE block", "40", 3),
    ScrRow(2, "Break", 33, "break out of WHILE loop", "40", 3),
    ScrRow(2, "Continue", 35, "continue to next iteration of WHILE loop", "40", 3),
    ScrRow(2, "Exit", 36, "terminate running script", "", 3),
    ScrRow(2, "Local <var[,var...]>", 37, "declare local variables", "64", 7),
    ScrRow(2, "Return", 38, "return from subroutine or proc to calling script", "65", 7),
    ScrRow(2, "Timestamp [reset]", 40, "display time, elapsed since last call, total since reset", "72", 0),
    ScrRow(2, "Launch <path>", 41, "launch app to open given path", "73", 0),
    ScrRow(2, "", 0, "", "", 0),
};

// These rows all have code 0, and the keyword does not tell them apart either: GetKeyword stops at
// the first blank and gives "AT" for three of them. Category 0 makes their help text start with a
// plain "[wait condition]".
const ScrHelpEntry ScrWaitRows[] = {
    ScrRow(5, "AT <jxn>", 0, "lead car of train crosses junction", "10", 0),
    ScrRow(5, "AT <(t j d)>", 0, "lead car of train crosses exact spot (dist d from jxn j on track t)", "10, 19",
     0),
    ScrRow(5, "AT <h:m[:s]>", 0, "specified time is shown on layout clock; h:m required, secs optional", "11", 0),
    ScrRow(5, "AFTER <jxn>", 0, "last car of train crosses junction", "10", 0),
    ScrRow(5, "AFTER <(t j d)>", 0, "last car of train crosses exact spot", "10, 19", 0),
    ScrRow(5, "AFTER <h:m:s>", 0, "specified actual time has elapsed on wall clock", "11", 0),
    ScrRow(5, "ON STOP", 0, "train comes to a complete stop", "13", 0),
    ScrRow(5, "ON COUPLE", 0, "train couples with another car", "14", 0),
    ScrRow(5, "ON THROW <jxn>", 0, "specified switch is thrown by any means", "15", 0),
    ScrRow(5, "ON TABLESTOP", 0, "turntable finishes rotating", "16", 0),
    ScrRow(5, "ON KEY [<key>]", 0, "user presses any key or specified key", "23,27", 0),
    ScrRow(5, "ON NOTECLOSE", 0, "user closes note with key or click", "71", 0),
    ScrRow(5, "", 0, "", "", 0),
};

// The syntax here is the placeholder without its angle brackets, which CollectDefinitions adds. It
// must match the spelling in the command and wait rows, so "h:m:s" and "h:m[:s]" need a row each.
// The row order is the order of the explanations.
const ScrHelpEntry ScrDefinitionRows[] = {
    ScrRow(6, "ids", 0, "one or more car or train id's separated by commas", "", 0),
    ScrRow(6, "routine", 0, "name of subroutine or procedure or system function", "47", 0),
    ScrRow(6, "arglist", 0, "zero or more arguments separated by blanks", "48", 0),
    ScrRow(6, "jxn", 0, "number of junction or switch; may be preceded by J ", "", 0),
    ScrRow(6, "(t j d)", 0, "exact position: on track t, d percent of the way from jxn j ", "", 0),
    ScrRow(6, "h:m:s", 0, "hours:minutes:seconds on 24-hour clock", "19", 0),
    ScrRow(6, "h:m[:s]", 0, "hours:minutes:seconds on 24-hour clock; seconds may be omitted", "11", 0),
    ScrRow(6, "mph", 0, "speed in miles per hour", "", 0),
    ScrRow(6, "slot", 0, "0 = ahead of lead car, 1=behind lead car, 2=behind second...", "3", 0),
    ScrRow(6, "car", 0, "car identifier = label as shown on car top", "", 0),
    ScrRow(6, "pos", 0, "switch position: 0 or 1 for normal switch, higher for multi-way", "", 0),
    ScrRow(6, "var", 0, "variable or registry setting name", "45", 0),
    ScrRow(6, "label", 0, "line of script to which a goto statement may jump", "6", 0),
    ScrRow(6, "secs", 0, "seconds to pause after stop, reverse, couple", "7", 0),
    ScrRow(6, "string", 0, "any string of text; quotes not required", "8", 0),
    ScrRow(6, "ttbl", 0, "number of turntable, as shown by tooltip or properties", "9", 0),
    ScrRow(6, "train", 0, "train name or Train<id> or car id", "20", 0),
    ScrRow(6, "key", 0, "letter, digit, F1 - F12, or Windows key code (ESC=27, etc.)", "", 0),
    ScrRow(6, "spath", 0, "path to .wav file; full path or relative to Sounds folder", "", 0),
    ScrRow(6, "expr", 0, "expression -- number, string, or arithmetic combination", "46", 0),
    ScrRow(6, "comp-op", 0, "comparison operator: =, <, >, <=, >=, <>", "", 0),
    ScrRow(6, "loadname", 0, "name of a load, as listed in load chooser", "", 0),
    ScrRow(6, "msec", 0, "duration in millisec", "", 0),
    ScrRow(6, "prompt", 0, "text to be shown on dialog", "", 0),
    ScrRow(6, "", 0, "", "", 0),
};

// FormatListing writes this text, and ExtractEditableValue searches for it and skips its length,
// trailing blank included.
const char* const EditableValueLabel = "Value (editable): ";

// Without an end row the loop would read past the array. ScrWaitRows gives 12.
int CountScrRows(const ScrHelpEntry* rows)
{
    int n = 0;
    while (!rows[n].syntax.IsEmpty())
        ++n;
    return n;
}

// The comment and label kinds have no case and give "?".
const char* GetElementKindName(int kind)
{
    switch (kind) {
    case SCR_ENTRY_MENU_COMMAND: return "menu command";
    case SCR_ENTRY_COMMAND: return "command";
    case SCR_ENTRY_WAIT: return "wait condition";
    case SCR_ENTRY_DEFINITION: return "definition";
    case SCR_ENTRY_NOTE: return "note";
    case SCR_ENTRY_SYSTEM_VARIABLE: return "system variable";
    case SCR_ENTRY_USER_VARIABLE: return "user variable";
    case SCR_ENTRY_SYSTEM_FUNCTION: return "system function";
    case SCR_ENTRY_SYSTEM_FUNCTION_RW: return "system function r/w";
    default: return "?";
    }
}

const char* GetCategoryName(int category)
{
    static const char* const kNames[] = {"", "train", "train control", "flow", "layout", "ui", "set",
                                         "subroutine"};
    // The bound follows the array, now 8 names for 0 to 7, so a name added at the end is accepted
    // without another change.
    constexpr int n = sizeof(kNames) / sizeof(kNames[0]);
    return (category >= 0 && category < n) ? kNames[category] : "";
}

// Gives "Goto" for "Goto <label>", and the whole syntax for a word without a blank, such as
// "Endif".
CString ScrHelpEntry::GetKeyword() const
{
    const int blank = syntax.Find(' ');
    return blank < 0 ? syntax : syntax.Left(blank);
}

void ScrHelpEntry::CollectDefinitions(CString& definitions, CString& noteRefs) const
{
    definitions.Empty();
    noteRefs.Empty();
    for (const ScrHelpEntry* d = ScrDefinitionRows; !d->syntax.IsEmpty(); ++d) {
        // The brackets keep a bare word of the syntax from counting as a placeholder. The loop
        // runs over the definitions, not the syntax, so Uncouple, which names <car> three times,
        // gets it explained once, after <slot>.
        const CString placeholder = "<" + d->syntax + ">";
        if (!StrContains(syntax, placeholder, true))
            continue;
        definitions.AppendFormat("<%s>-- %s\r\n", d->syntax.c_str(), d->description.c_str());
        // A definition without notes must not leave an empty item in the list. Call names
        // <routine> and <arglist>, with notes 47 and 48, and yields "47,48".
        if (d->refs.IsEmpty())
            continue;
        if (!noteRefs.IsEmpty())
            noteRefs += ",";
        noteRefs += d->refs;
    }
}

// The result refers to the table's own list. Rebuild clears and refills it, so pointers and
// iterators into it do not outlast a Rebuild.
const std::vector<ScrHelpEntry>& ScrHelpTable::GetEntries()
{
    if (entries.empty())
        Rebuild();
    return entries;
}

void ScrHelpTable::Rebuild()
{
    entries.clear();
    for (const ScrHelpEntry* r = ScrCommandRows; !r->syntax.IsEmpty(); ++r)
        entries.push_back(*r);
    for (const ScrHelpEntry* r = ScrWaitRows; !r->syntax.IsEmpty(); ++r)
        entries.push_back(*r);
    entries.insert(entries.end(), sysPropEntries.begin(), sysPropEntries.end());
}

// Does not touch the merged list. If that is already built, the new rows appear only after
// Rebuild; an empty list picks them up at the next GetEntries.
void ScrHelpTable::SetSysPropEntries(std::vector<ScrHelpEntry> rows)
{
    sysPropEntries = std::move(rows);
}

// One table for the whole program, made at the first call without rows or notes; both are filled
// in when first asked for.
ScrHelpTable& GetScrHelpTable()
{
    static ScrHelpTable table;
    return table;
}
