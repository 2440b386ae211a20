// Placing trains on the track: the fit test around a position, spacing the
// cars behind a reference car, adding cars, and cutting a train in two.
#include <algorithm>

#include "foundation/CObjList.h"
#include "ops/CarReportMgr.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/TrainPlacer.h"
#include "trains/Trains.h"

namespace {

// A position made without a track collection cannot walk along the track, so it borrows the one of
// the train's layout. A collection already set is kept, and a train without owner or layout leaves
// the copy as it was.
TrkPos WithTracks(const TrkPos& pos, const Train& train)
{
    TrkPos copy = pos;
    if (!copy.GetTracks() && train.GetOwner() && train.GetOwner()->GetLayout())
        copy.SetTracks(&train.GetOwner()->GetLayout()->GetTracks());
    return copy;
}

} // namespace

// The order of the arguments matters, since the gap is taken from a alone. With a gap of 2 and
// lengths of 40 and 51 the result is 2 + 91 / 2 = 47; the sum is halved once, so at most one half
// unit is lost.
int TrainPlacer::Spacing(const Car& a, const Car& b)
{
    return a.GetGap() + (a.GetLength() + b.GetLength()) / 2;
}

bool TrainPlacer::PlaceAt(const TrkPos& pos)
{
    m_result = Placed;
    TrkPos at = WithTracks(pos, m_train);
    // FitsAt refuses a train without cars, so the front car index below is valid, and it moves the
    // local copy from the middle of the train to the place for the front car. A refusal leaves the
    // cars where they were.
    if (!m_train.FitsAt(at)) {
        m_result = Refused;
        return false;
    }
    m_train.GetCars()[m_train.GetFrontCarIndex()].SetPosition(at, true);
    if (!ArrangeCars(true))
        m_result = ArrangeFailed;
    return m_result == Placed;
}

bool TrainPlacer::ArrangeCars(bool fromFront)
{
    std::vector<Car>& cars = m_train.GetCars();
    const int count = m_train.GetCarCount();
    if (count == 0)
        return false;
    int ref = fromFront ? m_train.GetFrontCarIndex() : m_train.GetRearCarIndex();
    const int otherEnd = fromFront ? m_train.GetRearCarIndex() : m_train.GetFrontCarIndex();
    // The end of a link train that is crossing the link stands on the link;
    // the other end is the one on this layout's track.
    if (m_train.IsLinkTrain() && (cars[ref].flags & CARF_CROSSING_LINK) && otherEnd != ref) {
        TrkPos walk = WithTracks(cars[otherEnd].GetPos(), m_train);
        // Walking from the new reference toward the old one runs against the
        // sense the cars are placed in.
        const int toward = fromFront ? 1 : -1;
        // Walks car by car from the other end to the old reference: up from index 0, or down from
        // the last index.
        const int step = otherEnd == 0 ? 1 : -1;
        for (int i = otherEnd; i != ref; i += step)
            walk.Move(toward * Spacing(cars[i], cars[i + step]), TRK_CROSS_PLAIN);
        // Track pieces may run in opposite senses, so the two ends are compared after the walk. If
        // the walk arrives facing the other way, the other end is flipped before it becomes the
        // reference.
        if (walk.IsHeadingToStart() != cars[ref].GetPos().IsHeadingToStart())
            cars[otherEnd].GetPos().FlipHeading();
        ref = otherEnd;
        // The reference is now the opposite end of the train, so the remaining cars have to be
        // laid out in the opposite sense as well.
        fromFront = !fromFront;
    }

    TrkPos pos = WithTracks(cars[ref].GetPos(), m_train);
    if (!pos.GetTrack())
        return false;
    cars[ref].SetPosition(pos, true);
    // From the front the others stand behind it, against its heading; from
    // the rear they stand ahead of it.
    const int sense = fromFront ? -1 : 1;
    // Counting down needs the reference at the last index, because car i + 1 must exist and be
    // placed already. With four cars and reference 3 the order is 2, 1, 0; pos carries on from car
    // to car.
    if (ref != 0) {
        for (int i = count - 1; i >= 0; --i) {
            if (i == ref)
                continue;
            pos.Move(sense * Spacing(cars[i + 1], cars[i]), TRK_CROSS_PLAIN);
            cars[i].SetPosition(pos, true);
        }
    } else {
        for (int j = 1; j < count; ++j) {
            pos.Move(sense * Spacing(cars[j - 1], cars[j]), TRK_CROSS_PLAIN);
            cars[j].SetPosition(pos, true);
        }
    }
    m_train.SyncCarMarker();
    return true;
}

// The argument has the opposite sense to the placer's: true here keeps the rear car and spaces the
// others ahead of it.
bool Train::ArrangeCars(bool fromRear)
{
    return TrainPlacer(*this).ArrangeCars(!fromRear);
}

// The result is ignored, so a train whose reference car has no track does not stop the others from
// being spaced.
void Trains::ArrangeAllCars()
{
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i))
            t->ArrangeCars(true);
}

