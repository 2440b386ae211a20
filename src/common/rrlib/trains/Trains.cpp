#include "trains/Trains.h"

#include <algorithm>

#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "trains/Car.h"
#include "trains/Train.h"

namespace {

const char* const kCarFilterWords[] = {
    "loadable", "loaded", "unloaded", "XO", "spotted", "unspotted", "freight", "passenger",
};

} // namespace

bool IsCarFilterWord(const CString& text)
{
    for (const char* w : kCarFilterWords)
        if (text.CompareNoCase(w) == 0)
            return true;
    return false;
}

Train* Trains::GetTrainAt(int index) const
{
    return dynamic_cast<Train*>(m_trains.GetAt(index));
}

Train* Trains::FindTrain(int number) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i); t && t->id == number)
            return t;
    return nullptr;
}

void Trains::AddTrain(Train* train)
{
    if (!train)
        return;
    train->SetOwner(this);
    m_trains.Add(train);
    m_trains.GetNumberSet().Add(train->id);
    for (const Car& c : train->GetCars())
        m_carIds.Add(c.id);
}

void Trains::RemoveTrain(Train* train, bool destroy, bool /*withLinkedTwin*/)
{
    const int index = m_trains.IndexOf(train);
    if (index < 0)
        return;
    const Train* selected = GetSelectedTrain();
    const int selectedNumber = selected ? selected->id : 0;
    m_trains.RemoveAt(index);
    m_trains.RebuildIndex();
    for (const Car& c : train->GetCars())
        m_carIds.Remove(c.id);
    m_selNo = -1;
    if (selectedNumber != 0 && selected != train)
        for (int i = 0; i < GetCount(); ++i)
            if (GetTrainAt(i)->id == selectedNumber)
                m_selNo = i;
    if (destroy)
        delete train;
}

void Trains::Clear()
{
    m_trains.DeleteAll();
    m_trains.GetNumberSet().Clear();
    m_carIds.Clear();
}

void Trains::CopyFrom(const Trains& other)
{
    Clear();
    m_owner = other.m_owner;
    m_selNo = other.m_selNo;
    m_savedPos = other.m_savedPos;
    for (int i = 0; i < other.GetCount(); ++i)
        if (const Train* t = other.GetTrainAt(i))
            AddTrain(Train::TrainCopy(*t));
}

Train* Trains::GetSelectedTrain() const
{
    if (m_selNo < 0 || m_selNo >= GetCount())
        return nullptr;
    return GetTrainAt(m_selNo);
}

void Trains::SelectTrain(const Train* train)
{
    m_selNo = train ? m_trains.IndexOf(train) : -1;
}

Train* Trains::FindTrainOnTrack(int trackNumber) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i); t && t->HasCarOnTrack(trackNumber))
            return t;
    return nullptr;
}

int Trains::HitTest(const CPoint& pt, int tolerance, int& carIndex) const
{
    if (tolerance <= 0)
        tolerance = 25;
    // The exact hit over the outlines wins over a near one.
    int nearTrain = -1, nearCar = -1;
    for (int i = 0; i < GetCount(); ++i) {
        const Train* t = GetTrainAt(i);
        if (!t)
            continue;
        for (int c = 0; c < t->GetCarCount(); ++c) {
            const CRect& r = t->GetCars()[c].rect;
            if (r.IsRectEmpty())
                continue;
            if (r.PtInRect(pt)) {
                carIndex = c;
                return i;
            }
            CRect wide = r;
            wide.InflateRect(tolerance, tolerance);
            if (nearTrain < 0 && wide.PtInRect(pt)) {
                nearTrain = i;
                nearCar = c;
            }
        }
    }
    carIndex = nearCar;
    return nearTrain;
}

void Trains::CollectCars(std::set<Car*>& out, bool loadableOnly, bool notExcluded)
{
    for (int i = 0; i < GetCount(); ++i) {
        Train* t = GetTrainAt(i);
        if (!t || (t->flags & TRNF_EMPTIED))
            continue;
        for (Car& c : t->GetCars())
            if (!(notExcluded && c.IsExcludedFromOps()))
                out.insert(&c);
        (void)loadableOnly; // what can be loaded is known to the car types
    }
}

