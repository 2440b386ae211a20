// Export Image and Import AnyRail in the running program as a user meets
// them: both chosen from the File menu by keys; the wizard is paged with
// its Next button, the file name typed and the size slider moved by keys;
// the import takes its file from the file dialog and shows the converted
// track, which looks as recorded. VM_WRITE_VIEW_PICTURES=<folder> writes
// the picture anew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

#include "common/WaitBound.h"
#include "doc/ViewTestFixture.h"
#include "kit/WxText.h"
#include "modules/ExportImage.h"
#include "modules/ExportWizard.h"
#include "track/Tracks.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "modulesui/ScreenSteps.h"
#include "ui/PictureCompare.h"
#include "ui/ReadableCheck.h"

namespace doctest {
namespace exportimportscreentest {

using namespace screensteps;

constexpr int kFileExportImageCommand = 33065;

// Next (or Finish) pressed with the mouse; true once the page changed.
bool ClickNext(wxWizard& wizard)
{
    wxWindow* next = wizard.FindWindow(wxID_FORWARD);
    if (!next || !next->IsEnabled())
        return false;
    wxWizardPage* before = wizard.GetCurrentPage();
    ClickOn(*next);
    return uitest::SettleUntil(
        [&] { return !wizard.IsModal() || wizard.GetCurrentPage() != before; });
}

// Next on each of the named pages in turn; false, with the page noted,
// where one did not go on.
bool NextThrough(wxWizard& wizard, std::initializer_list<const char*> pages, std::vector<CString>& notes)
{
    for (const char* page : pages)
        if (!ClickNext(wizard)) {
            notes.push_back(page);
            return false;
        }
    return true;
}

// The keys go to the control from here on.
void FocusOn(wxWindow& w)
{
    w.SetFocus();
    uitest::SettleUntil([&] { return wxWindow::FindFocus() == &w; });
}

wxString Label(CExportWizard& wizard, int page, int id)
{
    return static_cast<wxStaticText*>(wizard.GetPage(page)->FindWindow(id))->GetLabel();
}

// The picture written through the wizard with its proposed settings,
// under the name typed, shown after export or not; false, with the step
// noted, where it did not go.
bool ExportThroughWizard(CMainFrame& frame, const fs::path& out, std::vector<CString>& steps,
                         bool showPicture = false)
{
    ScriptedDialogs dialogs;
    dialogs.SetTimeout(uitest::kWaitMs);
    dialogs.Answer([&](wxDialog& d) {
        auto& wizard = dynamic_cast<CExportWizard&>(d);
        uitest::Settle(300);
        const std::vector<std::string> faults = uitest::ReadabilityFaults(wizard);
        EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
        if (!NextThrough(wizard, {"start", "mode"}, steps))
            return;
        auto* edit = static_cast<wxTextCtrl*>(wizard.GetPage(2)->FindWindow(1214));
        FocusOn(*edit);
        edit->SetInsertionPointEnd();
        wxUIActionSimulator keys;
        const size_t name = edit->GetValue().AfterLast('/').length();
        for (size_t i = 0; i < name; ++i)
            keys.Char(WXK_BACK);
        keys.Text(out.filename().string().c_str());
        const wxString wanted = "/" + wxString::FromUTF8(out.filename().string());
        if (!uitest::SettleUntil([&] { return edit->GetValue().EndsWith(wanted); }))
            return steps.push_back("typed " + FromWx(edit->GetValue()));
        if (!NextThrough(wizard, {"output", "content", "size"}, steps))
            return;
        auto* show = static_cast<wxCheckBox*>(wizard.GetPage(5)->FindWindow(1411));
        if (show->GetValue() != showPicture)
            ClickOn(*show);
        if (!uitest::SettleUntil([&] { return show->GetValue() == showPicture; }))
            return steps.push_back("show picture stayed " + CString(show->GetValue() ? "on" : "off"));
        ClickNext(wizard);
        uitest::SettleUntil([&] { return !wizard.IsModal(); });
    });
    if (!ChooseFromFileMenu(frame, kFileExportImageCommand))
        return false;
    return uitest::SettleUntil([&] { return dialogs.Shown().size() == 1 && fs::exists(out); });
}

} // namespace exportimportscreentest

using namespace exportimportscreentest;

class ExportImportScreenTest : public ViewTest {};

TEST_F(ExportImportScreenTest, ExportImageFromTheFileMenuWritesThePictureAtTheShownSize)
{
    CMainFrame& frame = PlaceMainWindow();
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    PlaceOnScreen(*view);
    CKZMDoc& doc = *view->GetKZMDoc();
    const CSize base = GetDefaultExportSize(doc);
    const fs::path out = dir.Path() / "out.png";

    ScriptedDialogs dialogs;
    dialogs.SetTimeout(uitest::kWaitMs);
    wxString shownSize;
    std::vector<CString> steps;
    dialogs.Answer([&](wxDialog& d) {
        auto& wizard = dynamic_cast<CExportWizard&>(d);
        uitest::Settle(300);
        uitest::SaveScreenshot(uitest::Shot(wizard), "export_wizard_start");
        if (!NextThrough(wizard, {"start", "mode"}, steps))
            return;
        // The caret waits at the end of the proposed name: it is rubbed
        // out and the new one typed.
        auto* edit = static_cast<wxTextCtrl*>(wizard.GetPage(2)->FindWindow(1214));
        FocusOn(*edit);
        edit->SetInsertionPointEnd();
        wxUIActionSimulator keys;
        const wxString proposed = edit->GetValue();
        const size_t name = proposed.AfterLast('/').length();
        for (size_t i = 0; i < name; ++i)
            keys.Char(WXK_BACK);
        keys.Text("out.png");
        uitest::SettleUntil([&] { return edit->GetValue().EndsWith("/out.png"); });
        if (FromWx(edit->GetValue()) != CString(out.string().c_str()))
            return steps.push_back("typed " + FromWx(edit->GetValue()));
        steps.push_back(FromWx(Label(wizard, 2, 1179)));
        uitest::SaveScreenshot(uitest::Shot(wizard), "export_wizard_output");
        if (!NextThrough(wizard, {"output", "content"}, steps))
            return;
        // Two steps smaller with the arrow keys.
        auto* slider = static_cast<wxSlider*>(wizard.GetPage(4)->FindWindow(1213));
        FocusOn(*slider);
        keys.Char(WXK_LEFT);
        uitest::Settle(100);
        keys.Char(WXK_LEFT);
        uitest::SettleUntil([&] { return slider->GetValue() == 3; });
        shownSize = Label(wizard, 4, 1404);
        uitest::SaveScreenshot(uitest::Shot(wizard), "export_wizard_size");
        if (!NextThrough(wizard, {"size"}, steps))
            return;
        // No picture viewer is started here.
        auto* show = static_cast<wxCheckBox*>(wizard.GetPage(5)->FindWindow(1411));
        if (show->GetValue())
            ClickOn(*show);
        steps.push_back(FromWx(Label(wizard, 5, UiIdForCommand(33360))));
        uitest::SaveScreenshot(uitest::Shot(wizard), "export_wizard_finish");
        ClickNext(wizard);
        uitest::SettleUntil([&] { return !wizard.IsModal(); });
    });
    ASSERT_TRUE(ChooseFromFileMenu(frame, kFileExportImageCommand));
    ASSERT_TRUE(uitest::SettleUntil([&] { return dialogs.Shown().size() == 1 && fs::exists(out); }))
        << (steps.empty() ? CString("no wizard") : steps.back());

    ASSERT_EQ(steps.size(), 2u) << steps.back();
    EXPECT_EQ(steps[0], "[new file]");
    const CSize size = ScaleExportSize(base, 3);
    const wxString sizeText = wxString::Format("%d x %d", int(size.cx), int(size.cy));
    EXPECT_EQ(shownSize, sizeText);
    EXPECT_EQ(steps[1], "Export Image\nout.png\n" + FromWx(sizeText));
    EXPECT_EQ(dialogs.Shown()[0].result, wxID_OK);
    wxImage written(wxString::FromUTF8(out.string()), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(written.IsOk());
    EXPECT_EQ(written.GetSize(), wxSize(size.cx, size.cy));
    // PNG keeps dots per metre.
    const int perMetre = written.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONX);
    const int dpi = written.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONUNIT) == wxIMAGE_RESOLUTION_CM
                        ? static_cast<int>(std::lround(perMetre * 2.54))
                        : perMetre;
    EXPECT_NEAR(dpi, 300, 3);
}

