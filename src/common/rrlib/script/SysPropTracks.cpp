// "$LAYOUT", the track objects ("$SCENERY", "$TRACK", "$JXN",
// "$TURNTABLE"), "$SWITCH", "$CAPAC" and the operations data ("$OPS",
// "$AO_DEV") of the evaluated layout.
#include <algorithm>
#include <set>
#include <vector>

#include "foundation/AppStrings.h"
#include "foundation/ModelServices.h"
#include "foundation/StrList.h"
#include "foundation/StringHelpers.h"
#include "ops/AdvOpsMgr.h"
#include "ops/TrackLocn.h"
#include "script/JxnActionList.h"
#include "script/ScriptErrors.h"
#include "script/SysPropDef.h"
#include "script/SysPropManager.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "script/TrainScriptLinks.h"
#include "foundation/TextForms.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutRenumberer.h"
#include "track/RRObj.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/TrkPos.h"
#include "track/Turntable.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// The bit in an object's flags that marks scenery as hidden; a clear bit means visible.
constexpr uint32_t kSceneryHidden = 0x4000;

bool TrackPropIs(const CString& word, const char* name)
{
    return word.CompareNoCase(name) == 0;
}

// Keeps the list's order and skips objects without a label, so no empty entries appear between the
// commas. Labels shared by several objects are repeated.
CString JoinLabelsOf(const RRObjList& list)
{
    CString out;
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* obj = dynamic_cast<const RRObj*>(list.GetObjAt(i));
        if (!obj || obj->GetTag().IsEmpty())
            continue;
        if (!out.IsEmpty())
            out += ",";
        out += obj->GetTag();
    }
    return out;
}

// Without a current document, a null layout counts as current and a real one does not. The
// "Active" property relies on this when a named layout is not open.
bool IsCurrentLayout(Layout* layout)
{
    Layout* current = GetSysPropServices().GetCurrentLayout();
    return current ? layout == current : layout == nullptr;
}

// Numbers kept beside the layout's objects follow a renumbering.
void RemapAfterRenumbering(Layout& layout, const LayoutRenumberer& renumberer)
{
    // Junction actions refer to their junction by number, and here that number is translated
    // through the track map.
    JxnActionList& actions = layout.GetJxnActions();
    for (int i = 0; i < actions.GetCount(); ++i)
        RenumberFromMap(renumberer.GetTrackMap(), actions.GetAt(i)->jxn);
    actions.RenumberFiringTrains(renumberer.GetTrainMap());
    TScriptMgr& scripts = layout.GetScripts();
    for (int i = 0; i < scripts.GetCount(); ++i) {
        TScript* script = scripts.GetAt(i);
        // The engine is a car number kept in the script. RenumberFromMap changes its argument in
        // place, so the number goes through a local copy and back by the setter.
        int32_t engine = script->GetEngine();
        RenumberFromMap(renumberer.GetCarMap(), engine);
        script->SetEngine(engine);
    }
    scripts.GetLinks().Renumber(renumberer.GetTrainMap(), renumberer.GetCarMap());
}

// The order matters: Renumber has to run first because the remapping reads its old-to-new maps.
// Only when the actions, scripts and links agree with the new numbers is the document reported as
// changed.
CString RenumberLayoutText(Layout& layout)
{
    LayoutRenumberer renumberer(&layout);
    renumberer.Renumber();
    RemapAfterRenumbering(layout, renumberer);
    GetModelServices().OnDocumentChanged();
    return DescribeRenumbering(renumberer);
}

// Labels of the cars on the track (by number, or every track with the
// label), or on a turntable's bridge track; ordered by car number.
CString CarsOnTrackText(Layout& layout, int trackNumber, const CString* byLabel)
{
    // The set holds each car once but orders them by address, which says nothing of their numbers.
    // Hence the sort by id below, which gives the list a stable order.
    std::set<Car*> cars;
    layout.GetTrains().CollectCars(cars);
    std::vector<Car*> on;
    for (Car* car : cars) {
        // With a label given, trackNumber is ignored and every track bearing that label counts,
        // whatever its case.
        if (byLabel) {
            const Track* track = car->GetTrack(); // a car on a missing track is skipped
            if (track && track->GetTag().CompareNoCase(*byLabel) == 0)
                on.push_back(car);
        } else if (car->GetTrackNumber() == trackNumber) {
            on.push_back(car);
        }
    }
    std::sort(on.begin(), on.end(), [](const Car* a, const Car* b) { return a->id < b->id; });
    CString out;
    for (Car* car : on) {
        if (!out.IsEmpty())
            out += ",";
        out += car->GetLabel(true);
    }
    return out;
}

