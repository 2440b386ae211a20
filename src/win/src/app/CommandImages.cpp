/*
 * Finds image names for commands by asking three sources in turn, and maps stock commands to
 * toolkit ids and back. RegisterCommandImage writes to the map that FindCommandImage reads first,
 * so a registered id overrides the built-in tables. CommandImage turns the name found into a
 * bitmap bundle.
 */
#include "app/CommandImages.h"

#include <map>

#include <wx/defs.h>

#include "app/ToolBarDefs.h"
#include "app/ToolbarImages.h"
#include "kit/CommandIds.h"

namespace {

// One row of the fallback table: a command and the name that ToolbarImage is given for it.
struct ImageOnly {
    int command;
    const char* image;
};

// The commands of the three image-only tool-bar resources, in the order the
// frame registers them; a command with a button of its own shows that image
// (FindCommandImage looks at the buttons first), so those are left out here.
constexpr ImageOnly kImageOnly[] = {
    // resource 264
    {57664, "about"}, {32771, "new-loco"}, {33501, "new-train"}, {32818, "layout-properties"},
    {138, "dimensions"}, {198, "list-window"}, {57648, "new-window"}, {57652, "tile-vertical"},
    {57651, "tile-horizontal"}, {57650, "cascade"}, {208, "car-ids-moving"},
    {32892, "recording"}, {32893, "playing"}, {32860, "clock"}, {32938, "train-tree"},
    {33056, "edit-shortcuts"}, {33057, "track-labels"}, {57609, "print-preview"},
    {57607, "print"}, {222, "help"}, {143, "control-panel"}, {33105, "resize-rescale"},
    {32930, "switch-window"}, {32832, "horn"}, {33714, "sound-chooser"}, {33503, "control-bar"},
    {33718, "road-styles"}, {33104, "import"}, {32817, "preferences"},
    // resource 262: the car kinds and the car chooser
    {502, "car-diesel"}, {503, "car-steam"}, {504, "car-tender"}, {505, "car-pullman"},
    {506, "car-baggage"}, {507, "car-reefer"}, {509, "car-gondola"}, {508, "car-hopper"},
    {510, "car-boxcar"}, {511, "car-tank"}, {512, "car-flatcar"}, {513, "car-caboose"},
    {32984, "car-chooser"},
    // resource 256
    {33265, "ops-window"}, {57604, "save-as"}, {32841, "window-manager"}, {32780, "zoom-in"},
    {57600, "file-new"}, {33796, "save-all"}, {57635, "cut"}, {57634, "copy"}, {57637, "paste"},
    {57643, "undo"}, {57644, "redo"}, {32994, "script-play"}, {32995, "script-stop"},
    {32996, "script-rewind"}, {32917, "car-copy"}, {32915, "car-cut"}, {178, "car-delete"},
    {33713, "car-chooser"}, {57603, "save"}, {33462, "car-bar"}, {57601, "file-open"},
    {57632, "delete"}, {33547, "revert"}, {33655, "industries"}, {33656, "class-yards"},
    {33657, "staging-tracks"}, {33658, "interchanges"}, {33670, "reserved-tracks"},
    {137, "loco-view"}, {40742, "select-by-location"}, {33511, "new-location"},
    {40751, "location-properties"},
};

std::map<int, const char*>& Registered()
{
    // Made on first use, so a registration during the start of the program cannot meet a map that
    // is not yet constructed.
    static std::map<int, const char*> images;
    return images;
}

} // namespace

const char* FindCommandImage(int command)
{
    // The order decides: a registered image wins over a tool-bar button's, and that over the
    // fallback table. A button without an image does not end the search; a later button or the
    // table may still supply one.
    if (auto it = Registered().find(command); it != Registered().end())
        return it->second;
    for (const ToolBarDef& def : FrameToolBarDefs())
        for (const ToolButtonDef& b : def.buttons)
            if (b.command == command && b.image)
                return b.image;
    for (const ImageOnly& i : kImageOnly)
        if (i.command == command)
            return i.image;
    return nullptr;
}

void RegisterCommandImage(int id, int command)
{
    // Looked up before the new entry, so an id may take its own old image.
    const char* image = FindCommandImage(command);
    // The map keeps the pointer, not a copy of the text, so image names must live as long as the
    // program. The image is settled now: registering another for the command later does not change
    // this id. A command without an image removes the id's old entry, so a reused id shows no
    // stale picture.
    if (image)
        Registered()[id] = image;
    else
        Registered().erase(id);
}

wxBitmapBundle CommandImage(int command, const wxSize& size)
{
    // The null test keeps a missing name from reaching ToolbarImage.
    const char* image = FindCommandImage(command);
    return image ? ToolbarImage(image, size) : wxBitmapBundle();
}

namespace {

struct StockId {
    int command;
    int uiId;
};

// Read in both directions, so each command and each toolkit id may stand here once: 57643 gives
// wxID_UNDO, and wxID_UNDO gives 57643 again. A second row for either would be hidden by the
// first.
constexpr StockId kStock[] = {
    {57600, wxID_NEW},  {57601, wxID_OPEN}, {57602, wxID_CLOSE}, {57603, wxID_SAVE},
    {57604, wxID_SAVEAS}, {57607, wxID_PRINT}, {57643, wxID_UNDO}, {57644, wxID_REDO},
    {57665, wxID_EXIT}, {57664, wxID_ABOUT},
};

} // namespace

int UiIdForStockCommand(int command)
{
    for (const StockId& s : kStock)
        if (s.command == command)
            return s.uiId;
    // Commands outside the table take the general mapping; StockCommandForUiId falls back to its
    // counterpart in the same way.
    return UiIdForCommand(command);
}

int StockCommandForUiId(int uiId)
{
    for (const StockId& s : kStock)
        if (s.uiId == uiId)
            return s.command;
    return CommandForUiId(uiId);
}
