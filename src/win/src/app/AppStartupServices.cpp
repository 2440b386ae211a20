#include "app/AppStartupServices.h"

#include "app/ChuffSoundList.h"
#include "app/MainFrame.h"
#include "app/ServiceSlot.h"
#include "app/SoundMgr.h"
#include "app/SplashScreen.h"
#include "view/NoteWnd.h"

namespace {

ServiceSlot<AppStartupServices> g_services;

} // namespace

AppStartupServices& GetAppStartupServices()
{
    return g_services.Get();
}

AppStartupServices* SetAppStartupServices(AppStartupServices* services)
{
    return g_services.Set(services);
}

bool AppStartupServices::CreateSplash()
{
    return CreateSplashScreen();
}

void AppStartupServices::SetSplashStatus(const CString& text)
{
    SetSplashScreenStatus(text);
}

void AppStartupServices::SetSplashOpensStartDocument(bool on)
{
    ::SetSplashOpensStartDocument(on);
}

void AppStartupServices::DeleteSplash()
{
    DeleteSplashScreen();
}

void AppStartupServices::LoadChuffSounds()
{
    theChuffSoundList.Load();
}

void AppStartupServices::StartSounds()
{
    StartSoundsFromSettings();
}

void AppStartupServices::CloseNoteWindows()
{
    ::CloseNoteWindows();
}

void AppStartupServices::StartHeartbeat(CMainFrame& frame)
{
    frame.StartHeartbeat();
}
