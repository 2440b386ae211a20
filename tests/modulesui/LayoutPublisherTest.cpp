// The Layout Publisher's checks and the package it writes.
#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/textctrl.h>

#include "doc/ViewTestFixture.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "kit/ModalRun.h"
#include "modules/LayoutPublisher.h"
#include "modules/PublishDlg.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace doctest {
namespace LayoutPublisherTestHelpers {

CString PublishPathText(const fs::path& p)
{
    return CString(p.string().c_str());
}

// The folders above the file are made first, since saving an image does not create them. A failed
// ASSERT here ends only this helper, not the test that called it, so the test would go on without
// its picture.
void WritePicture(const fs::path& p, int w, int h, wxBitmapType type)
{
    fs::create_directories(p.parent_path());
    wxImage picture(w, h);
    picture.SetRGB(wxRect(0, 0, w, h), 40, 120, 60);
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(p.string()), type));
}

} // namespace LayoutPublisherTestHelpers

using namespace LayoutPublisherTestHelpers;

TEST(PublishNames, OutputNamesAreNormalisedAndAuthorsFound)
{
    // Names go to lower case, except that an L before digits becomes or stays a capital: "l7
    // Branch.kzm" gives "L7 branch.kzm". The last row loses its "&", both brackets and the blanks
    // at its end, while the blank between the words stays.
    const std::pair<const char*, const char*> names[] = {
        {"Yard Extension.kzm", "yard extension.kzm"}, {"L12Yard.kzm", "L12yard.kzm"},
        {"l7 Branch.kzm", "L7 branch.kzm"},          {"Freight Set.xml", "freight set.xml"},
        {"A&B (new).kzm  ", "ab new.kzm"},
    };
    for (const auto& [in, out] : names)
        EXPECT_EQ(NormalizePublishFileName(in), out) << in;
    // An author is found only where the text begins with "by", in any case and after any blanks.
    // The name runs to the first full stop, or to the end if there is none; a "by" further in, as
    // in the third text, gives an empty name.
    EXPECT_EQ(ExtractAuthor("  by The Club. A yard"), "The Club");
    EXPECT_EQ(ExtractAuthor("BY Ann"), "Ann");
    EXPECT_EQ(ExtractAuthor("Made by Ann."), "");
}

class LayoutPublisherTest : public ViewTest {
protected:
    // A saved layout with its background picture Img/Plan.PNG.
    CKZMDoc* OpenYard()
    {
        const fs::path p = dir.Path() / "Yard.kzm";
        MakeLayoutFile(p, "Yard");
        CKZMDoc* doc = Open(p);
        if (!doc)
            return nullptr;
        // The capitals in the ending matter: the package is later expected to hold this picture as
        // yard.png.
        WritePicture(dir.Path() / "Img" / "Plan.PNG", 64, 32, wxBITMAP_TYPE_PNG);
        doc->LoadBackgroundImage(PublishPathText(dir.Path() / "Img" / "Plan.PNG"));
        doc->GetLayout().SetDescription("By Club. A yard");
        // The background and the description were set after opening. Clearing the mark gives the
        // tests an unmodified document to start from.
        doc->Modify(false);
        return doc;
    }
    // The folder is created here, so the check for a missing output folder finds nothing to note
    // unless a test changes the target afterwards.
    PublishTarget Target(const char* folder)
    {
        fs::create_directories(dir.Path() / folder);
        return {PublishPathText(dir.Path() / folder), NormalizePublishFileName("Yard.kzm"), "Yard", "By Club. A yard"};
    }
};

TEST_F(LayoutPublisherTest, ACleanLayoutHasOnlyItsTrackCheck)
{
    CKZMDoc* doc = OpenYard();
    ASSERT_NE(doc, nullptr);
    PublishTarget target = Target("Out");
    // The whole text is compared, so one further note of any kind fails this.
    EXPECT_EQ(CheckLayoutForPublishing(*doc, target).NotesText(), "Track check: ok");

    // Without "By" at its start the text names no author, and the folder set next is never
    // created; each should bring its own note. The folder's note must come first, the author's may
    // stand anywhere.
    target.comments = "A yard";
    target.folder = PublishPathText(dir.Path() / "Nowhere");
    const PublishFindings f = CheckLayoutForPublishing(*doc, target);
    EXPECT_EQ(f.notes.front(), "Output folder does not exist: " + target.folder);
    EXPECT_NE(std::find(f.notes.begin(), f.notes.end(), "No author indicated"), f.notes.end());
}

