// The layout image export and the Image Export Wizard over the sample layout.
#include <gtest/gtest.h>

#include <cmath>

#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ScopedSetting.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"
#include "modules/ExportImage.h"
#include "modules/ExportWizard.h"
#include "view/DisplayFlags.h"
#include "view/LayoutImage.h"

namespace doctest {
namespace ExportImageTestHelpers {

// The document's Export Image command.
constexpr int kExportImageCommand = 33065;

// Exports the sample layout to picture files, first by calling ExportLayoutImage directly and then
// through the wizard. The direct tests fill an ExportImageSettings, export, and compare the
// written file, the view and the document with their state before. The wizard test scripts the
// dialog page by page and reads the same results from the file. Failures are reported through the
// error text if one is passed, or in a message box if not, and the fixture records the boxes.
CString PathText(const fs::path& p)
{
    return CString(p.string().c_str());
}

// The resolution a written file reports, in dots per inch.
int DpiOf(const wxImage& image)
{
    // The resolution may be stored per centimetre. A value of 118 times 2.54 is 299.72, which
    // rounds to 300.
    const int v = image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONX);
    if (image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONUNIT) == wxIMAGE_RESOLUTION_CM)
        return static_cast<int>(std::lround(v * 2.54));
    return v;
}

// Sends the button event that a click would send, then lets pending events run so that the page
// change is done on return. The ASSERT leaves this helper only, not the calling test.
void PressNext(wxWizard& wizard)
{
    wxWindow* next = wizard.FindWindow(wxID_FORWARD);
    ASSERT_NE(next, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, wxID_FORWARD);
    event.SetEventObject(next);
    wizard.ProcessWindowEvent(event);
    Pump();
}

// The page is picked by index first, so the control is looked up on that page alone.
wxString TextOf(CExportWizard& wizard, int page, int id)
{
    return static_cast<wxStaticText*>(wizard.GetPage(page)->FindWindow(id))->GetLabel();
}

} // namespace ExportImageTestHelpers

using namespace ExportImageTestHelpers;

TEST(ExportImageSize, StepsScaleByTheEighthRootOfTen)
{
    // Step 5 is the unscaled size, and each step multiplies by 10^(1/8). Step 13 is eight steps
    // up, a factor of 10; step 0 is five down, about 0.237, which turns 1000 x 600 into 237 x 142.
    EXPECT_EQ(ScaleExportSize(CSize(1000, 600), 5), CSize(1000, 600));
    EXPECT_EQ(ScaleExportSize(CSize(1000, 600), 13), CSize(10000, 6000));
    EXPECT_EQ(ScaleExportSize(CSize(1000, 600), 0), CSize(237, 142));
    EXPECT_EQ(CExportWizard::GetNextPage(33400, true), 33401);
    // Zero stands for no further page: after the last one going forward, and before the first one
    // going back.
    EXPECT_EQ(CExportWizard::GetNextPage(33405, true), 0);
    EXPECT_EQ(CExportWizard::GetNextPage(33400, false), 0);
}

class ExportImageTest : public ViewTest {};

