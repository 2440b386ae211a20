// The layout's side of handing a train over a layout link: placing the
// copy in the arriving layout, settling which copy stays, and the link of
// the track a train stands on.
#include <algorithm>
#include <vector>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextRoutines.h"
#include "track/Layout.h"
#include "track/LayoutLinks.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

void RenumberCarForLayout(Car& car, int newNumber)
{
    const int old = car.id;
    car.id = newNumber;
    if (GetSettings()[SettingNo::LabelUpdateOnJump].value != "1")
        return;
    const CString label = car.GetLabel(true);
    if (StrEndsWith(label, IntToStr(old), true))
        car.SetLabel(ReplaceTrailingNumber(label, newNumber));
}

namespace {

// Cars arriving over a link stand on it at the position; in another layout
// they keep their numbers where those are free there.
void PutCarsOnLink(const std::vector<Car*>& cars, const TrkPos& place, Trains& target,
                   bool sameLayout)
{
    std::vector<Car*> renumber;
    for (Car* car : cars) {
        car->SetPosition(place, true);
        car->flags |= CARF_CROSSING_LINK;
        // A trigger names a track of the layout the car came from.
        car->GetTrigger() = TrkPos();
        car->GetTrigger().SetTracks(place.GetTracks());
        if (sameLayout)
            continue;
        if (!target.IsCarIdUsed(car->id))
            target.MarkCarId(car->id, true);
        else
            renumber.push_back(car);
    }
    for (Car* car : renumber)
        RenumberCarForLayout(*car, target.NewCarId());
}

} // namespace

void ShareCoupledCarsWithTwin(Train& train, Train& other, int hitIndex)
{
    Trains* here = train.GetOwner();
    Layout* layout = here ? here->GetLayout() : nullptr;
    Train* link = (train.flags & TRNF_LINK_TRAIN)   ? &train
                  : (other.flags & TRNF_LINK_TRAIN) ? &other
                                                    : nullptr;
    if (!layout || !link)
        return;
    LayoutLinks& links = GetLayoutLinks();
    Train* twin = links.FindPartnerTrain(layout, link, nullptr);
    Trains* there = twin ? twin->GetOwner() : nullptr;
    if (!there || twin->IsEmpty())
        return;
    const int joined = other.GetCarCount();
    const int own = train.GetCarCount() - joined;
    std::vector<Car>& cars = train.GetCars();
    // The block of cars the twin lacks, where it goes on the twin, and
    // whether it goes in the order it has in the coupled train.
    int first = 0, count = 0;
    bool atStart = true, sameOrder = true;
    if (link == &train) {
        // The other train's cars went in at the front, as on the twin.
        first = train.IsReversed() ? own : 0;
        count = joined;
        atStart = !train.IsReversed();
    } else {
        // The twin is the other train: this train's cars join it at the car
        // that was hit, this train's front car next to it.
        first = train.IsReversed() ? 0 : joined;
        count = own;
        atStart = hitIndex == 0;
        sameOrder = (hitIndex == 0) == train.IsReversed();
    }
    if (count <= 0 || first + count > static_cast<int>(cars.size()))
        return;
    std::vector<Car> copies(cars.begin() + first, cars.begin() + first + count);
    if (!sameOrder)
        std::reverse(copies.begin(), copies.end());
    // The twin did not turn with the train it copies.
    const Car& end = twin->GetCars()[atStart ? 0 : twin->GetCarCount() - 1];
    if (link == &other && ((end.flags ^ other.GetCars()[hitIndex].flags) & CARF_BACKWARDS))
        for (Car& c : copies)
            c.flags ^= CARF_BACKWARDS;
    const TrkPos place = end.GetPos();
    int at = atStart ? 0 : twin->GetCarCount();
    for (const Car& c : copies)
        twin->InsertCarAt(c, at++);
    std::vector<Car*> placed;
    const int base = atStart ? 0 : twin->GetCarCount() - count;
    for (int i = 0; i < count; ++i)
        placed.push_back(&twin->GetCars()[base + i]);
    PutCarsOnLink(placed, place, *there, there == here);
    if (link == &other) {
        // The other train is emptied: this one takes its place in the record.
        train.flags |= TRNF_LINK_TRAIN;
        links.ReplaceTrainNumber(layout, other.id, train.id);
    }
}

namespace {

bool IsAllDigits(const CString& text)
{
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text.GetAt(i) < '0' || text.GetAt(i) > '9')
            return false;
    return true;
}

// The twin's copy of the car: the same label, or the same number where the
// label is a bare number; -1 when none.
int FindTwinCar(const Train& twin, const Car& car)
{
    const CString label = car.GetLabelOrDefault();
    const bool byNumber = IsAllDigits(label);
    for (int i = 0; i < twin.GetCarCount(); ++i) {
        const Car& c = twin.GetCars()[i];
        if (byNumber ? c.id == StrToInt(label) : c.GetLabelOrDefault() == label)
            return i;
    }
    return -1;
}

} // namespace

