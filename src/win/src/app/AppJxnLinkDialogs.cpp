// The layout view's junction action and layout link dialogs, opened for it
// by the application.
#include "app/AppViewServices.h"

#include <wx/toplevel.h>

#include "app/AppScriptCentral.h"
#include "app/KZMApp.h"

#include "doc/KZMDoc.h"
#include "kit/ModalRun.h"
#include "kit/ModelessMgr.h"
#include "script/JxnPropsDlg.h"
#include "script/LayoutLinkDlg.h"
#include "script/ScrCentralPages.h"
#include "view/KZMView.h"

namespace {

// The junction action dialogs and Script Central show each other's changes
// to an action.
void ConnectJxnActionWindows()
{
    // The application and the sheet are both tested for null before the refresh, and a hidden
    // sheet is not refreshed.
    SetJxnActionChangedListener([](wxWindow* /*sender*/, const JxnAction& /*action*/) {
        CKZMApp* app = GetKZMApp();
        if (wxDialog* sheet = app ? app->ShowScriptCentral() : nullptr; sheet && sheet->IsShown())
            RefreshScriptCentralSheet(*sheet);
    });
    // The dialogs are found by scanning wxWidgets' list of top-level windows, so no list of open
    // ones has to be kept and several can be told.
    SetJxnActionSavedOnPageListener([](JxnAction& action) {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CJxnPropsDlg*>(top))
                dialog->NotifyActionChanged(action);
    });
}

} // namespace

void CAppViewServices::OpenJxnActionDialog(CKZMView& view, int jxnNumber, int option)
{
    ModelessMgr* mgr = view.GetModelessMgr();
    if (!mgr)
        return;
    // The static's initialiser runs the connection once, on the first call that gets past the
    // manager test; later calls skip it.
    static const bool connected = (ConnectJxnActionWindows(), true);
    (void)connected;
    // An open dialog is moved to the new junction instead of a second one being made. The junction
    // is set before Show, so the old one does not flash up.
    if (auto* open = dynamic_cast<CJxnPropsDlg*>(mgr->FindDialog(IDD_JXN_PROPS))) {
        open->SetJunction(jxnNumber, view, option);
        open->Show();
        open->Raise();
        return;
    }
    if (wxDialog* made = mgr->OpenDialog(new CJxnPropsDlg(jxnNumber, view, option, view.GetFrame())))
        made->Show();
}

bool CAppViewServices::EditLayoutLink(CKZMView& view, Track& track)
{
    CKZMDoc* doc = view.GetKZMDoc();
    if (!doc)
        return false;
    CLayoutLinkDlg dialog(*doc, view.GetFrame());
    // The dialog is filled from the track before it runs. False means either no document or a
    // dialog not confirmed.
    dialog.InitFromView(track, view);
    return dialog.DoModal() == IDOK;
}
