/*
 * Carries the document's train operations to the parts that do the work: the control panel
 * manager, the sound manager, the application and the script recorder. No state is kept here, so
 * each answer reflects what those parts hold at the time. Scripts come from the layout's script
 * manager, while the recorder is shared by the whole program and works on one target at a time.
 */
#include "app/AppTrainOpsServices.h"

#include "app/AppWindowServices.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/SoundMgr.h"
#include "doc/KZMDoc.h"
#include "script/ScriptRecorder.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "panels/CtlPanelMgr.h"
#include "panels/PanelBar.h"
#include "panels/TrainMenu.h"
#include "props/PropsSheet.h"

void CAppTrainOpsServices::SetPanelsTrain(Train* train)
{
    GetCtlPanelMgr().SetCurrentTrain(train);
}

void CAppTrainOpsServices::UpdatePanelButtons(bool now)
{
    GetCtlPanelMgr().UpdateButtons(now);
}

void CAppTrainOpsServices::UpdatePanel()
{
    GetCtlPanelMgr().UpdatePanel();
}

void CAppTrainOpsServices::RefreshPanels()
{
    GetCtlPanelMgr().RefreshPanels();
}

void CAppTrainOpsServices::InvalidatePanels()
{
    GetCtlPanelMgr().InvalidatePanels();
}

void CAppTrainOpsServices::PanelsGo()
{
    GetCtlPanelMgr().OnGo();
}

void CAppTrainOpsServices::ShowControlPanel()
{
    if (CKZMApp* app = GetKZMApp())
        app->ShowCtlPanel();
}

void CAppTrainOpsServices::SetYardMode(bool on)
{
    GetCtlPanelMgr().SetYardMode(on);
}

void CAppTrainOpsServices::ShowPanelBarTrain(Train* train)
{
    if (CPanelBar* bar = GetPanelBarWindow()) {
        // The train is set first, so that the refresh works with the new one.
        bar->SetTrain(train);
        bar->Refresh(4);
    }
}

bool CAppTrainOpsServices::ShowTrainMenu(CKZMDoc& doc, wxWindow& window, const wxPoint& at)
{
    return ShowTrainMenuFor(doc, window, at);
}

void CAppTrainOpsServices::OpenPropertySheet(CKZMDoc& doc, int page)
{
    OpenLayoutPropertiesSheet(doc, page);
}

void CAppTrainOpsServices::PlayTrainSound(int hornType, const CString& hornPath)
{
    // The last argument is false for a sound that is not looped, unlike the held horn below.
    theSoundMgr.PlayTrainSound(hornType, hornPath, false);
}

// With type 2, pressing sends 2, the path and true; letting go sends -1, an empty path and true,
// which ends the loop.
void CAppTrainOpsServices::HoldTrainSound(int hornType, const CString& hornPath, bool on)
{
    // Looped while held, so it sounds for exactly as long as the button is down.
    theSoundMgr.PlayTrainSound(on ? hornType : -1, on ? hornPath : CString(), true);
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

TScript* CAppTrainOpsServices::GetRecordingScript()
{
    // Null when the recorder has no target, and also when its target is not a TScript.
    return dynamic_cast<TScript*>(GetScriptRecorder().GetTarget());
}

void CAppTrainOpsServices::StartRecording(TScript* script)
{
    CScriptRecorder& recorder = GetScriptRecorder();
    // The target must be set before Start, so that recording begins on this script. The button
    // comes last because it shows the state reached.
    recorder.SetTarget(script);
    recorder.Start();
    UpdateRecordButton();
}

bool CAppTrainOpsServices::SaveRewindForNewScript(CKZMDoc& doc)
{
    return doc.GetLayout().GetScripts().GetRewindPoint().SaveForNewScript();
}

TScript* CAppTrainOpsServices::BeginNewScript(CKZMDoc& doc, Train& train)
{
    TScriptMgr& scripts = doc.GetLayout().GetScripts();
    // A train that already has a script gets that one back, and no new script is begun.
    if (TScript* own = scripts.FindScriptOfTrain(&train))
        return own;
    const int id = scripts.BeginNewScript(&train);
    // Zero is a valid id; only a negative one means that no script was begun.
    return id >= 0 ? scripts.FindById(id) : nullptr;
}

void CAppTrainOpsServices::UpdateRecordButton()
{
    GetAppWindowServices().UpdateRecordButton();
}

CAppTrainOpsServices& AppTrainOpsServices()
{
    static CAppTrainOpsServices services;
    return services;
}
