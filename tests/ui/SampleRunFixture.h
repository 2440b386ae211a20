// The program started on the shipped sample as run.sh starts it, and the
// clicks a user gives its tool bars.
#pragma once

#include <wx/aui/auibar.h>
#include <wx/uiaction.h>

#include "ui/AppStartupFixture.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

class SampleScriptRun : public AppStartup {
protected:
    // A click in the middle of a tool button, as the user gives it, once
    // the bar is on the screen and its tools have stopped moving: a bar
    // still being laid out takes the click on another place or on none.
    static bool ClickTool(wxAuiToolBar& bar, int toolId)
    {
        const auto toolOnScreen = [&] {
            const wxRect r = bar.IsShownOnScreen() ? bar.GetToolRect(toolId) : wxRect();
            return r.IsEmpty() ? wxRect()
                               : wxRect(bar.ClientToScreen(r.GetPosition()), r.GetSize());
        };
        if (!uitest::WaitUntilPlaced(bar) || !uitest::WaitUntilSteady(toolOnScreen))
            return false;
        // A floating bar's own window may lie under the main window, which
        // a run raises, where no window manager keeps it on top.
        if (wxWindow* top = wxGetTopLevelParent(&bar)) {
            top->Raise();
            uitest::Settle(100);
        }
        wxRect r = toolOnScreen();
        // Clear of a drop-down arrow, which opens a menu instead.
        if (const wxAuiToolBarItem* tool = bar.FindTool(toolId); tool && tool->HasDropDown())
            r.width -= bar.GetArtProvider()->GetElementSize(wxAUI_TBART_DROPDOWN_SIZE);
        wxUIActionSimulator sim;
        sim.MouseMove(r.GetPosition() + wxSize(r.width / 2, r.height / 2));
        uitest::Settle(200);
        sim.MouseClick();
        uitest::Settle(200);
        return true;
    }
};