bool SplitLinkTrainTwin(Train& cut, Train& part)
{
    Trains* here = cut.GetOwner();
    Layout* layout = here ? here->GetLayout() : nullptr;
    if (!layout || !(cut.flags & TRNF_LINK_TRAIN))
        return false;
    LayoutLinks& links = GetLayoutLinks();
    int index = -1;
    Train* twin = links.FindPartnerTrain(layout, &cut, &index);
    if (!twin)
        return false;
    const bool selfLink = links.IsSameLayout(index);
    Train& linkPart = part.GetCarFlagState(CARF_CROSSING_LINK) != 0 ? part : cut;
    Train& other = &linkPart == &cut ? part : cut;
    for (const Car& car : other.GetCars())
        if (const int i = FindTwinCar(*twin, car); i >= 0) {
            twin->GetCars().erase(twin->GetCars().begin() + i);
            twin->DeselectAllCars();
        }
    for (Car& c : twin->GetCars())
        c.SetTrain(twin);
    twin->InvalidateEngineCache();
    cut.flags &= ~TRNF_LINK_TRAIN;
    linkPart.flags |= TRNF_LINK_TRAIN;
    if (&linkPart != &cut)
        links.ReplaceTrainNumber(layout, cut.id, linkPart.id);
    if (linkPart.GetCarFlagState(CARF_CROSSING_LINK) == 1) {
        // Every car of it has gone over: the twin carries them on alone.
        // Over a self link the twin's cars carry the same numbers.
        if (!selfLink)
            for (const Car& car : linkPart.GetCars())
                here->MarkCarId(car.id, false);
        linkPart.flags |= TRNF_EMPTIED;
        linkPart.flags &= ~TRNF_LINK_TRAIN;
        twin->flags &= ~TRNF_LINK_TRAIN;
        links.RemoveLink(index);
    }
    return selfLink;
}

void Layout::FindPlacementForTrain(TrkPos& out, const CString& linkRef, bool& random,
                                   int excludedTrack)
{
    out = TrkPos();
    out.SetTracks(&m_tracks);
    const Train* selected = m_trains.GetSelectedTrain();
    int cars = selected ? selected->GetCarCount() : 5;
    TrkPos found;
    if (m_tracks.FindLinkEntry(linkRef, found, excludedTrack)) {
        out = found;
        random = false;
        return;
    }
    random = true;
    // Fewer cars fit more tracks; each try is for two cars fewer.
    for (;;) {
        if (m_tracks.PickRandomPlacement(found, cars)) {
            out = found;
            return;
        }
        if (cars <= 2)
            break;
        cars -= 2;
    }
    out = TrkPos();
    out.SetTracks(&m_tracks);
}

int Layout::HandOffTrain(Train* train, Layout* target, const CString& linkRef, bool select,
                         TrkPos* outPos, int excludedTrack)
{
    if (!target || !train || m_trains.GetTrainList().IndexOf(train) < 0)
        return 0;
    const bool sameLayout = target == this;
    TrkPos place;
    bool random = false;
    target->FindPlacementForTrain(place, linkRef, random, sameLayout ? excludedTrack : 0);
    Tracks& arriving = target->GetTracks();
    if (!arriving.FindTrack(place.GetTrackNumber()))
        return 0;
    place.SetTracks(&arriving);
    if (outPos)
        *outPos = place;

    train->flags |= TRNF_LINK_TRAIN;
    Train* copy = Train::TrainCopy(*train);
    Trains& targetTrains = target->GetTrains();
    std::vector<Car*> arrived;
    for (Car& car : copy->GetCars())
        arrived.push_back(&car);
    PutCarsOnLink(arrived, place, targetTrains, sameLayout);
    if (Car* front = copy->GetCar(copy->GetFrontCarIndex()))
        front->flags &= ~CARF_CROSSING_LINK;

    targetTrains.AddTrain(copy);
    targetTrains.EnsureUniqueTrainId(copy);
    // No speed controller of its own yet: the copy runs at the speed it had.
    copy->SetSpeed(train->GetSpeed());
    if (select)
        targetTrains.SelectTrain(copy);
    SetLinkedMark(true);
    target->SetLinkedMark(true);
    return copy->id;
}

void Layout::SyncLinkedTrains(int trainHere, Layout* other, int trainThere)
{
    if (Train* gone = trainHere > 0 ? m_trains.FindTrain(trainHere) : nullptr) {
        for (const Car& car : gone->GetCars())
            m_trains.MarkCarId(car.id, false);
        m_trains.RemoveTrain(gone, true, false);
    }
    Train* kept = other ? other->GetTrains().FindTrain(trainThere) : nullptr;
    if (!kept)
        return;
    kept->flags &= ~TRNF_LINK_TRAIN;
    // Every car now stands on the kept train's network.
    for (Car& car : kept->GetCars()) {
        car.flags &= ~CARF_CROSSING_LINK;
        // Over a self link both copies carried the same car numbers.
        if (other == this)
            m_trains.MarkCarId(car.id, true);
    }
    kept->ArrangeCars(false);
}

CString Layout::GetTrainLinkTarget(const Train* train, CString& layoutName) const
{
    layoutName.Empty();
    if (!train || m_trains.GetTrainList().IndexOf(train) < 0)
        return CString();
    const Car* front = train->GetCar(train->GetFrontCarIndex());
    const Track* track = front ? m_tracks.FindTrack(front->GetPos().GetTrackNumber()) : nullptr;
    CString name, ref;
    if (!track || !track->HasLink())
        return CString();
    track->GetLinkLayout(name, ref, false);
    layoutName = name;
    return ref;
}
