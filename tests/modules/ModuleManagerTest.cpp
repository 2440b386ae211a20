// The module model: kinds and ends, the modules section and .mdef files,
// and the arrangement of chains.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/FullDisk.h"
#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "ModuleTestLayouts.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "modules/ModuleManager.h"
#include "track/Layout.h"
#include "track/Tracks.h"

namespace ModuleManagerTestHelpers {

namespace fs = std::filesystem;
using namespace ModuleTestLayouts;

// Checks the module model, its files and its arrangement without building a layout. Modules come
// either from PlainModule, purely in memory, or from layout files read by
// CModuleManager::CreateModule. The manager keeps them in a list, and tests reach them by list
// index, which is independent of the module's number; saving writes number, chain and branch
// references, and loading has to bring them back. Arrange turns numbers, chains and the bx and be
// of junctions into placements, rotations, joints and overlap flags, so those are read only after
// it has run.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds a module with a size but no file and no track ends. Chain 0 is the main chain; another
// number makes the module part of a branch, which a junction names in its bx or be.
CModule PlainModule(int number, int chain = 0, int kind = MODULE_STRAIGHT)
{
    CModule m;
    m.Reset();
    m.header.width = 8828;
    m.header.height = 4414;
    m.header.moduleKind = kind;
    // Taken after width and height are set, because the extent comes from them.
    m.placement = m.GetLocalExtent();
    m.number = number;
    m.chain = chain;
    return m;
}

} // namespace ModuleManagerTestHelpers

using namespace ModuleManagerTestHelpers;

// The kind travels as text through a written file and back. Letter case does not matter, and an
// unknown word gives MODULE_NONE, which still has the two ends of a straight module. End 0 is at
// the left edge for each kind; the kind decides where end 1 lies and whether there are four ends.
TEST(ModuleModel, KindTextGivesTheEndsOfItsKind)
{
    ScopedTempDir dir("modkind");
    struct Case {
        const char* text;
        int kind;
        int edgeOfEnd1;
        int endCount;
    } cases[] = {
        {"straight", MODULE_STRAIGHT, MODULE_EDGE_RIGHT, 2},
        {"Corner", MODULE_CORNER, MODULE_EDGE_TOP, 2},
        {"JUNCTION", MODULE_JUNCTION, MODULE_EDGE_RIGHT, 4},
        {"Inside Corner", MODULE_INSIDE_CORNER, MODULE_EDGE_BOTTOM, 2},
        {"roundhouse", MODULE_NONE, MODULE_EDGE_RIGHT, 2},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The counter gives each case a file of its own.
        const CString path = WriteModuleLayout(dir.Path() / ("k" + std::to_string(i++) + ".kzm"), c.text);
        const CModule m = CModuleManager::CreateModule(path, nullptr);
        EXPECT_EQ(m.Kind(), c.kind) << c.text;
        EXPECT_EQ(m.GetEndEdge(0), MODULE_EDGE_LEFT) << c.text;
        EXPECT_EQ(m.GetEndEdge(1), c.edgeOfEnd1) << c.text;
        EXPECT_EQ(m.EndCount(), c.endCount) << c.text;
        EXPECT_EQ(m.GetSize(), CSize(8828, 4414)) << c.text;
        EXPECT_EQ(m.placement, CRect(0, 0, 8828, 4414)) << c.text;
    }
}

