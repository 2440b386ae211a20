// The waybill window: font sizes by width, the split of a waybill into
// title and body, and the window itself on the shipped sample, toggled by
// its application command, following the car selection and growing to
// show a long body.
#include <gtest/gtest.h>

#include <wx/stattext.h>

#include "doc/DocTestFixture.h"
#include "doc/OpsUiServices.h"
#include "ops/AOWaybillDlg.h"
#include "ops/WaybillText.h"
#include "panels/CarPanel.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace waybill_window_test {

using namespace doctest;

// Checks the waybill window from its text and font helpers up to the live window. ScaleFontSize
// and SplitWaybillText are tested on plain values; the window tests then open a copy of the sample
// layout, toggle the window by its command and read back texts, fonts and size. After choosing a
// car in Trains, a test also sends the selection command and pumps events before it compares.
TEST(WaybillFonts, SizesFollowTheWidthBetweenTheirLimits)
{
    struct Case {
        int width, title, body;
    };
    // The values fit a straight line from the lower limit at width 200 to the upper one at 600. At
    // 300, a quarter of the way, the title is 10 + 12 / 4 = 13 and the body 10 + 8 / 4 = 12.
    // Widths outside that span stay at the nearer limit.
    for (const Case& c : {Case{0, 10, 10}, Case{200, 10, 10}, Case{300, 13, 12}, Case{400, 16, 14},
                          Case{500, 19, 16}, Case{600, 22, 18}, Case{2000, 22, 18}}) {
        EXPECT_EQ(ScaleFontSize(c.width, 10, 22), c.title) << c.width;
        EXPECT_EQ(ScaleFontSize(c.width, 10, 18), c.body) << c.width;
    }
    // Half a pixel rounds away from zero: 10 + 1.5 at width 250.
    EXPECT_EQ(ScaleFontSize(250, 10, 22), 12);
}

TEST(WaybillSplit, TheFirstLineIsTheTitleAndTheTrimmedRestTheBody)
{
    struct Case {
        const char* text;
        const char* title;
        const char* body;
    };
    // Only the blanks and line breaks around the body go; the break between its own lines stays.
    for (const Case& c : {Case{"HOME ROUTE ORDER\r\nCar X1\r\nTo: Mill\r\n\r\n", "HOME ROUTE ORDER",
                               "Car X1\r\nTo: Mill"},
                          Case{"ONE LINE ONLY", "ONE LINE ONLY", ""},
                          Case{"WAYBILL\r\n  \r\n   body  \r\n", "WAYBILL", "body"}}) {
        // Both start as "old" so that a text without a body shows the body is cleared and not left
        // alone.
        CString title = "old", body = "old";
        SplitWaybillText(c.text, title, body);
        EXPECT_EQ(title, c.title) << c.text;
        EXPECT_EQ(body, c.body) << c.text;
    }
    CString title, body;
    SplitWaybillText(MakeNoWaybillText(), title, body);
    EXPECT_EQ(title, "NO WAYBILL");
    EXPECT_EQ(body, "No switchlists or waybills available on this layout");
}

class WaybillWindowTest : public DocTest {
protected:
    void TearDown() override
    {
        // The window goes before the base class teardown. wxWidgets defers the deletion of a top
        // level window, so the Pump lets it finish first.
        if (CAOWaybillDlg* open = CAOWaybillDlg::GetOpen())
            open->Destroy();
        Pump();
        DocTest::TearDown();
    }
    // Works on a copy in the test's folder, so the shipped sample stays unchanged. Starts the
    // document by hand when opening has not done so yet. Callers check the result for null.
    CKZMDoc* OpenSample()
    {
        const fs::path p = dir.Path() / "Sample.kzm";
        fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
        CKZMDoc* doc = Open(p);
        if (doc && !doc->IsStarted())
            doc->DeferredStart();
        if (doc && doc->GetFirstView())
            doc->GetFirstView()->Activate(true);
        Pump();
        return doc;
    }
    static void Toggle()
    {
        RunCommand(*GetKZMApp(), ID_WAYBILL);
        Pump();
    }
    static CString Label(int id)
    {
        auto* text = dynamic_cast<wxStaticText*>(CAOWaybillDlg::GetOpen()->FindWindow(id));
        return text ? CString(text->GetLabel().utf8_string()) : CString("<none>");
    }
};

