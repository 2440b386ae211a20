/*
 * Builds popup menus on demand, largely from what the main window already defines: tool-bar tables
 * through MenuFromToolBar, and menus taken out of a temporary main menu bar through TakeBarMenu.
 * LoadPopupMenu picks the builder for a position and gives the menu to its caller. PrepareCarPopup
 * then fits a menu to the layout by filling its "Load" submenu and dropping the waybill item. New
 * command items get their ids through UiIdForCommand, so a later search by id has to go through it
 * too.
 */
#include "app/FramePopups.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include <wx/menu.h>

#include "app/CommandImages.h"
#include "app/MainFrame.h"
#include "app/ToolBarDefs.h"
#include "kit/CommandIds.h"
#include "kit/WinUtils.h"
#include "panels/LocoViewPane.h"
#include "track/Layout.h"
#include "trains/LoadManager.h"
#include "view/ViewPopups.h"
#include "view/tools/ToolBox.h"

namespace {

// A drop-down's menu: the buttons of the tool bar it opens. The display
// switches and the mouse tools carry check marks.
std::unique_ptr<wxMenu> MenuFromToolBar(int toolBarId)
{
    const ToolBarDef* def = FindToolBarDef(toolBarId);
    if (!def)
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    for (const ToolButtonDef& b : def->buttons) {
        // A button without a label is shown as "Add Car".
        const wxString label = *b.label ? wxString::FromUTF8(b.label) : wxString("Add Car");
        if (b.command == 0)
            menu->AppendSeparator();
        else if (toolBarId == ID_TB_VIEW || ToolKindForCommand(b.command))
            menu->AppendCheckItem(UiIdForCommand(b.command), label);
        else
            menu->Append(UiIdForCommand(b.command), label);
    }
    return menu;
}

// The menu-bar menu of that title (mnemonics ignored), taken out of the bar.
wxMenu* TakeBarMenu(wxMenuBar& bar, const char* title)
{
    // Remove gives the menu to the caller, so it outlives the bar it came from. Null means that no
    // title matched; case is ignored.
    for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        if (bar.GetMenuLabelText(i).IsSameAs(title, false))
            return bar.Remove(i);
    return nullptr;
}

std::unique_ptr<wxMenu> MakeQatPopup()
{
    auto menu = std::make_unique<wxMenu>();
    // The bar exists only to be taken apart: the menus removed below pass to the popup, and the
    // rest are deleted with the bar on return.
    std::unique_ptr<wxMenuBar> bar(CreateMainMenuBar(nullptr));
    for (const char* title : {"File", "Edit", "View", "Tools", "Train", "Window", "Help"})
        if (wxMenu* sub = TakeBarMenu(*bar, title))
            menu->AppendSubMenu(sub, title);
    menu->AppendSeparator();
    for (const char* title : {"Track", "Scenery"})
        if (wxMenu* sub = TakeBarMenu(*bar, title))
            menu->AppendSubMenu(sub, title);
    // The popup owns its submenus, hence the release. An unknown tool bar gives null and its entry
    // is left out.
    if (auto scripts = MenuFromToolBar(ID_TB_SCRIPT))
        menu->AppendSubMenu(scripts.release(), "Scripts");
    if (auto ops = MenuFromToolBar(ID_TB_OPS))
        menu->AppendSubMenu(ops.release(), "Ops");
    return menu;
}

// A fresh menu with the items of another. A submenu cannot be taken out of
// its item: the toolkit's widget goes with the item.
std::unique_ptr<wxMenu> CopyMenu(const wxMenu& from)
{
    auto menu = std::make_unique<wxMenu>();
    // Ids, labels, help texts and kinds are carried over, but not whether an item is checked or
    // enabled. Submenus are copied by recursion.
    for (const wxMenuItem* item : from.GetMenuItems()) {
        if (item->IsSeparator())
            menu->AppendSeparator();
        else if (const wxMenu* sub = item->GetSubMenu())
            menu->AppendSubMenu(CopyMenu(*sub).release(), item->GetItemLabel());
        else
            menu->Append(item->GetId(), item->GetItemLabel(), item->GetHelp(), item->GetKind());
    }
    return menu;
}

// The "Add Car" submenu of the Train menu.
std::unique_ptr<wxMenu> MakeAddCarPopup()
{
    std::unique_ptr<wxMenuBar> bar(CreateMainMenuBar(nullptr));
    // The Train menu is deleted on return together with its submenus, so the one wanted is handed
    // out as a copy.
    std::unique_ptr<wxMenu> train(TakeBarMenu(*bar, "Train"));
    if (!train)
        return nullptr;
    const int at = FindMenuItemByText(train.get(), "Add Car", false);
    if (at < 0)
        return nullptr;
    const wxMenu* sub = train->FindItemByPosition(static_cast<size_t>(at))->GetSubMenu();
    return sub ? CopyMenu(*sub) : nullptr;
}

} // namespace

