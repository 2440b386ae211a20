// The layout document inside the program's main window: its undo stack
// behind the Edit menu's Undo and Redo, the modified flag they drive, the
// backups written through the main window's timer, and Save As from the
// File menu with the status bar text it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "app/MainFrame.h"
#include "app/StatBar.h"
#include "common/WaitBound.h"
#include "doc/DocTestFixture.h"
#include "view/KZMView.h"
#include "doc/UndoCommands.h"
#include "foundation/Settings.h"
#include "track/Jxn.h"
#include "track/TrackFixtures.h"
#include "undo/TaskMgr.h"

namespace doc_commands_test {

namespace fs = std::filesystem;
using namespace doctest;

namespace {

// A track that counts its deletions, so that each is seen freed once.
class CountedTrack : public Track {
public:
    CountedTrack(Tracks* tracks, int a, int b, int& deaths)
        : Track(tracks, a, b, false), m_deaths(deaths)
    {
    }
    ~CountedTrack() override { ++m_deaths; }

private:
    int& m_deaths;
};

// Puts a track into the layout, or takes one out of it, as one edit.
class TrackTask : public CRRTask {
public:
    TrackTask(Layout* layout, Track* track, bool add) : CRRTask(layout), m_add(add)
    {
        RRObjList& list = layout->GetTracks().GetTrackList();
        if (add) {
            list.Add(track);
            Record(track, UNDO_ADDED);
        } else {
            list.Remove(track);
            list.GetNumberSet().Remove(track->id);
            Record(track, UNDO_REMOVED);
        }
        m_undo.RelinkJunctions(true);
    }
    CString GetName() const override { return m_add ? "New Track" : "Delete"; }

private:
    bool m_add;
};

// Answers the program's file dialogs from a queue.
struct FileAnswers : IFolderBrowser {
    FileAnswers() : m_prev(GetFolderBrowser()) { SetFolderBrowser(this); }
    ~FileAnswers() override { SetFolderBrowser(m_prev); }
    CString BrowseForFolder(const char*, const char*) override { return CString(); }
    CString AskFileName(const char*, const char*, const char*, bool) override
    {
        ++asked;
        CString answer = answers.empty() ? CString() : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return answer;
    }
    std::vector<CString> answers;
    int asked = 0;
    IFolderBrowser* m_prev;
};

class DocCommandsTest : public DocTest {
protected:
    static CMainFrame& Frame() { return *GetKZMApp()->MainFrame(); }
    // Sends a menu command to the main window, as a click on the item does.
    static void Command(int id) { FrameCommand(id); }
    // The Edit menu's item as it shows once the menu opens.
    static wxMenuItem& EditItem(int id)
    {
        wxMenuBar* bar = Frame().GetMenuBar();
        wxMenu* edit = bar->GetMenu(bar->FindMenu("Edit"));
        Frame().DoMenuUpdates(edit);
        return *edit->FindItem(id);
    }
    static wxString StatusText() { return wxString::FromUTF8(theStatBar->GetInformation().c_str()); }
};

} // namespace

TEST_F(DocCommandsTest, EditMenuUndoesAndRedoesTheDocumentsTasks)
{
    // No document: nothing to undo, and the items keep their own texts.
    EXPECT_FALSE(EditItem(ID_EDIT_UNDO).IsEnabled());
    EXPECT_EQ(EditItem(ID_EDIT_UNDO).GetItemLabel(), "&Undo\tCtrl+Z");
    EXPECT_FALSE(EditItem(ID_EDIT_REDO).IsEnabled());
    EXPECT_EQ(EditItem(ID_EDIT_REDO).GetItemLabel(), "&Redo\tCtrl+Y");

    CKZMDoc* doc = OpenActive("Edit");
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->IsModified());
    EXPECT_FALSE(EditItem(ID_EDIT_UNDO).IsEnabled());
    Tracks& t = doc->GetLayout().GetTracks();
    Track* first = dynamic_cast<Track*>(t.GetTrackList().GetObjAt(0));
    ASSERT_NE(first, nullptr);
    const int number = first->id;

