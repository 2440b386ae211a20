// The back and forward history of the Script Central sheet: the pages and
// list items the user visited, in order, and the current entry.
#pragma once

#include <functional>
#include <vector>

// One visit: a page, and the item selected on it (-1 for the page alone).
struct BrowseContext {
    int page = 0;
    int item = -1;
    bool operator==(const BrowseContext&) const = default;
};

class CBrowseStack {
public:
    // Shows a page and item of a history entry.
    using ShowFn = std::function<void(int page, int item)>;

    // A visit of the page alone.
    void Push(int page) { Record(page, -1); }
    // A visit of an item on the current entry's page (page 0 when empty).
    void SetCurrentItem(int item);
    // Drops the forward history and appends the visit; a page visit followed
    // by an item on the same page becomes one visit of the item. Ignored
    // while Go shows an entry, so that its page and item changes are not
    // recorded again.
    void Record(int page, int item);

    bool CanGoBack() const { return m_pos > 0; }
    bool CanGoForward() const { return m_pos < static_cast<int>(m_entries.size()) - 1; }
    // Shows the entry before (back) or after the current one and makes it
    // current; nothing at either end.
    void Go(const ShowFn& show, bool back);
    void Clear();

    const std::vector<BrowseContext>& GetEntries() const { return m_entries; }
    // Index of the current entry, -1 when empty.
    int GetPosition() const { return m_pos; }

private:
    std::vector<BrowseContext> m_entries;
    int m_pos = -1;
    bool m_navigating = false;
};

// The program's one history, made on first use.
CBrowseStack& TheBrowseStack();
