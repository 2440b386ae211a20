/*
 * Chooses and plays a horn sound and keeps the one timer that ends it, with the playing and timing
 * done by the model services.
 */
#include "trains/TrainHorn.h"

#include "foundation/ModelServices.h"

namespace {

// Timer id shared by the functions below; -1 means none.
int g_hornTimer = -1;

} // namespace

CString GetHornSoundName(int hornType)
{
    switch (hornType) {
    case 0:
        return "IDR_FREIGHT_WAVE";
    case 2:
        return "IDR_BELL_WAVE";
    case 3:
        return "IDR_WHISTLE_WAVE";
    default:
        return "IDR_HORN_WAVE";
    }
}

void PlayTrainHorn(int hornType, const CString& customPath)
{
    if (!customPath.IsEmpty())
        GetModelServices().PlaySoundFile(customPath);
    else
        GetModelServices().PlayNamedSound(GetHornSoundName(hornType));
}

void StartHornTimer(int milliseconds)
{
    ModelServices& services = GetModelServices();
    // Killing the old timer first keeps it from cutting short the newer sound.
    if (g_hornTimer != -1)
        services.KillHornTimer(g_hornTimer);
    g_hornTimer = services.StartHornTimer(milliseconds > 0 ? milliseconds : 3000);
}

void OnHornTimerElapsed()
{
    ModelServices& services = GetModelServices();
    if (g_hornTimer != -1)
        services.KillHornTimer(g_hornTimer);
    // Cleared so that a later start does not kill an id already gone.
    g_hornTimer = -1;
    services.StopSound();
}

int GetHornTimerId()
{
    return g_hornTimer;
}
