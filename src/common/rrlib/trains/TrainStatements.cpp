// What a train does with the statements of its script (direction, speed,
// stop, uncoupling, loads, the horn), the look-ups by name that they use,
// and the user's train actions handed to the script recorder.
#include "trains/TrainStatements.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "Services.h"
#include "foundation/ModelServices.h"
#include "foundation/StringHelpers.h"
#include "script/RecorderAction.h"
#include "script/ScrStatement.h"
#include "script/ScriptErrors.h"
#include "track/LayoutUnits.h"
#include "track/Track.h"
#include "trains/AarCodes.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"
#include "trains/LoadManager.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

constexpr const char* kBlanks = " \t\r\n";

// The text, blanks around it ignored, read whole as a number; an integer
// keeps its exact value, a real number is cut toward zero. None when
// anything else is left over.
std::optional<long long> ParseWholeNumber(const CString& text)
{
    int32_t whole = 0;
    // Tried before the real number so that an integer does not pass through a double.
    if (ParseLongStrict(text, whole))
        return whole;
    double real = 0;
    // Infinity and NaN are refused because casting them to an integer is undefined. The clamp
    // keeps the result within 32 bits, so callers may narrow it to int: -2.9 gives -2, and a real
    // value of 3000000000 gives 2147483647.
    if (ParseDoubleStrict(text, real) && std::isfinite(real))
        return static_cast<long long>(std::clamp(std::trunc(real), -2147483648.0, 2147483647.0));
    return std::nullopt;
}

// The next word from pos, which moves past it; empty at the end.
CString NextWord(const CString& text, int& pos)
{
    // The position must not be negative, as it is cast to size_t. From position 3 of "CAR  12
    // coal" this returns "12" and leaves pos at 7, on the blank behind the word, which the next
    // call skips.
    const std::string_view s(text.c_str(), static_cast<size_t>(text.GetLength()));
    size_t start = s.find_first_not_of(kBlanks, static_cast<size_t>(pos));
    if (start == std::string::npos) {
        pos = text.GetLength();
        return CString();
    }
    size_t end = s.find_first_of(kBlanks, start);
    if (end == std::string::npos)
        end = s.size();
    pos = static_cast<int>(end);
    return CString(s.substr(start, end - start));
}

} // namespace

// --- look-ups

Car* Trains::FindCarById(int carNumber) const
{
    for (int i = 0; i < GetCount(); ++i) {
        Train* t = GetTrainAt(i);
        // Emptied trains stay in the list until they are purged, so they are passed over here.
        if (!t || (t->flags & TRNF_EMPTIED))
            continue;
        if (const int k = t->FindCarIndexById(carNumber); k >= 0)
            return t->GetCar(k);
    }
    return nullptr;
}

// Not symmetric: this car's load supplies the AAR pattern and the other car supplies the code
// tested against it. A car with no load name, or with one that has no cartype, matches nothing,
// not even itself.
bool Car::CanTakeSameLoad(const Car& other) const
{
    if (m_loadName.IsEmpty())
        return false;
    const CartypeEx* load = FindLoadCartype(m_loadName);
    return load && LoadAarPatternMatches(load->aar, other.GetAarCode());
}

// Appends to out without clearing it. With everyCar the whole train is searched by load, and the
// car itself is included only if its own code fits its load. Otherwise the result is the unbroken
// run of equivalent types around the car: for types A B B B C and the car at index 2, the order is
// 2, 3, 1.
void Train::FindEquivalentCars(Car& car, std::vector<Car*>& out, bool everyCar)
{
    if (everyCar) {
        for (Car& c : m_cars)
            if (car.CanTakeSameLoad(c))
                out.push_back(&c);
        return;
    }
    // Added before it is looked up, so a car that is not in this train still comes back alone.
    out.push_back(&car);
    const int count = GetCarCount();
    int at = -1;
    for (int i = 0; i < count && at < 0; ++i)
        if (&m_cars[i] == &car)
            at = i;
    if (at < 0)
        return;
    const CartypeEx& type = *car.GetCartype();
    // Each walk ends at the first car of another type, so equivalent cars beyond a gap are left
    // out.
    for (int i = at + 1; i < count && m_cars[i].GetCartype()->IsEquivalentType(type); ++i)
        out.push_back(&m_cars[i]);
    for (int i = at - 1; i >= 0 && m_cars[i].GetCartype()->IsEquivalentType(type); --i)
        out.push_back(&m_cars[i]);
}

// --- LOAD and UNLOAD