TEST(ModuleModel, EndsFindTheirTrackAndTheMouse)
{
    ScopedTempDir dir("modends");
    // The y values are out of order on purpose of the check: the point chosen must depend on
    // position, not on the order in which tracks were made.
    const CString path = WriteModuleLayout(dir.Path() / "Three.kzm", "straight", 8828, 4414, LeftTracks({100, 300, 200}));
    CModule m = CModuleManager::CreateModule(path, nullptr);
    ASSERT_EQ(m.ends[0].trackEnds.size(), 3u);
    // Of the ends at y = 100, 300 and 200, a straight module takes the one with the largest y.
    EXPECT_EQ(m.GetTrackPoint(0), CPoint(100, 300));
    EXPECT_EQ(m.GetTrackPoint(1), CPoint()); // no open track end at the right edge

    // An inside-corner end takes n - 2 (n - 3 for N modules): none of one.
    m.header.moduleKind = MODULE_INSIDE_CORNER;
    // Counted from the largest y down, the ends are 300, 200, 100. With n = 3, index n - 2 is 1,
    // which is y = 200.
    EXPECT_EQ(m.GetTrackPoint(0), CPoint(100, 200));
    m.header.scale = 1;
    // With scale 1 the index is n - 3 = 0, which is y = 300 again.
    EXPECT_EQ(m.GetTrackPoint(0), CPoint(100, 300));

    // Both ends of one short track lie in the band: the one nearer the edge counts.
    const CString shortPath = WriteModuleLayout(dir.Path() / "Short.kzm", "straight", 8828, 4414,
                                                {{CPoint(400, 1000), CPoint(50, 1000)}});
    const CModule shortOne = CModuleManager::CreateModule(shortPath, nullptr);
    // One track gives one entry, not two. The end at x = 50 wins over the one at x = 400.
    ASSERT_EQ(shortOne.ends[0].trackEnds.size(), 1u);
    EXPECT_EQ(shortOne.GetTrackPoint(0), CPoint(50, 1000));

    const CModule plain = PlainModule(1);
    // End 0 of an 8828 x 4414 module sits at the middle of the left edge, (0, 2207). A point 900
    // away still hits it, one 1100 away gives -1, and the same reach applies beyond the right edge
    // for end 1.
    EXPECT_EQ(plain.HitTestEnd(CPoint(-900, 2207)), 0);
    EXPECT_EQ(plain.HitTestEnd(CPoint(-1100, 2207)), -1);
    EXPECT_EQ(plain.HitTestEnd(CPoint(8828 + 900, 2207)), 1);

    // The standard is named anywhere in the path, in any case; a folder
    // merely called N names nothing.
    struct NTrakCase {
        const char* path;
        bool ntrak;
    };
    for (const NTrakCase& c : {NTrakCase{"/data/Layouts/Modules/N/Components/Yard.kzm", false},
                               NTrakCase{"/home/me/ntrak/Yard.kzm", true},
                               NTrakCase{"/home/me/Club/NTRAKCorner.kzm", true},
                               NTrakCase{"C:\\Layouts\\NTrak\\Yard.kzm", true}}) {
        // The path is only text here; no file has to exist for the standard to be told from it.
        CModule n = PlainModule(1);
        n.path = c.path;
        EXPECT_EQ(n.IsNTrak(), c.ntrak) << c.path;
    }
    // An HO inside corner kept under an "ntrak" folder takes the NTrak
    // track point and the NTrak corner grid.
    m.header.scale = 3;
    // The track ends were read earlier and stay in the module, so changing the path changes the
    // standard alone.
    m.path = CString((dir.Path() / "ntrak" / "Three.kzm").string());
    EXPECT_EQ(m.GetTrackPoint(0), CPoint(100, 300));
    const CRect r(0, 0, 8828, 8828);
    EXPECT_EQ(m.GetCornerOutline(r).front(), CPoint(4800, 0));
    // Without the word in the path, the HO corner goes back to index n - 2 and to the smaller
    // corner grid, 2400 instead of 4800. The folders above must be free of the word too, since it
    // counts anywhere in the path.
    m.path = CString((dir.Path() / "club" / "Three.kzm").string());
    EXPECT_EQ(m.GetTrackPoint(0), CPoint(100, 200));
    EXPECT_EQ(m.GetCornerOutline(r).front(), CPoint(2400, 0));
}

TEST(ModuleModel, ChainNumbersAndBranchReferences)
{
    CModuleManager mm;
    // Chain 0 is the main chain, so the first free branch number is 1.
    EXPECT_EQ(mm.NewChainNumber(), 1);
    CModule j = PlainModule(1, 0, MODULE_JUNCTION);
    j.be = 4;
    j.bx = 2;
    mm.AddModule(j);
    mm.AddModule(PlainModule(2, 1));
    mm.AddModule(PlainModule(3, 2));
    mm.AddModule(PlainModule(4, 4));
    mm.AddModule(PlainModule(5, 4));
    // Chains 1, 2 and 4 are in use, so the gap at 3 is filled rather than going on to 5.
    EXPECT_EQ(mm.NewChainNumber(), 3);

    // Starts as false, so a true afterwards must have come from the call. The return value is the
    // junction's list index, here 0.
    bool fromBe = false;
    EXPECT_EQ(mm.FindBranchJunction(4, fromBe), 0);
    EXPECT_TRUE(fromBe);
    // The second module of chain 4 goes: the junction still names the chain.
    mm.DeleteModule(4);
    EXPECT_EQ(mm.GetModule(0).be, 4);
    // Its last module goes: the name goes with it.
    mm.DeleteModule(3);
    // Zero means that no branch is named. The other reference stays, because chain 2 still has its
    // module.
    EXPECT_EQ(mm.GetModule(0).be, 0);
    EXPECT_EQ(mm.GetModule(0).bx, 2);
}

