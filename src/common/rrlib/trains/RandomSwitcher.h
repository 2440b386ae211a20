// The random switch thrower: while setting "Random Switch" is on, the
// heartbeat throws a switch of the layout at random every few seconds
// (setting "SecsBetweenSwitches"), so that trains left running wander over
// the whole layout. It never throws a switch that a car stands over, nor one
// of those thrown most recently (setting "JxnSwitchQueueSize"). Time comes
// from the train clock; draws come from the platform's 15-bit generator
// unless a test hands in its own.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class Layout;

class RandomSwitcher {
public:
    // Draws a number from 0 to 32767.
    using RandomSource = std::function<int()>;

    // The clock starts now and nothing counts as thrown. The layout is
    // borrowed: whoever holds the thrower drops it with its layout. Without
    // a source the platform's generator draws.
    explicit RandomSwitcher(Layout* layout, RandomSource random = {});
    RandomSwitcher(const RandomSwitcher&) = delete;
    RandomSwitcher& operator=(const RandomSwitcher&) = delete;
    virtual ~RandomSwitcher() = default;

    // What the heartbeat calls for its layout on every tick: with "Random
    // Switch" on, throws the switch PickSwitch gives, plays the switch sound
    // when "Other Sounds" is on and repaints the junction's highlight
    // square. The number thrown; -1 when none.
    int Step();

    // The junction to throw now; -1 when none is due or none can be chosen.
    // Once a throw is due the clock restarts, whether or not a switch was
    // found, and the pick joins the recent list.
    int PickSwitch();
    // A random switch, counted in junction-list order among the first
    // switchCount, that no car stands over and that is not recent; -1 when
    // there is none.
    int ChooseJunction(int switchCount);
    bool IsRecent(int jxnNumber) const;
    // Oldest first.
    const std::deque<int>& GetRecent() const { return m_recent; }

private:
    // Switch numbers in junction-list order.
    std::vector<int> SwitchNumbers() const;
    int Draw() const;

    Layout* m_layout;
    RandomSource m_random;
    uint32_t m_startMs; // train clock at the last pick
    std::deque<int> m_recent;
};
