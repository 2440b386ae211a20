#include "app/AppViewServices.h"

#include "app/SoundMgr.h"
#include "app/StatBar.h"

void CAppViewServices::StopAllSounds()
{
    theSoundMgr.StopAllSounds();
}

void CAppViewServices::OnViewActivated(CKZMView& view)
{
    if (theStatBar)
        theStatBar->UpdateZoomSlider(&view);
}

void CAppViewServices::OnZoomChanged(CKZMView& view)
{
    if (theStatBar)
        theStatBar->UpdateZoomSlider(&view);
}
