#include "app/AppModelServices.h"

#include "app/KZMApp.h"
#include "trains/CarMgrEx.h"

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
