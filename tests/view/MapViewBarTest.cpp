// The overview map's geometry and stored text without a document: how the
// layout is fitted into the pane, the show bits of the popup, and the
// setting the pane reads and writes.
#include <gtest/gtest.h>

#include <memory>

#include <wx/frame.h>
#include <wx/menu.h>

#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "ui/UiTestSupport.h"
#include "view/MapViewBar.h"

namespace {

// Checks the overview map in two layers. The free functions that fit the layout, turn settings
// into text and back, and tie commands to show bits are called directly with tables of cases. The
// fixture then makes real panes on a frame placed off screen and follows one stored text through
// them: it is read when a pane is made, changed by a command and written back when the pane is
// destroyed. That text lives in the global settings, so the fixture saves and restores it around
// each test.
TEST(MapViewMapping, FitsTheLayoutCentredWithItsAspect)
{
    // The scale is the smaller of the two ratios, and the spare room is halved. For 4000 x 1000 in
    // 400 x 300 the ratios are 0.1 and 0.3; 0.1 makes the map 100 high, which leaves 200 and puts
    // the origin at y = 100.
    struct Case {
        CSize layout;
        wxRect area;
        double scale;
        wxPoint origin;
    };
    const Case cases[] = {
        // Wider than the pane: full width, centred down.
        {CSize(4000, 1000), wxRect(0, 0, 400, 300), 0.1, wxPoint(0, 100)},
        // Higher: full height, centred across.
        {CSize(1000, 3000), wxRect(0, 0, 400, 300), 0.1, wxPoint(150, 0)},
        // The same aspect inside an offset area.
        {CSize(800, 600), wxRect(10, 20, 400, 300), 0.5, wxPoint(10, 20)},
    };
    for (const Case& c : cases) {
        const ViewMapping m = MapViewMapping(c.layout, c.area);
        EXPECT_DOUBLE_EQ(m.scaleX, c.scale) << c.layout.cx;
        EXPECT_DOUBLE_EQ(m.scaleY, c.scale) << c.layout.cx;
        EXPECT_EQ(m.origin, c.origin) << c.layout.cx;
        // The layout's far corner lands on the fitted rectangle's.
        const wxPoint corner = m.ToDevice(CPoint(c.layout.cx, c.layout.cy));
        EXPECT_EQ(corner, c.origin + wxSize(int(c.layout.cx * c.scale), int(c.layout.cy * c.scale)));
        // The way back divides by the scale: 10 pixels into the map are 100 layout units at 0.1
        // and 20 at 0.5.
        EXPECT_EQ(m.ToLogical(c.origin + wxPoint(10, 10)),
                  CPoint(int(10 / c.scale), int(10 / c.scale)));
    }
    // A layout without extent has no mapping rather than a division by 0.
    EXPECT_EQ(MapViewMapping(CSize(0, 500), wxRect(0, 0, 400, 300)).scaleX, 0.0);
}

TEST(MapViewSettingsText, ShowBitsComeFirstAndAreReadIgnoringCase)
{
    MapSettings map;
    EXPECT_EQ(FormatMapViewSettings(MSB_ALL, map), "show=4095 " + map.Format());

    struct Case {
        const char* text;
        uint32_t show;
        int viewBoxThickness;
    };
    // The map settings start fresh for each row, so a thickness of 3 is the default showing
    // through where the text has no vbt.
    const Case cases[] = {
        {"show=5 vbt=7 ", 5, 7},
        {"SHOW=257", 257, 3},
        {"show=x", 0, 3},            // not a number reads 0
        {"vbt=2", MSB_ALL, 2},       // no key keeps the bits
        {"shows=1 show", MSB_ALL, 3}, // neither is the key with a value
    };
    for (const Case& c : cases) {
        // Starting from all bits tells a key that was not found, which leaves them set, from one
        // that was read as 0.
        uint32_t show = MSB_ALL;
        MapSettings read;
        ParseMapViewSettings(c.text, show, read);
        EXPECT_EQ(show, c.show) << c.text;
        EXPECT_EQ(read.viewBoxThickness, c.viewBoxThickness) << c.text;
    }
}

TEST(MapViewPopup, EveryShowCommandFlipsItsOwnBitAndIsCheckedByIt)
{
    uint32_t all = 0;
    const int ids[] = {ID_MAP_LEGEND,       ID_MAP_SPOTTED,     ID_MAP_UNSPOTTED,
                       ID_MAP_ENGINES,      ID_MAP_INDUSTRIES,  ID_MAP_CLASS_YARDS,
                       ID_MAP_STAGING,      ID_MAP_INTERCHANGES, ID_MAP_TOOLTIPS,
                       ID_MAP_DEST_ARROWS,  ID_MAP_XO_RESERVED, ID_MAP_LINKED_TRACKS};
    for (int id : ids) {
        const uint32_t bit = MapShowBitOfCommand(id);
        // Clearing the lowest set bit must leave nothing. A command without a bit would pass here
        // too, but not the sum below: 4095 has twelve bits, so each of the twelve commands has to
        // bring one.
        EXPECT_EQ(bit & (bit - 1), 0u) << id; // one bit each
        EXPECT_EQ(all & bit, 0u) << id;
        all |= bit;
    }
    EXPECT_EQ(all, uint32_t(MSB_ALL));
    EXPECT_EQ(MapShowBitOfCommand(ID_MAP_SETTINGS), 0u);
    EXPECT_EQ(MapShowBitOfCommand(ID_MAP_ZOOM_TO_CURSOR), 0u);

    // One bit is left out so that the checks below meet both a ticked and an unticked item. No
    // window takes over the menu, so the test owns it.
    const std::unique_ptr<wxMenu> menu(MapViewBar::MakePopupMenu(MSB_ALL & ~MSB_STAGING));
    // Another count has to stop the test, because the lookups by position below use their result
    // without a null check.
    ASSERT_EQ(menu->GetMenuItemCount(), 18u);
    EXPECT_EQ(CommandForUiId(menu->FindItemByPosition(0)->GetId()), ID_MAP_ZOOM_TO_CURSOR);
    EXPECT_EQ(menu->FindItemByPosition(17)->GetItemLabelText(), "Settings...");
    EXPECT_TRUE(menu->IsChecked(UiIdForCommand(ID_MAP_INDUSTRIES)));
    EXPECT_FALSE(menu->IsChecked(UiIdForCommand(ID_MAP_STAGING)));
    EXPECT_EQ(menu->GetLabelText(UiIdForCommand(ID_MAP_LINKED_TRACKS)), "Linked Tracks");
}

class MapViewBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = GetSettings()[SettingNo::MapViewSettings].value;
        holder = new wxFrame(nullptr, wxID_ANY, "map", wxPoint(-3000, -3000), wxSize(300, 200));
    }
    void TearDown() override
    {
        // Destroying a frame only queues its deletion, and a pane writes its text as it goes. The
        // old value is therefore put back last, or a dying pane could overwrite it.
        holder->Destroy();
        uitest::Pump();
        GetSettings()[SettingNo::MapViewSettings].value = saved;
    }
    CString& Stored() { return GetSettings()[SettingNo::MapViewSettings].value; }

    CString saved;
    wxFrame* holder = nullptr;
};

