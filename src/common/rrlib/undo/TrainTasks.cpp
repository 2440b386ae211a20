/*
 * Train and car edits that replay themselves by moving ownership or swapping state. New and
 * deleted trains are handed back and forth as whole objects: while a train is out of the layout
 * its task owns it, and once it is put back the collection does. Changes to a train's cars, and
 * car swaps, work on copies instead, and each replay looks up the live train or car by number
 * before overwriting it. A flag in the base class records which side the task is on, so a second
 * Undo or Redo in a row does nothing. Constructors take their snapshots before the cars change,
 * and the state for redo is captured during Undo.
 */
#include "undo/TrainTasks.h"

#include <cctype>

#include "foundation/CObjList.h"
#include "foundation/StringHelpers.h"
#include "ops/CarReportMgr.h"
#include "track/Layout.h"
#include "track/TrkPos.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/TrainPlacer.h"
#include "trains/Trains.h"

namespace {

// Membership is tested by comparing pointers, without reading through the train, and null counts
// as not listed.
bool IsListed(const Trains& trains, const Train* train)
{
    return train && trains.GetTrainList().IndexOf(train) >= 0;
}

// Cars without a number or with one the layout uses take free numbers.
// The others keep theirs, taken first, so that no fresh number is one of
// them.
void TakeCarNumbers(Trains& trains, std::vector<Car>& cars, bool clearLabels)
{
    // The pointers stay valid because the vector is not resized between the two passes.
    std::vector<Car*> clashing;
    for (Car& c : cars) {
        // Marking numbers as the pass goes also catches duplicates inside the list. With cars 5, 5
        // and 0 and 5 free in the layout, the first 5 keeps its number and is marked, while the
        // second 5 and the 0 go to the second pass for fresh ones.
        if (c.id <= 0 || trains.IsCarIdUsed(c.id))
            clashing.push_back(&c);
        else
            trains.MarkCarId(c.id, true);
    }
    for (Car* c : clashing) {
        // Pasted copies lose their label along with their number; a train coming back through undo
        // or redo keeps its labels even when renumbered.
        if (clearLabels)
            c->SetLabel(CString());
        c->id = trains.NewCarId();
    }
}

// A train that left the collection comes back. Trains and cars made in the
// meantime without undo (an uncouple, a generated train) may have taken its
// numbers; it then takes free ones, so that no number is held twice.
void PutBack(Trains& trains, Train* train)
{
    // Both numbers are settled while the train is still out of the list. Were it added first, its
    // own cars would count as using their numbers and would all appear to clash.
    trains.EnsureUniqueTrainId(train);
    trains.RebuildCarIdSet();
    TakeCarNumbers(trains, train->GetCars(), false);
    trains.AddTrain(train);
}

// Another train than the given one has the name (ignoring case).
bool OtherTrainNamed(const Trains& trains, const Train* self, const CString& name)
{
    for (int i = 0; i < trains.GetCount(); ++i)
        if (const Train* t = trains.GetTrainAt(i);
            t && t != self && StrEqual(t->GetName(), name, true))
            return true;
    return false;
}

// Copies made in another layout still point at its tracks.
void UseTracksOf(Layout& layout, Car& car)
{
    // Both positions of a car, where it stands and its trigger, refer to tracks, so both are
    // redirected.
    car.GetPos().SetTracks(&layout.GetTracks());
    car.GetTrigger().SetTracks(&layout.GetTracks());
}

// A car swap restores the type and what goes with it; the car stays in its
// train, where it stands now and with its script's trigger, so that undo
// does not tear it out of a train that has run on since.
void TakeCarState(Car& live, const Car& state)
{
    // The assignment below overwrites the whole car, so everything that has to survive it is
    // copied out first, by value.
    Train* train = live.GetTrain();
    const TrkPos pos = live.GetPos();
    const TrkPos trigger = live.GetTrigger();
    const bool selected = live.IsSelected();
    live = state;
    live.SetTrain(train);
    live.GetTrigger() = trigger;
    if (selected)
        live.Select();
    else
        live.Deselect();
    live.SetPosition(pos, true);
    // The car's type may have changed, so what the train has cached about its engines can no
    // longer be relied on.
    if (train)
        train->InvalidateEngineCache();
}

} // namespace

// --- new and pasted trains

CNewTrainTask::CNewTrainTask(Layout* layout, bool defaultCar) : CTrainTask(layout)
{
    Trains& trains = layout->GetTrains();
    // The collection owns the new train from here on; m_owned stays empty until the first Undo.
    m_train = trains.GetTrainAt(trains.CreateTrain(defaultCar, false));
    if (!m_train)
        return;
    m_number = m_train->id;
    trains.SelectTrain(m_train);
    m_rect = m_train->GetCarsBounds();
    trains.ReportChange(CRC_TRAINS_CHANGED, m_train);
}

