// "$TRAIN" and "$CAR": reading and changing the trains and cars of the
// evaluated layout by train name or number and by car label or number.
#include <set>

#include "foundation/AppStrings.h"
#include "foundation/Rounding.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "foundation/TextForms.h"
#include "ops/CarReportMgr.h"
#include "scenery/GeomUtil.h"
#include "script/ScriptArgs.h"
#include "script/ScriptErrors.h"
#include "script/SysPropDef.h"
#include "script/SysPropManager.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "track/Track.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

bool TrainPropIs(const CString& word, const char* name)
{
    return word.CompareNoCase(name) == 0;
}

// A train without an owner has no layout, so callers must expect null.
Layout* LayoutOfTrain(const Train& train)
{
    return train.GetOwner() ? train.GetOwner()->GetLayout() : nullptr;
}

// A car-report column of the car, through a row made for the one read.
CString CarReportColumn(Layout* layout, const Car& car, const CString& column)
{
    CarReport row;
    row.layout = layout;
    row.SetField("Car_ID", IntToStr(car.id));
    return row.GetField(column);
}

} // namespace

// All three speeds get the same converted value, so the mover has no gap between current and
// target speed to close and the train changes speed at once.
void SetTrainSpeedNow(Train& train, double mph)
{
    const double speed = MphToRRUPerSec(mph);
    train.SetDesiredSpeed(speed);
    train.GetMover().SetTargetSpeed(speed);
    train.GetMover().SetCurrentSpeed(speed);
}

CString CarPositionText(const Car& car)
{
    // A car without a train is described as if not reversed.
    const Train* train = car.GetTrain();
    return car.GetPos().Describe(train && train->IsReversed());
}

// The other car is looked up by label first and by id second: "12" means the car labelled 12 if
// there is one, otherwise the car with id 12. When neither exists, the error text itself is the
// result and nothing is reported.
CString CarDistanceText(Car& car, Trains& trains, const CString& other)
{
    Car* to = trains.FindCarByLabel(other, true);
    if (!to)
        to = trains.FindCarById(StrToInt(other));
    if (!to) {
        CString text;
        text.Format("error finding dist %s to %s", car.GetLabel(true).c_str(), other.c_str());
        return text;
    }
    return IntToStr(PointDistanceRounded(car.GetPos().GetPoint(), to->GetPos().GetPoint()));
}

// The text comes without parentheses, as in "5,0,50", and gets them here for the parser. All work
// is done on a copy of the position, so a text that fails leaves the car where it was.
bool SetCarPositionText(Car& car, const CString& text)
{
    int32_t track = 0, jxn = 0, dist = 0, reversed = 0;
    TrkPos pos = car.GetPos();
    // A position that has no tracks yet borrows the car's, since without tracks the text is
    // refused below.
    if (!pos.GetTracks() && car.GetTracks())
        pos.SetTracks(car.GetTracks());
    if (!ParseTrackPos("(" + text + ")", track, jxn, dist, reversed) || !pos.GetTracks() ||
        !pos.SetAtPercent(track, jxn, dist)) {
        ReportScriptError("invalid position (t,j,d): " + text);
        return false;
    }
    if (reversed)
        pos.FlipHeading();
    car.SetPosition(pos, false);
    return true;
}

// The names known here are tried in order, and what is left is read as a key of the train's
// property string. An empty selector means the selected train; having none selected gives an empty
// text instead of an error.
CString SysPropDef::GetTrainProperty()
{
    if (!layout) {
        ReportScriptError("null trains");
        return AppStrings::SysPropErrorValue;
    }
    Trains& trains = layout->GetTrains();
    const CString selector = ref.GetArg0();
    Train* train = selector.IsEmpty() ? trains.GetSelectedTrain() : trains.FindTrain(selector);
    if (!train) {
        if (selector.IsEmpty())
            return CString();
        ReportScriptError("Train not found: " + selector);
        return AppStrings::SysPropErrorValue;
    }
    const CString p = ref.GetArg1();
    if (TrainPropIs(p, "ID"))
        return IntToStr(train->id);
    // Length here is the number of cars, not a distance.
    if (TrainPropIs(p, "NCars") || TrainPropIs(p, "Length"))
        return IntToStr(train->GetCarCount());
    if (p.IsEmpty() || TrainPropIs(p, "Name"))
        return train->GetDisplayName();
    if (TrainPropIs(p, "Speed"))
        return IntToStr(RoundHalfAway(RRUPerSecToMph(train->GetSpeed())));
    // A prefix test: "Dir" and "Direction" both work.
    if (StrStartsWith(p, "Dir", true))
        return train->IsReversed() ? "R" : "F";
    Layout* owner = LayoutOfTrain(*train);
    if (TrainPropIs(p, "Layout"))
        return owner ? owner->GetName() : CString();
    if (TrainPropIs(p, "LayoutID"))
        return owner ? owner->GetIdentifier() : CString();
    // Reading this property changes the train: it is flipped, the services are told, and the
    // result is empty.
    if (TrainPropIs(p, "Flip")) {
        train->Flip();
        GetSysPropServices().OnTrainsChanged(*layout);
        return CString();
    }
    // Has to stand before the "Car" prefix test below, which would take both names for a car
    // index.
    if (TrainPropIs(p, "CarIDs") || TrainPropIs(p, "CarLabels"))
        return LayoutIdSetText(*layout, p, CString(), train);
    if (StrStartsWith(p, "Car", true)) {
        // The rest of the name is the index: "Car2" asks for GetCar(2). A negative index or a
        // missing car gives the error value without a report.
        const int i = StrToInt(p.Mid(3));
        Car* car = i >= 0 ? train->GetCar(i) : nullptr;
        return car ? car->GetLabel(true) : CString(AppStrings::SysPropErrorValue);
    }
    return KeyValueListGet(train->GetPropStr(), p);
}

