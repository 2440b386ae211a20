// Which station tracks a train left and entered in one tick: the labels of
// the tracks its lead and rear cars came from and went to, reset at the
// start of every tick and read by the application right after it to
// announce arrivals and departures.
#pragma once

#include "CString.h"

class Car;
class Tracks;

class StationTracker {
public:
    void Reset();
    // The car's track against the track it stood on before its move; true
    // when it arrived at or departed from a labelled track. The lead car of
    // a longer train notes arrivals only: departures are the rear car's.
    bool OnTrackChanged(int previousTrack, const Car& car, bool noteArrival = true,
                        bool noteDeparture = true);
    // The same for the rear car: true only when it departed.
    bool OnRearTrackChanged(int previousTrack, const Car& car);

    bool HasArrived() const { return m_arrived; }
    bool HasDeparted() const { return m_departed; }
    void NoteDeparted() { m_departed = true; }
    const CString& GetPreviousLabel() const { return m_previous; }
    const CString& GetCurrentLabel() const { return m_current; }
    // The row of the layout's track-location table named by the previous
    // label (with previous) or the current one, ignoring case; -1 for an
    // empty label, without a table or when no row has that name.
    int FindStationIndex(bool previous, const Tracks& tracks) const;

private:
    CString m_previous;
    CString m_current;
    bool m_arrived = false;
    bool m_departed = false;
};
