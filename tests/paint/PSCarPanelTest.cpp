// The Paint Shop's car panel: drawing a new decal (a click alone makes
// none; a drag opens its properties), moving, copying with Ctrl, Shift on
// small and large decals, the hit rules, locked corners and nudging.
#include <gtest/gtest.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <wx/choice.h>
#include <wx/menu.h>

#include "kit/ModalRun.h"
#include "kit/PopupTracking.h"
#include "ui/ReadableCheck.h"
#include "paint/DecalPropsDlg.h"
#include "paint/PaintShopFixture.h"

using namespace painttest;

namespace ps_car_panel_test {

class PSCarPanelTest : public PaintShopTest {
protected:
    void SetUp() override
    {
        PaintShopTest::SetUp();
        shop = OpenShop();
        ASSERT_TRUE(shop);
        panel = shop->GetPanel();
        ASSERT_TRUE(panel && panel->HasPicture());
        ASSERT_FALSE(panel->GetPlacement().IsRectEmpty());
    }
    // A decal at an image rectangle, appended.
    Decal& AddDecal(const CRect& imageRect, bool locked = false)
    {
        Decal d;
        d.kind = DecalSolid;
        d.colour = RGB(0, 255, 0);
        d.rect = imageRect;
        d.lockShape = locked;
        panel->decals.push_back(d);
        return panel->decals.back();
    }
    CPoint CentreOf(const CRect& imageRect) const { return panel->ImageRectToPanel(imageRect).CenterPoint(); }
    void Drag(const CPoint& from, const CPoint& to, bool ctrl = false, bool shift = false)
    {
        panel->MouseDown(from, ctrl, shift);
        panel->MouseMove(to);
        panel->MouseUp();
    }

