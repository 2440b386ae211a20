#include "app/AppViewServices.h"

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/SoundMgr.h"
#include "app/StatBar.h"
#include "doc/KZMDoc.h"

void CAppViewServices::StopAllSounds()
{
    theSoundMgr.StopAllSounds();
}

void CAppViewServices::OnViewActivated(CKZMView& view)
{
    if (theStatBar)
        theStatBar->UpdateZoomSlider(&view);
}

void CAppViewServices::ReDockToolBars(int flag)
{
    if (CKZMApp* app = GetKZMApp(); app && app->MainFrame())
        app->MainFrame()->ReDockToolBar(flag != 0);
}

void CAppViewServices::OnZoomChanged(CKZMView& view)
{
    if (theStatBar)
        theStatBar->UpdateZoomSlider(&view);
}

void CAppViewServices::HandOverLinkedTrain(CKZMDoc& doc, int trainNumber, bool entered)
{
    CKZMApp* app = GetKZMApp();
    if (!app)
        return;
    Layout& layout = doc.GetLayout();
    // The same steps as a train that runs across the link on its own.
    if (entered)
        app->HandOverLinkedTrain(layout, trainNumber);
    if (!entered || TrainHasSingleCar(layout, trainNumber))
        app->RefreshLinkedTrain(layout, trainNumber);
}
