#include "app/AppTrainOpsServices.h"

#include "app/KZMApp.h"
#include "app/SoundMgr.h"

void CAppTrainOpsServices::PlayTrainSound(int hornType, const CString& hornPath)
{
    theSoundMgr.PlayTrainSound(hornType, hornPath, false);
}

void CAppTrainOpsServices::StopAll()
{
    if (CKZMApp* app = GetKZMApp())
        app->OnStopAll();
}

void CAppTrainOpsServices::StartAll()
{
    if (CKZMApp* app = GetKZMApp())
        app->OnStartAll();
}

void CAppTrainOpsServices::RewindAll()
{
    if (CKZMApp* app = GetKZMApp())
        app->OnRewindAll();
}

CAppTrainOpsServices& AppTrainOpsServices()
{
    static CAppTrainOpsServices services;
    return services;
}
