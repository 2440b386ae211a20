// A car's construction, its type link, class tests, stored fields and the
// undo record of its editable properties.
#include <cstdio>

#include "foundation/AppStrings.h"
#include "foundation/ModelServices.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/AarCodes.h"
#include "trains/Car.h"
#include "trains/CarKinds.h"
#include "trains/CarMgrEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"

CObj* Car::Clone()
{
    auto* copy = new Car(*this);
    // The copy remembers the car it was made from. CopyFrom keeps the receiver's own link, so
    // copying values between the two does not redirect it.
    copy->source = this;
    return copy;
}

void Car::CopyFrom(const CObj* other)
{
    // The cast gives null for a null pointer and for an object that is not a Car; both leave this
    // car unchanged.
    const auto* car = dynamic_cast<const Car*>(other);
    if (!car || car == this)
        return;
    CObj* keptSource = source;
    *this = *car;
    source = keptSource;
}

void Car::SetId(int newId, const IdRemap* oldToNew, const IdRemap* trackMap)
{
    RRObj::SetId(newId, oldToNew, trackMap);
    if (!trackMap)
        return;
    // Position and trigger refer to tracks by number and have to follow a renumbering. With a map
    // of 5 to 12, a position on track 5 goes to 12, while one on track 7, which the map does not
    // list, stays. Numbers below 1 name no track.
    for (TrkPos* p : {&m_pos, &m_trigger}) {
        if (p->GetTrackNumber() < 1)
            continue;
        if (auto it = trackMap->find(p->GetTrackNumber()); it != trackMap->end())
            p->SetTrackNumber(it->second);
    }
}

Car Car::FreshFor(Train* train)
{
    Car car;
    // The train has to be set first, since GetTracks and Reset both reach their owner through it.
    // Without a train the track list is null and the id is 0.
    car.m_train = train;
    Tracks* tracks = car.GetTracks();
    car.m_pos.SetTracks(tracks);
    car.m_trigger.SetTracks(tracks);
    car.Reset();
    return car;
}

Car Car::CarOfKind(Train* train, int kind)
{
    Car car = FreshFor(train);
    car.m_kind = kind;
    // The defaults of the kind come first, so the car has a size and colours at each early return
    // below. A linked type then replaces length and width.
    GetCarKindDefaults(kind, car.m_length, car.m_width, car.m_outline, car.m_fill);
    CarMgrEx* mgr = GetCarMgr();
    CarCollectionEx* coll = mgr ? mgr->FindCollectionByName("Default", true) : nullptr;
    if (!coll || !coll->EnsureLoaded(nullptr))
        return car;
    int index = -1;
    // Kind -1 takes the first type. Other kinds ask FindDefaultCartype, and failing that take the
    // first type whose AAR code gives the kind.
    if (kind == -1)
        index = 0;
    else if (!FindDefaultCartype(coll->GetFileTitle(), kind, index))
        index = coll->FindCartypeIndexByAarResource(kind);
    if (index < 0 || index >= coll->GetCount())
        return car;
    car.SetCollectionAndType(coll, index);
    car.TakeLinkedTypeSize();
    return car;
}

Car Car::CarOfType(Train* train, CarCollectionEx* coll, int typeIndex)
{
    Car car = FreshFor(train);
    car.SetCollectionAndType(coll, typeIndex);
    if (!car.IsLinked())
        return car;
    // The defaults depend on m_kind, so they are fetched after the link is made, unlike in
    // CarOfKind. TakeLinkedTypeSize must come last, or the defaults would overwrite the type's own
    // length and width.
    GetCarKindDefaults(car.m_kind, car.m_length, car.m_width, car.m_outline, car.m_fill);
    car.TakeLinkedTypeSize();
    return car;
}

void Car::TakeLinkedTypeSize()
{
    if (!IsLinked())
        return;
    CartypeEx& type = *GetCartype();
    m_length = type.length;
    m_width = type.width;
    // This names the type's load without marking the car as loaded; m_loaded stays as it was.
    m_loadName = type.GetLoad();
}

void Car::Reset()
{
    type = RRT_CAR;
    m_crashed = false;
    m_moved = 0;
    m_loaded = false;
    Trains* owner = m_train ? m_train->GetOwner() : nullptr;
    // Each reset draws a new number from the owner, so resetting a car already in use changes its
    // identity. The kind, the colours and m_pos are not touched by Reset.
    id = owner ? owner->NewCarId() : 0;
    m_typeIndex = -1;
    m_collection = nullptr;
    m_topImage.Discard();
    m_collFile.Empty();
    m_trigger.SetTrackNumber(0);
    m_length = 0;
    m_width = 0;
    m_loadName.Empty();
    m_tname.Empty();
    m_note.Empty();
    m_dest.Empty();
    m_propStr.Empty();
    m_aar.Empty();
    m_pjob.Empty();
    m_pjobTop.Empty();
}

CString Car::GetTypeAarCode() const
{
    if (IsLinked())
        return GetCartype()->aar;
    // Until it is linked, a car of a built-in kind answers for the default
    // collection's type of that kind.
    return m_kind >= 0 && m_kind < GetCarKindCount() ? AarCodeOfKind(m_kind) : CString();
}

int Car::GetAarResourceId() const
{
    return AarKindOfCode(GetTypeAarCode());
}

// The class of a car is its type's: the car's own AAR code only relabels it
// (an override must not turn a diesel into a steam engine or stop an engine
// from running).
bool Car::IsEngine() const
{
    return IsEngineCode(GetTypeAarCode());
}

bool Car::IsSteamEngine() const
{
    return IsSteamCode(GetTypeAarCode());
}

