// The attributes of shape styles: what is written for each kind, the
// legacy line colour, the line kind derived from the width, and picture
// names relative to the Scenery folder.
#include <gtest/gtest.h>

#include "common/TestHome.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "scenery/ObjStyle.h"
#include "scenery/RoadStyle.h"

namespace {

ObjStyle Read(const char* xml)
{
    QXElement e;
    EXPECT_TRUE(e.ParseString(xml));
    ObjStyle s;
    s.ExchangeXml(e, true);
    return s;
}

} // namespace

TEST(ObjStyle, WritesOnlyWhatTheKindUses)
{
    ScopedTestHome home;
    ObjStyle s;
    s.fill.kind = 1;
    s.fill.color = RGB(1, 2, 3);
    s.fill.hatch = RGB(9, 9, 9);
    s.fill.tiled = true;
    s.line.kind = 2;
    s.line.hatch = RGB(4, 5, 6);
    s.line.hatchType = 3;
    s.lineWidth = 0;
    QXElement e("obj", "");
    s.ExchangeXml(e, false);
    EXPECT_EQ(e.GetAttr("bktype"), "1");
    EXPECT_EQ(e.GetAttr("fill"), "R:1,G:2,B:3");
    EXPECT_TRUE(e.GetAttr("hatch").IsEmpty());
    EXPECT_TRUE(e.GetAttr("tiled").IsEmpty());
    EXPECT_EQ(e.GetAttr("bktype_L"), "2");
    EXPECT_EQ(e.GetAttr("hatch_L"), "R:4,G:5,B:6");
    EXPECT_EQ(e.GetAttr("htype_L"), "3");
    EXPECT_TRUE(e.GetAttr("lwid").IsEmpty());
    EXPECT_TRUE(e.GetAttr("line").IsEmpty());

    QXElement all("obj", "");
    s.ExchangeXml(all, false, "", true);
    EXPECT_EQ(all.GetAttr("hatch"), "R:9,G:9,B:9");
    EXPECT_EQ(all.GetAttr("tiled"), "true");

    // Read back, the style is the same.
    ObjStyle back;
    back.ExchangeXml(all, true);
    EXPECT_TRUE(back == s);
}

TEST(ObjStyle, LegacyLineColourAndDerivedLineKind)
{
    ScopedTestHome home;
    const ObjStyle wide = Read(R"(<o line="R:10,G:20,B:30" lwid="5"/>)");
    EXPECT_EQ(wide.line.kind, 1);
    EXPECT_EQ(wide.line.color, RGB(10, 20, 30));
    EXPECT_EQ(wide.lineWidth, 5);
    const ObjStyle none = Read(R"(<o line="R:10,G:20,B:30" lwid="0"/>)");
    EXPECT_EQ(none.line.kind, 0);
    // A written line kind stands, whatever the width.
    EXPECT_EQ(Read(R"(<o bktype_L="2" lwid="0"/>)").line.kind, 2);
    // Absent colours keep what the paint had.
    QXElement e;
    ASSERT_TRUE(e.ParseString(R"(<o bktype="1"/>)"));
    ObjStyle s;
    s.fill.color = RGB(7, 7, 7);
    s.ExchangeXml(e, true);
    EXPECT_EQ(s.fill.color, RGB(7, 7, 7));
    EXPECT_TRUE(ObjStyle().IsEmpty());
    s.SetNewPolylineStyle();
    EXPECT_TRUE(s.IsNewPolylineStyle());
}

TEST(ObjStyle, PictureNamesAreRelativeToTheSceneryFolder)
{
    ScopedTestHome home;
    const ObjStyle s =
        Read(R"(<o bktype="3" bmap="Trees\oak.png" tiled="TRUE" flip="2" transparency="40"/>)");
    EXPECT_EQ(s.fill.bitmap, AddTrailingBackslash(GetSceneryFolder()) + "Trees/oak.png");
    EXPECT_TRUE(s.fill.tiled);
    EXPECT_EQ(s.fill.flip, 2);
    EXPECT_TRUE(s.fill.IsTranslucent());
    QXElement out("o", "");
    ObjStyle(s).ExchangeXml(out, false);
    EXPECT_EQ(out.GetAttr("bmap"), "Trees\\oak.png");
    EXPECT_EQ(out.GetAttr("transparency"), "40");

    // A roadbed keeps its stored name as it is.
    QXElement rb;
    ASSERT_TRUE(rb.ParseString(R"(<rs bktype="3" bmap="Ballast\grey.png"/>)"));
    RoadbedPaint paint;
    paint.ReadWriteXml(rb, true);
    EXPECT_EQ(paint.bitmap, "Ballast\\grey.png");
}
