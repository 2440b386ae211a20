// The scenery sheet over the shipped sample, driven as a user would in the
// main window: the scenery tool, a click and a Shift click on two rectangles,
// Scenery Properties, the transparency slider dragged with the mouse,
// Apply and Undo; the sheet looks as recorded.
// VM_WRITE_VIEW_PICTURES=<folder> writes the picture anew.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include <wx/slider.h>
#include <wx/uiaction.h>

#include "doc/DocTestFixture.h"
#include "doc/KZMDoc.h"
#include "doc/SceneryCommands.h"
#include "kit/ColorButton.h"
#include "kit/CommandIds.h"
#include "props/ScnPropsPages.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "ui/PictureCompare.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"

namespace scnpropsscreentest {

namespace fs = std::filesystem;

// The sample's two rectangles of the station: the platform and the
// building on it.
constexpr int kPlatform = 4, kBuilding = 5;
constexpr int kEditSceneryTool = 33121;

class ScnPropsScreenTest : public doctest::DocTest {
protected:
    void TearDown() override
    {
        if (CScnPropsSheet* sheet = FindSceneryPropertiesSheet(doc))
            sheet->Destroy();
        uitest::Settle(100);
        DocTest::TearDown();
    }
    ScnObj* Scn(int id) const { return doc->GetLayout().GetTracks().FindScnObj(id); }
    // A layout point as a point of the screen.
    wxPoint OnScreen(const CPoint& layout) const
    {
        CKZMView& view = *doc->GetFirstView();
        CPoint p = layout;
        view.LogicalToDevice(&p, 1);
        return static_cast<wxWindow*>(view.GetCanvas())->ClientToScreen(wxPoint(p.x, p.y));
    }
    CKZMDoc* doc = nullptr;
};

TEST_F(ScnPropsScreenTest, TransparencyDraggedAppliedAndUndone)
{
    const fs::path p = dir.Path() / "Sample.kzm";
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
    doc = Open(p);
    ASSERT_TRUE(doc);
    CKZMView& view = *doc->GetFirstView();
    view.Activate(true);
    wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(static_cast<wxWindow*>(view.GetCanvas())));
    ASSERT_TRUE(top);
    top->SetPosition(wxPoint(0, 0));
    top->Raise();
    uitest::Settle(300);
    ASSERT_TRUE(Scn(kPlatform) && Scn(kBuilding));
    const int transparency = Scn(kPlatform)->GetStyle().fill.transparency;

    // "Edit Scn" on the tool bar.
    doctest::FrameCommand(kEditSceneryTool);
    uitest::Settle(300);
    view.ZoomToLayoutRect(CRect(3000, 3100, 4600, 4000), false);
    uitest::Settle(500);
    // A click on the platform, a Shift click on the building. The view may
    // take the first click for its focus: the user clicks again.
    wxUIActionSimulator sim;
    auto clickAt = [&](const CPoint& at) {
        EXPECT_TRUE(uitest::WaitUntilPlaced(*doc->GetFirstView()->GetCanvas()));
        sim.MouseMove(OnScreen(at));
        uitest::Settle(200);
        sim.MouseDown();
        uitest::Settle(100);
        sim.MouseUp();
        uitest::Settle(200);
    };
    for (int tries = 0; tries < 3 && !Scn(kPlatform)->IsSelected(); ++tries)
        clickAt(CPoint(3300, 3360));
    ASSERT_TRUE(Scn(kPlatform)->IsSelected());
    sim.KeyDown(WXK_SHIFT);
    uitest::Settle(100);
    clickAt(CPoint(3800, 3610));
    sim.KeyUp(WXK_SHIFT);
    ASSERT_TRUE(uitest::SettleUntil(
        [&] { return Scn(kPlatform)->IsSelected() && Scn(kBuilding)->IsSelected(); }));

    // Scenery > Properties..., for the building under the mouse.
    doctest::FrameCommand(ID_SCN_PROPERTIES);
    CScnPropsSheet* sheet = nullptr;
    ASSERT_TRUE(uitest::SettleUntil(
        [&] { return (sheet = FindSceneryPropertiesSheet(doc)) && sheet->IsShown(); }));
    EXPECT_EQ(sheet->GetWorkingList().GetCount(), 2);
    sheet->SetPosition(wxPoint(60, 80));
    sheet->SetActivePage(&sheet->GetBackgroundPage());
    uitest::Settle(300);

    auto* slider = sheet->GetBackgroundPage().GetDlgItemAs<wxSlider>(1298);
    ASSERT_TRUE(slider);
    ASSERT_TRUE(slider->IsEnabled());
    // From the thumb at the left end to the middle of the track.
    ASSERT_TRUE(uitest::WaitUntilPlaced(*slider));
    const wxRect track = slider->GetScreenRect();
    const int y = track.y + track.height / 2;
    const int thumbX = track.x + 8 + (track.width - 16) * slider->GetValue() / 254;
    sim.MouseMove(wxPoint(thumbX, y));
    uitest::Settle(100);
    sim.MouseDown();
    for (int step = 1; step <= 10; ++step) {
        sim.MouseMove(wxPoint(thumbX + (track.x + track.width / 2 - thumbX) * step / 10, y));
        uitest::Settle(30);
    }
    sim.MouseUp();
    ASSERT_TRUE(uitest::SettleUntil([&] { return sheet->IsModified(); }))
        << "the drag changed nothing";
    const int dragged = slider->GetValue();
    EXPECT_GT(dragged, 60);
    EXPECT_LT(dragged, 200);
    EXPECT_EQ(Scn(kPlatform)->GetStyle().fill.transparency, transparency) << "copies only until Apply";
    uitest::Settle(300);
    uitest::ComparePictureWithFixture(uitest::Shot(*sheet), "scenery_props_dragged");

