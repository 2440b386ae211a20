// The "Popups" menus by position: the view's popups, the menus of the
// tool bars' drop-down buttons and the quick-access menu's "More" list;
// and the "Load" submenu with the recent, local and new loads.
#pragma once

#include <memory>

#include <wx/menu.h>

#include "CString.h"

class Layout;

// Positions in the "Popups" menus.
enum : int {
    POPUP_MENU_CAR = 0,
    POPUP_MENU_REFRESH = 20,
    POPUP_MENU_TRAIN = 21,
    POPUP_MENU_DISPLAY = 42,
    POPUP_MENU_SCENERY_ARRANGE = 45,
    POPUP_MENU_SCENERY_TOOLS = 48,
    POPUP_MENU_SCRIPT_TOOLS = 49,
    POPUP_MENU_OPS_TOOLS = 50,
    POPUP_MENU_ADD_CAR = 52,
    POPUP_MENU_QAT = 53,
    POPUP_MENU_LOCO_VIEW = 54,
};

// Command ids of the load entries, which the document answers.
enum : int {
    ID_LOAD_NEW = 33800,
    ID_LOAD_RECENT_FIRST = 33801,
    ID_LOAD_RECENT_LAST = 33899,
    ID_LOAD_LOCAL_FIRST = 33900,
    ID_LOAD_LOCAL_LAST = 33999,
    ID_SHOW_WAYBILL = 33637,
};

// A new copy of the popup at that position; null for one there is none of.
std::unique_ptr<wxMenu> LoadPopupMenu(int position);

// Inserts at the position a submenu titled so holding the texts with the
// ids first, first + 1, ... (never past last); -1 or a position past the
// end appends.
void InsertStringSubmenu(wxMenu& menu, int position, const CString& title,
                         const std::vector<CString>& texts, int first, int last);
// Fills the "Load" submenu at that position of the menu: before its item
// holding "Chooser..." go "Recent" (only when loads were used lately),
// "Local" (the layout's loads; empty without a layout), "New..." and a
// separator. Nothing when that item has no submenu.
void BuildLoadMenu(wxMenu& menu, int position, Layout* layout);
// "Show Waybill" goes when the layout (null: none) has no operations data.
void RemoveWaybillWithoutOps(wxMenu& menu, Layout* layout);
// Both, for a popup whose "Load" submenu is found by its title.
void PrepareCarPopup(wxMenu& menu, Layout* layout);
// Position of the first item whose text contains "Load" (ignoring case); -1.
int FindLoadItem(wxMenu& menu);