    CPaintShopDlg* shop = nullptr;
    CPSCarPanel* panel = nullptr;
};

TEST_F(PSCarPanelTest, AClickAloneMakesNoDecal)
{
    const CPoint p = CentreOf(CRect(5, 5, 6, 6));
    Drag(p, p);
    EXPECT_TRUE(panel->decals.empty());
    EXPECT_EQ(shop->modified, 0);
}

TEST_F(PSCarPanelTest, ADragOpensThePropertiesOfTheNewDecal)
{
    const CPoint from = CentreOf(CRect(5, 5, 6, 6));
    ScriptedDialogs dialogs;
    dialogs.Answer([](wxDialog& d) {
        EXPECT_EQ(d.GetTitle(), wxString("Decal Properties"));
        ClickButton(d, IDOK);
    });
    Drag(from, from + CPoint(50, 30));
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    ASSERT_EQ(panel->decals.size(), 1u);
    const Decal& made = panel->decals[0];
    EXPECT_EQ(made.kind, DecalSolid);
    EXPECT_EQ(made.colour, RGB(255, 255, 255));
    EXPECT_NEAR(panel->ImageRectToPanel(made.rect).Width(), 50, 10); // in whole image pixels
    EXPECT_EQ(shop->modified, 1);
    EXPECT_TRUE(shop->GetHistory().CanUndo());

    // Cancel takes the new decal away again.
    dialogs.Answer([](wxDialog& d) { ClickButton(d, IDCANCEL); });
    const CPoint elsewhere = CentreOf(CRect(25, 12, 26, 13));
    Drag(elsewhere, elsewhere + CPoint(50, 30));
    EXPECT_EQ(panel->decals.size(), 1u);
}

TEST_F(PSCarPanelTest, MoveAndCtrlCopy)
{
    AddDecal(CRect(5, 5, 15, 12));
    const CPoint inside = CentreOf(CRect(5, 5, 15, 12));
    // 29 panel pixels are 3 image pixels.
    Drag(inside, inside + CPoint(29, 0));
    ASSERT_EQ(panel->decals.size(), 1u);
    EXPECT_EQ(panel->decals[0].rect, CRect(8, 5, 18, 12));
    EXPECT_EQ(shop->modified, 1);

    const CPoint moved = CentreOf(CRect(8, 5, 18, 12));
    Drag(moved, moved + CPoint(0, 29), true);
    ASSERT_EQ(panel->decals.size(), 2u);
    EXPECT_EQ(panel->decals[0].rect, CRect(8, 5, 18, 12)); // left in place
    EXPECT_EQ(panel->decals[1].rect, CRect(8, 8, 18, 15)); // the copy, on top
}

TEST_F(PSCarPanelTest, ShiftMovesSmallDecalsAndDrawsOverLargeOnes)
{
    AddDecal(CRect(2, 2, 30, 18));  // large
    AddDecal(CRect(33, 5, 34, 6));  // below 20 panel pixels
    const CPoint small = CentreOf(CRect(33, 5, 34, 6));
    EXPECT_EQ(panel->HitTest(small, true).part, PS_HIT_MOVE);
    Drag(small, small + CPoint(0, 29), false, true);
    // Moved down, and grown to the two pixels a decal keeps at least.
    const CRect r = panel->decals[1].rect;
    EXPECT_GE(r.top, 7);
    EXPECT_EQ(r.CenterPoint().x, 33);
    EXPECT_GE(r.Width(), 2);

    // On the large one Shift starts a new decal on top of it.
    ScriptedDialogs dialogs;
    dialogs.Answer([](wxDialog& d) { ClickButton(d, IDOK); });
    const CPoint large = CentreOf(CRect(10, 8, 11, 9));
    EXPECT_EQ(panel->HitTest(large, true).index, -1);
    Drag(large, large + CPoint(40, 40), false, true);
    ASSERT_EQ(panel->decals.size(), 3u);
    EXPECT_EQ(panel->decals[0].rect, CRect(2, 2, 30, 18));
}

TEST_F(PSCarPanelTest, HitRules)
{
    AddDecal(CRect(12, 8, 16, 12));                // lower, lying inside the upper one
    AddDecal(CRect(2, 2, 30, 18), true);           // upper, proportions locked
    EXPECT_EQ(panel->HitTest(CentreOf(CRect(12, 8, 16, 12)), false).index, 0);
    EXPECT_EQ(panel->HitTest(CentreOf(CRect(4, 4, 5, 5)), false).index, 1);
    // A locked decal has corners but no edge bands.
    const CRect upper = panel->ImageRectToPanel(CRect(2, 2, 30, 18));
    EXPECT_EQ(panel->HitTest(CPoint(upper.right, upper.bottom), false).part, PS_HIT_BOTTOM_RIGHT);
    EXPECT_EQ(panel->HitTest(CPoint(upper.CenterPoint().x, upper.bottom - 1), false).part, PS_HIT_MOVE);
    panel->decals[1].lockShape = false;
    EXPECT_EQ(panel->HitTest(CPoint(upper.CenterPoint().x, upper.bottom - 1), false).part, PS_HIT_BOTTOM);
    panel->decals[1].lockShape = true;
    // Its corner keeps the proportions: 28 x 16 widened to 38 grows to 22 high.
    panel->decals.erase(panel->decals.begin());
    Drag(CPoint(upper.right, upper.bottom), CPoint(upper.right + 96, upper.bottom + 3));
    const CRect r = panel->decals[0].rect;
    EXPECT_EQ(r.Width(), 38);
    EXPECT_NEAR(r.Height(), 22, 1);
}

TEST_F(PSCarPanelTest, ArrowsNudgeTheDecalUnderTheMouse)
{
    AddDecal(CRect(5, 5, 15, 12));
    const CPoint inside = CentreOf(CRect(5, 5, 15, 12));
    EXPECT_TRUE(panel->Nudge(inside, 1, 0));
    EXPECT_TRUE(panel->Nudge(inside, 0, -1));
    EXPECT_EQ(panel->decals[0].rect, CRect(6, 4, 16, 11));
    EXPECT_EQ(shop->modified, 1);
    EXPECT_FALSE(panel->Nudge(CentreOf(CRect(35, 17, 36, 18)), 1, 0));
}

TEST_F(PSCarPanelTest, AnInsideOutResizeIsNormalised)
{
    AddDecal(CRect(10, 5, 20, 12));
    const CRect shown = panel->ImageRectToPanel(CRect(10, 5, 20, 12));
    // The bottom edge dragged onto the top edge: two pixels high at the end.
    Drag(CPoint(shown.CenterPoint().x, shown.bottom), CPoint(shown.CenterPoint().x, shown.top));
    const CRect r = panel->decals[0].rect;
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.Height(), 2);
}

