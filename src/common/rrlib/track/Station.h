// A station: a named rectangle that groups track pieces into one place that
// trains arrive at and depart from. It draws nothing itself.
#pragma once

#include <set>

#include "track/RRObj.h"

class Track;
class TrackLocn;
class Tracks;

enum : uint32_t {
    STNF_FLAG1 = 0x08000000,
    STNF_FLAG2 = 0x10000000,
};

class Station : public RRObj {
    VM_DECLARE_RUNTIME_CLASS(Station)
public:
    // Numbered from the stations list of the container.
    explicit Station(Tracks* tracks);
    Station(Tracks* tracks, const CRect& r, const CString& name);
    Station(const Station&) = default;
    ~Station() override = default;

    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    void ExchangeXml(QXElement& elem, bool load) override;
    void SetTracks(Tracks* tracks) override { m_tracks = tracks; }

    // Number 0 is ignored.
    void SetTrack(int number, bool add);
    // The pieces whose numbers are in the set and still exist.
    std::set<Track*> GetTracks() const;
    // The operations location named by the track label, ignoring case; null
    // without a label.
    TrackLocn* GetTrackLocn() const;
    const std::set<int>& GetTrackNumbers() const { return m_trackNumbers; }
    void ClearTrackNumbers() { m_trackNumbers.clear(); }

    bool IsFlagged() const { return (flags & STNF_FLAG1) != 0; }
    bool IsDoubleFlagged() const { return (flags & (STNF_FLAG1 | STNF_FLAG2)) == (STNF_FLAG1 | STNF_FLAG2); }
    bool IsSingleFlagged() const { return IsFlagged() && !IsDoubleFlagged(); }

    const CString& GetName() const { return m_name; }
    void SetName(const CString& n) { m_name = n; }
    const CString& GetSound() const { return m_sound; }
    void SetSound(const CString& s) { m_sound = s; }
    const CString& GetTrackLabel() const { return m_trackLabel; }
    void SetTrackLabel(const CString& l) { m_trackLabel = l; }

private:
    Tracks* m_tracks = nullptr;
    CString m_name;
    CString m_sound;
    std::set<int> m_trackNumbers;
    CString m_trackLabel;
};
