// What the property pages ask of parts the application owns: the train
// sound files of the favourites, the running-sound sets and their download,
// and the horn preview. The default object offers the four built-in horns
// and no running sounds; the application registers its own.
#pragma once

#include <vector>

#include "CString.h"

class wxWindow;

class PropsServices {
public:
    virtual ~PropsServices() = default;

    // The four built-in horn files, then the locomotive sound files.
    virtual std::vector<CString> GetTrainSoundFiles();
    // The running-sound set names, ordered ignoring case.
    virtual std::vector<CString> GetRunningSoundNames() { return {}; }
    // The running-sound sets offered on the web; empty when none or offline.
    virtual std::vector<CString> GetWebRunningSoundSets() { return {}; }
    // Downloads every running sound of the web into the data folder and
    // reloads the running-sound list.
    virtual void DownloadRunningSounds(wxWindow* /*parent*/) {}
    // The sound picker on the "Sounds" sub-folder; false when cancelled.
    virtual bool PickSound(wxWindow* parent, const CString& subFolder, const CString& start, CString& chosen);
    // Plays the horn as a preview; kind -1 stops.
    virtual void PlayTrainSound(int kind, const CString& file);
};

// The registered services, else the defaults.
PropsServices& GetPropsServices();
// Answers the services replaced (null for the defaults).
PropsServices* SetPropsServices(PropsServices* services);
