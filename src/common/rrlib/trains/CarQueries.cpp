// The car filter words that scripts and operations share, the text match
// modes of AAR code patterns, and the set of the codes of some cars.
#include "foundation/StringHelpers.h"
#include "trains/Car.h"
#include "trains/Trains.h"

namespace {

// Filter words and their tests, in the order the words are offered.
struct CarFilter {
    // Words are matched whole by FindCarFilter, and the first entry that fits wins.
    const char* word;
    bool (*takes)(const Car& car);
};

// The load and door words also require a loadable car, so "unloaded" is not the reverse of
// "loaded": a car that cannot be loaded matches neither, nor "open" or "closed". "unspotted", by
// contrast, takes every car that "spotted" refuses.
const CarFilter kCarFilters[] = {
    {"loadable", [](const Car& c) { return c.IsLoadable(); }},
    {"loaded", [](const Car& c) { return c.IsLoadable() && c.IsLoaded(); }},
    {"unloaded", [](const Car& c) { return c.IsLoadable() && !c.IsLoaded(); }},
    {"XO", [](const Car& c) { return c.IsExcludedFromOps(); }},
    {"spotted", [](const Car& c) { return c.IsSpotted(); }},
    {"unspotted", [](const Car& c) { return !c.IsSpotted(); }},
    {"freight", [](const Car& c) { return c.IsFreight(); }},
    {"passenger", [](const Car& c) { return c.IsPassenger(); }},
    {"engine", [](const Car& c) { return c.IsEngine(); }},
    {"tender", [](const Car& c) { return c.IsTender(); }},
    {"caboose", [](const Car& c) { return c.IsCaboose(); }},
    {"closed", [](const Car& c) { return c.IsLoadable() && c.IsClosed(); }},
    {"open", [](const Car& c) { return c.IsLoadable() && !c.IsClosed(); }},
    {"eng_plus", [](const Car& c) { return c.IsEngine() || c.IsTender() || c.IsCaboose(); }},
};

const CarFilter* FindCarFilter(const CString& word)
{
    for (const CarFilter& f : kCarFilters)
        if (StrEqual(word, f.word, true))
            return &f;
    return nullptr;
}

} // namespace

bool IsCarFilterWord(const CString& text)
{
    // False for empty text, although MatchesFilter accepts an empty word for every car.
    return FindCarFilter(text) != nullptr;
}

// An empty word sets no condition, while an unknown word matches no car, so a misspelt filter
// selects nothing.
bool Car::MatchesFilter(const CString& word) const
{
    if (word.IsEmpty())
        return true;
    const CarFilter* f = FindCarFilter(word);
    return f && f->takes(*this);
}

bool TextMatchesByMode(const CString& text, const CString& pattern, int mode)
{
    // Comes before the modes, so even mode 4 refuses an empty text or pattern.
    if (text.IsEmpty() || pattern.IsEmpty())
        return false;
    switch (mode) {
    case 0:
        return StrEqual(text.Left(1), pattern.Left(1), true);
    case 1:
        return StrEqual(text, pattern, true);
    case 2:
        // Modes 2 and 3 mirror each other. Text "X" with pattern "XM" passes mode 2 but not 3;
        // text "XM" with pattern "X" passes 3 but not 2. Mode 0 takes both pairs.
        return StrStartsWith(pattern, text, true);
    case 3:
        return StrStartsWith(text, pattern, true);
    case 4:
        return true;
    default:
        return false;
    }
}

// Adds to what out already holds, so codes can be gathered over several calls; the caller clears
// it when starting afresh.
void CollectAarCodes(StrSet& out, const std::set<Car*>& cars)
{
    for (const Car* car : cars)
        if (car)
            out.insert(car->GetAarCode());
}
