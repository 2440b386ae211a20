// A recording sound device and a fixture that points the data folder at a
// fresh temporary folder and gives theSoundMgr that device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ChuffSoundList.h"
#include "app/SoundMgr.h"
#include "common/TempDir.h"
#include "foundation/Settings.h"

// What the fake device and its sounds were asked to do, in order. They hold references to it, so
// it must outlive them; the fixture owns it.
struct FakeSoundLog {
    struct Play {
        CString path;
        // In hundredths of a decibel: 0 is full volume and -600 about half.
        int volume;
        bool loop;
    };
    std::vector<CString> loads; // every decode asked of the device
    std::vector<Play> plays;
    std::vector<CString> stops;
};

// A sound that only records its calls. It does not run out by itself: even one played without
// looping counts as playing until Stop.
class FakeSound : public DeviceSound {
public:
    FakeSound(FakeSoundLog& log, const CString& path) : m_log(log), m_path(path) {}
    void Play(int volume, bool loop) override
    {
        m_log.plays.push_back({m_path, volume, loop});
        m_playing = true;
    }
    void Stop() override
    {
        // Logged even if the sound was not playing, so a needless stop shows up in a test.
        m_log.stops.push_back(m_path);
        m_playing = false;
    }
    bool IsPlaying() const override { return m_playing; }

private:
    FakeSoundLog& m_log;
    CString m_path;
    bool m_playing = false;
};

// Any existing file decodes; a missing one does not.
class FakeSoundDevice : public SoundDevice {
public:
    explicit FakeSoundDevice(FakeSoundLog& log) : m_log(log) {}
    int Open() override { return 0; }
    std::unique_ptr<DeviceSound> Load(const CString& path) override
    {
        // Logged before the check for the file, so failed attempts count as loads too.
        m_log.loads.push_back(path);
        // The content is not looked at, so a one-byte file will do wherever a test needs no real
        // header. Null tells the caller that loading failed.
        if (!std::filesystem::exists(static_cast<const char*>(path)))
            return nullptr;
        return std::make_unique<FakeSound>(m_log, path);
    }
    bool CanPlay(const CString& path) override { return IsRiffWaveFile(path); }

private:
    FakeSoundLog& m_log;
};

// A mono 16-bit PCM file of that many samples at 22050 Hz.
inline std::string MakeWav(int samples)
{
    // Appends the lowest byte first, as RIFF demands, whatever the host's byte order: 22050 is
    // 0x5622 and becomes 22 56 00 00.
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // Two bytes per sample. 100 samples give 200 data bytes, a RIFF size of 236 and a file of 244
    // bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(samples) * 2;
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so 36 of the 44 header bytes are counted.
    le(s, 36 + dataBytes, 4);
    s += "WAVEfmt ";
    le(s, 16, 4);
    le(s, 1, 2);         // PCM
    le(s, 1, 2);         // mono
    le(s, 22050, 4);     // rate
    le(s, 22050 * 2, 4); // bytes per second
    le(s, 2, 2);         // block
    le(s, 16, 2);        // bits
    s += "data";
    le(s, dataBytes, 4);
    // A sawtooth that climbs from -10000 to 9600 in steps of 400 and repeats every 50 samples,
    // which is 441 Hz at this rate.
    for (int i = 0; i < samples; ++i)
        le(s, static_cast<uint32_t>(static_cast<int16_t>((i % 50) * 400 - 10000)) & 0xFFFF, 2);
    return s;
}

// Gives each test the same start: gates open, full volume, an empty sounds folder and a fresh log.
// Derived fixtures must call this SetUp before their own steps.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before it is overwritten; TearDown puts it back so that later tests see the
        // original data folder.
        m_savedData = GetSettings()[SettingNo::DataDirectory6].value;
        GetSettings()[SettingNo::DataDirectory6].value = m_dir.Path().string();
        std::filesystem::create_directories(m_dir.Path() / "Sounds");
        LocoSoundsOn = OtherSoundsOn = true;
        theSoundMgr.Enabled = true;
        theSoundMgr.SetVolumes(0, 0, 0);
        // The manager takes ownership of the device, while the log stays here for the tests to
        // read.
        theSoundMgr.Init(Folder(), std::make_unique<FakeSoundDevice>(log));
    }
    void TearDown() override
    {
        // Closed while the log and the temporary folder still exist, as members are destroyed only
        // after TearDown.
        theSoundMgr.Close();
        theSoundMgr.Enabled = true;
        theSoundMgr.SetVolumes(0, 0, 0);
        LocoSoundsOn = OtherSoundsOn = true;
        GetSettings()[SettingNo::DataDirectory6].value = m_savedData;
    }
    CString Folder() const { return CString((m_dir.Path() / "Sounds").string()); }
    // A file below the sounds folder, made when content is given; its path.
    CString Sound(const std::string& relative, const std::string& content = "x") const
    {
        m_dir.Write("Sounds/" + relative, content);
        // Built in the same form as the paths given to the manager, so tests can compare it
        // directly with the logged ones.
        return Folder() + "/" + relative.c_str();
    }
    int PlaysOf(const CString& path) const
    {
        int n = 0;
        for (const auto& p : log.plays)
            n += p.path == path;
        return n;
    }

    FakeSoundLog log;
    ScopedTempDir m_dir{"sound"};

private:
    CString m_savedData;
};
