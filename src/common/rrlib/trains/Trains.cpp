#include "trains/Trains.h"

#include <memory>

#include "foundation/ModelServices.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "trains/Car.h"
#include "trains/Train.h"

Train* Trains::GetTrainAt(int index) const
{
    // Nearly every train is exactly a Train: no walk of the class tree for those.
    return ObjCast<Train, Train>(m_trains.GetAt(index));
}

Train* Trains::FindTrain(int number) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i); t && t->id == number)
            return t;
    return nullptr;
}

void Trains::SetRedrawRequest(bool on)
{
    m_redrawRequest = on;
    if (on)
        GetModelServices().WakeHeartbeat();
}

int Trains::AddTrain(Train* train)
{
    if (!train)
        return -1;
    train->SetOwner(this);
    m_trains.Add(train);
    m_trains.GetNumberSet().Add(train->id);
    for (const Car& c : train->GetCars())
        m_carIds.Add(c.id);
    return GetCount() - 1;
}

void Trains::Clear()
{
    m_trains.DeleteAll();
    m_trains.GetNumberSet().Clear();
    m_carIds.Clear();
    // An index into an empty list would select whatever train comes first.
    m_selNo = -1;
}

void Trains::CopyFrom(const Trains& other)
{
    Clear();
    m_owner = other.m_owner;
    m_selNo = other.m_selNo;
    m_savedPos = other.m_savedPos;
    m_redrawRequest = other.m_redrawRequest;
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

void Trains::MarkCarId(int carNumber, bool add)
{
    if (add)
        m_carIds.Add(carNumber);
    else
        m_carIds.Remove(carNumber);
}

QXElement& Trains::WriteXml(QXElement& out, const CString& tag)
{
    out.CopyFrom(QXElement(tag, CString()));
    if (m_selNo != -1)
        out.AddAttr("selno", IntToStr(m_selNo));
    m_savedPos.ExchangeXml(out, false);
    // Empty trains are left out, not deleted: a snapshot or a save must not
    // change the layout.
    for (int i = 0; i < GetCount(); ++i) {
        Train* t = GetTrainAt(i);
        if (!t || (t->flags & TRNF_EMPTIED) || t->IsEmpty())
            continue;
        CString name = t->GetTypeName();
        name.MakeLower();
        auto* child = new QXElement(name, "");
        t->ExchangeXml(*child, false);
        out.AddChild(child);
    }
    return out;
}

void Trains::ReadXml(QXElement& elem)
{
    m_savedPos.ExchangeXml(elem, true);
    // Cars and trains made while reading take the numbers stored with them,
    // so both sets hand out 0 meanwhile. The trains are made here, on this
    // collection, so that a copy of a layout's trains read elsewhere takes
    // no numbers from the layout's own.
    IdSet& trainIds = GetTrainIds();
    struct Thaw {
        IdSet& cars;
        IdSet& trains;
        ~Thaw()
        {
            cars.SetFrozen(false);
            trains.SetFrozen(false);
        }
    } thaw{m_carIds, trainIds};
    m_carIds.SetFrozen(true);
    trainIds.SetFrozen(true);
    const int before = GetCount();
    try {
        for (QXElement* child : elem.m_children) {
            if (!child || StrToInt(child->GetAttr("t")) != RRT_TRN)
                continue;
            auto train = std::make_unique<Train>(this);
            train->ExchangeXml(*child, true);
            if (trainIds.Contains(train->id)) {
                trainIds.SetFrozen(false);
                train->id = m_trains.NextFreeId();
                trainIds.SetFrozen(true);
            }
            trainIds.Add(train->id);
            m_trains.Add(train.release());
        }
    } catch (...) {
        // A refused value leaves the collection as it was.
        for (int i = GetCount() - 1; i >= before; --i) {
            CObj* obj = m_trains.GetAt(i);
            m_trains.RemoveAt(i);
            delete obj;
        }
        m_trains.RebuildIndex();
        m_carIds.SetFrozen(false);
        RebuildCarIdSet();
        throw;
    }
    m_carIds.SetFrozen(false);
    RebuildCarIdSet();
    const CString sel = elem.GetAttr("selno");
    m_selNo = sel.IsEmpty() ? -1 : StrToInt(sel);
}
