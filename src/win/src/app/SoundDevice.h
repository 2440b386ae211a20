// The audio layer under the sound manager: opens the output once and turns
// a WAV file into a sound that plays, loops and stops on its own. The
// manager only talks to this interface, so tests can run it without audio.
#pragma once

#include <memory>

#include "CString.h"

// One decoded file, owned by the manager for the rest of the run.
class DeviceSound {
public:
    virtual ~DeviceSound() = default;
    // Volume in hundredths of a decibel, 0 = full; starts from the beginning.
    virtual void Play(int volume, bool loop) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // 0 when the output is open, else a negative code (then nothing loads).
    virtual int Open() = 0;
    // The file decoded, or null when it cannot be played.
    virtual std::unique_ptr<DeviceSound> Load(const CString& path) = 0;
    // Whether Load would succeed, without keeping anything.
    virtual bool CanPlay(const CString& path) = 0;
};

// The device over SDL2_mixer; each sound gets a mixer channel of its own so
// that sounds stop and loop independently.
std::unique_ptr<SoundDevice> MakeSdlSoundDevice();

// True when the file starts with a RIFF header of form WAVE.
bool IsRiffWaveFile(const CString& path);

// Hundredths of a decibel as a mixer volume from 0 to 128.
int MixerVolumeFor(int volume);
