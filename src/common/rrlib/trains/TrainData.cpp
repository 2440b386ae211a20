// A train's construction and copying, its engine tests, car selection,
// name and consist kind.
#include <algorithm>

#include "foundation/ModelServices.h"
#include "foundation/StringHelpers.h"
#include "track/Layout.h"
#include "trains/CarKinds.h"
#include "trains/Train.h"
#include "trains/Trains.h"

Train::Train(Trains* owner) : m_owner(owner)
{
    type = RRT_TRN;
    id = owner ? owner->GetTrainIds().NextFreeId() : 0;
}

// The base part and the fields start from their defaults and the assignment then fills them in, so
// a field added to the class needs copying only in operator=.
Train::Train(const Train& other) : RRObj(), m_owner(other.m_owner)
{
    type = RRT_TRN;
    *this = other;
}

Train& Train::operator=(const Train& other)
{
    if (this == &other)
        return *this;
    // This must come before the fields are copied: it also sets the uncouple marker to 0 and the
    // engine cache to unknown, and would wipe out the values taken over below.
    ClearCars();
    m_owner = other.m_owner;
    type = other.type;
    m_dspeed = other.m_dspeed;
    m_selCarNo = other.m_selCarNo;
    m_rev = other.m_rev;
    m_hornType = other.m_hornType;
    m_hornPath = other.m_hornPath;
    m_uncoupleMarker = other.m_uncoupleMarker;
    m_engineCache = other.m_engineCache;
    m_chuff = other.m_chuff;
    m_script = other.m_script;
    m_propStr = other.m_propStr;
    m_mover = other.m_mover;
    m_stationTracker = other.m_stationTracker;
    m_prevBounds = other.m_prevBounds;
    m_distanceRun = other.m_distanceRun;
    m_resumeSpeed = other.m_resumeSpeed;
    m_stopTime = other.m_stopTime;
    m_engineSounds = other.m_engineSounds;
    RRObj::operator=(other);
    m_cars.reserve(other.m_cars.size());
    for (const Car& c : other.m_cars) {
        m_cars.push_back(c);
        m_cars.back().SetTrain(this);
    }
    return *this;
}

Train* Train::TrainCopy(const Train& other)
{
    return new Train(other);
}

CObj* Train::Clone()
{
    Train* copy = TrainCopy(*this);
    copy->source = this;
    return copy;
}

void Train::CopyFrom(const CObj* other)
{
    // The cast gives null for a null pointer and for an object that is not a train; this train
    // then stays as it was.
    const auto* train = dynamic_cast<const Train*>(other);
    if (!train || train == this)
        return;
    // The assignment copies the base object too, so the link that Clone sets is put aside and
    // restored; the train keeps its own source, not the other's.
    CObj* keptSource = source;
    *this = *train;
    source = keptSource;
}

void Train::Deselect()
{
    // Index -1 only drops the present selection, whatever the second argument says.
    SetSelectedCar(-1, true);
    RRObj::Deselect();
}

bool Train::IsSelected() const
{
    return m_owner && m_owner->GetSelectedTrain() == this;
}

void Train::GetBounds(CRect& bounds) const
{
    bounds.SetRectEmpty();
    for (const Car& c : m_cars) {
        // Empty rectangles add nothing: the union starts at the first car whose rectangle is not
        // empty.
        if (bounds.IsRectEmpty())
            bounds = c.rect;
        else if (!c.rect.IsRectEmpty())
            bounds.UnionRect(bounds, c.rect);
    }
}

Tracks* Train::GetTracks() const
{
    Layout* layout = m_owner ? m_owner->GetLayout() : nullptr;
    return layout ? &layout->GetTracks() : nullptr;
}

int Train::GetFrontCarIndex() const
{
    return m_rev ? GetCarCount() - 1 : 0;
}

int Train::GetRearCarIndex() const
{
    return m_rev ? 0 : GetCarCount() - 1;
}

void Train::ClearCars()
{
    m_cars.clear();
    m_uncoupleMarker = 0;
    InvalidateEngineCache();
}

bool Train::HasEngine(int* engineIndex) const
{
    // The cache holds only yes or no, so a caller who wants the index forces a new walk, which
    // refreshes the cache as well. With the first engine at index 2 the cache becomes 1 and the
    // index 2; without an engine they become 0 and -1.
    if (m_engineCache < 0 || engineIndex) {
        int found = -1;
        for (int i = 0; i < GetCarCount() && found < 0; ++i)
            if (m_cars[i].IsEngine())
                found = i;
        m_engineCache = found >= 0 ? 1 : 0;
        if (engineIndex)
            *engineIndex = found;
    }
    return m_engineCache == 1;
}

int Train::GetLeadEngineId() const
{
    // The front car is asked first because the walk below runs in index order. In a reversed train
    // of four with engines at 0 and 3, the answer is the number of car 3, not of car 0.
    const Car* front = GetCar(GetFrontCarIndex());
    if (front && front->IsEngine())
        return front->id;
    for (const Car& c : m_cars)
        if (c.IsEngine())
            return c.id;
    return -1;
}

Car* Train::GetLeadEngine()
{
    const int number = GetLeadEngineId();
    return number > 0 ? GetCar(FindCarIndexById(number)) : nullptr;
}

void Train::DeriveLocoKind()
{
    int index = -1;
    if (!HasEngine(&index) || index < 0)
        return;
    const Car& engine = m_cars[index];
    if (engine.IsSteamEngine())
        m_chuff = "Steam";
    else if (engine.IsDieselOrElectric())
        m_chuff = engine.GetAarCode().CompareNoCase("EE") == 0 ? "Electric" : "Diesel";
}

