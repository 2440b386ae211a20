/*
 * Checks how a view's word of display flags turns into drawing options, and how single groups of
 * its bits are written and read back. ViewLayoutOptions depends on the active tool and can also
 * change the flag word it is given, so the order of calls on one variable matters.
 * PlainLayoutOptions takes no tool and is checked against the same flags. No window or layout is
 * needed.
 */
#include <gtest/gtest.h>

#include "view/DisplayFlags.h"

TEST(DisplayFlags, SceneryLayersInTheirEncoding)
{
    struct Case {
        bool fg, bg;
        uint32_t bits;
    };
    // The two bits do not stand for one layer each. Both layers shown is the FG bit alone,
    // foreground only is both bits together, and background only is the BG bit alone.
    for (const Case& c : {Case{true, true, VF_SCENERY_FG}, Case{true, false, VF_SCENERY_FG | VF_SCENERY_BG},
                          Case{false, true, VF_SCENERY_BG}, Case{false, false, 0u}}) {
        // Starts with both scenery bits set, so bits that no longer apply must be cleared, while
        // the unrelated grid bit must survive.
        const uint32_t flags = WithSceneryLayers(VF_GRID | VF_SCENERY_FG | VF_SCENERY_BG, c.fg, c.bg);
        EXPECT_EQ(flags, VF_GRID | c.bits);
        EXPECT_EQ(SceneryLayerShown(flags, true), c.fg);
        EXPECT_EQ(SceneryLayerShown(flags, false), c.bg);
        // The mask does use one bit per layer: with both shown it is 1 | 2 = 3, although the flag
        // word then holds only VF_SCENERY_FG.
        EXPECT_EQ(SceneryLayerMask(flags), (c.fg ? 1 : 0) | (c.bg ? 2 : 0));
    }
}

TEST(DisplayFlags, TheEditAndTrackToolsForceTrackLinesAndKeepThem)
{
    uint32_t flags = kNewViewFlags & ~VF_TRACK_LINES;
    LayoutDrawOptions o = ViewLayoutOptions(flags, {.editOrTrackTool = true});
    EXPECT_TRUE(o.tracks.trackLines);
    EXPECT_FALSE(o.tracks.tunnelLines); // the lines were not on before the tool forced them
    EXPECT_TRUE(flags & VF_TRACK_LINES);
    // The first call left VF_TRACK_LINES set in flags, so this one finds the lines already on and
    // turns on the tunnel lines too.
    o = ViewLayoutOptions(flags, {.editOrTrackTool = true});
    EXPECT_TRUE(o.tracks.tunnelLines);
    o = ViewLayoutOptions(flags, {});
    EXPECT_TRUE(o.tracks.trackLines);
}

TEST(DisplayFlags, NumbersFollowTheToolOnScreenAndTheWordInPictures)
{
    uint32_t flags = VF_NUMBERS | VF_SCENERY_GRID;
    // With the scenery tool, VF_NUMBERS numbers the scenery instead of the tracks, and only then
    // does the scenery grid bit take effect.
    LayoutDrawOptions scenery = ViewLayoutOptions(flags, {.sceneryTool = true});
    EXPECT_FALSE(scenery.tracks.numbers);
    EXPECT_TRUE(scenery.tracks.sceneryNumbers);
    EXPECT_TRUE(scenery.sceneryGrid);
    LayoutDrawOptions other = ViewLayoutOptions(flags, {});
    EXPECT_TRUE(other.tracks.numbers);
    EXPECT_FALSE(other.sceneryGrid);
    LayoutDrawOptions plain = PlainLayoutOptions(flags, false);
    EXPECT_TRUE(plain.tracks.numbers);
    EXPECT_FALSE(plain.tracks.sceneryNumbers);
    EXPECT_FALSE(plain.sceneryGrid);
}

TEST(DisplayFlags, JunctionMarksAndActionRings)
{
    uint32_t flags = kNewViewFlags;
    EXPECT_FALSE(ViewLayoutOptions(flags, {.junctionActions = true}).tracks.routeMarks);
    EXPECT_TRUE(ViewLayoutOptions(flags, {.junctionActions = true}).tracks.actionRings);
    // The run tool suppresses the action rings even when junction actions are asked for.
    EXPECT_FALSE(ViewLayoutOptions(flags, {.runTool = true, .junctionActions = true}).tracks.actionRings);
    EXPECT_TRUE(PlainLayoutOptions(kNewViewFlags, true).tracks.routeMarks);
    EXPECT_FALSE(PlainLayoutOptions(kNewViewFlags | VF_NO_EXPORT_MARKS, true).tracks.routeMarks);
    EXPECT_FALSE(PlainLayoutOptions(kNewViewFlags, false).tracks.routeMarks);
}

TEST(DisplayFlags, TrackBitsFollowTheRoadStyleAndBack)
{
    RoadStyle style;
    style.showtr = 1;
    style.showra = 2; // only exactly 1 counts
    style.showt = 1;
    style.showrb = 0;
    uint32_t flags = VF_GRID | VF_RAILS | VF_ROADBED | VF_TRAINS;
    SetViewTrackDrawFlags(style, flags);
    // Rails and roadbed were set at the start and are cleared, as 2 and 0 are not 1; lines and
    // ties are added, and grid and trains stay untouched.
    EXPECT_EQ(flags, VF_GRID | VF_TRAINS | VF_TRACK_LINES | VF_TIES);

    RoadStyle back;
    EXPECT_TRUE(GetViewTrackDrawFlags(VF_TIES | VF_GRID, back));
    EXPECT_EQ(back.showt, 1);
    EXPECT_EQ(back.showtr, 0);
    EXPECT_EQ(back.showra, 0);
    EXPECT_EQ(back.showrb, 0);
    EXPECT_FALSE(GetViewTrackDrawFlags(VF_RAILS, back));
}