TEST(ModuleFiles, SectionWritesOnlyWhatEachModuleNeeds)
{
    CModuleManager mm;
    CModule a = PlainModule(3);
    a.path = "/deep/folder/A.kzm";
    mm.AddModule(a);
    // The manager holds its own copy, so this change reaches only the second entry; the first is
    // still written without a branch.
    a.chain = 2;
    mm.AddModule(a);
    CModule j = PlainModule(4, 0, MODULE_JUNCTION);
    j.path = "/deep/folder/J.kzm";
    mm.AddModule(j);
    QXElement out;
    // The last argument asks for names only, which drops the folder. A branch appears just for a
    // chain other than 0, while a junction gets bx and be even when both are 0. The same id may
    // occur twice.
    const std::string text = mm.WriteXml(out, "/base/L.kzm", true).ToXmlString().c_str();
    EXPECT_NE(text.find("<module filename=\"A.kzm\" id=\"3\"></module>"), std::string::npos) << text;
    EXPECT_NE(text.find("<module filename=\"A.kzm\" id=\"3\" branch=\"2\"></module>"), std::string::npos) << text;
    EXPECT_NE(text.find("<module filename=\"J.kzm\" id=\"4\" bx=\"0\" be=\"0\"></module>"), std::string::npos)
        << text;
}

TEST(ModuleFiles, NamesOnlySaveIsFoundAgainWhereModulesAreKept)
{
    ScopedTempDir dir("modfind");
    // A data folder of the test's own: the shipped one is never written.
    const fs::path data = dir.Path() / "data";
    ScopedSetting dataFolder(SettingNo::DataDirectory6, data.string().c_str());
    const CString mdef((dir.Path() / "Set.mdef").string());
    // One file in each place that is searched: beside the .mdef, in the folder named after it with
    // "_files", and in the Components folder of the data directory. The names differ, since after
    // a names-only save nothing else tells the modules apart.
    const fs::path places[] = {
        dir.Path() / "Beside.kzm",
        dir.Path() / "Set_files" / "Companion.kzm",
        data / "Layouts" / "Modules" / "N" / "Components" / "Content.kzm",
    };
    CModuleManager mm;
    for (const fs::path& p : places) {
        CModule m = CModuleManager::CreateModule(WriteModuleLayout(p, "junction"), nullptr);
        m.number = 7;
        m.be = 2;
        mm.AddModule(m);
    }
    QXElement out;
    mm.WriteXml(out, mdef, true);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is loaded.
    std::ofstream(mdef.c_str()) << out.ToXmlString().c_str();

    CModuleManager back;
    std::vector<CString> missing;
    ASSERT_TRUE(back.LoadMdefFile(mdef, nullptr, &missing));
    EXPECT_TRUE(missing.empty());
    ASSERT_EQ(back.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The full paths come back, in the saved order, although the file held bare names.
        EXPECT_EQ(fs::path(back.GetModule(i).path.c_str()), places[i]);
        EXPECT_EQ(back.GetModule(i).number, 7);
        EXPECT_EQ(back.GetModule(i).be, 2);
        EXPECT_TRUE(back.GetModule(i).IsJunction());
    }
}

