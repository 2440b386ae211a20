// The finders, collectors and bulk setters of a train and of the layout's
// trains, and the car-top ID labels. All of them are plain walks over the
// train list and each train's cars, front of the vector first; the first
// match in that order wins.
#include <cmath>

#include "foundation/StringHelpers.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

constexpr uint32_t kLabelStateBits = 0xC0000000u; // car flag bits 30 and 31

// The car's flag bits 30 and 31 in bits 8 and 9.
int LabelStateBits(const Car& car)
{
    // A shift by 22 brings bit 30 to 0x100 and bit 31 to 0x200, which leaves the low byte free for
    // the shown mark.
    return static_cast<int>((car.flags & kLabelStateBits) >> 22);
}

// Calls fn(train, car) for every car, of the live trains only (not emptied)
// with liveOnly; fn answers true to end the walk. The car that ended it.
template <typename Fn>
Car* WalkCars(const Trains& trains, bool liveOnly, Fn&& fn)
{
    // The callback must not add or remove cars, since that would invalidate the running loop. The
    // returned pointer leads into the train's own vector and lasts only until that vector changes.
    for (int i = 0; i < trains.GetCount(); ++i) {
        Train* t = trains.GetTrainAt(i);
        if (!t || (liveOnly && (t->flags & TRNF_EMPTIED)))
            continue;
        for (Car& c : t->GetCars())
            if (fn(*t, c))
                return &c;
    }
    return nullptr;
}

// Collects the cars of the live trains that the test takes.
template <typename Test>
void CollectLiveCars(const Trains& trains, std::set<Car*>& out, Test&& takes)
{
    // Adds to the set without clearing it, so several collections can be joined. The callback
    // answers false to keep the walk going to the last car.
    WalkCars(trains, true, [&](Train&, Car& c) {
        if (takes(c))
            out.insert(&c);
        return false;
    });
}

// Shows or hides the car's label on its top; true when that changed it.
bool SetLabelShown(Car& car, bool show)
{
    // Tested first so that the picture is thrown away only when the label really changes.
    if (car.HasFlags(CARF_LABEL_ON_TOP) == show)
        return false;
    show ? car.AddFlags(CARF_LABEL_ON_TOP) : car.ClearFlags(CARF_LABEL_ON_TOP);
    // The top picture carries the label.
    car.DiscardTopImage();
    return true;
}

} // namespace

// --- Train

bool Train::ContainsCarId(int carNumber, int* index) const
{
    // The index is written before each comparison, so it means a hit only together with true.
    // After a miss in a train of four it is 3, and an empty train leaves it untouched.
    for (int i = 0; i < GetCarCount(); ++i) {
        if (index)
            *index = i;
        if (m_cars[i].id == carNumber)
            return true;
    }
    return false;
}

bool Train::HasLoadableCar() const
{
    for (const Car& c : m_cars)
        if (c.IsLoadable())
            return true;
    return false;
}

// Reads the type's name without a test, so the cars must be linked to their types before this is
// called.
int Train::FindCarIndexByTypeName(const CString& typeName) const
{
    for (int i = 0; i < GetCarCount(); ++i)
        if (StrEqual(m_cars[i].GetCartype()->name, typeName, true))
            return i;
    return -1;
}

void Train::FindDestinationBlock(const Car& car, std::vector<Car*>& out)
{
    out.clear();
    int first = -1;
    // Compares addresses, so the car must be an element of this train; a copy is not found and
    // leaves the result empty.
    for (int i = 0; i < GetCarCount(); ++i)
        if (&m_cars[i] == &car)
            first = i;
    if (first < 0)
        return;
    const CString& dest = car.GetDest();
    // Goes back to the start of the run, then collects forward from there. With destinations A, B,
    // B, A and the car at 2, the result is cars 1 and 2; the two A cars do not join up.
    while (first > 0 && StrEqual(m_cars[first - 1].GetDest(), dest, true))
        --first;
    for (int i = first; i < GetCarCount() && StrEqual(m_cars[i].GetDest(), dest, true); ++i)
        out.push_back(&m_cars[i]);
}