TEST_F(ExportImageTest, TheEndingChoosesTheWriterAndTheViewIsLeftAsItWas)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    // The bit is cleared in the view and set in the export, so an export that left its own flags
    // behind would be caught by the comparison.
    view->displayFlags &= ~VF_CAR_IDS;
    const uint32_t before = view->displayFlags;
    ScopedSetting open(SettingNo::ShowOpenTracks, "0");
    ScopedSetting closed(SettingNo::ShowClosedTracks, "0");

    ExportImageSettings s;
    s.width = 200;
    s.height = 120;
    s.displayFlags = 0x2 | 0x4 | VF_CAR_IDS;
    // Indexed by the resolution choice: 0, 1 and 2 give 96, 200 and 300.
    const int dpi[] = {96, 200, 300};
    for (int choice = 0; choice < 3; ++choice) {
        s.resolution = choice;
        // The ending is in capitals to show that its case does not matter.
        s.fileName = PathText(dir.Path() / ("out" + std::to_string(choice) + ".PNG"));
        CString error;
        ASSERT_TRUE(ExportLayoutImage(s, doc, &error)) << error;
        wxImage written(wxString::FromUTF8(s.fileName.c_str()), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(written.IsOk());
        EXPECT_EQ(written.GetSize(), wxSize(200, 120));
        // The tolerance absorbs the change of units. 96 dpi is 37.8 dots per centimetre; held as
        // 37 or 38, it converts back to 94 or 97.
        EXPECT_NEAR(DpiOf(written), dpi[choice], 3); // PNG keeps dots per metre
    }
    EXPECT_EQ(view->displayFlags, before);
    EXPECT_EQ(GetSettings()[SettingNo::ShowOpenTracks].value, "0");
    EXPECT_EQ(GetSettings()[SettingNo::ShowClosedTracks].value, "0");

    // These endings have no writer, not even the longer spelling .jpeg. The export fails with a
    // message and leaves no file behind.
    for (const char* name : {"out.jpeg", "out.tif", "out"}) {
        s.fileName = PathText(dir.Path() / name);
        CString error;
        EXPECT_FALSE(ExportLayoutImage(s, doc, &error));
        EXPECT_EQ(error, "Failure retrieving encoder clsID");
        EXPECT_FALSE(fs::exists(dir.Path() / name));
    }
    for (const auto& [name, type] : {std::pair{"out.jpg", wxBITMAP_TYPE_JPEG}, std::pair{"out.Bmp", wxBITMAP_TYPE_BMP},
                                     std::pair{"out.gif", wxBITMAP_TYPE_GIF}}) {
        s.fileName = PathText(dir.Path() / name);
        EXPECT_TRUE(ExportLayoutImage(s, doc, nullptr)) << name;
        EXPECT_EQ(wxImage(wxString::FromUTF8(s.fileName.c_str()), type).GetSize(), wxSize(200, 120)) << name;
    }
    EXPECT_EQ(view->displayFlags, before);
}

TEST_F(ExportImageTest, APictureThatCannotBeHadAtTheChosenSizeIsNotWritten)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    ExportImageSettings s;
    s.width = 200;
    s.height = 120;
    s.mode = 1; // nor does the background change
    s.fileName = PathText(dir.Path() / "big.png");
    // Kept for comparison: in mode 1 a successful export would replace the background.
    const CString background = doc.GetLayout().GetBackgroundPath();
    // The drawing gets its picture only at three quarters of the size.
    const int64_t old = SetExportPixelLimit(150 * 90);
    CString error;
    const bool withText = ExportLayoutImage(s, doc, &error);
    // Without a place for the error text, the same message has to appear in a box.
    const bool withBox = ExportLayoutImage(s, doc, nullptr);
    // The limit is shared by the whole program, so it is restored before the first check; a
    // failing one cannot then leave it in place for other tests.
    SetExportPixelLimit(old);
    const CString text = "Failed to create bitmap of size 200 x 120.  Try a smaller output size.";
    EXPECT_FALSE(withText);
    EXPECT_EQ(error, text);
    EXPECT_FALSE(withBox);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().back().text, text);
    EXPECT_EQ(boxes.Shown().back().caption, "Image Export Failure");
    EXPECT_FALSE(fs::exists(dir.Path() / "big.png"));
    EXPECT_EQ(doc.GetLayout().GetBackgroundPath(), background);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ExportImageTest, MergeBackgroundSwapsInThePictureAndDropsTheMergedScenery)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    Tracks& tracks = doc.GetLayout().GetTracks();
    const int scenery = tracks.GetScenery().GetCount();
    ExportImageSettings s;
    s.mode = 1;
    s.width = 300;
    s.height = 200;
    s.displayFlags = 324;
    // Deletion is asked for from the start, so the failing export below also shows that no scenery
    // goes before the picture has been written and read back.
    s.deleteScenery = true;

    // A picture that cannot be read back changes nothing.
    s.fileName = PathText(dir.Path() / "missing-folder" / "bg.png");
    CString error;
    EXPECT_FALSE(ExportLayoutImage(s, doc, &error));
    EXPECT_EQ(tracks.GetScenery().GetCount(), scenery);

    s.fileName = PathText(dir.Path() / "bg.png");
    ASSERT_TRUE(ExportLayoutImage(s, doc, &error)) << error;
    EXPECT_TRUE(doc.HasBackground());
    EXPECT_EQ(doc.GetBackgroundFile(), s.fileName);
    // The document already holds the new picture at its exported size, not just its path.
    EXPECT_EQ(doc.GetBackground().GetSize(), wxSize(300, 200));
    EXPECT_EQ(tracks.GetScenery().GetCount(), 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(view->displayFlags & VF_BACKGROUND);
}

