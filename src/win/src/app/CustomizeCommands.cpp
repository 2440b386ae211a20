/*
 * Gathers commands and their names from menus and the tool-bar table. The menu bar is made afresh
 * for this and not taken from the frame, so texts renamed in the frame's own bar do not show up
 * here. Menu ids pass through StockCommandForUiId, so the lists hold command numbers and not
 * toolkit ids.
 */
#include "app/CustomizeCommands.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include <wx/menu.h>

#include "app/CommandImages.h"
#include "app/MainFrame.h"
#include "app/ToolBarDefs.h"

namespace {

// The set is shared through the recursion, so a command met in a submenu is not listed again by
// its parent. The order is that of the first meeting.
void CollectCommands(const wxMenu& menu, std::vector<int>& out, std::set<int>& seen)
{
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        if (const wxMenu* sub = item->GetSubMenu()) {
            CollectCommands(*sub, out, seen);
            continue;
        }
        // An entry made disabled is a heading, not a command.
        if (!item->IsEnabled())
            continue;
        const int command = StockCommandForUiId(item->GetId());
        if (seen.insert(command).second)
            out.push_back(command);
    }
}

// Disabled items are read too, unlike in CollectCommands. The first text met for a command stays,
// so the order of the calls in Names sets which source wins.
void CollectNames(const wxMenu& menu, std::map<int, CString>& names)
{
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        if (const wxMenu* sub = item->GetSubMenu()) {
            CollectNames(*sub, names);
            continue;
        }
        const int command = StockCommandForUiId(item->GetId());
        const wxString text = wxMenuItem::GetLabelText(item->GetItemLabel()).Strip(wxString::both);
        if (!text.empty() && !names.count(command))
            names[command] = CString(text.utf8_string().c_str());
    }
}

const std::map<int, CString>& Names()
{
    // Built once, on the first call, and kept. Menu-bar texts go in first, then tool-bar labels,
    // then the command menu's texts, each filling just the gaps left before it.
    static const std::map<int, CString> names = [] {
        std::map<int, CString> all;
        // The bar is never attached to a frame, so no window owns it and the unique_ptr has to
        // delete it.
        std::unique_ptr<wxMenuBar> bar(CreateMainMenuBar(nullptr));
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            CollectNames(*bar->GetMenu(i), all);
        for (const ToolBarDef& def : FrameToolBarDefs())
            for (const ToolButtonDef& b : def.buttons)
                if (b.command != 0 && *b.label && !all.count(b.command))
                    all[b.command] = b.label;
        CollectNames(GetCommandMenu(), all);
        return all;
    }();
    return names;
}

} // namespace

CString CustomizeCommandName(int command)
{
    const auto it = Names().find(command);
    if (it != Names().end())
        return it->second;
    CString name;
    name.Format("Command %d", command);
    return name;
}

std::vector<int> MenuCommands(const wxMenu& menu)
{
    std::vector<int> out;
    std::set<int> seen;
    CollectCommands(menu, out, seen);
    return out;
}

std::vector<int> MenuBarCommands()
{
    // One set serves all the menus here, so a command found in two of them is listed under the
    // first.
    std::vector<int> out;
    std::set<int> seen;
    std::unique_ptr<wxMenuBar> bar(CreateMainMenuBar(nullptr));
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        CollectCommands(*bar->GetMenu(i), out, seen);
    return out;
}

std::vector<CustomizeCategory> CustomizeCategoriesWith(const std::vector<CustomizeCategory>& more)
{
    std::vector<CustomizeCategory> categories;
    std::unique_ptr<wxMenuBar> bar(CreateMainMenuBar(nullptr));
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        CustomizeCategory c;
        c.name = wxMenuItem::GetLabelText(bar->GetMenuLabel(i)).utf8_string().c_str();
        c.commands = MenuCommands(*bar->GetMenu(i));
        categories.push_back(std::move(c));
    }
    categories.insert(categories.end(), more.begin(), more.end());
    // Filled from the finished categories and appended after the loop, so it does not gather from
    // itself. Its last place is a rule: the keyboard map opens on the last category.
    CustomizeCategory all;
    all.name = "All Commands";
    std::set<int> seen;
    for (const CustomizeCategory& c : categories)
        for (int command : c.commands)
            if (seen.insert(command).second)
                all.commands.push_back(command);
    // Stable, so commands whose names differ in case only, or not at all, keep the order in which
    // they were gathered.
    std::stable_sort(all.commands.begin(), all.commands.end(), [](int a, int b) {
        return CustomizeCommandName(a).CompareNoCase(CustomizeCommandName(b)) < 0;
    });
    categories.push_back(std::move(all));
    return categories;
}