    wxWindow* apply = sheet->FindWindow(ID_APPLY_NOW);
    ASSERT_TRUE(apply && apply->IsEnabled());
    ASSERT_TRUE(uitest::WaitUntilPlaced(*apply));
    sim.MouseMove(apply->ClientToScreen(wxPoint(apply->GetSize().x / 2, apply->GetSize().y / 2)));
    uitest::Settle(100);
    sim.MouseClick();
    ASSERT_TRUE(uitest::SettleUntil([&] { return !sheet->IsModified(); }));
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), CString("Modify Scenery"));
    for (int id : {kPlatform, kBuilding})
        EXPECT_EQ(Scn(id)->GetStyle().fill.transparency, slider->GetValue()) << id;

    ASSERT_TRUE(doc->UndoTask());
    uitest::Settle(100);
    for (int id : {kPlatform, kBuilding})
        EXPECT_EQ(Scn(id)->GetStyle().fill.transparency, transparency) << id;
}

// The colour buttons of the Background page show their colour alone: the
// patch fills the button's middle, with no text beside it.
TEST_F(ScnPropsScreenTest, ColorButtonsShowTheirPatchWithoutText)
{
    const fs::path p = dir.Path() / "Sample.kzm";
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
    doc = Open(p);
    ASSERT_TRUE(doc);
    CKZMView& view = *doc->GetFirstView();
    view.Activate(true);
    wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(static_cast<wxWindow*>(view.GetCanvas())));
    ASSERT_TRUE(top);
    top->SetPosition(wxPoint(0, 0));
    top->Raise();
    uitest::Settle(300);
    ASSERT_TRUE(Scn(kPlatform));
    doctest::FrameCommand(kEditSceneryTool);
    uitest::Settle(300);
    view.ZoomToLayoutRect(CRect(3000, 3100, 4600, 4000), false);
    uitest::Settle(500);
    // A click on the platform, again while the view takes one for its focus.
    wxUIActionSimulator sim;
    ASSERT_TRUE(uitest::SettleUntil([&] {
        if (Scn(kPlatform)->IsSelected())
            return true;
        if (uitest::WaitUntilPlaced(*view.GetCanvas())) {
            sim.MouseMove(OnScreen(CPoint(3300, 3360)));
            uitest::Settle(200);
            sim.MouseDown();
            uitest::Settle(100);
            sim.MouseUp();
            uitest::Settle(200);
        }
        return Scn(kPlatform)->IsSelected();
    })) << "the platform was never selected";
    doctest::FrameCommand(ID_SCN_PROPERTIES);
    CScnPropsSheet* sheet = nullptr;
    ASSERT_TRUE(uitest::SettleUntil(
        [&] { return (sheet = FindSceneryPropertiesSheet(doc)) && sheet->IsShown(); }));
    sheet->SetActivePage(&sheet->GetBackgroundPage());
    wxWindow& page = sheet->GetBackgroundPage();
    auto* solid = dynamic_cast<CColorButton*>(page.FindWindow(1610));
    ASSERT_TRUE(solid);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*solid));
    uitest::Settle(300);
    const std::vector<std::string> faults = uitest::ReadabilityFaults(*sheet);
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);

    for (int id : {1610, 1609}) {
        SCOPED_TRACE(id);
        auto* button = dynamic_cast<CColorButton*>(page.FindWindow(id));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->GetLabel(), "");
        // The patch is what differs from the button's face beside its border.
        const wxImage shot = uitest::Shot(*button);
        ASSERT_TRUE(shot.IsOk());
        uitest::SaveScreenshot(shot, wxString::Format("scenery_color_button_%d", id));
        const int y = shot.GetHeight() / 2;
        const auto differs = [&](int x) {
            return std::abs(shot.GetRed(x, y) - shot.GetRed(3, y)) > 4 ||
                   std::abs(shot.GetGreen(x, y) - shot.GetGreen(3, y)) > 4 ||
                   std::abs(shot.GetBlue(x, y) - shot.GetBlue(3, y)) > 4;
        };
        int left = shot.GetWidth(), right = -1;
        for (int x = 3; x < shot.GetWidth() - 3; ++x)
            if (differs(x)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        ASSERT_LT(left, right) << "no patch drawn";
        EXPECT_NEAR(left + right, shot.GetWidth() - 1, 4) << "the patch is pushed aside: " << left << ".." << right
                                                            << " of " << shot.GetWidth();
        EXPECT_GE(right - left + 1, shot.GetWidth() - 24);
        // One colour from end to end: no text drawn over or beside it.
        const int cx = shot.GetWidth() / 2;
        int mixed = 0;
        for (int x = left + 2; x <= right - 2; ++x)
            mixed += std::abs(shot.GetRed(x, y) - shot.GetRed(cx, y)) > 8 ||
                     std::abs(shot.GetGreen(x, y) - shot.GetGreen(cx, y)) > 8 ||
                     std::abs(shot.GetBlue(x, y) - shot.GetBlue(cx, y)) > 8;
        EXPECT_EQ(mixed, 0);
    }
}

} // namespace scnpropsscreentest
