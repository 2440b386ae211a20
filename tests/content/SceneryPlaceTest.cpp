// Scenery chosen in the scenery chooser lands at the middle of the active
// view as one undo step: a picture as one object, a ".scn" file as all of
// its objects; a file that does not read adds nothing.
#include <gtest/gtest.h>

#include <wx/image.h>

#include "app/KZMApp.h"
#include "common/TempDir.h"
#include "content/NewLayoutFixture.h"
#include "content/ContentPickers.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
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

} // namespace sceneryplacetest
