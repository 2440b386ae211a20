#include "app/CommandImages.h"

#include <map>

#include <wx/defs.h>

#include "app/ToolBarDefs.h"
#include "app/ToolbarImages.h"
#include "kit/CommandIds.h"

namespace {

struct ImageOnly {
    int command;
    const char* image;
};

// Commands without a tool-bar button of their own.
constexpr ImageOnly kImageOnly[] = {
    {57600, "file-new"}, {57601, "file-open"}, {57603, "save"},   {33796, "save-all"},
    {57635, "cut"},      {57634, "copy"},      {57637, "paste"},  {57643, "undo"},
    {57644, "redo"},     {32892, "recording"}, {32893, "playing"},
};

std::map<int, const char*>& Registered()
{
    static std::map<int, const char*> images;
    return images;
}

} // namespace

const char* FindCommandImage(int command)
{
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
    if (image)
        Registered()[id] = image;
    else
        Registered().erase(id);
}

wxBitmapBundle CommandImage(int command, const wxSize& size)
{
    const char* image = FindCommandImage(command);
    return image ? ToolbarImage(image, size) : wxBitmapBundle();
}

namespace {

struct StockId {
    int command;
    int uiId;
};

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
    return UiIdForCommand(command);
}

int StockCommandForUiId(int uiId)
{
    for (const StockId& s : kStock)
        if (s.uiId == uiId)
            return s.command;
    return CommandForUiId(uiId);
}