void Train::SetCarFlags(uint32_t mask, bool set)
{
    for (Car& c : m_cars)
        set ? c.AddFlags(mask) : c.ClearFlags(mask);
}

void Train::SetAllLoaded(bool loaded)
{
    // The present load name is handed back in, so that only the loaded state is meant to change.
    for (Car& c : m_cars)
        if (c.IsLoadable())
            c.SetLoad(loaded, c.GetLoadName());
}

int Train::AddNewCar(CarCollectionEx* coll, int typeIndex, bool select, bool fitTest, bool notify)
{
    const Car car = Car::CarOfType(this, coll, typeIndex);
    // A car without a type is not inserted and counts as not taken, just like one that fails the
    // fit test.
    const int index = car.IsLinked() ? InsertCar(car, select, fitTest, notify) : -1;
    // A car that was not taken gives its number back.
    if (index < 0 && m_owner)
        m_owner->MarkCarId(car.id, false);
    return index;
}

// The first labelled car speaks for the whole train. If its bit 31 is set and bit 30 is not, the
// result is 0x201; without a labelled car it is 0.
int Train::GetCarLabelState() const
{
    for (const Car& c : m_cars)
        if (c.HasFlags(CARF_LABEL_ON_TOP))
            return 1 | LabelStateBits(c);
    return 0;
}

void Train::ShowCarLabels(bool show)
{
    for (Car& c : m_cars)
        SetLabelShown(c, show);
}

// --- Trains: finders

Train* Trains::FindTrain(const CString& text)
{
    Train* found = nullptr;
    int32_t number = 0;
    double real = 0;
    // Whole numbers come first, then reals, which are cut to their whole part, so 12.7 looks for
    // train 12. Text that reads as a number is not compared with train names. The range test
    // matters because casting a larger double to int is undefined.
    if (ParseLongStrict(text, number))
        found = FindTrain(static_cast<int>(number));
    else if (ParseDoubleStrict(text, real)) {
        // No train has a number beyond 32 bits.
        if (std::isfinite(real) && std::fabs(real) < 2147483647.0)
            found = FindTrain(static_cast<int>(real));
    } else
        found = FindTrainByName(text, nullptr, true);
    if (found)
        return found;
    // The last resort is a car with this label or number, whose train is then the answer.
    const Car* car = FindCarByLabel(text, true);
    return car ? car->GetTrain() : nullptr;
}

// The index is the place in the train list, not the train's number, and is written only on a hit.
Train* Trains::FindTrainByName(const CString& name, int* index, bool display) const
{
    for (int i = 0; i < GetCount(); ++i) {
        Train* t = GetTrainAt(i);
        if (!t || (t->flags & TRNF_EMPTIED))
            continue;
        if (StrEqual(display ? t->GetDisplayName() : t->GetName(), name, true)) {
            if (index)
                *index = i;
            return t;
        }
    }
    return nullptr;
}

// Unlike FindTrainByName this counts emptied trains too, so their names remain taken.
bool Trains::HasTrainNamed(const CString& name) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (const Train* t = GetTrainAt(i); t && StrEqual(t->GetName(), name, true))
            return true;
    return false;
}

// Emptied trains are searched as well. The car index is valid only when a train is returned, since
// the search writes to it along the way.
Train* Trains::FindTrainByCarId(int carNumber, int& carIndex) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i); t && t->ContainsCarId(carNumber, &carIndex))
            return t;
    return nullptr;
}

Car* Trains::FindCarByLabel(const CString& label, bool numbersAllowed)
{
    int32_t number = 0;
    const bool byNumber = numbersAllowed && ParseLongStrict(label, number);
    // Label and number are tested together in a single walk, so an earlier car numbered 12 wins
    // over a later one labelled 12.
    return WalkCars(*this, true, [&](Train&, Car& c) {
        return StrEqual(c.GetLabel(true), label, true) || (byNumber && c.id == number);
    });
}

Train* Trains::FindTrainOnTrack(int trackNumber) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i); t && t->HasCarOnTrack(trackNumber))
            return t;
    return nullptr;
}