// Unlike the getter, an empty selector does not fall back to the selected train; it fails as not
// found.
bool SysPropDef::SetTrainProperty(const CString& value)
{
    const CString selector = ref.GetArg0();
    Train* train = layout && !selector.IsEmpty() ? layout->GetTrains().FindTrain(selector) : nullptr;
    if (!train) {
        ReportScriptError("Train not found: " + selector);
        return false;
    }
    const CString p = ref.GetArg1();
    if (TrainPropIs(p, "Name")) {
        train->SetName(value);
        return true;
    }
    if (TrainPropIs(p, "Speed")) {
        SetTrainSpeedNow(*train, StrToDouble(value));
        GetSysPropServices().OnTrainsChanged(*layout);
        return true;
    }
    if (StrStartsWith(p, "Dir", true)) {
        // Exactly one of the three letters, whatever the case.
        CString d = value;
        d.Trim();
        d.MakeUpper();
        if (d != "F" && d != "R" && d != "T") {
            ReportScriptError("Invalid direction (use F, R, or T): " + value);
            return false;
        }
        // T turns the train in either case; F and R act only when it is not already that way. For
        // R on a reversed train both sides are true, so nothing is done and no change is
        // announced.
        if (d == "T" || (d == "R") != train->IsReversed()) {
            train->Reverse();
            GetSysPropServices().OnTrainsChanged(*layout);
        }
        return true;
    }
    // Other names are stored in the train's property string, where GetTrainProperty looks last. A
    // copy is edited and then written back whole.
    CString props = train->GetPropStr();
    KeyValueListSet(props, p, value);
    train->SetPropStr(props);
    return true;
}

// Follows the same scheme as GetTrainProperty, with the car found by label and the selected car
// standing in for an empty selector.
CString SysPropDef::GetCarProperty()
{
    if (!layout) {
        ReportScriptError("null trains");
        return AppStrings::SysPropErrorValue;
    }
    Trains& trains = layout->GetTrains();
    const CString selector = ref.GetArg0();
    Car* car = selector.IsEmpty() ? trains.GetSelectedCar() : trains.FindCarByLabel(selector, true);
    if (!car) {
        if (selector.IsEmpty())
            return CString();
        ReportScriptError("Car not found: " + selector);
        return AppStrings::SysPropErrorValue;
    }
    const CString p = ref.GetArg1();
    auto is = [&p](const char* name) { return TrainPropIs(p, name); };
    if (is("ID"))
        return IntToStr(car->id);
    if (is("Loaded"))
        return car->IsLoaded() ? "1" : "0";
    if (is("Loadname"))
        return car->GetLoadName();
    if (p.IsEmpty() || is("Label"))
        return car->GetLabel(true);
    if (is("AAR"))
        return car->GetAarCode();
    if (is("ShowLabel"))
        return (car->flags & CARF_LABEL_ON_TOP) ? "1" : "0";
    if (is("Note"))
        return car->GetNote();
    if (is("Dest"))
        return car->GetDest();
    if (is("Track"))
        return IntToStr(car->GetTrackNumber());
    if (is("Position"))
        return CarPositionText(*car);
    if (is("IsSpotted"))
        return car->IsSpotted() ? "1" : "0";
    // The layout is reached through the train, so both layout properties are empty for a car
    // without one.
    const Train* train = car->GetTrain();
    Layout* owner = train ? LayoutOfTrain(*train) : nullptr;
    if (is("Layout"))
        return owner ? owner->GetName() : CString();
    if (is("LayoutID"))
        return owner ? owner->GetIdentifier() : CString();
    if (is("DistTo"))
        return CarDistanceText(*car, trains, ref.GetArg2());
    // Tested before the property string, so a report column hides a key of the same name.
    if (IsCarReportColumnName(p))
        return CarReportColumn(layout, *car, p);
    return KeyValueListGet(car->GetPropStr(), p);
}

bool SysPropDef::SetCarProperty(const CString& value)
{
    const CString selector = ref.GetArg0();
    Car* car = layout ? layout->GetTrains().FindCarByLabel(selector, true) : nullptr;
    if (!car) {
        ReportScriptError("Car not found: " + selector);
        return false;
    }
    const CString p = ref.GetArg1();
    auto is = [&p](const char* name) { return TrainPropIs(p, name); };
    if (is("Loaded")) {
        // Just the text "1" means loaded; anything else, even "yes", unloads the car.
        car->SetLoad(value == "1", CString());
    } else if (is("Loadname")) {
        // The flag stays; a new name drops the cached top picture.
        car->SetLoad(car->IsLoaded(), value);
    } else if (is("Label")) {
        car->SetLabel(value);
    } else if (is("ShowLabel")) {
        if (value == "1")
            car->flags |= CARF_LABEL_ON_TOP;
        else
            car->flags &= ~CARF_LABEL_ON_TOP;
    } else if (is("Note")) {
        car->SetNote(value);
    } else if (is("Dest")) {
        car->SetDest(value);
    } else if (is("PropsStr")) {
        // Replaces the whole property string, while the last branch changes one key in it.
        car->SetPropStr(value);
    } else if (!p.IsEmpty() && FindNoCase("SortOrder ExcludeOps", p, 0) >= 0) {
        CarReport row;
        row.layout = layout;
        row.SetField("Car_ID", IntToStr(car->id));
        row.SetField(p, value);
    } else if (is("Position")) {
        // The one branch that can fail after the car was found, so its result is passed on.
        return SetCarPositionText(*car, value);
    } else {
        CString props = car->GetPropStr();
        KeyValueListSet(props, p, value);
        car->SetPropStr(props);
    }
    return true;
}