// The picture is of the layout, not of what the user was working on: a
// selected car is drawn as any other, without its selection cross.
TEST_F(ExportImportScreenTest, ExportedPictureCarriesNoSelectionCross)
{
    CMainFrame& frame = PlaceMainWindow();
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    PlaceOnScreen(*view);
    Trains& trains = view->GetLayout()->GetTrains();
    Train* freight = trains.GetSelectedTrain();
    ASSERT_NE(freight, nullptr);
    trains.SelectCar(freight->GetCar(freight->GetCarCount() / 2));
    ASSERT_NE(trains.GetSelectedCar(), nullptr);
    view->GetKZMDoc()->UpdateAllViews();
    uitest::Settle(300);

    std::vector<CString> steps;
    const fs::path selected = dir.Path() / "selected.png";
    ASSERT_TRUE(ExportThroughWizard(frame, selected, steps)) << (steps.empty() ? CString("no wizard") : steps.back());
    trains.SelectCar(nullptr);
    ASSERT_EQ(trains.GetSelectedCar(), nullptr);
    const fs::path plain = dir.Path() / "plain.png";
    ASSERT_TRUE(ExportThroughWizard(frame, plain, steps)) << (steps.empty() ? CString("no wizard") : steps.back());

    const wxImage a(wxString::FromUTF8(selected.string()), wxBITMAP_TYPE_PNG);
    const wxImage b(wxString::FromUTF8(plain.string()), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(a.IsOk() && b.IsOk());
    EXPECT_EQ(uitest::DifferingPixels(a, b), 0);
    uitest::SaveScreenshot(a, "export_selected_car");
}

// "Show picture after export" hands the picture to the desktop's opener,
// its path one argument that no shell splits; with no opener, or one that
// finds no viewer, the user hears that no program is set to show pictures.
TEST_F(ExportImportScreenTest, ShowPictureAfterExportOpensThePictureThroughTheDesktop)
{
    CMainFrame& frame = PlaceMainWindow();
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    PlaceOnScreen(*view);
    const fs::path bin = dir.Path() / "bin";
    fs::create_directories(bin);
    const fs::path opened = dir.Path() / "opened.txt";
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    struct RestorePath {
        std::string path;
        ~RestorePath() { ::setenv("PATH", path.c_str(), 1); }
    } restore{oldPath};
    ::setenv("PATH", bin.c_str(), 1);

    const struct {
        const char* what;
        int openerExit; // -1: no opener at all
        bool told;
    } cases[] = {{"no opener", -1, true}, {"a viewer", 0, false}, {"no viewer", 3, true}};
    // The boxes are counted over all cases: a message the viewer's case
    // gave would come before the one the last case waits for.
    boxes.Clear();
    std::vector<CString> told;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(bin / "xdg-open");
        fs::remove(opened);
        if (c.openerExit >= 0) {
            // The opener notes the count of its arguments, then each on a line.
            std::ofstream script(bin / "xdg-open");
            script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << opened.string() << "'\nexit "
                   << c.openerExit << "\n";
            script.close();
            fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        }
        std::vector<CString> steps;
        const fs::path out = dir.Path() / ("my picture;" + std::to_string(++n) + ".png");
        ASSERT_TRUE(ExportThroughWizard(frame, out, steps, true))
            << (steps.empty() ? CString("no wizard") : steps.back());
        if (c.openerExit >= 0) {
            std::vector<std::string> lines;
            ASSERT_TRUE(uitest::SettleUntil([&] {
                std::ifstream in(opened);
                lines.clear();
                for (std::string line; std::getline(in, line);)
                    lines.push_back(line);
                return lines.size() >= 2;
            })) << "the opener was not started";
            EXPECT_EQ(lines, (std::vector<std::string>{"1", out.string()}));
        }
        if (c.told) {
            told.push_back("No program is set to show pictures, so " + CString(out.string().c_str()) +
                           " was not opened.\nChoose a picture viewer in your desktop's default applications.");
            ASSERT_TRUE(uitest::SettleUntil([&] { return boxes.Shown().size() >= told.size(); }));
        }
    }
    std::vector<CString> shown;
    for (const MessageBoxRequest& box : boxes.Shown())
        shown.push_back(box.text);
    EXPECT_EQ(shown, told);
}

