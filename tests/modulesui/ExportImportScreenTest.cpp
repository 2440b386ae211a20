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

#include "app/LayoutOpening.h"
#include "common/WaitBound.h"
#include "doc/ViewTestFixture.h"
#include "kit/WxText.h"
#include "modules/ExportImage.h"
#include "modules/ExportWizard.h"
#include "track/Tracks.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "modulesui/ScreenSteps.h"
#include "panels/BarButtons.h"
#include "panels/PanelBar.h"
#include "track/LayoutUnits.h"
#include "trains/Car.h"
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

constexpr int kNewTrainCommand = 33501;

// Message boxes as the shown ones, each noting whether the imported layout
// stood in its window with its track when the box came up.
struct BoxesAfterImport : ScriptedMessageBoxes {
    MessageBoxAnswer Show(const MessageBoxRequest& request) override
    {
        CKZMDoc* doc = GetKZMApp()->GetActiveDoc();
        layoutShown.push_back(doc && doc->GetFirstView() && doc->GetLayout().HasTracks(false));
        return ScriptedMessageBoxes::Show(request);
    }
    std::vector<bool> layoutShown;
};

// The fixture export copied into the folder and imported through
// File > Import AnyRail... with its file dialog answered; the new layout
// once its window shows its track, else null.
CKZMDoc* ImportThroughFileMenu(CMainFrame& frame, const fs::path& folder, const char* fixture, Recorder& files)
{
    const fs::path exported = folder / fixture;
    fs::copy_file(fs::path(VM_FIXTURES_DIR) / "anyrail" / fixture, exported);
    files.answers.push_back(CString(exported.string().c_str()));
    CKZMDoc* before = GetKZMApp()->GetActiveDoc();
    if (!ChooseFromFileMenu(frame, ID_IMPORT_ANYRAIL))
        return nullptr;
    CKZMDoc* doc = nullptr;
    uitest::SettleUntil([&] {
        doc = GetKZMApp()->GetActiveDoc();
        return doc && doc != before && doc->GetLayout().HasTracks(false) && doc->GetFirstView();
    });
    return doc && doc != before && doc->GetLayout().HasTracks(false) ? doc : nullptr;
}

double Distance(const CPoint& a, const CPoint& b)
{
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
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
    ASSERT_TRUE(uitest::SettleUntil([&] { return !boxes.Shown().empty(); }));
    EXPECT_EQ(boxes.Shown()[0].text, NoPictureNote(CString((dir.Path() / "Sample.jpg").string().c_str())));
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

// An export whose parts carry no hidden marks (older exports leave them
// out), beside a longer hidden part and a turntable whose bridge is longer
// than any part of the line: Train > New Train and "+" five times on the
// control bar, and the train runs on the line, drawn with its pictures, as
// on a drawn layout.
TEST_F(ExportImportScreenTest, ANewTrainRunsOnAnImportedLayout)
{
    CMainFrame& frame = PlaceMainWindow();
    Recorder files;
    CKZMDoc* doc = ImportThroughFileMenu(frame, dir.Path(), "Unmarked.xml", files);
    ASSERT_NE(doc, nullptr) << "the import made no layout";
    CKZMView& view = *doc->GetFirstView();
    PlaceOnScreen(view);
    view.FitToWindow();

    FrameCommand(kNewTrainCommand);
    Train* train = doc->GetLayout().GetTrains().GetSelectedTrain();
    ASSERT_NE(train, nullptr);
    ASSERT_GE(train->GetCarCount(), 2);
    CPanelBar* bar = GetPanelBarWindow();
    ASSERT_NE(bar, nullptr);
    auto* slider = dynamic_cast<CTBSliderButtonEx*>(bar->GetStrip()->FindButtonNamed("Slider"));
    ASSERT_NE(slider, nullptr);
    const wxRect control = slider->GetControlRect();
    const wxPoint plus(control.GetRight() - 55, control.y + 20);
    for (int i = 1; i <= 5; ++i) {
        ClickAt(*slider, plus);
        ASSERT_TRUE(uitest::SettleUntil([&] { return RRUPerSecToMph(train->GetDesiredSpeed()) > 5 * i - 0.5; }))
            << "click " << i;
    }
    EXPECT_NEAR(RRUPerSecToMph(train->GetDesiredSpeed()), 25, 1e-6);

    // The engine is seen to move: its drawn place goes on along the track.
    const Car& engine = *train->GetCar(0);
    const CPoint from = engine.GetCarOutline().centre;
    EXPECT_TRUE(uitest::SettleUntil([&] { return Distance(engine.GetCarOutline().centre, from) > 200; }))
        << "the engine stayed at " << from.x << "," << from.y << " on track " << engine.GetTrackNumber();
    for (int i = 0; i < train->GetCarCount(); ++i) {
        const Track* track = train->GetCar(i)->GetTrack();
        ASSERT_NE(track, nullptr) << "car " << i;
        EXPECT_EQ(track->GetDisplayMode(), 0) << "car " << i << " on track " << track->id;
    }
    const std::vector<std::string> faults = uitest::ReadabilityFaults(frame);
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
    uitest::SaveScreenshot(uitest::Shot(*view.GetCanvas()), "anyrail_import_train_runs");
}

// An export without its picture: one note after the conversion names
// where the picture was looked for; Save (its menu item carries Ctrl+S)
// writes the layout beside the export without asking, and the window keeps
// the export's name without the unsaved mark.
TEST_F(ExportImportScreenTest, SavingAnImportedLayoutWritesItBesideTheExportUnderItsName)
{
    CMainFrame& frame = PlaceMainWindow();
    Recorder files;
    BoxesAfterImport shown;
    CKZMDoc* doc = ImportThroughFileMenu(frame, dir.Path(), "Sample.xml", files);
    ASSERT_NE(doc, nullptr) << "the import made no layout";
    // The command has run to its end: what it said is all there.
    ASSERT_EQ(shown.Shown().size(), 1u);
    EXPECT_EQ(shown.Shown()[0].text, NoPictureNote(CString((dir.Path() / "Sample.jpg").string().c_str())));
    EXPECT_TRUE(shown.layoutShown[0]) << "the note came before the layout";
    wxWindow* window = doc->GetFirstView()->GetFrame();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetLabel(), "Sample*");

    wxMenuItem* save = frame.GetMenuBar()->FindItem(wxID_SAVE);
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->GetItemLabel().EndsWith("\tCtrl+S")) << save->GetItemLabel();
    const fs::path written = dir.Path() / "Sample.kzm";
    ASSERT_FALSE(fs::exists(written));
    FrameCommand(wxID_SAVE);
    ASSERT_TRUE(uitest::SettleUntil([&] { return fs::exists(written); }));
    EXPECT_EQ(files.proposed.size(), 1u) << "Save asked for a name";
    EXPECT_EQ(doc->GetDocumentPath(), CString(written.string().c_str()));
    EXPECT_TRUE(uitest::SettleUntil([&] { return window->GetLabel() == "Sample"; })) << window->GetLabel();
    EXPECT_FALSE(doc->IsModified());
    const std::vector<std::string> faults = uitest::ReadabilityFaults(frame);
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
}

} // namespace doctest