TEST_F(LayoutPublisherTest, PublishingWritesThePackageAndLeavesTheDocumentAsItWas)
{
    CKZMDoc* doc = OpenYard();
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    const fs::path own = dir.Path() / "Pictures" / "Boxcar.png";
    WritePicture(own, 16, 16, wxBITMAP_TYPE_PNG);
    Tracks& tracks = layout.GetTracks();
    auto* scn = dynamic_cast<ScnObj*>(tracks.GetScenery().GetAt(tracks.NewScnObj(CRect(10, 10, 200, 200), 1)));
    ASSERT_NE(scn, nullptr);
    // The scenery object now uses a picture from outside the layout's own files, which the package
    // has to bring along in yard_files.
    scn->SetFillSpec(PublishPathText(own));
    doc->Modify(false);
    // These are taken before publishing and compared at the end, because the published layout gets
    // a new background path while the open one must keep its own.
    const CString name = layout.GetName(), descr = layout.GetDescription(), bg = layout.GetBackgroundPath();
    const CString path = doc->GetDocumentPath();

    const PublishTarget target = Target("Out");
    const PublishFindings findings = CheckLayoutForPublishing(*doc, target);
    // The findings are more than text for the user: the same object is handed to PublishLayout
    // below.
    EXPECT_NE(std::find(findings.notes.begin(), findings.notes.end(), "Custom scenery object: " + PublishPathText(own)),
              findings.notes.end());
    CString error;
    ASSERT_TRUE(PublishLayout(*doc, target, findings, error)) << error;
    const fs::path out = dir.Path() / "Out";
    EXPECT_TRUE(fs::exists(out / "yard.kzm"));
    EXPECT_TRUE(fs::exists(out / "yard.png")); // the picture's ending in lower case
    EXPECT_TRUE(fs::exists(out / "yard_files" / "boxcar.png"));
    wxImage thumb(wxString::FromUTF8((out / "yard_t.jpg").string()), wxBITMAP_TYPE_JPEG);
    ASSERT_TRUE(thumb.IsOk());
    const int side = std::max(thumb.GetWidth(), thumb.GetHeight());
    EXPECT_LE(side, 600); // the larger side fits 600 pixels
    EXPECT_GE(side, 500);

    // The changes are the copy's.
    Layout published;
    // The written file is read back into a separate Layout, so these checks see what was saved and
    // not what the open document holds.
    ReadLayoutText(published, ReadTextFile(PublishPathText(out / "yard.kzm").c_str(), false, true),
                   PublishPathText(out / "yard.kzm"));
    EXPECT_EQ(published.GetDescription(), "By Club. A yard");
    EXPECT_GE(published.GetBackgroundPath().Find("yard.png"), 0);
    EXPECT_EQ(layout.GetName(), name);
    EXPECT_EQ(layout.GetDescription(), descr);
    EXPECT_EQ(layout.GetBackgroundPath(), bg);
    EXPECT_EQ(scn->GetFillBitmap(), PublishPathText(own));
    EXPECT_EQ(doc->GetDocumentPath(), path);
    EXPECT_FALSE(doc->IsModified());

    // A copy that fails ends publishing without the layout file.
    fs::create_directories(dir.Path() / "Out2" / "yard.png"); // a folder where the picture goes
    const PublishTarget second = Target("Out2");
    EXPECT_FALSE(PublishLayout(*doc, second, CheckLayoutForPublishing(*doc, second), error));
    EXPECT_EQ(error, "Failed to save output image file " + PublishPathText(dir.Path() / "Out2" / "yard.png"));
    EXPECT_FALSE(fs::exists(dir.Path() / "Out2" / "yard.kzm"));

    // A folder whose own name holds ".kzm" keeps the pictures' folder inside it.
    const PublishTarget dotted = Target("Old.kzm");
    ASSERT_TRUE(PublishLayout(*doc, dotted, CheckLayoutForPublishing(*doc, dotted), error)) << error;
    EXPECT_TRUE(fs::exists(dir.Path() / "Old.kzm" / "yard_files" / "boxcar.png"));
    // Cutting the full path at its first ".kzm" would turn "Old.kzm/yard.kzm" into "Old", so a
    // folder of that name would show the mistake.
    EXPECT_FALSE(fs::exists(dir.Path() / "Old"));
}

