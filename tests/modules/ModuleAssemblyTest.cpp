// The assembly of a modular layout from module layout files: decorations,
// placement and the tracks joining facing ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ModuleTestLayouts.h"
#include "common/TempDir.h"
#include "foundation/Settings.h"
#include "modules/ModMgrSettings.h"
#include "modules/ModuleManager.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace ModuleAssemblyTestHelpers {

namespace fs = std::filesystem;
using namespace ModuleTestLayouts;

// Assembles a modular layout from files and checks what comes out. Each test but the last part of
// one writes module layouts into its own temporary folder, loads them, has a CModuleManager
// arrange and build them into a Layout, and then looks at the tracks, junctions and scenery in it.
// The helpers rely on one another in that order: LoadedModule reads a file and sets the number and
// chain that arranging needs, Assemble runs the manager, and TracksOf and CountOpenEnds read the
// result. Several tests index the track list, counting on module tracks first, in module order,
// and joining tracks after them.
CModule LoadedModule(const CString& path, int number, int chain = 0)
{
    CModule m = CModuleManager::CreateModule(path, nullptr);
    m.number = number;
    m.chain = chain;
    return m;
}

// The modules in list order, arranged and assembled into the layout.
CModuleManager Assemble(Layout& layout, const std::vector<CModule>& modules,
                        const ModMgrSettings& settings = ModMgrSettings())
{
    CModuleManager mm;
    for (const CModule& m : modules)
        mm.AddModule(m);
    // Arranging works out the placements, rotations, joints and overlap flags, so it has to run
    // before the layout is built. The manager is returned so that a test can compare those values
    // with the layout.
    mm.Arrange();
    mm.BuildLayout(layout, settings);
    return mm;
}

// The list holds CObj pointers, and the cast drops whatever is not a Track. The pointers returned
// still belong to the layout, so they are good only while it lives and its track list is
// unchanged.
std::vector<const Track*> TracksOf(const Layout& layout)
{
    std::vector<const Track*> out;
    for (const CObj* obj : layout.GetTracks().GetTrackList().Items())
        if (const auto* t = dynamic_cast<const Track*>(obj))
            out.push_back(t);
    return out;
}

// A junction with a single link is a track end that joins nothing. Two separate tracks give four
// such ends; one joining track between them uses up two and leaves 2.
int CountOpenEnds(const Layout& layout)
{
    int n = 0;
    for (const CObj* obj : layout.GetTracks().GetJxnList().Items())
        if (const auto* j = dynamic_cast<const Jxn*>(obj); j && j->GetLinkCount() == 1)
            ++n;
    return n;
}

