// The layout's side of handing a train over a layout link: placing the
// copy in the arriving layout, settling which copy stays, and the link of
// the track a train stands on.
#include <vector>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextRoutines.h"
#include "track/Layout.h"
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
    std::vector<Car*> renumber;
    for (Car& car : copy->GetCars()) {
        car.SetPosition(place, true);
        car.flags |= CARF_CROSSING_LINK;
        // A trigger names a track of the layout the car came from.
        car.GetTrigger() = TrkPos();
        car.GetTrigger().SetTracks(&arriving);
        if (sameLayout)
            continue;
        if (!targetTrains.IsCarIdUsed(car.id))
            targetTrains.MarkCarId(car.id, true);
        else
            renumber.push_back(&car);
    }
    for (Car* car : renumber)
        RenumberCarForLayout(*car, targetTrains.NewCarId());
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
