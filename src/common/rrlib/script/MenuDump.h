// The menu dump of the developer tools: every command of the main menu and
// the context menus with its status-bar prompt, as a table or XML text, for
// documenting the menus.
#pragma once

#include <vector>

#include "CString.h"
#include "script/MenuCommands.h"

// Read from the option text: "P..." popups only, "X..." XML, "T..." tab
// separated (else comma), "...F" formatted; letter case ignored.
struct MenuDumpOptions {
    bool popupsOnly = false;
    bool xml = false;
    bool formatted = false;
    char separator = ',';
};
MenuDumpOptions ParseMenuDumpOptions(const CString& text);

// a, b and c joined by blanks, "...", quotes, "<", ">", "(" and ")" taken
// out, trimmed, blanks made "_".
CString MakeMenuIdentifier(const CString& a, const CString& b, const CString& c);

// A section row ("Main menu" or "Context menu") or an item row (first and
// second level text, prompt, and the item's identifier).
struct MenuDumpRow {
    CString first;
    CString second;
    CString third;
    CString identifier; // empty for section rows
    bool section = false;
};

// The first line of the command's string-table text; empty without one.
CString MenuCommandPrompt(int commandId);

// The rows of the records in order: "Invisible" menus and items whose first
// level names "Debug" are left out, and a section row opens each new menu.
std::vector<MenuDumpRow> ComposeMenuDumpRows(const MenuCommandList& records);

// The rows as the options ask: separated lines (a field holding the
// separator quoted) or XML elements; formatted puts a blank line before
// each section of the table, or indents the XML elements one per line.
CString FormatMenuDump(const std::vector<MenuDumpRow>& rows, const MenuDumpOptions& options);
