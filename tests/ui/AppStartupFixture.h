// The application started for real over a profile of its own and the
// shipped data folder, and shut down again, once or more per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MessageBox.h"
#include "Profile.h"
#include "app/KZMApp.h"
#include "common/TestHome.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "ui/UiTestSupport.h"

// The application's command line replaced for a while (a start parses it),
// the test runner's own put back at the end.
class ScopedAppArgs {
public:
    explicit ScopedAppArgs(std::vector<std::string> args) : m_args(std::move(args))
    {
        wxApp& app = *wxTheApp;
        m_oldArgc = app.argc;
        for (const wxString& a : app.argv.GetArguments())
            m_oldArgs.push_back(a.utf8_string());
        Set(m_args);
    }
    ~ScopedAppArgs()
    {
        wxTheApp->argc = m_oldArgc;
        Set(m_oldArgs);
    }
    ScopedAppArgs(const ScopedAppArgs&) = delete;
    ScopedAppArgs& operator=(const ScopedAppArgs&) = delete;

private:
    static void Set(std::vector<std::string>& args)
    {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        wxTheApp->argc = static_cast<int>(args.size());
        wxTheApp->argv.Init(static_cast<int>(args.size()), argv.data());
    }
    std::vector<std::string> m_args;
    std::vector<std::string> m_oldArgs;
    int m_oldArgc = 0;
};

// A profile of its own, the shipped data folder, and the application
// started over them.
class AppStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("VELMORANTIS_DATA"))
            m_oldData = old;
        ::setenv("VELMORANTIS_DATA", (std::filesystem::path(VM_SOURCE_DIR) / "data").c_str(), 1);
        FreeSettings(); // a catalogue of defaults, as at program start
    }
    void TearDown() override
    {
        if (m_running)
            Stop();
        m_args.reset();
        ::setenv("VELMORANTIS_DATA", m_oldData.c_str(), 1);
    }
    static void Store(const char* name, const char* value)
    {
        WriteProfileString("Settings", name, value);
    }
    static void StoreInt(const char* name, int value) { WriteProfileInt("Settings", name, value); }
    static CString Stored(const char* name) { return GetProfileString("Settings", name, "?"); }
    bool Start()
    {
        m_running = GetKZMApp()->CallOnInit();
        uitest::Pump();
        return m_running;
    }
    // The program's command line as run.sh gives it, over a copy of the
    // shipped data folder (the run must not change the source tree); the
    // splash screen as the profile decides, shown on a fresh one.
    void StartLikeRunScript(bool splash)
    {
        namespace fs = std::filesystem;
        const fs::path data = RunData();
        fs::copy(fs::path(VM_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
        m_args = std::make_unique<ScopedAppArgs>(std::vector<std::string>{
            "velmorantis", "--data", data.string(), (data / "Layouts" / "Sample.kzm").string()});
        if (!splash)
            StoreInt("ShowSplashScreen", 0);
        ASSERT_TRUE(Start());
    }
    std::filesystem::path RunData() const { return home.Dir() / "run-data"; }
    void Stop()
    {
        CKZMApp& app = *GetKZMApp();
        for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
            doc->Modify(false);
        if (CMainFrame* frame = app.MainFrame())
            frame->Close(true);
        uitest::Pump();
        app.OnExit();
        m_running = false;
    }

    ScopedTestHome home;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<ScopedAppArgs> m_args;
    std::string m_oldData;
    bool m_running = false;
};

