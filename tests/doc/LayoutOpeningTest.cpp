// Opening layouts other than through File Open, on the running program: New
// with and without its dialog, the layout list and what it remembers,
// Restore Backup, Revert to Saved, opening by path and the import of an
// exported XML layout. The dialog, the list and the import reader are
// stood in for until their parts are built.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/filehistory.h>
#include <wx/image.h>

#include "app/AppWindowServices.h"
#include "app/LayoutOpening.h"
#include "app/StatBar.h"
#include "doc/AnyLayoutFile.h"
#include "doc/Backups.h"
#include "doc/FrameTestSupport.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Filename.h"
#include "kit/CommandIds.h"
#include "track/Tracks.h"
#include "ui/ReadableCheck.h"
#include "view/DisplayFlags.h"
#include "view/tools/Tool.h"

namespace doctest {

namespace {

// The layout list as its part will make it: a modal window that holds the
// paths it was told to pick.
class StandInPicker : public wxDialog, public ILayoutPicker {
public:
    StandInPicker(wxWindow* owner, std::vector<CString> picks)
        : wxDialog(owner, wxID_ANY, "Layouts"), m_picks(std::move(picks))
    {}
    wxDialog& GetDialog() override { return *this; }
    std::vector<CString> GetPickedPaths() const override { return m_picks; }

private:
    std::vector<CString> m_picks;
};

struct StandInWindows : AppWindowServices {
    StandInWindows() : previous(SetAppWindowServices(this)) {}
    ~StandInWindows() override { SetAppWindowServices(previous); }
    wxDialog* NewNewLayoutDialog(wxWindow* owner) override
    {
        return withDialog ? new wxDialog(owner, 285, "New Layout") : nullptr;
    }
    ILayoutPicker* NewLayoutPicker(wxWindow* owner, int page, const CString& initial) override
    {
        pages.push_back(page);
        selections.push_back(initial);
        return withPicker ? new StandInPicker(owner, picks) : nullptr;
    }
    AppWindowServices* previous;
    bool withDialog = true;
    bool withPicker = true;
    std::vector<CString> picks;
    std::vector<int> pages;
    std::vector<CString> selections;
};

// An export reader that lays one track per part and notes the progress.
class StandInReader : public SectLayout {
public:
    explicit StandInReader(std::vector<int>& percents, bool readable)
        : m_percents(percents), m_readable(readable)
    {}
    bool ReadFile(const CString& path, CString& problem) override
    {
        if (!m_readable)
            problem = "Not an export: " + path;
        return m_readable;
    }
    int GuessScaleFromGauge() override { return 3; }
    void BuildTracks(Tracks& tracks, const Progress& progress) override
    {
        const int parts = 10;
        for (int i = 0; i < parts; ++i) {
            if (i % 8 == 0) {
                m_percents.push_back(100 * i / parts);
                if (!progress(m_percents.back()))
                    return;
            }
            const int a = tracks.GetJxnList().GetAt(tracks.NewJxn(100 + 400 * i, 100, 0))->id;
            const int b = tracks.GetJxnList().GetAt(tracks.NewJxn(400 + 400 * i, 100, 0))->id;
            tracks.NewTrack(a, b, false);
        }
    }

private:
    std::vector<int>& m_percents;
    bool m_readable;
};

struct StandInImport : ImportServices {
    StandInImport() : previous(SetImportServices(this)) {}
    ~StandInImport() override { SetImportServices(previous); }
    std::unique_ptr<SectLayout> NewAnyLayoutFile() override
    {
        return std::make_unique<StandInReader>(percents, readable);
    }
    ImportServices* previous;
    std::vector<int> percents;
    bool readable = true;
};

CString PathText(const fs::path& p)
{
    return CString(p.string().c_str());
}

CString StatusText()
{
    return theStatBar ? theStatBar->GetInformation() : CString();
}

int TrackCount(CKZMDoc& doc)
{
    return doc.GetLayout().GetTracks().GetTrackList().GetCount();
}

} // namespace

class LayoutOpeningTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        dialogs.Clear();
        SetLastLayoutPath(CString());
        if (theStatBar)
            theStatBar->ShowInformation(0, CString());
    }
    // The active document after the commands' events have run.
    static CKZMDoc* Active() { return GetKZMApp()->GetActiveDoc(); }
    static size_t OpenCount() { return CKZMDoc::GetOpenDocuments().size(); }

    ScriptedDialogs dialogs;
    StandInWindows windows;
    Recorder recorder;
};

