#include "app/AppModelServices.h"

#include "app/FrameMessages.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/SoundMgr.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "doc/TrainOpsServices.h"
#include "kit/CommandIds.h"
#include "panels/CtlPanelMgr.h"
#include "script/ScriptDlg.h"
#include "script/ScriptRecorder.h"
#include "trains/CarMgrEx.h"
#include "trains/TrainHorn.h"
#include "view/KZMView.h"

void CAppModelServices::CloseMainWindow()
{
    CKZMApp& app = m_app;
    app.CallAfter([&app] {
        if (CMainFrame* frame = app.MainFrame())
            frame->Close();
    });
}

void CAppModelServices::PostMainCommand(int commandId)
{
    m_app.PostMainCommand(commandId);
}

void CAppModelServices::SendMainCommand(int commandId)
{
    m_app.SendMainCommand(commandId);
}

void CAppModelServices::OnSwitchCrossed(int jxnNumber)
{
    m_app.PostMainCommand(ID_SWITCH_CROSSED, jxnNumber);
}

CString CAppModelServices::FindCarCollection(const CString& name)
{
    CarMgrEx* mgr = GetCarMgr();
    const CarCollectionEx* coll = mgr ? mgr->FindCollectionByName(name, true) : nullptr;
    return coll ? coll->name : CString();
}

int CAppModelServices::StartHornTimer(int milliseconds)
{
    CMainFrame* frame = m_app.MainFrame();
    return frame ? frame->StartHornTimer(milliseconds) : -1;
}

void CAppModelServices::KillHornTimer(int id)
{
    if (CMainFrame* frame = m_app.MainFrame())
        frame->KillHornTimer(id);
}

void CAppModelServices::StartCarXTimer(int milliseconds)
{
    if (CMainFrame* frame = m_app.MainFrame())
        frame->StartCarXTimer(milliseconds);
}

void CAppModelServices::InvalidateLayoutRect(const Layout* layout, const CRect& layoutRect)
{
    CKZMDoc* doc = layout ? FindDocOfLayout(layout) : nullptr;
    if (!doc)
        return;
    for (wxList::compatibility_iterator node = doc->GetViews().GetFirst(); node;
         node = node->GetNext())
        if (auto* view = dynamic_cast<CKZMView*>(static_cast<wxView*>(node->GetData())))
            view->InvalidateLayoutRect(layoutRect);
}

void CAppModelServices::WakeHeartbeat()
{
    if (CMainFrame* frame = m_app.MainFrame())
        frame->WakeHeartbeat();
}

void CAppModelServices::OnTrainNotice(TrainNotice)
{
    // A train's every step sends one while its speed changes: what the
    // layout does with the notice (the active layout refreshes the control
    // panel's buttons) is done here, not by routing a command through the
    // frames, views and documents each time.
    if (m_app.GetActiveDoc(true))
        GetTrainOpsServices().UpdatePanelButtons(true);
}

bool CAppModelServices::OpenPartnerLayout(LayoutLink& link, int flag)
{
    return OpenLinkedLayout(link, flag);
}

void CAppModelServices::PlaySoundFile(const CString& path)
{
    theSoundMgr.PlayTrainFile(path, true);
}

void CAppModelServices::StopSound()
{
    theSoundMgr.PlayTrainSound(-1, CString(), false);
}

void CAppModelServices::PlayNamedSound(const CString& name)
{
    // The horn kinds are held until the horn ends; the rest are events.
    for (int kind = 0; kind < 4; ++kind)
        if (name.CompareNoCase(GetHornSoundName(kind)) == 0) {
            theSoundMgr.PlayNamedSound(name, true, true);
            return;
        }
    theSoundMgr.PlayNamedSound(name, false, false);
}

void CAppModelServices::PlayLayoutSoundFile(const CString& path)
{
    theSoundMgr.PlayFile(path);
}

void CAppModelServices::StopLayoutSound()
{
    theSoundMgr.PlayFile(CString());
}

void CAppModelServices::OnCarReportChange(Car* car, int kind)
{
    OnLayoutChange(kind, car);
}

void CAppModelServices::OnLayoutChange(int kind, CObj* object)
{
    CFrameMessageEvent message(FrameMessage::LayoutChange, kind);
    if (object)
        message.SetObjectId(object->id);
    SendFrameMessage(message);
}

void CAppModelServices::OnOpsRefresh(int kind)
{
    SendFrameMessage(FrameMessage::RefreshStatus, kind);
}

void CAppModelServices::OnDocumentChanged()
{
    constexpr int kLayoutDataChanged = 188;
    m_app.SendMainCommand(kLayoutDataChanged);
}

void CAppModelServices::OnTrainRemoving(Train& train)
{
    if (GetCtlPanelMgr().GetCurrentTrain() == &train)
        GetTrainOpsServices().SetPanelsTrain(nullptr);
}

void CAppModelServices::SendOpsText(const CString& text)
{
    SendFrameMessage(FrameMessage::OpsOutput, 0, text);
}

void CAppModelServices::ShowOpsWindow(const CString& gridName)
{
    PostFrameMessage(FrameMessage::LayoutChange, kShowOpsCentral, gridName);
}

// --- the script recorder

bool CAppModelServices::IsOpeningDocument()
{
    return IsDocumentOpening();
}

bool CAppModelServices::IsRecordingScript()
{
    return GetScriptRecorder().IsRecording();
}

void CAppModelServices::RecordTrainAction(Train& /*train*/, const RecorderAction& action)
{
    GetScriptRecorder().WriteAction(action);
}

void CAppModelServices::QueueTrainAction(Train& /*train*/, const RecorderAction& action)
{
    GetScriptRecorder().Queue(action);
}

void CAppModelServices::ClearPendingRecords()
{
    GetScriptRecorder().ClearPending();
}

int CAppModelServices::GetLastRecordedType()
{
    return GetScriptRecorder().GetLastType();
}

void CAppModelServices::FlushStaleRecord()
{
    GetScriptRecorder().FlushStale();
}

void CAppModelServices::SetCurrentScript(TScript* script)
{
    SetCurrentUiScript(script);
}

void CAppModelServices::StopScriptRecorder()
{
    CScriptRecorder& recorder = GetScriptRecorder();
    if (!recorder.IsRecording())
        return;
    recorder.StopRecording();
    PostMainCommand(ID_RECORDER_CHANGED);
}

