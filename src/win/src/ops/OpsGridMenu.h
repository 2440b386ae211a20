// The context menu of the operations grids: the grid's own commands, the
// zoom and properties items of what the clicked column names, and the
// waybill item of car grids. The grid sets enabling and check marks once
// the menu is made; the items carry the toolkit ids of their commands
// (UiIdForCommand).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "CString.h"

class wxMenu;

// The commands of the operations grids' context menu.
enum OpsGridCommand : int {
    ID_GRID_ADD_ROW = 33242,
    ID_GRID_DUPLICATE_ROW = 33243,
    ID_GRID_DELETE_ROW = 33244,
    ID_GRID_COPY = 33383,
    ID_GRID_SELECT_ALL = 33384,
    ID_GRID_PRINT = 33377,
    ID_GRID_REFRESH = 33629,
    ID_GRID_EXPAND_ALL = 33236,
    ID_GRID_COLLAPSE_ALL = 33237,
    ID_GRID_FIELD_CHOOSER = 33238,
    ID_GRID_GROUP_BY_BOX = 33239,
    ID_GRID_AUTO_RESIZE = 33240,
    // Handled by the concrete row-numbered grids.
    ID_GRID_MOVE_ROW_UP = 33263,
    ID_GRID_MOVE_ROW_DOWN = 33264,
    // Zoom to the row's car (car and train columns alike).
    ID_GRID_ZOOM_TO_CAR = 33254,
    ID_GRID_CAR_PROPERTIES = 182,
    ID_GRID_TRAIN_PROPERTIES = 32903,
    ID_GRID_ZOOM_TO_TRACK = 32900,
    ID_GRID_TRACK_PROPERTIES = 32973,
    ID_GRID_ZOOM_TO_LOCATION = 32901,
    ID_GRID_LOCATION_PROPERTIES = 40751,
    ID_GRID_SHOW_WAYBILL = 33636,
};

// The zoom and properties pair a column offers; empty word for none.
struct ZoomItems {
    CString word;
    int zoomCommand = 0;
    int propertiesCommand = 0;
};

// By the column's kind: a train, track-label or location column names its
// object; a car column, and any column of the car list grid (state index 2
// or less), names the row's car; any other column names nothing.
ZoomItems ZoomItemsForColumn(uint32_t columnFlags, int stateIndex);

struct OpsGridMenuSpec {
    uint32_t gridOptions = 0; // the grid option bits
    int stateIndex = 0;
    // The flags of the clicked column; none when the click hit no column.
    std::optional<uint32_t> columnFlags;
    // A row is selected and it has a parent or sub-rows.
    bool rowHasGroup = false;
    // The current layout has operations data (the waybill item).
    bool hasAdvOps = false;
};

// The menu up to the grid's own items, separators tidied. The caller
// appends a separator and its items, then tidies again.
std::unique_ptr<wxMenu> BuildOpsGridMenu(const OpsGridMenuSpec& spec);
