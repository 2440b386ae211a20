// Capturing, applying and comparing the train snapshots, and the cab-view
// heading of a car.
#include "trains/TrainSnapshots.h"

#include "foundation/Settings.h"
#include "scenery/GeomUtil.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"
#include "trains/JumpTrainSlot.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

Layout* LayoutOfTrain(const Train& train)
{
    return train.GetOwner() ? train.GetOwner()->GetLayout() : nullptr;
}

} // namespace

// --- the undo record of a train's properties

void TrainState::Capture(Train& train)
{
    number = train.id;
    name = train.GetName();
    horntype = train.GetHornType();
    hornpath = train.GetHornPath();
    chuff = train.GetLocoKind(true);
    const Layout* layout = LayoutOfTrain(train);
    // The layout's own default collection wins. A train without a layout, or a layout without a
    // default, shows the collection GetCarCollection returns, and programDefault itself when that
    // is null.
    if (layout && !layout->GetDefCars().IsEmpty()) {
        def_cars = GetCollectionDisplayName(layout->GetDefCars());
    } else {
        CString programDefault;
        const CarCollectionEx* coll = GetCarCollection(programDefault);
        def_cars = coll ? coll->name : programDefault;
    }
}

void TrainState::ApplyTo(Train& train) const
{
    train.SetName(name);
    train.SetHornType(horntype);
    train.SetHornPath(hornpath);
    train.SetChuff(chuff);
    // The default collection belongs to the layout, so applying one train's record changes it for
    // the other trains there too. A train without an owner has no layout, and def_cars is then
    // dropped silently.
    if (Layout* layout = LayoutOfTrain(train))
        layout->SetDefCars(def_cars);
}

bool TrainState::operator==(const TrainState& other) const
{
    return name == other.name && horntype == other.horntype && hornpath == other.hornpath &&
           chuff == other.chuff && def_cars == other.def_cars;
}

// --- the cab view's snapshots

double Car::GetViewHeading() const
{
    const double heading = m_outlineShape.GetHeading();
    const bool backwards = (flags & CARF_BACKWARDS) != 0;
    const bool reversed = m_train && m_train->IsReversed();
    // The two turns cancel out: with an outline heading of 90, a backwards car in a forward train
    // looks along 270, and the same car in a reversed train along 90 again. A car without a train
    // counts as not reversed.
    return backwards != reversed ? AddDegrees(heading, 180) : heading;
}

void LocoViewCar::Capture(Car& car)
{
    number = car.id;
    pos = car.GetPos();
    const Track* track = car.GetTrack();
    centre = track ? track->GetPointAt(pos.GetDistFromStart()) : CPoint(0, 0);
    heading = car.GetViewHeading();
    width = car.GetWidth();
    length = car.GetLength();
    viewpoint = false;
    label = car.GetLabel(true);
    flags = static_cast<int32_t>(car.flags);
}

void LocoViewTrain::Capture(Train* train, bool handOver)
{
    *this = LocoViewTrain();
    const bool followSelected = GetSettings().GetBool(SettingNo::LVFollowSelected);
    if (!train)
        return;
    link = train->IsLinkTrain();
    if (handOver && !train->IsEmpty()) {
        if (!link)
            ClearJumpTrain();
        else if (!HasJumpTrain())
            PutJumpTrain(*train);
    }
    // With the setting on and no car selected, no entry gets the mark; there is no fall-back to
    // the engine.
    const Car* selected = followSelected ? train->GetSelectedCar() : nullptr;
    bool engineMarked = false;
    for (Car& car : train->GetCars()) {
        LocoViewCar& entry = cars.emplace_back();
        entry.Capture(car);
        if (followSelected) {
            // Compared by address, so the selected car must be an element of this train's own car
            // list.
            entry.viewpoint = &car == selected;
        } else if (!engineMarked && car.IsEngine()) {
            entry.viewpoint = true;
            engineMarked = true;
        }
    }
    speed = train->GetDesiredSpeed();
    if (train->IsReversed()) {
        speed = -speed;
        reversed = true;
    }
}

void RefreshLocoViewTrains(std::vector<LocoViewTrain>& list, Train& train, bool movingOnly)
{
    // This tests the running speed, while the snapshot stores the set speed: a train still rolling
    // after its speed was set to 0 is appended with speed 0.
    if (movingOnly && train.GetSpeed() == 0)
        return;
    list.emplace_back().Capture(&train);
}

LayoutTitle LayoutTitle::LayoutTitleFromLayout(const Layout& layout)
{
    return LayoutTitle{layout.GetName(), layout.GetFilePath()};
}
