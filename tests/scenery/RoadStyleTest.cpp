// Road styles: the preferences they come from and go back to, comparison,
// the numbered styles of a layout, their XML and the style clipboard.
#include <gtest/gtest.h>

#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "scenery/RoadStyle.h"
#include "track/TrackFixtures.h"

namespace {

// Every test leaves the program's settings as it found them.
class RoadStyleTest : public ::testing::Test {
protected:
    // Teardown runs even when an ASSERT leaves the test early, so preferences written by
    // StoreInSettings cannot leak into the next test.
    ~RoadStyleTest() override { GetSettings() = m_saved; }

    // A style whose every field differs from the factory values.
    static RoadStyle Unusual()
    {
        // The number and name are left unset on purpose: the numbering test below relies on
        // AddStyle filling them in. The fractions in tlen and railwid show whether a value
        // survives being kept as text.
        RoadStyle s;
        s.showrb = 0;
        s.roadbed.kind = 1;
        s.roadbed.color = RGB(1, 2, 3);
        s.roadbed.bitmap = "ballast\\Brown.bmp";
        s.rwid = 150;
        s.showt = 0;
        s.tcolor = RGB(4, 5, 6);
        s.tlen = 90.5;
        s.twid = 8;
        s.tspc = 30;
        s.showra = 0;
        s.trkcol = RGB(7, 8, 9);
        s.trkwid = 3;
        s.railcol = RGB(10, 11, 12);
        s.railsep = 50;
        s.railwid = 1.5;
        s.showtr = 1;
        return s;
    }

    // A copy by value, taken while the fixture is built and so before the test body can change a
    // preference.
    Settings m_saved = GetSettings();
};

} // namespace

TEST_F(RoadStyleTest, PreferencesAndFactoryValues)
{
    RoadStyle factory(true);
    factory.SetFactoryDefaults();
    EXPECT_EQ(factory.name, "Factory Default");
    EXPECT_EQ(factory.roadbed.kind, 3); // "ShowSolidRoadbed" is "0"
    EXPECT_EQ(factory.roadbed.color, RGB(200, 200, 200));
    EXPECT_EQ(factory.roadbed.bitmap, "hq_background\\gray gravel.bmp");
    EXPECT_EQ(factory.rwid, 240);
    EXPECT_EQ(factory.tlen, 112);
    EXPECT_EQ(factory.twid, 10);
    EXPECT_EQ(factory.tspc, 24);
    EXPECT_EQ(factory.tcolor, RGB(102, 51, 0));
    EXPECT_EQ(factory.trkcol, RGB(192, 110, 0));
    EXPECT_EQ(factory.railsep, 65);
    EXPECT_EQ((std::vector<int>{factory.showrb, factory.showt, factory.showra, factory.showtr}),
              (std::vector<int>{1, 1, 1, 0}));

    // Stored into the preferences, a style comes back whole; number and name stay.
    const RoadStyle stored = Unusual();
    // This overwrites the program-wide preferences, and the rest of the test depends on them
    // staying that way.
    stored.StoreInSettings();
    // The setting is a flag, not the paint kind itself: kind 1 is stored as "1", while "0" stands
    // for kind 3, as in the factory style.
    EXPECT_EQ(GetSettings()[SettingNo::ShowSolidRoadbed].value, "1");
    RoadStyle back(true);
    // Number and name are set before loading, so that a load which touched them would show.
    back.id = 7;
    back.name = "Mine";
    back.LoadFromSettings();
    EXPECT_TRUE(back.Equals(stored, true));
    EXPECT_EQ(back.id, 7);
    EXPECT_EQ(back.name, "Mine");
    // Equals skips the bitmap of a solid roadbed, which is kind 1 here, so the path needs a check
    // of its own.
    EXPECT_EQ(back.roadbed.bitmap, stored.roadbed.bitmap);

    // One setting number fills only its field.
    RoadStyle one = factory;
    // The preferences still hold the stored style, with tie spacing 30 and a solid roadbed. Only
    // the length becomes 90.5; spacing 24 and kind 3 show that the other fields were not read.
    one.LoadFromSettings(nullptr, SettingNo::TieLength);
    EXPECT_EQ(one.tlen, 90.5);
    EXPECT_EQ(one.tspc, 24);
    EXPECT_EQ(one.roadbed.kind, 3);

    // The factory values hold whatever the preferences say now.
    RoadStyle again(true);
    // Compared with the style made before the store, so factory values read from the current
    // preferences would fail here.
    again.SetFactoryDefaults();
    EXPECT_TRUE(again.Equals(factory, false));
}