// Both references must lead to a junction before the track between them is sought. Each failure is
// reported and gives empty text; if both junctions are missing, the report names the first.
CString FindTrackBetweenJunctionsText(Tracks& tracks, const CString& first, const CString& second)
{
    const RRObj* a = tracks.FindObjectByRef(RRT_JXN, first);
    const RRObj* b = tracks.FindObjectByRef(RRT_JXN, second);
    if (!a || !b) {
        ReportScriptError("Jxn not found: " + (!a ? first : second));
        return CString();
    }
    const Track* track = tracks.FindTrackBetween(a->id, b->id);
    if (!track) {
        ReportScriptError("No track between " + first + " and " + second);
        return CString();
    }
    return IntToStr(track->id);
}

// Maps the row's kind to the code of the object list to search. Other kinds give RRT_NONE, which
// SetTrackObjectProperty tests before it searches.
int ListCodeOfKind(int32_t kind)
{
    switch (kind) {
    case SPK_SCENERY:
        return RRT_SCN;
    case SPK_TRACK:
        return RRT_STR;
    case SPK_JXN:
        return RRT_JXN;
    case SPK_TURNTABLE:
        return RRT_CTR;
    default:
        return RRT_NONE;
    }
}

} // namespace

// Gathers the names matching kind and filter into one comma text. "$LAYOUT(IDSet,...)" passes no
// train.
CString LayoutIdSetText(const Layout& layout, const CString& kind, const CString& filter, Train* train)
{
    StrList list;
    for (const CString& name : layout.GetObjectNameList(kind, filter, train))
        list.Add(name);
    return list.ToCommaText();
}

CString SysPropDef::GetLayoutProperty()
{
    // No layout reads as empty text here, whereas an unknown property name gives the error value
    // at the end.
    if (!layout)
        return CString();
    const CString p = ref.GetArg0();
    auto is = [&p](const char* name) { return TrackPropIs(p, name); };
    if (is("NTrains"))
        return IntToStr(layout->GetTrains().GetCount());
    if (p.IsEmpty() || is("Name"))
        return layout->GetName();
    if (is("LayoutID"))
        return layout->GetIdentifier();
    if (is("Path"))
        return layout->GetFilePath();
    if (is("TrackLabels"))
        return JoinLabelsOf(layout->GetTracks().GetTrackList());
    if (is("JxnLabels"))
        return JoinLabelsOf(layout->GetTracks().GetJxnList());
    if (is("ReadOnly"))
        return layout->IsReadOnly() ? "1" : "0";
    if (is("SaveVars"))
        return layout->GetSaveVars() ? "1" : "0";
    if (is("Description"))
        return layout->GetDescription();
    // The number follows the five letters of "Train" directly: "Train3" passes 3 to GetTrainAt. A
    // position without a train gives the error value.
    if (StrStartsWith(p, "Train", true)) {
        const Train* train = layout->GetTrains().GetTrainAt(StrToInt(p.Mid(5)));
        return train ? train->GetDisplayName() : CString(AppStrings::SysPropErrorValue);
    }
    if (is("IDSet"))
        return LayoutIdSetText(*layout, ref.GetArg1(), ref.GetArg2(), nullptr);
    // Reading this property changes the layout: it resets the default road style and answers "1".
    // "Renumber" below acts on being read as well.
    if (is("RoadStyleFromGlobals")) {
        layout->ResetDefaultRoadStyle();
        return "1";
    }
    if (is("Active")) {
        const CString other = ref.GetArg1();
        // Without a second argument the question is about this layout, otherwise about the open
        // layout of that name. A name that is not open gives null, which IsCurrentLayout then
        // judges.
        Layout* target = other.IsEmpty() ? layout : GetSysPropServices().FindOpenLayout(other);
        return IsCurrentLayout(target) ? "1" : "0";
    }
    if (is("Renumber"))
        return RenumberLayoutText(*layout);
    return AppStrings::SysPropErrorValue;
}