void Trains::CollectCarsMatching(std::set<Car*>& out, const CString& word)
{
    for (int i = 0; i < GetCount(); ++i) {
        Train* t = GetTrainAt(i);
        if (!t || (t->flags & TRNF_EMPTIED))
            continue;
        for (Car& c : t->GetCars()) {
            bool match = false;
            if (word.CompareNoCase("loaded") == 0)
                match = c.IsLoaded();
            else if (word.CompareNoCase("unloaded") == 0)
                match = !c.IsLoaded();
            else if (word.CompareNoCase("XO") == 0)
                match = c.IsExcludedFromOps();
            if (match)
                out.insert(&c);
        }
    }
}

bool Trains::ListUsedCollections(std::vector<CString>& out) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const Train* t = GetTrainAt(i);
        if (!t)
            continue;
        for (const Car& c : t->GetCars()) {
            const CString& name = c.GetCollectionName();
            if (name.IsEmpty())
                continue;
            if (std::none_of(out.begin(), out.end(),
                             [&](const CString& s) { return s.CompareNoCase(name) == 0; }))
                out.push_back(name);
        }
    }
    return !out.empty();
}

void Trains::MarkCarId(int carNumber, bool add)
{
    if (add)
        m_carIds.Add(carNumber);
    else
        m_carIds.Remove(carNumber);
}

void Trains::RebuildCarIdSet()
{
    m_carIds.Clear();
    for (int i = 0; i < GetCount(); ++i)
        if (const Train* t = GetTrainAt(i))
            for (const Car& c : t->GetCars())
                m_carIds.Add(c.id);
}

void Trains::EnsureUniqueTrainId(Train* train)
{
    if (!train)
        return;
    for (int i = 0; i < GetCount(); ++i) {
        const Train* other = GetTrainAt(i);
        if (other && other != train && other->id == train->id) {
            // Not yet listed, the train just takes the number.
            const int fresh = m_trains.GetNumberSet().NextFreeId();
            if (!m_trains.Renumber(train, fresh))
                train->id = fresh;
            break;
        }
    }
    m_trains.GetNumberSet().Add(train->id);
}

bool Trains::FixDuplicateNumbers()
{
    bool changed = false;
    IdSet& trainIds = m_trains.GetNumberSet();
    trainIds.Clear();
    for (int i = 0; i < GetCount(); ++i)
        if (const Train* t = GetTrainAt(i))
            trainIds.Add(t->id);
    std::set<int> seen;
    for (int i = 0; i < GetCount(); ++i) {
        Train* t = GetTrainAt(i);
        if (!t)
            continue;
        if (!seen.insert(t->id).second) {
            m_trains.Renumber(t, trainIds.NextFreeId());
            seen.insert(t->id);
            changed = true;
        }
    }
    RebuildCarIdSet();
    std::set<int> seenCars;
    for (int i = 0; i < GetCount(); ++i) {
        Train* t = GetTrainAt(i);
        if (!t)
            continue;
        for (Car& c : t->GetCars()) {
            if (c.id <= 0 || !seenCars.insert(c.id).second) {
                c.id = m_carIds.NextFreeId();
                seenCars.insert(c.id);
                changed = true;
            }
        }
    }
    return changed;
}

QXElement& Trains::WriteXml(QXElement& out, const CString& tag)
{
    out.CopyFrom(QXElement(tag, CString()));
    if (m_selNo != -1)
        out.AddAttr("selno", IntToStr(m_selNo));
    m_savedPos.ExchangeXml(out, false);
    m_trains.ExchangeXml(m_owner, out, false, nullptr);
    return out;
}

void Trains::ReadXml(QXElement& elem)
{
    m_savedPos.ExchangeXml(elem, true);
    m_carIds.SetFrozen(true);
    const int before = GetCount();
    m_trains.ExchangeXml(m_owner, elem, true, nullptr);
    m_carIds.SetFrozen(false);
    for (int i = before; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i))
            t->SetOwner(this);
    m_trains.RebuildIndex();
    RebuildCarIdSet();
    const CString sel = elem.GetAttr("selno");
    m_selNo = sel.IsEmpty() ? -1 : StrToInt(sel);
}