// Defined here, where Train is a complete type: the header only declares it, and unique_ptr needs
// the full type to delete it.
CNewTrainTask::~CNewTrainTask() = default;

void CNewTrainTask::Undo()
{
    if (m_undone)
        return;
    Trains& trains = m_layout->GetTrains();
    // Coupled into another or deleted since: the collection decides.
    if (m_train && trains.FindTrain(m_number) == m_train) {
        // Removal leaves the train object alive, and the task takes it over in the next line.
        trains.RemoveTrain(m_train, false, false);
        m_owned.reset(m_train);
        m_rect = m_train->GetCarsBounds();
        m_undone = true;
    } else {
        // The train is no longer this task's to handle. With the pointer cleared and m_undone
        // still false, a later Redo returns at once.
        m_train = nullptr;
    }
    trains.SelectTrainByIndex(0, true);
    trains.RebuildCarIdSet();
}

void CNewTrainTask::Redo()
{
    if (!m_undone || !m_train)
        return;
    Trains& trains = m_layout->GetTrains();
    PutBack(trains, m_owned.release());
    // Putting the train back may have renumbered it, and the next Undo finds it by this number.
    m_number = m_train->id;
    m_rect = m_train->GetCarsBounds();
    m_undone = false;
    trains.SelectTrain(m_train);
    trains.RebuildCarIdSet();
}

CPasteTrainTask::CPasteTrainTask(Layout* layout, CObjList& clip, const TrkPos* pos)
    : CNewTrainTask(layout, false)
{
    if (!m_train)
        return;
    const Train* source = nullptr;
    for (int i = 0; i < clip.GetCount() && !source; ++i)
        source = dynamic_cast<const Train*>(clip.GetAt(i));
    // The base constructor has already added an empty train by now. m_placed stays false, which
    // tells the caller to take it back.
    if (!source)
        return;
    Trains& trains = layout->GetTrains();
    *m_train = *source;
    // The assignment also copied the source's number and owner. The number must go back to the one
    // given at creation, because Undo looks the train up by it.
    m_train->id = m_number;
    m_train->SetOwner(&trains);

    const CString name = m_train->GetName();
    // The new train is already listed under the copied name, so the check has to leave it out or
    // every named paste would be renamed.
    if (!name.IsEmpty() && OtherTrainNamed(trains, m_train, name))
        m_train->SetName(MakeUniqueTrainName(name, *layout));

    for (Car& c : m_train->GetCars())
        UseTracksOf(*layout, c);
    TakeCarNumbers(trains, m_train->GetCars(), true);

    trains.SelectTrain(m_train);
    // Without a position the train stays where its copy stood, its cars
    // lined up behind the front car.
    TrainPlacer placer(*m_train);
    // A train without cars counts as not placed.
    const bool placed =
        m_train->GetCarCount() > 0 && (pos ? placer.PlaceAt(*pos) : placer.ArrangeCars(true));
    trains.RebuildCarIdSet();
    m_placed = placed;
    if (placed) {
        m_rect = m_train->GetCarsBounds();
        trains.ReportChange(CRC_TRAINS_CHANGED, m_train);
    }
}

CString MakeUniqueTrainName(const CString& name, const Layout& layout)
{
    int end = name.GetLength();
    // The cast keeps characters above 127 from reaching isdigit as negative values, which is
    // undefined behaviour.
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1])))
        --end;
    const CString stem = name.Left(end);
    const Trains& trains = layout.GetTrains();
    // A name of digits alone has an empty stem and tries the bare numbers.
    for (int n = 1; n <= 98; ++n) {
        CString candidate;
        // Counting starts at 1 instead of going on from the old number: with "Local 1" and "Local
        // 3" taken, "Local 3" gives the stem "Local " and becomes "Local 2".
        candidate.Format("%s%d", stem.c_str(), n);
        if (!trains.HasTrainNamed(candidate))
            return candidate;
    }
    return name;
}

// --- deleted trains

CDelTrainTask::CDelTrainTask(Layout* layout) : CTrainTask(layout)
{
    Trains& trains = layout->GetTrains();
    m_train = trains.GetSelectedTrain();
    if (!m_train)
        return;
    m_rect = m_train->GetCarsBounds();
    trains.RemoveTrain(m_train, false, false);
    // m_train keeps pointing at the train after ownership moves. It stays usable after Undo
    // releases m_owned, because the collection then holds the same object.
    m_owned.reset(m_train);
    trains.SelectTrainByIndex(0, true);
    trains.ReportChange(CRC_TRAIN_DELETED, m_train);
}