// The properties that change this layout need one; without it they fall through to the error
// report. "Active" is the exception, since it can name another open layout.
bool SysPropDef::SetLayoutProperty(const CString& value)
{
    const CString p = ref.GetArg0();
    auto is = [&p](const char* name) { return TrackPropIs(p, name); };
    SysPropServices& services = GetSysPropServices();
    if (layout && (p.IsEmpty() || is("Name"))) {
        layout->SetName(value);
        services.OnLayoutRenamed(*layout);
        return true;
    }
    if (layout && is("LayoutID")) {
        layout->SetIdentifier(value);
        return true;
    }
    if (layout && is("Description")) {
        layout->SetDescription(value);
        return true;
    }
    if (layout && is("ReadOnly")) {
        // Only the exact text "1" turns the flag on; any other value turns it off. "SaveVars"
        // follows the same rule.
        layout->SetReadOnly(value == "1");
        return true;
    }
    if (layout && is("SaveVars")) {
        layout->SetSaveVars(value == "1");
        return true;
    }
    // Only "1" is accepted, as a layout gives up its place when another is activated. Any other
    // value ends in the error report.
    if (is("Active") && value == "1") {
        const CString other = ref.GetArg1();
        if (!other.IsEmpty()) {
            // A name that matches no open layout activates nothing, yet the assignment still
            // succeeds.
            if (Layout* target = services.FindOpenLayout(other))
                services.ActivateLayout(*target);
        } else if (layout && !IsCurrentLayout(layout)) {
            services.ActivateLayout(*layout);
        }
        return true;
    }
    ReportScriptError("Invalid $LAYOUT property: " + p);
    return false;
}

// Finds the object named by the first argument in the list for the row's kind, then answers the
// property named by the second. Failing to find the object is reported to the script; an unknown
// property only gives the error value.
CString SysPropDef::GetTrackObjectProperty()
{
    if (!layout) {
        ReportScriptError("Null tracks");
        return AppStrings::SysPropErrorValue;
    }
    Tracks& tracks = layout->GetTracks();
    const CString a0 = ref.GetArg0();
    const CString p = ref.GetArg1();
    auto is = [&p](const char* name) { return TrackPropIs(p, name); };
    const CString error = AppStrings::SysPropErrorValue;

    // This must come before the object lookup, because the first argument here names a junction
    // and not a track.
    if (kind == SPK_TRACK && is("FindFromJxns"))
        return FindTrackBetweenJunctionsText(tracks, a0, ref.GetArg2());
    RRObj* obj = tracks.FindObjectByRef(ListCodeOfKind(kind), a0);
    // For a turntable row the object must really be a Turntable. Clearing obj otherwise sends it
    // to the "not found" report, so the turntable branch below can use the table pointer without a
    // test.
    auto* table = dynamic_cast<Turntable*>(obj);
    if (kind == SPK_TURNTABLE && !table)
        obj = nullptr;
    if (!obj) {
        const char* what = kind == SPK_SCENERY ? "Scenery"
                           : kind == SPK_TRACK ? "Track"
                           : kind == SPK_JXN   ? "Jxn"
                                               : "Turntable";
        ReportScriptError(CString(what) + " not found: " + a0);
        return error;
    }
    // The label is common to all kinds of object, so it is answered before the kinds part ways.
    if (is("Label"))
        return obj->GetTag();

    switch (kind) {
    case SPK_SCENERY:
        if (is("Show") || is("Hide") || is("Toggle")) {
            // Toggle shows scenery that is hidden now: with the 0x4000 bit set, show becomes true
            // and the bit is cleared. With the bit clear, show is false and the bit is set.
            const bool show = is("Show") || (is("Toggle") && (obj->flags & kSceneryHidden));
            if (show)
                obj->flags &= ~kSceneryHidden;
            else
                obj->flags |= kSceneryHidden;
            // The flag alone does not repaint anything, so the view is asked to redraw. The
            // property answers empty text, as it is used for its effect.
            GetSysPropServices().RefreshView();
            return CString();
        }
        if (is("IsVisible"))
            return (obj->flags & kSceneryHidden) ? "0" : "1";
        return error;
    case SPK_TRACK:
        if (is("OccupiedBy")) {
            CString trimmed = a0;
            trimmed.Trim();
            // A number means that one track, while a label means every track that bears it. So
            // "12" lists the cars on a single track, but "Yard" gathers those of all tracks
            // labelled "Yard". The trimmed copy keeps spaces around the number from spoiling the
            // test.
            return IsRealNumber(trimmed) ? CarsOnTrackText(*layout, obj->id, nullptr)
                                                : CarsOnTrackText(*layout, 0, &obj->tag);
        }
        if (is("Length"))
            return IntToStr(TrkPos::TrackLength(dynamic_cast<Track*>(obj)));
        return error;
    case SPK_JXN: {
        const auto* jxn = dynamic_cast<const Jxn*>(obj);
        if (jxn && is("X"))
            return IntToStr(jxn->GetPoint().x);
        if (jxn && is("Y"))
            return IntToStr(jxn->GetPoint().y);
        return error;
    }
    default: {
        // A table without a bridge track has no cars on it and no track.
        const Track* bridge = table->GetTableTrack();
        // The cars are those whose track number is the bridge's own; cars on the tracks leading to
        // the table are not listed.
        if (is("OccupiedBy"))
            return bridge ? CarsOnTrackText(*layout, bridge->id, nullptr) : CString();
        if (is("Track"))
            return bridge ? IntToStr(bridge->id) : CString();
        if (is("AlignedTo"))
            return table->GetAlignmentText();
        return error;
    }
    }
}