TEST_F(RoadStyleTest, EqualityIgnoresTheNumberAndOptionallyTheName)
{
    const RoadStyle base = Unusual();
    // Each case changes one thing in a copy of the base style and gives the expected result for
    // both values of the second argument of Equals: false compares names too, true ignores them.
    struct Case {
        const char* what;
        void (*change)(RoadStyle&);
        bool equalWithName;
        bool equalIgnoringName;
    };
    const Case cases[] = {
        {"number", [](RoadStyle& s) { s.id = 99; }, true, true},
        {"name", [](RoadStyle& s) { s.name = "Other"; }, false, true},
        {"bitmap of a solid roadbed", [](RoadStyle& s) { s.roadbed.bitmap = "x.bmp"; }, true, true},
        {"bitmap case", [](RoadStyle& s) { s.roadbed.bitmap.MakeUpper(); }, true, true},
        {"tie spacing", [](RoadStyle& s) { s.tspc = 31; }, false, false},
        {"rail colour", [](RoadStyle& s) { s.railcol = 0; }, false, false},
        {"track line shown", [](RoadStyle& s) { s.showtr = 0; }, false, false},
        {"paint kind", [](RoadStyle& s) { s.roadbed.kind = 3; }, false, false},
    };
    for (const Case& c : cases) {
        RoadStyle other = base;
        c.change(other);
        EXPECT_EQ(other.Equals(base, false), c.equalWithName) << c.what;
        EXPECT_EQ(other.Equals(base, true), c.equalIgnoringName) << c.what;
    }
    // A bitmap roadbed compares its pictures, ignoring case.
    RoadStyle a = base, b = base;
    // Both styles must be kind 3; with the base's kind 1 the bitmaps would not be compared at all.
    a.roadbed.kind = b.roadbed.kind = 3;
    b.roadbed.bitmap.MakeUpper();
    EXPECT_TRUE(a.Equals(b, false));
    b.roadbed.bitmap = "other.bmp";
    EXPECT_FALSE(a.Equals(b, false));
}

TEST_F(RoadStyleTest, CopySectionCopiesOnlyItsFields)
{
    const RoadStyle from = Unusual();
    RoadStyle factory(true);
    factory.SetFactoryDefaults();

    RoadStyle t = factory;
    // The copy goes from the object into the argument. 'T' takes the tie fields and leaves roadbed
    // width and rail spacing at their factory values.
    from.CopySection(t, 'T');
    EXPECT_EQ(t.tlen, from.tlen);
    EXPECT_EQ(t.tcolor, from.tcolor);
    EXPECT_EQ(t.showt, from.showt);
    EXPECT_EQ(t.rwid, factory.rwid);
    EXPECT_EQ(t.railsep, factory.railsep);

    t = factory;
    // The roadbed width belongs to section 'B' along with the paint, although it is a field
    // outside roadbed.
    from.CopySection(t, 'B');
    EXPECT_EQ(t.roadbed.kind, 1);
    EXPECT_EQ(t.roadbed.bitmap, from.roadbed.bitmap);
    EXPECT_EQ(t.rwid, from.rwid);
    EXPECT_EQ(t.tlen, factory.tlen);

    t = factory;
    // A blank copies everything, the name included: t starts as "Factory Default" and the
    // comparison covers names.
    from.CopySection(t, ' ');
    EXPECT_TRUE(t.Equals(from, false));
}

