/*
 * Applies property edits as the difference between two bundles of values, one from before the edit
 * and one from after it. The constructor and Redo write the after values, Undo swaps the two
 * roles, and the car load and paint tasks only build bundles for the same path. Road styles go
 * their own way, by replacing the whole manager.
 */
#include "undo/PropertyTasks.h"

#include "script/TScriptMgr.h"
#include "track/Tracks.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// The given car replaces whichever one is selected, while the train and layout values still come
// from the current selection and layout.
PropsBundle BundleOfCar(Layout& layout, Car& car)
{
    PropsBundle bundle;
    CaptureProps(layout, bundle);
    bundle.car.Capture(car);
    return bundle;
}

} // namespace

void CaptureProps(Layout& layout, PropsBundle& bundle)
{
    Trains& trains = layout.GetTrains();
    if (Train* train = trains.GetSelectedTrain()) {
        bundle.train.Capture(*train);
        if (Car* car = trains.GetSelectedCar())
            bundle.car.Capture(*car);
    }
    bundle.layout.LoadFromLayout(layout);
}

void ApplyProps(Layout& layout, const PropsBundle& target, const PropsBundle& reference)
{
    // The bundles are compared with each other, not with the live layout, and a set that differs
    // is written as a whole.
    const bool layoutSame = target.layout.Equals(reference.layout);
    const bool trainSame = target.train == reference.train;
    const bool carSame = target.car == reference.car;
    const bool defCarsDiffer = target.train.def_cars != reference.train.def_cars;
    if (!layoutSame)
        target.layout.ApplyToLayout(layout);
    // A change of layout values alone ends here and leaves the rewind point's in-place mark as it
    // was.
    if (trainSame && carSame)
        return;
    Trains& trains = layout.GetTrains();
    // Looked up by number each time; a number of 0, or one that is no longer found, gives null and
    // that set is skipped.
    Train* train = target.train.number > 0 ? trains.FindTrain(target.train.number) : nullptr;
    Car* car = target.car.carNumber > 0 ? trains.FindCarById(target.car.carNumber) : nullptr;
    if (train && !trainSame)
        target.train.ApplyTo(*train);
    if (car && !carSame)
        target.car.ApplyTo(*car);
    if (defCarsDiffer)
        layout.SetDefCars(target.train.def_cars);
    layout.GetScripts().GetRewindPoint().SetTrainsInPlace(false);
}

CPropsTask::CPropsTask(Layout* layout, const PropsBundle& before, const PropsBundle& after,
                       Callback callback)
    : CRRTask(layout), m_before(before), m_after(after), m_callback(std::move(callback))
{
    // The callback already runs inside the constructor, before the creator holds the task.
    ApplyProps(*m_layout, m_after, m_before);
    Notify();
}

void CPropsTask::Notify()
{
    if (m_callback)
        m_callback(*this);
}

void CPropsTask::Undo()
{
    if (m_undo.IsUndone())
        return;
    ApplyProps(*m_layout, m_before, m_after);
    CRRTask::Undo();
    Notify();
}

void CPropsTask::Redo()
{
    if (!m_undo.IsUndone())
        return;
    ApplyProps(*m_layout, m_after, m_before);
    CRRTask::Redo();
    Notify();
}

namespace {

PropsBundle LoadedBundle(Layout& layout, Car& car, const CString& loadName)
{
    PropsBundle after = BundleOfCar(layout, car);
    after.car.loaded = true;
    after.car.loadName = loadName;
    return after;
}

PropsBundle PaintedBundle(Layout& layout, Car& car, const CString& job, const CString& top)
{
    PropsBundle after = BundleOfCar(layout, car);
    after.car.pjob = job;
    after.car.pjobTop = top;
    return after;
}

} // namespace

// Both bundles are captured before the base constructor applies anything, so they differ at most
// in the load fields and only the car is written.
CCarLoadTask::CCarLoadTask(Layout* layout, Car& car, const CString& loadName)
    : CPropsTask(layout, BundleOfCar(*layout, car), LoadedBundle(*layout, car, loadName))
{
}

CCarPaintTask::CCarPaintTask(Layout* layout, Car& car, const CString& paintJob,
                             const CString& paintJobTop)
    : CPropsTask(layout, BundleOfCar(*layout, car),
                 PaintedBundle(*layout, car, paintJob, paintJobTop))
{
}

// The current styles are copied in the initializer list, before the assignment below overwrites
// them.
CModRoadStyleTask::CModRoadStyleTask(Layout* layout, const RoadStyleMgr& edited)
    : CRRTask(layout), m_before(layout->GetTracks().GetRoadStyles()), m_after(edited)
{
    m_layout->GetTracks().GetRoadStyles() = m_after;
}

void CModRoadStyleTask::Redo()
{
    if (!m_undo.IsUndone())
        return;
    m_layout->GetTracks().GetRoadStyles() = m_after;
    CRRTask::Redo();
}

void CModRoadStyleTask::Undo()
{
    if (m_undo.IsUndone())
        return;
    m_layout->GetTracks().GetRoadStyles() = m_before;
    CRRTask::Undo();
}
