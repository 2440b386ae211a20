// The Paint Shop's decal commands as the panel's menus send them: copy and
// cut with the decal's text and picture on the clipboard, paste centred on
// the right-click, "$PJ:" texts, flips, drawing order, transparency, and
// the image editor started with an argument list.
#include <gtest/gtest.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/menu.h>

#include "content/ChooserPage.h"
#include "content/ChooserPreview.h"
#include "content/ContentPickers.h"
#include "content/FavItemsList.h"
#include "foundation/Clipboard.h"
#include "kit/CommandIds.h"
#include "kit/ImageEditor.h"
#include "kit/PopupTracking.h"
#include "kit/ScreenPixel.h"
#include "paint/PaintShopFixture.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"

using namespace painttest;

namespace paint_shop_decals_test {

class PaintShopDecalsTest : public PaintShopTest {
protected:
    void SetUp() override
    {
        PaintShopTest::SetUp();
        m_previousClipboard = &GetClipboardService();
        SetClipboardService(&clipboard);
        shop = OpenShop();
        ASSERT_TRUE(shop);
        panel = shop->GetPanel();
    }
    void TearDown() override
    {
        SetPopupTracker(nullptr);
        SetClipboardService(m_previousClipboard);
        PaintShopTest::TearDown();
    }
    Decal& AddDecal(const CRect& imageRect, int kind = DecalSolid)
    {
        Decal d;
        d.kind = kind;
        d.colour = RGB(0, 255, 0);
        d.rect = imageRect;
        panel->decals.push_back(d);
        return panel->decals.back();
    }
    CPoint CentreOf(const CRect& imageRect) const { return panel->ImageRectToPanel(imageRect).CenterPoint(); }
    // A right click at the point whose menu is answered with the command;
    // false when the menu did not offer it.
    bool RightClickChoose(const CPoint& p, int command)
    {
        bool offered = false;
        SetPopupTracker([&](wxMenu& menu, wxWindow&, const wxPoint&) {
            wxMenuItem* item = menu.FindItem(UiIdForCommand(command));
            offered = item && item->IsEnabled();
            return offered ? UiIdForCommand(command) : -1;
        });
        panel->RightDown(p);
        SetPopupTracker(nullptr);
        return offered;
    }

