/*
 * Splits delimited text into vectors, sets, integers and points, and joins such containers back
 * into text. Reading goes two ways: the vector splitters run over the whole text, through a
 * Tokenizer or a direct scan, while the set, integer and point readers take items off the front of
 * a private copy. The joiners differ in how they treat empty items and quotes, so the choice of
 * joiner decides whether a list reads back the same. String sets take both order and identity from
 * ICCompare, and the set functions rely on that. Nothing is kept between calls.
 */
#include "foundation/StringSets.h"

#include <algorithm>
#include <cctype>

#include "foundation/StringHelpers.h"
#include "foundation/Tokenizer.h"

namespace {

// Only A to Z change, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through untouched.
inline unsigned char LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Reads the next item of a comma list off the front of rest; false at the end.
bool NextCommaItem(CString& rest, CString& item)
{
    item.Empty();
    return SplitToken(item, rest, ",");
}

// Appends to out without clearing it; a caller that wants a fresh list clears it first.
void AllTokens(Tokenizer& tokenizer, StringVector& out, bool keepEmpty)
{
    CString token;
    while (tokenizer.NextTokenCString(token)) {
        if (keepEmpty || !token.IsEmpty())
            out.push_back(token);
    }
}

} // namespace

// Compares unsigned bytes, so those from 0x80 up sort after all ASCII. When the common part is
// equal the shorter text comes first: "ab" against "ABC" ties over two bytes, then 2 < 3 gives
// true. Equal texts give false both ways, as std::set requires.
bool ICCompare::operator()(const CString& a, const CString& b) const
{
    const std::string& x = a.str();
    const std::string& y = b.str();
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char cx = LowerAscii(static_cast<unsigned char>(x[i]));
        const unsigned char cy = LowerAscii(static_cast<unsigned char>(y[i]));
        if (cx != cy)
            return cx < cy;
    }
    return x.size() < y.size();
}

// Folds with the same LowerAscii as ICCompare and keeps zero bytes and the length; a change to the
// folding in one must be made in the other.
std::string ICKey(const CString& text)
{
    std::string key = text.str();
    for (char& c : key)
        c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
    return key;
}

// Differs from ICKey in two ways: it stops at the first zero byte, and bytes from 0x80 up go
// through std::tolower, which follows the current C locale. Keys made under different locales may
// therefore not match.
std::string NoCaseKey(const CString& text)
{
    std::string key;
    key.reserve(text.str().size());
    for (const char ch : text.str()) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0)
            break;
        key.push_back(static_cast<char>(c < 0x80 ? LowerAscii(c) : std::tolower(c)));
    }
    return key;
}

// --- splitting

StringVector SplitString(const CString& text, const CString& delimiters)
{
    StringVector out;
    // A lone comma takes the shared comma path, which can avoid the Tokenizer; both paths keep
    // empty items.
    if (delimiters == ",") {
        SplitCommaListInto(text, out, true);
        return out;
    }
    Tokenizer tokenizer(text, delimiters, true, true);
    AllTokens(tokenizer, out, true);
    return out;
}

StringVector SplitCommaList(const CString& text, bool keepEmpty)
{
    // One split of the whole text gives the items that taking them off the
    // front one by one gives, without copying the rest for every item.
    StringVector out;
    SplitCommaListInto(text, out, keepEmpty);
    return out;
}

// Has two paths that must give the same items: the Tokenizer for text with quotes, a direct scan
// for the rest. The text must not be an element of out, because out is cleared before the text is
// read.
void SplitCommaListInto(const CString& text, StringVector& out, bool keepEmpty)
{
    out.clear();
    const std::string& s = text.str();
    if (s.find_first_of("'\"") != std::string::npos) {
        Tokenizer tokenizer(text, ",", true, true);
        AllTokens(tokenizer, out, keepEmpty);
        return;
    }
    // Without quotes the tokenizer's split is plain: items trimmed, blanks
    // after the last comma giving no item. Lists of rows read by the
    // thousand take this way.
    out.reserve(static_cast<size_t>(std::count(s.begin(), s.end(), ',')) + 1);
    // std::isspace is undefined for negative values, hence the cast to unsigned char.
    const auto white = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const size_t n = s.size();
    size_t pos = 0;
    // With keepEmpty on, " a, ,b, " gives "a", "" and "b": the blank between the commas is skipped
    // and leaves pos on the second comma, while the blank after the last comma runs pos to the end
    // and stops the loop.
    while (pos < n) {
        while (pos < n && white(s[pos]))
            ++pos;
        if (pos >= n)
            break;
        size_t end = s.find(',', pos);
        if (end == std::string::npos)
            end = n;
        // Zero when pos stands on a comma, which is how an empty item shows up here.
        size_t len = end - pos;
        while (len > 0 && white(s[pos + len - 1]))
            --len;
        if (keepEmpty || len > 0)
            out.emplace_back(std::string_view(s.data() + pos, len));
        // Without a further comma end is n, so pos becomes n + 1 and the loop ends.
        pos = end + 1;
    }
}

