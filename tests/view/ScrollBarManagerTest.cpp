// The scroll arithmetic of the small zooming controls, over a window that
// only records what the bars and the content were told.
#include <gtest/gtest.h>

#include "view/ScrollBarManager.h"

namespace {

// Stands in for a window so that the scroll arithmetic can be tested with plain numbers. The
// manager asks it for the client size, the dragged thumb position and the wheel setting, and tells
// it the bar values and content moves, which it keeps for the tests to compare. Tests change its
// fields directly; a new size takes effect once the bars are updated.
struct FakeWindow : ScrollTarget {
    int ClientWidth() const override { return width; }
    int ClientHeight() const override { return height; }
    void SetBar(bool horizontal, int maximum, int page, int position) override
    {
        (horizontal ? barX : barY) = {maximum, page, position};
    }
    int GetBarPosition(bool horizontal) const override { return (horizontal ? barX : barY).position; }
    int GetTrackPosition(bool) const override { return track; }
    void ScrollContentBy(int dx, int dy) override
    {
        // Moves are summed, so the fields hold the total shift since the window was made.
        scrolledX += dx;
        scrolledY += dy;
    }
    int WheelScrollLines() const override { return wheelLines; }

    struct Bar {
        int maximum = 0, page = 0, position = 0;
    };
    int width = 200, height = 100;
    Bar barX, barY;
    int track = 0;
    int scrolledX = 0, scrolledY = 0;
    int wheelLines = 3;
};

} // namespace

TEST(ScrollBarManager, LinesPagesAndThumbStayWithinTheContent)
{
    FakeWindow w;
    ScrollBarManager m(&w);
    m.SetContentSize(1000, 800);
    // The maximum is the last unit, counted from 0, hence 799 for a height of 800.
    EXPECT_EQ(w.barY.maximum, 799);
    EXPECT_EQ(m.GetPage(false), 100);

    m.OnScroll(false, ScrollBarManager::LineDown);
    EXPECT_EQ(m.GetPosition(false), 60);
    EXPECT_EQ(w.scrolledY, -60); // the content moves the other way
    m.OnScroll(false, ScrollBarManager::PageDown);
    EXPECT_EQ(m.GetPosition(false), 160);
    w.track = 5000; // dragged past the end
    m.OnScroll(false, ScrollBarManager::ThumbTrack);
    // The end is the content less one page: 800 - 100 = 700.
    EXPECT_EQ(m.GetPosition(false), 700);
    EXPECT_EQ(w.barY.position, 700);
    m.OnScroll(false, 9); // unknown codes do nothing
    EXPECT_EQ(m.GetPosition(false), 700);
    m.OnScroll(true, ScrollBarManager::LineUp); // already at the start
    EXPECT_EQ(m.GetPosition(true), 0);
    EXPECT_EQ(w.scrolledX, 0);
}

TEST(ScrollBarManager, WheelNotchesScrollByTheDesktopsLines)
{
    struct Case {
        int lines, delta, position;
    };
    // A notch is 120, and negative turns scroll down. Three lines give 60, so 20 each, yet ten
    // stop at 180 rather than 200. A setting of -1 means a whole page, here the client height of
    // 100.
    for (const Case& c : {Case{3, -120, 60}, Case{10, -120, 180}, Case{-1, -120, 100}, Case{3, -240, 120}}) {
        FakeWindow w;
        w.wheelLines = c.lines;
        ScrollBarManager m(&w);
        m.SetContentSize(1000, 800);
        EXPECT_EQ(m.OnMouseWheel(c.delta), 1);
        EXPECT_EQ(m.GetPosition(false), c.position) << c.lines << " " << c.delta;
    }
    FakeWindow tall;
    ScrollBarManager fits(&tall);
    fits.SetContentSize(100, 50); // nothing to scroll
    EXPECT_EQ(fits.OnMouseWheel(-120), 0);
}

TEST(ScrollBarManager, GrowingKeepsTheRelativePositionAndFittingHidesTheBar)
{
    FakeWindow w;
    ScrollBarManager m(&w);
    m.SetContentSize(1000, 2000);
    m.ScrollTo(0, 300);
    EXPECT_EQ(w.scrolledY, -300);
    w.height = 200;
    m.UpdateBars();
    EXPECT_EQ(m.GetPage(false), 200);
    EXPECT_EQ(m.GetPosition(false), 600); // 300 x 200 / 100
    // Scaling alone would give 600 x 1500 / 200 = 4500. The result is held at 499, which is the
    // last unit 1999 less the page of 1500.
    w.height = 1500;
    m.UpdateBars();
    EXPECT_EQ(m.GetPosition(false), 499); // no further than the content's end
    // Now higher than the content of 2000, so the vertical values fall to 0, while the width of
    // 200 still leaves 1000 to scroll across.
    w.height = 2100;
    m.UpdateBars();
    EXPECT_EQ(m.GetPage(false), 0);
    EXPECT_EQ(m.GetPosition(false), 0);
    EXPECT_EQ(w.barY.maximum, 0);
    EXPECT_FALSE(m.IsContentLarger(false));
    EXPECT_TRUE(m.IsContentLarger(true));
}
