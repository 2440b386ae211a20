// Steps of the screen tests over the running program: the main window
// placed at the top left, a File menu command chosen by keys as a user
// without a mouse does, and a click in the middle of a control once it is
// laid out.
#pragma once

#include <wx/menu.h>
#include <wx/uiaction.h>

#include "doc/ViewTestFixture.h"

namespace doctest {
namespace screensteps {

// The main window at the top left, its menu in reach of the keyboard.
inline CMainFrame& PlaceMainWindow()
{
    CMainFrame& frame = Frame();
    frame.SetPosition(wxPoint(0, 0));
    frame.SetClientSize(900, 640);
    frame.Raise();
    uitest::Settle(300);
    return frame;
}

inline bool& FileMenuOpen()
{
    static bool open = false;
    return open;
}

inline void NoteMenuOpen(wxMenuEvent& e)
{
    FileMenuOpen() = true;
    e.Skip();
}

// File, then Down to the command and Return: the menu opens on its first
// item and the arrows pass over separators and disabled items.
inline bool ChooseFromFileMenu(CMainFrame& frame, int command)
{
    wxMenuBar* bar = frame.GetMenuBar();
    wxMenu* file = bar ? bar->GetMenu(0) : nullptr;
    if (!file)
        return false;
    file->UpdateUI(&frame);
    int downs = -1;
    int steps = 0;
    for (wxMenuItem* item : file->GetMenuItems()) {
        if (item->IsSeparator() || !item->IsEnabled())
            continue;
        if (item->GetId() == UiIdForCommand(command)) {
            downs = steps;
            break;
        }
        ++steps;
    }
    if (downs < 0)
        return false;
    frame.SetFocus();
    uitest::Settle(200);
    // The arrows are pressed only once the menu is up.
    FileMenuOpen() = false;
    frame.Bind(wxEVT_MENU_OPEN, &NoteMenuOpen);
    wxUIActionSimulator keys;
    keys.Char('f', wxMOD_ALT);
    const bool up = uitest::SettleUntil([] { return FileMenuOpen(); });
    frame.Unbind(wxEVT_MENU_OPEN, &NoteMenuOpen);
    if (!up)
        return false;
    uitest::Settle(200);
    for (int i = 0; i < downs; ++i) {
        keys.Char(WXK_DOWN);
        uitest::Settle(30);
    }
    keys.Char(WXK_RETURN);
    return true;
}

// A click at a point of the window, once the window is laid out.
inline void ClickAt(wxWindow& w, const wxPoint& client)
{
    EXPECT_TRUE(uitest::WaitUntilPlaced(w)) << "the window never settled on the screen";
    wxUIActionSimulator sim;
    sim.MouseMove(w.ClientToScreen(client));
    uitest::Settle(100);
    sim.MouseClick();
    uitest::Settle(200);
}

inline void ClickOn(wxWindow& w)
{
    ClickAt(w, wxPoint(w.GetSize().x / 2, w.GetSize().y / 2));
}

} // namespace screensteps
} // namespace doctest
