// Every menu of the main frame and every tool-bar button, pressed on the
// shipped sample layout: each menu opens from the keyboard, each enabled
// item is chosen and each enabled button clicked through the display's
// test extension. None may crash, hang, assert or log an error, and the
// commands of windows not built yet say so on the status bar.
#include <gtest/gtest.h>

#include <set>

#include <wx/log.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "app/StatBar.h"
#include "app/VLToolBar.h"
#include "common/UserWait.h"
#include "common/WaitBound.h"
#include "doc/FrameTestSupport.h"
#include "doc/ViewTestFixture.h"
#include "kit/CommandIds.h"
#include "ui/ScreenGrab.h"


namespace doctest {

namespace {

// Errors the walk must not leave: failed assertions and logged errors.
struct ErrorWatch : wxLog {
    ErrorWatch() : previousLog(wxLog::SetActiveTarget(this))
    {
        previousAssert = wxSetAssertHandler(&ErrorWatch::OnAssert);
        Current() = this;
    }
    ~ErrorWatch() override
    {
        wxSetAssertHandler(previousAssert);
        wxLog::SetActiveTarget(previousLog);
        Current() = nullptr;
    }
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level <= wxLOG_Error)
            errors.push_back("log: " + text);
    }
    static void OnAssert(const wxString& file, int line, const wxString&, const wxString& cond,
                         const wxString& msg)
    {
        if (Current())
            Current()->errors.push_back(wxString::Format("assert %s:%d %s %s", file, line, cond, msg));
    }
    static ErrorWatch*& Current()
    {
        static ErrorWatch* current = nullptr;
        return current;
    }
    wxLog* previousLog;
    wxAssertHandler_t previousAssert;
    std::vector<wxString> errors;
};

// Presses Escape while a command sits in a loop of its own (a popup menu
// or a system dialog), and counts how often it had to.
class EscapePresser : public wxTimer {
public:
    // Only what waits for the user is answered and counted: a command that
    // is merely slow on a busy machine is not kept waiting.
    void Notify() override
    {
        if (!uitest::SomethingWaitsForTheUser())
            return;
        ++presses;
        PressKeys({XK_Escape});
    }
    int presses = 0;
};

// Answers every file and folder dialog with nothing, as Cancel does.
struct NoFiles : IFolderBrowser {
    NoFiles() : previous(GetFolderBrowser()) { SetFolderBrowser(this); }
    ~NoFiles() override { SetFolderBrowser(previous); }
    CString BrowseForFolder(const char*, const char*) override { return CString(); }
    CString AskFileName(const char*, const char*, const char*, bool) override { return CString(); }
    IFolderBrowser* previous;
};

struct MenuEntry {
    int id;
    wxString path;
};

void CollectItems(wxMenu& menu, const wxString& path, std::vector<MenuEntry>& out)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        const wxString label = path + " > " + item->GetItemLabelText();
        if (item->IsSubMenu())
            CollectItems(*item->GetSubMenu(), label, out);
        else
            out.push_back({item->GetId(), label});
    }
}

// Not chosen by the walk, each for its reason.
bool Skipped(int id)
{
    static const std::set<int> ids = {
        wxID_EXIT,              // ends the program the tests run in
        wxID_PRINT, wxID_PREVIEW, // the system's print dialog and preview frame
        UiIdForCommand(ID_OPEN_DATA_FOLDER), // starts the desktop's file manager
        wxID_CLOSE, UiIdForCommand(ID_CLOSE_ALL), // chosen last, below
    };
    return ids.count(id) > 0 || (id >= wxID_FILE1 && id <= wxID_FILE9);
}

// The commands whose windows come with parts not built yet.
const std::set<int>& NotBuiltCommands()
{
    static const std::set<int> ids = {};
    return ids;
}

} // namespace

class MenuWalkTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        dialogs.SetTimeout(uitest::kWaitMs);
    }
    void TearDown() override
    {
        Frame().ApplyTbarAuto();
        ViewTest::TearDown();
    }
    // The sample layout open and active; opened again when a command closed it.
    CKZMView* ActiveSample()
    {
        const std::vector<CKZMDoc*> open = CKZMDoc::GetOpenDocuments();
        const bool stillOpen = std::find(open.begin(), open.end(), sampleDoc) != open.end();
        CKZMView* sample = stillOpen ? sampleDoc->GetFirstView() : nullptr;
        if (!sample) {
            if (stillOpen) {
                sampleDoc->Modify(false);
                Manager().CloseDocument(sampleDoc, true);
                Pump();
            }
            if (fs::exists(dir.Path() / "Sample.kzm"))
                fs::remove(dir.Path() / "Sample.kzm");
            sample = OpenSample();
            sampleDoc = sample ? sample->GetKZMDoc() : nullptr;
        }
        if (sample) {
            sample->Activate(true);
            sample->GetFrame()->Raise();
        }
        return sample;
    }
    // Runs one press and checks what it left; the text names it.
    void Press(const wxString& what, int command, const std::function<void()>& press)
    {
        SCOPED_TRACE(what.utf8_string());
        if (wxGetEnv("VM_WALK_TRACE", nullptr))
            std::fprintf(stderr, "walk: %s\n", what.utf8_string().c_str());
        theStatBar->ShowInformation(0, CString());
        escapes.presses = 0;
        escapes.Start(1500);
        press();
        uitest::Settle(40);
        escapes.Stop();
        EXPECT_LE(escapes.presses, 2) << "kept waiting";
        for (const wxString& e : watch.errors)
            ADD_FAILURE() << e;
        watch.errors.clear();
        for (const ScriptedDialogs::Record& r : dialogs.Shown())
            EXPECT_FALSE(r.timedOut) << r.title;
        dialogs.Clear();
        boxes.Clear();
        if (NotBuiltCommands().count(command)) {
            EXPECT_NE(theStatBar->GetInformation().Find("not available yet"), -1)
                << theStatBar->GetInformation().c_str();
        }
        // Modeless windows a command opened do not stay in the next one's way.
        for (wxWindow* top : wxTopLevelWindows)
            if (top != &Frame() && top->IsShown() && dynamic_cast<wxDialog*>(top))
                top->Hide();
    }

    ScriptedDialogs dialogs;
    NoFiles files;
    ErrorWatch watch;
    EscapePresser escapes;
    CKZMDoc* sampleDoc = nullptr;
};

TEST_F(MenuWalkTest, EveryMenuItemAndButtonOnTheSampleLayout)
{
    ASSERT_NE(ActiveSample(), nullptr);
    CMainFrame& frame = Frame();
    wxMenuBar* bar = frame.GetMenuBar();
    ASSERT_NE(bar, nullptr);

    // Each menu opens from the keyboard and closes again.
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
        const wxString title = bar->GetMenuLabel(m);
        const int amp = title.Find('&');
        ASSERT_NE(amp, wxNOT_FOUND) << title;
        // A letter's keysym is its lower-case character code.
        const auto key = static_cast<unsigned long>(wxTolower(title[amp + 1]));
        Press("open " + title, 0, [&] {
            ActiveSample();
            uitest::Settle(50);
            PressKeys({XK_Alt_L, key});
            uitest::Settle(150);
            PressKeys({XK_Escape});
            PressKeys({XK_Escape});
        });
    }

    // Each enabled item, chosen as its click sends it.
    std::vector<MenuEntry> items;
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
        CollectItems(*bar->GetMenu(m), bar->GetMenuLabelText(m), items);
    int chosen = 0;
    for (const MenuEntry& item : items) {
        if (Skipped(item.id))
            continue;
        ActiveSample();
        if (!CommandEnabled(frame, item.id))
            continue;
        ++chosen;
        Press(item.path, CommandForUiId(item.id), [&] {
            wxCommandEvent event(wxEVT_MENU, item.id);
            event.SetEventObject(&frame);
            frame.ProcessWindowEvent(event);
        });
    }
    EXPECT_GT(chosen, 50);

    // Each enabled button of every bar, clicked.
    int clicked = 0;
    for (int id = ID_TB_FIRST; id <= ID_TB_LAST; ++id) {
        CVLToolBar* tools = frame.GetToolBarById(id);
        if (!tools)
            continue;
        for (size_t i = 0; i < tools->GetToolCount(); ++i) {
            ActiveSample();
            frame.ShowPane(tools, true);
            Pump();
            wxAuiToolBarItem* tool = tools->FindToolByIndex(static_cast<int>(i));
            if (!tool || tool->GetKind() == wxITEM_SEPARATOR || tool->GetId() == -1)
                continue;
            tools->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            if (!tools->GetToolEnabled(tool->GetId()))
                continue;
            const wxRect rect = tools->GetToolRect(tool->GetId());
            if (rect.IsEmpty())
                continue; // behind the overflow button
            ++clicked;
            const wxString name = tools->GetLabel() + " > " + tool->GetLabel();
            Press(name, CommandForUiId(tool->GetId()), [&] {
                EXPECT_TRUE(
                    ClickAt(*tools, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)))
                    << name;
            });
        }
    }
    EXPECT_GT(clicked, 10);

    // Closing last: Close, then Close All on what is left.
    ActiveSample();
    Press("Close", wxID_CLOSE, [&] {
        wxCommandEvent event(wxEVT_MENU, wxID_CLOSE);
        frame.ProcessWindowEvent(event);
    });
    ActiveSample();
    Press("Close All", ID_CLOSE_ALL, [&] { FrameCommand(ID_CLOSE_ALL); });
    EXPECT_TRUE(CKZMDoc::GetOpenDocuments().empty());
}

} // namespace doctest
