// The chuff loops of the data folder's Sounds/Chuff folder and the speed
// range each covers, named <set>_<low>_<high>.wav (high may be "MAX"). The
// list keeps the chuff of the selected train matched to its speed: the tick
// calls Update with the train's locomotive kind and display speed, and
// StopSoundChannel when the chuff is to end.
#pragma once

#include <vector>

#include "CString.h"

struct ChuffSoundEntry {
    explicit ChuffSoundEntry(const CString& name);
    // Fills the set and range from fileName; false (an empty set, range 0 to
    // 0) with fewer than two separators after the first character.
    bool ParseName();

    CString fileName; // with extension, without folder
    CString setName;
    int lowSpeed = 0;
    int highSpeed = 0; // inclusive; "MAX" is 9999
};

class ChuffSoundList {
public:
    // Rebuilds the list from the chuff folder, in the file search's order;
    // empty when the folder cannot be read.
    void Load();
    // Makes the entry for the set and speed the one that plays: unchanged
    // when it already does, stopped when none covers the speed.
    void Update(const CString& setName, int speed);
    // The first entry of the set (ignoring case) whose range holds the
    // speed; -1 when none. Entries whose names did not parse are never found.
    int FindEntry(const CString& setName, int speed) const;
    CString GetEntryPath(int index) const;
    bool IsPlaying() const { return m_current >= 0; }
    // Stops the chuff and forgets the entry that played.
    void StopSoundChannel();
    void StopPlayer();
    void Resume() {}
    // The distinct set names, ordered ignoring case; of names that differ in
    // case only the first met is kept. Names that did not parse are left out.
    std::vector<CString> GetNameSet() const;

    const std::vector<ChuffSoundEntry>& GetEntries() const { return m_entries; }
    int GetCurrent() const { return m_current; }
    // The sound manager stopped the chuff channel.
    void ForgetCurrent() { m_current = -1; }

private:
    std::vector<ChuffSoundEntry> m_entries;
    int m_current = -1;
};

extern ChuffSoundList theChuffSoundList;

// The data folder's Sounds/Chuff folder.
CString GetChuffFolder();