    doc->PushTask(std::make_unique<TrackTask>(&doc->GetLayout(), first, false));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(t.FindTrack(number), nullptr);
    EXPECT_TRUE(EditItem(ID_EDIT_UNDO).IsEnabled());
    EXPECT_EQ(EditItem(ID_EDIT_UNDO).GetItemLabel(), "Undo Delete\tCtrl+Z");
    EXPECT_FALSE(EditItem(ID_EDIT_REDO).IsEnabled());

    // Undone back to the file as opened: not modified any more.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(t.FindTrack(number), first);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(EditItem(ID_EDIT_UNDO).IsEnabled());
    EXPECT_EQ(EditItem(ID_EDIT_UNDO).GetItemLabel(), "Undo Delete\tCtrl+Z"); // kept while disabled
    EXPECT_TRUE(EditItem(ID_EDIT_REDO).IsEnabled());
    EXPECT_EQ(EditItem(ID_EDIT_REDO).GetItemLabel(), "Redo Delete\tCtrl+Y");

    Command(ID_EDIT_REDO);
    EXPECT_EQ(t.FindTrack(number), nullptr);
    EXPECT_TRUE(doc->IsModified());

    // Saved with the track deleted: undoing it now differs from the file.
    ASSERT_TRUE(doc->Save());
    EXPECT_FALSE(doc->IsModified());
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(doc->IsModified());
    Command(ID_EDIT_REDO);
    EXPECT_FALSE(doc->IsModified());

