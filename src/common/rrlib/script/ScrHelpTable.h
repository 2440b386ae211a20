// The vocabulary of the script language as constant rows: the commands, the
// wait conditions and the definitions of the argument placeholders, and the
// merged reference that Script Central lists. Each array ends with a row
// whose syntax is empty; every walk stops there.
#pragma once

#include <vector>

#include "CString.h"
#include "script/ScrHelpEntry.h"
#include "script/ScrStatement.h"

// Kinds of reference rows.
enum ScrEntryKind : int {
    SCR_ENTRY_MENU_COMMAND = 1,
    SCR_ENTRY_COMMAND = 2,
    SCR_ENTRY_COMMENT = 3,
    SCR_ENTRY_LABEL = 4,
    SCR_ENTRY_WAIT = 5,
    SCR_ENTRY_DEFINITION = 6,
    SCR_ENTRY_NOTE = 7,
    SCR_ENTRY_SYSTEM_VARIABLE = 8,
    SCR_ENTRY_USER_VARIABLE = 9,
    SCR_ENTRY_SYSTEM_FUNCTION = 10,
    SCR_ENTRY_SYSTEM_FUNCTION_RW = 11,
};

// 41 commands, 12 wait conditions, 24 definitions, each plus its end row.
extern const ScrHelpEntry ScrCommandRows[];
extern const ScrHelpEntry ScrWaitRows[];
extern const ScrHelpEntry ScrDefinitionRows[];

// Rows before the end row.
int CountScrRows(const ScrHelpEntry* rows);

// "command", "wait condition" ...; "?" for kinds without a name.
const char* GetElementKindName(int kind);
// "train", "flow" ...; empty for 0 and unknown numbers.
const char* GetCategoryName(int category);

// Ahead of a variable's value in Script Central's detail text.
extern const char* const EditableValueLabel;

// The merged reference: the command rows, the wait rows, then one row per
// system property and function. No definition or end row.
class ScrHelpTable {
public:
    // Builds the rows when they are empty.
    const std::vector<ScrHelpEntry>& GetEntries();
    void Rebuild();
    void SetSysPropEntries(std::vector<ScrHelpEntry> rows);
    const std::vector<ScrHelpEntry>& GetSysPropEntries() const { return sysPropEntries; }
    // The developer tools' export; the reference is written nowhere yet.
    void ExportText() const {}

    // --- the help notes (the notes file in the data folder)
    // Note n counting from 1, the notes file read first when none are loaded.
    // A missing file is said once per run; a number out of range each time.
    // Empty on either failure.
    CString GetDocNote(int n);
    // The note of every numeric item of the comma list, each followed by
    // CR LF, in list order; other items are skipped.
    CString FormatNoteRefs(const CString& list);
    // The notes of the file replace the loaded ones (none when it cannot be read).
    void LoadDocNotes(const CString& path);
    // The next GetDocNote reads the file again.
    void DiscardDocNotes() { docNotes.clear(); }

    std::vector<ScrHelpEntry> entries;
    // Help notes, note 1 first, read from the notes file when needed.
    std::vector<CString> docNotes;
    std::vector<ScrHelpEntry> sysPropEntries;
};

ScrHelpTable& GetScrHelpTable();

// "scr_doc_notes.txt", with withFolder in the data folder.
CString GetDocNotesPath(bool withFolder);