CString Train::GetLocoKind(bool derive)
{
    // A sound kind that is already set is kept; a derived one is stored, so later calls find it.
    if (derive && m_chuff.IsEmpty())
        DeriveLocoKind();
    return m_chuff;
}

void Train::SetSelectedCar(int index, bool select)
{
    if (m_selCarNo != -1) {
        for (Car& c : m_cars)
            c.Deselect();
        m_selCarNo = -1;
    }
    // The old selection is gone by now, so an index out of range leaves the train with no car
    // selected.
    if (select && index != -1 && GetCar(index)) {
        m_selCarNo = index;
        m_cars[index].Select();
        // Needs the new selected index in place, since the marker is moved relative to it.
        SyncCarMarker();
    }
}

void Train::DeselectAllCars()
{
    for (Car& c : m_cars)
        c.Deselect();
    m_selCarNo = -1;
}

Car* Train::GetSelectedCar()
{
    return m_selCarNo < 0 ? nullptr : GetCar(m_selCarNo);
}

int Train::FindCarIndexById(int carNumber) const
{
    for (int i = 0; i < GetCarCount(); ++i)
        if (m_cars[i].id == carNumber)
            return i;
    return -1;
}

int Train::SyncCarMarker()
{
    m_uncoupleMarker = std::min(m_uncoupleMarker, GetCarCount());
    if (m_selCarNo < 0)
        return -1;
    const int n = m_selCarNo;
    if (m_uncoupleMarker == n || m_uncoupleMarker == n + 1)
        return n + 1;
    // The marker moves to the nearer side of the selected car. With car 2 selected, a marker at 0
    // goes to 2 and one at 5 goes to 3.
    m_uncoupleMarker = m_uncoupleMarker < n ? n : n + 1;
    return m_uncoupleMarker;
}

CString Train::GetName(bool* fromEngine) const
{
    if (fromEngine)
        *fromEngine = true;
    for (const Car& c : m_cars) {
        const CString& n = c.GetTrainName();
        if (c.IsEngine() && !n.IsEmpty() && !StrStartsWith(n, "__", true))
            return n;
    }
    if (fromEngine)
        *fromEngine = false;
    if (m_cars.empty())
        return CString();
    // One car with an empty or different name is enough to void the shared name; letter case does
    // not count.
    const CString& shared = m_cars.front().GetTrainName();
    for (const Car& c : m_cars)
        if (c.GetTrainName().IsEmpty() || c.GetTrainName().CompareNoCase(shared) != 0)
            return CString();
    // "$count_name": the count ties the name to this consist.
    const int bar = shared.Find('_');
    if (bar < 0)
        return CString();
    // "$12_Coal" has its bar at 3, so the two characters from position 1 give 12, and "Coal"
    // counts only while the train has 12 cars. Only the first underscore divides, so the name
    // itself may contain more.
    if (StrToInt(shared.Mid(1, bar - 1)) != GetCarCount())
        return CString();
    return shared.Mid(bar + 1);
}

void Train::SetName(const CString& name)
{
    int engine = -1;
    // Asking for the index gets the first engine from a fresh walk, not from the cache.
    if (HasEngine(&engine) && engine >= 0) {
        m_cars[engine].SetTrainName(name);
        return;
    }
    CString numbered;
    numbered.Format("$%d_%s", GetCarCount(), name.c_str());
    for (Car& c : m_cars)
        c.SetTrainName(numbered);
}

CString Train::MakeDefaultName() const
{
    CString text;
    text.Format("Train%d", id);
    return text;
}

CString Train::GetDisplayName() const
{
    const CString name = GetName();
    return name.IsEmpty() ? MakeDefaultName() : name;
}

int Train::ClassifyConsist() const
{
    int freight = 0, passenger = 0, engines = 0;
    for (const Car& c : m_cars) {
        if (c.IsFreight())
            ++freight;
        else if (c.IsPassenger())
            ++passenger;
        else if (c.IsEngine() || c.IsTender())
            ++engines;
    }
    // Freight cars without engines or passenger cars fall through to the comparison of kinds
    // below, as does a train with none of the counted sorts.
    if (freight > 0) {
        if (passenger > 0)
            return 3;
        if (engines > 0)
            return 1;
    } else {
        if (passenger > 0)
            return 2;
        if (engines > 0)
            return 4;
    }
    // -1 stands for no kind seen yet. If only cabooses or no cars are found it stays, and its
    // complement is 0, the code for nothing to say.
    int kind = -1;
    for (const Car& c : m_cars) {
        if (c.IsCaboose())
            continue;
        const int k = c.GetAarResourceId();
        if (kind == -1) {
            kind = k;
        } else if (k != kind) {
            return 1;
        }
    }
    // The complement keeps built-in kinds apart from the codes 1 to 4: kind 7 becomes -8, and kind
    // 0 becomes -1.
    return ~kind;
}

CString Train::GetConsistKindText() const
{
    return GetConsistKindName(ClassifyConsist(), GetCarCount() >= 2);
}

CString GetConsistKindName(int code, bool plural)
{
    switch (code) {
    case 1: return "Freight";
    case 2: return "Passenger";
    case 3: return "Mixed";
    case 4: return "Switcher";
    default: break;
    }
    if (code >= 0)
        return CString();
    // Taking the complement again gives the kind back, so -8 is looked up as 7. Only these names
    // take the plural; the four fixed ones return earlier, unchanged.
    CString name = GetCarKindDisplayName(~code);
    if (plural)
        name += "s";
    return name;
}
