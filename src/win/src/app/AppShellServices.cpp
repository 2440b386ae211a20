/*
 * Forwards the shell requests of documents and views to the running application, the sound
 * manager, the active script manager and the popup menu loader. Calls that need the application
 * fetch it each time and cope with its absence: they answer null or false, do nothing or, for
 * RunOutsideTick, fall back on the base class. The object itself holds no state.
 */
#include "app/AppShellServices.h"

#include "app/AppObjects.h"
#include "app/FramePopups.h"
#include "app/KZMApp.h"
#include "app/SoundMgr.h"
#include "script/TScriptMgr.h"

CKZMDoc* CAppShellServices::GetActiveDoc()
{
    CKZMApp* app = GetKZMApp();
    return app ? app->GetActiveDoc(true) : nullptr;
}

CKZMDoc* CAppShellServices::GetSteppedDoc()
{
    CKZMApp* app = GetKZMApp();
    return app ? app->GetSteppedDoc() : nullptr;
}

void CAppShellServices::RunOutsideTick(std::function<void()> action)
{
    if (CKZMApp* app = GetKZMApp())
        app->RunOutsideTick(std::move(action));
    else
        ShellServices::RunOutsideTick(std::move(action));
}

bool CAppShellServices::NewLayout()
{
    CKZMApp* app = GetKZMApp();
    if (!app)
        return false;
    // The true that follows means only that the command was issued; the outcome of OnFileNew is
    // not looked at.
    app->OnFileNew();
    return true;
}

void CAppShellServices::OpenModuleFile(const CString& path)
{
    if (CKZMApp* app = GetKZMApp())
        app->OpenModuleFile(path);
}

void CAppShellServices::SilenceSounds()
{
    theSoundMgr.SilenceAll();
}

void CAppShellServices::ResumeSounds()
{
    theSoundMgr.ResumeSounds();
}

void CAppShellServices::SetSoundsOn(bool runningSounds, bool on)
{
    (runningSounds ? LocoSoundsOn : OtherSoundsOn) = on;
}

void CAppShellServices::BroadcastScriptEvent(int event, int value)
{
    GetActiveScriptMgr().BroadcastEvent(event, value);
}

// The :: in the body picks the free function; without it the method would call itself.
void CAppShellServices::PrepareCarPopup(wxMenu& menu, Layout* layout)
{
    ::PrepareCarPopup(menu, layout);
}

std::unique_ptr<wxMenu> CAppShellServices::NewCarPopup()
{
    return LoadPopupMenu(POPUP_MENU_CAR);
}

CAppShellServices& AppShellServices()
{
    static CAppShellServices services;
    return services;
}
