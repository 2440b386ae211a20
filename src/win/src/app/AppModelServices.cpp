#include "app/AppModelServices.h"

#include "app/KZMApp.h"

void CAppModelServices::CloseMainWindow()
{
    CKZMApp& app = m_app;
    app.CallAfter([&app] {
        if (CMainFrame* frame = app.MainFrame())
            frame->Close();
    });
}