TEST_F(LayoutPublisherTest, TheDialogPublishesOnlyWhatItCouldWriteWhole)
{
    CKZMDoc* doc = OpenYard();
    ASSERT_NE(doc, nullptr);
    // The Publish command goes to the frame and names no document, so this layout's view is made
    // the active one first.
    doc->GetFirstView()->Activate(true);
    const fs::path out = dir.Path() / "Out";
    const fs::path failing = dir.Path() / "Out2";
    fs::create_directories(out);
    // A folder already bearing the picture's name makes the picture's copy fail.
    fs::create_directories(failing / "yard.png");
    auto publishTo = [&](const fs::path& folder, bool expectClosed) {
        ScriptedDialogs dialogs;
        bool closed = false;
        dialogs.Answer([&](wxDialog& d) {
            auto* dlg = dynamic_cast<CPublishDlg*>(&d);
            ASSERT_NE(dlg, nullptr);
            // ChangeValue sends no text event, so the checks are run by hand on the next line for
            // the new folder.
            static_cast<wxTextCtrl*>(d.FindWindow(1221))->ChangeValue(wxString::FromUTF8(folder.string()));
            dlg->RunChecks();
            EXPECT_EQ(static_cast<wxTextCtrl*>(d.FindWindow(1215))->GetValue(), "yard.kzm");
            EXPECT_EQ(static_cast<wxTextCtrl*>(d.FindWindow(1243))->GetValue(), "Track check: ok");
            ASSERT_TRUE(d.FindWindow(1)->IsEnabled());
            wxCommandEvent publish(wxEVT_BUTTON, 1);
            publish.SetEventObject(d.FindWindow(1));
            d.ProcessWindowEvent(publish);
            // A successful publish ends the dialog with IDOK. After a failure it is still open and
            // has to be ended here, or its modal loop would go on.
            closed = d.GetReturnCode() == IDOK;
            if (!closed)
                d.EndModal(wxID_CANCEL);
        });
        FrameCommand(33059); // Publish
        EXPECT_EQ(closed, expectClosed);
    };
    publishTo(failing, false);
    EXPECT_EQ(boxes.LastText(), "Failed to save output image file " + PublishPathText(failing / "yard.png"));
    EXPECT_FALSE(fs::exists(failing / "yard.kzm"));
    publishTo(out, true);
    EXPECT_EQ(boxes.LastText(), "Layout published: " + PublishPathText(out / "yard.kzm"));
    EXPECT_TRUE(fs::exists(out / "yard.kzm"));
    // The folder of the publish that succeeded is the one remembered.
    EXPECT_EQ(GetSettings()[SettingNo::PublishOutputDir].value, PublishPathText(out));
}

// The sample's boxcars carry the load their car code gives them, and the
// shipped loads know it: the publisher's notes on the sample name no load
// as missing, also after its industries have given boxcars theirs.
TEST_F(LayoutPublisherTest, TheSamplesLoadsAreAllKnown)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    CKZMDoc* doc = view->GetKZMDoc();
    view->Activate(true);
    Trains& trains = doc->GetLayout().GetTrains();
    Car* boxcar = nullptr;
    // The outer loop stops after the first train with a boxcar. The inner one runs on through that
    // train, so it tests the pointer again to keep the first match.
    for (int i = 0; i < trains.GetCount() && !boxcar; ++i)
        for (Car& car : trains.GetTrainAt(i)->GetCars())
            if (car.GetCarTypeName() == "Boxcar" && !boxcar)
                boxcar = &car;
    ASSERT_NE(boxcar, nullptr);
    EXPECT_EQ(boxcar->GetLoadName(), "General Merchandise");

    for (const char* load : {"", "Paper", "Furniture"}) {
        SCOPED_TRACE(load);
        if (*load)
            boxcar->SetLoad(true, load);
        ScriptedDialogs dialogs;
        wxString notes;
        dialogs.Answer([&](wxDialog& d) {
            ASSERT_NE(dynamic_cast<CPublishDlg*>(&d), nullptr);
            // The notes are read without calling RunChecks, so the dialog must have filled them by
            // itself on opening.
            notes = static_cast<wxTextCtrl*>(d.FindWindow(1243))->GetValue();
            d.EndModal(wxID_CANCEL);
        });
        FrameCommand(33059); // Publish
        // This shows that the checks ran; an empty text would pass the next line without proving
        // anything.
        EXPECT_TRUE(notes.Contains("Track check")) << notes;
        EXPECT_FALSE(notes.Contains("not found for car")) << notes;
    }
}

} // namespace doctest
