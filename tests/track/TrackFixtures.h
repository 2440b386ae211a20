// Small networks built in code for the track tests.
#pragma once

#include "Settings.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

// Adds a junction and answers its number.
inline int AddJxn(Tracks& t, int x, int y, int route = 0)
{
    return t.GetJxnList().GetAt(t.NewJxn(x, y, route))->id;
}

inline int AddTrack(Tracks& t, int from, int to, bool hidden = false)
{
    const int n = t.GetTrackList().GetAt(t.NewTrack(from, to, hidden))->id;
    t.FindTrack(n)->ResolveLinks();
    return n;
}

// Puts a setting back to what it was when the test is over.
class SettingGuard {
public:
    explicit SettingGuard(int n) : m_n(n), m_value(GetSettings()[n].value) {}
    ~SettingGuard() { GetSettings()[m_n].value = m_value; }
    SettingGuard(const SettingGuard&) = delete;
    SettingGuard& operator=(const SettingGuard&) = delete;

private:
    int m_n;
    CString m_value;
};
