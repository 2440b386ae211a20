// An ordered list of names (cars, locations, track labels) worked on as a
// first-in first-out queue, with list operations on top. Items compare
// ignoring case; order and repeats stay unless an operation says otherwise.
#pragma once

#include <deque>

#include "CString.h"
#include "Services.h"
#include "foundation/StringSets.h"

class StrQueue : public std::deque<CString> {
public:
    StrQueue() = default;
    StrQueue(const StrQueue& source) = default;
    StrQueue& operator=(const StrQueue& source) = default;
    // The source's items that are members of the set (or, with dropMembers,
    // that are not), in order.
    StrQueue(const StrQueue& source, const StrSet& set, bool dropMembers);
    virtual ~StrQueue() = default;

    void Clear() { clear(); }
    void SetFromVector(const StringVector& items);
    // Split at every comma: items trimmed, enclosing quotes removed, empty
    // items kept.
    void SetFromCommaList(const CString& text);
    void SetFromStrSet(const StrSet& set);

    StringVector ToVector() const;
    CString ToCommaList() const;
    // The distinct non-empty items.
    StrSet ToStrSet() const;

    void AppendAll(const StrQueue& other);
    // Copies of the first and last item; empty for an empty queue.
    CString Front() const;
    CString Back() const;

    // An empty item is never contained.
    bool Contains(const CString& item) const;
    int CountOf(const CString& item) const;
    // Removes the first item equal to it.
    void Remove(const CString& item);
    // Keeps the first of equal items, in order.
    void RemoveDuplicates();
    void KeepOnlyMembers(const StrSet& set);
    void RemoveMembers(const StrSet& set);
    // Same distinct non-empty items, order and repeats aside.
    bool HasSameItems(const StrQueue& other) const;
    // A uniformly random order, every draw from the source (empty: the
    // program's generator).
    void Shuffle(const Rand15Source& source = {});
    // The first queue's items, then this one's, then the second's, each once
    // (first occurrence). Quotes are dropped, so an item holding a comma
    // comes back as two.
    StrQueue MergeLists(const StrQueue& first, const StrQueue& second) const;
};

// Edits a comma list as a queue: "GET1"/"GET2" read the first/second item,
// "ADD" appends the item, "RMV" drops the first, "RMVADD" drops the first and
// appends the item. Operations ignore case; any other gives an empty text.
CString ApplyListOperation(const CString& list, const CString& operation, const CString& item);
