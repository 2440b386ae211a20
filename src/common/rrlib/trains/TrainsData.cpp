// Selection, creation, removal and copying of whole trains, and the train
// and car number sets.
#include <vector>

#include "foundation/CObjList.h"
#include "foundation/ModelServices.h"
#include "ops/CarReportMgr.h"
#include "track/Layout.h"
#include "track/LayoutLinks.h"
#include "trains/Car.h"
#include "trains/CarKinds.h"
#include "trains/Train.h"
#include "trains/Trains.h"

// Selecting the index already selected is a no-op, whereas select false drops the current
// selection even at that same index. When nothing ends up selected, the current script is left as
// it was.
void Trains::SelectTrainByIndex(int index, bool select)
{
    if (select && index != -1 && index == m_selNo)
        return;
    if (m_selNo != -1) {
        if (Train* old = GetSelectedTrain())
            old->Deselect();
        m_selNo = -1;
    }
    if (select && GetTrainAt(index)) {
        m_selNo = index;
        GetTrainAt(index)->Select();
    }
    if (Train* now = GetSelectedTrain())
        GetModelServices().SetCurrentScript(now->GetScript());
}

void Trains::SelectTrain(const Train* train, bool select)
{
    SelectTrainByIndex(train ? m_trains.IndexOf(train) : -1, select);
}

void Trains::SelectCar(Car* car)
{
    // Done before SelectTrain, since GetSelectedCar looks only in the selected train and would
    // miss the old car once the train has changed.
    if (Car* current = GetSelectedCar(); current && current != car)
        current->Deselect();
    if (!car) {
        if (Train* t = GetSelectedTrain())
            t->SetSelectedCar(-1, true);
        return;
    }
    Train* train = car->GetTrain();
    SelectTrain(train, true);
    if (train)
        if (const int index = train->FindCarIndexById(car->id); index >= 0)
            train->SetSelectedCar(index, true);
}

Car* Trains::GetSelectedCar() const
{
    Train* t = GetSelectedTrain();
    return t ? t->GetSelectedCar() : nullptr;
}

int Trains::CreateTrain(bool withEngine, bool select)
{
    auto* train = new Train(this);
    // AddDefaultCar answers -1 on failure, so each further kind is tried only when the one before
    // could not be added.
    if (withEngine && train->AddDefaultCar(CARKIND_STEAM, false) == -1 &&
        train->AddDefaultCar(CARKIND_DIESEL, false) == -1)
        train->AddDefaultCar(-1, false);
    // Comes after the car is added, because AddTrain enters the numbers of the cars the train
    // holds at that moment.
    const int index = AddTrain(train);
    if (select)
        SelectTrainByIndex(index, true);
    return index;
}

void Trains::RemoveTrain(Train* train, bool destroy, bool withLinkedTwin)
{
    if (m_trains.IndexOf(train) < 0)
        return;
    if (withLinkedTwin && (train->flags & TRNF_LINK_TRAIN) && m_owner) {
        LayoutLinks& links = GetLayoutLinks();
        int linkIndex = -1;
        // The link record goes first, then the twin. The twin is removed with withLinkedTwin
        // false, or the two removals would call each other in turn.
        if (Train* twin = links.FindPartnerTrain(m_owner, train, &linkIndex)) {
            if (const int own = links.FindLink(m_owner, train->id); own >= 0)
                links.RemoveLink(own);
            // Over a link into the same layout the twin is in this list.
            if (Trains* other = twin->GetOwner())
                other->RemoveTrain(twin, destroy, false);
        }
    }
    if (destroy)
        GetModelServices().OnTrainRemoving(*train);
    // Looked up only now, because removing a twin from this same list can have shifted the
    // positions.
    const int index = m_trains.IndexOf(train);
    const Train* selected = GetSelectedTrain();
    // Zero means there is no selection to restore. With train number 7 selected at index 3,
    // removing index 1 leaves number 7 at index 2, where the loop below finds it.
    const int selectedNumber = selected && selected != train ? selected->id : 0;
    m_trains.RemoveAt(index);
    m_trains.RebuildIndex();
    for (const Car& c : train->GetCars())
        m_carIds.Remove(c.id);
    // Indexes moved: select the same train again by its number.
    m_selNo = -1;
    if (selectedNumber != 0)
        for (int i = 0; i < GetCount(); ++i)
            if (GetTrainAt(i) && GetTrainAt(i)->id == selectedNumber) {
                SelectTrainByIndex(i, true);
                break;
            }
    // Without destroy the train is only taken off the list, and the caller has to keep or delete
    // it.
    if (destroy)
        delete train;
}

