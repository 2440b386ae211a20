#include "props/PropsServices.h"

#include "content/ContentPickers.h"
#include "doc/TrainOpsServices.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"

namespace {

PropsServices* g_propsServices = nullptr;

} // namespace

std::vector<CString> PropsServices::GetTrainSoundFiles()
{
    const CString data = RemoveTrailingBackslash(GetAppDataFolder());
    std::vector<CString> files;
    for (const char* name : {"freight.wav", "horn.wav", "bell.wav", "whistle.wav"})
        files.push_back(data + "/Sounds/Classic/" + name);
    return files;
}

bool PropsServices::PickSound(wxWindow* parent, const CString& subFolder, const CString& start, CString& chosen)
{
    CSoundPickerEx picker(parent, 0, subFolder, start);
    if (picker.DoModal() != wxID_OK || picker.chosenPaths.empty())
        return false;
    chosen = picker.chosenPaths.front();
    return true;
}

void PropsServices::PlayTrainSound(int kind, const CString& file)
{
    GetTrainOpsServices().PlayTrainSound(kind, file);
}

PropsServices& GetPropsServices()
{
    static PropsServices defaults;
    return g_propsServices ? *g_propsServices : defaults;
}

PropsServices* SetPropsServices(PropsServices* services)
{
    PropsServices* previous = g_propsServices;
    g_propsServices = services;
    return previous;
}
