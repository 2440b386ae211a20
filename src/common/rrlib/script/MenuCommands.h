// The menu commands scripts may invoke by naming their menu path ("File
// Open", "Train Load Empty"), collected once at start-up from the program's
// command menu and its popups, and the names "$VIEW" accepts for windows,
// panes and display options.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"

// Menu item state bits as the collection records them.
enum : uint32_t {
    MENU_STATE_DISABLED = 0x2,
    MENU_STATE_CHECKED = 0x8,
};

// The two pseudo-commands of "Train <name>" and "Train Car <name>": the
// executor selects that train, or sends 700 plus the car's index.
enum : int {
    SCR_MENU_SELECT_TRAIN = 600,
    SCR_MENU_SELECT_CAR = 700,
};

struct MenuCommand {
    // The cleaned texts of the top menu, the item or submenu under it and up
    // to two further submenu levels; levels below the command are empty.
    CString path[4];
    // What followed the naming words at the last match.
    CString argument;
    bool checked = false;
    int commandId = 0;
};

using MenuCommandList = std::vector<MenuCommand>;

// The program's list, filled once at start-up.
MenuCommandList& GetMenuCommands();

// A menu item's text as scripts name it: "&" removed, the accelerator after
// a tab cut, "^ " marks and "..." removed, blanks trimmed ("&Open...\tCtrl+O"
// becomes "Open").
CString CleanMenuText(const CString& text);

// Appends a command with its texts cleaned; checked only when the state is
// exactly the check mark.
void AddMenuCommand(MenuCommandList& list, const CString& text1, const CString& text2,
                    const CString& text3, const CString& text4, int commandId, uint32_t state);

// The first command in list order that the line's first words name, each
// word a beginning of its path text (ignoring case); its argument text is
// set from the rest of the line. -1 when none.
int FindMenuCommand(MenuCommandList& list, const CString& line);

// --- "$VIEW"
enum ViewOperation : int {
    VIEW_OP_NONE = 0,
    VIEW_OP_QUERY = 1,
    VIEW_OP_SHOW = 2,
    VIEW_OP_HIDE = 3,
    VIEW_OP_TOGGLE = 4,
};
// "IsVisible", "Show"/"On", "Hide"/"Off", "Toggle" (ignoring case); else none.
ViewOperation ParseViewOperation(const CString& text);
// The name the alias table leads to ("tracks" -> "Trackline", "Track tools"
// -> "Build Toolbar" ...); the name itself when no alias matches.
CString ResolveViewAlias(const CString& name);
