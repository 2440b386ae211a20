/*
 * Reads wx menus for scripts in two ways. CollectMenuCommands walks whole menus and appends an
 * entry for each command, made of the texts on the way to it, its command number and its state.
 * FindMenuCommandId goes the other way, from a path and an item text to a command number. Both
 * compare or record raw menu texts through the same small helpers, and both turn item ids into
 * commands with the caller's function or, without one, with CommandForUiId.
 */
#include "script/MenuWalks.h"

#include <iterator>

#include <wx/menu.h>

#include "kit/CommandIds.h"

namespace {

// One name per top entry of the context menus, in order; empty: left out.
constexpr const char* kPopupMenuNames[] = {
    "Car", "Layout", "", "Turntable", "Track", "Circle", "Horn", "", "Clock", "Track Run",
    "", "", "", "Switch Script", "Script Edit", "Schedule Window", "", "", "Scenery Obj",
    "Transfer Table", "", "Train", "Chooser Tree", "Chooser List", "Ops Grid", "", "Car Bar",
    "", "", "Control Bar", "Load", "Script Central", "Note Window", "Route Finder",
    "Road Styles", "Video Options", "Map Window", "Car Swap Options", "Scroll", "Paint Shop",
    "Decal", "Road", "Display", "Edit", "Layer", "Arrange", "Group", "Track Tools",
    "Scenery Tools", "Scripting", "Ops", "Train Tools", "Add Car", "", "Load", "Loco View",
};

// The raw label still has its "&" marks and any accelerator text, so callers that match against a
// plain name must clean it first.
CString WalkMenuItemRawText(const wxMenuItem& item)
{
    return CString(item.GetItemLabel().utf8_string());
}

uint32_t WalkMenuItemState(const wxMenuItem& item)
{
    // The bits are independent: an item can be both checked and disabled, and 0 means enabled and
    // not checked.
    uint32_t state = 0;
    if (item.IsCheckable() && item.IsChecked())
        state |= MENU_STATE_CHECKED;
    if (!item.IsEnabled())
        state |= MENU_STATE_DISABLED;
    return state;
}

int WalkMenuItemCommand(const wxMenuItem& item, MenuIdToCommand toCommand)
{
    return toCommand ? toCommand(item.GetId()) : CommandForUiId(item.GetId());
}

// The items of the menu with a text, in order (separators have none).
template <typename Visit>
void ForEachWalkTextItem(const wxMenu& menu, Visit visit)
{
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (!item || item->IsSeparator())
            continue;
        const CString text = WalkMenuItemRawText(*item);
        if (!text.IsEmpty())
            visit(*item, text);
    }
}

// A top entry without a submenu is left out, as are nameless entries when naming is on. Items that
// open a submenu are descended into and are not recorded themselves. The fourth text is the
// deepest one: an item there is recorded even if it has a submenu.
void CollectWalkedMenu(MenuCommandList& list, const wxMenu& menu, bool named,
                    MenuIdToCommand toCommand)
{
    int index = -1;
    for (const wxMenuItem* top : menu.GetMenuItems()) {
        // Counted before the skips below, so separators take up a table position too. The name
        // table must line up with the positions in the menu.
        ++index;
        if (!top || top->IsSeparator())
            continue;
        CString text1 = WalkMenuItemRawText(*top);
        if (named) {
            // Position 4 gives "Track Popup", whatever the entry's own text is; position 2 has an
            // empty name and is left out.
            const CString name = GetPopupMenuName(index);
            if (name.IsEmpty())
                continue;
            text1 = name + " Popup";
        }
        const wxMenu* sub = top->GetSubMenu();
        if (text1.IsEmpty() || !sub)
            continue;
        ForEachWalkTextItem(*sub, [&](const wxMenuItem& item2, const CString& text2) {
            const wxMenu* sub2 = item2.GetSubMenu();
            if (!sub2) {
                AddMenuCommand(list, text1, text2, "", "", WalkMenuItemCommand(item2, toCommand),
                               WalkMenuItemState(item2));
                // Leaves only this visit, so the walk goes on with the next item.
                return;
            }
            ForEachWalkTextItem(*sub2, [&](const wxMenuItem& item3, const CString& text3) {
                const wxMenu* sub3 = item3.GetSubMenu();
                if (!sub3) {
                    AddMenuCommand(list, text1, text2, text3, "", WalkMenuItemCommand(item3, toCommand),
                                   WalkMenuItemState(item3));
                    return;
                }
                ForEachWalkTextItem(*sub3, [&](const wxMenuItem& item4, const CString& text4) {
                    AddMenuCommand(list, text1, text2, text3, text4,
                                   WalkMenuItemCommand(item4, toCommand), WalkMenuItemState(item4));
                });
            });
        });
    }
}

const wxMenu* WalkSubMenuAt(const wxMenu& menu, int position)
{
    // FindMenuPosByText answers -1 for no match. It has to be caught before the cast, which would
    // turn it into a huge position.
    if (position < 0)
        return nullptr;
    const wxMenuItem* item = menu.FindItemByPosition(static_cast<size_t>(position));
    return item ? item->GetSubMenu() : nullptr;
}

} // namespace

int GetPopupMenuCount()
{
    return static_cast<int>(std::size(kPopupMenuNames));
}

CString GetPopupMenuName(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kPopupMenuNames)))
        return CString();
    return kPopupMenuNames[index];
}

void CollectMenuCommands(MenuCommandList& list, const wxMenu* commandMenu,
                         const wxMenu* contextMenus, bool popupNaming, MenuIdToCommand toCommand)
{
    // Without a command menu nothing is collected, the context menus included.
    if (!commandMenu)
        return;
    CollectWalkedMenu(list, *commandMenu, false, toCommand);
    if (contextMenus)
        CollectWalkedMenu(list, *contextMenus, popupNaming, toCommand);
}

int FindMenuPosByText(const wxMenu& menu, const CString& text)
{
    int position = 0;
    // Separators and null items are counted as well, so the result can be given to
    // FindItemByPosition.
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item && WalkMenuItemRawText(*item) == text)
            return position;
        ++position;
    }
    return -1;
}

int FindMenuCommandId(const wxMenu& menu, const CString& path, const CString& itemName,
                      MenuIdToCommand toCommand)
{
    CString top = path;
    top.Trim();
    if (top.IsEmpty())
        return 0;
    CString subText;
    // "&File Recent Files" is cut into "&File" and "Recent Files": the top text ends at the first
    // blank, while the sub text may contain blanks. Both must match the raw menu texts, "&"
    // included.
    if (const int blank = top.Find(' '); blank > 0) {
        subText = top.Mid(blank + 1);
        top = top.Left(blank);
    }
    const wxMenu* at = WalkSubMenuAt(menu, FindMenuPosByText(menu, top));
    // A sub text that is not found makes the menu null and the result 0; the search does not fall
    // back to the top menu.
    if (at && !subText.IsEmpty())
        at = WalkSubMenuAt(*at, FindMenuPosByText(*at, subText));
    if (!at)
        return 0;
    // Only direct items of the menu are compared; those that open a submenu carry no command to
    // return and are passed over.
    for (const wxMenuItem* item : at->GetMenuItems())
        if (item && !item->IsSeparator() && !item->GetSubMenu() &&
            CleanMenuText(WalkMenuItemRawText(*item)).CompareNoCase(itemName.c_str()) == 0)
            return WalkMenuItemCommand(*item, toCommand);
    return 0;
}
