// A train's horn: the built-in horn sounds by horn type or the train's own
// sound file, and the program's one horn timer that ends the sound.
#pragma once

#include "CString.h"

// The built-in sound of a horn type: 0 freight, 1 horn, 2 bell, 3 whistle;
// another type sounds the horn.
CString GetHornSoundName(int hornType);
// Plays the custom file when one is given, else the horn type's sound.
void PlayTrainHorn(int hornType, const CString& customPath);
// Starts the horn timer for the milliseconds (3000 when 0 or less),
// killing one still running.
void StartHornTimer(int milliseconds);
// The main window's horn timer fired: the timer goes and the horn stops.
void OnHornTimerElapsed();
// -1 while no horn timer runs.
int GetHornTimerId();
