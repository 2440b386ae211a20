#include "app/AppModelServices.h"

#include "app/KZMApp.h"
#include "app/SoundMgr.h"
#include "trains/CarMgrEx.h"
#include "trains/TrainHorn.h"

namespace {

constexpr int kHornTimerId = 2;

} // namespace

void CAppModelServices::CloseMainWindow()
{
    CKZMApp& app = m_app;
    app.CallAfter([&app] {
        if (CMainFrame* frame = app.MainFrame())
            frame->Close();
    });
}

void CAppModelServices::OnSwitchCrossed(int)
{
    m_app.PostMainCommand(ID_SWITCH_CROSSED);
}

CString CAppModelServices::FindCarCollection(const CString& name)
{
    CarMgrEx* mgr = GetCarMgr();
    const CarCollectionEx* coll = mgr ? mgr->FindCollectionByName(name, true) : nullptr;
    return coll ? coll->name : CString();
}

int CAppModelServices::StartHornTimer(int milliseconds)
{
    if (!m_hornTimer) {
        m_hornTimer = std::make_unique<wxTimer>(&m_app, kHornTimerId);
        m_app.Bind(wxEVT_TIMER, [](wxTimerEvent&) { OnHornTimerElapsed(); }, kHornTimerId);
    }
    m_hornTimer->StartOnce(milliseconds);
    return kHornTimerId;
}

void CAppModelServices::KillHornTimer(int id)
{
    if (m_hornTimer && id == kHornTimerId)
        m_hornTimer->Stop();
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
