// The program's string table: texts looked up by their resource id. The UI
// fills it at start-up from its resources; model code only reads it.
#pragma once

#include "CString.h"

// The text of the entry, empty when there is none.
CString LoadResString(int id);
// The text of the entry, or the built-in text when the table has none.
CString LoadResString(int id, const char* fallback);
// Adds or replaces one entry.
void RegisterResString(int id, const char* text);
// Adds or replaces many entries at once.
struct ResStringEntry {
    int id;
    const char* text;
};
void RegisterResStrings(const ResStringEntry* entries, int count);
bool HasResString(int id);
