/*
 * Passes each step of start-up and shutdown to the part that carries it out, behind one
 * replaceable object kept in a slot. Steps that need the application object look it up when they
 * run and are skipped when there is none, which does not by itself stop start-up. Callers reach
 * the steps through GetAppStartupServices, so a replacement takes effect from the next call.
 */
#include "app/AppStartupServices.h"

#include "app/AppSysPropServices.h"
#include "app/AppViewCommands.h"
#include "app/ChuffSoundList.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/SoundMgr.h"
#include "app/SplashScreen.h"
#include "app/StartupContent.h"
#include "content/WebCatalogue.h"
#include "content/WebDownloader.h"
#include "foundation/AppServices.h"
#include "kit/ServiceSlot.h"
#include "modules/ModMgrSettings.h"
#include "view/NoteWnd.h"

namespace {

ServiceSlot<AppStartupServices> g_appStartupServices;

} // namespace

AppStartupServices& GetAppStartupServices()
{
    return g_appStartupServices.Get();
}

AppStartupServices* SetAppStartupServices(AppStartupServices* services)
{
    return g_appStartupServices.Set(services);
}

bool AppStartupServices::CreateSplash()
{
    return CreateSplashScreen();
}

void AppStartupServices::SetSplashStatus(const CString& text)
{
    SetSplashScreenStatus(text);
}

// The :: in the body reaches the free function of the same name; without it the method would call
// itself without end. CloseNoteWindows and CloseInternetSession need it for the same reason.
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

void AppStartupServices::InitModuleSettings(const CString& settingText)
{
    TheModMgrSettings().InitAtStartup(settingText);
}

void AppStartupServices::SetUpScripting()
{
    SetUpScriptProperties();
}

void AppStartupServices::CollectMenuCommands(CMainFrame& /*frame*/)
{
    CollectAppMenuCommands();
}

void AppStartupServices::ApplyTbarAuto(CMainFrame& frame)
{
    frame.ApplyTbarAuto();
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

void AppStartupServices::PrepareContentFiles()
{
    if (CKZMApp* app = GetKZMApp()) {
        app->ResetChoosersFile(false);
        app->RetireGenericLoads();
    }
}

bool AppStartupServices::ConnectToWeb()
{
    if (CKZMApp* app = GetKZMApp())
        app->ConnectToWeb(false);
    // The answer comes from the quit request and not from the connection, so a failed connection
    // alone does not end start-up.
    return !IsAppQuitRequested();
}

bool AppStartupServices::LoadChooserData()
{
    CKZMApp* app = GetKZMApp();
    // Without an application the test stops at the first half and answers true; otherwise the
    // loader's own result decides.
    return !app || app->LoadChooserData(false);
}

void AppStartupServices::CheckSubroutineUpdates()
{
    if (CKZMApp* app = GetKZMApp())
        app->CheckSubroutineUpdates();
}

void AppStartupServices::OfferNewVersion()
{
    // The null test must stay in front of the version test, which calls through the pointer.
    if (CKZMApp* app = GetKZMApp(); app && app->IsNewVersionAvailable())
        PromptNewVersion();
}

void AppStartupServices::SaveFavourites()
{
    if (CKZMApp* app = GetKZMApp())
        app->SaveFavourites();
}

void AppStartupServices::CloseInternetSession()
{
    ::CloseInternetSession();
}

void AppStartupServices::DeleteSceneryDownloadTemp()
{
    DeleteSceneryDownloads();
}