void Trains::RemoveEmptyTrains()
{
    // Starts over after each removal, since a twin may leave this list too and shift entries on
    // either side of i.
    for (bool again = true; again;) {
        again = false;
        for (int i = 0; i < GetCount(); ++i)
            if (Train* t = GetTrainAt(i); t && t->IsEmpty()) {
                RemoveTrain(t, true, true);
                again = true;
                break;
            }
    }
}

int Trains::CopySelectedTrain(CObjList& target, bool wholeTrain)
{
    Train* t = GetSelectedTrain();
    if (!t)
        return 0;
    if (wholeTrain)
        return target.Add(Train::TrainCopy(*t));
    const Car* car = t->GetSelectedCar();
    return car ? target.Add(new Car(*car)) : 0;
}

void Trains::InvalidateEngineCaches()
{
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i))
            t->InvalidateEngineCache();
}

int Trains::GetMaxNumber() const
{
    int highest = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const Train* t = GetTrainAt(i);
        if (!t)
            continue;
        highest = std::max(highest, t->id);
        for (const Car& c : t->GetCars())
            highest = std::max(highest, c.id);
    }
    return highest;
}

void Trains::RebuildCarIdSet()
{
    m_carIds.Clear();
    // Emptied trains stay listed until purged, but their cars do not count as numbers in use.
    for (int i = 0; i < GetCount(); ++i)
        if (const Train* t = GetTrainAt(i); t && !(t->flags & TRNF_EMPTIED))
            for (const Car& c : t->GetCars())
                m_carIds.Add(c.id);
}

void Trains::EnsureUniqueTrainId(Train* train)
{
    if (!train)
        return;
    IdSet& numbers = m_trains.GetNumberSet();
    bool shared = false;
    for (int i = 0; i < GetCount() && !shared; ++i)
        if (const Train* other = GetTrainAt(i); other && other->id == train->id)
            shared = true;
    if (shared) {
        const int fresh = numbers.NextFreeId();
        // A frozen number set hands out 0; the train then keeps its number, which is entered
        // below.
        if (fresh != 0) {
            // A listed train changes its number through the list.
            if (!m_trains.Renumber(train, fresh))
                train->id = fresh;
            return;
        }
    }
    numbers.Add(train->id);
}

bool Trains::FixDuplicateNumbers()
{
    std::vector<int32_t> seenCars;
    // Trains and cars draw on one counter above every number in use, so a fresh number cannot
    // clash with either kind.
    const int first = GetMaxNumber() + 1;
    int next = first;
    for (int i = 0; i < GetCount(); ++i) {
        Train* t = GetTrainAt(i);
        if (!t)
            continue;
        bool shared = false;
        // Compares with the whole list, where earlier trains already carry new numbers. With three
        // trains numbered 5 and a highest number of 9, the first becomes 10, the second 11 and the
        // last keeps 5.
        for (int j = 0; j < GetCount() && !shared; ++j)
            if (const Train* other = GetTrainAt(j); j != i && other && other->id == t->id)
                shared = true;
        if (shared)
            m_trains.Renumber(t, next++);
        for (Car& c : t->GetCars()) {
            if (std::find(seenCars.begin(), seenCars.end(), c.id) != seenCars.end())
                c.id = next++;
            else
                seenCars.push_back(c.id);
        }
    }
    // The sets follow, so that numbers handed out later are free.
    m_trains.RebuildIndex();
    RebuildCarIdSet();
    return next > first;
}

void Trains::ReportChange(int kind, CObj* object)
{
    if (m_reportHolds > 0) {
        if (m_heldReport == 0)
            m_heldReport = kind;
        return;
    }
    if (CarReportMgr* reports = m_owner ? m_owner->GetCarReportMgr() : nullptr)
        reports->OnLayoutChanged(kind, object);
}

void Trains::ReleaseChangeReports()
{
    // A release without a hold is ignored, and an inner one only counts down. With two holds and
    // changes 3 and 5 reported, the second release sends 3 alone.
    if (m_reportHolds == 0 || --m_reportHolds > 0)
        return;
    const int held = m_heldReport;
    // Cleared before sending, so the next hold starts with nothing kept.
    m_heldReport = 0;
    if (held != 0)
        ReportChange(held, nullptr);
}