void SplitLines(const CString& text, StringVector& out, const CString& extraDelimiters,
                bool quotes, bool keepQuotes, bool keepEmpty)
{
    out.clear();
    // CR and LF are separate delimiters, not a pair, so either one alone also ends a line. The
    // extra delimiters add to them.
    const CString delimiters = CString("\r\n") + extraDelimiters;
    Tokenizer tokenizer(text, delimiters, true, quotes, false, false, false, keepQuotes);
    AllTokens(tokenizer, out, keepEmpty);
}

// Keeps the first spelling and the order of first appearance: "A;b;a" split at ";" gives "A" and
// "b". Each token is compared with all those kept so far, so the cost grows with the square of the
// number of distinct items.
void SplitUnique(const CString& text, StringVector& out, const CString& delimiters)
{
    out.clear();
    Tokenizer tokenizer(text, delimiters);
    CString token;
    while (tokenizer.NextTokenCString(token)) {
        const bool seen = std::any_of(out.begin(), out.end(), [&](const CString& s) {
            return StrEqual(s, token, true);
        });
        if (!seen)
            out.push_back(token);
    }
}

// Empty items are dropped here, unlike in the integer readers below. "Foo,foo" gives the single
// member "Foo", since a later spelling does not replace an earlier one.
StrSet CommaListToStrSet(const CString& text)
{
    StrSet set;
    CString rest = text;
    CString item;
    while (NextCommaItem(rest, item)) {
        if (!item.IsEmpty())
            set.insert(item);
    }
    return set;
}

// Repeats merge and empty items count as 0, so "3,,3" gives 0 and 3.
IntSet CommaListToIntSet(const CString& text)
{
    IntSet set;
    CString rest = text;
    CString item;
    while (NextCommaItem(rest, item))
        set.insert(StrToInt(item));
    return set;
}

// Keeps order, repeats and positions: "3,,3" gives 3, 0, 3.
IntVector CommaListToIntVector(const CString& text)
{
    IntVector values;
    CString rest = text;
    CString item;
    while (NextCommaItem(rest, item))
        values.push_back(StrToInt(item));
    return values;
}

namespace {

// Takes items in pairs and clears both outputs first. With the marker "*", "10,20,30,40*" gives
// the points (10,20) and (30,40) and the mark 1, the zero-based position of the second point. Null
// marks turn the marker test off.
void ReadPoints(const CString& text, PointVector& points, IntSet* marks, const CString& marker)
{
    points.clear();
    if (marks)
        marks->clear();
    CString rest = text;
    CString xItem, yItem;
    int index = 0;
    while (NextCommaItem(rest, xItem)) {
        if (!NextCommaItem(rest, yItem))
            yItem.Empty();
        // An empty marker would match every y and eat its last digit.
        if (marks && !marker.IsEmpty() && StrEndsWith(yItem, marker, true)) {
            marks->insert(index);
            yItem = yItem.Left(yItem.GetLength() - 1);
        }
        points.emplace_back(StrToInt(xItem), StrToInt(yItem));
        ++index;
    }
}

} // namespace

void CommaListToPoints(const CString& text, PointVector& points)
{
    ReadPoints(text, points, nullptr, CString());
}

void CommaListToPointsWithMarks(const CString& text, PointVector& points, IntSet& marks,
                                const CString& marker)
{
    ReadPoints(text, points, &marks, marker);
}

// --- joining

CString JoinStrings(const StringVector& items, const CString& separator, bool skipEmpty)
{
    CString out;
    bool first = true;
    for (const CString& item : items) {
        // The flag is cleared for skipped items too, so it tells the position in the list and not
        // whether anything has been written.
        const bool isFirst = first;
        first = false;
        if (skipEmpty && item.IsEmpty())
            continue;
        CString piece = item;
        if (!separator.IsEmpty() && StrContains(item, separator, true))
            piece = QuoteString(item, '"');
        // An empty out alone cannot tell the first item from one that follows empty items. With
        // skipEmpty off, "" and "a" joined by "," give ",a"; with it on they give "a".
        if (!out.IsEmpty() || (!skipEmpty && !isFirst))
            out += separator;
        out += piece;
    }
    return out;
}