TEST_F(LayoutOpeningTest, NewAsksForTheLayoutUnlessQuiet)
{
    ScopedSetting scale(SettingNo::Scale, "1");
    CKZMApp& app = *GetKZMApp();

    // Cancelled: no layout, and an earlier choice of starter tracks is gone.
    GetDocOpenFlags().starterTracks = true;
    FrameCommand(wxID_NEW);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].id, 285);
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_FALSE(GetDocOpenFlags().starterTracks);

    // OK: the dialog's choices make the layout, drawn with the track tool.
    dialogs.Answer([](wxDialog& d) {
        GetDocOpenFlags().starterTracks = true;
        d.EndModal(wxID_OK);
    });
    FrameCommand(ID_TOOL_RUN);
    FrameCommand(wxID_NEW);
    ASSERT_EQ(OpenCount(), 1u);
    CKZMDoc* made = CKZMDoc::GetOpenDocuments()[0];
    EXPECT_GT(TrackCount(*made), 0);
    EXPECT_EQ(GetCurrentTool().GetKind(), ToolKind::Track);

    // Quiet: a blank layout at once, without the dialog or its old choice.
    dialogs.Clear();
    GetDocOpenFlags().starterTracks = true;
    app.QuietNew = true;
    FrameCommand(wxID_NEW);
    app.QuietNew = false;
    EXPECT_TRUE(dialogs.Shown().empty());
    ASSERT_EQ(OpenCount(), 2u);
    EXPECT_EQ(TrackCount(*CKZMDoc::GetOpenDocuments()[1]), 0);

    // Without the dialog's window New still makes the blank layout.
    windows.withDialog = false;
    FrameCommand(wxID_NEW);
    EXPECT_EQ(OpenCount(), 3u);
}

TEST_F(LayoutOpeningTest, TheLayoutListStartsWhereItLeftOffAndRemembersThePick)
{
    ScopedTempDir data{"listdata"};
    ScopedSetting dataFolder(SettingNo::DataDirectory6, data.Path().string().c_str());
    ScopedSetting folder(SettingNo::InitLayoutFolder, "");
    fs::create_directories(data.Path() / "Layouts/Freight");
    MakeLayoutFile(data.Path() / "Layouts/Sample.kzm", "Sample");
    const fs::path big = data.Path() / "Layouts/Freight/Big.kzm";
    MakeLayoutFile(big, "Big");

    // Nothing open, nothing picked: the shipped samples. Cancel keeps both values.
    FrameCommand(ID_OPEN_LAYOUT);
    ASSERT_EQ(windows.selections.size(), 1u);
    EXPECT_EQ(windows.pages[0], 0);
    EXPECT_EQ(windows.selections[0], PathText(data.Path() / "Layouts/Sample.kzm"));
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_TRUE(GetLastLayoutPath().IsEmpty());
    EXPECT_TRUE(GetSettings()[SettingNo::InitLayoutFolder].value.IsEmpty());

    // A pick in Freight: opened with its layout's name as title, remembered.
    windows.picks = {PathText(big)};
    dialogs.AnswerWith(wxID_OK);
    FrameCommand(ID_OPEN_LAYOUT);
    ASSERT_EQ(OpenCount(), 1u);
    CKZMDoc* doc = CKZMDoc::GetOpenDocuments()[0];
    EXPECT_EQ(doc->GetTitle(), "Big");
    EXPECT_EQ(GetLastLayoutPath(), PathText(big));
    EXPECT_EQ(GetSettings()[SettingNo::InitLayoutFolder].value, "Freight");

    // With a layout active the list starts on it; closed, on the last pick.
    doc->GetFirstView()->Activate(true);
    FrameCommand(ID_OPEN_LAYOUT);
    EXPECT_EQ(windows.selections.back(), PathText(big));
    Manager().CloseDocuments(true);
    Pump();
    SetLastLayoutPath(CString());
    FrameCommand(ID_OPEN_LAYOUT);
    EXPECT_EQ(windows.selections.back(), PathText(big)); // first of Freight
    EXPECT_EQ(OpenCount(), 0u);

    // The web page starts with nothing chosen and remembers nothing.
    windows.picks = {PathText(data.Path() / "Layouts/Sample.kzm")};
    dialogs.AnswerWith(wxID_OK);
    FrameCommand(ID_DOWNLOAD_LAYOUT);
    EXPECT_EQ(windows.pages.back(), 1);
    EXPECT_TRUE(windows.selections.back().IsEmpty());
    EXPECT_EQ(OpenCount(), 1u);
    EXPECT_EQ(GetSettings()[SettingNo::InitLayoutFolder].value, "Freight");
    EXPECT_TRUE(GetLastLayoutPath().IsEmpty());

    // Not built yet: said so, nothing opened.
    windows.withPicker = false;
    FrameCommand(ID_OPEN_LAYOUT);
    EXPECT_EQ(StatusText(), "The layout list is not available yet");
    // The layout list's web page is built: without a window nothing is
    // opened, and nothing claims it is missing.
    if (theStatBar)
        theStatBar->ShowInformation(0, CString());
    FrameCommand(ID_DOWNLOAD_LAYOUT);
    EXPECT_EQ(StatusText().Find("not available yet"), -1);
    EXPECT_EQ(OpenCount(), 1u);
}