bool Car::IsDieselOrElectric() const
{
    return IsDieselOrElectricCode(GetTypeAarCode());
}

bool Car::IsTender() const
{
    return IsTenderCode(GetTypeAarCode());
}

bool Car::IsCaboose() const
{
    return IsCabooseCode(GetTypeAarCode());
}

bool Car::IsPassenger() const
{
    return IsPassengerCode(GetTypeAarCode());
}

bool Car::IsClosed() const
{
    return IsClosedCode(GetTypeAarCode());
}

bool Car::IsFreight() const
{
    return IsFreightCode(GetTypeAarCode());
}

bool Car::IsLoadable() const
{
    // Passenger is asked first, so a type whose code counts as both passenger and engine can be
    // loaded. The last test goes by the car's m_kind, not by the type's code.
    if (IsPassenger())
        return true;
    if (IsEngine())
        return false;
    return m_kind != CARKIND_TENDER && m_kind != CARKIND_CABOOSE;
}

Tracks* Car::GetTracks() const
{
    // A gap anywhere in the chain from train to layout gives null, and GetTrack then treats the
    // car as standing on no track.
    Trains* owner = m_train ? m_train->GetOwner() : nullptr;
    Layout* layout = owner ? owner->GetLayout() : nullptr;
    return layout ? &layout->GetTracks() : nullptr;
}

bool Car::IsOnTrack() const
{
    return GetTrack() != nullptr;
}

Track* Car::GetTrack() const
{
    Tracks* tracks = GetTracks();
    if (!tracks || tracks->GetTrackList().IsEmpty())
        return nullptr;
    return tracks->FindTrack(m_pos.GetTrackNumber());
}

int Car::GetTrackNumber() const
{
    // The track is looked up on each call, so when the number in m_pos finds no track the answer
    // is 0, although m_pos still holds the number.
    return IsOnTrack() ? m_pos.GetTrackNumber() : 0;
}

bool Car::StandsOn(int trackNumber) const
{
    return IsOnTrack() && m_pos.GetTrackNumber() == trackNumber;
}

bool Car::IsSpotted() const
{
    // Without this test an empty destination would match a track whose tag is empty.
    if (m_dest.IsEmpty())
        return false;
    const Track* t = GetTrack();
    return t && t->tag.CompareNoCase(m_dest) == 0;
}

bool Car::IsRearCar() const
{
    // Addresses are compared, not ids, so a copy of the rear car answers false.
    return m_train && m_train->GetCar(m_train->GetRearCarIndex()) == this;
}

CString Car::GetPositionText() const
{
    CString text;
    // A car on track 12, 340 from its start and heading to the start, gives "(12,340,1)".
    text.Format("(%d,%d,%d)", m_pos.GetTrackNumber(), m_pos.GetDistFromStart(),
                m_pos.IsHeadingToStart() ? 1 : 0);
    return text;
}

void Car::SetLoad(bool loaded, const CString& name)
{
    const CString given = name.CompareNoCase(AppStrings::NoneEntryText) == 0 ? CString() : name;
    // A different name counts as a change only when the car is to be loaded. Naming a load on a
    // car that is and stays empty stores the name and drops the top picture, but sends no report.
    bool changed = loaded && given.CompareNoCase(m_loadName) != 0;
    if (loaded != m_loaded || changed) {
        m_topImage.Discard();
        changed = true;
    }
    m_loaded = loaded;
    // An empty name keeps the old one, so a car unloaded without a name still knows what it
    // carried.
    if (!given.IsEmpty()) {
        m_loadName = given;
        m_topImage.Discard();
    }
    if (changed && m_train)
        GetModelServices().OnCarReportChange(this, 8);
}

bool Car::HasLoadName() const
{
    // The name "MT", in upper or lower case, counts as having no load.
    return !m_loadName.IsEmpty() && m_loadName.CompareNoCase("MT") != 0;
}

void CarState::Capture(Car& car)
{
    carNumber = car.id;
    fill = car.GetFill();
    len = car.GetLength();
    wid = car.GetWidth();
    label = car.GetLabel(true);
    loaded = car.IsLoaded();
    loadName = car.GetLoadName();
    note = car.GetNote();
    dest = car.GetDest();
    propStr = car.GetPropStr();
    excluded = car.IsExcludedFromOps();
    aar = car.GetAarOverride();
    pjob = car.GetPaintJob(false);
    pjobTop = car.GetPaintJob(true);
}

// carNumber is not applied; it tells the caller which car the state belongs to. The load goes
// through SetLoad, so a change of it also drops the top picture and is reported.
void CarState::ApplyTo(Car& car) const
{
    car.SetFill(fill);
    car.SetLength(len);
    car.SetWidth(wid);
    car.SetLabel(label);
    car.SetLoad(loaded, loadName);
    car.SetNote(note);
    car.SetDest(dest);
    car.SetPropStr(propStr);
    car.SetAarOverride(aar);
    car.SetPaintJob(pjob, false);
    car.SetPaintJob(pjobTop, true);
    car.SetExcludedFromOps(excluded);
}

bool CarState::operator==(const CarState& o) const
{
    // carNumber is left out, so equal properties on two different cars compare as equal. A new
    // property has to be added to Capture, ApplyTo and this test together, or a change to it would
    // go unnoticed.
    return fill == o.fill && len == o.len && wid == o.wid && label == o.label &&
           loadName == o.loadName && loaded == o.loaded && note == o.note && dest == o.dest &&
           propStr == o.propStr && aar == o.aar && pjob == o.pjob && pjobTop == o.pjobTop &&
           excluded == o.excluded;
}
