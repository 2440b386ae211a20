// Comma lists held in single text fields, split into vectors and sets and
// joined back, and conversions between string vectors, string sets (case
// ignored) and int sets.
//
// Reading a comma list: items are trimmed, a comma inside quotes does not
// split, quotes enclosing a whole item are removed. A comma at the very end
// gives no further item; a comma at the start, or two commas with only
// blanks between them, give an empty item.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "CString.h"
#include "Geometry.h"

// Byte-wise order ignoring letter case (the lower-case forms are compared).
struct ICCompare {
    bool operator()(const CString& a, const CString& b) const;
};

// The text with its ASCII capitals made small, the form ICCompare compares:
// two texts are one member of a StrSet exactly when their keys are equal.
std::string ICKey(const CString& text);
// The text folded byte by byte as CString::CompareNoCase folds it, up to its
// first zero: two keys are equal exactly when CompareNoCase gives 0.
std::string NoCaseKey(const CString& text);

using StringVector = std::vector<CString>;
// Texts that differ only in case are one member, kept in the form inserted first.
using StrSet = std::set<CString, ICCompare>;
using IntSet = std::set<int>;
using IntVector = std::vector<int>;
using PointVector = std::vector<CPoint>;

// --- splitting

// Splits at every character of delimiters (trimmed, quote-aware); empty
// items are kept.
StringVector SplitString(const CString& text, const CString& delimiters);
StringVector SplitCommaList(const CString& text, bool keepEmpty = false);
// SplitCommaList into out (cleared first), with its room made once.
void SplitCommaListInto(const CString& text, StringVector& out, bool keepEmpty);
// Splits at CR, LF and the extra delimiters; blank lines give no items.
void SplitLines(const CString& text, StringVector& out, const CString& extraDelimiters = CString(),
                bool quotes = false, bool keepQuotes = false, bool keepEmpty = false);
// Splits at the delimiters without trimming or quotes, dropping repeats
// (case ignored).
void SplitUnique(const CString& text, StringVector& out, const CString& delimiters);
StrSet CommaListToStrSet(const CString& text);
// Every item read as an integer, an empty one as 0.
IntSet CommaListToIntSet(const CString& text);
IntVector CommaListToIntVector(const CString& text);
// "x,y,x,y,..."; a lone last x gives y = 0.
void CommaListToPoints(const CString& text, PointVector& points);
// As above; a point whose y carries the marker (as in "30,40*") goes into marks.
void CommaListToPointsWithMarks(const CString& text, PointVector& points, IntSet& marks,
                                const CString& marker);

// --- joining (separators between items, none after the last)

// An item holding the separator is put in double quotes. With skipEmpty off
// there is exactly one separator between neighbours, empty items included.
CString JoinStrings(const StringVector& items, const CString& separator, bool skipEmpty);
// Joined with ","; an item holding a comma is put in double quotes. Leading
// empty items vanish, later ones leave two commas in a row.
CString JoinCommaList(const StringVector& items);
// As JoinCommaList with another separator and no quoting.
CString JoinWithSeparator(const StringVector& items, const CString& separator);
CString IntVectorToCommaList(const IntVector& values);
CString IntSetToCommaList(const IntSet& values);
CString DoublesToCommaList(const std::vector<double>& values);
// Members joined with "," in set order; with noQuote off, a member holding
// a comma is put in double quotes.
CString StrSetToCommaList(const StrSet& set, bool noQuote = true);
CString PointsToCommaList(const PointVector& points);
CString PointsToCommaList(const PointVector& points, const IntSet& marks, const CString& marker);

// --- conversions

StrSet StrSetFromVector(const StringVector& items);
StringVector StrSetToVector(const StrSet& set);
StringVector IntSetToStrings(const IntSet& values);
StringVector IntVectorToStrings(const IntVector& values);
// The decimal texts, ordered as texts ("10" before "9").
StrSet IntSetToStrSet(const IntSet& values);
// True when every member of b is in a (case ignored); true for an empty b.
bool StrSetIncludes(const StrSet& a, const StrSet& b);
// Members holding commas are split into their items (trimmed).
void SplitStrSetItems(StrSet& set);
void AppendStrings(StringVector& destination, const StringVector& source);
StringVector ConcatVectors(const StringVector& first, const StringVector& second);