TEST_F(LayoutOpeningTest, ARestoredBackupIsUntitledAndAsksWhereToSave)
{
    CKZMDoc* original = OpenActive("Kept");
    ASSERT_NE(original, nullptr);
    ASSERT_TRUE(original->WriteBackup());
    const CString backup = original->GetBackupPath();
    EXPECT_TRUE(CommandEnabled(*GetKZMApp(), ID_RESTORE_BACKUP));
    Manager().CloseDocuments(true);
    Pump();

    // Cancelled: nothing opens.
    FrameCommand(ID_RESTORE_BACKUP);
    ASSERT_EQ(recorder.proposed.size(), 1u);
    EXPECT_EQ(recorder.proposed[0], GetBackupFolderPath() + "/*.kzm");
    EXPECT_EQ(OpenCount(), 0u);

    // Chosen: the layout opens without a path, then Save As asks at once.
    recorder.answers = {backup};
    FrameCommand(ID_RESTORE_BACKUP);
    Pump();
    ASSERT_EQ(OpenCount(), 1u);
    CKZMDoc* restored = CKZMDoc::GetOpenDocuments()[0];
    EXPECT_EQ(restored->GetLayout().GetName(), "Kept");
    EXPECT_TRUE(restored->GetDocumentPath().IsEmpty());
    ASSERT_EQ(recorder.proposed.size(), 3u);
    EXPECT_EQ(CFilename(recorder.proposed[2]).GetExtension(), ".kzm");
    EXPECT_NE(recorder.proposed[2], backup);
    fs::remove(backup.c_str());

    // Without the backup folder there is nothing to restore.
    const fs::path folder(GetBackupFolderPath().c_str());
    if (fs::is_empty(folder))
        fs::remove(folder);
    EXPECT_EQ(CommandEnabled(*GetKZMApp(), ID_RESTORE_BACKUP), fs::is_directory(folder));
}

TEST_F(LayoutOpeningTest, RevertReopensTheSavedFileWithoutAsking)
{
    CKZMDoc* doc = OpenActive("Saved");
    ASSERT_NE(doc, nullptr);
    const CString path = doc->GetDocumentPath();
    const int saved = TrackCount(*doc);
    Tracks& t = doc->GetLayout().GetTracks();
    t.NewTrack(t.GetJxnList().GetAt(t.NewJxn(3000, 300, 0))->id,
               t.GetJxnList().GetAt(t.NewJxn(3600, 300, 0))->id, false);
    doc->Modify(true);
    EXPECT_TRUE(CommandEnabled(*GetKZMApp(), ID_REVERT_TO_SAVED));

    FrameCommand(ID_REVERT_TO_SAVED);
    Pump();
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_EQ(OpenCount(), 1u);
    CKZMDoc* again = CKZMDoc::GetOpenDocuments()[0];
    EXPECT_EQ(again->GetDocumentPath(), path);
    EXPECT_EQ(TrackCount(*again), saved);
    EXPECT_FALSE(again->IsModified());

    // A layout never saved, or whose file has gone, has nothing to go back to.
    Manager().CloseDocuments(true);
    Pump();
    CKZMDoc* fresh = New();
    ASSERT_NE(fresh, nullptr);
    fresh->GetFirstView()->Activate(true);
    EXPECT_FALSE(CommandEnabled(*GetKZMApp(), ID_REVERT_TO_SAVED));
    CKZMDoc* gone = OpenActive("Gone");
    ASSERT_NE(gone, nullptr);
    fs::remove(gone->GetDocumentPath().c_str());
    EXPECT_FALSE(CommandEnabled(*GetKZMApp(), ID_REVERT_TO_SAVED));
    FrameCommand(ID_REVERT_TO_SAVED);
    EXPECT_EQ(OpenCount(), 2u);
}