bool Trains::IsCarLabelUsed(const CString& label)
{
    return !IsCarLabelFree(label);
}

bool Trains::IsCarLabelFree(const CString& label, const Car* car)
{
    // The car itself is left out by number rather than by address, so a copy of it can be passed.
    // Cars of emptied trains still hold their labels.
    return !WalkCars(*this, false, [&](Train&, Car& c) {
        return !(car && c.id == car->id) && StrEqual(c.GetLabel(true), label, true);
    });
}

bool Trains::AnyCarInLargeImageCollection() const
{
    return WalkCars(*this, true, [](Train&, Car& c) {
        const CarCollectionEx* coll = c.GetCollection();
        return coll && coll->imagesize == 2;
    });
}

// --- Trains: collectors

void Trains::CollectCars(std::set<Car*>& out, const CarTests& tests)
{
    // A test that is off lets the car through, and those that are on must all hold. With the four
    // off, all cars of the live trains are taken.
    CollectLiveCars(*this, out, [&](const Car& c) {
        return (!tests.engine || c.IsEngine()) && (!tests.loadable || c.IsLoadable()) &&
               (!tests.notExcluded || !c.IsExcludedFromOps()) &&
               (!tests.spotted || c.IsSpotted());
    });
}

void Trains::CollectEngines(std::set<Car*>& out)
{
    CollectCars(out, {.engine = true});
}

void Trains::CollectLoadableNonXoCars(std::set<Car*>& out)
{
    CollectCars(out, {.loadable = true, .notExcluded = true});
}

void Trains::CollectCarsMatching(std::set<Car*>& out, const CString& filterWord)
{
    CollectLiveCars(*this, out, [&](const Car& c) { return c.MatchesFilter(filterWord); });
}

void Trains::CollectCarsByAarCode(std::set<Car*>& out, const CString& pattern, int mode)
{
    CollectLiveCars(*this, out,
                    [&](const Car& c) { return TextMatchesByMode(c.GetAarCode(), pattern, mode); });
}

namespace {

bool StandsOnAny(const Car& car, const std::set<int32_t>& tracks)
{
    // Track number 0 stands for no track and is refused even if the set contains it.
    const int n = car.GetTrackNumber();
    return n != 0 && tracks.count(n) != 0;
}

} // namespace

void Trains::CollectCarsOnTracks(std::set<Car*>& out, const std::set<int32_t>& tracks)
{
    CollectLiveCars(*this, out, [&](const Car& c) { return StandsOnAny(c, tracks); });
}

void Trains::CollectTrainsOnTracks(std::set<Train*>& out, const std::set<int32_t>& tracks)
{
    // A train with cars on several of the listed tracks is entered once, as the set drops repeats.
    WalkCars(*this, true, [&](Train& t, Car& c) {
        if (StandsOnAny(c, tracks))
            out.insert(&t);
        return false;
    });
}

void Trains::CollectCarIds(std::set<int32_t>& out, bool labelledOnly)
{
    WalkCars(*this, true, [&](Train&, Car& c) {
        if (!labelledOnly || c.HasFlags(CARF_LABEL_ON_TOP))
            out.insert(c.id);
        return false;
    });
}

void Trains::CollectEngineLabels(std::vector<CString>& out)
{
    // Includes emptied trains. The labels keep the order of the walk, and equal labels are all
    // listed.
    WalkCars(*this, false, [&](Train&, Car& c) {
        if (c.IsEngine())
            out.push_back(c.GetLabel(true));
        return false;
    });
}

void Trains::CollectLoadableCarLabels(std::vector<CString>& out)
{
    WalkCars(*this, false, [&](Train&, Car& c) {
        if (c.IsLoadable())
            out.push_back(c.GetLabel(true));
        return false;
    });
}

std::vector<Car*> Trains::CollectFlaggedCars(uint32_t mask)
{
    std::vector<Car*> out;
    WalkCars(*this, false, [&](Train&, Car& c) {
        // One common bit is enough: mask 6 takes a car that has just flag 2. A mask of 0 takes
        // none.
        if (c.flags & mask)
            out.push_back(&c);
        return false;
    });
    return out;
}

