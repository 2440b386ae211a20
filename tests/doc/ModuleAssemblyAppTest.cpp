// The Module Manager's OK as the application serves it: the document's
// layout replaced by the assembled modules, an open module layout left as
// it is.
#include "DocTestFixture.h"

#include "app/AppLayoutCommandServices.h"
#include "doc/LayoutCommands.h"
#include "foundation/Settings.h"
#include "modules/ModuleManager.h"
#include "modules/ModuleTestLayouts.h"
#include "track/Track.h"
#include "undo/TaskMgr.h"

namespace doctest {

namespace module_assembly_app_test {

using ModuleTestLayouts::WriteModuleLayout;

// Assembles two module files into the active document through AppLayoutCommandServices and checks
// the new layout along with what has to stay as it was. Module B is first opened as a document of
// its own, so the build runs while one of its sources is open. The other document then gets both
// modules, arranges them and is rebuilt in place.
class ModuleAssemblyAppTest : public DocTest {};

TEST_F(ModuleAssemblyAppTest, AssemblyReplacesTheLayoutAndLeavesOpenModulesAlone)
{
    // A's track stops 100 short of the right edge (8828 - 8728), and B's starts 100 in from its
    // left edge.
    const CString a = WriteModuleLayout(dir.Path() / "A.kzm", "straight", 8828, 4414,
                                        {{CPoint(3000, 2000), CPoint(8728, 2000)}});
    const CString b = WriteModuleLayout(dir.Path() / "B.kzm", "straight", 8828, 4414,
                                        {{CPoint(100, 2000), CPoint(3000, 2000)}});
    CKZMDoc* open = Open(fs::path(b.c_str()));
    ASSERT_NE(open, nullptr);
    const int openTracks = open->GetLayout().GetTracks().GetTrackList().GetCount();

    CKZMDoc* doc = OpenActive("modular");
    ASSERT_NE(doc, nullptr);
    doc->GetModules().AddModule(CModuleManager::CreateModule(a, nullptr));
    doc->GetModules().AddModule(CModuleManager::CreateModule(b, nullptr));
    doc->GetModules().GetModule(1).number = 2;
    doc->GetModules().Arrange();
    // Switched on beforehand so that the check after the build can tell whether the assembly left
    // it on.
    GetSettings().SetBool(SettingNo::AutoTrackCheck, true);

    AppLayoutCommandServices().BuildLayoutFromModules(*doc);
    Pump();

    const Layout& layout = doc->GetLayout();
    EXPECT_EQ(layout.GetWidth(), 2 * 8828);
    ASSERT_EQ(layout.GetTracks().GetTrackList().GetCount(), 3);
    // B is placed 8828 to the right, so its track starts at 8928 while A's ends at 8728; the third
    // track bridges the 200 between them.
    EXPECT_EQ(dynamic_cast<const Track*>(layout.GetTracks().GetTrackList().GetAt(2))->GetLength(), 200);
    EXPECT_TRUE(doc->IsModified());
    // The replacement counts as a modification but leaves no undo step.
    EXPECT_FALSE(doc->GetTaskMgr().CanUndo());
    EXPECT_TRUE(GetSettings().GetBool(SettingNo::AutoTrackCheck));

    // The module's own document is still open, undecorated and unchanged.
    const std::vector<CKZMDoc*> docs = CKZMDoc::GetOpenDocuments();
    // The pointer is looked up in the list before it is used again, because it would dangle if the
    // build had closed that document.
    ASSERT_NE(std::find(docs.begin(), docs.end(), open), docs.end());
    EXPECT_EQ(open->GetLayout().GetTracks().GetTrackList().GetCount(), openTracks);
    EXPECT_EQ(open->GetLayout().GetTracks().GetScenery().GetCount(), 0);
    EXPECT_FALSE(open->IsModified());
    GetSettings().SetBool(SettingNo::AutoTrackCheck, false);
}

} // namespace module_assembly_app_test

} // namespace doctest