TEST_F(LayoutOpeningTest, OpeningByPathFindsAnOpenLayoutAndStaysOffTheRecentList)
{
    wxFileHistory* history = Manager().GetFileHistory();
    while (history->GetCount() > 0)
        history->RemoveFileFromHistory(0);
    CKZMDoc* user = OpenActive("User");
    ASSERT_NE(user, nullptr);
    while (history->GetCount() > 0)
        history->RemoveFileFromHistory(0);
    const fs::path p = dir.Path() / "ByPath.kzm";
    MakeLayoutFile(p, "ByPath");

    bool alreadyOpen = true;
    CKZMDoc* doc = OpenLayoutFile(PathText(p), &alreadyOpen);
    Pump();
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(alreadyOpen);
    EXPECT_EQ(TrackCount(*doc), 2);
    EXPECT_TRUE(doc->IsOpenedByProgram());
    EXPECT_FALSE(GetDocOpenFlags().openingByProgram);
    EXPECT_EQ(history->GetCount(), 0u);
    // Opened for the program's own use: its window stays hidden and the
    // user's layout stays the active one.
    EXPECT_FALSE(doc->GetFirstView()->GetFrame()->IsShown());
    EXPECT_EQ(Active(), user);

    EXPECT_EQ(OpenLayoutFile(PathText(p), &alreadyOpen), doc);
    EXPECT_TRUE(alreadyOpen);
    EXPECT_EQ(OpenCount(), 2u);
    // Opened by the user as well, it shows.
    EXPECT_EQ(Open(p), doc);
    EXPECT_TRUE(doc->GetFirstView()->GetFrame()->IsShown());
    EXPECT_EQ(Active(), doc);

    // No path (or only blanks): a new untitled layout, to be saved.
    CKZMDoc* blank = OpenLayoutFile(" \t\r\n", &alreadyOpen);
    ASSERT_NE(blank, nullptr);
    EXPECT_FALSE(alreadyOpen);
    EXPECT_TRUE(blank->GetDocumentPath().IsEmpty());
    EXPECT_TRUE(blank->IsModified());

    EXPECT_EQ(OpenLayoutFile(PathText(dir.Path() / "Missing.kzm")), nullptr);
    EXPECT_EQ(OpenCount(), 3u);
}