// The gap of the last car in the vector is left out: three cars of 40 with gaps of 2 give 124, not
// 126.
int Train::GetLength() const
{
    int length = 0;
    for (int i = 0; i < GetCarCount(); ++i) {
        length += m_cars[i].GetLength();
        if (i + 1 < GetCarCount())
            length += m_cars[i].GetGap();
    }
    return length;
}

// Takes pos as the middle of the train and, on success, moves it to the centre of the leading car.
// It can be changed on failure too, so callers that need the original hand in a copy.
bool Train::FitsAt(TrkPos& pos) const
{
    if (m_cars.empty())
        return false;
    pos = WithTracks(pos, *this);
    const int length = GetLength();
    // Rounded up so that two halves cover an odd length: 101 gives 51 on either side.
    const int half = (length + 1) / 2;
    TrkPos behind = pos;
    TrkPos ahead = pos;
    // Move returns the distance it managed, so a result below half means that the track ended
    // early.
    const int gotBehind = behind.Move(-half, TRK_CROSS_PLAIN);
    const int gotAhead = ahead.Move(half, TRK_CROSS_PLAIN);
    int room = 0;
    int ref = 0;
    if (gotBehind < half) {
        // Pushed away from the end behind until the rear end touches it.
        pos = behind;
        pos.Move(half, TRK_CROSS_PLAIN);
        TrkPos measure = behind;
        // Measures the whole train from the end of the track. With a half of 50 and 30 units
        // behind, the middle slides 20 ahead, and the full 100 must then be free from that end.
        room = measure.Move(length, TRK_CROSS_PLAIN);
    } else if (gotAhead < half) {
        pos = ahead;
        pos.Move(-half, TRK_CROSS_PLAIN);
        TrkPos measure = ahead;
        room = measure.Move(-length, TRK_CROSS_PLAIN);
        ref = GetCarCount() - 1;
    } else {
        room = gotBehind + gotAhead;
    }
    if (room < length)
        return false;
    // From the middle to the centre of the end car: with a half of 50 and a car of 40 that is 50 -
    // 20 = 30 ahead.
    pos.Move(half - m_cars[ref].GetLength() / 2, TRK_CROSS_PLAIN);
    return true;
}

bool Train::CanAddCarAtFront(const Car& car)
{
    if (m_cars.empty())
        return true;
    Car& front = m_cars[GetFrontCarIndex()];
    const TrkPos old = front.GetPos();
    TrkPos probe = WithTracks(old, *this);
    if (probe.Move(car.GetLength(), TRK_CROSS_PLAIN) < car.GetLength())
        return false;
    // The front car is really moved for the collision search and put back before returning,
    // whatever the answer. Without an owner there is nothing to search, and the length of track
    // alone decides.
    front.SetPosition(probe, true);
    Train* other = nullptr;
    int hit = -1;
    const bool contact = m_owner && m_owner->FindCollision(*this, GetFrontCarIndex(), other, hit);
    front.SetPosition(old, true);
    return !contact;
}

int Train::AppendCar(const Car& car)
{
    return InsertCarAt(car, GetCarCount());
}

// Clamps the index, so 9 in a train of four cars appends at 4. Pointers to cars taken earlier may
// dangle afterwards. Spacing, selection and marker are left to the caller.
int Train::InsertCarAt(const Car& car, int index)
{
    index = std::clamp(index, 0, GetCarCount());
    m_cars.insert(m_cars.begin() + index, car);
    // The vector may have moved every car.
    for (Car& c : m_cars)
        c.SetTrain(this);
    InvalidateEngineCache();
    return index;
}

int Train::InsertCar(const Car& car, bool select, bool fitTest, bool notify)
{
    // Tries the other end by reversing the train. If that end has room the train stays reversed;
    // if not, the second Reverse restores it before -1 is returned.
    if (fitTest && !CanAddCarAtFront(car)) {
        Reverse();
        if (!CanAddCarAtFront(car)) {
            Reverse();
            return -1;
        }
    }
    // Adding a car lapses a name that every car carries with the count.
    bool nameFromEngine = false;
    // Read before the car goes in. For an engine it stays empty, so the old name is not put back
    // at the end.
    const CString keptName = car.IsEngine() ? CString() : GetName(&nameFromEngine);

    const int index = std::clamp(m_uncoupleMarker, 0, GetCarCount());
    Car copy = car;
    copy.SetTrain(this);
    const Layout* layout = m_owner ? m_owner->GetLayout() : nullptr;
    bool labelOnTop = layout && layout->CarIdsOnTopsShown();
    if (const Car* neighbour = GetCar(index > 0 ? index - 1 : 0)) {
        copy.SetPosition(neighbour->GetPos(), true);
        labelOnTop = labelOnTop || (neighbour->flags & CARF_LABEL_ON_TOP);
    }
    if (labelOnTop)
        copy.flags |= CARF_LABEL_ON_TOP;

    if (fitTest && index > 0) {
        // The front part moves ahead by the new car; failing that, the train
        // backs away from the front instead.
        const int push = copy.GetGap() + copy.GetLength();
        auto pushFront = [&]() {
            Car& front = m_cars[GetFrontCarIndex()];
            TrkPos probe = WithTracks(front.GetPos(), *this);
            // The probe is a copy, so a move that falls short leaves the front car in place. A gap
            // of 2 and a length of 40 need 42 units.
            if (probe.Move(push, TRK_CROSS_PLAIN) < push)
                return false;
            front.SetPosition(probe, true);
            return true;
        };
        if (!pushFront()) {
            Reverse();
            if (!pushFront()) {
                Reverse();
                return -1;
            }
        }
    }

    InsertCarAt(copy, index);
    // Needs the new car in the vector already; the provisional position copied from its neighbour
    // is replaced here.
    ArrangeCars(true);
    if (select)
        SetSelectedCar(index, true);
    m_uncoupleMarker = index + 1;
    SyncCarMarker();
    DeriveLocoKind();
    if (!keptName.IsEmpty() && !nameFromEngine)
        SetName(keptName);
    if (notify && m_owner)
        m_owner->ReportChange(CRC_CAR_ADDED, GetSelectedCar());
    return index;
}