bool Trains::ListUsedCollections(std::vector<CString>& out) const
{
    out.clear();
    StrSet seen;
    WalkCars(*this, false, [&](Train&, Car& c) {
        // The set filters repeats while the vector keeps the order of first appearance. Cars
        // without a collection name are passed over.
        const CString& name = c.GetCollectionName();
        if (!name.IsEmpty() && seen.insert(name).second)
            out.push_back(name);
        return false;
    });
    return !out.empty();
}

void Trains::CountCars(CarCounts& counts) const
{
    // Adds to the counts without resetting them, so the caller provides zeroes for a fresh total.
    // A car can count under several headings, but it is either spotted or unspotted.
    WalkCars(*this, true, [&](Train&, Car& c) {
        ++counts.cars;
        counts.loadable += c.IsLoadable();
        counts.excluded += c.IsExcludedFromOps();
        counts.engines += c.IsEngine();
        counts.passenger += c.IsPassenger();
        ++(c.IsSpotted() ? counts.spotted : counts.unspotted);
        return false;
    });
}

// --- Trains: bulk setters

void Trains::SetCarFlags(uint32_t mask, bool set)
{
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i); t && !(t->flags & TRNF_EMPTIED))
            t->SetCarFlags(mask, set);
}

void Trains::FlagXoCars()
{
    WalkCars(*this, true, [](Train&, Car& c) {
        // Cars that match neither filter are left alone. The others are taken out of operations
        // and given the tag of the track they stand on as destination, or an empty one without a
        // track.
        if (!c.MatchesFilter("eng_plus") && !c.MatchesFilter("passenger"))
            return false;
        c.AddFlags(CARF_NO_OPS);
        const Track* track = c.GetTrack();
        c.SetDest(track ? track->tag : CString());
        return false;
    });
}

// --- Trains: ID labels on car tops

int Trains::GetCarLabelState(int scope) const
{
    switch (scope) {
    case 0: {
        const Car* car = GetSelectedCar();
        if (!car)
            return 0;
        // For a single car the state bits are reported even when the label is hidden, so bit 30
        // alone gives 0x100.
        return (car->HasFlags(CARF_LABEL_ON_TOP) ? 1 : 0) | LabelStateBits(*car);
    }
    case 1: {
        const Train* train = GetSelectedTrain();
        return train ? train->GetCarLabelState() : 0;
    }
    case 2:
        // The low byte tells whether a label is shown, so the first train with a labelled car
        // supplies the answer, state bits included.
        for (int i = 0; i < GetCount(); ++i)
            if (const Train* t = GetTrainAt(i))
                if (const int state = t->GetCarLabelState(); state & 0xFF)
                    return state;
        return 0;
    default:
        return 0;
    }
}

void Trains::ShowCarLabels(int scope, bool show)
{
    if (scope == 0) {
        if (Car* car = GetSelectedCar())
            SetLabelShown(*car, show);
    } else if (scope == 1) {
        if (Train* train = GetSelectedTrain())
            train->ShowCarLabels(show);
    } else if (scope == 2) {
        for (int i = 0; i < GetCount(); ++i)
            if (Train* t = GetTrainAt(i))
                t->ShowCarLabels(show);
    }
    // Done for any scope, even if no label changed: the rewind point stops counting the trains as
    // in place.
    if (m_owner)
        m_owner->GetScripts().GetRewindPoint().SetTrainsInPlace(false);
    m_redrawRequest = true;
}

bool Trains::ShowLabelsOnUnspottedCars()
{
    bool changed = false;
    WalkCars(*this, false, [&](Train&, Car& c) {
        // Works both ways: spotted cars lose their label while unspotted ones gain it. A redraw is
        // requested only if at least one car changed.
        if (SetLabelShown(c, !c.IsSpotted()))
            changed = true;
        return false;
    });
    if (changed)
        m_redrawRequest = true;
    return changed;
}
