/*
 * Keeps the service object that the property pages call and implements the defaults that hand work
 * to the horn list, the sound picker and the train operations. While no object is registered,
 * GetPropsServices answers a local static one.
 */
#include "props/PropsServices.h"

#include "content/ContentPickers.h"
#include "content/FavItemsList.h"
#include "doc/TrainOpsServices.h"

namespace {

PropsServices* g_propsServices = nullptr;

} // namespace

std::vector<CString> PropsServices::GetTrainSoundFiles()
{
    return ClassicTrainSoundFiles();
}

bool PropsServices::PickSound(wxWindow* parent, const CString& subFolder, const CString& start, CString& chosen)
{
    CSoundPickerEx picker(parent, 0, subFolder, start);
    // The caller's chosen path stays untouched on cancel or an empty pick.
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
