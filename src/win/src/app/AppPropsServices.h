// The application's answers to the property pages: the favourites' train
// sounds, the running-sound sets and the sound manager's horn preview.
#pragma once

#include "props/PropsServices.h"

class CAppPropsServices : public PropsServices {
public:
    std::vector<CString> GetTrainSoundFiles() override;
    std::vector<CString> GetRunningSoundNames() override;
    std::vector<CString> GetWebRunningSoundSets() override;
    // Each running sound of the web into the data folder's Sounds/Chuff,
    // under its bare file name, then the running-sound list is read again.
    void DownloadRunningSounds(wxWindow* parent) override;
    void PlayTrainSound(int kind, const CString& file) override;
};

// Registers the one object (at start-up), and takes it out again.
void RegisterPropsServices();
void UnregisterPropsServices();
// The same for the frame's side of the Preferences sheet (AppPrefsServices.cpp).
void RegisterPrefsServices();
void UnregisterPrefsServices();