TEST_F(MapViewBarTest, AnEmptySettingIsFilledWithTheDefaultsWhenThePaneIsMade)
{
    // Must come before the pane is made, since the constructor is what reads the text and fills it
    // in.
    Stored() = "";
    auto* bar = new MapViewBar(holder, wxID_ANY, nullptr);
    EXPECT_EQ(Stored(),
              CString("show=4095 vbt=3 vbc=0,0,255 at=2 ac=0,0,255 bkc=255,255,192 c0=0,255,0 "
                      "c1=255,0,0 c2=0,0,0 c3=0,192,0 c4=241,216,188 c5=0,128,255 c6=128,0,255 "
                      "c7=255,255,0 c8=255,0,255 c9=255,66,0 "));
    EXPECT_EQ(bar->GetShowBits(), uint32_t(MSB_ALL));
}

TEST_F(MapViewBarTest, StoredValuesAreReadAndWrittenBackWhenThePaneGoes)
{
    // Only one marker colour is given; c4 is the entry that belongs to the class yards.
    Stored() = "show=3 vbt=6 c4=1,2,3 ";
    auto* bar = new MapViewBar(holder, wxID_ANY, nullptr);
    EXPECT_EQ(bar->GetShowBits(), 3u);
    EXPECT_EQ(bar->GetMapSettings().viewBoxThickness, 6);
    EXPECT_EQ(bar->GetMapSettings().markerColors[MM_CLASS_YARDS], RGB(1, 2, 3));
    bar->RunCommand(ID_MAP_STAGING);
    EXPECT_EQ(bar->GetShowBits(), 3u | MSB_STAGING);
    // A child window is deleted at once, unlike a frame, so the written text can be checked on the
    // next line.
    bar->Destroy();
    // The text has to begin with this: bits 3 plus 64 for staging make 67. The colour is only
    // looked for anywhere, as other fields stand before it.
    EXPECT_TRUE(Stored().Find("show=67 vbt=6 ") == 0) << Stored().c_str();
    EXPECT_GE(Stored().Find("c4=1,2,3 "), 0);
}

} // namespace
