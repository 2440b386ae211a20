#include "app/AppTrainOpsServices.h"

#include "app/KZMApp.h"
#include "app/MainFrame.h"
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

void CAppTrainOpsServices::UpdateRecordButton()
{
    CKZMApp* app = GetKZMApp();
    if (CMainFrame* frame = app ? app->MainFrame() : nullptr)
        frame->UpdateRecordButton();
}

CAppTrainOpsServices& AppTrainOpsServices()
{
    static CAppTrainOpsServices services;
    return services;
}