TEST_F(LayoutOpeningTest, AnImportConvertsBesideTheExportWithoutReplacingALayoutThere)
{
    StandInImport import;
    const fs::path yard = dir.Path() / "Yard.xml";
    WriteAll(yard, "<export/>");
    CKZMDoc* full = OpenActive("Full"); // has track: the import gets a new window
    ASSERT_NE(full, nullptr);
    ScopedSetting trackLines(SettingNo::ShowTrackLine, "0");
    recorder.answers = {PathText(yard)};
    FrameCommand(ID_IMPORT_ANYRAIL);
    ASSERT_EQ(recorder.proposed.size(), 1u);
    EXPECT_EQ(recorder.proposed[0], "*.xml");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, NoPictureNote(PathText(dir.Path() / "Yard.jpg")));
    ASSERT_EQ(OpenCount(), 2u);
    CKZMDoc* doc = CKZMDoc::GetOpenDocuments()[1];
    EXPECT_EQ(doc->GetTitle(), "Yard");
    EXPECT_EQ(doc->GetDocumentPath(), PathText(dir.Path() / "Yard.kzm"));
    EXPECT_EQ(doc->GetLayout().GetScale(), 3);
    EXPECT_EQ(TrackCount(*doc), 10);
    EXPECT_EQ(import.percents, (std::vector<int>{0, 80}));
    EXPECT_TRUE(doc->IsModified()); // the converted layout is not on disk yet
    EXPECT_NE(doc->GetImportReader(), nullptr);
    EXPECT_TRUE(doc->GetFirstView()->displayFlags & VF_TRACK_LINES);
    EXPECT_TRUE(GetSettings().GetBool(SettingNo::ShowTrackLine));
    EXPECT_EQ(TrackCount(*full), 2);
    // The same export imported again before either is saved: the first
    // Save writes beside the export without asking; the second layout's
    // Save then asks before anything replaces that file.
    recorder.answers = {PathText(yard)};
    FrameCommand(ID_IMPORT_ANYRAIL);
    ASSERT_EQ(OpenCount(), 3u);
    CKZMDoc* again = CKZMDoc::GetOpenDocuments()[2];
    EXPECT_EQ(again->GetDocumentPath(), PathText(dir.Path() / "Yard.kzm"));
    EXPECT_TRUE(doc->Save());
    EXPECT_TRUE(fs::exists(dir.Path() / "Yard.kzm"));
    EXPECT_EQ(recorder.proposed.size(), 2u);
    EXPECT_EQ(doc->GetTitle(), "Yard");
    const std::string first = ReadAll(dir.Path() / "Yard.kzm");
    EXPECT_FALSE(again->Save()); // the Save As dialog is cancelled
    ASSERT_EQ(recorder.proposed.size(), 3u);
    EXPECT_EQ(recorder.proposed[2], PathText(dir.Path() / "Yard.kzm"));
    EXPECT_EQ(ReadAll(dir.Path() / "Yard.kzm"), first);
    again->Modify(false);

    // An empty layout active: filled in place. Yard.kzm is there now, so
    // Save asks before anything replaces it.
    Manager().CloseDocuments(true);
    Pump();
    const std::string kept = ReadAll(dir.Path() / "Yard.kzm");
    CKZMDoc* empty = New();
    ASSERT_NE(empty, nullptr);
    empty->GetFirstView()->Activate(true);
    boxes.Clear();
    recorder.answers = {PathText(yard)};
    FrameCommand(ID_IMPORT_ANYRAIL);
    ASSERT_EQ(OpenCount(), 1u);
    EXPECT_EQ(TrackCount(*empty), 10);
    empty->Modify(true);
    EXPECT_FALSE(empty->Save()); // the Save As dialog is cancelled
    ASSERT_EQ(recorder.proposed.size(), 5u);
    EXPECT_EQ(recorder.proposed[4], PathText(dir.Path() / "Yard.kzm"));
    EXPECT_EQ(ReadAll(dir.Path() / "Yard.kzm"), kept);

    // The picture beside the export becomes the new layout's background.
    ASSERT_TRUE(wxImage(40, 20).SaveFile(wxString::FromUTF8((dir.Path() / "Yard.jpg").string()),
                                         wxBITMAP_TYPE_JPEG));
    boxes.Clear();
    recorder.answers = {PathText(yard)};
    FrameCommand(ID_IMPORT_ANYRAIL);
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_EQ(OpenCount(), 2u);
    CKZMDoc* onPicture = CKZMDoc::GetOpenDocuments()[1];
    EXPECT_TRUE(onPicture->HasBackground());
    EXPECT_EQ(TrackCount(*onPicture), 10);

    // An export the reader refuses is reported and opens nothing.
    import.readable = false;
    recorder.answers = {PathText(yard)};
    FrameCommand(ID_IMPORT_ANYRAIL);
    EXPECT_EQ(boxes.LastText(), "Not an export: " + PathText(yard));
    EXPECT_EQ(OpenCount(), 2u);
}

