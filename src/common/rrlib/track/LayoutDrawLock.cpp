/*
 * Holds one shared recursive mutex for the guard's lifetime.
 */
#include "track/LayoutDrawLock.h"

#include <system_error>

std::recursive_mutex& LayoutDrawLock::GetMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

LayoutDrawLock::LayoutDrawLock()
{
    try {
        GetMutex().lock();
        m_held = true;
    } catch (const std::system_error&) {
        // The destructor must not unlock a mutex never locked.
        m_held = false;
    }
}

LayoutDrawLock::~LayoutDrawLock()
{
    if (m_held)
        GetMutex().unlock();
}
