// The "layout" element: attribute rules both ways, children and the repairs
// after reading, and the background picture found beside the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObjList.h"
#include "common/TempDir.h"
#include "common/TestHome.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"

namespace layout_xml_test {

namespace {

// A layout read from the text of one element.
void ReadFrom(Layout& layout, const char* xml, const CString& path = "/nowhere/test.kzm")
{
    // The default path lies in a folder the tests never create, so a test that passes no path does
    // not depend on a picture being found.
    ReadLayoutText(layout, xml, path);
}

// Writing also makes `layout` the current layout. A test that calls this with a local layout
// therefore ends with SetCurrentLayout(nullptr), or the global pointer would outlive the object.
QXElement Written(Layout& layout, const CString& path = "/nowhere/test.kzm")
{
    QXElement out;
    layout.WriteXml(out, path);
    return out;
}

// Tells an attribute that is absent from one that is present but empty, which comparing GetAttr
// with "" does not show. Names are compared without regard to case.
bool HasAttr(const QXElement& e, const char* name)
{
    for (const auto& a : e.m_attrs)
        if (a.first.CompareNoCase(name) == 0)
            return true;
    return false;
}

// Creates the missing parent folders first, because the stream does not create them. The temporary
// stream closes at the end of its statement, so the file exists when the next line of the test
// runs. Its content is no picture: the lookups tested here go by name and place.
void Touch(const std::filesystem::path& p)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

} // namespace

TEST(LayoutXml, ElementWithoutAttributesReadsDefaults)
{
    ScopedTestHome home;
    Layout layout;
    // Set away from (0, 0) before reading, so that a value left alone can be told from one reset
    // to zero.
    layout.SetBackgroundOrigin(CPoint(5, 6));
    ReadFrom(layout, "<layout></layout>");
    EXPECT_EQ(layout.GetName(), "");
    // A missing scale gives 3, not 0. AttributeValuesRead shows the same for an empty one.
    EXPECT_EQ(layout.GetScale(), 3);
    EXPECT_EQ(layout.GetWidth(), 0);
    EXPECT_EQ(layout.GetHeight(), 0);
    EXPECT_EQ(layout.GetGridOrigin(), CPoint(0, 0));
    EXPECT_EQ(layout.GetZoom(), 0.0);
    EXPECT_EQ(layout.GetBackgroundOrigin(), CPoint(5, 6)); // placement left as it was
    EXPECT_EQ(layout.GetFillColorValue(), 0u);
    EXPECT_EQ(layout.GetModuleKind(), 0);
    EXPECT_EQ(layout.GetCrashCount(), 0);
}

TEST(LayoutXml, AttributeValuesRead)
{
    ScopedTestHome home;
    // The rows pin down the edge cases. A scale of "abc" reads as 0, while an empty one falls back
    // to 3. The three flags are set by "1", but "true" and "yes" leave them off. Module names
    // match in any case, and an empty name means kind 0.
    struct Case {
        const char* xml;
        int scale;
        bool flags; // bgstobmap, readonly and savevars
        int module;
    } const cases[] = {
        {"<layout scale=\"abc\"/>", 0, false, 0},
        {"<layout scale=\"\"/>", 3, false, 0},
        {"<layout scale=\"6\" bgstobmap=\"1\" readonly=\"1\" savevars=\"1\"/>", 6, true, 0},
        {"<layout bgstobmap=\"true\" readonly=\"yes\" savevars=\"true\"/>", 3, false, 0},
        {"<layout module=\"Straight\"/>", 3, false, 1},
        {"<layout module=\"INSIDE CORNER\"/>", 3, false, 4},
        {"<layout module=\"\"/>", 3, false, 0},
    };
    // Each row gets a new layout, so no value carries over from the row before. The text streamed
    // after each check names the row that failed.
    for (const Case& c : cases) {
        Layout layout;
        ReadFrom(layout, c.xml);
        EXPECT_EQ(layout.GetScale(), c.scale) << c.xml;
        EXPECT_EQ(layout.GetSceneryToBackground(), c.flags) << c.xml;
        EXPECT_EQ(layout.IsReadOnly(), c.flags) << c.xml;
        EXPECT_EQ(layout.GetSaveVars(), c.flags) << c.xml;
        EXPECT_EQ(layout.GetModuleKind(), c.module) << c.xml;
    }
}

TEST(LayoutXml, WritesAttributesAndChildrenInStoredOrder)
{
    ScopedTestHome home;
    Layout layout;
    layout.SetName("Mine");
    layout.SetIdentifier("L1");
    layout.SetZoom(2.5);
    layout.SetBackgroundOrigin(CPoint(10, 20));
    layout.SetFillColorValue(RGB(1, 2, 3));
    layout.SetModuleKind(MODULE_CORNER);
    layout.SetReadOnly(true);
    layout.SetDescription("d");
    const QXElement e = Written(layout);
    // Only the names are collected, in the order they are stored, so one comparison catches a
    // missing, an extra and a misplaced attribute.
    std::vector<CString> names;
    for (const auto& a : e.m_attrs)
        names.push_back(a.first);
    // The list also holds attributes this test never sets, such as scale, bitmap and xdim: they
    // are written whatever their value. Flags left off, such as savevars, do not appear.
    const std::vector<CString> expected{"name",    "lid",     "scale",       "bitmap", "zoom",
                                        "xdim",    "ydim",    "xoffset",     "yoffset", "bmap_origin",
                                        "bkcolor", "module",  "readonly",    "descr"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(e.GetAttr("zoom"), "2.5");
    EXPECT_EQ(e.GetAttr("bmap_origin"), "x:10,y:20");
    // The colour is written as decimal red, green and blue, in the order in which RGB takes them.
    EXPECT_EQ(e.GetAttr("bkcolor"), "1,2,3");
    EXPECT_EQ(e.GetAttr("module"), "corner");
    std::vector<CString> children;
    for (const QXElement* c : e.m_children)
        children.push_back(c->GetName());
    // No operations data and no junction actions: those two are left out.
    EXPECT_EQ(children, (std::vector<CString>{"tracks", "trains", "clock", "roadstyles"}));
    // Writing has a side effect: the layout written becomes the current one. The next line clears
    // that pointer before the local layout is destroyed.
    EXPECT_EQ(GetCurrentLayout(), &layout);
    SetCurrentLayout(nullptr);
}

TEST(LayoutXml, ValuesThatMeanNoneAreNotWrittenAndReadBackAsNone)
{
    ScopedTestHome home;
    Layout layout;
    // Black has the value 0, which is also what a layout without a fill colour reports. The two
    // cannot be told apart, so black is not written.
    layout.SetFillColorValue(RGB(0, 0, 0));
    // Kind 9 has no name to write. The attribute is still present but empty, and an empty name
    // reads back as kind 0, so 9 does not survive the round trip.
    layout.SetModuleKind(9);
    const QXElement e = Written(layout);
    EXPECT_FALSE(HasAttr(e, "bkcolor"));
    EXPECT_TRUE(HasAttr(e, "module"));
    EXPECT_EQ(e.GetAttr("module"), "");
    for (const char* name : {"bgstobmap", "bmap_origin", "bmap_size", "def_cars", "readonly", "savevars"})
        EXPECT_FALSE(HasAttr(e, name)) << name;
    Layout back;
    // Reading works on a copy, so `e` keeps what was written.
    QXElement copy = e;
    back.ReadXml(copy, "/nowhere/test.kzm");
    EXPECT_EQ(back.GetModuleKind(), 0);
    EXPECT_EQ(back.GetFillColorValue(), 0u);
    SetCurrentLayout(nullptr);
}

// Without a module attribute the kind is taken from words in the description, in any case. "An
// INSIDE corner piece" also contains "corner" yet gives 4 and not 2, so the longer phrase has to
// win. A description with no known word gives 1, not 0.
TEST(LayoutXml, ModuleKindFromDescriptionForModuleFiles)
{
    ScopedTestHome home;
    struct Case {
        const char* descr;
        int kind;
    } const cases[] = {
        {"An INSIDE corner piece", 4}, {"corner", 2}, {"Junction to the branch", 3}, {"Plain", 1},
    };
    for (const Case& c : cases) {
        Layout layout;
        CString xml;
        xml.Format("<layout descr=\"%s\"/>", c.descr);
        ReadFrom(layout, xml, "/x/Modules/my module.kzm");
        EXPECT_EQ(layout.GetModuleKind(), c.kind) << c.descr;
    }
    // The same description that gave 2 above gives 0 here: the path decides whether the
    // description is looked at.
    Layout plainFile;
    ReadFrom(plainFile, "<layout descr=\"corner\"/>", "/x/plain.kzm");
    EXPECT_EQ(plainFile.GetModuleKind(), 0);
}

TEST(LayoutXml, ChildrenReadInOrderAndRepairsRun)
{
    ScopedTestHome home;
    Layout layout;
    // Two "tracks" children add up; "ops" and unknown children are skipped;
    // a duplicate junction number is renumbered and reported.
    ReadFrom(layout,
             "<layout><tracks><jxns><jxn t=\"3\" id=\"1\" pt=\"0,0\"/><jxn t=\"3\" id=\"2\" pt=\"100,0\"/>"
             "</jxns><trks><str t=\"1\" id=\"1\" js=\"1\" jn=\"2\"/></trks></tracks>"
             "<ops x=\"1\"/><winview/>"
             "<tracks><jxns><jxn t=\"3\" id=\"2\" pt=\"200,0\"/></jxns></tracks></layout>");
    // The text holds junctions 1 and 2 in the first "tracks" and a second number 2 in the other.
    // The later one has to give way, and the next free number is 3.
    Tracks& t = layout.GetTracks();
    EXPECT_EQ(t.GetJxnList().GetCount(), 3);
    EXPECT_EQ(t.GetRenumberedFlag(), 1);
    // The point shows which of the two was renumbered: the one at (200, 0), not the one that track
    // 1 refers to as its end.
    EXPECT_EQ(t.FindJxn(3)->GetPoint(), CPoint(200, 0));
    // Links are rebuilt from the tracks, and the piece got its geometry.
    EXPECT_EQ(t.FindJxn(1)->GetLinkCount(), 1);
    // Track 1 runs between junctions 1 and 2, so each has one link. Had the first junction 2 been
    // renumbered instead, the track would end at the wrong place.
    EXPECT_EQ(t.FindJxn(2)->GetLinkCount(), 1);
    // The text gives no length; 100 follows from the end points (0, 0) and (100, 0).
    EXPECT_EQ(t.FindTrack(1)->GetLength(), 100);
}

TEST(LayoutXml, MalformedTextRaisesAndLeavesTheLayoutAlone)
{
    ScopedTestHome home;
    Layout layout;
    // The bad text carries a name of its own ahead of the error. A reader that applied attributes
    // while still parsing would leave "x" here instead of "Kept".
    layout.SetName("Kept");
    try {
        ReadLayoutText(layout, "<layout name=\"x\"><tracks></layout>", "/x/bad.kzm");
        // Reached only if the call above did not throw; FAIL then leaves the test at once.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Format error reading xml file");
    }
    EXPECT_EQ(layout.GetName(), "Kept");
    EXPECT_EQ(layout.GetFilePath(), "");
}

TEST(LayoutXml, OldTrackFlagsBecomeSharedRoadStyles)
{
    ScopedTestHome home;
    Layout layout;
    ReadFrom(layout,
             "<layout><tracks><jxns><jxn t=\"3\" id=\"1\" pt=\"0,0\"/><jxn t=\"3\" id=\"2\" pt=\"100,0\"/>"
             "<jxn t=\"3\" id=\"3\" pt=\"200,0\"/></jxns><trks>"
             "<str t=\"1\" id=\"1\" js=\"1\" jn=\"2\" flags=\"6291456\"/>" // 0x200000 | 0x400000
             "<str t=\"1\" id=\"2\" js=\"2\" jn=\"3\" flags=\"6291456\"/>"
             "<str t=\"1\" id=\"3\" js=\"2\" jn=\"3\"/>"
             "</trks></tracks></layout>");
    const RoadStyleMgr& styles = layout.GetTracks().GetRoadStyles();
    // Style 0 and one more: tracks 1 and 2 carry the same flags and have to share a style rather
    // than get one each. This is an ASSERT because the lines below look styles up.
    ASSERT_EQ(styles.GetCount(), 2);
    const int n = layout.GetTracks().FindTrack(1)->GetRoadStyleNumber();
    // With two styles in the list, a number above 1 cannot be a position in it. GetStyle(n)
    // therefore has to search by number, which the check on s.id confirms.
    EXPECT_GT(n, 1);
    EXPECT_EQ(layout.GetTracks().FindTrack(2)->GetRoadStyleNumber(), n);
    EXPECT_EQ(layout.GetTracks().FindTrack(3)->GetRoadStyleNumber(), 0);
    const RoadStyle& s = styles.GetStyle(n);
    EXPECT_EQ(s.id, n);
    EXPECT_EQ(s.showt, 0);
    EXPECT_EQ(s.showrb, 0);
    // The fields that the flags do not touch are taken over from style 0.
    EXPECT_EQ(s.showra, styles.GetStyle(0).showra);
    // The bits stay on the tracks.
    EXPECT_EQ(layout.GetTracks().FindTrack(1)->flags & 0x600000u, 0x600000u);
}

TEST(LayoutXml, RoadStylesRoundTrip)
{
    ScopedTestHome home;
    Layout layout;
    // Starts from a copy of style 0, so the fields not changed below hold usable values.
    RoadStyle wide = layout.GetTracks().GetRoadStyles().GetStyle(0);
    wide.rwid = 12.5;
    wide.name = "Branch";
    wide.id = 0;
    // The number that AddStyle returns has to survive the file, because the style is looked up by
    // it in the layout read back.
    const int n = layout.GetTracks().GetRoadStyles().AddStyle(wide);
    const CString text = WriteLayoutText(layout, "/x/a.kzm");
    Layout back;
    ReadLayoutText(back, text, "/x/a.kzm");
    const RoadStyleMgr& styles = back.GetTracks().GetRoadStyles();
    EXPECT_TRUE(styles.Equals(layout.GetTracks().GetRoadStyles()));
    // Checked apart from Equals, so that the width is known to have come through with its
    // fraction.
    EXPECT_EQ(styles.GetStyle(n).rwid, 12.5);
    SetCurrentLayout(nullptr);
}

class BackgroundTest : public ::testing::Test {
protected:
    // A new fixture is built for each test, so pictures made by one test are not found by another.
    ScopedTestHome home;
    ScopedTempDir dir{"bg"};
    // No file is created at this path. The lookup needs only the text of the path, with its folder
    // and its base name.
    CString LayoutPath() const { return (dir.Path() / "My Layout.kzm").string().c_str(); }
};

TEST_F(BackgroundTest, PictureFoundBesideInCompanionFolderOrImages)
{
    // The companion folder is the layout's file name without its extension, followed by "_files".
    Touch(dir.Path() / "My Layout_files" / "photo.png");
    Layout a;
    ReadFrom(a, "<layout bitmap=\"photo.png\"/>", LayoutPath());
    EXPECT_EQ(a.GetBackgroundPath(), (dir.Path() / "My Layout_files" / "photo.png").string().c_str());

    // Named by the layout file itself: beside it first, else in "Images".
    Touch(dir.Path() / "Images" / "My Layout.jpg");
    // With no bitmap attribute the picture is sought under the layout's own base name. Nothing by
    // that name lies beside the layout yet, so the one in "Images" is taken.
    Layout b;
    ReadFrom(b, "<layout/>", LayoutPath());
    EXPECT_EQ(b.GetBackgroundPath(), (dir.Path() / "Images" / "My Layout.jpg").string().c_str());
    // The picture in "Images" is still there, so this shows that one beside the layout takes
    // precedence. The extensions differ too: it is the base name that has to match.
    Touch(dir.Path() / "My Layout.png");
    EXPECT_EQ(FindBackgroundImage(LayoutPath()), (dir.Path() / "My Layout.png").string().c_str());
}

TEST_F(BackgroundTest, StoredReferenceIsRelativeAndKeptWhenPictureIsMissing)
{
    Touch(dir.Path() / "pics" / "scan.jpg");
    Layout a;
    ReadFrom(a, "<layout bitmap=\"pics\\scan.jpg\"/>", LayoutPath());
    EXPECT_FALSE(a.GetBackgroundPath().IsEmpty());
    // In memory the picture is held by its full path. Saving turns that into a path relative to
    // the layout file again, with the backslash it had.
    EXPECT_EQ(Written(a, LayoutPath()).GetAttr("bitmap"), "pics\\scan.jpg");

    // A picture that is not there at load keeps its reference on the next save.
    Layout b;
    ReadFrom(b, "<layout bitmap=\"gone\\old.jpg\"/>", LayoutPath());
    // The path stays empty, so the reference written below has to come from the text kept at
    // reading and not from the path.
    EXPECT_TRUE(b.GetBackgroundPath().IsEmpty());
    EXPECT_EQ(Written(b, LayoutPath()).GetAttr("bitmap"), "gone\\old.jpg");
    // Choosing another picture replaces the reference.
    b.SetBackgroundPath((dir.Path() / "pics" / "scan.jpg").string().c_str());
    EXPECT_EQ(Written(b, LayoutPath()).GetAttr("bitmap"), "pics\\scan.jpg");
    SetCurrentLayout(nullptr);
}

namespace {

// A layout text whose scenery is one group inside the next, `depth` deep.
std::string NestedGroupLayout(int depth)
{
    // Each level takes two elements, a "grp" and the "group" inside it, so 50 groups nest 100
    // elements below "scenery". The numbers run from 1 and are all different, so no renumbering is
    // called for.
    std::string text = "<layout name=\"deep\"><tracks><scenery>";
    for (int i = 0; i < depth; ++i)
        text += "<grp t=\"19\" id=\"" + std::to_string(i + 1) + "\"><group>";
    for (int i = 0; i < depth; ++i)
        text += "</group></grp>";
    text += "</scenery></tracks></layout>";
    return text;
}

} // namespace

TEST(LayoutXml, DeeplyNestedGroupsAreRefusedOnReadingAndWrittenOnSaving)
{
    ScopedTestHome home;
    {
        Layout layout;
        layout.SetName("Kept");
        try {
            // The text is well formed. It is refused for its depth alone, with the same error as
            // malformed text.
            ReadLayoutText(layout, CString(NestedGroupLayout(50000)), "/x/deep.kzm");
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Format error reading xml file");
        }
        EXPECT_EQ(layout.GetName(), "Kept");
        // No part of the outer groups may be left behind after the refusal.
        EXPECT_EQ(layout.GetTracks().GetScenery().GetCount(), 0);
    }
    {
        // Real files stay far below the limit.
        Layout layout;
        ReadLayoutText(layout, CString(NestedGroupLayout(50)), "/x/deep.kzm");
        // The count covers the top level only: the other 49 groups are inside the first.
        EXPECT_EQ(layout.GetTracks().GetScenery().GetCount(), 1);
    }

    // Groups nested that deep in memory are saved and freed whole.
    constexpr int kDeep = 20000;
    Layout layout;
    Tracks& t = layout.GetTracks();
    // Made without the layout's Tracks, which would look for a free number
    // over all the groups each time.
    auto* outer = new GroupObj(nullptr);
    // Without a Tracks to give out numbers, each group has to be numbered by hand.
    outer->id = 1;
    t.GetScenery().Add(outer);
    // `tip` only points at the innermost group so far. Each group belongs to the member list it
    // was added to, and the outermost one to the scenery list.
    GroupObj* tip = outer;
    for (int i = 2; i <= kDeep; ++i) {
        auto* inner = new GroupObj(nullptr);
        inner->id = i;
        tip->GetMembers().Add(inner);
        tip = inner;
    }
    // The flat list counts groups at every level, unlike GetCount.
    EXPECT_EQ(t.GetScenery().GetFlatList().size(), static_cast<size_t>(kDeep));
    const CString text = WriteLayoutText(layout, "/x/deep.kzm");
    // A reference into `text`, which has to stay alive while `s` is searched.
    const std::string& s = text.str();
    size_t groups = 0;
    // Looking for the tag together with its "t" attribute counts the groups themselves and passes
    // over closing tags and any bare "group" element around members.
    for (size_t at = s.find("<group t="); at != std::string::npos; at = s.find("<group t=", at + 1))
        ++groups;
    EXPECT_EQ(groups, static_cast<size_t>(kDeep));

    // The unique_ptr frees the copy at the end of the test, so a deep clone is destroyed as well
    // as the original.
    std::unique_ptr<CObj> copy(outer->Clone());
    auto* copied = dynamic_cast<GroupObj*>(copy.get());
    ASSERT_NE(copied, nullptr);
    // The members of the copied outer group do not include that group itself, hence 20000 - 1 =
    // 19999.
    EXPECT_EQ(copied->GetMembers().GetFlatList().size(), static_cast<size_t>(kDeep - 1));
}

} // namespace layout_xml_test