    MemoryClipboard clipboard;
    IClipboardService* m_previousClipboard = nullptr;
    CPaintShopDlg* shop = nullptr;
    CPSCarPanel* panel = nullptr;
};

TEST_F(PaintShopDecalsTest, CopyPutsTheTextAndThePicture)
{
    AddDecal(CRect(5, 5, 15, 12));
    ASSERT_TRUE(RightClickChoose(CentreOf(CRect(5, 5, 15, 12)), ID_PS_COPY_DECAL));
    const CString text = GetClipboardText();
    EXPECT_EQ(text, "$DCL:" + panel->decals[0].Format());
    EXPECT_TRUE(StrStartsWith(text, "$DCL:d=2,", false)) << text.c_str();
    ASSERT_TRUE(clipboard.Image().IsOk());
    EXPECT_EQ(PixelOf(clipboard.Image(), 2, 2), RGB(0, 255, 0));
    EXPECT_EQ(shop->modified, 0);

    // A mask region gives its text only.
    panel->decals[0].kind = DecalMask;
    ASSERT_TRUE(RightClickChoose(CentreOf(CRect(5, 5, 15, 12)), ID_PS_COPY_DECAL));
    EXPECT_TRUE(StrStartsWith(GetClipboardText(), "$DCL:d=4,", false));
    EXPECT_FALSE(clipboard.Image().IsOk());
}

TEST_F(PaintShopDecalsTest, CopyImageHidesTheCornerMarker)
{
    AddDecal(CRect(0, 1, 4, 3)); // covers the pixel below the corner
    EXPECT_TRUE(ItemState(*shop, ID_PS_COPY_IMAGE).GetEnabled());
    PanelCommand(*shop, ID_PS_COPY_IMAGE);
    const wxImage& copied = clipboard.Image();
    ASSERT_TRUE(copied.IsOk());
    EXPECT_EQ(copied.GetWidth(), 40);
    EXPECT_EQ(PixelOf(copied, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(PixelOf(copied, 5, 5), kBody);
}

TEST_F(PaintShopDecalsTest, SaveImageWritesTheComposedPicture)
{
    doctest::Recorder files;
    AddDecal(CRect(0, 1, 4, 3));
    const std::filesystem::path target = dir.Path() / "saved.png";
    files.answers.push_back(target.string().c_str());
    PanelCommand(*shop, ID_PS_SAVE_IMAGE);
    ASSERT_EQ(files.proposed.size(), 1u);
    EXPECT_NE(files.proposed[0].Find("saved_image.png"), -1) << files.proposed[0].c_str();
    wxImage saved;
    ASSERT_TRUE(saved.LoadFile(target.string(), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(PixelOf(saved, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(PixelOf(saved, 5, 5), kBody);
    // Cancelled: nothing written, the last path offered next time.
    PanelCommand(*shop, ID_PS_SAVE_IMAGE);
    ASSERT_EQ(files.proposed.size(), 2u);
    EXPECT_EQ(files.proposed[1], CString(target.string().c_str()));
}

TEST_F(PaintShopDecalsTest, CutThenPasteLandsCentredOnTop)
{
    AddDecal(CRect(5, 5, 15, 11));
    AddDecal(CRect(20, 2, 38, 18), DecalOpaque);
    ASSERT_TRUE(RightClickChoose(CentreOf(CRect(5, 5, 15, 11)), ID_PS_CUT_DECAL));
    ASSERT_EQ(panel->decals.size(), 1u);
    EXPECT_EQ(shop->modified, 1);
    // Pasted at a right click beside the decals, it comes on top of them.
    const CPoint at = CentreOf(CRect(8, 14, 9, 15));
    ASSERT_TRUE(RightClickChoose(at, ID_PS_PASTE_DECAL));
    ASSERT_EQ(panel->decals.size(), 2u);
    const CRect pasted = panel->decals[1].rect;
    EXPECT_EQ(pasted.Width(), 10);
    EXPECT_EQ(pasted.Height(), 6);
    const CPoint centre = panel->MapToImage(at);
    EXPECT_EQ((pasted.left + pasted.right) / 2, centre.x);
    EXPECT_EQ((pasted.top + pasted.bottom) / 2, centre.y);
}

TEST_F(PaintShopDecalsTest, PaintJobTextPastesNothingButMarks)
{
    EXPECT_FALSE(ItemState(*shop, ID_PS_PASTE_DECAL).GetEnabled());
    CopyTextToClipboard("$PJ:x");
    const wxUpdateUIEvent state = ItemState(*shop, ID_PS_PASTE_DECAL);
    EXPECT_TRUE(state.GetEnabled());
    EXPECT_EQ(state.GetText(), wxString("Paste Decal       Ctrl+V"));
    PanelCommand(*shop, ID_PS_PASTE_DECAL);
    EXPECT_TRUE(panel->decals.empty());
    EXPECT_EQ(shop->modified, 1);

    // Text of no known form: nothing at all.
    shop->modified = 0;
    CopyTextToClipboard("hello");
    PanelCommand(*shop, ID_PS_PASTE_DECAL);
    EXPECT_EQ(shop->modified, 0);
    const struct {
        const char* text;
        const char* payload;
        bool decal;
    } forms[] = {{"$dcl:d=2,1.2.3.4,L", "d=2,1.2.3.4,L", true}, {"$pj:c=1", "c=1", false},
                 {"$PJ", "", false}, {"x$DCL:d=1", "", false}};
    for (const auto& f : forms) {
        bool decal = !f.decal;
        EXPECT_EQ(CPaintShopDlg::ClipboardPayload(f.text, &decal), CString(f.payload)) << f.text;
        if (*f.payload)
            EXPECT_EQ(decal, f.decal) << f.text;
    }
}

TEST_F(PaintShopDecalsTest, FlipsCombine)
{
    AddDecal(CRect(5, 5, 15, 12), DecalOpaque);
    const CPoint on = CentreOf(CRect(5, 5, 15, 12));
    ASSERT_TRUE(RightClickChoose(on, ID_PS_FLIP_H));
    EXPECT_EQ(panel->decals[0].flip, 1);
    ASSERT_TRUE(RightClickChoose(on, ID_PS_FLIP_V));
    EXPECT_EQ(panel->decals[0].flip, 3);
    RightClickChoose(on, -1); // the menu dismissed: the decal stays selected
    EXPECT_TRUE(ItemState(*shop, ID_PS_FLIP_H).GetChecked());
    EXPECT_TRUE(ItemState(*shop, ID_PS_FLIP_V).GetChecked());
    ASSERT_TRUE(RightClickChoose(on, ID_PS_FLIP_H));
    EXPECT_EQ(panel->decals[0].flip, 2);
    // A Solid decal's menu has no flips and no transparency.
    panel->decals[0].kind = DecalSolid;
    EXPECT_FALSE(RightClickChoose(on, ID_PS_FLIP_H));
    EXPECT_FALSE(RightClickChoose(on, ID_PS_TRANSPARENT));
    shop->RunDecalCommand(ID_PS_TRANSPARENT);
    EXPECT_EQ(panel->decals[0].kind, DecalSolid);
}

TEST_F(PaintShopDecalsTest, DrawingOrder)
{
    AddDecal(CRect(2, 2, 10, 10));
    AddDecal(CRect(12, 2, 20, 10));
    AddDecal(CRect(22, 2, 30, 10));
    const CPoint top = CentreOf(CRect(22, 2, 30, 10));
    // The topmost decal cannot come further forward.
    EXPECT_FALSE(RightClickChoose(top, ID_PS_BRING_FORWARD));
    EXPECT_EQ(panel->decals[2].rect, CRect(22, 2, 30, 10));
    ASSERT_TRUE(RightClickChoose(top, ID_PS_SEND_TO_BACK));
    EXPECT_EQ(panel->decals[0].rect, CRect(22, 2, 30, 10));
    EXPECT_EQ(panel->decals[1].rect, CRect(2, 2, 10, 10));
    ASSERT_TRUE(RightClickChoose(CentreOf(CRect(2, 2, 10, 10)), ID_PS_BRING_FORWARD));
    EXPECT_EQ(panel->decals[2].rect, CRect(2, 2, 10, 10));
    EXPECT_EQ(shop->modified, 1);
}

TEST_F(PaintShopDecalsTest, NoEyedropperWhereTheScreenCannotBeRead)
{
    // A Wayland session: the right click reads no colour.
    OverrideScreenPixelsReadable(false);
    EXPECT_FALSE(RightClickChoose(CentreOf(CRect(5, 5, 6, 6)), ID_PS_SELECT_COLOR));
    OverrideScreenPixelsReadable(std::nullopt);
    EXPECT_EQ(panel->GetRightClickColour(), UnsetColour);
    const size_t entries = shop->colorMap.slots.size();
    shop->SelectThisColor();
    EXPECT_EQ(shop->colorMap.slots.size(), entries);
}

TEST_F(PaintShopDecalsTest, OneDecalChooserAtATime)
{
    ClickButton(*shop, IDC_PS_CHOOSER);
    CDecalPicker* picker = shop->GetDecalPicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->IsShown());
    EXPECT_EQ(picker->GetTitle(), wxString("Decals"));
    ClickButton(*shop, IDC_PS_CHOOSER);
    EXPECT_EQ(shop->GetDecalPicker(), picker);
    picker->Destroy();
    doctest::Pump();
    EXPECT_EQ(shop->GetDecalPicker(), nullptr);
}

TEST(PaintShopEditorTest, TheEditorIsAProgramWithTheFileAsItsArgument)
{
    const struct {
        const char* setting;
        const char* program;
    } cases[] = {{"", "xdg-open"}, {"mspaint.exe", "xdg-open"}, {"MSPaint.EXE", "xdg-open"},
                 {"gimp", "gimp"}, {"gimp; rm -rf x", "gimp; rm -rf x"}};
    for (const auto& c : cases) {
        CString program;
        std::vector<CString> args;
        ImageEditorCommand(c.setting, "/tmp/a b.png", program, args);
        EXPECT_EQ(program, CString(c.program)) << c.setting;
        ASSERT_EQ(args.size(), 1u);
        EXPECT_EQ(args[0], CString("/tmp/a b.png"));
    }
}

TEST_F(PaintShopDecalsTest, EditorTextIsNeverAShellLine)
{
    const std::filesystem::path decalFile = dir.Path() / "decal.png";
    wxImage(4, 4).SaveFile(decalFile.string(), wxBITMAP_TYPE_PNG);
    const std::filesystem::path marker = dir.Path() / "marker";
    const CString line = "touch " + CString(marker.string().c_str()) + "; true";
    ScopedSetting editor(SettingNo::PaintExeName, line.c_str());
    Decal& d = AddDecal(CRect(5, 5, 15, 12), DecalOpaque);
    d.file = decalFile.string().c_str();
    boxes.Clear();
    ASSERT_TRUE(RightClickChoose(CentreOf(CRect(5, 5, 15, 12)), ID_PS_EDIT_IN_EDITOR));
    doctest::Pump();
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_NE(boxes.LastText().Find("Failed to launch"), -1) << boxes.LastText().c_str();
}

} // namespace paint_shop_decals_test

namespace paint_shop_decals_test {

// A decal dragged out of the decal chooser's list lands on the car where it
// is let go, transparent or opaque as "Drop transparent" says; let go back
// over the chooser it adds nothing.
TEST_F(PaintShopDecalsTest, DecalsDraggedFromTheChooserLandOnTheCar)
{
    const std::filesystem::path decalFile = dir.Path() / "star.png";
    wxImage star(8, 6);
    star.SetRGB(wxRect(0, 0, 8, 6), 0, 0, 255);
    ASSERT_TRUE(star.SaveFile(decalFile.string(), wxBITMAP_TYPE_PNG));
    shop->Show();
    doctest::Pump();
    ClickButton(*shop, IDC_PS_CHOOSER);
    CDecalPicker* picker = shop->GetDecalPicker();
    ASSERT_TRUE(picker);
    CChooserPage& page = picker->GetLocalPage();
    FavItemsList& list = *page.GetFavItemsList();
    FavItem* item = list.Append(std::make_unique<FavItem>("star.png", decalFile.string().c_str(), FAV_DECAL,
                                                          page.GetRootItem()));
    page.ForgetFolder();
    page.ShowItem(item);
    wxListCtrl& rows = *page.GetList();
    for (long row = 0; row < rows.GetItemCount(); ++row)
        if (reinterpret_cast<const FavItem*>(rows.GetItemData(row)) == item)
            rows.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_EQ(page.GetSelectedListItems().size(), 1u);

    const CRect placement = panel->GetPlacement();
    const wxPoint onCar = panel->ClientToScreen(wxPoint((placement.left + placement.right) / 2,
                                                        (placement.top + placement.bottom) / 2));
    // The chooser stands beside the car, not in front of it: moved there
    // once it has taken its own place, as the user would drag it.
    doctest::Pump();
    picker->Move(shop->GetScreenRect().GetRight() + 10, shop->GetScreenRect().GetTop());
    doctest::Pump();
    ASSERT_FALSE(picker->GetScreenRect().Contains(onCar));
    const struct {
        bool transparent;
        int kind;
    } cases[] = {{true, DecalTransparent}, {false, DecalOpaque}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transparent);
        shop->dropTransparent = c.transparent ? 1 : 0;
        const size_t before = panel->decals.size();
        shop->modified = 0;
        page.BeginListDrag(false);
        page.MoveListDrag(onCar);
        page.EndListDrag(onCar);
        ASSERT_EQ(panel->decals.size(), before + 1);
        const Decal& d = panel->decals.back();
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.file, CString(decalFile.string().c_str()));
        // Centred where it was let go.
        const CRect onPanel = panel->ImageRectToPanel(d.rect);
        const wxPoint centre = panel->ScreenToClient(onCar);
        EXPECT_NEAR((onPanel.left + onPanel.right) / 2, centre.x, 2);
        EXPECT_NEAR((onPanel.top + onPanel.bottom) / 2, centre.y, 2);
        EXPECT_NE(shop->modified, 0);
    }
    const size_t before = panel->decals.size();
    page.BeginListDrag(false);
    page.EndListDrag(rows.GetScreenRect().GetPosition() + wxPoint(2, 2));
    EXPECT_EQ(panel->decals.size(), before);
    list.RemoveItem(item);
}

} // namespace paint_shop_decals_test

namespace paint_shop_decals_test {

// Columns at both edges of the picture that hold any ink: a text wider
// than the pane is cut there.
int InkAtTheSides(const wxImage& shot)
{
    const int w = shot.GetWidth();
    const unsigned char r = shot.GetRed(w / 2, 1), g = shot.GetGreen(w / 2, 1), b = shot.GetBlue(w / 2, 1);
    int ink = 0;
    // The middle band: the pane's rounded corners lie outside it.
    for (int y = shot.GetHeight() / 4; y < shot.GetHeight() * 3 / 4; ++y)
        for (int x : {3, 4, w - 5, w - 4})
            if (std::abs(shot.GetRed(x, y) - r) + std::abs(shot.GetGreen(x, y) - g) + std::abs(shot.GetBlue(x, y) - b) > 120)
                ++ink;
    return ink;
}

// The decals the program ships are there to choose from; the chooser's
// hint is whole; Escape closes it.
TEST_F(PaintShopDecalsTest, TheDecalChooserOffersTheShippedDecals)
{
    namespace fs = std::filesystem;
    const fs::path decals = fs::path(GetAppDataFolder().c_str()) / "Decals";
    const bool hadDecals = fs::exists(decals);
    fs::copy(fs::path(VM_SOURCE_DIR) / "data" / "Decals", decals,
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    shop->Show();
    doctest::Pump();
    ClickButton(*shop, IDC_PS_CHOOSER);
    CDecalPicker* picker = shop->GetDecalPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(uitest::SettleUntil([&] { return picker->IsShownOnScreen(); }));
    CChooserPage& page = picker->GetLocalPage();
    wxTreeCtrl& tree = *page.GetTree();
    wxTreeItemId top = tree.GetRootItem();
    if (tree.HasFlag(wxTR_HIDE_ROOT)) {
        wxTreeItemIdValue cookie;
        top = tree.GetFirstChild(top, cookie);
    }
    ASSERT_TRUE(top.IsOk());
    EXPECT_EQ(tree.GetItemText(top), wxString("Decals"));
    // The shipped folders, each with its pictures.
    wxString folders;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree.GetFirstChild(top, cookie); c.IsOk(); c = tree.GetNextChild(top, cookie))
        folders += tree.GetItemText(c) + ";";
    EXPECT_THAT(folders.utf8_string(), testing::HasSubstr("Lettering;"));
    EXPECT_THAT(folders.utf8_string(), testing::HasSubstr("Heralds;"));
    int pictures = 0;
    const FavItem* folder = page.GetFavItemsList()->FindFolder("Decals");
    ASSERT_TRUE(folder);
    for (int i = 0; i < page.GetFavItemsList()->GetCount(); ++i) {
        const FavItem* item = page.GetFavItemsList()->GetAt(i);
        for (const FavItem* up = item->parent; up; up = up->parent)
            if (up == folder && item->kind == FAV_DECAL) {
                ++pictures;
                break;
            }
    }
    EXPECT_GE(pictures, 5);

    // The top folder shown, the hint is whole in its pane.
    tree.SelectItem(top);
    doctest::Pump();
    CChooserPreviewCtrl* preview = page.GetPreview();
    ASSERT_TRUE(preview);
    preview->SetSize(wxSize(160, preview->GetSize().y));
    preview->Refresh();
    uitest::Settle(100);
    const wxImage shot = uitest::Shot(*preview);
    ASSERT_TRUE(shot.IsOk());
    uitest::SaveScreenshot(shot, "decal_chooser_hint");
    EXPECT_EQ(InkAtTheSides(shot), 0);
    EXPECT_THAT(uitest::ReadabilityFaults(*picker), testing::IsEmpty());

    // Escape in the tree closes the chooser.
    tree.SetFocus();
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(&tree);
    tree.GetEventHandler()->ProcessEvent(escape);
    EXPECT_TRUE(uitest::SettleUntil([&] { return !shop->GetDecalPicker() || !picker->IsShown(); }));
    if (shop->GetDecalPicker())
        shop->GetDecalPicker()->Destroy();
    doctest::Pump();
    if (!hadDecals)
        fs::remove_all(decals);
}

// The chooser's root names the chooser: a double click on it, or a second
// click on it once selected, opens it and never starts renaming it; Escape
// then closes the chooser.
TEST_F(PaintShopDecalsTest, TheRootIsOpenedByADoubleClickNotRenamed)
{
    shop->Show();
    doctest::Pump();
    ClickButton(*shop, IDC_PS_CHOOSER);
    CDecalPicker* picker = shop->GetDecalPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*picker));
    picker->Raise();
    CChooserPage& page = picker->GetLocalPage();
    wxTreeCtrl& tree = *page.GetTree();
    wxTreeItemId top = tree.GetRootItem();
    if (tree.HasFlag(wxTR_HIDE_ROOT)) {
        wxTreeItemIdValue cookie;
        top = tree.GetFirstChild(top, cookie);
    }
    ASSERT_TRUE(top.IsOk());
    ASSERT_EQ(tree.GetItemText(top), wxString("Decals"));
    const auto label = [&] {
        wxRect r;
        return tree.IsShownOnScreen() && tree.GetBoundingRect(top, r, true)
                   ? wxRect(tree.ClientToScreen(r.GetPosition()), r.GetSize())
                   : wxRect();
    };
    ASSERT_TRUE(uitest::WaitUntilSteady(label));
    wxUIActionSimulator sim;
    sim.MouseMove(label().GetPosition() + wxSize(label().width / 2, label().height / 2));
    uitest::Settle(100);
    sim.MouseClick();
    ASSERT_TRUE(uitest::SettleUntil([&] { return tree.GetSelection() == top; }));
    // A while later, as a user double-clicks the selected root.
    uitest::Settle(700);
    sim.MouseDblClick();
    // The tree times its label edit from a click on the selected item.
    uitest::Settle(1500);
    EXPECT_EQ(tree.GetEditControl(), nullptr);
    EXPECT_EQ(tree.GetItemText(top), wxString("Decals"));
    // ... and a second single click on it later starts none either.
    sim.MouseClick();
    uitest::Settle(1500);
    EXPECT_EQ(tree.GetEditControl(), nullptr);
    if (tree.GetEditControl())
        tree.EndEditLabel(top, true);
    EXPECT_THAT(uitest::ReadabilityFaults(*picker), testing::IsEmpty());

    tree.SetFocus();
    ASSERT_TRUE(uitest::SettleUntil([&] { return wxWindow::FindFocus() == &tree; }));
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(uitest::SettleUntil([&] { return !shop->GetDecalPicker() || !picker->IsShown(); }));
    if (shop->GetDecalPicker())
        shop->GetDecalPicker()->Destroy();
    doctest::Pump();
}

} // namespace paint_shop_decals_test
