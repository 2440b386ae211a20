// The fixture of the Script Central tests: a layout view with no Script
// Central remembered (tab, row, history, placement), and none left open.
#pragma once

#include "Profile.h"
#include "app/KZMApp.h"
#include "doc/ViewTestFixture.h"
#include "kit/BrowseStack.h"

namespace doctest {

class ScrCentralTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        CKZMApp& app = *GetKZMApp();
        app.ScriptCentralLastPage = -1;
        app.ScriptCentralLastItem = -1;
        TheBrowseStack().Clear();
        WriteProfileString("WindowPos", "Script_Central", "");
    }
    void TearDown() override
    {
        if (wxDialog* open = GetKZMApp()->ShowScriptCentral())
            open->Destroy();
        Pump();
        ViewTest::TearDown();
    }
};

} // namespace doctest
