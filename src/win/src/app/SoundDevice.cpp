/*
 * Puts the sound interfaces on top of SDL2_mixer. Open starts SDL's audio subsystem and then the
 * mixer; after that Load checks the file header, decodes the file and ties the result to a mixer
 * channel number of its own. The sound owns its decoded chunk, the device owns the audio output,
 * so sounds must be destroyed before their device. Volumes arrive in hundredths of a decibel and
 * are converted at each Play.
 */
#include "app/SoundDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include <SDL.h>
#include <SDL_mixer.h>

bool IsRiffWaveFile(const CString& path)
{
    std::ifstream in(static_cast<const char*>(path), std::ios::binary);
    char head[12] = {};
    // A file that cannot be opened or is shorter than 12 bytes fails here. Bytes 4 to 7 hold a
    // size and are not compared.
    if (!in.read(head, sizeof head))
        return false;
    return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

int MixerVolumeFor(int volume)
{
    if (volume >= 0)
        return MIX_MAX_VOLUME;
    // Minus 300 gives 10^-0.15 = 0.708, times 128 is 90.6, so 91; minus 600 gives 64. Very low
    // volumes round to 0.
    const double gain = std::pow(10.0, volume / 2000.0);
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

namespace {

class SdlSound : public DeviceSound {
public:
    SdlSound(Mix_Chunk* chunk, int channel) : m_chunk(chunk), m_channel(channel) {}
    ~SdlSound() override
    {
        // The channel stops first, so that the mixer no longer reads the chunk when it is freed.
        Mix_HaltChannel(m_channel);
        Mix_FreeChunk(m_chunk);
    }
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    void Play(int volume, bool loop) override
    {
        Mix_Volume(m_channel, MixerVolumeFor(volume));
        // The mixer counts repeats: -1 loops without end, 0 plays once.
        Mix_PlayChannel(m_channel, m_chunk, loop ? -1 : 0);
    }
    void Stop() override { Mix_HaltChannel(m_channel); }
    bool IsPlaying() const override { return Mix_Playing(m_channel) != 0; }

private:
    Mix_Chunk* m_chunk;
    int m_channel;
};

class SdlSoundDevice : public SoundDevice {
public:
    ~SdlSoundDevice() override
    {
        if (m_open) {
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    int Open() override
    {
        if (m_open)
            return 0;
        // Audio brings up SDL's events, which would take SIGINT and SIGTERM
        // for a queue this program never reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return -1;
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            // The subsystem started above is given back and m_open stays false, so the destructor
            // does not close it a second time and Open can be tried again.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return -2;
        }
        m_open = true;
        return 0;
    }

    std::unique_ptr<DeviceSound> Load(const CString& path) override
    {
        // The mixer also decodes other formats; only WAV files are sounds here.
        if (!m_open || !IsRiffWaveFile(path))
            return nullptr;
        Mix_Chunk* chunk = Mix_LoadWAV(path);
        if (!chunk)
            return nullptr;
        // The number is taken after decoding, so a failed file uses none up. Asking for -1
        // channels just returns the current count; with 8 allocated, the ninth sound gets channel
        // 8 and raises the count to 9.
        const int channel = m_nextChannel++;
        if (Mix_AllocateChannels(-1) < m_nextChannel)
            Mix_AllocateChannels(m_nextChannel);
        return std::make_unique<SdlSound>(chunk, channel);
    }

    bool CanPlay(const CString& path) override
    {
        if (!IsRiffWaveFile(path))
            return false;
        // Without an output the header is all that can be checked.
        if (!m_open)
            return true;
        Mix_Chunk* chunk = Mix_LoadWAV(path);
        if (!chunk)
            return false;
        Mix_FreeChunk(chunk);
        return true;
    }

private:
    bool m_open = false;
    int m_nextChannel = 0;
};

} // namespace

std::unique_ptr<SoundDevice> MakeSdlSoundDevice()
{
    return std::make_unique<SdlSoundDevice>();
}
