// The engine's state, its command words, its stored settings and the
// read-out of its sets, lists and variables by name.
#include "ops/AOHelper.h"

#include <unordered_map>

#include "foundation/ModelServices.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "ops/AdvOpsMgr.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// "Redraw layout and trains".
constexpr int kRefreshCommand = 174;

// Ignores case, so scripts may write a command word or variable name in any mixture of upper and
// lower case.
bool NameIs(const CString& name, const char* word)
{
    return name.CompareNoCase(word) == 0;
}

} // namespace

// "A,,B," gives "B". A text such as "," holds no item and comes back unchanged.
CString LastCommaListItem(const CString& text)
{
    const StringVector items = SplitCommaList(text, false);
    return items.empty() ? text : items.back();
}

// The owner may be null: GetTrains then answers null, and the car lookups here come back empty
// instead of failing.
AOHelper::AOHelper(Layout* owner) : layout(owner) {}

Trains* AOHelper::GetTrains() const
{
    return layout ? &layout->GetTrains() : nullptr;
}

// --- command words

void AOHelper::RunCommand(CString& result, const CString& command, const CString& argument,
                          const CString& /*third*/, const CString& /*whole*/)
{
    // The answer of the command words that only do work, and of a GETSET whose name selects
    // nothing. It is written before the command is compared, so result must not be the same object
    // as command or argument.
    result = "1";
    if (NameIs(command, "GETSET")) {
        StringVector items;
        StrSet set;
        // The ordered lists are tried first and keep their own order in the answer. An empty
        // argument is no list name, so it goes on to GetNamedSet, which reads it as a car filter.
        if (GetListVariable(argument, items))
            result = JoinCommaList(items);
        else if (GetNamedSet(argument, set))
            result = StrSetToCommaList(set, true);
    } else if (NameIs(command, "GETVAR")) {
        // GetVariable leaves result alone when it fails, so without this the "1" from above would
        // pass for a value.
        if (!GetVariable(argument, result))
            result = "$_ERROR";
    } else if (NameIs(command, "AGENT")) {
        RunAgent();
    } else if (NameIs(command, "K7")) {
        GenerateSwitchlist();
    } else if (NameIs(command, "MON1")) {
        AdvanceRoutedCars();
    } else if (NameIs(command, "CHECKXO")) {
        CheckXOCars();
    } else if (NameIs(command, "RESET")) {
        InitializeSets(true);
    } else if (NameIs(command, "CCS")) {
        CompleteSwitchlistQuietly();
    } else if (NameIs(command, "GNSL")) {
        // Does the same as K7 and then asks for a redraw, which must come second to show the new
        // switchlist.
        GenerateSwitchlist();
        GetModelServices().SendMainCommand(kRefreshCommand);
    } else {
        result = "$_ERROR";
    }
}

// --- settings

void AOHelper::WriteSettingsXml(QXElement& out) const
{
    out.CopyFrom(QXElement("ao_settings", CString()));
    // The default is stored, not nCarsToPull, so a count changed for the current run does not
    // reach the settings.
    out.AddAttr("ncarstopull", IntToStr(nCarsToPullDefault));
    out.AddAttr("bridgemin", IntToStr(nMinBridge));
    out.AddAttr("bridgemax", IntToStr(nMaxBridge));
    out.AddAttr("switchlistno", IntToStr(nSwitchlistNo));
    out.AddAttr("carsbridge", IntToStr(nCarsBridge));
    out.AddAttr("tspotsvacant", tSpotsvacant.ToCommaList());
    out.AddAttr("cpickuplist", cPickuplist.ToCommaList());
    // Quoted where a label holds a comma, so that it reads back as one.
    out.AddAttr("crouted", StrSetToCommaList(cRouted, false));
}

void AOHelper::ReadSettingsXml(const QXElement& elem)
{
    // Both counts start from the one stored value, so the working count matches the default after
    // a load.
    nCarsToPull = nCarsToPullDefault = StrToInt(elem.GetAttr("ncarstopull"));
    nMinBridge = StrToInt(elem.GetAttr("bridgemin"));
    nMaxBridge = StrToInt(elem.GetAttr("bridgemax"));
    nSwitchlistNo = StrToInt(elem.GetAttr("switchlistno"));
    nCarsBridge = StrToInt(elem.GetAttr("carsbridge"));
    // An empty attribute cannot clear a list: an engine that already holds entries keeps them,
    // here and for the two attributes below.
    if (const CString v = elem.GetAttr("tspotsvacant"); !v.IsEmpty())
        tSpotsvacant.SetFromCommaList(v);
    if (const CString v = elem.GetAttr("cpickuplist"); !v.IsEmpty())
        cPickuplist.SetFromCommaList(v);
    if (const CString v = elem.GetAttr("crouted"); !v.IsEmpty())
        cRouted = CommaListToStrSet(v);
}

