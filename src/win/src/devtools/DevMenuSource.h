// Where the menu dump of the developer tools finds the program's menus. The
// application registers its own at start-up; the default has no menus.
#pragma once

#include <memory>

#include "CString.h"
#include "script/MenuWalks.h"

class wxMenu;

class DevMenuSource {
public:
    virtual ~DevMenuSource() = default;
    // A new copy of the main window's menus, one submenu per menu of the
    // menu bar; null when there are none.
    virtual std::unique_ptr<wxMenu> NewMainMenu();
    // A new copy of the context menus, one top entry per position of the
    // popup-name table; null when there are none.
    virtual std::unique_ptr<wxMenu> NewContextMenus();
    // The command of a menu item's id; null: the kit's mapping.
    virtual MenuIdToCommand GetCommandMapper() { return nullptr; }
};

DevMenuSource& GetDevMenuSource();
// Answers the source replaced (null for the default).
DevMenuSource* SetDevMenuSource(DevMenuSource* source);

// The dump "Dump menus" shows for the option text (see ParseMenuDumpOptions).
CString ComposeMenuDumpText(const CString& options, DevMenuSource& source);