TEST(ModuleFiles, MissingLayoutStaysAndIsSavedBackUnderItsName)
{
    ScopedTempDir dir("modmiss");
    const CString here = WriteModuleLayout(dir.Path() / "Here.kzm", "straight");
    QXElement section;
    // Here.kzm exists and has an id that is no number; the other two name files that do not exist.
    // The last carries junction references although its kind cannot be read from a layout.
    ASSERT_TRUE(section.ParseString("<modules><module filename=\"Here.kzm\" id=\"abc\"/>"
                                    "<module filename=\"Gone\\Away.kzm\" id=\"5\" branch=\"1\"/>"
                                    "<module filename=\"Gone\\Fork.kzm\" id=\"6\" bx=\"2\" be=\"0\"/></modules>"));
    CModuleManager mm;
    std::vector<CString> missing;
    mm.ReadXml(section, CString((dir.Path() / "L.kzm").string()), &missing);
    ASSERT_EQ(mm.GetCount(), 3);
    // An id that is not a number reads as 0, and the module is kept.
    EXPECT_EQ(mm.GetModule(0).number, 0);
    EXPECT_EQ(mm.GetModule(1).GetName(), CString("??"));
    EXPECT_EQ(mm.GetModule(1).chain, 1);
    ASSERT_EQ(missing.size(), 2u);
    // The name is reported as it was written, backslash included, so that the user can recognise
    // it.
    EXPECT_EQ(missing[0], CString("Gone\\Away.kzm"));
    EXPECT_NE(MissingModulesMessage(missing).Find("Gone\\Away.kzm"), -1);

    QXElement out;
    const std::string text = mm.WriteXml(out, CString((dir.Path() / "L.kzm").string()), false)
                                 .ToXmlString()
                                 .c_str();
    // Even without the names-only option the missing module goes out under its original name, with
    // number, chain and references intact. Otherwise saving a layout while a file is absent would
    // lose the entry.
    EXPECT_NE(text.find("filename=\"Gone\\Away.kzm\" id=\"5\" branch=\"1\""), std::string::npos) << text;
    EXPECT_NE(text.find("filename=\"Gone\\Fork.kzm\" id=\"6\" bx=\"2\" be=\"0\""), std::string::npos) << text;
}

TEST(ModuleFiles, MdefWriteIsWholeOrReported)
{
    ScopedTempDir dir("modsave");
    CModuleManager mm;
    CModule m = CModuleManager::CreateModule(WriteModuleLayout(dir.Path() / "A.kzm", "straight"), nullptr);
    m.number = 3;
    mm.AddModule(m);
    const fs::path mdef = dir.Path() / "Set.mdef";
    ASSERT_TRUE(mm.SaveMdefFile(CString(mdef.string())));
    const std::string text = ReadAll(mdef);
    // Searching backward from position 0 can only match at the start, so this tests that the text
    // begins with the declaration and the root element.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<modules", 0), 0u) << text;

    // The larger list makes the text far longer than the file already saved, for the write that
    // has to fail.
    for (int i = 0; i < 200; ++i)
        mm.AddModule(m);
    CString error;
    EXPECT_FALSE(WithFullDisk([&] { return mm.SaveMdefFile(CString(mdef.string()), &error); }));
    // The message names the system's reason.
    EXPECT_EQ(error, "Unable to write the module definition file " + CString(mdef.string()) + ": " +
                         CString(std::strerror(EFBIG)) + ".");
    EXPECT_EQ(ReadAll(mdef), text); // the old file is kept whole

    CString noFolder;
    const CString nowhere((dir.Path() / "none" / "Set.mdef").string());
    // The folder is not created on the way; the write fails and the message carries the system's
    // text for ENOENT.
    EXPECT_FALSE(mm.SaveMdefFile(nowhere, &noFolder));
    EXPECT_EQ(noFolder, "Unable to write the module definition file " + nowhere + ": " +
                            CString(std::strerror(ENOENT)) + ".");
}

TEST(ModuleFiles, FailingMdefChangesNothingAndSaysWhy)
{
    ScopedTempDir dir("modload");
    dir.Write("Empty.mdef", "");
    dir.Write("Broken.mdef", "<modules><module filename=");
    dir.Write("Other.mdef", "<layout name=\"x\"/>");
    CModuleManager mm;
    mm.AddModule(PlainModule(9));
    // Four ways to fail: no file, an empty one, XML cut off in the middle, and sound XML with a
    // different root element.
    for (const char* name : {"Absent.mdef", "Empty.mdef", "Broken.mdef", "Other.mdef"}) {
        CString error;
        EXPECT_FALSE(mm.LoadMdefFile(CString((dir.Path() / name).string()), &error)) << name;
        EXPECT_NE(error.Find(name), -1) << name << ": " << error.c_str();
        // The module added beforehand must survive, so a load may not clear the list until the new
        // content has been read. Its number 9 shows that it is the same one.
        ASSERT_EQ(mm.GetCount(), 1) << name;
        EXPECT_EQ(mm.GetModule(0).number, 9) << name;
    }
}

