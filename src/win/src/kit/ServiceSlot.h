// Where the application keeps a services object that other parts register:
// the registered one, else a do-nothing default of its own.
#pragma once

#include <utility>

template <class Services>
class ServiceSlot {
public:
    Services& Get() { return m_current ? *m_current : m_default; }
    // Answers the services replaced (null for the default).
    Services* Set(Services* services) { return std::exchange(m_current, services); }

private:
    Services m_default;
    Services* m_current = nullptr;
};