bool Train::RemoveCar(int index)
{
    if (!GetCar(index))
        return false;
    // The count that a name carried by every car includes would lapse.
    bool nameFromEngine = false;
    const CString keptName = GetName(&nameFromEngine);
    // Saved before the erase destroys the car, because the owner is told the number afterwards.
    const int number = m_cars[index].id;
    m_cars.erase(m_cars.begin() + index);
    // Indices behind the gap move down by one. Removing car 2 turns a selection of 4 into 3, while
    // a selection of 2 is dropped. The remaining cars are not re-spaced.
    if (m_selCarNo == index)
        m_selCarNo = -1;
    else if (m_selCarNo > index)
        --m_selCarNo;
    if (m_uncoupleMarker > index)
        --m_uncoupleMarker;
    m_uncoupleMarker = std::clamp(m_uncoupleMarker, 0, GetCarCount());
    InvalidateEngineCache();
    if (!keptName.IsEmpty() && !nameFromEngine && !m_cars.empty())
        SetName(keptName);
    if (m_owner) {
        m_owner->MarkCarId(number, false);
        m_owner->ReportChange(CRC_CAR_REMOVED, this);
    }
    return true;
}

int Train::AddDefaultCar(int kind, bool select)
{
    const Car car = Car::CarOfKind(this, kind);
    int index = -1;
    if (car.IsLinked())
        index = InsertCar(car, select, true, true);
    // A car that was not taken gives its number back.
    if (index < 0 && m_owner)
        m_owner->MarkCarId(car.id, false);
    return index;
}

bool CanPlaceSelectedTrain(const CObjList& objects, const TrkPos& pos)
{
    for (int i = 0; i < objects.GetCount(); ++i)
        if (const auto* train = dynamic_cast<const Train*>(objects.GetAt(i))) {
            // FitsAt shifts its argument, so the caller's position is protected by a copy.
            TrkPos at = pos;
            return train->FitsAt(at);
        }
    return true;
}

bool CanPasteTrain(const CObjList& objects, Train* train)
{
    if (!train)
        return true;
    for (int i = 0; i < objects.GetCount(); ++i)
        if (const auto* car = dynamic_cast<const Car*>(objects.GetAt(i)))
            return train->CanAddCarAtFront(*car);
    return true;
}

Train* Train::SplitOff(int k)
{
    const int count = GetCarCount();
    // The new train is the rear part: cars k and after, or of a reversed
    // train cars 0 to k.
    const int first = m_rev ? 0 : k;
    const int last = m_rev ? k : count - 1;
    // Both parts must keep at least one car. Of five cars, k = 2 splits off cars 2 to 4, or 0 to 2
    // when reversed; k = 0 is refused unless the train is reversed.
    if (!m_owner || first < 0 || last >= count || first > last || last - first + 1 >= count)
        return nullptr;
    auto* part = new Train(m_owner);
    part->m_hornType = m_hornType;
    part->m_hornPath = m_hornPath;
    part->m_rev = m_rev;
    part->m_cars.assign(m_cars.begin() + first, m_cars.begin() + last + 1);
    // The copied cars still name the old train as theirs until this loop.
    for (Car& c : part->m_cars)
        c.SetTrain(part);
    m_cars.erase(m_cars.begin() + first, m_cars.begin() + last + 1);
    for (Car& c : m_cars)
        c.SetTrain(this);
    // A selection inside the part is dropped, and one behind it moves down: with cars 0 to 2 gone,
    // 4 becomes 1.
    if (m_selCarNo >= first && m_selCarNo <= last)
        m_selCarNo = -1;
    else if (m_selCarNo > last)
        m_selCarNo -= last - first + 1;
    m_owner->AddTrain(part);
    return part;
}