TEST(ModuleArrange, MainChainGrowsBothWaysFromTheLowestNumber)
{
    CModuleManager mm;
    mm.AddModule(PlainModule(5));
    mm.AddModule(PlainModule(2));
    mm.AddModule(PlainModule(7));
    // Growth starts at index 1, the lowest number. Going forward it adds index 2 on the right,
    // going back it wraps to index 0 on the left. The result begins at x = 0, so the three lie at
    // 0, 8828 and 17656.
    mm.Arrange();
    EXPECT_EQ(mm.GetModule(0).placement, CRect(0, 0, 8828, 4414));
    EXPECT_EQ(mm.GetModule(1).placement, CRect(8828, 0, 17656, 4414));
    EXPECT_EQ(mm.GetModule(2).placement, CRect(17656, 0, 26484, 4414));
    ASSERT_EQ(mm.GetJoints().size(), 2u);
    // Joints are recorded in the order of growth. Kind 1 is a forward step, from end 1 of the one
    // module to end 0 of the next; kind 0, below, is a step backward.
    const ModuleJoint& j0 = mm.GetJoints()[0];
    EXPECT_EQ(j0.a, 1);
    EXPECT_EQ(j0.b, 2);
    EXPECT_EQ(j0.kind, 1);
    EXPECT_EQ(j0.endA, 1);
    EXPECT_EQ(j0.endB, 0);
    const ModuleJoint& j1 = mm.GetJoints()[1];
    EXPECT_EQ(j1.a, 1);
    EXPECT_EQ(j1.b, 0);
    EXPECT_EQ(j1.kind, 0);
    EXPECT_FALSE(mm.HasOverlap());

    // A branch chain no junction names stays at the origin, over the first.
    mm.AddModule(PlainModule(8, 3));
    mm.Arrange();
    // Of two modules in the same place, the one already placed stays unmarked and the later one
    // carries the flag.
    EXPECT_EQ(mm.GetModule(0).flags & MODULE_FLAG_OVERLAPPING, 0u);
    EXPECT_NE(mm.GetModule(3).flags & MODULE_FLAG_OVERLAPPING, 0u);
    EXPECT_TRUE(mm.HasOverlap());
}

TEST(ModuleArrange, CornersTurnTheChainAndBranchesHangFromJunctions)
{
    CModuleManager mm;
    mm.AddModule(PlainModule(1));
    mm.AddModule(PlainModule(2, 0, MODULE_CORNER));
    mm.AddModule(PlainModule(3));
    mm.Arrange();
    // The corner sits right of the first, the next module above it, turned.
    EXPECT_EQ(mm.GetModule(1).rotation, 0);
    EXPECT_EQ(mm.GetModule(1).placement.left, mm.GetModule(0).placement.right);
    // After a corner the chain runs upward. The next module is turned by 270 and shares the
    // corner's right edge, its bottom resting on the corner's top.
    EXPECT_EQ(mm.GetModule(2).rotation, 270);
    EXPECT_EQ(mm.GetModule(2).placement.right, mm.GetModule(1).placement.right);
    EXPECT_EQ(mm.GetModule(2).placement.bottom, mm.GetModule(1).placement.top);
    EXPECT_FALSE(mm.HasOverlap());

    CModuleManager branch;
    CModule j = PlainModule(1, 0, MODULE_JUNCTION);
    // Only bx is set, so the branch hangs from end 3 through a joint of kind 2, and its further
    // modules follow by forward joints.
    j.bx = 1;
    branch.AddModule(j);
    branch.AddModule(PlainModule(2, 1));
    branch.AddModule(PlainModule(3, 1));
    branch.Arrange();
    ASSERT_EQ(branch.GetJoints().size(), 2u);
    EXPECT_EQ(branch.GetJoints()[0].kind, 2);
    EXPECT_EQ(branch.GetJoints()[0].endA, 3);
    EXPECT_EQ(branch.GetJoints()[1].kind, 1);
    EXPECT_EQ(branch.GetModule(1).rotation, 270);
    EXPECT_LE(branch.GetModule(1).placement.bottom, branch.GetModule(0).placement.top);
    EXPECT_FALSE(branch.HasOverlap());
}

