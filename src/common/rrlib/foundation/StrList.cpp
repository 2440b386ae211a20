/*
 * Edits, compares and sorts an ordered list of texts held in one vector, m_items. Membership tests
 * go through Find to FindStringNoCase, a scan from the front, so the set-like operations can cost
 * up to the product of both list lengths. Comma texts enter through SplitString and leave through
 * JoinCommaList. RemoveDuplicates and Expand fill a separate container first and then move it into
 * m_items.
 */
#include "foundation/StrList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Services.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"

int FindStringNoCase(const std::vector<CString>& items, const CString& text)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (StrEqual(items[i], text, true))
            return static_cast<int>(i);
    return -1;
}

StrList StrList::StrListFromText(const CString& text)
{
    StrList list;
    list.SetFromCommaText(text);
    return list;
}

int StrList::Add(const CString& text)
{
    m_items.push_back(text);
    return GetCount() - 1;
}

int StrList::AddItems(const CString& text)
{
    // A blank only leads to the duplicate check below, since the split is at commas: "a" is
    // appended even when the list holds it, "a b" is not.
    if (text.Find(',') == -1 && text.Find(' ') == -1) {
        m_items.push_back(text);
        return GetCount() - 1;
    }
    for (const CString& part : SplitString(text, ","))
        if (!Contains(part))
            m_items.push_back(part);
    return GetCount() - 1;
}

void StrList::Append(const StrList& other)
{
    // Appending a list to itself adds nothing, as each item is already contained, so the loop does
    // not grow the vector it walks.
    for (const CString& item : other.m_items)
        if (!Contains(item))
            m_items.push_back(item);
}

CString StrList::GetAt(int n) const
{
    if (n < 0 || n >= GetCount())
        return CString();
    return m_items[n];
}

void StrList::RemoveAt(int n)
{
    if (n >= 0 && n < GetCount())
        m_items.erase(m_items.begin() + n);
}

int StrList::Find(const CString& text) const
{
    return FindStringNoCase(m_items, text);
}

bool StrList::ContainsAll(const StrList& other) const
{
    return std::all_of(other.begin(), other.end(),
                       [this](const CString& item) { return Contains(item); });
}

bool StrList::SameItems(const StrList& other) const
{
    return ContainsAll(other) && other.ContainsAll(*this);
}

void StrList::RemoveDuplicates()
{
    StringVector kept;
    for (const CString& item : m_items)
        if (FindStringNoCase(kept, item) == -1)
            kept.push_back(item);
    m_items = std::move(kept);
}

void StrList::RemoveItemsOf(const StrList& other)
{
    // Find gives -1 for an item not held, which RemoveAt ignores. From {a, A, b}, removing {a}
    // leaves {A, b}.
    for (const CString& item : other.m_items)
        RemoveAt(Find(item));
}

void StrList::KeepCommon(const StrList& other)
{
    std::erase_if(m_items, [&other](const CString& item) { return !other.Contains(item); });
}

void StrList::Expand()
{
    StrList expanded;
    for (const CString& item : m_items)
        expanded.AddItems(item);
    // Needed because AddItems appends plain texts unchecked: {"a,b", "B"} becomes a, b, B and only
    // here a, b.
    expanded.RemoveDuplicates();
    m_items = std::move(expanded.m_items);
}

void StrList::SetFromCommaText(const CString& text)
{
    m_items = SplitString(text, ",");
}

void StrList::SetFromIntSet(const IntSet& values)
{
    m_items = IntSetToStrings(values);
}

CString StrList::ToCommaText() const
{
    return JoinCommaList(m_items);
}

void StrList::Shuffle()
{
    // Fills the slots from the last one down; a slot once filled is not drawn from again.
    for (int i = GetCount() - 1; i > 0; --i)
        std::swap(m_items[i], m_items[RandomInt(0, i)]);
}

void StrList::Sort(bool descending)
{
    struct Key {
        CString text;
        bool numeric;
        int value;
    };
    std::vector<Key> keys;
    keys.reserve(m_items.size());
    for (CString& item : m_items) {
        const bool numeric = IsRealNumber(item);
        // Only the integer part counts, so "2.7" and "2.1" tie at 2 and stay in their present
        // order.
        const int value = numeric ? StrToInt(item) : 0;
        keys.push_back({std::move(item), numeric, value});
    }
    // Mixing numbers and words does not give a strict weak order (9 < 10 by
    // value, "10" < "1a" < "9" as texts); a merge sort stays within bounds
    // whatever the comparisons answer, where an introsort need not.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.numeric && b.numeric)
            return a.value < b.value;
        return std::strcmp(a.text.c_str(), b.text.c_str()) < 0;
    });
    for (size_t i = 0; i < keys.size(); ++i)
        m_items[i] = std::move(keys[i].text);
    // Reversing also turns ties around: equal items end up in the opposite of their former order.
    if (descending)
        std::reverse(m_items.begin(), m_items.end());
}
