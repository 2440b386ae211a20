// An ordered list of texts with set-like operations. Every comparison
// between items ignores letter case, except Sort. Duplicates are allowed
// unless an operation says otherwise, and every operation keeps the order
// of the items it leaves. Indices are 0-based; -1 means not found. The
// script engine's list functions are built on it.
#pragma once

#include <vector>

#include "CString.h"
#include "foundation/StringSets.h"

class StrList {
public:
    StrList() = default;
    // The parts of the text split at commas.
    static StrList StrListFromText(const CString& text);

    // Appends the text; its index.
    int Add(const CString& text);
    // A text with neither a comma nor a blank is appended as it is;
    // otherwise each of its comma-separated parts that the list lacks is
    // appended. Answers count - 1.
    int AddItems(const CString& text);
    // Appends, in order, every item of the other list that this one lacks
    // (so the other's own duplicates come once).
    void Append(const StrList& other);
    void Clear() { m_items.clear(); }

    int GetCount() const { return static_cast<int>(m_items.size()); }
    // Empty when n is outside the list.
    CString GetAt(int n) const;
    // Nothing when n is outside the list.
    void RemoveAt(int n);

    int Find(const CString& text) const;
    bool Contains(const CString& text) const { return Find(text) != -1; }
    // True for an empty other list.
    bool ContainsAll(const StrList& other) const;
    // The same members both ways; counts and order do not matter.
    bool SameItems(const StrList& other) const;

    // Keeps the first of each group of equal items.
    void RemoveDuplicates();
    // One removal per item of the other list: its first equal item here.
    void RemoveItemsOf(const StrList& other);
    // Drops every occurrence of each item the other list lacks.
    void KeepCommon(const StrList& other);
    // Splits items holding commas into their parts, then removes duplicates.
    void Expand();

    void SetFromCommaText(const CString& text);
    // The decimal texts of the numbers, ascending.
    void SetFromIntSet(const IntSet& values);
    // Joined with commas; an item holding a comma is double-quoted.
    CString ToCommaText() const;

    // A random order from the program's 15-bit generator.
    void Shuffle();
    // Items that each read wholly as a number compare by their integer
    // parts, all others byte by byte with case. Equal items keep their
    // order. With descending the sorted list is then reversed.
    void Sort(bool descending = false);

    const StringVector& Items() const { return m_items; }
    StringVector::const_iterator begin() const { return m_items.begin(); }
    StringVector::const_iterator end() const { return m_items.end(); }

private:
    StringVector m_items;
};

// The first element equal to the text ignoring case, or -1.
int FindStringNoCase(const std::vector<CString>& items, const CString& text);
