// The walks over the program's wx menus that scripts rely on: the start-up
// collection of the commands menu-command lines name, and the look-up of a
// command id by its menu path and item text.
#pragma once

#include "CString.h"
#include "script/MenuCommands.h"

class wxMenu;

// The command of a menu item's id (items carry ids the toolkit accepts).
using MenuIdToCommand = int (*)(int uiId);

// Appends the commands of the command menu and then of the context menus
// (either may be null), three submenu levels deep, in menu order. With
// popup naming the context menus' top entries take their names from the
// popup-name table, followed by " Popup"; unnamed ones are left out.
void CollectMenuCommands(MenuCommandList& list, const wxMenu* commandMenu,
                         const wxMenu* contextMenus, bool popupNaming,
                         MenuIdToCommand toCommand = nullptr);

// The name of a top entry of the context menus for popup naming; empty for
// an entry left out and past the table.
CString GetPopupMenuName(int index);
// The number of top entries of the context menus (56).
int GetPopupMenuCount();

// The first item whose raw text (with its "&" marks) is the text exactly;
// -1 when none.
int FindMenuPosByText(const wxMenu& menu, const CString& text);

// The command of the first item, under the path's top text and optional
// sub text (cut at the first blank), whose cleaned text is the item name
// ignoring case; 0 when the path or the item is not there.
int FindMenuCommandId(const wxMenu& menu, const CString& path, const CString& itemName,
                      MenuIdToCommand toCommand = nullptr);
