/*
 * Translates the view's word of display flags into drawing options and to and from RoadStyle.
 * CommonOptions fills what both kinds of drawing share; ViewLayoutOptions then adds what depends
 * on the active tool and pane, PlainLayoutOptions what depends on exporting. The two scenery bits
 * are coded together, so they should be read through SceneryLayerShown and written through
 * WithSceneryLayers.
 */
#include "view/DisplayFlags.h"

bool SceneryLayerShown(uint32_t flags, bool foreground)
{
    const bool fg = (flags & VF_SCENERY_FG) != 0;
    if (foreground)
        return fg;
    // The background shows when the two bits differ: FG alone means both layers, BG alone the
    // background, both bits the foreground only.
    return fg != ((flags & VF_SCENERY_BG) != 0);
}

uint32_t WithSceneryLayers(uint32_t flags, bool foreground, bool background)
{
    flags &= ~(VF_SCENERY_FG | VF_SCENERY_BG);
    if (foreground)
        flags |= VF_SCENERY_FG;
    if (foreground != background)
        flags |= VF_SCENERY_BG;
    return flags;
}

int SceneryLayerMask(uint32_t flags)
{
    return (SceneryLayerShown(flags, true) ? 1 : 0) | (SceneryLayerShown(flags, false) ? 2 : 0);
}

namespace {

// The options every drawing takes straight from the word.
LayoutDrawOptions CommonOptions(uint32_t flags)
{
    LayoutDrawOptions o;
    o.grid = (flags & VF_GRID) != 0;
    o.tracks.trackLines = (flags & VF_TRACK_LINES) != 0;
    o.tracks.rails = (flags & VF_RAILS) != 0;
    o.tracks.scenery = SceneryLayerMask(flags);
    o.tracks.roadbed = (flags & VF_ROADBED) != 0;
    o.tracks.ties = (flags & VF_TIES) != 0;
    o.tracks.labels = (flags & VF_TRACK_LABELS) != 0;
    o.tracks.fullTables = true;
    return o;
}

} // namespace

LayoutDrawOptions ViewLayoutOptions(uint32_t& flags, const ViewDrawState& state)
{
    // Read before the next step forces the bit on; otherwise tunnel lines would appear with every
    // edit or track tool.
    const bool editLines = (flags & VF_TRACK_LINES) && state.editOrTrackTool;
    // flags is the caller's own word, so the bit stays set after this call.
    if (state.editOrTrackTool)
        flags |= VF_TRACK_LINES;
    LayoutDrawOptions o = CommonOptions(flags);
    o.tracks.tunnelLines = editLines;
    o.tracks.nextSwitch = state.junctionPane;
    o.tracks.numbers = (flags & VF_NUMBERS) && !state.sceneryTool;
    o.networkFrame = state.resizeTool;
    // The view draws the junction marks in its overlay.
    o.tracks.routeMarks = false;
    o.tracks.actionRings = !state.runTool && state.junctionActions;
    // The same numbers flag serves tracks or scenery depending on the tool, never both at once.
    o.tracks.sceneryNumbers = (flags & VF_NUMBERS) && state.sceneryTool;
    o.sceneryGrid = (flags & VF_SCENERY_GRID) && state.sceneryTool;
    return o;
}

LayoutDrawOptions PlainLayoutOptions(uint32_t flags, bool exporting)
{
    LayoutDrawOptions o = CommonOptions(flags);
    o.tracks.numbers = (flags & VF_NUMBERS) != 0;
    o.tracks.routeMarks = exporting && !(flags & VF_NO_EXPORT_MARKS);
    return o;
}

namespace {

struct TrackBit {
    uint32_t bit;
    int RoadStyle::*flag;
};
constexpr TrackBit kTrackBits[] = {{VF_TRACK_LINES, &RoadStyle::showtr},
                                   {VF_RAILS, &RoadStyle::showra},
                                   {VF_TIES, &RoadStyle::showt},
                                   {VF_ROADBED, &RoadStyle::showrb}};

} // namespace

void SetViewTrackDrawFlags(const RoadStyle& style, uint32_t& flags)
{
    for (const TrackBit& b : kTrackBits) {
        // Only the value 1 sets the bit; any other value clears it.
        if (style.*b.flag == 1)
            flags |= b.bit;
        else
            flags &= ~b.bit;
    }
}

bool GetViewTrackDrawFlags(uint32_t flags, RoadStyle& style)
{
    for (const TrackBit& b : kTrackBits)
        style.*b.flag = (flags & b.bit) ? 1 : 0;
    return (flags & VF_TIES) != 0;
}