TEST(ModuleArrange, InsideCornersTurnDownAndBeBranchesGrowBackward)
{
    CModuleManager mm;
    mm.AddModule(PlainModule(1));
    mm.AddModule(PlainModule(2, 0, MODULE_INSIDE_CORNER));
    mm.AddModule(PlainModule(3));
    mm.Arrange();
    const CRect& corner = mm.GetModule(1).placement;
    EXPECT_EQ(corner.left, mm.GetModule(0).placement.right);
    // An inside corner sends the chain down instead: a turn of 90, the right edges in line and the
    // next module's top at the corner's bottom.
    EXPECT_EQ(mm.GetModule(2).rotation, 90);
    EXPECT_EQ(mm.GetModule(2).placement.right, corner.right);
    EXPECT_EQ(mm.GetModule(2).placement.top, corner.bottom);
    EXPECT_FALSE(mm.HasOverlap());

    CModuleManager branch;
    CModule j = PlainModule(1, 0, MODULE_JUNCTION);
    j.be = 1;
    branch.AddModule(j);
    branch.AddModule(PlainModule(2, 1));
    branch.AddModule(PlainModule(3, 1));
    branch.Arrange();
    ASSERT_EQ(branch.GetJoints().size(), 2u);
    // A be branch starts at end 2 with a joint of kind 3 and goes on with backward joints of kind
    // 0. Its modules are turned by 90, yet they stack upward from the junction.
    EXPECT_EQ(branch.GetJoints()[0].kind, 3);
    EXPECT_EQ(branch.GetJoints()[0].endA, 2);
    EXPECT_EQ(branch.GetJoints()[1].kind, 0);
    EXPECT_EQ(branch.GetModule(1).rotation, 90);
    EXPECT_EQ(branch.GetModule(2).rotation, 90);
    EXPECT_EQ(branch.GetModule(1).placement.bottom, branch.GetModule(0).placement.top);
    EXPECT_EQ(branch.GetModule(2).placement.bottom, branch.GetModule(1).placement.top);
    EXPECT_FALSE(branch.HasOverlap());

    // A second arrangement gives the same result.
    std::vector<CRect> first;
    for (const CModule& m : branch.GetModules())
        first.push_back(m.placement);
    branch.Arrange();
    for (int i = 0; i < branch.GetCount(); ++i)
        EXPECT_EQ(branch.GetModule(i).placement, first[static_cast<size_t>(i)]) << i;
}

TEST(ModuleModel, PlacedPointsGoBackToTheirLocalPlace)
{
    for (const int rotation : {0, 90, 180, 270}) {
        CModule m = PlainModule(1);
        m.rotation = rotation;
        const bool turned = rotation == 90 || rotation == 270;
        // The placement has to agree with the rotation: a quarter turn swaps the sides, so 8828 x
        // 4414 becomes 4414 wide and 8828 high.
        m.placement = turned ? CRect(1000, 500, 1000 + 4414, 500 + 8828) : CRect(1000, 500, 9828, 4914);
        for (const CPoint p : {CPoint(0, 0), CPoint(100, 300), CPoint(8828, 4414)}) {
            const CPoint placed = m.LocalToPlaced(p);
            // PtInRect leaves out the right and bottom edges. The local corners (0, 0) and (8828,
            // 4414) can land exactly there, hence the extra 1.
            EXPECT_TRUE(CRect(m.placement.left, m.placement.top, m.placement.right + 1,
                              m.placement.bottom + 1)
                            .PtInRect(placed))
                << rotation;
            EXPECT_EQ(m.PlacedToLocal(placed), p) << rotation;
        }
        // The left edge's band turns with the module.
        const CRect band = m.GetBand(0);
        // The band is 400 thick across its edge. After a quarter turn the left edge lies
        // horizontally, so the thickness is the height.
        EXPECT_EQ(turned ? band.Height() : band.Width(), 400) << rotation;
    }
    // A junction's top ends take one half of the top edge each.
    const CModule j = PlainModule(1, 0, MODULE_JUNCTION);
    // Both bands reach 200 to either side of the top edge and meet at its middle, x = 4414. End 2
    // has the right half and end 3 the left.
    EXPECT_EQ(j.GetBand(2), CRect(4414, -200, 8828, 200));
    EXPECT_EQ(j.GetBand(3), CRect(0, -200, 4414, 200));
}
