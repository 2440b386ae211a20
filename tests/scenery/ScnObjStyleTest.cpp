// Scenery styles: the text attributes in XML, the settings entries that keep
// the default styles, and what an empty or broken entry gives.
#include <gtest/gtest.h>

#include "common/TestHome.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjStyle.h"

namespace {

// Puts the entries of the default styles back after a test.
class StyleSettings : public ::testing::Test {
protected:
    // GoogleTest runs this before each test body, so the values kept are the ones from before the
    // test wrote to any entry.
    void SetUp() override
    {
        for (int n : kEntries)
            m_saved.push_back(GetSettings()[n].value);
    }
    void TearDown() override
    {
        // The two lists run in parallel: m_saved[i] belongs to kEntries[i], which holds as long as
        // SetUp and TearDown walk the same array.
        for (size_t i = 0; i < std::size(kEntries); ++i)
            GetSettings()[kEntries[i]].value = m_saved[i];
        // The loaded defaults are held apart from their entries. Without this reload a later test
        // would still get the styles set here, although the entries are back.
        LoadDefaultScnStyles();
    }
    static constexpr int kEntries[] = {SettingNo::DefScnStyleXml, SettingNo::LocNameScnStyle,
                                       SettingNo::NoteBoxStyle};
    // As a member it is made before SetUp and destroyed after TearDown, so saving and restoring
    // both happen within its lifetime.
    ScopedTestHome m_home;
    std::vector<CString> m_saved;
};

// Most values differ from what a missing attribute gives: align is 2 and not 1, txtlp 3 and not 0,
// showText false and not true. An attribute lost on the way therefore breaks a comparison. The
// exception is wrap, whose false is also its absent value.
ScnObjStyle TextStyle()
{
    ScnObjStyle s;
    s.fill.kind = 2;
    s.fill.hatchType = 4;
    s.line.kind = 1;
    s.line.color = RGB(10, 20, 30);
    s.lineWidth = 7;
    s.txtcolor = RGB(200, 100, 50);
    s.font = "90,400,1,0,Serif,RRU=40";
    s.txtlp = 3;
    s.turnText = false;
    s.showText = false;
    s.wrap = false;
    s.align = 2;
    return s;
}

} // namespace

TEST_F(StyleSettings, EmptyOrBrokenEntriesGiveTheBuiltInStyles)
{
    ScnObjStyle objectStyle = ScnObjStyle::NewObjectStyle();
    // Loading is expected to give both paints tiled, so the flags are set here whatever
    // NewObjectStyle itself holds.
    objectStyle.fill.tiled = true;
    objectStyle.line.tiled = true;
    ScnObjStyle textStyle;
    textStyle.SetDefaultTextFont();
    EXPECT_EQ(textStyle.font, "80,400,0,65535,Arial,RRU=100");
    // Colours are stored as 0x00BBGGRR: 0x00FFFF is red 255, green 255, blue 0, which is yellow.
    EXPECT_EQ(textStyle.txtcolor, 0x00FFFFu);

    GetSettings()[SettingNo::DefScnStyleXml].value = "";
    GetSettings()[SettingNo::LocNameScnStyle].value = "";
    // Writing an entry does not change the loaded defaults; they follow only on this call.
    LoadDefaultScnStyles();
    EXPECT_TRUE(ScnObjStyle::ScnObjStyleFromDefault(false) == objectStyle);
    EXPECT_TRUE(ScnObjStyle::ScnObjStyleFromDefault(true) == textStyle);

    // Text that is not XML: the new-object style, for either entry.
    for (int entry :
         {SettingNo::DefScnStyleXml, SettingNo::LocNameScnStyle, SettingNo::NoteBoxStyle}) {
        GetSettings()[entry].value = "not <xml";
        // Starting from a style full of unusual values shows that a failed parse replaces the
        // whole style and does not leave old members behind.
        ScnObjStyle s = TextStyle();
        s.LoadFromSetting(entry);
        EXPECT_TRUE(s == objectStyle) << entry;
    }
    // An empty note-box entry too: only the location-name entry differs.
    GetSettings()[SettingNo::NoteBoxStyle].value = "";
    ScnObjStyle note;
    note.LoadFromSetting(SettingNo::NoteBoxStyle);
    EXPECT_TRUE(note == objectStyle);
}

