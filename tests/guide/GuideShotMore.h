// What the running and operations scenes add to GuideShot.h: a train of
// the sample chosen by its name, clicks given as the user gives them (on a
// tool button, a car, a menu title), and a picture of the screen as it
// stands, for a menu that a raised window would hide.
#pragma once

#include <string>

#include <wx/toplevel.h>

#include "guide/GuideShot.h"

#include <wx/gdicmn.h>

class Train;
class wxAuiToolBar;
class wxMenu;
class wxWindow;

// GuideShot.h's helpers are reached through this namespace too
// (GuideMore::MainWindow()).
namespace GuideMore {

using namespace guide;

// The sample's train of that name, made the selected train as a click on
// it makes it; null (and the scene failed) when the sample has none.
Train* SelectTrainNamed(const char* name);

// File > Revert to Saved: the sample as it was opened again, its trains
// where they stood and no switchlist made, for the scenes that follow.
// Trains and cars taken before are gone with the old layout.
void RevertSample();

// A click of the mouse at a point of the screen.
void ClickOnScreen(const wxPoint& screen, bool right = false);
// A click in the middle of the tool button, once its bar is on the screen
// and still.
bool ClickTool(wxAuiToolBar& bar, int command);
// The floating Script Tools bar, opened from the Scripts button of Main
// Tools when it is not shown yet.
wxAuiToolBar* ScriptTools();
// A click on the car of the selected train in the sample's view; false
// when the car is not in sight or the click did not select it.
bool ClickCar(Train& train, int carIndex);

// Opens the main window's menu of that title with a click on it, the
// mouse then resting on the item of that label; the menu, or null when it
// did not open. CloseMenus() closes it again.
wxMenu* OpenMenuAt(const char* title, const char* item);
// Where the open menu stands on the screen; empty when it is not open.
wxRect MenuOnScreen(wxMenu& menu);
void CloseMenus();

// The top-level window with the frame the window manager drew round it.
wxRect FrameOnScreen(wxWindow& top);

// The first child, at any depth, of that kind.
template <class T>
T* FindChild(wxWindow& parent)
{
    for (wxWindow* child : parent.GetChildren()) {
        if (!child)
            continue;
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (T* found = FindChild<T>(*child))
            return found;
    }
    return nullptr;
}

// A shown top-level window of that kind; WaitForShown waits for one.
template <class T>
T* FindShown()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* found = dynamic_cast<T*>(w); found && found->IsShownOnScreen())
            return found;
    return nullptr;
}

template <class T>
T* WaitForShown()
{
    T* found = nullptr;
    if (WaitFor([&] { return (found = FindShown<T>()) != nullptr; }))
        WaitUntilShown(*found);
    return found;
}

// Presses the shown button of that label, as a click on it does.
void Press(wxWindow& dialog, const char* label);

} // namespace GuideMore
