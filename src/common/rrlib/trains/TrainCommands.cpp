// The commands that panels, the document and scripts give a running train:
// cutting it in two, turning it round where it stands, the horn, whether
// it stopped a short while ago, and keeping its run state for undo.
#include <algorithm>
#include <ctime>

#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "ops/CarReportMgr.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "track/LayoutLinks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/TrainHorn.h"
#include "trains/Trains.h"

namespace {

// Moves the front car of the train ahead by the distance, only when it can
// go the whole way; the train is then re-spaced behind it.
bool PushFrontAhead(Train& train, int distance)
{
    Car* front = train.GetCar(train.GetFrontCarIndex());
    if (!front || !front->IsOnTrack())
        return false;
    // Asked with the car, so that it keeps half its length off a dead end.
    TrkPos probe = front->GetPos();
    bool stopped = false;
    if (probe.Move(distance, TRK_CROSS_PLAIN, &stopped, front) < distance || stopped)
        return false;
    front->SetPosition(probe, true);
    return true;
}

// Names that coupling hid ("__" and the name) show again.
void UnhideTrainNames(Train& train)
{
    for (Car& c : train.GetCars())
        if (StrStartsWith(c.GetTrainName(), "__"))
            c.SetTrainName(c.GetTrainName().Mid(2));
}

} // namespace

void Train::Uncouple(int k, bool separate)
{
    const int count = GetCarCount();
    if (count < 2 || k < 0 || k >= count || !m_owner)
        return;
    // The rear part: cars k and after, or of a reversed train cars 0 to k.
    // A cut that takes every car would only rename the train.
    const int taken = m_rev ? k + 1 : count - k;
    if (taken <= 0 || taken >= count)
        return;
    Trains& trains = *m_owner;
    for (Car& c : m_cars)
        c.SetCrashed(false);
    const int selected = trains.GetSelectedIndex();
    NotifyRecorder(5, k);
    if (GetSettings().GetBool(SettingNo::OtherSounds))
        GetModelServices().PlayNamedSound("IDR_UNCOUPLE_WAVE");

    Train* part = SplitOff(k);
    if (!part)
        return;
    trains.SelectTrain(part);
    InvalidateEngineCache();
    part->InvalidateEngineCache();
    const bool purge = SplitLinkTrainTwin(*this, *part);

    if (HasEngine() || !part->HasEngine()) {
        trains.SelectTrainByIndex(selected, true);
    } else {
        // The engine went with the rear part: the front part rolls to a stop
        // and the engine's train takes the sounds.
        m_dspeed = 0;
        ApplySpeed();
        trains.SelectTrain(part);
        part->ApplyEngineSounds(CaptureEngineSounds());
    }
    NormalizeEngineFacing();
    part->NormalizeEngineFacing();

    for (const EngineSoundRecord& r : m_engineSounds) {
        if (r.engineId < 0)
            continue;
        if (FindCarIndexById(r.engineId) >= 0)
            ApplyEngineSounds(r);
        else if (part->FindCarIndexById(r.engineId) >= 0)
            part->ApplyEngineSounds(r);
    }
    m_engineSounds.clear();
    UnhideTrainNames(*this);
    UnhideTrainNames(*part);
    if (Layout* layout = trains.GetLayout())
        layout->GetScripts().GetLinks().RebindByEngine(*this, *part);

    if (separate) {
        const int gap = GetSettings().GetInt(SettingNo::UncoupleGap);
        Train* moved = this;
        if (!PushFrontAhead(*this, gap)) {
            part->Reverse();
            moved = PushFrontAhead(*part, gap) ? part : nullptr;
        }
        if (moved)
            moved->ArrangeCars(false);
    }

    trains.ReportChange(CRC_UNCOUPLED, this);
    trains.ReportChange(CRC_UNCOUPLED, part);
    if (purge)
        trains.PurgeDeadTrains();
}

int Train::UncoupleBetweenCars(const UncouplePair& pair)
{
    const int a = FindCarIndexById(pair.carA);
    const int b = FindCarIndexById(pair.carB);
    if (a < 0 || b < 0 || a == b)
        return b;
    Uncouple(m_rev ? std::min(a, b) : std::max(a, b), true);
    return 0;
}

bool Train::GetUncouplePair(UncouplePair& out, int k) const
{
    if (k == -1)
        k = m_uncoupleMarker;
    const int count = GetCarCount();
    if (count < 2 || k <= 0 || k >= count)
        return false;
    out.train = id;
    out.carA = m_cars[k - 1].id;
    out.carB = m_cars[k].id;
    return true;
}

void Train::UncoupleAtSelection()
{
    const int count = GetCarCount();
    if (count < 2)
        return;
    const int n = m_selCarNo;
    DeselectAllCars();
    Uncouple(std::min(std::max(n, 0), count - 2), true);
}

void Train::Flip()
{
    Car* front = GetCar(GetFrontCarIndex());
    Car* rear = GetCar(GetRearCarIndex());
    if (!front || !rear)
        return;
    TrkPos spot = front->GetPos();
    spot.FlipHeading();
    rear->SetPosition(spot, true);
    ArrangeCars(true);
    // Every car is drawn anew the other way round.
    if (m_owner)
        m_owner->SetRedrawRequest(true);
}

bool Train::HornTimer(const CString& argument)
{
    StartHornTimer(StrToInt(argument));
    PlayTrainHorn(m_hornType, m_hornPath);
    return true;
}

bool Train::IsRecentlyStopped() const
{
    if (m_dspeed != 0 || m_stopTime == 0)
        return false;
    const int64_t elapsed = static_cast<int64_t>(std::time(nullptr)) - m_stopTime;
    return elapsed < GetSettings().GetInt(SettingNo::IdleTimeSecs);
}

void Train::SaveRunState()
{
    if (m_cars.empty())
        return;
    m_savedFront = m_cars[GetFrontCarIndex()].GetPos();
    m_savedRear = m_cars[GetRearCarIndex()].GetPos();
    m_savedMover = m_mover;
    m_savedValid = true;
}

void Train::RestoreRunState()
{
    if (m_savedValid && !m_cars.empty()) {
        m_cars[GetFrontCarIndex()].SetPosition(m_savedFront, true);
        m_cars[GetRearCarIndex()].SetPosition(m_savedRear, true);
        m_mover = m_savedMover;
    }
    m_savedValid = false;
}

void Train::ApplyEngineSounds(const EngineSoundRecord& record)
{
    m_hornType = record.hornType;
    m_hornPath = record.hornPath;
    m_chuff = record.chuff;
}

void Trains::NormalizeAllEngineFacing()
{
    for (int i = 0; i < GetCount(); ++i)
        if (Train* t = GetTrainAt(i); t && !(t->flags & TRNF_EMPTIED))
            t->NormalizeEngineFacing();
}