bool ParseLoadArgs(const ScrStatement& statement, LoadArgs& out)
{
    const int command = statement.GetCommand();
    if (command != SCR_CMD_LOAD && command != SCR_CMD_UNLOAD)
        return false;
    // Clears what an earlier parse left in out, above all the ids, which are appended below.
    out = LoadArgs();
    out.mode = command == SCR_CMD_LOAD ? LoadMode::Load : LoadMode::Unload;
    const CString& text = statement.GetArgument();
    int pos = 0;
    CString word = NextWord(text, pos);
    // Keywords may come in any order and a later one overrides an earlier one; TOGGLE replaces the
    // mode of LOAD and UNLOAD alike. The first other word ends the loop, as does the end of the
    // text, whose empty word matches no keyword.
    for (;; word = NextWord(text, pos)) {
        if (word.CompareNoCase("TOGGLE") == 0)
            out.mode = LoadMode::Toggle;
        else if (word.CompareNoCase("CAR") == 0)
            out.scope = LoadScope::Car;
        else if (word.CompareNoCase("CUT") == 0)
            out.scope = LoadScope::Cut;
        else if (word.CompareNoCase("TRAIN") == 0)
            out.scope = LoadScope::Train;
        else
            break;
    }
    // The id list is a single word and the rest is the load name: "Toggle Cut 12,15 Coal mix"
    // gives mode Toggle, scope Cut, ids 12 and 15, and load name "Coal mix".
    out.idText = word;
    out.loadName = text.Mid(pos);
    out.loadName.Trim(kBlanks);
    int idPos = 0;
    for (CString id = out.idText.Tokenize(",; \t", idPos); idPos >= 0;
         id = out.idText.Tokenize(",; \t", idPos))
        if (!id.IsEmpty())
            out.ids.push_back(id);
    // Only a whole train may go unnamed: it is then the script's own.
    return out.scope == LoadScope::Train || !out.ids.empty();
}

void LoadArgs::CollectCars(Train& train, std::set<Car*>& out) const
{
    Trains* trains = train.GetOwner();
    if (scope == LoadScope::Train) {
        // A name that finds no train adds no cars; it does not fall back to the statement's own
        // train.
        Train* named = idText.IsEmpty() ? &train
                                        : (trains ? trains->FindTrainByName(idText) : nullptr);
        if (named)
            named->CollectCars(out, true);
        return;
    }
    if (!trains)
        return;
    for (const CString& id : ids) {
        const std::optional<long long> number = ParseWholeNumber(id);
        // A whole number is looked up as a car id and is not tried as a label when that fails. The
        // value -1 and anything that is no number go to the label search.
        Car* car = number && *number != -1 ? trains->FindCarById(static_cast<int>(*number))
                                           : trains->FindCarByLabel(id, true);
        if (!car)
            continue;
        out.insert(car);
        if (scope == LoadScope::Cut && car->GetTrain()) {
            std::vector<Car*> cut;
            car->GetTrain()->FindEquivalentCars(*car, cut, false);
            out.insert(cut.begin(), cut.end());
        }
    }
}

bool LoadArgs::Apply(Train& train) const
{
    // A set, so that a car named twice, or reached through two overlapping cuts, is handled once.
    // Otherwise a toggle would flip it back.
    std::set<Car*> cars;
    CollectCars(train, cars);
    for (Car* car : cars) {
        if (!car->IsLoadable())
            continue;
        // Toggle is decided car by car, so a mixed cut stays mixed with each state swapped.
        const bool loaded = mode == LoadMode::Toggle ? !car->IsLoaded() : mode == LoadMode::Load;
        car->SetLoad(loaded, loadName.IsEmpty() ? car->GetLoadName() : loadName);
    }
    return true;
}

bool Train::RunLoadStatement(const ScrStatement& statement)
{
    LoadArgs args;
    if (!ParseLoadArgs(statement, args)) {
        ReportScriptError("LOAD command invalid");
        return false;
    }
    return args.Apply(*this);
}

// --- UNCOUPLE

int Train::FindUncoupleIndex(const CString& text) const
{
    // X is the first word and Y the whole rest, so only Y may contain blanks.
    int pos = 0;
    const CString x = NextWord(text, pos);
    CString y = text.Mid(pos);
    y.Trim(kBlanks);
    if (x.IsEmpty())
        return -1;
    bool met = false; // an engine (no Y given) or car Y, at or before the car
    for (int i = 0; i < GetCarCount(); ++i) {
        const Car& c = m_cars[i];
        const CString label = c.GetLabelOrDefault();
        // Marked before X is tested, so a car X that is itself an engine, or is also Y, counts as
        // met.
        if (y.IsEmpty() ? c.IsEngine() : label.CompareNoCase(y) == 0)
            met = true;
        // With X at index 3, an engine at 0 gives 3, while a train whose only engine is at 5 gives
        // 4. The lower limit of 1 matters when X is car 0 and already met: 0 is raised to 1.
        if (label.CompareNoCase(x) == 0)
            return std::max(met ? i : i + 1, 1);
    }
    return -1;
}

