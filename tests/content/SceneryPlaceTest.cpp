// Scenery chosen in the scenery chooser lands at the middle of the active
// view as one undo step: a picture as one object, a ".scn" file as all of
// its objects; a file that does not read adds nothing. A scenery file just
// exported from the layout shows in the open chooser.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>

#include "app/KZMApp.h"
#include "common/TempDir.h"
#include "content/ChooserPage.h"
#include "content/ContentPickers.h"
#include "content/FavItemsList.h"
#include "content/NewLayoutFixture.h"
#include "doc/DocTestFixture.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "doc/SceneryCommands.h"
#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "scenery/ObjStyle.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Layout.h"
#include "ui/ScreenGrab.h"
#include "undo/SceneryTasks.h"
#include "view/KZMView.h"
#include "view/KZMViewDrop.h"

namespace sceneryplacetest {

struct SceneryPlaceTest : NewLayoutFixture {
    // The bounds of the objects from the index on.
    CRect BoundsFrom(int first) const
    {
        CRect all;
        const auto& items = doc->GetLayout().GetTracks().GetScenery().Items();
        for (size_t i = static_cast<size_t>(first); i < items.size(); ++i) {
            auto* s = dynamic_cast<ScnObj*>(items[i]);
            EXPECT_NE(s, nullptr);
            if (!s)
                continue;
            EXPECT_TRUE(s->IsSelected());
            CRect b;
            s->GetBounds(b);
            all = i == static_cast<size_t>(first) ? b : (all | b);
        }
        return all;
    }

    ScopedTempDir dir{"scnplace"};
};

TEST_F(SceneryPlaceTest, APictureAndASceneryFileLandAtTheViewCentreAsOneStep)
{
    wxImage picture(40, 20);
    picture.SetRGB(wxRect(0, 0, 40, 20), 200, 20, 20);
    ASSERT_TRUE(picture.SaveFile((dir.Path() / "Shed.png").string(), wxBITMAP_TYPE_PNG));
    const struct {
        CString path;
        int objects;
    } cases[] = {{(dir.Path() / "Shed.png").string().c_str(), 1},
                 {VM_FIXTURES_DIR "/scenery/barn-yard.scn", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.c_str());
        const int before = SceneryCount();
        const CPoint centre = view->GetVisibleRect().CenterPoint();
        ASSERT_TRUE(PlaceSceneryInView(c.path));
        ASSERT_EQ(SceneryCount(), before + c.objects);
        const CPoint placed = BoundsFrom(before).CenterPoint();
        EXPECT_NEAR(placed.x, centre.x, 2);
        EXPECT_NEAR(placed.y, centre.y, 2);
        EXPECT_TRUE(doc->IsModified());
        // One undo takes the whole file away, one redo brings it back.
        ASSERT_TRUE(doc->UndoTask());
        EXPECT_EQ(SceneryCount(), before);
        // Undoing the only step brings back the unchanged document.
        if (before == 0) {
            EXPECT_FALSE(doc->IsModified());
        }
        ASSERT_TRUE(doc->RedoTask());
        EXPECT_EQ(SceneryCount(), before + c.objects);
    }
}

TEST_F(SceneryPlaceTest, TheViewMessageAddsFilesAtItsPointAndAFileThatDoesNotReadAddsNothing)
{
    ScnDropRecord drop;
    drop.point = CPoint(2000, 1500);
    drop.paths.push_back(VM_FIXTURES_DIR "/scenery/barn-yard.scn");
    wxCommandEvent message(VM_EVT_ADD_SCENERY_FILES);
    message.SetClientData(&drop);
    view->ProcessEvent(message);
    ASSERT_EQ(SceneryCount(), 3);
    const CPoint placed = BoundsFrom(0).CenterPoint();
    EXPECT_NEAR(placed.x, 2000, 2);
    EXPECT_NEAR(placed.y, 1500, 2);

    // The earlier objects are no longer selected; a broken file leaves no
    // undo step behind.
    ScnDropRecord broken;
    broken.point = CPoint(100, 100);
    broken.paths.push_back(VM_FIXTURES_DIR "/scenery/truncated.scn");
    EXPECT_FALSE(view->AddSceneryFiles(broken));
    EXPECT_EQ(SceneryCount(), 3);
    for (CObj* obj : doc->GetLayout().GetTracks().GetScenery().Items())
        EXPECT_FALSE(dynamic_cast<ScnObj*>(obj)->IsSelected());
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(SceneryCount(), 0);
}

// The Save dialog of the export, answered with one path.
struct ExportPathAnswer : IFolderBrowser {
    explicit ExportPathAnswer(CString answer)
        : path(std::move(answer)), previous(GetFolderBrowser())
    {
        SetFolderBrowser(this);
    }
    ~ExportPathAnswer() override { SetFolderBrowser(previous); }
    CString BrowseForFolder(const char*, const char*) override { return CString(); }
    CString AskFileName(const char*, const char*, const char*, bool) override { return path; }
    CString path;
    IFolderBrowser* previous;
};

TEST_F(SceneryPlaceTest, ASceneryFileJustExportedShowsSelectedInTheOpenChooser)
{
    view->Activate(true);
    Tracks& tracks = doc->GetLayout().GetTracks();
    auto* shed = dynamic_cast<ScnObj*>(
        tracks.GetScenery().GetAt(tracks.NewScnObj(CRect(100, 100, 400, 300), SCN_RECT)));
    ASSERT_NE(shed, nullptr);
    shed->Select();

    // The chooser as its tool-bar button opens it.
    doctest::FrameCommand(ID_SCN_CHOOSER);
    CChooserSheet* chooser = nullptr;
    ASSERT_TRUE(uitest::SettleUntil([&] {
        chooser = GetOpenChooser();
        return chooser && chooser->GetItemKind() == "Scenery" && chooser->IsShown();
    }));
    wxListCtrl& list = *chooser->GetLocalPage().GetList();

    // Into a folder of its own below the Scenery folder, new to the chooser.
    const std::filesystem::path folder =
        std::filesystem::path(GetSceneryFolder().c_str()) / "Exported here";
    std::filesystem::create_directories(folder);
    const CString written = (folder / "Shed.scn").string().c_str();
    ExportPathAnswer answer(written);
    doctest::FrameCommand(ID_SAVE_SCN_FILE);
    ASSERT_TRUE(std::filesystem::exists(written.str()));

    const auto shownSelected = [&] {
        for (const FavItem* item : chooser->GetLocalPage().GetSelectedListItems())
            if (ToInternalSeparators(item->path).CompareNoCase(ToInternalSeparators(written)) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(uitest::SettleUntil(shownSelected)) << list.GetItemCount() << " rows";
    // The new folder joined the tree and is the one shown.
    wxTreeCtrl& tree = *chooser->GetLocalPage().GetTree();
    ASSERT_TRUE(tree.GetSelection().IsOk());
    EXPECT_EQ(tree.GetItemText(tree.GetSelection()), "Exported here");
    uitest::SaveScreenshot(uitest::Shot(*chooser), "scenery_chooser_exported_file");
    chooser->Destroy();
    uitest::Settle(200);
    std::filesystem::remove_all(folder);
}

} // namespace sceneryplacetest
