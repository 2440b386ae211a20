// The commands the Customize dialog offers: their names and the categories
// they are listed under (the menu bar's menus, the tool bars, the popups
// and all of them together).
#pragma once

#include <vector>

#include "CString.h"
#include "app/AppWindowServices.h"

class wxMenu;

// The name a person reads for the command: its menu text without the
// mnemonic and key, else its tool-bar button's text; "Command <id>" for
// one that has neither.
CString CustomizeCommandName(int command);
// The commands of a menu and its submenus in order, once each; the
// separators and the items that are never enabled left out.
std::vector<int> MenuCommands(const wxMenu& menu);
// The commands of every menu of the main menu bar as the program makes it.
std::vector<int> MenuBarCommands();
// The menu bar's menus, then the categories given, then "All Commands"
// with every command of those, by name.
std::vector<CustomizeCategory> CustomizeCategoriesWith(const std::vector<CustomizeCategory>& more);
