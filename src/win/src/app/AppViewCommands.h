// The main window as "$VIEW" sees it, and the menus the menu-command lines
// of scripts are collected from.
#pragma once

#include <memory>

#include "script/ViewFunction.h"

class CKZMApp;
class CMainFrame;
class wxMenu;

// Whether the window or pane a command shows is there and visible; false
// for a command that shows none of the program's windows.
bool GetAppWindowCommandState(const CKZMApp& app, int command, bool& shown);

// "$VIEW" on the application's main window and its active document.
class CAppViewCommandHost : public ViewCommandHost {
public:
    explicit CAppViewCommandHost(CKZMApp* app) : m_app(app) {}
    bool HasDocument() override;
    CKZMView* GetFirstView() override;
    const wxMenu* GetCommandMenu() override;
    wxAuiToolBar* GetToolBar(int id) override;
    CString GetToolBarTitle(int id) override;
    bool GetWindowState(int command, bool& shown) override;
    bool IsFullScreen() override;
    void SendCommand(int command) override;

private:
    CMainFrame* Frame() const;
    CKZMApp* m_app;
};

// The "Popups" menu as one menu: each top entry a context menu, named as
// scripts name it.
std::unique_ptr<wxMenu> MakeContextMenuCollection();
// The program's menu-command list made anew from the command menu and the
// context menus.
void CollectAppMenuCommands();
// The main menu bar's menus as one menu: each top entry a menu of the bar.
std::unique_ptr<wxMenu> MakeMainMenuCollection();

// The menus the developer tools' menu dump walks.
void RegisterDevMenuSource();
void ReleaseDevMenuSource();
