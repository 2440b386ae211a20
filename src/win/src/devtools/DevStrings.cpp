// The string ripper, resource text and collection check actions; their work
// is done in the model library, these hand it the dialog's texts.
#include <wx/menu.h>

#include "devtools/DevActions.h"
#include "devtools/DevMenuSource.h"
#include "foundation/StringRipper.h"
#include "kit/CommandIds.h"
#include "kit/ServiceSlot.h"
#include "script/MenuDump.h"
#include "trains/CollectionChecks.h"

namespace {

ServiceSlot<DevMenuSource>& DevMenuSourceSlot()
{
    // Being local, the slot is built on the first call, so a source can be registered from another
    // file's start-up code whatever the order of initialisation.
    static ServiceSlot<DevMenuSource> slot;
    return slot;
}

// The popup-name table's places that the popups dump visits.
constexpr int kDumpedPopupCount = 37;

// Makes one record per item of each popup. The place in the popup-name table is also the position
// in contexts, so both must keep the same order. Only the popup's own items are visited: an item
// that opens a submenu is recorded, but what lies below it is not.
MenuCommandList CollectDumpedPopups(const wxMenu& contexts, MenuIdToCommand toCommand)
{
    MenuCommandList list;
    for (int i = 0; i < kDumpedPopupCount; ++i) {
        const CString name = GetPopupMenuName(i);
        // A place without a name is skipped, not taken as the end, and the position is checked
        // before FindItemByPosition, which must not be asked for one past the last.
        if (name.IsEmpty() || static_cast<size_t>(i) >= contexts.GetMenuItemCount())
            continue;
        const wxMenuItem* top = contexts.FindItemByPosition(static_cast<size_t>(i));
        const wxMenu* popup = top ? top->GetSubMenu() : nullptr;
        if (!popup)
            continue;
        for (const wxMenuItem* item : popup->GetMenuItems()) {
            if (!item || item->IsSeparator())
                continue;
            // The ids in the menu are user interface ids, so they are turned back into commands,
            // by the source's mapper if it has one.
            const int command =
                toCommand ? toCommand(item->GetId()) : CommandForUiId(item->GetId());
            AddMenuCommand(list, name + " Popup", CString(item->GetItemLabel().utf8_string()), "",
                           "", command, 0);
        }
    }
    return list;
}

} // namespace

// With both defaults answering null no record is collected, and ComposeMenuDumpText says so in
// words.
std::unique_ptr<wxMenu> DevMenuSource::NewMainMenu()
{
    return nullptr;
}

std::unique_ptr<wxMenu> DevMenuSource::NewContextMenus()
{
    return nullptr;
}

DevMenuSource& GetDevMenuSource()
{
    return DevMenuSourceSlot().Get();
}

DevMenuSource* SetDevMenuSource(DevMenuSource* source)
{
    return DevMenuSourceSlot().Set(source);
}

// Each menu copy is owned here and freed on return, so the records must not depend on the main
// menu, which is gone before they are formatted. The main menu is not even requested for a
// popups-only dump, while the context menus serve both kinds.
CString ComposeMenuDumpText(const CString& options, DevMenuSource& source)
{
    const MenuDumpOptions dump = ParseMenuDumpOptions(options);
    const MenuIdToCommand toCommand = source.GetCommandMapper();
    MenuCommandList records;
    const std::unique_ptr<wxMenu> contexts = source.NewContextMenus();
    if (dump.popupsOnly) {
        if (contexts)
            records = CollectDumpedPopups(*contexts, toCommand);
    } else {
        const std::unique_ptr<wxMenu> main = source.NewMainMenu();
        CollectMenuCommands(records, main.get(), contexts.get(), true, toCommand);
    }
    if (records.empty())
        return "No menus to dump";
    return FormatMenuDump(ComposeMenuDumpRows(records), dump);
}

void ListCollectionLoadAarCodes(DevActionIO& io)
{
    // The empty argument list picks the model library's function of the same name; passing io
    // would make this action call itself.
    io.output = ::ListCollectionLoadAarCodes();
}

void ShowExtResourceStrings(DevActionIO& io)
{
    io.output = ListExtResourceStrings();
    if (io.output.IsEmpty())
        io.output = "No resource string holds a line break";
}

void DumpQuotedStrings(DevActionIO& io)
{
    DumpQuotedStringsToFile(io.file, io.aux);
}

void CheckMissingLoads(DevActionIO& io)
{
    io.output = ::CheckMissingLoads();
}

void ConvertRcToCsv(DevActionIO& io)
{
    ConvertRcToCsvFile(io.file, io.aux);
}

void CsvToRc(DevActionIO& io)
{
    CsvToRcFile(io.file, io.aux);
}

void CheckDuplicateLoadNames(DevActionIO& io)
{
    io.output = ::CheckDuplicateLoadNames();
}

void DumpMenus(DevActionIO& io)
{
    // File holds the option text here, not a path.
    io.output = ComposeMenuDumpText(io.file, GetDevMenuSource());
}
