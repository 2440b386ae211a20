/*
 * Answers the property pages from the running application. Sound names come from the favourites
 * and the running-sound list, web names from the web chooser list, and a preview goes to the sound
 * manager. One static object serves the calls: RegisterPropsServices hands out its address, so it
 * has to be registered before a page asks.
 */
#include "app/AppPropsServices.h"

#include "app/ChuffSoundList.h"
#include "app/KZMApp.h"
#include "app/SoundMgr.h"
#include "content/FavItemsList.h"
#include "content/WebDownloader.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"

namespace {

CAppPropsServices g_appPropsServices;

} // namespace

std::vector<CString> CAppPropsServices::GetTrainSoundFiles()
{
    // Without an application object there are no favourites to read, so the base class answers.
    if (CKZMApp* app = GetKZMApp())
        return app->GetFavItemsList().GetTrainSoundFiles();
    return PropsServices::GetTrainSoundFiles();
}

std::vector<CString> CAppPropsServices::GetRunningSoundNames()
{
    return theChuffSoundList.GetNameSet();
}

std::vector<CString> CAppPropsServices::GetWebRunningSoundSets()
{
    CKZMApp* app = GetKZMApp();
    if (!app)
        return {};
    app->ConnectToWeb(false);
    return app->GetWebChooserList().GetChuffSoundSets();
}

void CAppPropsServices::DownloadRunningSounds(wxWindow* /*parent*/)
{
    CKZMApp* app = GetKZMApp();
    if (!app)
        return;
    const CString folder = RemoveTrailingBackslash(GetAppDataFolder()) + "/Sounds/Chuff";
    WebDownloader downloader;
    for (const CString& path : app->GetWebChooserList().GetChuffSounds()) {
        WebDownloadItem item(path, true);
        item.kind = kWebKindPlainFile;
        // A web name with folders or odd parts gives no install path.
        item.SetInstallFolder(folder);
        // An item left without an install path is skipped; the others still go into the queue.
        if (!item.installPath.IsEmpty())
            downloader.Append(item);
    }
    downloader.DownloadQueue(false, false, true);
    theChuffSoundList.Load();
}

void CAppPropsServices::PlayTrainSound(int kind, const CString& file)
{
    theSoundMgr.PlayTrainSound(kind, file, false);
}

void RegisterPropsServices()
{
    SetPropsServices(&g_appPropsServices);
    RegisterPrefsServices();
}

void UnregisterPropsServices()
{
    // Clears the registration when it is still this object, so services set by someone else stay.
    // The preferences side is taken out either way.
    if (&GetPropsServices() == &g_appPropsServices)
        SetPropsServices(nullptr);
    UnregisterPrefsServices();
}