// --- car sets

namespace {

// The map holds plain pointers and is good only while no car is deleted, so it is built for one
// lookup run and not kept.
std::unordered_map<int32_t, Car*> LiveCarsByNumber(Trains& trains)
{
    std::set<Car*> cars;
    trains.CollectCars(cars);
    std::unordered_map<int32_t, Car*> out;
    out.reserve(cars.size());
    for (Car* car : cars)
        out.emplace(car->id, car);
    return out;
}

} // namespace

// Numbers without a car are skipped, so the result may be shorter than the set: {5, 9} with car 9
// deleted gives only car 5. Both ways of looking up keep the ascending order of the numbers.
std::vector<Car*> AOHelper::ResolveCars(const CarSet& set) const
{
    std::vector<Car*> out;
    Trains* trains = GetTrains();
    if (!trains || set.empty())
        return out;
    out.reserve(set.size());
    // Up to three numbers are looked up one at a time. From four on, a single pass over all cars
    // builds an index, which saves a search for each number.
    if (set.size() < 4) {
        for (int32_t n : set)
            if (Car* car = trains->FindCarById(n))
                out.push_back(car);
        return out;
    }
    const auto byNumber = LiveCarsByNumber(*trains);
    for (int32_t n : set)
        if (auto it = byNumber.find(n); it != byNumber.end())
            out.push_back(it->second);
    return out;
}

LabelSet AOHelper::LabelsOfCars(const CarSet& set) const
{
    LabelSet out;
    // Labels that differ only in case fall together, so there can be fewer labels than cars.
    for (Car* car : ResolveCars(set))
        out.insert(car->GetLabel(true));
    return out;
}

// Keeps numbers instead of the collected pointers, so the result may outlive the cars. Without a
// layout it is empty.
CarSet AOHelper::CollectCarsMatching(const CString& filterWord) const
{
    CarSet out;
    if (Trains* trains = GetTrains()) {
        std::set<Car*> cars;
        trains->CollectCarsMatching(cars, filterWord);
        for (const Car* car : cars)
            out.insert(car->id);
    }
    return out;
}

// An empty text is turned away before the search, so a blank label never finds a car.
Car* AOHelper::FindCar(const CString& labelOrNumber) const
{
    Trains* trains = GetTrains();
    return trains && !labelOrNumber.IsEmpty() ? trains->FindCarByLabel(labelOrNumber, true)
                                              : nullptr;
}

// --- read-out by name