// Three forms, tried in this order: no argument cuts at the selection, a number is a slot, and
// other text names cars by label. A label that reads as a number is therefore taken as a slot.
bool Train::RunUncoupleStatement(const CString& argument)
{
    CString text = argument;
    text.Trim(kBlanks);
    if (text.IsEmpty()) {
        UncoupleAtSelection();
        return true;
    }
    if (const std::optional<long long> slot = ParseWholeNumber(text)) {
        // In a train of five cars, slot 9 becomes 4 and slot -2 becomes 0.
        const long long k = std::max(*slot, 0LL);
        Uncouple(static_cast<int>(std::min<long long>(k, GetCarCount() - 1)), true);
        return true;
    }
    // No car of that label is no cut: -1 would mean the uncouple marker.
    const int index = FindUncoupleIndex(text);
    UncouplePair pair;
    if (index < 0 || !GetUncouplePair(pair, index))
        return false;
    UncoupleBetweenCars(pair);
    return true;
}

// --- the statements

bool Train::RunScriptStatement(const ScrStatement& statement)
{
    const CString& argument = statement.GetArgument();
    switch (statement.GetCommand()) {
    case SCR_CMD_FORWARD:
        // Reverse flips the direction, so it may be called only when the train does not already
        // run the wanted way.
        if (m_rev)
            Reverse();
        return true;
    case SCR_CMD_REVERSE:
        if (!m_rev)
            Reverse();
        return true;
    case SCR_CMD_SPEED: {
        const int mph = StrToInt(argument);
        // A speed of -1 resumes the stored speed. That value is assigned without conversion, so
        // m_resumeSpeed must be in the units of m_dspeed, not in mph; a negative one is first set
        // to 0.
        if (mph == -1) {
            if (m_resumeSpeed < 0)
                m_resumeSpeed = 0;
            m_dspeed = m_resumeSpeed;
        } else {
            m_dspeed = MphToRRUPerSec(mph);
        }
        ApplySpeed();
        return true;
    }
    case SCR_CMD_STOP:
        Stop(false);
        return true;
    case SCR_CMD_UNCOUPLE:
        RunUncoupleStatement(argument);
        return true;
    // Counted as handled although the train does nothing for them.
    case SCR_CMD_THROW:
    case SCR_CMD_AUTOPAUSE:
    case SCR_CMD_SET:
    case SCR_CMD_ECHO:
        return true;
    case SCR_CMD_LOAD:
    case SCR_CMD_UNLOAD:
        RunLoadStatement(statement);
        return true;
    case SCR_CMD_HORN:
        HornTimer(argument);
        return true;
    default:
        return false;
    }
}

// --- the recorder

void Train::NotifyRecorder(int type, int value, double realValue)
{
    ModelServices& services = GetModelServices();
    if (services.IsOpeningDocument() || !services.IsRecordingScript())
        return;
    RecorderAction action;
    action.type = type;
    action.value = static_cast<uint32_t>(value);
    action.realValue = realValue;
    action.ticks = GetTickCount();
    // The place recorded is that of the front car. A train without cars leaves the track fields
    // and the direction at their defaults.
    if (!m_cars.empty()) {
        const TrkPos& pos = m_cars[GetFrontCarIndex()].GetPos();
        action.trackNumber = pos.GetTrackNumber();
        if (const Track* track = pos.GetTrack()) {
            // The distance is counted from the junction the train is coming from. On a track of
            // length 200, 50 from its start, a train heading to the end records the start junction
            // and 25 percent; one heading to the start records the end junction and 150, or 75
            // percent.
            int distance = pos.GetDistFromStart();
            if (pos.IsHeadingToStart()) {
                action.jxnNumber = track->GetEndJxn();
                distance = track->GetLength() - distance;
            } else {
                action.jxnNumber = track->GetStartJxn();
            }
            if (track->GetLength() > 0)
                action.distPercent =
                    static_cast<int32_t>(std::trunc(distance * 100.0 / track->GetLength()));
        }
        action.reversed = m_rev;
    }
    switch (type) {
    case REC_STOP:
        // Pending records are dropped even when the stop itself is not written because the last
        // record was already a stop.
        services.ClearPendingRecords();
        if (services.GetLastRecordedType() != REC_STOP)
            services.RecordTrainAction(*this, action);
        break;
    // The value passed in is replaced by the train's set speed, so m_dspeed must already hold the
    // new speed when this is called.
    case REC_SPEED:
        // A whole speed set in mph comes back a hair below itself (27 as
        // 26.999...): truncating that would write the speed below.
        action.value = static_cast<uint32_t>(std::trunc(RRUPerSecToMph(m_dspeed) + 1e-9));
        services.QueueTrainAction(*this, action);
        break;
    default:
        services.RecordTrainAction(*this, action);
        break;
    }
}