TEST_F(RoadStyleTest, NumbersNamesAndLookup)
{
    RoadStyleMgr mgr;
    ASSERT_EQ(mgr.GetCount(), 1);
    EXPECT_EQ(mgr.GetStyles()[0].name, "Default");
    EXPECT_EQ(mgr.GetStyles()[0].id, 1);
    EXPECT_FALSE(mgr.GetPlainStyle().showrb);
    EXPECT_TRUE(mgr.GetPlainStyle().showtr);
    EXPECT_EQ(mgr.GetPlainStyle().trkwid, 1);

    RoadStyle five = Unusual();
    five.id = 5;
    // Number 5 is free, so it is kept, leaving a gap after 1; the missing name is made from the
    // number.
    EXPECT_EQ(mgr.AddStyle(five), 5);
    EXPECT_EQ(mgr.GetStyles()[1].name, "Style 5");
    for (int given : {0, 1}) {
        RoadStyle s = Unusual();
        s.id = given;
        s.tspc = 40 + given; // kept apart from each other
        const int n = mgr.AddStyle(s);
        // Neither 0 nor the taken 1 can be kept. The new number follows the highest in use, not
        // the first gap: 5 gives 6, then 6 gives 7.
        EXPECT_EQ(n, 6 + given) << given;
        EXPECT_EQ(mgr.GetStyle(n).name, given ? "Style 7" : "Style 6");
    }

    // The first style, 0 and numbers no style has all give the first style.
    for (int n : {1, 0, 99, -1})
        EXPECT_EQ(&mgr.GetStyle(n), &mgr.GetStyles()[0]) << n;
    // The look-up goes by number, not position: style 5 is second in the list.
    EXPECT_EQ(mgr.GetStyle(5).tspc, 30);

    RoadStyle twin = Unusual();
    twin.name = "Twin";
    EXPECT_EQ(mgr.FindEqualStyle(twin, false), -1);
    // The result is the style's number, not its index, and -1 means none. Styles 6 and 7 cannot
    // match because their tie spacing is 40 and 41.
    EXPECT_EQ(mgr.FindEqualStyle(twin, true), 5);
    EXPECT_EQ(mgr.FindOrAddStyle(twin, true), 5);
    // With names compared nothing equals the twin, so it is added under the number after 7.
    EXPECT_EQ(mgr.FindOrAddStyle(twin, false), 8);
}

TEST_F(RoadStyleTest, DeletingAStyleSendsItsTracksToTheDefault)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    RoadStyleMgr& mgr = t.GetRoadStyles();
    const int styled = mgr.AddStyle(Unusual());
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 100, 0), c = AddJxn(t, 200, 0);
    Track* first = t.FindTrack(AddTrack(t, a, b));
    Track* second = t.FindTrack(AddTrack(t, b, c));
    first->SetRoadStyle(styled);
    second->SetRoadStyle(styled);

    // DeleteStyle takes a position, not a style number. With two styles only 0 and 1 are in the
    // list, and other values change nothing.
    EXPECT_EQ(mgr.DeleteStyle(2, &t), 0); // outside the list
    EXPECT_EQ(mgr.DeleteStyle(-1, &t), 0);
    EXPECT_EQ(mgr.GetCount(), 2);
    EXPECT_EQ(mgr.DeleteStyle(1, &t), 2);
    EXPECT_EQ(mgr.GetCount(), 1);
    EXPECT_EQ(first->GetRoadStyleNumber(), 0);
    EXPECT_EQ(second->GetRoadStyleNumber(), 0);

    // The track gets a style again first, otherwise its 0 after the reset would prove nothing.
    first->SetRoadStyle(mgr.AddStyle(Unusual()));
    mgr.ResetStyles(&t);
    EXPECT_EQ(first->GetRoadStyleNumber(), 0);
    ASSERT_EQ(mgr.GetCount(), 1);
    EXPECT_EQ(mgr.GetStyles()[0].name, "Default");
}

