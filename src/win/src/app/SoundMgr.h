// All sound of the program goes through one manager, theSoundMgr. It plays
// WAV files in four channels; a channel remembers the looping sound last
// started on it, has its own volume and can be stopped as a whole. Every
// file is decoded once, on first use, and found again by its path.
//
// Start-up sets the sound flags, calls Init with the sounds folder,
// SetVolumes and sets Enabled (StartSoundsFromSettings does it all in that
// order); the preferences apply ApplySoundSettings.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "CString.h"
#include "app/SoundDevice.h"

enum SoundChannel : int {
    ChannelEffects = 0, // built-in named sounds
    ChannelLayout = 1,  // layout sounds and chooser previews; gated by OtherSoundsOn
    ChannelTrain = 2,   // a train's own sound file
    ChannelChuff = 3,   // the locomotive chuff loop; gated by LocoSoundsOn
};
inline constexpr int SoundChannelCount = 4;
// A channel volume meaning the sound is loaded and recorded but not started.
inline constexpr int SoundNotStarted = -9999;

// Mirror settings "Loco Sounds" (#21) and "Other Sounds" (#22).
extern bool LocoSoundsOn;
extern bool OtherSoundsOn;

struct JSound {
    virtual ~JSound() = default;
    std::unique_ptr<DeviceSound> sound;
    CString path;         // the lookup key
    bool looping = false; // last started as a loop and not stopped since
    int lastVolume = 0;
    int channel = -1;
};

class JSoundMgr {
public:
    JSoundMgr();
    virtual ~JSoundMgr();
    JSoundMgr(const JSoundMgr&) = delete;
    JSoundMgr& operator=(const JSoundMgr&) = delete;

    // Stores the sounds folder and opens the audio output (SDL2_mixer when no
    // device is given); 0 on success. On failure every load fails and the
    // program runs without sound.
    int Init(const CString& soundsFolder, std::unique_ptr<SoundDevice> device = nullptr);
    // Releases every loaded sound, then the device; channels forget their
    // sounds. Called at exit.
    void Close();

    // Levels 0..10 for the layout, train and chuff channels.
    void SetVolumes(int layoutLevel, int trainLevel, int chuffLevel);
    // Level 10 becomes SoundNotStarted, any other n becomes n * -300.
    // Sounds already playing keep their volume.
    void SetVolume(int channel, int level);

    // "IDR_<WORD>_WAVE" plays <sounds folder>/Classic/<word>.wav on the
    // effects channel at full volume, or at the train channel's volume.
    void PlayNamedSound(const CString& name, bool loop, bool useTrainVolume);
    // Kind -1 stops; 0..3 are freight, horn, bell and whistle unless a
    // custom file is given.
    void PlayTrainSound(int kind, const CString& customPath, bool loop);
    // An empty path stops the train and effects channels.
    void PlayTrainFile(const CString& path, bool loop);
    // Loops the file on the layout channel; an empty path stops that channel.
    void PlayFile(const CString& path);
    // Loops a chuff file in place of the one playing; empty stops the chuff.
    void PlayChuff(const CString& path);
    // Whether the file can be played, without playing it; with report, a
    // file that cannot is reported to the user.
    bool PlayWaveFile(const CString& path, bool report);
    void StopAllSounds();
    // A layout paused.
    void SilenceAll();
    // A layout resumed: the chuff comes back with the next chuff update.
    void ResumeSounds() {}

    // --- inner operations
    void PlayOnChannel(const CString& path, bool loop, int channel);
    // Ignoring case; -1 when not loaded.
    int FindSound(const CString& path) const;
    // Loaded once; -1 when the file cannot be played. A file missing with
    // the path's exact case is looked up again ignoring case.
    int LoadSound(const CString& path);
    void PlaySoundAt(int index, int volume, bool loop);
    void StopSound(int index);

    // When false, sounds are still loaded and recorded, but none is started.
    bool Enabled = true;

    const CString& GetFolder() const { return m_folder; }
    // The index of the looping sound last started on the channel, -1 when none.
    int GetSlot(int channel) const { return m_slot.at(channel); }
    int GetVolume(int channel) const { return m_volume.at(channel); }
    int GetSoundCount() const { return static_cast<int>(m_sounds.size()); }
    // Null for an index out of range.
    const JSound* GetSound(int index) const;

private:
    void Release();

    std::unique_ptr<SoundDevice> m_device;
    std::vector<std::unique_ptr<JSound>> m_sounds;
    CString m_folder;
    std::array<int, SoundChannelCount> m_slot;
    std::array<int, SoundChannelCount> m_volume;
};

extern JSoundMgr theSoundMgr;

// The flags, Init with the data folder's sounds folder, the volumes and
// Enabled from the settings, in the order start-up needs; the Init result.
int StartSoundsFromSettings();
// The flags, volumes and Enabled from the settings again (preferences).
void ApplySoundSettings();
