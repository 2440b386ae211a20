// The rules behind the frame's bars and looks: the quick-access list and
// its commands, the images of commands without buttons, the full-screen
// options, the stored bar places, and the eighteen frame styles with their
// colours.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/CommandImages.h"
#include "app/FrameStyles.h"
#include "app/ToolbarImages.h"
#include "app/FullScreenOptions.h"
#include "app/QatList.h"
#include "foundation/Settings.h"
#include "kit/ColorPicker.h"

namespace {

// Restores the settings a test changes.
class SettingsScope {
public:
    explicit SettingsScope(std::initializer_list<int> numbers)
    {
        for (int n : numbers)
            m_saved.emplace_back(n, GetSettings()[n].value);
    }
    ~SettingsScope()
    {
        for (const auto& [n, value] : m_saved)
            GetSettings()[n].value = value;
    }

private:
    std::vector<std::pair<int, CString>> m_saved;
};

QatList ListWithAdded(int added)
{
    QatList list;
    list.SetDefaults();
    for (int i = 0; i < added; ++i) {
        CString label;
        label.Format("Added %d", i);
        list.Add(1720 + list.GetCount(), label, true, 40000 + i);
    }
    return list;
}

} // namespace

// --- quick access

TEST(QatRules, CleansMenuTextsForLabels)
{
    const std::pair<const char*, const char*> cases[] = {
        {"&Open...\tCtrl+O", "Open"},
        {"&Undo\tCtrl+Z", "Undo"},
        {"^ Clockwise", "Clockwise"},
        {"Counter-clockwise ^ ", "Counter-clockwise"},
        {"  Zoom &In  ", "Zoom In"},
        {"\tonly a tab", "only a tab"}, // a tab at the start is no accelerator
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CleanMenuText(in), CString(out)) << in;
}

TEST(QatRules, StoresFlagsThenAddedItems)
{
    QatList list;
    list.SetDefaults();
    const bool shown[] = {false, true, false, true, true, true, false, true};
    for (int i = 0; i < 8; ++i)
        list.Items()[i].shown = shown[i];
    list.Add(1728, "&Open...", true, 57601);
    EXPECT_EQ(list.ToText(), CString("01011101,Open,57601"));

    QatList back;
    back.LoadFromText(list.ToText());
    ASSERT_EQ(back.GetCount(), 9);
    EXPECT_EQ(back.Items()[8].id, 1728);
    EXPECT_EQ(back.Items()[8].command, 57601);
    EXPECT_EQ(back.Items()[8].label, CString("Open"));
}

TEST(QatRules, CommandsAddFlipAndRemoveWithRenumbering)
{
    QatList more;
    more.Add(1730, "&Undo\tCtrl+Z", false, 57643); // already a built-in item
    more.Add(1731, "Rewind All", false, 33019);

    // Ids past the list name the candidates: 10 items, so 1730 is the first.
    QatList list = ListWithAdded(2);
    EXPECT_EQ(ApplyQatCommand(list, more, 1730), QatCommandResult::None);
    EXPECT_EQ(list.GetCount(), 10);
    EXPECT_EQ(ApplyQatCommand(list, more, 1731), QatCommandResult::Added);
    ASSERT_EQ(list.GetCount(), 11);
    EXPECT_EQ(list.Items()[10].id, 1730);
    EXPECT_EQ(list.Items()[10].command, 33019);
    EXPECT_TRUE(list.Items()[10].shown);
    // Once in the list, the same candidate adds nothing more.
    EXPECT_EQ(ApplyQatCommand(list, more, 1732), QatCommandResult::None);

    // A built-in item flips.
    const bool copyShown = list.Items()[1].shown;
    EXPECT_EQ(ApplyQatCommand(list, more, 1721), QatCommandResult::Toggled);
    EXPECT_NE(list.Items()[1].shown, copyShown);
    EXPECT_EQ(list.GetCount(), 11);

    // An added item goes and the ids close up.
    QatList ten = ListWithAdded(2);
    EXPECT_EQ(ApplyQatCommand(ten, more, 1728), QatCommandResult::Removed);
    ASSERT_EQ(ten.GetCount(), 9);
    EXPECT_EQ(ten.Items()[8].id, 1728);
    EXPECT_EQ(ten.Items()[8].command, 40001);

    // Neither an item nor a candidate.
    EXPECT_EQ(ApplyQatCommand(ten, QatList(), 1760), QatCommandResult::None);
    EXPECT_EQ(ApplyQatCommand(ten, more, 1700), QatCommandResult::None);
}

// --- full screen

