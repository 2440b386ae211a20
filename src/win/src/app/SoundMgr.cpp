/*
 * Loads, plays and stops sounds by channel on top of a SoundDevice. The public Play methods choose
 * a path and a channel and end in PlayOnChannel, which stops the channel for an empty path, or
 * else checks the on/off flags, gets an index from LoadSound and passes it to PlaySoundAt. Decoded
 * sounds stay in m_sounds until Release, so an index stays valid until then, and m_slot keeps the
 * index of a channel's loop. Init has to succeed before a file can load; the settings functions at
 * the end set flags, volumes and Enabled.
 */
#include "app/SoundMgr.h"

#include "MessageBox.h"
#include "app/ChuffSoundList.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "trains/Train.h"

namespace {

// Names stored by layouts and trains come from a system that ignores case.
CString FileOnDisk(const CString& path)
{
    const CString found = FindExistingPath(ToInternalSeparators(path));
    return found.IsEmpty() ? path : found;
}

} // namespace

bool LocoSoundsOn = true;
bool OtherSoundsOn = true;

JSoundMgr theSoundMgr;

JSoundMgr::JSoundMgr()
{
    m_slot.fill(-1);
    m_volume.fill(0);
}

JSoundMgr::~JSoundMgr()
{
    // The chuff list may already be gone at exit: only the sounds are released.
    Release();
}

int JSoundMgr::Init(const CString& soundsFolder, std::unique_ptr<SoundDevice> device)
{
    // A repeated Init must first drop the sounds decoded by the old device, together with the
    // slots that point at them.
    Close();
    m_folder = soundsFolder;
    m_device = device ? std::move(device) : MakeSdlSoundDevice();
    const int result = m_device->Open();
    // Without a device LoadSound answers -1, so later play calls quietly do nothing.
    if (result != 0)
        m_device.reset();
    return result;
}

void JSoundMgr::Close()
{
    Release();
    theChuffSoundList.ForgetCurrent();
}

void JSoundMgr::Release()
{
    // Sounds belong to the device and go before it.
    m_sounds.clear();
    m_device.reset();
    // The slots hold indices into the list just emptied and would otherwise point at nothing, or
    // at a different sound loaded later.
    m_slot.fill(-1);
}

void JSoundMgr::SetVolumes(int layoutLevel, int trainLevel, int chuffLevel)
{
    SetVolume(ChannelLayout, layoutLevel);
    SetVolume(ChannelTrain, trainLevel);
    SetVolume(ChannelChuff, chuffLevel);
}

void JSoundMgr::SetVolume(int channel, int level)
{
    if (channel < 0 || channel >= SoundChannelCount)
        return;
    // Level 0 is full volume and level 3 is -900. Level 9 is -2700, which the mixer conversion
    // turns into 6 of 128; level 10 does not continue to -3000 but means not started at all.
    m_volume[channel] = level == 10 ? SoundNotStarted : level * -300;
}

void JSoundMgr::PlayNamedSound(const CString& name, bool loop, bool useTrainVolume)
{
    // "IDR_CRASH_WAVE": the word between the first two underscores.
    const int first = name.Find('_');
    // For "IDR_HORN_WAVE" the first underscore is at 3, leaving "HORN_WAVE"; the next is at 4,
    // leaving "HORN", and the file is horn.wav. Without a second underscore the whole rest is the
    // word; without a first one nothing plays.
    CString word = first < 0 ? CString() : name.Mid(first + 1);
    const int second = word.Find('_');
    if (second >= 0)
        word = word.Left(second);
    word.MakeLower();
    if (word.IsEmpty())
        return;
    // Set on every call, so the volume of the previous named sound does not carry over. A train
    // channel at SoundNotStarted silences the effect as well.
    m_volume[ChannelEffects] = useTrainVolume ? m_volume[ChannelTrain] : 0;
    PlayOnChannel(m_folder + "/Classic/" + word + ".wav", loop, ChannelEffects);
}

void JSoundMgr::PlayTrainSound(int kind, const CString& customPath, bool loop)
{
    static const char* const kNames[] = {"IDR_FREIGHT_WAVE", "IDR_HORN_WAVE", "IDR_BELL_WAVE",
                                         "IDR_WHISTLE_WAVE"};
    // The stop is tested first, so -1 stops even when a custom path is given. For other kinds a
    // custom path wins over the built-in name, and a kind outside 0 to 3 plays only with such a
    // path.
    if (kind == -1)
        PlayTrainFile(CString(), false);
    else if (!customPath.IsEmpty())
        PlayTrainFile(customPath, loop);
    else if (kind >= 0 && kind < 4)
        PlayNamedSound(kNames[kind], loop, true);
}

void JSoundMgr::PlayTrainFile(const CString& path, bool loop)
{
    PlayOnChannel(path, loop, ChannelTrain);
    // Built-in train sounds run on the effects channel, so stopping the train has to stop that
    // channel too.
    if (path.IsEmpty())
        PlayOnChannel(CString(), false, ChannelEffects);
}

void JSoundMgr::PlayFile(const CString& path)
{
    PlayOnChannel(path, true, ChannelLayout);
}

