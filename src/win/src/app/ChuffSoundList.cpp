/*
 * Reads the chuff files into entries and switches the sound manager's chuff as set and speed
 * change. Load fills m_entries, Update picks one with FindEntry, and m_current holds the index of
 * the entry last started, or -1. An index is good just for the list it was found in, since Load
 * builds the list anew.
 */
#include "app/ChuffSoundList.h"

#include <algorithm>
#include <cctype>

#include "app/SoundMgr.h"
#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "trains/Train.h"

ChuffSoundList theChuffSoundList;

namespace {

// Leading decimal digits; 0 when there are none. Capped well above any
// speed so that a long run of digits cannot overflow.
int LeadingNumber(const CString& text)
{
    int value = 0;
    // The cap is applied after each digit: the largest step is 100000000 * 10 + 9 = 1000000009,
    // which still fits a 32-bit int.
    for (int i = 0; i < text.GetLength() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min(value * 10 + (text[i] - '0'), 100000000);
    return value;
}

} // namespace

CString GetChuffFolder()
{
    return GetSoundsFolder() + "/Chuff";
}

ChuffSoundEntry::ChuffSoundEntry(const CString& name) : fileName(FileNameOf(name))
{
    ParseName();
}

bool ChuffSoundEntry::ParseName()
{
    setName.Empty();
    lowSpeed = highSpeed = 0;
    const CString base = CFilename(fileName).GetBaseName();
    int last = -1;
    int first = -1;
    // Searching from the end lets a set name hold underscores itself: "Big_Boy_10_25" splits at 10
    // and 7 into "Big_Boy", 10 and 25. The loop stops at 1, so an underscore in first place never
    // separates and the set name cannot come out empty.
    for (int i = base.GetLength() - 1; i >= 1; --i) {
        if (base[i] != '_')
            continue;
        if (last < 0) {
            last = i;
        } else {
            first = i;
            break;
        }
    }
    if (first < 0)
        return false;
    setName = base.Left(first);
    lowSpeed = LeadingNumber(base.Mid(first + 1, last - first - 1));
    const CString high = base.Mid(last + 1);
    highSpeed = high.CompareNoCase("MAX") == 0 ? 9999 : LeadingNumber(high);
    return true;
}

void ChuffSoundList::Load()
{
    m_entries.clear();
    const CString folder = GetChuffFolder();
    if (!IsFolder(folder))
        return;
    BeginFileSearch(folder + "/*.wav");
    for (CString name = NextFoundFile(nullptr, true); !name.IsEmpty();
         name = NextFoundFile(nullptr, true))
        m_entries.emplace_back(name);
}

int ChuffSoundList::FindEntry(const CString& setName, int speed) const
{
    // Ranges include both ends, so with 0 to 10 and 10 to 20 in one set, speed 10 goes to
    // whichever entry stands first.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const ChuffSoundEntry& e = m_entries[i];
        // A name that did not parse has no set: no train's kind finds it.
        if (!e.setName.IsEmpty() && e.setName.CompareNoCase(setName) == 0 &&
            e.lowSpeed <= speed && speed <= e.highSpeed)
            return static_cast<int>(i);
    }
    return -1;
}

void ChuffSoundList::Update(const CString& setName, int speed)
{
    const int found = FindEntry(setName, speed);
    // Also covers silence that goes on: -1 found and -1 current need no further stop. Without this
    // test each call would start the loop again.
    if (found == m_current)
        return;
    if (found < 0) {
        StopSoundChannel();
        return;
    }
    theSoundMgr.PlayChuff(GetEntryPath(found));
    m_current = found;
}

CString ChuffSoundList::GetEntryPath(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return CString();
    return GetChuffFolder() + "/" + m_entries[static_cast<size_t>(index)].fileName;
}

void ChuffSoundList::StopSoundChannel()
{
    theSoundMgr.PlayChuff(CString());
    m_current = -1;
}

void ChuffSoundList::StopPlayer()
{
    theSoundMgr.PlayChuff(CString());
}

std::vector<CString> ChuffSoundList::GetNameSet() const
{
    std::vector<CString> names;
    for (const ChuffSoundEntry& e : m_entries) {
        if (e.setName.IsEmpty())
            continue;
        // The names stay sorted as they are gathered, so one search gives both the place to insert
        // and the neighbour that would be the same name.
        const auto at = std::lower_bound(names.begin(), names.end(), e.setName,
                                         [](const CString& a, const CString& b) {
                                             return a.CompareNoCase(b) < 0;
                                         });
        if (at == names.end() || at->CompareNoCase(e.setName) != 0)
            names.insert(at, e.setName);
    }
    return names;
}