// The frame gives images to these commands beside the buttons of its bars,
// so that a quick-access item of any of them gets its caption button.
TEST(QatRules, EveryCommandGivenAnImageHasOne)
{
    const std::vector<int> images[] = {
        {57664, 32771, 33501, 32818, 138, 32833, 198, 57648, 57652, 57651, 57650,
         208, 32892, 32893, 32860, 32938, 33056, 33057, 33064, 57609, 57607, 222,
         143, 33105, 32930, 32832, 33455, 33714, 33503, 33718, 33104, 32817},
        {502, 503, 504, 505, 506, 507, 509, 508, 510, 511, 512, 513, 32984},
        {33265, 110, 57604, 33597, 32841, 32780, 57600, 33796, 33798, 57635, 57634, 57637,
         57643, 57644, 216, 32994, 32995, 32996, 32917, 32915, 178, 33713, 57603, 33462,
         57601, 57632, 33547, 33655, 33656, 33657, 33658, 33670, 137, 40742, 33511, 40751},
    };
    for (const std::vector<int>& commands : images)
        for (int command : commands) {
            const char* name = FindCommandImage(command);
            ASSERT_NE(name, nullptr) << command;
            EXPECT_NE(FindToolbarSvg(name), nullptr) << command << " " << name;
            EXPECT_TRUE(wxBitmapBundle::FromSVG(FindToolbarSvg(name), wxSize(20, 20)).IsOk())
                << command << " " << name;
        }
    // A command the frame gives no image has none.
    EXPECT_EQ(FindCommandImage(33388), nullptr);
}

TEST(FullScreenRules, OptionBitsFollowTheSetting)
{
    SettingsScope keep({SettingNo::FullScreenOpts});
    EXPECT_EQ(GetFullScreenOptions(), 23); // the default
    EXPECT_TRUE(IsFullScreenOption(FS_MAIN_MENU | FS_CONTROL_BAR));
    EXPECT_FALSE(IsFullScreenOption(FS_TRAIN_TOOLBAR));

    ToggleFullScreenOption(FS_TRAIN_TOOLBAR);
    EXPECT_EQ(GetFullScreenOptions(), 31);
    SetFullScreenOption(FS_CLOSE_BOX | FS_STATUS_BAR, false);
    EXPECT_EQ(GetFullScreenOptions(), 11);
    // Toggling bits of which one is set clears them all.
    ToggleFullScreenOption(FS_MAIN_MENU | FS_STATUS_BAR);
    EXPECT_EQ(GetFullScreenOptions(), 10);

    GetSettings()[SettingNo::FullScreenOpts].value = "lots";
    EXPECT_EQ(GetFullScreenOptions(), 0);
    SetFullScreenOption(FS_CLOSE_BOX, true);
    EXPECT_EQ(GetSettings()[SettingNo::FullScreenOpts].value, CString("4"));

    EXPECT_EQ(FullScreenOptionForCommand(33688), FS_MAIN_MENU);
    EXPECT_EQ(FullScreenOptionForCommand(33693), FS_STATUS_BAR);
    EXPECT_EQ(FullScreenOptionForCommand(33690), 0);
}

TEST(FullScreenRules, PlacementTextsReadAndWrite)
{
    struct Case {
        const char* text;
        int alignment;
        CRect rect;
        int dockBar;
    };
    const Case cases[] = {
        {"0,191,37,903,136", 0, CRect(191, 37, 903, 136), 0},
        {"8192,0,0,1200,40", 0x2000, CRect(0, 0, 1200, 40), 59419},
        {"32768,0,900,1200,940", 0x8000, CRect(0, 900, 1200, 940), 59422},
        {"4096,0,0,40,800", 0x1000, CRect(0, 0, 40, 800), 59420},
        {"16384,1200,0,1240,800", 0x4000, CRect(1200, 0, 1240, 800), 59421},
        // Empty or broken texts float the bar at a place it can be found.
        {"", 0, CRect(100, 100, 500, 200), 0},
        {"0", 0, CRect(100, 100, 500, 200), 0},
        {"rubbish", 0, CRect(100, 100, 500, 200), 0},
        {"0,5,5,5,5", 0, CRect(100, 100, 500, 200), 0},
    };
    for (const Case& c : cases) {
        const BarPlacement p = ParseBarPlacement(c.text);
        EXPECT_EQ(p.alignment, c.alignment) << c.text;
        EXPECT_EQ(p.rect, c.rect) << c.text;
        EXPECT_EQ(DockBarIdForAlignment(p.alignment), c.dockBar) << c.text;
    }
    // Top wins over bottom, bottom over left, left over right.
    EXPECT_EQ(DockBarIdForAlignment(0x2000 | 0x8000), 59419);
    EXPECT_EQ(DockBarIdForAlignment(0x8000 | 0x1000), 59422);
    EXPECT_EQ(DockBarIdForAlignment(0x1000 | 0x4000), 59420);

    EXPECT_EQ(FormatBarPlacement({0x2000, CRect(0, 0, 1200, 40)}), CString("8192,0,0,1200,40"));
    EXPECT_EQ(FormatBarPlacement({}), CString("0,0,0,0,0"));
    EXPECT_EQ(FormatBarPlacement({0, CRect(-20, 37, 903, 136)}), CString("0,-20,37,903,136"));
}