// Needs both an object reference and a property name. An object that cannot be found, or a missing
// layout, refuses the assignment without a report of its own.
bool SysPropDef::SetTrackObjectProperty(const CString& value)
{
    const CString a0 = ref.GetArg0();
    const CString p = ref.GetArg1();
    if (a0.IsEmpty() || p.IsEmpty()) {
        ReportScriptError("Invalid track property: " + p);
        return false;
    }
    const int code = ListCodeOfKind(kind);
    if (code == RRT_NONE)
        return true;
    RRObj* obj = layout ? layout->GetTracks().FindObjectByRef(code, a0) : nullptr;
    if (!obj)
        return false;
    // The label is the one property changed here; other names leave the object as it is and still
    // count as assigned.
    if (TrackPropIs(p, "Label"))
        obj->tag = value;
    return true;
}

// Hands the command to the operations manager with the three substituted arguments and also the
// raw argument text, in which variables are not yet filled in. Without a layout or a manager the
// error value is returned.
CString SysPropDef::GetOpsProperty()
{
    AdvOpsMgr* ops = layout ? layout->GetAdvOpsMgr() : nullptr;
    if (!ops)
        return AppStrings::SysPropErrorValue;
    return ops->RunGridCommand(ref.GetArg0(), ref.GetArg1(), ref.GetArg2(), ref.argText);
}

bool SysPropDef::SetOpsProperty(const CString& value)
{
    const CString name = ref.GetArg0();
    if (name.IsEmpty()) {
        ReportScriptError("Invalid ops property: ");
        return false;
    }
    AdvOpsMgr* ops = layout ? layout->GetAdvOpsMgr() : nullptr;
    // A missing manager refuses the assignment; otherwise SetVariable decides whether it
    // succeeded.
    return ops && ops->SetVariable(name, value);
}

CString SysPropDef::GetAoDevProperty()
{
    AdvOpsMgr* ops = layout ? layout->GetAdvOpsMgr() : nullptr;
    if (!ops)
        return AppStrings::SysPropErrorValue;
    CString result;
    return ops->RunOpsCommand(result, ref.GetArg0(), ref.GetArg1(), ref.GetArg2(), ref.argText);
}

// Reads the route of a junction when position is empty, else sets it first. The text is "-1" when
// the junction is not found. The optional flag becomes true only after a successful read or
// change, so callers can tell a refusal from a normal answer.
CString SwitchPositionFunction(Layout* layout, const CString& jxnText, const CString& position, bool* ok)
{
    if (ok)
        *ok = false;
    CString number = jxnText;
    number.Trim();
    // A leading "J" is dropped, so "J12" and "12" mean the same junction.
    if (!number.IsEmpty() && (number[0] == 'J' || number[0] == 'j'))
        number = number.Mid(1);
    Jxn* jxn = layout ? layout->GetTracks().FindJxn(StrToInt(number)) : nullptr;
    if (!jxn)
        return "-1";
    if (!position.IsEmpty()) {
        const int p = StrToInt(position);
        // Routes count from 0. A junction with two routes accepts 0 and 1; a 2 is reported, the
        // route stays as it was and its number is returned with the flag still false.
        if (p < 0 || p > jxn->GetRouteCount() - 1) {
            ReportScriptError("Invalid switch position: " + position);
            return IntToStr(jxn->GetCurrentRoute());
        }
        jxn->SetCurrentRoute(p);
    }
    if (ok)
        *ok = true;
    // The route is read back from the junction rather than echoed from the argument.
    return IntToStr(jxn->GetCurrentRoute());
}

// Answers "-1" both when the layout has no track locations and when the label is unknown, but only
// the unknown label is reported to the script.
CString CapacityFunction(Layout* layout, const CString& location, const CString& mode)
{
    const TrackLocnMgr* locations = layout ? layout->GetTrackLocnMgr() : nullptr;
    if (!locations)
        return "-1";
    if (!locations->FindByName(location)) {
        ReportScriptError("Invalid first argument in Capac function: unknown track label");
        return "-1";
    }
    // "All" must match as a whole word, while "Occ" need only begin the mode, so "Occupied" also
    // selects "O". Any other mode, including an empty one, passes an empty selector.
    const CString selector = mode.CompareNoCase("All") == 0 ? "A" : StrStartsWith(mode, "Occ", true) ? "O" : "";
    return IntToStr(GetTrackLabelSpace(*layout, location, selector));
}
