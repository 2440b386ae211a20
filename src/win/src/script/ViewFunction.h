// "$VIEW(op, name)": shows, hides, toggles or asks about a window, pane,
// tool bar or display option named as the View and Tools menus, the alias
// table or the tool bars' buttons name it. The command found does the
// switching; "$VIEW" only decides whether to send it.
#pragma once

#include "CString.h"

class CKZMView;
class wxAuiToolBar;
class wxMenu;

// What "$VIEW" asks of the main window; the defaults answer as if there
// were no document and no window.
class ViewCommandHost {
public:
    virtual ~ViewCommandHost() = default;
    virtual bool HasDocument() { return false; }
    // The current document's first view; null without one.
    virtual CKZMView* GetFirstView() { return nullptr; }
    // The command menu holding the "View" and "Tools" popups.
    virtual const wxMenu* GetCommandMenu() { return nullptr; }
    // The frame's tool bar of that id (49393 to 49406); null when none.
    virtual wxAuiToolBar* GetToolBar(int /*id*/) { return nullptr; }
    // The title of the window the tool bar shows in; empty without one.
    virtual CString GetToolBarTitle(int /*id*/) { return CString(); }
    // Whether the window or pane a command shows is there and visible;
    // false when the command shows none the host knows.
    virtual bool GetWindowState(int /*command*/, bool& /*shown*/) { return false; }
    virtual bool IsFullScreen() { return false; }
    // Sends the command to the main window and returns once it ran.
    virtual void SendCommand(int /*command*/) {}
};

// The popup paths of the command menu "$VIEW" searches first.
inline constexpr const char* kViewMenuPath = "View";
inline constexpr const char* kToolsMenuPath = "Tools";

// The command of a tool-bar button whose cleaned text is the name (ignoring
// case); a button that opens a sub tool bar gives that bar's id, also for
// the bar's window title. 0 when the bar is missing or nothing matches.
int FindToolBarCommand(ViewCommandHost& host, int toolBarId, const CString& name);
// The View menu, the Tools menu, the main and build tool-bar names, then
// the tool bars' buttons; 0 when nothing has that name.
int FindViewCommand(ViewCommandHost& host, const CString& name);
// The command's state before any change as "1" or "0" in result, and the
// command sent as the operation asks; false when the command has no state
// "$VIEW" knows.
bool ApplyViewOperation(ViewCommandHost& host, int command, int operation, CString& result);
// "1", "0" or "-1"; bad operations and unknown names are reported.
CString RunViewFunction(ViewCommandHost& host, const CString& op, const CString& name);