TEST_F(ExportImageTest, TheWizardCollectsTheExportAndAsksBeforeReplacingAFile)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    const fs::path out = dir.Path() / "out.png";
    std::ofstream(out) << "old";
    // Filled in while the wizard is open and used again after it closes, to work out the size the
    // file should have.
    CSize base;
    bool finished = false;
    ScriptedDialogs dialogs;
    dialogs.Answer([&](wxDialog& d) {
        auto* wizard = dynamic_cast<CExportWizard*>(&d);
        ASSERT_NE(wizard, nullptr);
        base = GetDefaultExportSize(doc);
        PressNext(*wizard); // mode
        PressNext(*wizard); // output file
        // Checks all six pages: after two steps the third is shown and the others are hidden.
        for (int page = 0; page < 6; ++page) // one page at a time
            EXPECT_EQ(wizard->GetPage(page)->IsShown(), page == 2) << page;
        auto* edit = static_cast<wxTextCtrl*>(wizard->GetPage(2)->FindWindow(1214));
        edit->SetValue("");
        // An empty file name keeps the user from going on; an existing file only changes the note
        // beside it.
        EXPECT_FALSE(wizard->FindWindow(wxID_FORWARD)->IsEnabled());
        edit->SetValue(wxString::FromUTF8((dir.Path() / "new.png").string()));
        EXPECT_EQ(TextOf(*wizard, 2, 1179), "[new file]");
        edit->SetValue(wxString::FromUTF8(out.string()));
        EXPECT_EQ(TextOf(*wizard, 2, 1179), "[file exists -- you will be prompted to overwrite]");
        EXPECT_TRUE(wizard->FindWindow(wxID_FORWARD)->IsEnabled());
        PressNext(*wizard); // content
        PressNext(*wizard); // size
        auto* slider = static_cast<wxSlider*>(wizard->GetPage(4)->FindWindow(1213));
        slider->SetValue(4);
        // Setting the slider's value in code sends no event, so the one a user's drag would cause
        // is sent by hand to refresh the size text.
        wxCommandEvent moved(wxEVT_SLIDER, 1213);
        moved.SetEventObject(slider);
        slider->ProcessWindowEvent(moved);
        const CSize size = ScaleExportSize(base, 4);
        EXPECT_EQ(TextOf(*wizard, 4, 1404), wxString::Format("%d x %d", int(size.cx), int(size.cy)));
        PressNext(*wizard); // finish
        static_cast<wxCheckBox*>(wizard->GetPage(5)->FindWindow(1411))->SetValue(false);
        EXPECT_EQ(TextOf(*wizard, 5, 1235), "Click Finish to create the image.");
        // The answer is set before the button is pressed, because the question appears while the
        // press is being handled. No keeps the wizard on its last page; Yes, set next, lets it
        // finish.
        boxes.Answer(IDNO);
        PressNext(*wizard); // stays: the file is not to be replaced
        EXPECT_EQ(wizard->GetCurrentPage(), wizard->GetPage(5));
        EXPECT_EQ(boxes.LastText(), "File already exists: '" + PathText(out) + "'\n\nOk to overwrite?");
        boxes.Answer(IDYES);
        // An ASSERT inside the script leaves only the script. This flag tells the test outside
        // that all steps were reached.
        finished = true;
        PressNext(*wizard);
    });
    // Set before the command opens the wizard, which does not touch the choice on the way: 2
    // stands for 300 dpi and is still stored at the end.
    ScopedSetting resolution(SettingNo::ExportResChoice, "2");
    FrameCommand(kExportImageCommand);
    ASSERT_TRUE(finished);
    wxImage written(wxString::FromUTF8(out.string()), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(written.IsOk());
    // Step 4 is one below the unscaled size, a factor of about 0.75.
    const CSize size = ScaleExportSize(base, 4);
    EXPECT_EQ(written.GetSize(), wxSize(size.cx, size.cy));
    EXPECT_NEAR(DpiOf(written), 300, 3);
    EXPECT_EQ(GetSettings()[SettingNo::ExportModeChoice].value, "0");
    EXPECT_EQ(GetSettings()[SettingNo::ExportOpenPic].value, "0");
    EXPECT_EQ(GetSettings()[SettingNo::ExportResChoice].value, "2");
}

} // namespace doctest
