#include "app/AppModelServices.h"

#include "app/KZMApp.h"
#include "trains/CarMgrEx.h"
#include "doc/KZMDocManager.h"

void CAppModelServices::CloseMainWindow()
{
    CKZMApp& app = m_app;
    app.CallAfter([&app] {
        if (CMainFrame* frame = app.MainFrame())
            frame->Close();
    });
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

bool CAppModelServices::OpenPartnerLayout(LayoutLink& link, int flag)
{
    return OpenLinkedLayout(link, flag);
}
