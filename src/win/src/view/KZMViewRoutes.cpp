// The view's Route Finder: one per view, kept by its modeless manager.
#include <wx/dialog.h>

#include "kit/ModelessMgr.h"
#include "view/KZMView.h"
#include "view/RouteFinderDlg.h"

void CKZMView::ShowRouteFinder()
{
    if (!m_modeless)
        return;
    if (wxDialog* open = m_modeless->FindDialog(IDD_ROUTE_FINDER)) {
        // A hidden one (its layout window was minimised) shows again as it was.
        open->Show();
        open->Raise();
        return;
    }
    if (wxDialog* made = m_modeless->OpenDialog(new CRouteFinderDlg(*this)))
        made->Show();
}