// Binary mode keeps line endings as they are, so two reads of a file compare byte for byte.
std::string ReadBytes(const CString& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace ModuleAssemblyTestHelpers

using namespace ModuleAssemblyTestHelpers;

// The facing ends lie 60 from the shared edge at x = 8828, at 8768 and 8888. Both are expected at
// 100 from it instead, at 8728 and 8928, which leaves exactly 200 for the joining track.
TEST(ModuleAssembly, EndNearTheEdgeIsPulledInAndJoinedBy200)
{
    ScopedTempDir dir("asmpull");
    const CString a = WriteModuleLayout(dir.Path() / "A.kzm", "straight", 8828, 4414,
                                        {{CPoint(3000, 2000), CPoint(8828 - 60, 2000)}});
    const CString b = WriteModuleLayout(dir.Path() / "B.kzm", "straight", 8828, 4414,
                                        {{CPoint(60, 2000), CPoint(3000, 2000)}});
    // Taken before assembly, for the comparison at the end: the ends are moved in the assembled
    // layout, not in the module's file.
    const std::string before = ReadBytes(a);
    Layout layout;
    Assemble(layout, {LoadedModule(a, 1), LoadedModule(b, 2)});

    EXPECT_EQ(layout.GetWidth(), 2 * 8828);
    EXPECT_EQ(layout.GetHeight(), 4414);
    const std::vector<const Track*> tracks = TracksOf(layout);
    // Two module tracks and one joining track. This must hold before the last track can be taken
    // as the joining one.
    ASSERT_EQ(tracks.size(), 3u);
    const Track* joining = tracks.back();
    EXPECT_EQ(joining->GetLength(), 200);
    EXPECT_EQ(joining->GetEndPoint(0), CPoint(8828 - 100, 2000));
    EXPECT_EQ(joining->GetEndPoint(1), CPoint(8828 + 100, 2000));
    EXPECT_EQ(CountOpenEnds(layout), 2);
    // The module layouts are read, never written.
    EXPECT_EQ(ReadBytes(a), before);
}

TEST(ModuleAssembly, EndsJoinOnlyWhenCloseAlongTheEdge)
{
    // The reference tracks (the lower ones) are aligned; the upper ones
    // stay as far apart as their modules place them.
    const struct {
        // Offset of B's second track along the shared edge. At 25 the pair still joins, at 26 it
        // no longer does, and the pair at y = 1000 joins in each case.
        int apart;
        size_t joins;
    } cases[] = {{0, 2}, {20, 2}, {25, 2}, {26, 1}, {400, 1}};
    for (const auto& c : cases) {
        ScopedTempDir dir("asmapart");
        const CString a = WriteModuleLayout(
            dir.Path() / "A.kzm", "straight", 8828, 4414,
            {{CPoint(3000, 1000), CPoint(8728, 1000)}, {CPoint(3000, 3000), CPoint(8728, 3000)}});
        const CString b = WriteModuleLayout(
            dir.Path() / "B.kzm", "straight", 8828, 4414,
            {{CPoint(100, 1000), CPoint(3000, 1000)},
             {CPoint(100, 3000 + c.apart), CPoint(3000, 3000 + c.apart)}});
        Layout layout;
        Assemble(layout, {LoadedModule(a, 1), LoadedModule(b, 2)});
        EXPECT_EQ(TracksOf(layout).size(), 4 + c.joins) << c.apart;
        // Each module brings two tracks, so joining tracks start at index 4. With 200 across the
        // edge and 25 along it, the longest expected one is about 202.
        for (size_t i = 4; i < TracksOf(layout).size(); ++i)
            EXPECT_LT(TracksOf(layout)[i]->GetLength(), 226) << c.apart;
    }
}

TEST(ModuleAssembly, TurnedModulesJoinAroundACorner)
{
    ScopedTempDir dir("asmcorner");
    const CString straight = WriteModuleLayout(dir.Path() / "S.kzm", "straight", 8828, 4414,
                                               {{CPoint(100, 2200), CPoint(8728, 2200)}});
    const CString corner = WriteModuleLayout(dir.Path() / "C.kzm", "corner", 4414, 4414,
                                             {{CPoint(100, 2200), CPoint(2200, 100)}});
    Layout layout;
    // The manager is kept because the placement read below is a reference into it. The same
    // straight file serves as the first and the third module.
    const CModuleManager mm =
        Assemble(layout, {LoadedModule(straight, 1), LoadedModule(corner, 2), LoadedModule(straight, 3)});
    ASSERT_EQ(mm.GetModule(2).rotation, 270);
    ASSERT_FALSE(mm.HasOverlap());
    // Three module tracks and two joining ones: only the chain's own two
    // ends stay open, the turned module's track runs upward.
    EXPECT_EQ(TracksOf(layout).size(), 5u);
    EXPECT_EQ(CountOpenEnds(layout), 2);
    const CRect& top = mm.GetModule(2).placement;
    // Index 2 is the third module's track, as the module tracks come in list order. Its equal x
    // values show that the horizontal track of the file was turned upright by the rotation of 270.
    const Track* turned = TracksOf(layout)[2];
    EXPECT_EQ(turned->GetEndPoint(0).x, turned->GetEndPoint(1).x);
    EXPECT_TRUE(top.PtInRect(turned->GetEndPoint(0)));
}

TEST(ModuleAssembly, OverlappingAndUnreadableModulesAreLeftOut)
{
    ScopedTempDir dir("asmover");
    const CString a = WriteModuleLayout(dir.Path() / "A.kzm", "straight", 8828, 4414,
                                        {{CPoint(100, 2000), CPoint(8728, 2000)}});
    // Two tracks here against one in A, so the total would give away this module if it were
    // assembled after all.
    const CString other = WriteModuleLayout(dir.Path() / "O.kzm", "straight", 8828, 4414,
                                            {{CPoint(100, 2000), CPoint(4000, 2000)},
                                             {CPoint(4000, 2000), CPoint(8728, 2000)}});
    // No such file exists, so the size is filled in by hand. The module then takes its place in
    // the main chain after the first one, but has no tracks to offer.
    CModule gone = LoadedModule(CString((dir.Path() / "Gone.kzm").string()), 3);
    gone.header.width = 8828;
    gone.header.height = 4414;
    Layout layout;
    // A branch no junction names lies over the first module.
    const CModuleManager mm = Assemble(layout, {LoadedModule(a, 1), LoadedModule(other, 2, 5), gone});
    ASSERT_NE(mm.GetModule(1).flags & MODULE_FLAG_OVERLAPPING, 0u);
    // The one track is A's, and both its ends are open: nothing was joined to the module without a
    // file.
    EXPECT_EQ(TracksOf(layout).size(), 1u);
    EXPECT_EQ(CountOpenEnds(layout), 2);
}

TEST(ModuleAssembly, DecorationsFollowTheDisplayItems)
{
    ScopedTempDir dir("asmdeco");
    const CString straight = WriteModuleLayout(dir.Path() / "Yard.kzm", "straight");
    const CString corner = WriteModuleLayout(dir.Path() / "Bend.kzm", "corner", 4414, 4414);
    const struct {
        // Settings text of key=value pairs split by a bar. On a straight module afb=0 keeps the
        // closed frame but with line width 0, even with afw=7 beside it; on a corner it removes
        // all six lines.
        const char* settings;
        bool corner;
        int lines;       // two-point frame lines of a corner
        int frames;      // closed frame objects
        int frameWidth;  // their line width
        bool label;
    } cases[] = {
        {"", false, 0, 1, 2, true},
        {"alb=0", false, 0, 1, 2, false},
        {"afb=0|afw=7", false, 0, 1, 0, true},
        {"", true, 6, 0, 0, true},
        {"afb=0", true, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        ModMgrSettings settings;
        settings.InitAtStartup(c.settings);
        Layout layout;
        Assemble(layout, {LoadedModule(c.corner ? corner : straight, 1)}, settings);
        int lines = 0, frames = 0, labels = 0;
        for (const CObj* obj : layout.GetTracks().GetScenery().Items()) {
            const auto* s = dynamic_cast<const ScnObj*>(obj);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->GetLayer(), 1);
            const auto* poly = dynamic_cast<const PolyObj*>(s);
            // Text is sorted out first, then open polygons; whatever is left counts as a frame. An
            // unexpected object therefore upsets the frame count instead of passing unnoticed.
            if (s->GetKind() == SCN_TEXT) {
                ++labels;
                // The label shows the layout's name, which WriteModuleLayout makes from "Module "
                // and the file's stem.
                EXPECT_EQ(s->GetText(), CString(c.corner ? "Module Bend" : "Module Yard"));
                EXPECT_EQ(s->GetStyle().font, CString("440,900,1,0,Arial Black"));
                EXPECT_EQ(s->GetStyle().txtcolor, RGB(255, 66, 0));
            } else if (poly && !poly->IsClosed()) {
                ++lines;
            } else {
                ++frames;
                EXPECT_EQ(s->GetStyle().lineWidth, c.frameWidth) << c.settings;
                EXPECT_EQ(s->GetStyle().line.color, RGB(128, 128, 128)) << c.settings;
            }
        }
        EXPECT_EQ(lines, c.lines) << c.settings << " corner " << c.corner;
        EXPECT_EQ(frames, c.frames) << c.settings << " corner " << c.corner;
        EXPECT_EQ(labels, c.label ? 1 : 0) << c.settings << " corner " << c.corner;
    }
}

TEST(ModuleAssembly, BackgroundPictureGoesOnTheFrameOnlyWhenItCoversTheModule)
{
    ScopedTempDir dir("asmpic");
    dir.Write("Pic.png", "not read here");
    const struct {
        CPoint origin;
        CSize size;
        // A picture of 8828 x 4414 at the origin fills the frame itself, giving frame and label.
        // One that covers less becomes an object of its own, giving three.
        size_t objects; // frame, picture object when apart, label
    } cases[] = {{{0, 0}, {8828, 4414}, 2}, {{500, 0}, {4000, 4414}, 3}};
    for (const auto& c : cases) {
        const fs::path file = dir.Path() / "M.kzm";
        WriteModuleLayout(file, "straight");
        Layout source;
        {
            // The file is read back, given a background and saved again, because WriteModuleLayout
            // has no way to set one.
            CModule reader(CString(file.string()));
            ASSERT_TRUE(reader.ReadLayout(source));
        }
        source.SetBackgroundPath(CString((dir.Path() / "Pic.png").string()));
        source.SetBackgroundOrigin(c.origin);
        source.SetBackgroundSize(c.size);
        ASSERT_TRUE(SaveLayoutFile(source, CString(file.string())));

        Layout layout;
        Assemble(layout, {LoadedModule(CString(file.string()), 1)});
        const ScnObjList& scenery = layout.GetTracks().GetScenery();
        ASSERT_EQ(static_cast<size_t>(scenery.GetCount()), c.objects);
        const auto* first = dynamic_cast<const ScnObj*>(scenery.GetAt(0));
        const auto* second = dynamic_cast<const ScnObj*>(scenery.GetAt(1));
        ASSERT_TRUE(first && second);
        // True in both cases: the first object is either the frame filled with the picture or the
        // separate picture object.
        EXPECT_TRUE(first->HasBitmapFill());
        if (c.objects == 3) {
            // The picture lies beneath the frame, which has no picture.
            EXPECT_EQ(first->rect, CRect(500, 0, 4500, 4414));
            EXPECT_FALSE(second->HasBitmapFill());
            EXPECT_EQ(second->GetStyle().lineWidth, 2);
        }
    }
}

TEST(ModuleAssembly, TrackCheckSettingKeepsItsValue)
{
    ScopedTempDir dir("asmsetting");
    const CString a = WriteModuleLayout(dir.Path() / "A.kzm", "straight", 8828, 4414,
                                        {{CPoint(100, 2000), CPoint(8728, 2000)}});
    Settings& settings = GetSettings();
    // The setting is global to the program, so its text is kept here and put back after the loop
    // for the tests that follow.
    const CString kept = settings[SettingNo::AutoTrackCheck].value;
    for (const bool on : {true, false}) {
        settings.SetBool(SettingNo::AutoTrackCheck, on);
        Layout layout;
        // One file used as two modules: two tracks plus the joining one make 3, whether the
        // setting is on or off.
        Assemble(layout, {LoadedModule(a, 1), LoadedModule(a, 2)});
        EXPECT_EQ(settings.GetBool(SettingNo::AutoTrackCheck), on);
        EXPECT_EQ(TracksOf(layout).size(), 3u);
    }
    settings[SettingNo::AutoTrackCheck].value = kept;

    // No modules: the layout is left as it is.
    Layout untouched;
    untouched.SetWidth(1234);
    // With an empty manager the width of 1234 has to survive, so building must not reset the
    // layout before it knows there are modules.
    CModuleManager().BuildLayout(untouched, ModMgrSettings());
    EXPECT_EQ(untouched.GetWidth(), 1234);
}
