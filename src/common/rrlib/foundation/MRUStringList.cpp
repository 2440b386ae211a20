/*
 * Keeps the names in a vector with the newest at the front. Each change that can break the limit
 * ends in Trim, which cuts from the back, so the oldest names go first.
 */
#include "foundation/MRUStringList.h"

#include "foundation/StrList.h"

void MRUStringList::Add(const CString& name)
{
    if (name.IsEmpty())
        return;
    if (const int at = FindStringNoCase(m_names, name); at >= 0)
        m_names.erase(m_names.begin() + at);
    m_names.insert(m_names.begin(), name);
    Trim();
}

void MRUStringList::Assign(const std::vector<CString>& names)
{
    m_names.clear();
    for (const CString& name : names) {
        // The first spelling wins here, whereas Add replaces an older spelling with the new one.
        if (!name.IsEmpty() && FindStringNoCase(m_names, name) < 0)
            m_names.push_back(name);
    }
    Trim();
}

void MRUStringList::SetLimit(int limit)
{
    m_limit = limit < 0 ? 0 : limit;
    Trim();
}

void MRUStringList::Trim()
{
    if (m_names.size() > static_cast<size_t>(m_limit))
        m_names.resize(static_cast<size_t>(m_limit));
}