TEST_F(ExportImportScreenTest, ImportAnyRailFromTheFileMenuShowsTheConvertedTrack)
{
    CMainFrame& frame = PlaceMainWindow();
    // The export without its picture beside it: the import says so and
    // goes on without a background.
    const fs::path exported = dir.Path() / "Sample.xml";
    fs::copy_file(fs::path(VM_FIXTURES_DIR) / "anyrail" / "Sample.xml", exported);
    Recorder files;
    files.answers.push_back(CString(exported.string().c_str()));

    ASSERT_TRUE(ChooseFromFileMenu(frame, ID_IMPORT_ANYRAIL));
    CKZMDoc* doc = nullptr;
    ASSERT_TRUE(uitest::SettleUntil([&] {
        doc = GetKZMApp()->GetActiveDoc();
        return doc && doc->GetLayout().HasTracks(false) && doc->GetFirstView();
    })) << "the import made no layout";
    EXPECT_TRUE(files.answers.empty());
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown()[0].text, "JPG file not found: " + CString((dir.Path() / "Sample.jpg").string().c_str()));
    EXPECT_EQ(doc->GetDocumentPath(), CString((dir.Path() / "Sample.kzm").string().c_str()));
    EXPECT_GT(doc->GetLayout().GetTracks().GetCtrList().GetCount(), 0);

    CKZMView& view = *doc->GetFirstView();
    PlaceOnScreen(view);
    view.FitToWindow();
    uitest::Settle(500);
    wxWindow* canvas = view.GetCanvas();
    ASSERT_NE(canvas, nullptr);
    uitest::ComparePictureWithFixture(uitest::Shot(*canvas), "anyrail_import");
}

} // namespace doctest