// --- frame styles

TEST(FrameStyleRules, EveryStyleHasItsNameManagerAndOptions)
{
    using K = VisualManagerKind;
    struct Row {
        const char* name;
        K manager;
        bool office2003; // takes useXpLook
        bool xp;         // takes xpOption
    };
    const Row rows[kFrameStyleCount] = {
        {"Traditional", K::Traditional, false, false},
        {"Windows XP", K::WinXP, false, true},
        {"Office XP", K::OfficeXP, false, false},
        {"Office 2003", K::Office2003, true, false},
        {"Office 2007", K::Office2007, true, false},
        {"Office 2010", K::Office2010, true, false},
        {"Office 2013", K::Office2013, true, false},
        {"Office 2016", K::Office2016, true, false},
        {"Office 2019", K::Office2019, true, false},
        {"Visual Studio 2005", K::VS2005, true, false},
        {"Visual Studio 2008", K::VS2008, true, false},
        {"Visual Studio 2010", K::VS2010, true, false},
        {"Visual Studio 2012", K::VS2012, true, false},
        {"Visual Studio 2013", K::VS2013, true, false},
        {"Visual Studio 2019", K::VS2019, true, false},
        {"Carbon", K::Carbon, true, false},
        {"Scenic", K::Scenic, false, true},
        {"Velmorantis", K::Carbon, true, false},
    };
    for (int style = 0; style < kFrameStyleCount; ++style) {
        const Row& row = rows[style];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetFrameStyleName(style), CString(row.name));
        FrameStyleInfo info;
        info.style = style;
        const FrameLook on = ComputeFrameLook(info, K::Traditional);
        EXPECT_EQ(on.manager, row.manager);
        EXPECT_EQ(on.gradientCaptions, row.office2003 || row.xp);
        EXPECT_EQ(on.colorized, row.manager == K::Carbon);
        // useXpLook "0" reaches the Office 2003 family only.
        info.useXpLook = 0;
        EXPECT_EQ(ComputeFrameLook(info, K::Traditional).gradientCaptions, row.xp);
        info.useXpLook = 1;
        info.xpOption = 0;
        EXPECT_EQ(ComputeFrameLook(info, K::Traditional).gradientCaptions, row.office2003);
        // Colours differ between a manager and the one before it.
        if (style > 0 && rows[style - 1].manager != row.manager)
            EXPECT_NE(on.palette, ComputeFrameLook({.style = style - 1}, K::Traditional).palette);
    }
    // The list of the preferences ends at 18; other numbers keep the manager.
    EXPECT_EQ(GetFrameStyleName(18), CString());
    EXPECT_EQ(GetFrameStyleName(-1), CString());
    EXPECT_EQ(ComputeFrameLook({.style = 18}, K::Scenic).manager, K::Scenic);
}

