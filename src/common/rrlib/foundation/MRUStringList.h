// A most-recently-used list of names: most recent first, at most `limit`
// of them, names that differ only in case counted as one.
#pragma once

#include <vector>

#include "CString.h"

class MRUStringList {
public:
    MRUStringList() = default;
    explicit MRUStringList(int limit) : m_limit(limit < 0 ? 0 : limit) {}
    virtual ~MRUStringList() = default;

    // Puts the name first, dropping an equal one (ignoring case) and any
    // names beyond the limit. An empty name is not listed.
    void Add(const CString& name);
    // Takes the names as they come, most recent first: a name equal to an
    // earlier one is dropped, empty names too, then the list is cut to the limit.
    void Assign(const std::vector<CString>& names);
    // A negative limit counts as 0; the list is cut to the new limit.
    void SetLimit(int limit);
    int GetLimit() const { return m_limit; }
    void Clear() { m_names.clear(); }

    const std::vector<CString>& Names() const { return m_names; }
    int GetCount() const { return static_cast<int>(m_names.size()); }
    bool IsEmpty() const { return m_names.empty(); }

private:
    void Trim();

    std::vector<CString> m_names;
    int m_limit = 10;
};