std::unique_ptr<wxMenu> LoadPopupMenu(int position)
{
    switch (position) {
    case POPUP_MENU_REFRESH: {
        auto menu = std::make_unique<wxMenu>();
        menu->Append(UiIdForCommand(ID_REFRESH), "Refresh");
        return menu;
    }
    case POPUP_MENU_TRAIN: {
        std::unique_ptr<wxMenuBar> bar(CreateMainMenuBar(nullptr));
        return std::unique_ptr<wxMenu>(TakeBarMenu(*bar, "Train"));
    }
    case POPUP_MENU_DISPLAY: return MenuFromToolBar(ID_TB_VIEW);
    case POPUP_MENU_SCENERY_ARRANGE: return MenuFromToolBar(ID_TB_ARRANGE);
    case POPUP_MENU_SCENERY_TOOLS: return MenuFromToolBar(ID_TB_SCENERY);
    case POPUP_MENU_SCRIPT_TOOLS: return MenuFromToolBar(ID_TB_SCRIPT);
    case POPUP_MENU_OPS_TOOLS: return MenuFromToolBar(ID_TB_OPS);
    case POPUP_MENU_ADD_CAR: return MakeAddCarPopup();
    case POPUP_MENU_QAT: return MakeQatPopup();
    case POPUP_MENU_LOCO_VIEW: return std::unique_ptr<wxMenu>(LVBar::MakePopupMenu());
    // Positions without a case of their own, POPUP_MENU_CAR among them, are left to the view.
    default: return MakeViewPopupMenu(position);
    }
}

void InsertStringSubmenu(wxMenu& menu, int position, const CString& title,
                         const std::vector<CString>& texts, int first, int last)
{
    auto* sub = new wxMenu;
    // Texts beyond the id range are dropped. The recent loads have 33801 to 33899, so 99 fit; a
    // hundredth would get 33900, the first id of the local loads.
    int id = first;
    for (const CString& text : texts) {
        if (id > last)
            break;
        sub->Append(UiIdForCommand(id++), wxString::FromUTF8(text.c_str()));
    }
    const int count = static_cast<int>(menu.GetMenuItemCount());
    const wxString label = wxString::FromUTF8(title.c_str());
    if (position < 0 || position >= count)
        menu.AppendSubMenu(sub, label);
    else
        menu.Insert(static_cast<size_t>(position), wxID_ANY, label, sub);
}

// Items are only added, never replaced, so a menu should pass through here once; a second call
// would double the entries.
void BuildLoadMenu(wxMenu& menu, int position, Layout* layout)
{
    if (position < 0 || position >= static_cast<int>(menu.GetMenuItemCount()))
        return;
    wxMenu* load = menu.FindItemByPosition(static_cast<size_t>(position))->GetSubMenu();
    if (!load)
        return;
    // With "Chooser..." at 0 and recent loads present, "Recent" goes to 0, "Local" to 1, "New..."
    // to 2 and the separator to 3, which moves "Chooser..." to 4. Without recent loads each of
    // them stands one place higher. If there is no "Chooser..." they go at the end.
    int at = FindMenuItemByText(load, "Chooser...", false);
    if (at < 0)
        at = static_cast<int>(load->GetMenuItemCount());
    if (const LoadManager* loads = GetLoadManager(); loads && !loads->Recent().Names().empty()) {
        InsertStringSubmenu(*load, at, "Recent", loads->Recent().Names(), ID_LOAD_RECENT_FIRST,
                            ID_LOAD_RECENT_LAST);
        ++at;
    }
    // The document numbers the local loads the same way when it answers.
    const std::vector<CString> local = layout ? ListLocalLoadNames(layout, false)
                                              : std::vector<CString>();
    InsertStringSubmenu(*load, at, "Local", local, ID_LOAD_LOCAL_FIRST, ID_LOAD_LOCAL_LAST);
    load->Insert(static_cast<size_t>(at + 1), UiIdForCommand(ID_LOAD_NEW), "New...");
    load->InsertSeparator(static_cast<size_t>(at + 2));
}

void RemoveWaybillWithoutOps(wxMenu& menu, Layout* layout)
{
    if (layout && layout->HasAdvOps())
        return;
    // FindItem also searches submenus, so the item has to be destroyed through the menu that
    // really holds it. Destroy deletes the item, where Remove would only detach it.
    if (wxMenuItem* item = menu.FindItem(UiIdForCommand(ID_SHOW_WAYBILL)))
        if (wxMenu* owner = item->GetMenu())
            owner->Destroy(item);
}

int FindLoadItem(wxMenu& menu)
{
    return FindMenuItemByText(&menu, "Load", false);
}

void PrepareCarPopup(wxMenu& menu, Layout* layout)
{
    // The "Load" submenu, not an item like "Load/Unload Car".
    int position = 0;
    // The position counts separators as well, as FindItemByPosition does in BuildLoadMenu.
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSubMenu() && item->GetItemLabelText().IsSameAs("Load", false)) {
            BuildLoadMenu(menu, position, layout);
            break;
        }
        ++position;
    }
    RemoveWaybillWithoutOps(menu, layout);
}
