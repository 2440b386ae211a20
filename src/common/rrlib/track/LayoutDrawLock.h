// The program-wide drawing lock. The network drawing holds it from start to
// end, the Loco View renderer thread holds it while it draws the layout into
// its own image, and geometry edits hold it while they change the network, so
// that no drawing ever sees half an edit. It is re-entrant on one thread, as
// an edit may ask for a drawing while it holds the lock.
#pragma once

#include <mutex>

class LayoutDrawLock {
public:
    // Waits without a time limit.
    LayoutDrawLock();
    ~LayoutDrawLock();
    LayoutDrawLock(const LayoutDrawLock&) = delete;
    LayoutDrawLock& operator=(const LayoutDrawLock&) = delete;

    // False only when the system refused the lock; then nothing may be drawn.
    bool IsHeld() const { return m_held; }

    // The lock itself, for code that needs std::unique_lock or try_lock.
    static std::recursive_mutex& GetMutex();

private:
    bool m_held = false;
};