namespace {

// A template so that one table serves both callers: a const engine yields pointers to const lists
// for reading, a plain one yields lists that can be changed.
template <class Engine>
auto* ListVariableOf(Engine& e, const CString& name)
{
    // The two arrays run in parallel, index 2 being cPickuplist in both; a new list needs its
    // entry at the same place in each.
    decltype(&e.tSpotsvacant) lists[] = {&e.tSpotsvacant, &e.tTracksRET, &e.cPickuplist,
                                         &e.cAvailable, &e.tSpotsnew};
    const char* names[] = {"tSpotsvacant", "tTracksRET", "cPickuplist", "cAvailable",
                           "tSpotsnew"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (NameIs(name, names[i]))
            return lists[i];
    // The null needs the list pointer's type, because every return of a function with a deduced
    // type must agree.
    return decltype(&e.tSpotsvacant)(nullptr);
}

} // namespace

bool AOHelper::GetListVariable(const CString& name, StringVector& out) const
{
    const StrQueue* list = ListVariableOf(*this, name);
    if (!list)
        return false;
    out = list->ToVector();
    return true;
}

bool AOHelper::SetListVariable(const CString& name, const StringVector& items)
{
    StrQueue* list = ListVariableOf(*this, name);
    if (!list)
        return false;
    // The items replace the whole list; nothing is appended.
    list->SetFromVector(items);
    return true;
}

bool AOHelper::GetNamedSet(const CString& name, StrSet& out)
{
    // Filter words win over set names whatever their first letter. Taking the empty name here also
    // guarantees that GetAt(0) below has a character to read.
    if (name.IsEmpty() || IsCarFilterWord(name)) {
        out = LabelsOfCars(CollectCarsMatching(name));
        return true;
    }
    // The cast matters because toupper is undefined for negative values, which a plain char above
    // 127 can have.
    const char first = static_cast<char>(toupper(static_cast<unsigned char>(name.GetAt(0))));
    if (first == 'T') {
        const TrkLabelSet* set = FindTrackSet(name);
        if (set)
            out = *set;
        return set != nullptr;
    }
    if (first == 'C') {
        // Taking the mark also clears it, so later reads reuse the sets until MarkCarsChanged is
        // called. The mark starts out set, so the first read of a name with C rebuilds them.
        if (TakeCarsChanged())
            RebuildCarSets();
        const std::pair<const char*, const CarSet*> sets[] = {
            {"cAll", &cAll},           {"cXO", &cXO},           {"cEnginesPlus", &cEnginesPlus},
            {"cStaging", &cStaging},   {"cInds", &cInds},       {"cYard", &cYard},
            {"cInts", &cInts},         {"cSpottedset", &cSpottedset},
            {"cStilltospot", &cStilltospot}, {"cPullsind", &cPullsind}};
        for (const auto& [n, set] : sets)
            if (NameIs(name, n)) {
                out = LabelsOfCars(*set);
                return true;
            }
        // Routed and bridge cars are kept by label: only those still on the
        // layout are shown.
        for (const auto& [n, labels] : {std::pair{"cRouted", &cRouted}, {"cBridge", &cBridge}})
            if (NameIs(name, n)) {
                // Labels are inserted one by one below, so whatever the caller left in out must go
                // first.
                out.clear();
                for (const CString& label : *labels)
                    if (Car* car = FindCar(label))
                        out.insert(car->GetLabel(true));
                return true;
            }
        for (const auto& [n, set] : {std::pair{"cSelected", &cSelected}, {"cPullsyard", &cPullsyard}})
            if (NameIs(name, n)) {
                out = LabelsOfCars(*set);
                return true;
            }
        return false;
    }
    if (first == 'A') {
        for (const auto& [n, set] : {std::pair{"AARtypesSR", &AARtypesSR}, {"AARlist", &AARlist}})
            if (NameIs(name, n)) {
                out = *set;
                return true;
            }
        return false;
    }
    if (first == 'S' && NameIs(name, "sSchValid")) {
        out = CommaListToStrSet(sSchValid);
        // An empty item in the text must not show up as a label.
        out.erase(CString());
        return true;
    }
    return false;
}

bool AOHelper::GetNamedSet(const CString& name, TrkLabelSet& out)
{
    // The cast picks the StrSet overload; without it this function would call itself without end.
    if (!GetNamedSet(name, static_cast<StrSet&>(out)))
        return false;
    // A track set brings its name and number along.
    if (const TrkLabelSet* set = FindTrackSet(name)) {
        // For car, AAR and other sets the caller's name and number stay as they were.
        out.name = set->name;
        out.number = set->number;
    }
    return true;
}

// The pointer leads into the engine itself, so its contents change when the sets are rebuilt; copy
// the set to keep a snapshot.
const TrkLabelSet* AOHelper::FindTrackSet(const CString& name) const
{
    const std::pair<const char*, const TrkLabelSet*> sets[] = {
        {"tStaging", &tStaging}, {"tInds", &tInds},         {"tYards", &tYards},
        {"tInts", &tInts},       {"tXO", &tXO},             {"tAll", &tAll},
        {"tLocationsSR", &tLocationsSR}, {"tStagingPlus", &tStagingPlus}};
    for (const auto& [n, set] : sets)
        if (NameIs(name, n))
            return set;
    return nullptr;
}

// Unlike GetNamedSet this refreshes nothing: the free space counts are those last computed. An
// unknown name leaves out untouched.
bool AOHelper::GetVariable(const CString& name, CString& out) const
{
    if (NameIs(name, "sSchJob"))
        out = sSchJob;
    else if (NameIs(name, "sSchEngine"))
        out = sSchEngine;
    else if (NameIs(name, "sSchStart"))
        out = sSchStart.ToCommaList();
    else if (NameIs(name, "sSchFinish"))
        out = sSchFinish.ToCommaList();
    else if (NameIs(name, "sSchValid"))
        out = sSchValid;
    else if (NameIs(name, "sTstartfrom") || NameIs(name, "tStartfrom"))
        out = sTstartfrom.ToCommaList();
    else if (NameIs(name, "sTfinishat") || NameIs(name, "tFinishat"))
        out = sTfinishat.ToCommaList();
    else if (NameIs(name, "nFreeStaging"))
        out = IntToStr(nFreeStaging);
    else if (NameIs(name, "nFreeYard"))
        out = IntToStr(nFreeYard);
    else
        return false;
    return true;
}
