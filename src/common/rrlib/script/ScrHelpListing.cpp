// The help text of a reference row and the numbered notes it draws on. The
// notes file is read when a note is first needed and kept until Script
// Central discards it, so an edited file shows on the next refresh.
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "foundation/Tokenizer.h"
#include "script/ScrHelpTable.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptErrors.h"

namespace {

constexpr const char* kScrDocNotesName = "scr_doc_notes.txt";

// Once per run, however often the notes are asked for.
bool g_scrMissingNotesReported = false;

// The set holds a number once, so "Goto <label>", whose row and placeholder both name note 6,
// shows that note a single time.
void AddScrNoteNumbers(const CString& list, IntSet& numbers)
{
    if (list.IsEmpty())
        return;
    const IntSet found = CommaListToIntSet(list);
    numbers.insert(found.begin(), found.end());
}

} // namespace

CString GetDocNotesPath(bool withFolder)
{
    if (!withFolder)
        return kScrDocNotesName;
    return AddTrailingBackslash(GetAppDataFolder()) + kScrDocNotesName;
}

void ScrHelpTable::LoadDocNotes(const CString& path)
{
    docNotes.clear();
    for (const CString& line : ReadTextLines(path.c_str(), true)) {
        if (line.Left(1) == "*" || line.Left(2) == "//" || line.Left(1) == "#")
            continue;
        // A leading digit starts a new note, so a continuation line must not begin with one.
        // Without a "." Find gives -1 and the whole line is kept, digits included. Lines ahead of
        // the first note are dropped.
        if (!line.IsEmpty() && line.GetAt(0) >= '0' && line.GetAt(0) <= '9') {
            // The file's own number is not used: notes count by their order.
            CString text = line.Mid(line.Find('.') + 1);
            text.TrimLeft();
            docNotes.push_back("* " + text);
        } else if (!docNotes.empty()) {
            docNotes.back() += "\r\n" + line;
        }
    }
}

CString ScrHelpTable::GetDocNote(int n)
{
    // An empty list counts as not loaded, so a file that yields no notes is read again at each
    // call.
    if (docNotes.empty()) {
        const CString path = GetDocNotesPath(true);
        if (!IsExistingFile(path)) {
            if (!g_scrMissingNotesReported) {
                g_scrMissingNotesReported = true;
                AppMessageBox("Notes file not found at expected location: " + path);
            }
            return CString();
        }
        LoadDocNotes(path);
    }
    if (n < 1 || n > static_cast<int>(docNotes.size())) {
        ReportScriptError("Missing item in doc notes: " + IntToStr(n));
        return CString();
    }
    return docNotes[static_cast<size_t>(n - 1)];
}

CString ScrHelpTable::FormatNoteRefs(const CString& list)
{
    CString result;
    CTokenizer tokens(list.c_str(), ",", true);
    CString token;
    while (tokens.NextToken(token)) {
        // An item that reads only as a real number is cut to its whole part: 10.5 asks for note
        // 10.
        int32_t whole = 0;
        double real = 0;
        if (ParseLongStrict(token, whole))
            result += GetDocNote(whole) + "\r\n";
        else if (ParseDoubleStrict(token, real))
            result += GetDocNote(static_cast<int>(real)) + "\r\n";
    }
    return result;
}

CString ScrHelpEntry::GetCurrentValue() const
{
    if ((kind != SCR_ENTRY_SYSTEM_VARIABLE && kind != SCR_ENTRY_USER_VARIABLE) || syntax.Find('(') >= 0)
        return CString();
    CString value;
    if (!GetScriptVariables().GetValue(syntax, value))
        return CString();
    return value;
}

CString ScrHelpEntry::FormatListing() const
{
    // A While row, kind 2 and category 3, is headed "[flow command]"; a row of category 0 shows
    // its kind alone.
    CString kindName = GetElementKindName(kind);
    const CString categoryName = GetCategoryName(category);
    if (!categoryName.IsEmpty())
        kindName = categoryName + " " + kindName;

    CString shown = syntax;
    const CString value = GetCurrentValue();
    if (!value.IsEmpty()) {
        // ExtractEditableValue finds the value again by this label and drops line ends right
        // behind it, so a value of several lines can start on a line of its own.
        shown += CString("\r\n\r\n") + EditableValueLabel;
        if (value.Find('\r') >= 0)
            shown += "\r\n\r\n";
        shown += value;
    }

    CString explanations, explainedRefs;
    CollectDefinitions(explanations, explainedRefs);
    IntSet numbers;
    AddScrNoteNumbers(explainedRefs, numbers);
    AddScrNoteNumbers(refs, numbers);
    CString seeAlso;
    if (!numbers.empty())
        seeAlso = GetScrHelpTable().FormatNoteRefs(IntSetToCommaList(numbers));

    // ExtractEditableValue returns everything behind the label, so text after the value would be
    // taken for part of it. For a plain user variable the listing therefore stops at the value and
    // leaves out description and notes.
    if (description.CompareNoCase("user variable") == 0 && kindName.CompareNoCase("user variable") == 0)
        return shown;
    const char* const L = "\r\n";
    // Each explanation ends in its own line end, so a single L after them is enough to leave a
    // blank line ahead of the notes.
    CString text;
    if (explanations.IsEmpty())
        text.Format("[%s]%s%s%s%s%s%s%s%s%s", kindName.c_str(), L, L, shown.c_str(), L, L,
                    description.c_str(), L, L, seeAlso.c_str());
    else
        text.Format("[%s]%s%s%s%s%s%s%s%s%s%s%s", kindName.c_str(), L, L, shown.c_str(), L, L,
                    description.c_str(), L, L, explanations.c_str(), L, seeAlso.c_str());
    return text;
}
