/*
 * The state, car and show functions look up the active document's Paint Shop on each call and keep
 * no pointer; without one they report Absent or do nothing. Creation works on the given view
 * instead.
 */
#include "paint/PaintShopWindows.h"

#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "kit/ModelessMgr.h"
#include "paint/PaintShopDlg.h"
#include "view/KZMView.h"

RunCommandServices::WindowState GetPaintShopWindowState()
{
    const CPaintShopDlg* shop = FindPaintShop(GetShellServices().GetActiveDoc());
    if (!shop)
        return RunCommandServices::WindowState::Absent;
    // OnOK and OnCancel only hide the dialog, so one that was dismissed can still be found here.
    return shop->IsShown() ? RunCommandServices::WindowState::Visible
                           : RunCommandServices::WindowState::Hidden;
}

void SetPaintShopWindowCar(Car* car)
{
    CPaintShopDlg* shop = FindPaintShop(GetShellServices().GetActiveDoc());
    if (!shop)
        return;
    if (shop->IsShown())
        shop->FollowCurrentCar();
    else if (car)
        shop->SetCar(*car);
}

void ShowPaintShopWindow(bool show)
{
    CPaintShopDlg* shop = FindPaintShop(GetShellServices().GetActiveDoc());
    if (!shop)
        return;
    if (show) {
        shop->Show();
        shop->Raise();
    } else {
        shop->Hide();
    }
    shop->ResetFlags();
}

void CreatePaintShopWindow(CKZMView& view, Car* car)
{
    // Without a manager no dialog is constructed.
    if (ModelessMgr* mgr = view.GetModelessMgr())
        mgr->OpenDialog(new CPaintShopDlg(view.GetFrame(), car));
}