CDelTrainTask::~CDelTrainTask() = default;

void CDelTrainTask::Undo()
{
    if (m_undone || !m_owned)
        return;
    Trains& trains = m_layout->GetTrains();
    PutBack(trains, m_owned.release());
    m_rect = m_train->GetCarsBounds();
    m_undone = true;
    trains.SelectTrain(m_train);
    trains.RebuildCarIdSet();
}

void CDelTrainTask::Redo()
{
    if (!m_undone || !m_train)
        return;
    Trains& trains = m_layout->GetTrains();
    // Gone from the list since (coupled and purged): not ours to take.
    if (!IsListed(trains, m_train)) {
        // m_undone stays true and m_owned empty, so later calls of Undo and Redo both do nothing.
        m_train = nullptr;
        return;
    }
    m_rect = m_train->GetCarsBounds();
    trains.RemoveTrain(m_train, false, false);
    m_owned.reset(m_train);
    m_undone = false;
    trains.SelectTrainByIndex(0, true);
    trains.RebuildCarIdSet();
}

CDelTrainSetTask::CDelTrainSetTask(Layout* layout, const std::set<Train*>& trains)
    : CTrainTask(layout)
{
    Trains& list = layout->GetTrains();
    for (Train* t : trains) {
        // Only a listed train is taken, so that the task never owns one
        // that someone else deletes.
        if (!IsListed(list, t))
            continue;
        if (t == list.GetSelectedTrain())
            list.SelectTrainByIndex(0, true);
        m_rect |= t->GetCarsBounds();
        list.RemoveTrain(t, false, false);
        m_trains.insert(t);
    }
    list.ReportChange(CRC_TRAINS_CHANGED, nullptr);
    list.RebuildCarIdSet();
}

CDelTrainSetTask::~CDelTrainSetTask()
{
    // After an undo the collection owns the trains, and deleting them here would leave it with
    // dangling pointers.
    if (!m_undone)
        for (Train* t : m_trains)
            delete t;
}

void CDelTrainSetTask::Undo()
{
    if (m_undone)
        return;
    Trains& list = m_layout->GetTrains();
    m_rect.SetRectEmpty();
    for (Train* t : m_trains) {
        PutBack(list, t);
        m_rect |= t->GetCarsBounds();
    }
    m_undone = true;
    list.RebuildCarIdSet();
}

void CDelTrainSetTask::Redo()
{
    if (!m_undone)
        return;
    Trains& list = m_layout->GetTrains();
    m_rect.SetRectEmpty();
    for (auto it = m_trains.begin(); it != m_trains.end();) {
        Train* t = *it;
        if (!IsListed(list, t)) {
            // A train that has left the list is dropped from the set without being read or
            // deleted, so neither a later Undo nor the destructor touches it.
            it = m_trains.erase(it);
            continue;
        }
        m_rect |= t->GetCarsBounds();
        list.RemoveTrain(t, false, false);
        ++it;
    }
    m_undone = false;
    list.RebuildCarIdSet();
}

// --- changes of the selected train's cars

CTrainModTask::CTrainModTask(Layout* layout) : CTrainTask(layout)
{
    m_train = layout->GetTrains().GetSelectedTrain();
    if (!m_train)
        return;
    // Derived constructors change the train in their bodies, after this one has run, so the copy
    // holds the state before the edit. Without a selected train there is no copy, and Undo and
    // Redo do nothing.
    m_before.reset(Train::TrainCopy(*m_train));
    m_selectedCar = m_train->GetSelectedCarIndex();
    m_rect = m_train->GetCarsBounds();
}

CTrainModTask::~CTrainModTask() = default;

bool CTrainModTask::Apply(const Train& state, bool keepAfter)
{
    Trains& trains = m_layout->GetTrains();
    // Looked up afresh each time, since the train may have been deleted, or deleted and put back,
    // since the last replay.
    Train* live = trains.FindTrain(m_before->id);
    m_train = live;
    if (!live)
        return false;
    live->RestoreRunState();
    m_rect = live->GetCarsBounds();
    // The live state has to be saved before it is overwritten. Redo passes false because its state
    // is m_after itself, which saving here would overwrite before it was applied.
    if (keepAfter) {
        if (m_after)
            *m_after = *live;
        else
            m_after.reset(Train::TrainCopy(*live));
    }
    *live = state;
    live->SetOwner(&trains);
    live->SaveRunState();
    live->ArrangeCars(false);
    trains.SelectTrain(live);
    // The area covers the cars both before and after the change, so both places get redrawn.
    m_rect |= live->GetCarsBounds();
    trains.RebuildCarIdSet();
    return true;
}

