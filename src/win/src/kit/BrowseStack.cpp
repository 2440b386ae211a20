/*
 * Records visits as a list with a cursor, much like a web browser's history: Record cuts and
 * extends the list at m_pos, and Go moves m_pos while m_navigating mutes the recording its
 * callback would cause.
 */
#include "kit/BrowseStack.h"

void CBrowseStack::SetCurrentItem(int item)
{
    const int page = m_pos >= 0 ? m_entries[m_pos].page : 0;
    Record(page, item);
}

void CBrowseStack::Record(int page, int item)
{
    if (m_navigating)
        return;
    if (m_pos < static_cast<int>(m_entries.size()) - 1)
        m_entries.resize(m_pos + 1);
    // The entry {2, -1} followed by Record(2, 5) becomes {2, 5}; a further Record(2, 7) is
    // appended.
    if (m_pos >= 0 && item >= 0) {
        BrowseContext& current = m_entries[m_pos];
        if (current.page == page && current.item == -1) {
            current.item = item;
            return;
        }
    }
    m_entries.push_back({page, item});
    ++m_pos;
}

void CBrowseStack::Go(const ShowFn& show, bool back)
{
    // Cleared on every way out, so that a throwing callback does not stop
    // the recording for good.
    struct Navigating {
        bool& flag;
        explicit Navigating(bool& f) : flag(f) { flag = true; }
        ~Navigating() { flag = false; }
    } navigating(m_navigating);
    const int target = back ? m_pos - 1 : m_pos + 1;
    if (target < 0 || target >= static_cast<int>(m_entries.size()))
        return;
    const BrowseContext entry = m_entries[target];
    if (show)
        show(entry.page, entry.item);
    // Moved only after the callback returns, so a throw leaves the old entry current.
    m_pos = target;
}

void CBrowseStack::Clear()
{
    m_entries.clear();
    m_pos = -1;
}

CBrowseStack& TheBrowseStack()
{
    static CBrowseStack stack;
    return stack;
}
