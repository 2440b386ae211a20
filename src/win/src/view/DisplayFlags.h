// The display flags of a layout view, one word per view, and how a word
// becomes the options of the layout drawing: for a view on screen (where the
// current tool forces or hides some parts) and for a plain picture of the
// layout (printing, image export, thumbnails, the background).
#pragma once

#include <cstdint>

#include "scenery/RoadStyle.h"
#include "track/Layout.h"

// Display flag bits of the view.
enum : uint32_t {
    VF_GRID = 0x1,
    VF_TRACK_LINES = 0x2,
    VF_BACKGROUND = 0x4,
    VF_RAILS = 0x8,
    VF_TRAINS = 0x10,
    VF_NUMBERS = 0x20,
    VF_SCENERY_FG = 0x40,
    VF_NO_EXPORT_MARKS = 0x100,
    VF_CAR_IDS = 0x200,
    VF_TIES = 0x400,
    VF_ROADBED = 0x800,
    VF_SCENERY_BG = 0x1000,
    VF_SCENERY_GRID = 0x2000,
    VF_TRACK_LABELS = 0x4000,
};

// What a new view shows: grid, track lines, trains and both scenery layers.
constexpr uint32_t kNewViewFlags = 0x53;

// The foreground layer shows while 0x40 is set; the background layer while
// exactly one of 0x40 and 0x1000 is set.
bool SceneryLayerShown(uint32_t flags, bool foreground);
// Both layers at once, in the encoding above.
uint32_t WithSceneryLayers(uint32_t flags, bool foreground, bool background);
// 1 for the foreground layer plus 2 for the background layer.
int SceneryLayerMask(uint32_t flags);

// What the view's drawing depends on besides its flags.
struct ViewDrawState {
    bool editOrTrackTool = false; // track lines are forced on
    bool sceneryTool = false;     // numbers become scenery numbers, scenery grid shown
    bool resizeTool = false;      // the extent and the objects' bounds are framed
    bool runTool = false;         // no junction action marks
    bool junctionPane = false;    // drawing for the junction close-up pane while it shows
    bool junctionActions = false; // bit 1 of the JunctionActions setting
};

// The view's drawing of its cached layers. Track lines forced on by the edit
// or track tool stay on in the flags, so the word is updated.
LayoutDrawOptions ViewLayoutOptions(uint32_t& flags, const ViewDrawState& state);

// The same for a given word, with nothing forced and no tool: numbers follow
// 0x20, scenery numbers and the scenery grid are off, and an export draws the
// junction marks unless 0x100 is set.
LayoutDrawOptions PlainLayoutOptions(uint32_t flags, bool exporting);

// The four track bits of a view (track line 0x2, rails 0x8, ties 0x400,
// roadbed 0x800) from a road style's show flags: a bit is set when its flag
// is exactly 1. The other bits stay.
void SetViewTrackDrawFlags(const RoadStyle& style, uint32_t& flags);
// The style's four show flags from the view's bits; whether ties are shown.
bool GetViewTrackDrawFlags(uint32_t flags, RoadStyle& style);
