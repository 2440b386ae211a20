// The module display items: their defaults, the settings text that keeps
// only what differs from them, and reading it back.
#include <gtest/gtest.h>

#include "modules/ModMgrSettings.h"

namespace modmgrsettingstest {

TEST(ModMgrSettings, DefaultsInTableOrderGiveAnEmptyText)
{
    const ModMgrSettings s;
    const char* codes[] = {"mb", "mf", "ml", "mh", "tl", "fl", "af", "al", "ab"};
    ASSERT_EQ(s.Items().size(), std::size(codes));
    for (size_t i = 0; i < std::size(codes); ++i)
        EXPECT_EQ(s.Items()[i].code, CString(codes[i]));
    EXPECT_EQ(s.ToText(), CString());
    EXPECT_EQ(s.Items()[0].name, CString("Module Background"));
    EXPECT_EQ(s.GetColour("mb"), RGB(241, 216, 188));
    EXPECT_EQ(s.GetWidth("mf"), 1);
    EXPECT_EQ(s.GetFont("ml"), CString("90,700,0,0,Arial Bold"));
    EXPECT_EQ(s.GetFont("al"), CString("440,900,1,0,Arial Black"));
    // "Floor" starts hidden.
    EXPECT_FALSE(s.IsShown("fl"));
    EXPECT_TRUE(s.IsShown("ab"));
    // A missing item reads as nothing, and codes match exactly.
    EXPECT_EQ(s.Find("MB"), nullptr);
    EXPECT_EQ(s.GetWidth("zz"), 0);
    EXPECT_EQ(s.GetColour("zz"), COLORREF(0));
    EXPECT_EQ(s.GetFont("zz"), CString());
    EXPECT_FALSE(s.IsShown("zz"));
}

TEST(ModMgrSettings, ToTextWritesOnlyDifferencesInFieldOrder)
{
    struct Case {
        const char* what;
        void (*change)(ModMgrSettings&);
        const char* text;
    };
    const Case cases[] = {
        {"label hidden, track red",
         [](ModMgrSettings& s) {
             s.Find("ml")->shown = 0;
             s.Find("tl")->colour = RGB(255, 0, 0);
         },
         "mlb=0|tlc=255,0,0"},
        {"floor shown", [](ModMgrSettings& s) { s.Find("fl")->shown = 1; }, "flb=1"},
        {"all four fields of one item, w c s b",
         [](ModMgrSettings& s) {
             ModMgrDisplayItem& f = *s.Find("mf");
             f.shown = 0;
             f.font = "1,2,0,0,X";
             f.colour = RGB(1, 2, 3);
             f.width = 5;
         },
         "mfw=5|mfc=1,2,3|mfs=1,2,0,0,X|mfb=0"},
        {"a font differing only in case",
         [](ModMgrSettings& s) { s.Find("ml")->font = "90,700,0,0,arial bold"; },
         "mls=90,700,0,0,arial bold"},
    };
    for (const Case& c : cases) {
        ModMgrSettings s;
        c.change(s);
        EXPECT_EQ(s.ToText(), CString(c.text)) << c.what;
        // What is written reads back to the same table.
        ModMgrSettings back;
        back.InitAtStartup(s.ToText());
        EXPECT_EQ(back.ToText(), CString(c.text)) << c.what;
    }
}

TEST(ModMgrSettings, InitAtStartupResetsThenAppliesEachEntry)
{
    struct Case {
        const char* text;
        const char* after; // ToText once read
    };
    const Case cases[] = {
        // Unknown codes and a piece with no field change nothing.
        {"mbc=10,20,30|xxw=5|tl", "mbc=10,20,30"},
        // Later entries win.
        {"mfw=3|mfw=4", "mfw=4"},
        // Only "1" shows; an unknown field letter is ignored.
        {"mlb=yes|flb=1|tlq=9", "mlb=0|flb=1"},
        // No "=": the field from an empty value; a colour that does not read is black.
        {"mfw|mbc|mhc=red", "mbc=0,0,0|mfw=0|mhc=0,0,0"},
        {"mls", "mls="},
        {"", ""},
        {"|||", ""},
    };
    for (const Case& c : cases) {
        ModMgrSettings s;
        s.Find("ab")->width = 7; // reset first, whatever was there
        s.InitAtStartup(c.text);
        EXPECT_EQ(s.ToText(), CString(c.after)) << c.text;
    }
    ModMgrSettings s;
    s.InitAtStartup("mfw=3|mfw=4");
    EXPECT_EQ(s.GetWidth("mf"), 4);
    s.InitAtStartup("mbc=10,20,30|xxw=5|tl");
    EXPECT_EQ(s.GetColour("mb"), RGB(10, 20, 30));
    EXPECT_EQ(s.GetColour("tl"), RGB(0, 0, 255));
}

TEST(ModMgrSettings, AssignmentKeepsTheItemsInPlace)
{
    ModMgrSettings s;
    ModMgrDisplayItem* label = s.Find("ml");
    ModMgrSettings changed;
    changed.Find("ml")->colour = RGB(9, 9, 9);
    s = changed;
    EXPECT_EQ(s.Find("ml"), label);
    EXPECT_EQ(label->colour, RGB(9, 9, 9));
}

} // namespace modmgrsettingstest
