// The application started for real over a profile of its own and the
// shipped data folder, and shut down again, once or more per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "MessageBox.h"
#include "Profile.h"
#include "app/KZMApp.h"
#include "common/TestHome.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "ui/UiTestSupport.h"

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
    std::string m_oldData;
    bool m_running = false;
};