namespace {

// Writes a separator only once out holds text, so "", "a", "", "b" become "a,,b". Positions
// therefore shift on reading back when the list starts with empty items.
CString JoinNonEmptyPrefix(const StringVector& items, const CString& separator, bool quoteCommas)
{
    CString out;
    for (const CString& item : items) {
        if (!out.IsEmpty())
            out += separator;
        if (quoteCommas && item.Find(',') >= 0)
            out += QuoteString(item, '"');
        else
            out += item;
    }
    return out;
}

template <typename Container>
CString JoinInts(const Container& values)
{
    CString out;
    bool first = true;
    for (int v : values) {
        if (!first)
            out += ",";
        first = false;
        out += IntToStr(v);
    }
    return out;
}

} // namespace

CString JoinCommaList(const StringVector& items)
{
    return JoinNonEmptyPrefix(items, ",", true);
}

CString JoinWithSeparator(const StringVector& items, const CString& separator)
{
    return JoinNonEmptyPrefix(items, separator, false);
}

CString IntVectorToCommaList(const IntVector& values)
{
    return JoinInts(values);
}

CString IntSetToCommaList(const IntSet& values)
{
    return JoinInts(values);
}

CString DoublesToCommaList(const std::vector<double>& values)
{
    CString out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ",";
        out += DoubleToStr(values[i]);
    }
    return out;
}

// The separator depends on a flag and not on out being empty, so an empty member, which sorts
// first, still leaves its comma: "" and "a" give ",a".
CString StrSetToCommaList(const StrSet& set, bool noQuote)
{
    CString out;
    bool first = true;
    for (const CString& member : set) {
        if (!first)
            out += ",";
        first = false;
        if (!noQuote && member.Find(',') >= 0)
            out += QuoteString(member, '"');
        else
            out += member;
    }
    return out;
}

namespace {

// The inverse of ReadPoints: the marker directly follows the y of a marked point. Marks outside
// the range of points are ignored.
CString WritePoints(const PointVector& points, const IntSet* marks, const CString& marker)
{
    CString out;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!out.IsEmpty())
            out += ",";
        out += IntToStr(points[i].x);
        out += ",";
        out += IntToStr(points[i].y);
        if (marks && marks->count(static_cast<int>(i)))
            out += marker;
    }
    return out;
}

} // namespace

CString PointsToCommaList(const PointVector& points)
{
    return WritePoints(points, nullptr, CString());
}

CString PointsToCommaList(const PointVector& points, const IntSet& marks, const CString& marker)
{
    return WritePoints(points, &marks, marker);
}

// --- conversions

StrSet StrSetFromVector(const StringVector& items)
{
    return StrSet(items.begin(), items.end());
}

StringVector StrSetToVector(const StrSet& set)
{
    return StringVector(set.begin(), set.end());
}

StringVector IntSetToStrings(const IntSet& values)
{
    StringVector out;
    for (int v : values)
        out.push_back(IntToStr(v));
    return out;
}

StringVector IntVectorToStrings(const IntVector& values)
{
    StringVector out;
    for (int v : values)
        out.push_back(IntToStr(v));
    return out;
}

StrSet IntSetToStrSet(const IntSet& values)
{
    StrSet set;
    for (int v : values)
        set.insert(IntToStr(v));
    return set;
}

bool StrSetIncludes(const StrSet& a, const StrSet& b)
{
    // std::includes needs both ranges sorted by the comparer it is given, so this must stay the
    // one StrSet is ordered by.
    return std::includes(a.begin(), a.end(), b.begin(), b.end(), ICCompare());
}

// Fills a second set and swaps it in, because members of a std::set cannot be changed in place.
// Members with a space take the splitting path only to be trimmed: " red car" becomes "red car". A
// member of nothing but commas disappears.
void SplitStrSetItems(StrSet& set)
{
    StrSet split;
    for (const CString& member : set) {
        if (member.Find(',') < 0 && member.Find(' ') < 0) {
            split.insert(member);
        } else {
            for (const CString& item : CommaListToStrSet(member))
                split.insert(item);
        }
    }
    set.swap(split);
}

void AppendStrings(StringVector& destination, const StringVector& source)
{
    // Copy first: the source may be the destination itself.
    const StringVector copy = source;
    destination.insert(destination.end(), copy.begin(), copy.end());
}

// Neither argument is changed, and both may be the same vector.
StringVector ConcatVectors(const StringVector& first, const StringVector& second)
{
    StringVector out = first;
    out.insert(out.end(), second.begin(), second.end());
    return out;
}
