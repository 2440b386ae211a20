// The speed controller of a train: it lets the running speed approach the
// speed set for the train along the "AccelFactor" curve and turns the time
// since the last step into a distance. Time comes from a train clock, the
// platform tick count unless a test or benchmark puts its own in place.
#pragma once

#include <cstdint>

class TrainClock {
public:
    virtual ~TrainClock() = default;
    // Milliseconds since an arbitrary start; wraps like the tick count.
    virtual uint32_t NowMs() const = 0;
};

// The registered clock, else the platform's tick count.
TrainClock& GetTrainClock();
// Registers a clock the caller keeps alive; null brings back the platform's.
// Answers the registration it replaced (null for the platform's).
TrainClock* SetTrainClock(TrainClock* clock);

// A clock that moves only when told (tests, benchmarks).
class ManualTrainClock : public TrainClock {
public:
    uint32_t NowMs() const override { return m_now; }
    void Advance(uint32_t ms) { m_now += ms; }

private:
    uint32_t m_now = 1000;
};

// Registers a clock for the length of a scope.
class ScopedTrainClock {
public:
    explicit ScopedTrainClock(TrainClock& clock) : m_previous(SetTrainClock(&clock)) {}
    ~ScopedTrainClock() { SetTrainClock(m_previous); }
    ScopedTrainClock(const ScopedTrainClock&) = delete;
    ScopedTrainClock& operator=(const ScopedTrainClock&) = delete;

private:
    TrainClock* m_previous;
};

class Mover {
public:
    // Both speeds 0, the clock started now.
    Mover();
    Mover(const Mover&) = default;
    Mover& operator=(const Mover&) = default;
    virtual ~Mover() = default;

    // Advances the speed and answers the layout units to move this tick;
    // cameToRest is set when the target is 0 and the train has stopped.
    int Step(bool* cameToRest = nullptr);
    // A train starting from rest measures its first step from now.
    void SetTargetSpeed(double speed);
    void RestartClock();

    double GetCurrentSpeed() const { return m_current; }
    void SetCurrentSpeed(double speed) { m_current = speed; }
    double GetTargetSpeed() const { return m_target; }
    uint32_t GetClockMark() const { return m_mark; }
    void SetClockMark(uint32_t mark) { m_mark = mark; }

private:
    double m_current = 0;
    double m_target = 0;
    uint32_t m_mark = 0;
    // The part of a layout unit that was due but not moved: carried into the
    // next step so that short ticks lose no distance.
    double m_carry = 0;
};
