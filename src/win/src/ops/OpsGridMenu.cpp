/*
 * Builds the context menu of the operations grids by making the full list of grid commands first
 * and then taking out what the spec rules out. Items for row moves and for the clicked column's
 * object follow. ZoomItemsForColumn turns the column's flags into a word and two commands, and
 * BuildOpsGridMenu makes the item texts from that word. The finished menu belongs to the caller.
 */
#include "ops/OpsGridMenu.h"

#include <wx/menu.h>

#include "kit/CommandIds.h"
#include "kit/WinUtils.h"
#include "ops/ManagedGridCtrl.h"

namespace {

void Add(wxMenu& menu, int command, const char* text)
{
    menu.Append(UiIdForCommand(command), wxString::FromUTF8(text));
}

void AddCheck(wxMenu& menu, int command, const char* text)
{
    menu.AppendCheckItem(UiIdForCommand(command), wxString::FromUTF8(text));
}

// A command that is not in the menu is passed over; Destroy deletes the item as well as detaching
// it.
void Remove(wxMenu& menu, int command)
{
    if (wxMenuItem* item = menu.FindItem(UiIdForCommand(command)))
        menu.Destroy(item);
}

// The grid's own commands, as the program's resource lists them.
void AddGridItems(wxMenu& menu)
{
    Add(menu, ID_GRID_ADD_ROW, "Add New Row");
    Add(menu, ID_GRID_DUPLICATE_ROW, "Duplicate Row");
    Add(menu, ID_GRID_DELETE_ROW, "Delete Row");
    menu.AppendSeparator();
    Add(menu, ID_GRID_COPY, "Copy");
    Add(menu, ID_GRID_SELECT_ALL, "Select All");
    menu.AppendSeparator();
    Add(menu, ID_GRID_PRINT, "Print Grid...");
    Add(menu, ID_GRID_REFRESH, "Refresh");
    menu.AppendSeparator();
    Add(menu, ID_GRID_EXPAND_ALL, "&Expand All Items");
    Add(menu, ID_GRID_COLLAPSE_ALL, "&Collapse All Items");
    menu.AppendSeparator();
    AddCheck(menu, ID_GRID_FIELD_CHOOSER, "&Field Chooser");
    AddCheck(menu, ID_GRID_GROUP_BY_BOX, "\"&Group By\" Box");
    AddCheck(menu, ID_GRID_AUTO_RESIZE, "Column &Auto-Resize");
}

} // namespace

ZoomItems ZoomItemsForColumn(uint32_t columnFlags, int stateIndex)
{
    // The order of the tests decides for a column with several flags: train comes before track
    // label, and track label before location.
    if (columnFlags & COLDEF_TRAIN)
        return {"Train", ID_GRID_ZOOM_TO_CAR, ID_GRID_TRAIN_PROPERTIES};
    if (columnFlags & COLDEF_TRACK_LABEL)
        return {"Track", ID_GRID_ZOOM_TO_TRACK, ID_GRID_TRACK_PROPERTIES};
    if (columnFlags & COLDEF_LOCATION)
        return {"Location", ID_GRID_ZOOM_TO_LOCATION, ID_GRID_LOCATION_PROPERTIES};
    // A plain column under state index 5 gives an empty word and so no items; under state index 2
    // it falls through to the car items.
    if (stateIndex > 2 && !(columnFlags & COLDEF_CAR))
        return {};
    return {"Car", ID_GRID_ZOOM_TO_CAR, ID_GRID_CAR_PROPERTIES};
}

std::unique_ptr<wxMenu> BuildOpsGridMenu(const OpsGridMenuSpec& spec)
{
    auto menu = std::make_unique<wxMenu>();
    AddGridItems(*menu);
    // Taking out both items leaves the separators around them side by side, one reason the menu is
    // tidied further down.
    if (!spec.rowHasGroup) {
        Remove(*menu, ID_GRID_EXPAND_ALL);
        Remove(*menu, ID_GRID_COLLAPSE_ALL);
    }
    if (spec.gridOptions & GRIDOPT_READ_ONLY) {
        Remove(*menu, ID_GRID_ADD_ROW);
        Remove(*menu, ID_GRID_DUPLICATE_ROW);
        Remove(*menu, ID_GRID_DELETE_ROW);
    }
    menu->AppendSeparator();
    if (spec.gridOptions & GRIDOPT_ROW_NUMBERED) {
        Add(*menu, ID_GRID_MOVE_ROW_DOWN, "Move Row Down");
        Add(*menu, ID_GRID_MOVE_ROW_UP, "Move Row Up");
        menu->AppendSeparator();
    }
    // This tests whether a column was hit, not its flags: a column whose flags are 0 still goes
    // through, and in a grid with state index 2 it gets the car items.
    if (spec.columnFlags) {
        const ZoomItems items = ZoomItemsForColumn(*spec.columnFlags, spec.stateIndex);
        if (!items.word.IsEmpty()) {
            CString zoom, properties;
            zoom.Format("Zoom to %s", static_cast<const char*>(items.word));
            properties.Format("%s Properties...", static_cast<const char*>(items.word));
            Add(*menu, items.zoomCommand, zoom);
            Add(*menu, items.propertiesCommand, properties);
        }
    }
    TidyMenuSeparators(menu.get());
    // Added after the tidying, so the item directly follows whatever the menu then ends with.
    if ((spec.gridOptions & GRIDOPT_CAR_ROWS) && spec.hasAdvOps)
        Add(*menu, ID_GRID_SHOW_WAYBILL, "Show Waybill");
    return menu;
}
