/*
 * Turns command ids, modes, counts and rectangles into the values the command handlers act on. The
 * functions keep no state and each result follows from the arguments, except that the content
 * folder check also looks at the disk.
 */
#include "app/AppCommandRules.h"

#include <filesystem>
#include <system_error>

#include "kit/CommandIds.h"

int NextOpMode(int command, int current)
{
    if (command == ID_OP_MODE)
        return current == 0 ? 1 : 0;
    // Any value other than 1 becomes 1, so from mode 2 this command gives 1 while ID_OP_MODE gives
    // 0.
    return current == 1 ? 0 : 1;
}

int SceneryCommandForShape(int mode)
{
    switch (mode) {
    case 1: return ID_SCN_RECTANGLE;
    case 2: return ID_SCN_ELLIPSE;
    case 3: return ID_SCN_TEXT;
    case 4:
    case 5: return ID_SCN_LINE_POLY;
    case 8: return ID_SCN_PAINTER;
    default: return ID_SCN_EDIT;
    }
}

int CtlPanelSwapOffset(int pixelsPerInchY)
{
    return pixelsPerInchY <= 110 ? 13 : -31;
}

wxRect SwappedCtlPanelRect(const wxRect& moved, const wxRect& other, bool toFull, int v)
{
    const int left = toFull ? other.GetLeft() - 31 : other.GetLeft() + 31;
    const int bottom = toFull ? other.GetBottom() - v : other.GetBottom() + v;
    // GetBottom is the last row inside, hence the + 1: a bottom of 286 and a height of 50 give top
    // 237.
    return wxRect(left, bottom - moved.height + 1, moved.width, moved.height);
}

int ToolGroupToolBarId(int command)
{
    switch (command) {
    case ID_TOOL_GROUP_VIEW: return ID_TB_VIEW;
    case ID_TOOL_GROUP_ARRANGE: return ID_TB_ARRANGE;
    case ID_TOOL_GROUP_SCRIPT: return ID_TB_SCRIPT;
    case ID_TOOL_GROUP_OPS: return ID_TB_OPS;
    case ID_TOOL_GROUP_TRAIN: return ID_TB_TRAIN;
    case ID_TOOL_GROUP_SCENERY: return ID_TB_SCENERY;
    default: return 0;
    }
}

int NextSwitchZoom(int current, bool in)
{
    if (in)
        return current > 2 ? current - 1 : current;
    return current < 16 ? current + 1 : current;
}

int CustomizeHelpTopic(int page, int count)
{
    // Count 1 gives topic 20, count 2 gives -1.
    if (page == 2 && count % 2 == 0)
        return -1;
    return page + 18;
}

bool ContentFolderNeedsDrive(const CString& name, const CString& target)
{
    namespace fs = std::filesystem;
    // With an error code a path that cannot be read counts as lacking instead of throwing.
    std::error_code ec;
    const fs::path folder(target.str());
    if (name.CompareNoCase("Decals") == 0)
        return !fs::is_directory(folder / "graffiti", ec);
    if (name.CompareNoCase("Sounds") == 0)
        return !fs::exists(folder / "Layout" / "ducks.wav", ec);
    return false;
}

int GetLocationKindImageId(int kind)
{
    static constexpr int kImages[] = {480, 481, 483, 482, 484, 485};
    // Kinds start at 1. The pictures are not in order: kind 3 gives 483 and kind 4 gives 482.
    return kind >= 1 && kind <= 6 ? kImages[kind - 1] : 0;
}
