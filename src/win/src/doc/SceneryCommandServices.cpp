#include "doc/SceneryCommandServices.h"

#include "doc/KZMDoc.h"
#include "kit/ServiceSlot.h"
#include "kit/WinUtils.h"

const char* const kSceneryPropertiesCaption = "Scenery Properties";

namespace {

ServiceSlot<SceneryCommandServices>& SceneryCommandSlot()
{
    static ServiceSlot<SceneryCommandServices> slot;
    return slot;
}

} // namespace

CString SceneryCommandServices::PickSceneryFile(const CString& startPath)
{
    // The Open dialog starts in the Scenery folder by itself; a picture
    // path starts it beside that picture.
    const bool folderOnly = startPath.Find('*') >= 0;
    return BrowseForSceneryImage(folderOnly ? CString() : startPath);
}

void SceneryCommandServices::PlayVideo(CKZMView&, const CRect&, const CString& path)
{
    OpenVideoInPlayer(path);
}

bool SceneryCommandServices::OpenVideoInPlayer(const CString& path)
{
    // The desktop's handler gets the path as one argument; no shell reads it.
    return ShellOpen(path);
}

SceneryCommandServices& GetSceneryCommandServices()
{
    return SceneryCommandSlot().Get();
}

SceneryCommandServices* SetSceneryCommandServices(SceneryCommandServices* services)
{
    return SceneryCommandSlot().Set(services);
}