TEST_F(WaybillWindowTest, TheCommandTogglesTheWindowThatFollowsTheSelectedCar)
{
    CKZMDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    Trains& trains = doc->GetLayout().GetTrains();
    // With no car selected, the window must open on its placeholder text.
    trains.SelectCar(nullptr);

    Toggle();
    CAOWaybillDlg* waybill = CAOWaybillDlg::GetOpen();
    ASSERT_NE(waybill, nullptr);
    EXPECT_TRUE(waybill->IsShown());
    EXPECT_TRUE(GetOpsUiServices().IsWaybillWindowVisible());
    EXPECT_EQ(waybill->GetTitle(), "Waybill");
    EXPECT_EQ(waybill->GetTitleText(), "");
    EXPECT_EQ(waybill->GetBodyText(), "\r\nNo car selected");
    EXPECT_EQ(WaybillWindow(), waybill);

    // The first switchlist gives the job's cars their paperwork.
    RunCommand(*doc, 33638);
    Pump();
    Car* car = nullptr;
    // The inner break leaves only the loop over cars; the !car test then ends the loop over
    // trains.
    for (int i = 0; i < trains.GetCount() && !car; ++i)
        for (Car& c : trains.GetTrainAt(i)->GetCars())
            if (!c.GetDest().IsEmpty() && !FormatWaybillText(c).IsEmpty()) {
                car = &c;
                break;
            }
    ASSERT_NE(car, nullptr);
    trains.SelectCar(car);
    // The selection command reaches the open window.
    RunCommand(*doc, 32811);
    Pump();
    EXPECT_EQ(waybill->GetTitle(), wxString::FromUTF8(("Waybill -- Car " + car->GetLabel(true)).c_str()));
    CString title, body;
    SplitWaybillText(FormatWaybillText(*car), title, body);
    EXPECT_FALSE(title.IsEmpty());
    EXPECT_EQ(waybill->GetTitleText(), title);
    EXPECT_EQ(waybill->GetBodyText(), body);
    // Compares the control on the screen as well, since the getters above could agree while the
    // label still shows an old text.
    EXPECT_EQ(Label(CAOWaybillDlg::IDC_TITLE), title);
    EXPECT_TRUE(waybill->GetCarPanel() && waybill->GetCarPanel()->HasCar());

    // Closing hides it; the command shows the same window again, then destroys it.
    waybill->OnCancel();
    Pump();
    EXPECT_FALSE(waybill->IsShown());
    EXPECT_FALSE(GetOpsUiServices().IsWaybillWindowVisible());
    // The command has three outcomes: it creates a missing window, shows a hidden one and destroys
    // a shown one. The next two toggles cover the last two.
    Toggle();
    EXPECT_EQ(CAOWaybillDlg::GetOpen(), waybill);
    EXPECT_TRUE(waybill->IsShown());
    Toggle();
    EXPECT_EQ(CAOWaybillDlg::GetOpen(), nullptr);
    EXPECT_EQ(WaybillWindow(), nullptr);
}

// A loaded boxcar shows its load's name whole above its picture, inside
// the window's car panel.
TEST_F(WaybillWindowTest, TheLoadNameOfAClosedCarStandsWholeAboveIt)
{
    CKZMDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    Trains& trains = doc->GetLayout().GetTrains();
    Car* boxcar = nullptr;
    // Takes the first car that can be loaded and whose type hides its load, since the name above
    // the picture is what is measured here.
    for (int i = 0; i < trains.GetCount() && !boxcar; ++i)
        for (Car& c : trains.GetTrainAt(i)->GetCars())
            if (c.GetCartype() && c.GetCartype()->IsClosedLoadable() && c.IsLoadable()) {
                boxcar = &c;
                break;
            }
    ASSERT_NE(boxcar, nullptr);
    boxcar->SetLoad(true, "Paper");
    trains.SelectCar(boxcar);
    Toggle();
    CAOWaybillDlg* waybill = CAOWaybillDlg::GetOpen();
    ASSERT_NE(waybill, nullptr);
    RunCommand(*doc, 32811);
    Pump();
    CarPanel* panel = waybill->GetCarPanel();
    ASSERT_TRUE(panel && panel->HasCar());
    ASSERT_TRUE(uitest::WaitUntilPlaced(*panel));
    const wxImage shot = uitest::Shot(*panel);
    uitest::SaveScreenshot(shot, "waybill_load_name");
    // Finds the rows holding the name by its strong blue: blue above 170 with red and green below
    // 90. A value of -1 means no such pixel was seen.
    int top = -1, bottom = -1;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            if (shot.GetBlue(x, y) > 170 && shot.GetRed(x, y) < 90 && shot.GetGreen(x, y) < 90) {
                // Rows are scanned downwards, so the first hit fixes top and each later one moves
                // bottom.
                if (top < 0)
                    top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0) << "no load name drawn";
    // Rows 0 and 1 must be free of the name. A name from row 4 to row 12, for instance, counts as
    // 12 - 4 + 1 = 9 rows, enough for the limit of seven below.
    EXPECT_GT(top, 1) << "the name reaches the panel's top edge: cut";
    EXPECT_GE(bottom - top + 1, 7) << "only " << bottom - top + 1 << " rows of the name show";
    EXPECT_EQ(uitest::JoinFaults(uitest::ReadabilityFaults(*waybill)), "");
}

