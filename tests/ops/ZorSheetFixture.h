// The operations sheet over the started application: its remembered page,
// row and development choice cleared before each test, the sheet gone after.
#pragma once

#include <wx/uiaction.h>

#include "app/KZMApp.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "ops/DevCommands.h"
#include "ops/ZorSheet.h"
#include "ui/ScreenGrab.h"

namespace opstest {

// Base for tests that drive the operations sheet as a user would, by frame command and simulated
// mouse. Each test starts with no remembered page, row or command, and the sheet is destroyed
// before the base class teardown.
class ZorSheetFixture : public doctest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        CKZMApp& app = *GetKZMApp();
        app.OpsCentralLastPage = -1;
        app.OpsCentralLastPageState = -1;
        ResetDevRememberedChoice();
        GetSettings().SetInt(SettingNo::OCGridsInited, 0);
    }
    void TearDown() override
    {
        if (wxDialog* open = GetKZMApp()->ShowOpsCentral())
            open->Destroy();
        doctest::Pump();
        ViewTest::TearDown();
    }
    static COpsCentralSheet* OpenSheet()
    {
        // The command toggles, so a call while the sheet is shown hides it and still returns it.
        doctest::FrameCommand(ID_OPS_CENTRAL);
        return dynamic_cast<COpsCentralSheet*>(GetKZMApp()->ShowOpsCentral());
    }
    static COpsCentralSheet* Shown()
    {
        auto* sheet = dynamic_cast<COpsCentralSheet*>(GetKZMApp()->ShowOpsCentral());
        // Null for a hidden sheet too, although the object still exists.
        return sheet && sheet->IsShown() ? sheet : nullptr;
    }
    static void ClickAt(wxWindow& target, const wxPoint& client, int button = wxMOUSE_BTN_LEFT)
    {
        // A click on a window that is still moving could land elsewhere.
        EXPECT_TRUE(uitest::WaitUntilPlaced(target)) << "the window never settled on the screen";
        wxUIActionSimulator sim;
        sim.MouseMove(target.ClientToScreen(client));
        uitest::Settle(100);
        sim.MouseClick(button);
        uitest::Settle(200);
    }
    static void ClickButton(wxWindow& button)
    {
        ClickAt(button, wxPoint(button.GetSize().x / 2, button.GetSize().y / 2));
    }
};

} // namespace opstest
