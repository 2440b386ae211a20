// Keys typed into a control of a window as a user types them: a click on
// the control, then the text through the display's keyboard.
#pragma once

#include <gtest/gtest.h>

#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "ui/ScreenGrab.h"

namespace uitest {

// With replace the text goes over what the control held.
inline void ClickAndType(wxTopLevelWindow& window, wxWindow& control, const char* text,
                         bool replace = false)
{
    window.Raise();
    Settle(200);
    EXPECT_TRUE(WaitUntilPlaced(control)) << "the control never settled on the screen";
    wxUIActionSimulator sim;
    sim.MouseMove(control.GetScreenRect().GetPosition() + wxPoint(8, 8));
    Settle(60);
    sim.MouseClick();
    Settle(120);
    // The click may land before the window takes the keyboard.
    control.SetFocus();
    Settle(60);
    if (auto* entry = dynamic_cast<wxTextEntry*>(&control); entry && replace)
        entry->SelectAll();
    sim.Text(text);
    Settle(200);
}

} // namespace uitest
