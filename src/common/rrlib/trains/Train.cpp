#include "trains/Train.h"

#include <locale>
#include <sstream>

#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "track/Layout.h"
#include "track/TrkPos.h"
#include "trains/Trains.h"
#include "foundation/TextForms.h"

VM_IMPLEMENT_RUNTIME_CLASS(Train, RRObj)

namespace {

const char* const kGeneratedNames[] = {
    "Diesel", "Steam", "Electric", "Boxcar", "Reefer", "Hopper", "Tankcar", "Gondola",
    "Flatcar", "Stockcar", "Passenger", "Caboose", "Freight", "Mixed", "Switcher",
};

bool IsEngineSoundWord(const CString& text)
{
    return text.CompareNoCase("Steam") == 0 || text.CompareNoCase("Diesel") == 0;
}

} // namespace

bool IsGeneratedTrainName(const CString& name)
{
    for (const char* word : kGeneratedNames)
        if (StrStartsWith(name, word, true))
            return true;
    return false;
}

CString GetSoundsFolder()
{
    return GetAppDataFolder() + "/Sounds";
}

Train::Train(const Train& other)
    : RRObj(other), m_owner(other.m_owner), m_cars(other.m_cars), m_dspeed(other.m_dspeed),
      m_rev(other.m_rev), m_hornType(other.m_hornType), m_hornPath(other.m_hornPath),
      m_chuff(other.m_chuff), m_propStr(other.m_propStr), m_selCarNo(other.m_selCarNo),
      m_script(other.m_script), m_mover(other.m_mover), m_stationTracker(other.m_stationTracker),
      m_prevBounds(other.m_prevBounds), m_distanceRun(other.m_distanceRun),
      m_resumeSpeed(other.m_resumeSpeed), m_stopTime(other.m_stopTime),
      m_engineSounds(other.m_engineSounds)
{
    for (Car& c : m_cars)
        c.SetTrain(this);
}

Train* Train::TrainCopy(const Train& other)
{
    return new Train(other);
}

Car* Train::GetCar(int index)
{
    return index >= 0 && index < GetCarCount() ? &m_cars[index] : nullptr;
}

const Car* Train::GetCar(int index) const
{
    return index >= 0 && index < GetCarCount() ? &m_cars[index] : nullptr;
}

Car& Train::AddCar(const Car& car)
{
    m_cars.push_back(car);
    // The vector may have moved every car.
    for (Car& c : m_cars)
        c.SetTrain(this);
    return m_cars.back();
}

int Train::GetFrontCarIndex() const
{
    return m_rev && !m_cars.empty() ? GetCarCount() - 1 : 0;
}

int Train::GetRearCarIndex() const
{
    return m_rev || m_cars.empty() ? 0 : GetCarCount() - 1;
}

int Train::GetLeadEngineId() const
{
    // Kinds 0 and 1 are the diesel and steam engines.
    for (const Car& c : m_cars)
        if (c.GetKind() == 0 || c.GetKind() == 1)
            return c.id;
    return -1;
}

CString Train::GetDisplayName() const
{
    CString name = GetName();
    if (name.IsEmpty())
        name.Format("Train %d", id);
    return name;
}

CString Train::GetConsistKindText() const
{
    return CString();
}

TScript* Train::GetScript() const
{
    Layout* layout = m_owner ? m_owner->GetLayout() : nullptr;
    return layout ? layout->GetScripts().FindScriptOfTrain(this) : nullptr;
}

bool Train::HasScript() const
{
    const TScript* s = GetScript();
    return s && !s->text.IsEmpty();
}

bool Train::HasCarOnTrack(int trackNumber) const
{
    for (const Car& c : m_cars)
        if (c.GetPos().GetTrackNumber() == trackNumber)
            return true;
    return false;
}

void Train::CollectCars(std::set<Car*>& out, bool loadableOnly)
{
    for (Car& c : m_cars)
        if (!loadableOnly || !c.IsExcludedFromOps())
            out.insert(&c);
}