    // A change made outside the stack keeps the document modified until saved.
    doc->Modify(true);
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_REDO);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocCommandsTest, TheTrackCheckRunsAfterUndoAndRedoOnlyWhenAsked)
{
    SettingGuard guard(SettingNo::AutoTrackCheck);
    CKZMDoc* doc = OpenActive("Check");
    ASSERT_NE(doc, nullptr);
    Tracks& t = doc->GetLayout().GetTracks();
    t.NewJxn(4000, 2000, 0); // a junction without tracks: the check reports it
    doc->PushTask(std::make_unique<TrackTask>(
        &doc->GetLayout(), dynamic_cast<Track*>(t.GetTrackList().GetObjAt(0)), false));
    boxes.Clear();
    GetSettings()[SettingNo::AutoTrackCheck].value = "0";
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_REDO);
    EXPECT_TRUE(boxes.Shown().empty());
    GetSettings()[SettingNo::AutoTrackCheck].value = "1";
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST_F(DocCommandsTest, ClosingFreesEveryObjectOfItsTasksOnce)
{
    const struct {
        const char* what;
        bool add;
        bool undo;
    } cases[] = {
        {"removed: the task owns it", false, false},
        {"removed and undone: the layout owns it", false, true},
        {"added: the layout owns it", true, false},
        {"added and undone: the task owns it", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int deaths = 0;
        CKZMDoc* doc = OpenActive("Own");
        ASSERT_NE(doc, nullptr);
        Tracks& t = doc->GetLayout().GetTracks();
        const int a = t.GetJxnList().GetObjAt(0)->id;
        const int b = t.GetJxnList().GetObjAt(1)->id;
        auto* track = new CountedTrack(&t, a, t.GetJxnList().GetObjAt(2)->id, deaths);
        if (!c.add)
            t.GetTrackList().Add(track);
        doc->PushTask(std::make_unique<TrackTask>(&doc->GetLayout(), track, c.add));
        // A full stack above it, undone again: the tasks then own their tracks.
        for (int n = 0; n < CTaskMgr::MaxTasks - 1; ++n) {
            doc->PushTask(std::make_unique<TrackTask>(
                &doc->GetLayout(), new Track(&t, a, b, false), true));
        }
        for (int n = 0; n < CTaskMgr::MaxTasks - 1; ++n) {
            ASSERT_TRUE(doc->UndoTask());
        }
        if (c.undo) {
            ASSERT_TRUE(doc->UndoTask());
        }
        EXPECT_EQ(deaths, 0);
        doc->Modify(false);
        ASSERT_TRUE(Manager().CloseDocument(doc));
        Pump();
        EXPECT_EQ(deaths, 1);
    }
}

TEST_F(DocCommandsTest, TheHeartbeatWritesDueBackupsAndLeavesTheDocumentAlone)
{
    SettingGuard on(SettingNo::AutoSaveOn);
    SettingGuard interval(SettingNo::AutoSaveTime);
    GetSettings()[SettingNo::AutoSaveOn].value = "1";
    GetSettings()[SettingNo::AutoSaveTime].value = "1";
    ASSERT_TRUE(Frame().IsHeartbeatRunning());
    CKZMDoc* doc = OpenActive("Timed");
    ASSERT_NE(doc, nullptr);
    uint64_t now = 1000000;
    doc->GetBackups().SetClock([&now] { return now; });
    doc->GetLayout().SetName("Timed and changed");
    doc->Modify(true);
    const wxString title = doc->GetTitle();
    const wxString path = doc->GetFilename();
    const fs::path backup(doc->GetBackupPath().c_str());
    ASSERT_FALSE(backup.empty());
    fs::remove(backup);

    // The event loop runs the timer as the program's own loop would.
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    auto runFor = [&](int ms, auto done) {
        for (int waited = 0; waited < ms && !done(); waited += 10) {
            while (loop.Pending())
                loop.Dispatch();
            wxTheApp->ProcessPendingEvents();
            wxMilliSleep(10);
        }
    };
    now += 59999; // not yet a minute
    runFor(400, [] { return false; }); // a short while for a backup that must not come
    EXPECT_FALSE(fs::exists(backup));
    now += 1;
    runFor(uitest::kWaitMs, [&] { return fs::exists(backup); });
    ASSERT_TRUE(fs::exists(backup));

    EXPECT_NE(ReadAll(backup).find("name=\"Timed and changed\""), std::string::npos);
    EXPECT_EQ(StatusText(), wxString::FromUTF8("Save backup => " + backup.string()));
    EXPECT_EQ(doc->GetTitle(), title);
    EXPECT_EQ(doc->GetFilename(), path);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetLayout().GetFilePath(), CString(path.utf8_string()));
    EXPECT_EQ(fs::status(backup.parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all);

    // While the open checks or a save prompt run, no backup is written.
    fs::remove(backup);
    now += 120000;
    GetDocOpenFlags().openChecksInProgress = true;
    runFor(400, [] { return false; }); // as short: no backup may come
    GetDocOpenFlags().openChecksInProgress = false;
    EXPECT_FALSE(fs::exists(backup));
    doc->GetBackups().SetClock(nullptr); // `now` ends here
}

TEST_F(DocCommandsTest, SaveAsFromTheFileMenuTakesTheNewNameAndSaysSo)
{
    CKZMDoc* doc = OpenActive("Before");
    ASSERT_NE(doc, nullptr);
    doc->GetLayout().SetName("Renamed");
    doc->Modify(true);
    const wxString before = doc->GetFilename();
    FileAnswers files;

    // Cancelled: nothing is written and nothing said.
    ShowOnStatusBar("idle", false);
    Command(wxID_SAVEAS);
    EXPECT_EQ(files.asked, 1);
    EXPECT_EQ(doc->GetFilename(), before);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(StatusText(), "idle");

    // A name without the extension gets it.
    const fs::path target = dir.Path() / "After";
    files.answers.push_back(target.string().c_str());
    Command(wxID_SAVEAS);
    const fs::path written = dir.Path() / "After.kzm";
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(written.string()));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "Renamed");
    const wxString status = StatusText();
    EXPECT_TRUE(status.StartsWith("File saved at ")) << status;
    EXPECT_TRUE(status.EndsWith(": " + wxString::FromUTF8(written.string()))) << status;
    EXPECT_NE(ReadAll(written).find("name=\"Renamed\""), std::string::npos);
    EXPECT_NE(ReadAll(before.utf8_string()).find("name=\"Before\""), std::string::npos);
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace doc_commands_test
