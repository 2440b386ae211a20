// The Paint Shop dialog: opening on the current car with one colour entry
// from the picture's dominant colour, recolouring the preview (tolerance,
// shading, the incremental target change), Apply through the document's
// undo, the per-view history, following the current car, the car found by
// number then by label, and Revert with its stored choice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "doc/RunCommands.h"
#include "kit/ModalRun.h"
#include "paint/PaintShopFixture.h"
#include "paint/RevertPaintDlg.h"
#include "scenery/LargeCarImage.h"
#include "ui/ReadableCheck.h"

using namespace painttest;

namespace paint_shop_dlg_test {

constexpr COLORREF kBlue = RGB(0, 0, 255);

// Pins both directions of the mapping between slider positions and colour tolerances. The scale is
// not linear: position 3 gives 3, position 13 gives 44 and position 20 gives 255.
TEST(PaintShopToleranceTest, SliderPositionsAndTolerances)
{
    // Positions outside the slider's range are clamped, so -1 gives 0 and 25 gives the same 255 as
    // position 20.
    const struct {
        int pos, tolerance;
    } toTolerance[] = {{-1, 0}, {0, 0}, {3, 3}, {13, 44}, {20, 255}, {25, 255}};
    for (const auto& c : toTolerance)
        EXPECT_EQ(SliderPosToTolerance(c.pos), c.tolerance) << c.pos;
    // A tolerance between two positions falls back to the lower one: 54 gives position 13, whose
    // own tolerance is 44, and 254 stays at 19 because only 255 reaches 20. A tolerance read from
    // a job therefore need not survive a round trip through the slider.
    const struct {
        int tolerance, pos;
    } toPos[] = {{0, 0}, {3, 3}, {4, 3}, {44, 13}, {54, 13}, {254, 19}, {255, 20}, {999, 20}};
    for (const auto& c : toPos)
        EXPECT_EQ(ToleranceToSliderPos(c.tolerance), c.pos) << c.tolerance;
}

// Works on the history without a window. Its texts are a list and its index marks the current
// entry, so undo and redo only move the index and a new text drops what lies after it.
TEST(PaintShopHistoryTest, RecordsOnlyNewTexts)
{
    PaintHistory h;
    h.Record("c=1.1.1,2.2.2,3,g");
    h.Record("C=1.1.1,2.2.2,3,G"); // the same text, other case
    EXPECT_EQ(h.texts.size(), 1u);
    h.Record("b");
    h.Record("c");
    // After three distinct texts the index is 2, so setting 0 leaves two entries to redo.
    h.index = 0; // two undos
    h.Record("c"); // equals the newest entry: the redo entries stay
    EXPECT_EQ(h.texts.size(), 3u);
    EXPECT_EQ(h.index, 0);
    h.Record("d"); // a new text cuts them
    // The cut keeps the entry at index 0 and appends "d", which gives two texts with the index on
    // the last one. Undo is then possible and redo is not.
    ASSERT_EQ(h.texts.size(), 2u);
    EXPECT_EQ(h.texts[1], CString("d"));
    EXPECT_EQ(h.index, 1);
    EXPECT_TRUE(h.CanUndo());
    EXPECT_FALSE(h.CanRedo());
}

// The first flag drops the colour changes and the second drops the decals. A job text holds the
// "c=" entries and the "d=" entries separated by a bar.
TEST(PaintShopStripTest, RevertTakesAwayWhatWasTicked)
{
    const CString job = "c=200.10.10,0.0.255,44,g|d=2,1.2.3.4,L/c=255.255.255";
    // With neither flag the expected text is the job parsed and formatted again, so the comparison
    // is with the normalised form and not with the raw input.
    EXPECT_EQ(StripPaintJobText(job, false, false), PaintJob(job).Format());
    EXPECT_EQ(StripPaintJobText(job, true, false).Find("c=200"), -1);
    EXPECT_NE(StripPaintJobText(job, true, false).Find("d=2"), -1);
    // The "c=255.255.255" after the slash goes away with its decal, because it belongs to the
    // decal entry and is not a colour change of the car.
    EXPECT_EQ(StripPaintJobText(job, false, true), CString("c=200.10.10,0.0.255,44,g"));
    EXPECT_EQ(StripPaintJobText(job, true, true), CString());
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PaintShopDlgTest : public PaintShopTest {};

TEST_F(PaintShopDlgTest, RecolourApplyAndDocumentUndo)
{
    CPaintShopDlg* shop = OpenShop();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->IsShown());
    EXPECT_EQ(shop->GetTitle(), wxString("Paint Shop"));
    EXPECT_EQ(shop->GetDlgItemText(IDC_PS_COUNTER), CString("1 of 1"));
    EXPECT_EQ(shop->GetDlgItemText(IDC_PS_SOURCE_TEXT), CString("200.10.10"));
    EXPECT_EQ(shop->GetDlgItemText(IDC_PS_TARGET_TEXT), CString("200.10.10"));
    EXPECT_EQ(shop->GetDlgItemText(IDC_PS_SLIDER_TEXT), CString("Slider: 3"));
    EXPECT_FALSE(shop->FindWindow(IDC_PS_APPLY)->IsEnabled());
    EXPECT_EQ(shop->GetDlgItemText(IDCANCEL), CString("Cancel"));

    // Position 13 means tolerance 44, which is the third value in the job text expected after
    // Apply. The slider is released before the colour changes, so the dark pixel already falls
    // within the tolerance.
    ReleaseSlider(*shop, 13);
    EXPECT_EQ(shop->GetDlgItemText(IDC_PS_SLIDER_TEXT), CString("Slider: 13"));
    // The first argument is the target being replaced and the second is the new one. The entry
    // still starts with source and target equal, so the body colour serves as the old target here.
    shop->ChangeTargetColor(kBody, kBlue);
    const wxImage* picture = shop->GetPanel()->GetPicture();
    ASSERT_TRUE(picture && picture->IsOk());
    EXPECT_EQ(PixelOf(*picture, 5, 5), kBlue);
    // With shading on, the dark pixel keeps its distance from the body: it ends 10 below the
    // target's blue of 255 instead of becoming the target itself. The white pixel is outside the
    // tolerance and stays as it was.
    EXPECT_EQ(PixelOf(*picture, kDarkX, kDarkY), RGB(0, 0, 245));
    EXPECT_EQ(PixelOf(*picture, 0, 0), kWhite);
    // The whole preview laid again agrees with the incremental change.
    shop->RefreshImage();
    // Fetched again so that the checks read the picture as it is after the refresh.
    picture = shop->GetPanel()->GetPicture();
    EXPECT_EQ(PixelOf(*picture, 5, 5), kBlue);
    EXPECT_EQ(PixelOf(*picture, kDarkX, kDarkY), RGB(0, 0, 245));
    EXPECT_TRUE(shop->FindWindow(IDC_PS_APPLY)->IsEnabled());

    ClickButton(*shop, IDC_PS_APPLY);
    EXPECT_EQ(LayoutCar().GetPaintJob(false), CString("c=200.10.10,0.0.255,44,g"));
    // The flag selects the view: false is the side, true the top. The top view was not opened in
    // this test, so its job stays empty.
    EXPECT_EQ(LayoutCar().GetPaintJob(true), CString());
    EXPECT_EQ(shop->GetDlgItemText(IDCANCEL), CString("Done"));
    EXPECT_FALSE(shop->FindWindow(IDC_PS_APPLY)->IsEnabled());
    EXPECT_TRUE(doc->IsModified());

    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(LayoutCar().GetPaintJob(false), CString());
    ASSERT_TRUE(doc->RedoTask());
    EXPECT_EQ(LayoutCar().GetPaintJob(false), CString("c=200.10.10,0.0.255,44,g"));
}

// Without shading, a pixel within the tolerance takes the target colour exactly, so the dark pixel
// becomes pure blue instead of the 245 seen with shading.
TEST_F(PaintShopDlgTest, GradientOffPaintsTheTargetItself)
{
    CPaintShopDlg* shop = OpenShop();
    ASSERT_TRUE(shop);
    ReleaseSlider(*shop, 13);
    shop->SetGradient(false);
    shop->ChangeTargetColor(kBody, kBlue);
    EXPECT_EQ(PixelOf(*shop->GetPanel()->GetPicture(), kDarkX, kDarkY), kBlue);
    // Tolerance 0 keeps the dark pixel out.
    ReleaseSlider(*shop, 0);
    EXPECT_EQ(PixelOf(*shop->GetPanel()->GetPicture(), kDarkX, kDarkY), kDark);
    // Tolerance 0 still matches the source colour itself, so the body pixel stays recoloured.
    EXPECT_EQ(PixelOf(*shop->GetPanel()->GetPicture(), 5, 5), kBlue);
}

TEST_F(PaintShopDlgTest, UndoAndRedoKeepToTheirView)
{
    CPaintShopDlg* shop = OpenShop();
    ASSERT_TRUE(shop);
    shop->ChangeTargetColor(kBody, kBlue);
    // The old target is now blue, since the previous change made it current. The entry keeps its
    // source of 200.10.10 and only its target moves on.
    shop->ChangeTargetColor(kBlue, RGB(0, 255, 0));
    EXPECT_TRUE(ItemState(*shop, ID_PS_UNDO).GetEnabled());
    EXPECT_EQ(ItemState(*shop, ID_PS_UNDO).GetText(), wxString("Undo                Ctrl+Z"));
    EXPECT_FALSE(ItemState(*shop, ID_PS_REDO).GetEnabled());
    PanelCommand(*shop, ID_PS_UNDO);
    EXPECT_EQ(shop->GetDlgItemText(IDC_PS_TARGET_TEXT), CString("0.0.255"));
    EXPECT_EQ(PixelOf(*shop->GetPanel()->GetPicture(), 5, 5), kBlue);
    EXPECT_TRUE(ItemState(*shop, ID_PS_REDO).GetEnabled());

    // The top view has a history of its own, and the side edits wait in the car.
    shop->CheckDlgButton(IDC_PS_TOP, 1);
    shop->SwitchView();
    EXPECT_FALSE(ItemState(*shop, ID_PS_UNDO).GetEnabled());
    EXPECT_FALSE(ItemState(*shop, ID_PS_REDO).GetEnabled());
    EXPECT_EQ(shop->GetDlgItemText(IDC_PS_SOURCE_TEXT), CString("0.120.0"));
    // The upright top picture lies horizontally in the panel.
    EXPECT_GT(shop->GetPanel()->GetPicture()->GetWidth(), shop->GetPanel()->GetPicture()->GetHeight());
    shop->CheckDlgButton(IDC_PS_SIDE, 1);
    shop->SwitchView();
    // Redo still works after the visit to the top view, so switching away and back neither clears
    // the side's history nor loses its position.
    PanelCommand(*shop, ID_PS_REDO);
    EXPECT_EQ(shop->GetDlgItemText(IDC_PS_TARGET_TEXT), CString("0.255.0"));
    ClickButton(*shop, IDC_PS_APPLY);
    // One Apply writes both views. The side carries the redone green at the default tolerance of
    // 3.
    EXPECT_EQ(LayoutCar().GetPaintJob(false), CString("c=200.10.10,0.255.0,3,g"));
    // Merely opening the top view gave it an entry with source and target equal, and Apply stores
    // that entry too.
    EXPECT_EQ(LayoutCar().GetPaintJob(true), CString("c=0.120.0,0.120.0,3,g"));
}

TEST_F(PaintShopDlgTest, FollowsTheCurrentCarAfterAsking)
{
    CPaintShopDlg* shop = OpenShop();
    ASSERT_TRUE(shop);
    // The second car is a copy with its own number, label and side paint, so the dialog can tell
    // it from the first.
    Car second = LayoutCar();
    second.id = LayoutCar().id + 1;
    second.SetLabel("PS 2");
    second.SetPaintJob("c=200.10.10,9.9.9,5,g", false);
    LayoutTrain().AddCar(second);
    shop->ChangeTargetColor(kBody, kBlue);
    // The answer is set before the selection changes, because the question comes up while the
    // change is being handled.
    boxes.Answer(IDNO);
    doc->GetLayout().GetTrains().SelectCar(LayoutTrain().GetCar(1));
    OnSelectionChanged(*doc);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_NE(boxes.Shown().back().text.Find("Save changes?"), -1);
    EXPECT_EQ(shop->GetWorkingCar().GetLabelOrDefault(), CString("PS 2"));
    // A car that already has a paint job opens on its stored target, not on a colour entry made
    // from the picture.
    EXPECT_EQ(shop->GetDlgItemText(IDC_PS_TARGET_TEXT), CString("9.9.9"));
    EXPECT_EQ(shop->modified, 0);
    EXPECT_EQ(LayoutCar().GetPaintJob(false), CString()); // No: nothing applied
    EXPECT_FALSE(shop->GetHistory().CanUndo());
}

TEST_F(PaintShopDlgTest, ApplyFindsTheCarByNumberThenByLabel)
{
    CPaintShopDlg* shop = OpenShop();
    ASSERT_TRUE(shop);
    // Renamed on the layout while the Paint Shop is open: the number finds it.
    LayoutCar().SetLabel("RENAMED");
    shop->ChangeTargetColor(kBody, kBlue);
    ClickButton(*shop, IDC_PS_APPLY);
    EXPECT_EQ(LayoutCar().GetPaintJob(false), CString("c=200.10.10,0.0.255,3,g"));

    // Numbered anew: the label finds it.
    LayoutCar().SetLabel("PS 1");
    // The number no longer matches while the label is back to the one the dialog opened with, so
    // only the search by label can succeed.
    LayoutCar().id += 100;
    shop->ChangeTargetColor(kBlue, RGB(0, 255, 0));
    ClickButton(*shop, IDC_PS_APPLY);
    EXPECT_EQ(LayoutCar().GetPaintJob(false), CString("c=200.10.10,0.255.0,3,g"));

    // Neither: the message, the layout unchanged, the change still pending.
    LayoutCar().SetLabel("OTHER");
    shop->ChangeTargetColor(RGB(0, 255, 0), kWhite);
    boxes.Clear();
    ClickButton(*shop, IDC_PS_APPLY);
    // The message names the car by the label the dialog holds, not by the layout's present
    // "OTHER".
    EXPECT_EQ(boxes.LastText(), CString("Unable to locate car PS 1"));
    EXPECT_EQ(LayoutCar().GetPaintJob(false), CString("c=200.10.10,0.255.0,3,g"));
    EXPECT_EQ(shop->modified, 1);
}

TEST_F(PaintShopDlgTest, RevertShowsTheStoredChoiceAndStoresTheNewOne)
{
    // The stored value 4 ticks neither of the two boxes checked below.
    ScopedSetting opts(SettingNo::PaintRevertOpts, "4");
    LayoutCar().SetPaintJob("c=200.10.10,0.0.255,44,g", false);
    CPaintShopDlg* shop = OpenShop();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(ItemState(*shop, ID_PS_REVERT).GetEnabled());
    ScriptedDialogs dialogs;
    // Shows that the scripted answer really ran; without it the checks inside would pass unnoticed
    // if the dialog never opened.
    bool seen = false;
    dialogs.Answer([&seen](wxDialog& d) {
        auto& ask = dynamic_cast<CRevertPaintDlg&>(d);
        EXPECT_EQ(ask.GetTitle(), wxString("Revert to Factory Colors"));
        EXPECT_EQ(ask.IsDlgButtonChecked(1217), 0);
        EXPECT_EQ(ask.IsDlgButtonChecked(1335), 0);
        seen = true;
        ClickButton(ask, IDOK);
    });
    PanelCommand(*shop, ID_PS_REVERT);
    EXPECT_TRUE(seen);
    EXPECT_EQ(GetSettings()[SettingNo::PaintRevertOpts].value, CString("0"));
    // Accepting the dialog with nothing ticked still counts as a pending change, although the
    // target colour stays blue.
    EXPECT_EQ(shop->modified, 1);
    EXPECT_EQ(shop->GetDlgItemText(IDC_PS_TARGET_TEXT), CString("0.0.255"));

    // Colour changes ticked: the view starts again from the dominant colour.
    dialogs.Answer([](wxDialog& d) {
        dynamic_cast<CRevertPaintDlg&>(d).CheckDlgButton(1217, 1);
        ClickButton(d, IDOK);
    });
    PanelCommand(*shop, ID_PS_REVERT);
    // Box 1217 alone is stored as 1, replacing the 0 left by the first run.
    EXPECT_EQ(GetSettings()[SettingNo::PaintRevertOpts].value, CString("1"));
    EXPECT_EQ(shop->GetDlgItemText(IDC_PS_TARGET_TEXT), CString("200.10.10"));
}

TEST_F(PaintShopDlgTest, MaskRegionsKeepTheirFactoryColours)
{
    CPaintShopDlg* shop = OpenShop();
    ASSERT_TRUE(shop);
    Decal mask;
    mask.kind = DecalMask;
    mask.rect = CRect(2, 4, 12, 18); // over the dark pixel and part of the body
    shop->GetPanel()->decals.push_back(mask);
    shop->ChangeTargetColor(kBody, kBlue);
    // Lays the whole preview again, so the checks cover the mask in a full repaint and not just in
    // the incremental change.
    shop->RefreshImage();
    const wxImage& picture = *shop->GetPanel()->GetPicture();
    EXPECT_EQ(PixelOf(picture, 5, 5), kBody);
    EXPECT_EQ(PixelOf(picture, kDarkX, kDarkY), kDark);
    // At x = 20 this body pixel lies right of the mask, which ends at 12, so it is recoloured.
    EXPECT_EQ(PixelOf(picture, 20, 10), kBlue);
    ClickButton(*shop, IDC_PS_APPLY);
    // The mask is saved with the job as a decal of kind 4, its rectangle written as left, top,
    // right and bottom.
    EXPECT_NE(LayoutCar().GetPaintJob(false).Find("d=4,2.4.12.18"), -1) << LayoutCar().GetPaintJob(false).c_str();
}

TEST_F(PaintShopDlgTest, ClosingWithPendingChangesAsks)
{
    CPaintShopDlg* shop = OpenShop();
    ASSERT_TRUE(shop);
    shop->ChangeTargetColor(kBody, kBlue);
    // Cancel must keep the window open with its edits, which is why the next Close asks again.
    boxes.Answer(IDCANCEL);
    shop->Close();
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.LastText(), CString("Save changes to car PS 1?"));
    EXPECT_TRUE(shop->IsShown());
    boxes.Answer(IDNO);
    shop->Close();
    // Closing only hides the window, so the same pointer is used again below.
    EXPECT_FALSE(shop->IsShown());
    EXPECT_EQ(LayoutCar().GetPaintJob(false), CString());
    // Shown again and closed with Yes: applied.
    doctest::FrameCommand(kPaintShopCommand);
    ASSERT_TRUE(shop->IsShown());
    shop->ChangeTargetColor(kBody, kBlue);
    boxes.Answer(IDYES);
    shop->Close();
    EXPECT_EQ(LayoutCar().GetPaintJob(false), CString("c=200.10.10,0.0.255,3,g"));
}