TEST_F(PSCarPanelTest, DroppedFilesBecomeDecalsOfTheDropKind)
{
    const std::filesystem::path file = dir.Path() / "logo.png";
    wxImage logo(20, 10);
    ASSERT_TRUE(logo.SaveFile(file.string(), wxBITMAP_TYPE_PNG));
    wxArrayString files;
    files.Add(wxString::FromUTF8(file.string()));
    const CPoint at = CentreOf(CRect(20, 10, 21, 11));
    for (const char* transparent : {"0", "1"}) {
        ScopedSetting drop(SettingNo::DecalApplyTransp, transparent);
        ASSERT_TRUE(panel->DropFiles(wxPoint(at.x, at.y), files));
    }
    ASSERT_EQ(panel->decals.size(), 2u);
    EXPECT_EQ(panel->decals[0].kind, DecalOpaque);
    EXPECT_EQ(panel->decals[1].kind, DecalTransparent);
    EXPECT_EQ(panel->decals[0].file, CString(file.string().c_str()));
    // Centred where it was dropped, 20 x 10 panel pixels.
    EXPECT_NEAR(panel->ImageRectToPanel(panel->decals[0].rect).CenterPoint().x, at.x, 6);
    EXPECT_EQ(shop->modified, 1);
}

// A right click beside the decals offers a text decal, which the user
// writes in its properties and which lands where the click was.
TEST_F(PSCarPanelTest, TheRightClickMenuAddsATextDecal)
{
    const CPoint at = CentreOf(CRect(20, 10, 21, 11));
    wxString shown;
    const PopupTracker previous = SetPopupTracker([&](wxMenu& menu, wxWindow& owner, const wxPoint&) {
        EXPECT_EQ(&owner, panel);
        int chosen = wxID_NONE;
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            shown += item->GetItemLabelText() + ";";
            if (item->GetItemLabelText() == "Add Text Decal..." && item->IsEnabled())
                chosen = item->GetId();
        }
        return chosen;
    });
    ScriptedDialogs dialogs;
    dialogs.Answer([](wxDialog& d) {
        EXPECT_EQ(d.GetTitle(), wxString("Decal Properties"));
        auto* combo = dynamic_cast<wxChoice*>(d.FindWindow(1203));
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->GetStringSelection(), wxString("Text Box"));
        EXPECT_EQ(dynamic_cast<CDecalPropsDlg&>(d).GetDlgItemText(1214), CString("text"));
        EXPECT_THAT(uitest::ReadabilityFaults(d), testing::IsEmpty());
        ClickButton(d, IDOK);
    });
    panel->RightDown(at);
    SetPopupTracker(previous);
    EXPECT_TRUE(shown.Contains("Add Text Decal...")) << shown;
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    ASSERT_EQ(panel->decals.size(), 1u);
    const Decal& made = panel->decals[0];
    EXPECT_EQ(made.kind, DecalText);
    EXPECT_EQ(made.text, CString("text"));
    EXPECT_NEAR(panel->ImageRectToPanel(made.rect).CenterPoint().x, at.x, 4);
    EXPECT_NEAR(panel->ImageRectToPanel(made.rect).CenterPoint().y, at.y, 4);
    EXPECT_EQ(shop->modified, 1);

    // Cancelled, the new text decal goes again.
    SetPopupTracker([&](wxMenu& menu, wxWindow&, const wxPoint&) {
        for (const wxMenuItem* item : menu.GetMenuItems())
            if (item->GetItemLabelText() == "Add Text Decal...")
                return item->GetId();
        return int(wxID_NONE);
    });
    dialogs.Answer([](wxDialog& d) { ClickButton(d, IDCANCEL); });
    panel->RightDown(CentreOf(CRect(5, 5, 6, 6)));
    SetPopupTracker(previous);
    EXPECT_EQ(panel->decals.size(), 1u);
}

} // namespace ps_car_panel_test