TEST(FrameStyleRules, HueAndSaturationColourTheCarbonLooks)
{
    EXPECT_NEAR(FrameHueDegrees(47), 168.73, 1e-9);
    EXPECT_DOUBLE_EQ(FrameSaturationShift(68), 0.36);
    EXPECT_DOUBLE_EQ(FrameSaturationShift(50), 0.0);
    EXPECT_DOUBLE_EQ(FrameSaturationShift(0), -1.0);
    EXPECT_DOUBLE_EQ(FrameSaturationShift(100), 1.0);

    // Default settings: style 17, coloured at 168.73 degrees and +0.36.
    const FrameLook look = ComputeFrameLook(ReadFrameStyleSettings(), VisualManagerKind::Traditional);
    EXPECT_EQ(look.manager, VisualManagerKind::Carbon);
    EXPECT_NEAR(look.hue, 168.73, 1e-9);
    EXPECT_NEAR(look.saturation, 0.36, 1e-12);
    const Hls caption = ColorToHls(look.palette.caption);
    EXPECT_NEAR(caption.h * 360, 168.73, 2.0);
    EXPECT_GT(caption.s, ColorToHls(BasePalette(VisualManagerKind::Carbon).caption).s);

    // 15 and 17 look alike; only their names differ.
    FrameStyleInfo carbon;
    carbon.style = 15;
    FrameStyleInfo own;
    own.style = 17;
    EXPECT_EQ(ComputeFrameLook(carbon, VisualManagerKind::Traditional).palette,
              ComputeFrameLook(own, VisualManagerKind::Traditional).palette);

    // Saturation 0 takes the colour out; 50 keeps the manager's own.
    own.saturation = 0;
    for (COLORREF c : {ComputeFrameLook(own, {}).palette.caption, ComputeFrameLook(own, {}).palette.bar}) {
        EXPECT_NEAR(GetRValue(c), GetGValue(c), 1);
        EXPECT_NEAR(GetGValue(c), GetBValue(c), 1);
    }
    own.saturation = 50;
    const Hls base = ColorToHls(BasePalette(VisualManagerKind::Carbon).bar);
    const Hls neutral = ColorToHls(ComputeFrameLook(own, {}).palette.bar);
    EXPECT_NEAR(neutral.s, base.s, 0.02);
    EXPECT_NEAR(neutral.l, base.l, 0.02);
    // Text keeps its contrast whatever the colouring.
    EXPECT_EQ(ComputeFrameLook(own, {}).palette.captionText,
              BasePalette(VisualManagerKind::Carbon).captionText);
}

TEST(FrameStyleRules, ColourSchemesOfOffice2007And2010)
{
    FrameStyleInfo info;
    info.style = 5;
    info.colorScheme = 1;
    const FrameLook black = ComputeFrameLook(info, {});
    EXPECT_EQ(black.colorScheme, 1);
    EXPECT_NE(black.palette, BasePalette(VisualManagerKind::Office2010));
    // A scheme the look does not have leaves its colours.
    info.colorScheme = 9;
    EXPECT_EQ(ComputeFrameLook(info, {}).palette, BasePalette(VisualManagerKind::Office2010));
    info.style = 4;
    info.colorScheme = 3;
    EXPECT_NE(ComputeFrameLook(info, {}).palette, BasePalette(VisualManagerKind::Office2007));
    // Other looks have no schemes.
    info.style = 6;
    EXPECT_EQ(ComputeFrameLook(info, {}).palette, BasePalette(VisualManagerKind::Office2013));
}

TEST(FrameStyleRules, SettingsReadAndWriteTheRecord)
{
    SettingsScope keep({SettingNo::FrameStyle, SettingNo::FrameColor07, SettingNo::FrameUseXP05,
                        SettingNo::FrameHue, SettingNo::FrameSaturation});
    FrameStyleInfo defaults = ReadFrameStyleSettings();
    EXPECT_EQ(defaults.style, 17);
    EXPECT_EQ(defaults.hue, 47);
    EXPECT_EQ(defaults.saturation, 68);
    EXPECT_EQ(defaults.useXpLook, 1);
    EXPECT_EQ(defaults.colorScheme, 0);

    FrameStyleInfo chosen;
    chosen.style = 5;
    chosen.colorScheme = 2;
    chosen.useXpLook = 0;
    chosen.hue = 10;
    chosen.saturation = 90;
    WriteFrameStyleSettings(chosen);
    EXPECT_EQ(GetSettings()[SettingNo::FrameUseXP05].value, CString("0"));
    const FrameStyleInfo back = ReadFrameStyleSettings();
    EXPECT_EQ(back.style, 5);
    EXPECT_EQ(back.colorScheme, 2);
    EXPECT_EQ(back.useXpLook, 0);
    EXPECT_EQ(back.hue, 10);
    EXPECT_EQ(back.saturation, 90);
    EXPECT_EQ(back.managerOption1, 1);
    EXPECT_EQ(back.globalOption, 1);

    // Texts that are no numbers read as 0: Traditional, no colour at all.
    for (int n : {SettingNo::FrameStyle, SettingNo::FrameHue, SettingNo::FrameSaturation})
        GetSettings()[n].value = "x";
    GetSettings()[SettingNo::FrameUseXP05].value = "yes";
    const FrameStyleInfo broken = ReadFrameStyleSettings();
    EXPECT_EQ(broken.style, 0);
    EXPECT_EQ(broken.hue, 0);
    EXPECT_EQ(broken.saturation, 0);
    EXPECT_EQ(broken.useXpLook, 0);
}