TEST_F(StyleSettings, SavedStyleLoadsBackWithItsTextAttributes)
{
    const ScnObjStyle style = TextStyle();
    style.SaveToSetting(SettingNo::NoteBoxStyle);
    EXPECT_NE(GetSettings()[SettingNo::NoteBoxStyle].value.Find("txtcolor"), -1);
    ScnObjStyle back;
    back.LoadFromSetting(SettingNo::NoteBoxStyle);
    EXPECT_TRUE(back == style);

    // The global defaults go out to their entries and come back.
    ScnObjStyle label = TextStyle();
    // The two styles differ in align alone, 0 against 2, so a mix-up of the two entries would fail
    // the comparisons below.
    label.align = 0;
    SetDefaultScnStyle(style, false);
    SetDefaultScnStyle(label, true);
    SaveDefaultScnStyles();
    // Blank styles overwrite the loaded defaults, so the equalities after the reload can only come
    // from what the entries hold.
    SetDefaultScnStyle(ScnObjStyle(), false);
    SetDefaultScnStyle(ScnObjStyle(), true);
    LoadDefaultScnStyles();
    EXPECT_TRUE(ScnObjStyle::ScnObjStyleFromDefault(false) == style);
    EXPECT_TRUE(ScnObjStyle::ScnObjStyleFromDefault(true) == label);

    ScnObj obj(nullptr);
    ApplyDefaultScnStyle(obj, true);
    EXPECT_TRUE(obj.GetStyle() == label);
}

TEST(ScnObjStyle, WithoutTextNoTextAttributesAreWritten)
{
    ScopedTestHome home;
    const ScnObjStyle style = TextStyle();
    QXElement elem("scn", "");
    // The call works on a temporary copy because the same method also reads into the style and so
    // cannot be called on a const one. The first flag chooses reading, the second says whether
    // text is included.
    ScnObjStyle(style).ExchangeTextXml(elem, false, false, false);
    for (const char* name : {"font", "txtcolor", "txthoriz", "txtlp", "wrap", "align", "hidetext"})
        EXPECT_TRUE(elem.GetAttr(name).IsEmpty()) << name;
    EXPECT_EQ(elem.GetAttr("bktype"), "2");

    // Read back: the text attributes take their absent values, the colour stays.
    ScnObjStyle back = style;
    // The copy starts with every text value set, so each absent value seen below was put there by
    // the read. The colour has no such fallback: it keeps the 200, 100, 50 it came with.
    back.ExchangeTextXml(elem, true, true, false);
    EXPECT_TRUE(back.turnText);
    EXPECT_TRUE(back.showText);
    EXPECT_EQ(back.align, 1);
    EXPECT_FALSE(back.wrap);
    EXPECT_EQ(back.txtlp, 0);
    EXPECT_TRUE(back.font.IsEmpty());
    EXPECT_EQ(back.txtcolor, style.txtcolor);
    EXPECT_EQ(back.fill.hatchType, 4);
}

TEST(ScnObjStyle, ReadsTextAttributeValuesAsStored)
{
    struct Case {
        const char* xml;
        bool turnText, showText, wrap;
        int align;
    };
    // Each attribute has its own spelling of yes: txthoriz takes TRUE, and then switches turnText
    // off, while wrap and hidetext take 1. The second row swaps the spellings, so all three fall
    // back as if absent. An empty align gives 1, whereas a stored 0 stays 0.
    const Case cases[] = {
        {R"(<scn txthoriz="TRUE" wrap="1" hidetext="1" align="0"/>)", false, false, true, 0},
        {R"(<scn txthoriz="1" wrap="true" hidetext="true" align=""/>)", true, true, false, 1},
        {R"(<scn/>)", true, true, false, 1},
    };
    for (const Case& c : cases) {
        QXElement e;
        ASSERT_TRUE(e.ParseString(c.xml));
        ScnObjStyle s;
        s.ExchangeTextXml(e, true, true, false);
        EXPECT_EQ(s.turnText, c.turnText) << c.xml;
        EXPECT_EQ(s.showText, c.showText) << c.xml;
        EXPECT_EQ(s.wrap, c.wrap) << c.xml;
        EXPECT_EQ(s.align, c.align) << c.xml;
    }
}

TEST(ScnObjStyle, PaintsClearAndNewObjectsTakeTheirDefaults)
{
    ScnObj obj(nullptr);
    const ScnObjStyle& s = obj.GetStyle();
    EXPECT_TRUE(s == ScnObjStyle::NewObjectStyle());
    EXPECT_EQ(s.fill.kind, 1);
    // In the same byte order this is red 255, green 255, blue 192, a pale yellow.
    EXPECT_EQ(s.fill.color, 0xC0FFFFu);
    EXPECT_EQ(s.line.color, 0x808080u);
    EXPECT_EQ(s.lineWidth, 10);
    EXPECT_FALSE(s.wrap);
    EXPECT_EQ(s.font, "120,700,0,0,Arial");
    EXPECT_FALSE(s.HasNoPaint());
    // Clearing leaves the fill colour in place, so whether an object is painted cannot be told
    // from its colour.
    obj.GetStyle().ClearPaints();
    EXPECT_TRUE(obj.GetStyle().HasNoPaint());
    EXPECT_EQ(obj.GetStyle().fill.color, 0xC0FFFFu);
}