TEST_F(LayoutOpeningTest, TheProgramsOwnReaderImportsAnExportOrRefusesItWhole)
{
    const fs::path sample = dir.Path() / "Sample.xml";
    fs::copy_file(VM_FIXTURES_DIR "/anyrail/Sample.xml", sample);
    CKZMDoc* full = OpenActive("Full");
    ASSERT_NE(full, nullptr);
    recorder.answers = {PathText(sample)};
    FrameCommand(ID_IMPORT_ANYRAIL);
    ASSERT_EQ(OpenCount(), 2u);
    CKZMDoc* doc = CKZMDoc::GetOpenDocuments()[1];
    EXPECT_EQ(doc->GetTitle(), "Sample");
    EXPECT_GE(TrackCount(*doc), 6);
    EXPECT_EQ(doc->GetLayout().GetScale(), 3);
    EXPECT_NE(doc->GetImportReader(), nullptr);

    // Stray endpoint numbers are named once, after the conversion.
    WriteAll(dir.Path() / "Stray.xml",
             "<layout version=\"2\"><parts><part type=\"Straight\" id=\"1\"><endpointNrs><nr>4</nr>"
             "</endpointNrs><drawing><lineCM p1=\"0,0,0\" p2=\"10,0,0\"/></drawing></part></parts></layout>");
    boxes.Clear();
    recorder.answers = {PathText(dir.Path() / "Stray.xml")};
    FrameCommand(ID_IMPORT_ANYRAIL);
    ASSERT_EQ(OpenCount(), 3u);
    EXPECT_EQ(boxes.LastText(),
              "The file does not list these endpoint numbers, so their ends were left unconnected: 4\n\n" +
                  NoPictureNote(PathText(dir.Path() / "Stray.jpg")));

    // A file with a part it cannot read opens nothing.
    WriteAll(dir.Path() / "Broken.xml",
             "<layout version=\"2\"><parts><part type=\"Straight\" id=\"1\"><drawing><lineCM p1=\"0,0,0\"/>"
             "</drawing></part></parts></layout>");
    recorder.answers = {PathText(dir.Path() / "Broken.xml")};
    FrameCommand(ID_IMPORT_ANYRAIL);
    EXPECT_EQ(boxes.LastText(), "Cannot import " + PathText(dir.Path() / "Broken.xml") +
                                    ": element \"lineCM\" has no attribute \"p2\"");
    EXPECT_EQ(OpenCount(), 3u);

    // An export that writes its lengths with their unit converts whole.
    const fs::path units = dir.Path() / "Units.xml";
    fs::copy_file(VM_FIXTURES_DIR "/anyrail/UnitSuffixes.xml", units);
    boxes.Clear();
    recorder.answers = {PathText(units)};
    FrameCommand(ID_IMPORT_ANYRAIL);
    ASSERT_EQ(OpenCount(), 4u);
    CKZMDoc* converted = CKZMDoc::GetOpenDocuments()[3];
    EXPECT_EQ(TrackCount(*converted), 24);
    EXPECT_EQ(converted->GetLayout().GetScale(), 3);
    for (const auto& box : boxes.Shown())
        EXPECT_EQ(box.text.Find("Cannot import"), -1) << box.text;
    ASSERT_NE(converted->GetFirstView(), nullptr);
    const std::vector<std::string> faults = uitest::ReadabilityFaults(*converted->GetFirstView()->GetFrame());
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);

    // A drawing child that is no track is left out, and said once afterwards.
    WriteAll(dir.Path() / "Circle.xml",
             "<layout version=\"2\"><parts><part type=\"Straight\" id=\"1\"><drawing>"
             "<circleCM p1=\"0,0,0\" p2=\"1,1,0\"/><lineCM p1=\"0,0,0\" p2=\"10,0,0\"/><circleCM/>"
             "</drawing></part></parts></layout>");
    boxes.Clear();
    recorder.answers = {PathText(dir.Path() / "Circle.xml")};
    FrameCommand(ID_IMPORT_ANYRAIL);
    ASSERT_EQ(OpenCount(), 5u);
    EXPECT_EQ(TrackCount(*CKZMDoc::GetOpenDocuments()[4]), 1);
    EXPECT_EQ(boxes.LastText(),
              "These drawing elements are no line, arc or bezier and were left out: \"circleCM\" (2)\n\n" +
                  NoPictureNote(PathText(dir.Path() / "Circle.jpg")));
}

} // namespace doctest