TEST_F(PaintShopDlgTest, CommandHidesAndShowsTheSameWindow)
{
    CPaintShopDlg* shop = OpenShop();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(doctest::UpdateCommand(doctest::Frame(), kPaintShopCommand).checked);
    doctest::FrameCommand(kPaintShopCommand);
    EXPECT_FALSE(shop->IsShown());
    doctest::FrameCommand(kPaintShopCommand);
    EXPECT_EQ(FindPaintShop(doc), shop);
    EXPECT_TRUE(shop->IsShown());
    // OK with nothing pending hides it and applies nothing.
    ClickButton(*shop, IDOK);
    EXPECT_FALSE(shop->IsShown());
    EXPECT_EQ(LayoutCar().GetPaintJob(false), CString());
}

TEST_F(PaintShopDlgTest, TheColourRowStaysTogetherWhenTheWindowGrows)
{
    CPaintShopDlg* shop = OpenShop();
    ASSERT_TRUE(shop);
    wxWindow* to = nullptr;
    // The label is found by its text among the direct children of the dialog.
    for (wxWindow* child : shop->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel() == "to")
            to = text;
    ASSERT_NE(to, nullptr);
    wxWindow* swatch = shop->GetDlgItem(IDC_PS_SWATCH);
    wxWindow* target = shop->GetDlgItem(IDC_PS_TARGET);
    ASSERT_TRUE(swatch && target);
    // As a window opened again at the larger size it was left at.
    shop->SetSize(shop->GetSize() + wxSize(80, 90));
    // Lets the pending size and layout events run before the positions are read.
    doctest::Pump();
    const wxRect row = swatch->GetRect().Union(target->GetRect());
    const wxRect label = to->GetRect();
    EXPECT_GE(label.GetTop(), row.GetTop()) << "the \"to\" between the colours was left behind";
    EXPECT_LE(label.GetBottom(), row.GetBottom());
    // The strict comparisons also demand that the label overlaps neither colour box.
    EXPECT_GT(label.GetLeft(), swatch->GetRect().GetRight());
    EXPECT_LT(label.GetRight(), target->GetRect().GetLeft());
    EXPECT_THAT(uitest::ReadabilityFaults(*shop), ::testing::IsEmpty());
}

} // namespace paint_shop_dlg_test