TEST_F(RoadStyleTest, XmlReadsWhatWasWrittenAndRepairsTheRest)
{
    RoadStyleMgr mgr;
    RoadStyle main = Unusual();
    main.name = "Mainline";
    main.id = 1;
    // GetStyle returns a reference into the list and 0 gives the first style, so this replaces
    // that style whole, number included; hence main.id is set to 1 above.
    mgr.GetStyle(0) = main;
    RoadStyle branch = Unusual();
    branch.rwid = 12.5;
    branch.name = "Branch";
    mgr.AddStyle(branch);

    QXElement elem("roadstyles", CString());
    // False writes and true reads; either way the result is the number of styles handled.
    EXPECT_EQ(mgr.ReadWriteXml(elem, false, nullptr), 2);
    ASSERT_EQ(elem.m_children.size(), 2u);
    EXPECT_EQ(elem.m_children[0]->GetName(), "roadstyle");
    EXPECT_EQ(CString(elem.m_children[1]->GetAttr("rwid")), "12.5");
    EXPECT_EQ(CString(elem.m_children[1]->GetAttr("railcol")), "R:10,G:11,B:12");

    // A sparse third element: no name, no colours, a number that does not read.
    QXElement sparse("anything", CString());
    sparse.AddAttr("id", "9");
    sparse.AddAttr("tlen", "long");
    sparse.AddAttr("showt", "yes");
    elem.AddChildCopy(sparse);

    RoadStyleMgr back;
    // The third element counts although it is called "anything": reading does not depend on the
    // child's name.
    EXPECT_EQ(back.ReadWriteXml(elem, true, nullptr), 3);
    const std::vector<RoadStyle>& s = back.GetStyles();
    EXPECT_EQ(s[0].name, "Default"); // the first style is always the default
    // Names are ignored because "Mainline" was replaced by "Default" on reading; the second style
    // keeps its name and is compared with it.
    EXPECT_TRUE(s[0].Equals(main, true));
    EXPECT_TRUE(s[1].Equals(mgr.GetStyles()[1], false));
    EXPECT_EQ(s[1].rwid, 12.5);
    EXPECT_EQ(s[2].id, 9);
    EXPECT_EQ(s[2].name, "Style 9");
    EXPECT_EQ(s[2].tlen, 0);
    EXPECT_EQ(s[2].showt, 0);
    // A missing colour falls back to the preference, whereas text that does not read as a number
    // gives 0.
    EXPECT_EQ(s[2].tcolor, GetSettings().GetColor(SettingNo::TieColor));

    // No styles stored: the default from the preferences.
    QXElement empty("roadstyles", CString());
    // Reading replaces the list: the three styles from before are gone.
    EXPECT_EQ(back.ReadWriteXml(empty, true, nullptr), 1);
    EXPECT_EQ(back.GetStyles()[0].name, "Default");
}

TEST_F(RoadStyleTest, PasteKeepsTheNumberAndNamesTheFirstStyleDefault)
{
    RoadStyle copied = Unusual();
    copied.id = 4;
    copied.name = "Yard";
    CopyRoadStyle(copied);
    ASSERT_TRUE(HasCopiedRoadStyle());

    RoadStyle first = RoadStyle();
    // Number 1 marks the first style, so the paste takes every compared field but not the name
    // "Yard".
    first.id = 1;
    PasteRoadStyle(first);
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.name, "Default");
    EXPECT_TRUE(first.Equals(copied, true));

    RoadStyle later = RoadStyle();
    later.id = 3;
    // The copy outlives the first paste, and a style with another number takes its name as well.
    PasteRoadStyle(later);
    EXPECT_EQ(later.id, 3);
    EXPECT_EQ(later.name, "Yard");
}