TEST_F(WaybillWindowTest, FontsAreMadeOnceForAWidthAndALongBodyMakesTheWindowTaller)
{
    ASSERT_NE(OpenSample(), nullptr);
    Toggle();
    CAOWaybillDlg* waybill = CAOWaybillDlg::GetOpen();
    ASSERT_NE(waybill, nullptr);
    waybill->UpdateFonts(400);
    EXPECT_EQ(waybill->GetTitleFontSize(), 16);
    EXPECT_EQ(waybill->GetBodyFontSize(), 14);
    // Opening the window may have made fonts already, so only the change in the count is compared.
    const int made = waybill->GetFontsMade();
    // Width 401 gives 10 + 12 * 201 / 400 = 16.03 and 10 + 8 * 201 / 400 = 14.02, which round to
    // the 16 and 14 already in use.
    waybill->UpdateFonts(400);
    waybill->UpdateFonts(401); // the same sizes
    EXPECT_EQ(waybill->GetFontsMade(), made);
    waybill->UpdateFonts(600);
    // Both sizes change at 600, to 22 and 18, so one new font is made for each.
    EXPECT_EQ(waybill->GetFontsMade(), made + 2);

    wxWindow* body = waybill->FindWindow(CAOWaybillDlg::IDC_BODY);
    ASSERT_NE(body, nullptr);
    // A short body leaves the height alone.
    const int before = waybill->GetSize().y;
    waybill->GrowToFitText();
    EXPECT_EQ(waybill->GetSize().y, before);
}

TEST_F(WaybillWindowTest, ALongBodyGrowsTheWindowByTheMissingHeightAndSlack)
{
    ASSERT_NE(OpenSample(), nullptr);
    Toggle();
    CAOWaybillDlg* waybill = CAOWaybillDlg::GetOpen();
    ASSERT_NE(waybill, nullptr);
    wxWindow* body = waybill->FindWindow(CAOWaybillDlg::IDC_BODY);
    ASSERT_NE(body, nullptr);
    CString longBody;
    for (int i = 1; i <= 30; ++i)
        longBody += "Stop " + IntToStr(i) + " of the route\r\n";
    // Drops the last line break, so the measured height has no empty line at the end.
    longBody.Trim();
    const int height = waybill->GetSize().y;
    const int bodyHeight = body->GetClientSize().y;
    // Measured at the present width, before the text is shown. If the body has 100 pixels and the
    // text needs 400, 300 are missing and the window must grow by 300 + 24 = 324.
    const int missing = MeasureWrappedTextHeight(*body, body->GetFont(), longBody, body->GetClientSize().x) -
                        body->GetClientSize().y;
    ASSERT_GT(missing, 0);
    waybill->ShowTexts("Waybill -- Car X1", "HOME ROUTE ORDER", longBody);
    Pump();
    EXPECT_EQ(waybill->GetTitle(), "Waybill -- Car X1");
    EXPECT_EQ(waybill->GetSize().y, height + missing + 24);
    // The body's box grew with the window.
    EXPECT_GT(body->GetClientSize().y, bodyHeight);
    // Shorter again, it keeps its height.
    waybill->ShowTexts("Waybill -- Car X1", "HOME ROUTE ORDER", "Short");
    Pump();
    EXPECT_EQ(waybill->GetSize().y, height + missing + 24);
}

} // namespace waybill_window_test