void CTrainModTask::Undo()
{
    if (m_undone || !m_before)
        return;
    // When the train is gone the flag stays as it was, and the task still counts as done.
    if (Apply(*m_before, true))
        m_undone = true;
}

void CTrainModTask::Redo()
{
    if (!m_undone || !m_before || !m_after)
        return;
    if (Apply(*m_after, false))
        m_undone = false;
}

CPasteCarsTask::CPasteCarsTask(Layout* layout, CObjList& clip, const TrkPos* pos)
    : CTrainModTask(layout)
{
    PasteCarsIntoSelectedTrain(*layout, clip, pos);
    if (const Train* t = layout->GetTrains().GetSelectedTrain())
        m_rect |= t->GetCarsBounds();
}

CPasteCarsFromTrainTask::CPasteCarsFromTrainTask(Layout* layout, CObjList& clip)
    : CPasteCarsTask(layout)
{
    // The scratch list only points at the clip's cars.
    CObjList cars;
    for (int i = 0; i < clip.GetCount(); ++i)
        if (auto* t = dynamic_cast<Train*>(clip.GetAt(i)))
            for (Car& c : t->GetCars())
                cars.Append(&c);
    PasteCarsIntoSelectedTrain(*layout, cars, nullptr);
    if (const Train* t = layout->GetTrains().GetSelectedTrain())
        m_rect |= t->GetCarsBounds();
}

void PasteCarsIntoSelectedTrain(Layout& layout, CObjList& cars, const TrkPos* pos)
{
    Trains& trains = layout.GetTrains();
    Train* train = trains.GetSelectedTrain();
    if (!train)
        return;
    std::vector<Car> copies;
    for (int i = 0; i < cars.GetCount(); ++i)
        if (const auto* source = dynamic_cast<const Car*>(cars.GetAt(i))) {
            copies.push_back(*source);
            copies.back().SetTrain(train);
            UseTracksOf(layout, copies.back());
            copies.back().SetTrainName(CString());
        }
    // Numbers are given out once the whole list is copied, so copies that clash with each other
    // are separated as well as those that clash with the layout.
    TakeCarNumbers(trains, copies, true);
    int last = -1;
    for (const Car& copy : copies) {
        last = train->InsertCar(copy, false, true, false);
        if (last < 0)
            trains.MarkCarId(copy.id, false);
    }
    if (last >= 0) {
        train->SetSelectedCar(last, true);
        if (pos)
            if (Car* car = train->GetCar(last))
                car->SetPosition(*pos, true);
    }
    trains.RebuildCarIdSet();
    trains.ReportChange(CRC_TRAINS_CHANGED, train);
}

CDelCarTask::CDelCarTask(Layout* layout) : CTrainModTask(layout)
{
    if (!m_train)
        return;
    const int index = m_train->GetSelectedCarIndex();
    if (!m_train->RemoveCar(index))
        return;
    const int count = m_train->GetCarCount();
    // The selection stays at the same index, which is now the following car, or moves to the new
    // last one: deleting car 4 of 0 to 4 leaves four cars and selects 3. An emptied train gets -1.
    m_train->SetSelectedCar(count == 0 ? -1 : std::min(index, count - 1), true);
}

void CDelCarTask::Undo()
{
    const bool wasUndone = m_undone;
    CTrainModTask::Undo();
    // The selected car is restored only if this very call undid the deletion, not when the task
    // was already undone or the train was gone.
    if (!wasUndone && m_undone && m_train)
        m_train->SetSelectedCar(m_selectedCar, true);
}

// --- car swaps

CReplaceCarsTask::CReplaceCarsTask(Layout* layout, const std::set<Car*>& cars) : CTrainTask(layout)
{
    // The copies must be made before the caller swaps the types; null entries are skipped.
    for (const Car* c : cars)
        if (c)
            m_before.push_back(std::make_unique<Car>(*c));
}

CReplaceCarsTask::~CReplaceCarsTask() = default;

void CReplaceCarsTask::Undo()
{
    if (m_undone)
        return;
    const Trains& trains = m_layout->GetTrains();
    m_after.clear();
    for (const auto& before : m_before)
        if (Car* live = trains.FindCarById(before->id)) {
            // Saved just before the old state goes in, so Redo brings back the car as it was at
            // the time of the undo. Cars no longer in the layout get no entry, and Redo leaves
            // them out too.
            m_after.push_back(std::make_unique<Car>(*live));
            TakeCarState(*live, *before);
        }
    m_undone = true;
}

void CReplaceCarsTask::Redo()
{
    if (!m_undone)
        return;
    const Trains& trains = m_layout->GetTrains();
    for (const auto& after : m_after)
        if (Car* live = trains.FindCarById(after->id))
            TakeCarState(*live, *after);
    m_undone = false;
}
