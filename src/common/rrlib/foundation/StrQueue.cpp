/*
 * Keeps a queue of names in a deque and converts it to and from vectors, sets and comma texts. Set
 * queries go through the comma text: ToStrSet joins the items and parses them again, and Contains
 * and HasSameItems build on it. Filtering and duplicate removal build a second queue and swap it
 * in, so the source stays intact while it is read. Shuffle takes its positions from RandomIndex,
 * which turns 15-bit draws into an index. ApplyListOperation does its queue edits directly on a
 * vector of the split text.
 */
#include "foundation/StrQueue.h"

#include <algorithm>
#include <utility>

#include "Services.h"
#include "foundation/StringHelpers.h"

namespace {

// Uniform in 0..n-1 from the 15-bit generator; rejection keeps it unbiased.
size_t RandomIndex(size_t n, const Rand15Source& source)
{
    if (n <= 1)
        return 0;
    constexpr uint64_t range15 = static_cast<uint64_t>(RAND15_MAX) + 1;
    // Several draws act as digits of one larger number when one draw cannot cover n: 40000 needs
    // two, as a draw has 32768 values.
    uint64_t range = range15;
    int draws = 1;
    while (range < n) {
        range *= range15;
        ++draws;
    }
    // The largest multiple of n within the range. For n = 3 it is 32766, so 32766 and 32767 are
    // drawn again; keeping them would favour 0 and 1.
    const uint64_t limit = range - range % n;
    // A source that keeps giving a rejected value (a fixed test source)
    // ends with a slightly biased pick rather than a hang.
    for (int attempt = 0;; ++attempt) {
        uint64_t r = 0;
        for (int i = 0; i < draws; ++i)
            r = r * range15 + static_cast<uint64_t>(std::clamp(DrawRand15(source), 0, RAND15_MAX));
        // The 64th attempt is accepted whatever its value; the remainder still keeps the index
        // below n.
        if (r < limit || attempt >= 63)
            return static_cast<size_t>(r % n);
    }
}

} // namespace

StrQueue::StrQueue(const StrQueue& source, const StrSet& set, bool dropMembers)
{
    for (const CString& item : source) {
        const bool member = set.count(item) != 0;
        // With dropMembers false members pass, with true the others do.
        if (member != dropMembers)
            push_back(item);
    }
}

void StrQueue::SetFromVector(const StringVector& items)
{
    Clear();
    for (const CString& item : items)
        push_back(item);
}

void StrQueue::SetFromCommaList(const CString& text)
{
    SetFromVector(SplitString(text, ","));
}

void StrQueue::SetFromStrSet(const StrSet& set)
{
    SetFromCommaList(StrSetToCommaList(set));
}

StringVector StrQueue::ToVector() const
{
    return StringVector(begin(), end());
}

CString StrQueue::ToCommaList() const
{
    return JoinCommaList(ToVector());
}

StrSet StrQueue::ToStrSet() const
{
    return CommaListToStrSet(ToCommaList());
}

void StrQueue::AppendAll(const StrQueue& other)
{
    // A copy first, so that appending a queue to itself is safe.
    const StringVector items = other.ToVector();
    for (const CString& item : items)
        push_back(item);
}

CString StrQueue::Front() const
{
    return empty() ? CString() : front();
}

CString StrQueue::Back() const
{
    return empty() ? CString() : back();
}

bool StrQueue::Contains(const CString& item) const
{
    // Builds the whole set anew on each call, which matters inside loops. CountOf and Remove
    // compare the items directly and therefore do match an empty item.
    return ToStrSet().count(item) != 0;
}

int StrQueue::CountOf(const CString& item) const
{
    return static_cast<int>(std::count_if(begin(), end(), [&](const CString& s) {
        return StrEqual(s, item, true);
    }));
}

void StrQueue::Remove(const CString& item)
{
    auto it = std::find_if(begin(), end(), [&](const CString& s) { return StrEqual(s, item, true); });
    if (it != end())
        erase(it);
}

void StrQueue::RemoveDuplicates()
{
    StrSet seen;
    StrQueue kept;
    for (const CString& item : *this) {
        // insert reports true only for the first of equal items, so StrSet's own comparison
        // decides what a duplicate is.
        if (seen.insert(item).second)
            kept.push_back(item);
    }
    swap(kept);
}

void StrQueue::KeepOnlyMembers(const StrSet& set)
{
    StrQueue kept(*this, set, false);
    swap(kept);
}

void StrQueue::RemoveMembers(const StrSet& set)
{
    StrQueue kept(*this, set, true);
    swap(kept);
}

bool StrQueue::HasSameItems(const StrQueue& other) const
{
    const StrSet a = ToStrSet();
    const StrSet b = other.ToStrSet();
    // Sets hold no repeats, so with equal sizes one inclusion test proves equality: {a, b, b} and
    // {B, A} both count two members.
    return a.size() == b.size() && StrSetIncludes(a, b);
}

void StrQueue::Shuffle(const Rand15Source& source)
{
    StringVector items = ToVector();
    for (size_t i = 1; i < items.size(); ++i) {
        // The bound is i + 1 so that an item may also stay where it is; without that, some orders
        // could not come up.
        const size_t j = RandomIndex(i + 1, source);
        std::swap(items[i], items[j]);
    }
    SetFromVector(items);
}

StrQueue StrQueue::MergeLists(const StrQueue& first, const StrQueue& second) const
{
    CString text;
    for (const CString& part : {first.ToCommaList(), ToCommaList(), second.ToCommaList()}) {
        // An empty queue adds no text here, since a stray comma would come back from the split as
        // an empty item.
        if (part.IsEmpty())
            continue;
        if (!text.IsEmpty())
            text += ",";
        text += part;
    }
    text.Remove('"');
    StrQueue merged;
    merged.SetFromCommaList(text);
    // Runs after the joining so that the earliest spelling wins: {A}, {B, a} and {C} merge to A,
    // B, C.
    merged.RemoveDuplicates();
    return merged;
}

CString ApplyListOperation(const CString& list, const CString& operation, const CString& item)
{
    StringVector items = SplitCommaList(list, false);
    // Any operation that begins with GET ends in this branch; its last character picks the item,
    // and a missing item gives an empty text.
    if (StrStartsWith(operation, "GET", true)) {
        if (StrEndsWith(operation, "1") && !items.empty())
            return items[0];
        if (StrEndsWith(operation, "2") && items.size() >= 2)
            return items[1];
        return CString();
    }
    if (StrEqual(operation, "ADD", true)) {
        items.push_back(item);
    } else if (StrEqual(operation, "RMV", true)) {
        if (items.empty())
            return CString();
        items.erase(items.begin());
    } else if (StrEqual(operation, "RMVADD", true)) {
        // Unlike RMV, an empty list is no reason to stop: the item is still appended. On "A,B"
        // with item C the result is B, C.
        if (!items.empty())
            items.erase(items.begin());
        items.push_back(item);
    } else {
        return CString();
    }
    return JoinStrings(items, ",", true);
}