int Train::GetCarFlagState(uint32_t mask) const
{
    int with = 0;
    for (const Car& c : m_cars)
        if ((c.flags & mask) == mask)
            ++with;
    if (with == 0)
        return 0;
    return with == GetCarCount() ? 1 : -1;
}

void Train::Reverse()
{
    NotifyRecorder(m_rev ? 1 : 2);
    for (Car& c : m_cars)
        c.GetPos().FlipHeading();
    m_rev = !m_rev;
}

CString Train::GetName() const
{
    for (const Car& c : m_cars)
        if (!c.GetTrainName().IsEmpty())
            return c.GetTrainName();
    return CString();
}

void Train::SetName(const CString& name)
{
    for (Car& c : m_cars)
        c.SetTrainName(name);
}

void Train::ExchangeXml(QXElement& elem, bool load)
{
    ResetRememberedTrainName();
    RRObj::ExchangeXml(elem, load);
    if (!load) {
        elem.AddAttr("dspeed", DoubleToStr(m_dspeed));
        if (m_rev)
            elem.AddAttr("rev", "1");
        elem.AddAttr("horntype", IntToStr(m_hornType));
        if (!m_hornPath.IsEmpty()) {
            CString rel = MakeRelativePath(GetSoundsFolder() + "/", m_hornPath);
            if (rel.IsEmpty())
                rel = m_hornPath;
            rel.Replace("/", "\\");
            rel.MakeLower();
            elem.AddAttr("hornpath", rel);
        }
        if (!m_chuff.IsEmpty() && !IsEngineSoundWord(m_chuff))
            elem.AddAttr("chuff", m_chuff);
        if (!m_propStr.IsEmpty())
            elem.AddAttr("prop_str", m_propStr);
        if (m_selCarNo >= 0)
            elem.AddAttr("selcarno", IntToStr(m_selCarNo));
        ExchangeXmlCars(elem, false);
        return;
    }
    CString name = elem.GetAttr("name");
    if (!name.IsEmpty() && IsGeneratedTrainName(name))
        name.Empty();
    m_dspeed = StrToDouble(elem.GetAttr("dspeed"));
    const CString sel = elem.GetAttr("selcarno");
    m_selCarNo = sel.IsEmpty() ? -1 : StrToInt(sel);
    m_rev = elem.GetAttr("rev") == "1";
    m_script = StrToInt(elem.GetAttr("script"));
    m_hornType = StrToInt(elem.GetAttr("horntype"));
    m_hornPath.Empty();
    if (const CString horn = elem.GetAttr("hornpath"); !horn.IsEmpty())
        m_hornPath = MakeAbsolutePath(GetSoundsFolder() + "/", FromStoredPath(horn), true);
    m_chuff = elem.GetAttr("chuff");
    if (IsEngineSoundWord(m_chuff))
        m_chuff.Empty();
    m_propStr = elem.GetAttr("prop_str");
    ExchangeXmlCars(elem, true);
    if (!name.IsEmpty())
        SetName(name);
}

void Train::ExchangeXmlCars(QXElement& trainElement, bool load)
{
    if (!load) {
        QXElement cars("cars", CString());
        for (Car& c : m_cars) {
            QXElement one("car", CString());
            c.ExchangeXml(one, false);
            cars.AddChildCopy(one);
        }
        trainElement.AddChildCopy(cars);
        return;
    }
    const QXElement* cars = nullptr;
    for (const QXElement* child : trainElement.m_children)
        if (child && child->GetName() == "cars") {
            cars = child;
            break;
        }
    if (!cars)
        return;
    Tracks* tracks = m_owner && m_owner->GetLayout() ? &m_owner->GetLayout()->GetTracks() : nullptr;
    m_cars.reserve(m_cars.size() + cars->m_children.size());
    for (QXElement* child : cars->m_children) {
        if (!child)
            continue;
        Car car;
        car.SetTrain(this);
        car.ExchangeXml(*child, true);
        car.GetPos().SetTracks(tracks);
        car.GetTrigger().SetTracks(tracks);
        AddCar(car);
    }
}
