/*
 * Keeps a train's list of cars, answers questions about them and stores the train as an XML
 * element. ExchangeXml serves both directions, chosen by its load flag, and leaves the cars to
 * ExchangeXmlCars. On loading, the order matters: the cars are read first, then the engine cache
 * is dropped, and the name is set last. Car pointers and references handed out point into m_cars,
 * so they must not be kept while cars are added.
 */
#include "trains/Train.h"

#include <locale>
#include <sstream>

#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "track/Layout.h"
#include "track/TrkPos.h"
#include "trains/Trains.h"

VM_IMPLEMENT_RUNTIME_CLASS(Train, RRObj)

namespace {

bool IsEngineSoundWord(const CString& text)
{
    return text.CompareNoCase("Steam") == 0 || text.CompareNoCase("Diesel") == 0;
}

} // namespace

// Only the beginning has to match, so a kind name followed by a number or other text also counts
// as generated.
bool IsGeneratedTrainName(const CString& name)
{
    // The singular names of the consist codes -12..-1 and 1..4.
    for (int code = -12; code <= 4; ++code)
        if (code != 0 && StrStartsWith(name, GetConsistKindName(code, false), true))
            return true;
    return false;
}

CString GetSoundsFolder()
{
    return GetAppDataFolder() + "/Sounds";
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
    return m_cars[AppendCar(car)];
}

// The script is looked up through the owner's layout on each call; a train without an owner or
// layout has none.
TScript* Train::GetScript() const
{
    Layout* layout = m_owner ? m_owner->GetLayout() : nullptr;
    return layout ? layout->GetScripts().FindScriptOfTrain(this) : nullptr;
}

bool Train::HasScript() const
{
    // A script whose text is empty counts as no script.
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

// Adds to the set without clearing it, so the cars of several trains can be gathered by repeated
// calls.
void Train::CollectCars(std::set<Car*>& out, bool loadableOnly)
{
    for (Car& c : m_cars)
        if (!loadableOnly || !c.IsExcludedFromOps())
            out.insert(&c);
}

// Answers 1 when all cars have every bit of the mask, 0 when none has and -1 when only some do:
// two of three cars give -1. An empty train gives 0, because that test comes first.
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
    // Must come before the flip, since the code sent depends on the old direction: 2 on going into
    // reverse, 1 on coming out of it. The cars keep their order in the list; just their headings
    // turn.
    NotifyRecorder(m_rev ? 1 : 2);
    for (Car& c : m_cars)
        c.GetPos().FlipHeading();
    m_rev = !m_rev;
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
            // Stored relative to the sounds folder so that the file does not depend on where that
            // folder lies; when no relative form results, the full path is written.
            CString rel = MakeRelativePath(GetSoundsFolder() + "/", m_hornPath);
            if (rel.IsEmpty())
                rel = m_hornPath;
            // Kept as spelled: this system's file names are told apart by case.
            rel.Replace("/", "\\");
            elem.AddAttr("hornpath", rel);
        }
        if (!m_chuff.IsEmpty() && !IsEngineSoundWord(m_chuff))
            elem.AddAttr("chuff", m_chuff);
        if (!m_propStr.IsEmpty())
            elem.AddAttr("prop_str", m_propStr);
        if (m_selCarNo >= 0)
            elem.AddAttr("selcarno", IntToStr(m_selCarNo));
        // Without an engine no car writes the name, so the train does.
        if (!HasEngine())
            if (const CString name = GetName(); !name.IsEmpty())
                elem.AddAttr("name", name);
        ExchangeXmlCars(elem, false);
        return;
    }
    // Generated names are dropped here, so the SetName at the end runs only for a name of the
    // train's own.
    CString name = elem.GetAttr("name");
    if (!name.IsEmpty() && IsGeneratedTrainName(name))
        name.Empty();
    m_dspeed = StrToDouble(elem.GetAttr("dspeed"));
    const CString sel = elem.GetAttr("selcarno");
    // A missing attribute must become -1, since saving leaves out negative numbers and writes 0 as
    // a valid one.
    m_selCarNo = sel.IsEmpty() ? -1 : StrToInt(sel);
    m_rev = elem.GetAttr("rev") == "1";
    m_script = StrToInt(elem.GetAttr("script"));
    m_hornType = StrToInt(elem.GetAttr("horntype"));
    m_hornPath.Empty();
    if (const CString horn = elem.GetAttr("hornpath"); !horn.IsEmpty())
        m_hornPath = MakeAbsolutePath(GetSoundsFolder() + "/", FromStoredPath(horn), true);
    m_chuff = elem.GetAttr("chuff");
    // Saving skips these words too, so a file that holds one loads as if it had no chuff.
    if (IsEngineSoundWord(m_chuff))
        m_chuff.Empty();
    m_propStr = elem.GetAttr("prop_str");
    ExchangeXmlCars(elem, true);
    InvalidateEngineCache();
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
    // Only the first "cars" child is read; without one the train's list stays as it is.
    const QXElement* cars = nullptr;
    for (const QXElement* child : trainElement.m_children)
        if (child && child->GetName() == "cars") {
            cars = child;
            break;
        }
    if (!cars)
        return;
    Tracks* tracks = m_owner && m_owner->GetLayout() ? &m_owner->GetLayout()->GetTracks() : nullptr;
    // Loaded cars are added behind those already in the list, which is not cleared here.
    m_cars.reserve(m_cars.size() + cars->m_children.size());
    for (QXElement* child : cars->m_children) {
        if (!child)
            continue;
        Car car = Car::CarOfKind(this, -1);
        car.ExchangeXml(*child, true);
        // The position and the trigger each need the layout's tracks set before the car is added;
        // without an owner or layout both get null.
        car.GetPos().SetTracks(tracks);
        car.GetTrigger().SetTracks(tracks);
        AddCar(car);
    }
}
