// The fixture of the document tests: documents opened through the
// program's document manager in real child frames, status texts recorded
// and file dialogs answered from a queue.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "MessageBox.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "common/TempDir.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "foundation/FileRefs.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "ui/UiTestSupport.h"
#include "view/KZMView.h"

namespace doctest {

namespace fs = std::filesystem;

inline CMainFrame& Frame()
{
    return *GetKZMApp()->MainFrame();
}

// For its lifetime the main window's heartbeat stands still and trains
// take their speed at once: the test runs the program's tick itself, on a
// clock of its own. A heartbeat that ran before runs again afterwards.
class ScopedHandTick {
public:
    ScopedHandTick() : m_wasRunning(Frame().IsHeartbeatRunning())
    {
        Frame().StopHeartbeat();
        GetSettings().SetInt(SettingNo::AccelFactor, 0);
    }
    ~ScopedHandTick()
    {
        if (m_wasRunning)
            Frame().StartHeartbeat();
    }
    ScopedHandTick(const ScopedHandTick&) = delete;
    ScopedHandTick& operator=(const ScopedHandTick&) = delete;

private:
    bool m_wasRunning;
};

inline void Pump()
{
    uitest::Pump(10);
}

inline std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// Records the status texts and answers file dialogs from a queue.
struct Recorder : DocServices, IFolderBrowser {
    Recorder() : m_prevServices(SetDocServices(this)), m_prevBrowser(GetFolderBrowser())
    {
        SetFolderBrowser(this);
    }
    ~Recorder() override
    {
        SetDocServices(m_prevServices);
        SetFolderBrowser(m_prevBrowser);
    }
    void ShowStatusInformation(const CString& text, bool) override { status.push_back(text); }
    CString BrowseForFolder(const char*, const char*) override { return CString(); }
    CString AskFileName(const char*, const char*, const char* initial, bool) override
    {
        proposed.push_back(initial);
        CString answer = answers.empty() ? CString() : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return answer;
    }
    bool StatusContains(const char* part) const
    {
        for (const CString& s : status)
            if (s.Find(part) >= 0)
                return true;
        return false;
    }
    std::vector<CString> status;
    std::vector<CString> answers;
    std::vector<CString> proposed;
    DocServices* m_prevServices;
    IFolderBrowser* m_prevBrowser;
};

// What a menu command's update handler answered.
struct CommandUi {
    bool enabled;
    bool checked;
};

inline void RunCommand(wxEvtHandler& target, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    target.ProcessEvent(event);
}

inline CommandUi UpdateCommand(wxEvtHandler& target, int id)
{
    wxUpdateUIEvent event(id);
    event.Enable(false);
    event.Check(false);
    target.ProcessEvent(event);
    return {event.GetEnabled(), event.GetChecked()};
}

// The command's enabling and check mark as its menu item would show them.
inline wxUpdateUIEvent UpdateEvent(wxEvtHandler& target, int id)
{
    wxUpdateUIEvent event(id);
    target.ProcessEvent(event);
    return event;
}

inline bool CommandEnabled(wxEvtHandler& target, int id)
{
    const wxUpdateUIEvent event = UpdateEvent(target, id);
    return event.GetSetEnabled() && event.GetEnabled();
}

// A command as its menu item or button sends it: through the main window.
inline void FrameCommand(int id)
{
    CMainFrame& frame = *GetKZMApp()->MainFrame();
    wxCommandEvent event(wxEVT_MENU, UiIdForCommand(id));
    event.SetEventObject(&frame);
    frame.ProcessWindowEvent(event);
    Pump();
}

class DocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes.Clear();
        ClearRememberedMessageAnswers();
        m_settingsBefore.assign(GetSettings().begin(), GetSettings().end());
    }
    void TearDown() override
    {
        boxes.Clear();
        // Nothing is left to ask about: every test closes without a prompt.
        for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
            doc->Modify(false);
        Manager().CloseDocuments(true);
        Pump();
        // The settings go back to what the test found, once its layouts
        // are closed: opening a layout copies its look into the display
        // settings a new layout takes, and the next test of the process
        // starts as it would alone.
        std::copy(m_settingsBefore.begin(), m_settingsBefore.end(), GetSettings().begin());
    }
    static wxDocManager& Manager() { return *GetKZMApp()->DocManager(); }
    CKZMDoc* Open(const fs::path& p)
    {
        auto* doc = dynamic_cast<CKZMDoc*>(
            Manager().CreateDocument(wxString::FromUTF8(p.string()), wxDOC_SILENT));
        Pump();
        return doc;
    }
    CKZMDoc* New()
    {
        auto* doc = dynamic_cast<CKZMDoc*>(Manager().CreateNewDocument());
        Pump();
        return doc;
    }
    // The small layout below, saved in the test folder as name.kzm, opened
    // and its view made the active one.
    CKZMDoc* OpenActive(const char* name)
    {
        const fs::path p = dir.Path() / (std::string(name) + ".kzm");
        MakeLayoutFile(p, name);
        CKZMDoc* doc = Open(p);
        if (doc && doc->GetFirstView())
            doc->GetFirstView()->Activate(true);
        return doc;
    }
    // A small layout with two tracks, saved at p; with `linked` the second
    // track continues on the layout "first.kzm" beside it.
    static void MakeLayoutFile(const fs::path& p, const char* name, const char* lid = "",
                               bool linked = false)
    {
        Layout layout;
        layout.SetName(name);
        layout.SetIdentifier(lid);
        layout.SetWidth(4800);
        layout.SetHeight(2400);
        Tracks& t = layout.GetTracks();
        const int a = t.GetJxnList().GetAt(t.NewJxn(100, 100, 0))->id;
        const int b = t.GetJxnList().GetAt(t.NewJxn(900, 100, 0))->id;
        const int c = t.GetJxnList().GetAt(t.NewJxn(1700, 500, 0))->id;
        t.NewTrack(a, b, false);
        const int second = t.NewTrack(b, c, false);
        if (linked) {
            ASSERT_TRUE(dynamic_cast<Track*>(t.GetTrackList().GetAt(second))->SetLink(
                "T1", (p.parent_path() / "first.kzm").string().c_str()));
        }
        t.ResolveAllLinks();
        ASSERT_TRUE(SaveLayoutFile(layout, p.string().c_str()));
    }

    ScriptedMessageBoxes boxes;
    ScopedTempDir dir{"doc"};

private:
    std::vector<SettingEntry> m_settingsBefore;
};

} // namespace doctest