void JSoundMgr::PlayChuff(const CString& path)
{
    // PlayOnChannel overwrites the slot without stopping the loop it held. The old chuff must be
    // stopped while its index is still known, or it would go on beside the new one.
    if (!path.IsEmpty() && m_slot[ChannelChuff] >= 0)
        PlayOnChannel(CString(), true, ChannelChuff);
    PlayOnChannel(path, true, ChannelChuff);
}

bool JSoundMgr::PlayWaveFile(const CString& path, bool report)
{
    // Without audio the file's form is still worth telling apart: a good
    // file is not reported as unsupported.
    const CString file = FileOnDisk(path);
    const bool ok = m_device ? m_device->CanPlay(file) : IsRiffWaveFile(file);
    if (!ok && report) {
        CString text;
        text.Format("Wav file has unsupported format: %s",
                    static_cast<const char*>(FileNameOf(path)));
        AfxMessageBox(text, MB_OK);
    }
    return ok;
}

void JSoundMgr::StopAllSounds()
{
    // One-shot sounds have no slot, so every loaded sound is stopped by index instead of channel
    // by channel.
    m_slot.fill(-1);
    for (int i = 0; i < GetSoundCount(); ++i)
        StopSound(i);
    theChuffSoundList.StopSoundChannel();
}

void JSoundMgr::SilenceAll()
{
    theChuffSoundList.StopPlayer();
    StopAllSounds();
}

void JSoundMgr::PlayOnChannel(const CString& path, bool loop, int channel)
{
    if (channel < 0 || channel >= SoundChannelCount)
        return;
    if (path.IsEmpty()) {
        // Stopping is never gated.
        if (m_slot[channel] >= 0) {
            StopSound(m_slot[channel]);
            m_slot[channel] = -1;
            if (channel == ChannelChuff)
                theChuffSoundList.ForgetCurrent();
        }
        return;
    }
    // Effects and train sounds pass this test; they are held back only by Enabled, in PlaySoundAt.
    if ((channel == ChannelChuff && !LocoSoundsOn) || (channel == ChannelLayout && !OtherSoundsOn))
        return;
    const int index = LoadSound(path);
    if (index < 0)
        return;
    // A one-shot sound is not remembered by its channel.
    if (loop)
        m_slot[channel] = index;
    // Slot and channel are recorded even if PlaySoundAt then starts nothing, because of the volume
    // or Enabled.
    m_sounds[index]->channel = channel;
    PlaySoundAt(index, m_volume[channel], loop);
}

int JSoundMgr::FindSound(const CString& path) const
{
    for (int i = 0; i < GetSoundCount(); ++i)
        if (m_sounds[i]->path.CompareNoCase(path) == 0)
            return i;
    return -1;
}

int JSoundMgr::LoadSound(const CString& path)
{
    const int found = FindSound(path);
    if (found >= 0)
        return found;
    if (!m_device)
        return -1;
    // The disk lookup serves only the loading; the key stays the path as asked for, so the next
    // request finds it without touching the disk. A failed load is not remembered and is tried
    // again on the next request.
    std::unique_ptr<DeviceSound> decoded = m_device->Load(FileOnDisk(path));
    if (!decoded)
        return -1;
    auto sound = std::make_unique<JSound>();
    sound->sound = std::move(decoded);
    sound->path = path;
    m_sounds.push_back(std::move(sound));
    return GetSoundCount() - 1;
}

void JSoundMgr::PlaySoundAt(int index, int volume, bool loop)
{
    if (!Enabled || index < 0 || index >= GetSoundCount())
        return;
    JSound& s = *m_sounds[index];
    // The loop flag is noted before the volume test, so a sound at SoundNotStarted still counts as
    // looping, while lastVolume changes only on a real start.
    s.looping = loop;
    if (volume == SoundNotStarted)
        return;
    s.sound->Play(volume, loop);
    s.lastVolume = volume;
}

void JSoundMgr::StopSound(int index)
{
    if (index < 0 || index >= GetSoundCount())
        return;
    m_sounds[index]->sound->Stop();
    m_sounds[index]->looping = false;
}

const JSound* JSoundMgr::GetSound(int index) const
{
    return index >= 0 && index < GetSoundCount() ? m_sounds[index].get() : nullptr;
}

void ApplySoundSettings()
{
    const Settings& s = GetSettings();
    LocoSoundsOn = s[SettingNo::LocoSounds].value == "1";
    OtherSoundsOn = s[SettingNo::OtherSounds].value == "1";
    theSoundMgr.SetVolumes(s.GetInt(SettingNo::VolumeLayout), s.GetInt(SettingNo::VolumeHorn),
                           s.GetInt(SettingNo::VolumeChuff));
    theSoundMgr.Enabled = OtherSoundsOn;
}

int StartSoundsFromSettings()
{
    const Settings& s = GetSettings();
    LocoSoundsOn = s[SettingNo::LocoSounds].value == "1";
    OtherSoundsOn = s[SettingNo::OtherSounds].value == "1";
    const int result = theSoundMgr.Init(GetSoundsFolder());
    // The settings are applied even if Init failed, so flags and volumes are right in a run
    // without sound. Init leaves the volumes alone.
    ApplySoundSettings();
    return result;
}
