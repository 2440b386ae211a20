/*
 * Checks the operations grids of a layout row by row, then the layout as a whole, and gathers the
 * findings in one text report. The constructor fills the two derived grids and the sets of labels,
 * car numbers and AAR codes that the checks look things up in. CheckRows clears the current
 * problem, lets CheckRow choose the check by row type, and writes whatever problem is left into
 * the report, so a row that passes can still leave a warning. Findings on the whole layout bypass
 * that slot: AppendProblem writes them directly, and its error flag decides IsLayoutReady.
 */
#include "ops/AOChecker.h"

#include <set>

#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "foundation/Tokenizer.h"
#include "ops/AdvOpsMgr.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Trains.h"

namespace {

bool SameTextNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// The kind names joined with "/", empty names left out after the first.
CString KindNames(std::initializer_list<int> kinds)
{
    CString out;
    bool first = true;
    for (int kind : kinds) {
        const CString name = GetTrackLocnKindName(kind);
        if (first)
            out = name;
        else if (!name.IsEmpty())
            out += "/" + name;
        first = false;
    }
    return out;
}

} // namespace

CString GridDisplayName(const CString& xmlTag)
{
    static const char* const names[][2] = {
        {"Carlist", "Cars"},
        {"CarlistXO", "XO Cars"},
        {"Trainseqs", "Sequence"},
        {"Swrows", "Switchlist"},
    };
    // A tag outside the table keeps its own text with the first letter raised, so "industries"
    // would show as "Industries".
    CString name = xmlTag;
    for (const auto& [tag, shown] : names)
        if (SameTextNoCase(xmlTag, tag))
            name = shown;
    // SetAt needs a character at index 0, hence the empty test. The cast is there because toupper
    // is undefined for negative char values.
    if (!name.IsEmpty())
        name.SetAt(0, static_cast<char>(toupper(static_cast<unsigned char>(name[0]))));
    return name;
}

// The derived grids are filled here because FindGrid, IsLayoutReady and the report read them
// without rebuilding. CollectLayoutSets likewise runs before any check that consults its sets.
AOChecker::AOChecker(Layout& checked) : layout(checked), xoCarReport(&checked)
{
    xoCarReport.Rebuild(&layout);
    switchRows.Rebuild(layout);
    CollectLayoutSets();
}

void AOChecker::CollectLayoutSets()
{
    // The sets keep labels and car numbers, not Car pointers, so nothing dangles if a car goes
    // away later; CheckLayout looks each number up again.
    trackLabels = layout.GetTracks().GetTrackLabels();
    std::set<Car*> cars;
    layout.GetTrains().CollectCars(cars);
    for (Car* car : cars) {
        allCars.insert(car->id);
        carLabels.insert(car->GetLabelOrDefault());
    }
    CollectAarCodes(aarCodes, cars);
    std::set<Car*> engines;
    layout.GetTrains().CollectCarsMatching(engines, "eng_plus");
    for (Car* car : engines)
        enginesPlus.insert(car->id);
}

// There is one slot, not a list: a later problem in the same row replaces an earlier one. Checks
// use this to put a broader message over the one a helper left.
void AOChecker::SetProblem(const CString& message, const CString& detail)
{
    problem = message;
    problemDetail = detail;
}

// Warnings never touch the flag, so an error noted earlier still counts after them.
void AOChecker::AppendProblem(const CString& text, bool isError)
{
    report += "\n";
    report += isError ? "Error: " : "Warning! ";
    report += text;
    if (isError)
        errorAppended = true;
}

// An empty label is answered here without a search, so a row that names no engine has no car.
Car* AOChecker::FindCarByLabel(const CString& label) const
{
    return label.IsEmpty() ? nullptr : layout.GetTrains().FindCarByLabel(label, true);
}

// XO car rows are caught by the CarReport case. Location and industry rows have no car and give
// null, as does a number or label that no longer matches one; CheckRows then names the row by its
// id.
Car* AOChecker::RowCar(const ManagedObj& row) const
{
    if (const auto* car = dynamic_cast<const CarReport*>(&row))
        return layout.GetTrains().FindCarById(car->carNumber);
    if (const auto* sw = dynamic_cast<const AOSwRow*>(&row))
        return layout.GetTrains().FindCarById(sw->carNumber);
    if (const auto* seq = dynamic_cast<const TrainSeq*>(&row))
        return FindCarByLabel(seq->engine);
    return nullptr;
}

// --- the shared checks

bool AOChecker::CheckValue(const CString& label, int kind)
{
    // Kind 2 accepts any text. Otherwise "~" passes without a lookup, and an empty label fails
    // even if the set should hold one.
    if (kind == 2)
        return true;
    if (label == "~" || (!label.IsEmpty() && trackLabels.count(label) > 0))
        return true;
    SetProblem("Invalid track label", label);
    return false;
}

bool AOChecker::CheckTrackKind(const CString& label, std::initializer_list<int> kinds)
{
    if (label == "~")
        return true;
    // Without a location manager the kind stays TLK_NONE, which is ruled out before the
    // comparison, so every label but "~" fails.
    const TrackLocnMgr* locations = layout.GetTrackLocnMgr();
    const int kind = locations ? locations->GetKindOfLabel(label) : TLK_NONE;
    if (kind != TLK_NONE)
        for (int allowed : kinds)
            if (kind == allowed)
                return true;
    SetProblem("Track is not of type " + KindNames(kinds), label);
    return false;
}

// The loop stops at the first token of the wrong kind, so the problem names that token. Tokens are
// tested by kind only, not against the track labels.
bool AOChecker::CheckTrackListKinds(const CString& list, std::initializer_list<int> kinds)
{
    CString rest = list, token;
    while (SplitToken(token, rest, ","))
        if (!CheckTrackKind(token, kinds))
            return false;
    return true;
}

// An empty queue passes. CheckValue goes first, so the kind is only asked of an item it accepted.
bool AOChecker::CheckTrackQueue(const StringVector& items)
{
    for (const CString& item : items)
        if (!CheckValue(item) ||
            !CheckTrackKind(item, {TLK_CLASS_YARD, TLK_STAGING, TLK_INTERCHANGE, TLK_XO_RESERVED}))
            return false;
    return true;
}

// --- row checks

bool AOChecker::CheckIndustryRow(const SRDef& row)
{
    if (!CheckValue(row.industry) || !CheckTrackKind(row.industry, {TLK_INDUSTRY}))
        return false;
    // A short code stands for every code it begins.
    bool known = false;
    // The direction matters: a row with "X" is satisfied by a car with "XM", but a row with "XM"
    // is not satisfied by a car that only has "X".
    for (const CString& code : aarCodes)
        if (StrStartsWith(code, row.aar, true)) {
            known = true;
            break;
        }
    if (!known) {
        SetProblem("AAR code not found on layout", row.aar);
        return false;
    }
    if (row.load.IsEmpty()) {
        SetProblem("Blank load name");
        return false;
    }
    // The chain stops at its first failure, so the problem kept belongs to the leftmost failing
    // field.
    return CheckValue(row.staging) && CheckTrackKind(row.staging, {TLK_INTERCHANGE, TLK_STAGING}) &&
           CheckTrackListKinds(row.viaIn, {TLK_CLASS_YARD}) &&
           CheckTrackListKinds(row.viaOut, {TLK_CLASS_YARD});
}

bool AOChecker::CheckLocationRow(const TrackLocn& row)
{
    if (!CheckValue(row.label))
        return false;
    // Only whether the label reads as a number matters; the parsed values are dropped. "12" is
    // refused here although a track may carry it, since CheckValue has already passed.
    int32_t whole = 0;
    double real = 0;
    if (ParseLongStrict(row.label, whole) || ParseDoubleStrict(row.label, real)) {
        SetProblem("Numeric track label", row.label);
        return false;
    }
    if (row.kind == TLK_NONE) {
        SetProblem("Missing location type");
        return false;
    }
    if (row.location.IsEmpty()) {
        SetProblem("Blank locale name");
        return false;
    }
    if (row.kind == TLK_INDUSTRY) {
        // The loop condition also guards against a missing industries manager; nothing is listed
        // then, and the industry location fails.
        const SRDefMgr* industries = layout.GetSRDefMgr();
        bool listed = false;
        for (int i = 0; industries && i < industries->GetCount() && !listed; ++i)
            listed = SameTextNoCase(static_cast<const SRDef&>(industries->GetAt(i)).industry,
                                    row.label);
        if (!listed) {
            SetProblem("Industry location not listed in Industries grid", row.label);
            return false;
        }
    }
    return true;
}

bool AOChecker::CheckSequenceRow(const TrainSeq& row)
{
    if (!FindCarByLabel(row.engine)) {
        SetProblem("No engine");
        return false;
    }
    if (row.trainName.IsEmpty()) {
        SetProblem("Blank train name");
        return false;
    }
    // CheckTrackQueue has already set a problem about a single item. It is replaced here so that
    // the report shows the whole list and says which end of the sequence is wrong.
    if (!CheckTrackQueue(row.startAt)) {
        SetProblem("Invalid staging/intchg start = " + JoinCommaList(row.startAt));
        return false;
    }
    if (!CheckTrackQueue(row.endAt)) {
        SetProblem("Invalid staging/intchg end = " + JoinCommaList(row.endAt));
        return false;
    }
    // Visits may be tracks of any kind; they only have to be accepted labels, and CheckValue's own
    // problem is kept.
    for (const CString& visit : row.visits)
        if (!CheckValue(visit))
            return false;
    return true;
}

bool AOChecker::CheckCarRow(const CarReport& row)
{
    if (!RowCar(row)) {
        SetProblem("No car");
        return false;
    }
    return true;
}

bool AOChecker::CheckSwitchRow(const AOSwRow& row)
{
    if (!RowCar(row)) {
        SetProblem("No car");
        return false;
    }
    return true;
}

// Errors return at once and make the row invalid. The warnings further down only fill the problem
// slot, so of several warnings the last one is reported.
bool AOChecker::CheckXOCarRow(const CarReportXO& row)
{
    Car* car = RowCar(row);
    if (!car) {
        SetProblem("No car");
        return false;
    }
    const CString label = car->GetLabelOrDefault();
    if (!car->IsExcludedFromOps()) {
        SetProblem("Car is not marked XO", label);
        return false;
    }
    const CString location = row.GetField("Location");
    // A blank location is allowed, but "~", which CheckValue lets through, is refused separately.
    // Dest below gets no exemption for being blank.
    if (!location.IsEmpty()) {
        if (!CheckValue(location))
            return false;
        if (location == "~") {
            SetProblem("Location is ~", label);
            return false;
        }
    }
    const CString dest = row.GetField("Dest");
    if (!CheckValue(dest))
        return false;
    const CString route = row.GetField("Route");
    const StringVector items = SplitCommaList(route);
    const size_t n = items.size();
    if (n >= 2) {
        // The n > 2 condition keeps the last stop from falling on the same item as the first.
        const CString& first = items.front();
        // The route-end marker does not count as a stop.
        const CString& last = items.back() == "]]" && n > 2 ? items[n - 2] : items.back();
        // The route must end where the car is and start at its destination, unless it is already
        // there. With location B and destination A, "A,C,B" passes; with both at A, "C,A" passes
        // too. The tests are not exclusive and a later message overwrites an earlier one: at
        // location A, route "A,B" is reported as not ending there, not as starting there.
        CString message;
        if (SameTextNoCase(first, location))
            message.Format("Route starts with current location [%s]", location.c_str());
        if (!SameTextNoCase(last, location))
            message.Format("Route does not end with current location [%s]", location.c_str());
        if (!SameTextNoCase(first, dest) && !SameTextNoCase(location, dest))
            message.Format("Route does not start with current destination [%s]", dest.c_str());
        if (!message.IsEmpty()) {
            SetProblem(message, route);
            return false;
        }
    }

    // Warnings: the row stays valid.
    if (row.GetField("Shipment").IsEmpty() && car->IsLoadable())
        SetProblem("Warning! Shipment name is blank");
    const CString loadAt = row.GetField("LoadAt");
    if (!loadAt.IsEmpty()) {
        bool anyValid = false;
        // CheckValue stands left of the || so that it runs for every item. One good label is
        // enough to avoid the warning below, yet an unknown one beside it still leaves its own
        // problem for the report, with the row valid.
        for (const CString& item : SplitCommaList(loadAt))
            anyValid = CheckValue(item) || anyValid;
        if (!anyValid)
            SetProblem("Warning! LoadAt does not contain valid track labels", loadAt);
    }
    if (n == 1 && car->IsLoadable())
        SetProblem("Warning! Invalid single-label Route", route);
    if (n >= 2) {
        // At the destination the note has to repeat the route; elsewhere it must not. Location A,
        // Dest A, Route "C,A" and Note "C,A" give no warning, while location B, Dest A and Route
        // "A,B" warn if the note is also "A,B".
        const bool atDest = !location.IsEmpty() && SameTextNoCase(location, dest);
        const CString note = row.GetField("Note");
        const bool noteIsRoute = !note.IsEmpty() && SameTextNoCase(note, route);
        if (atDest && !noteIsRoute)
            SetProblem("Warning! Location = Dest => Note must match Route", route);
        else if (!atDest && noteIsRoute)
            SetProblem("Warning! Location not same as Dest => Note must not match Route", route);
    }
    return true;
}

// The row's dynamic type picks the check. A row of an unknown type returns false without a
// problem, so it counts as invalid but gets no line in the report.
bool AOChecker::CheckRow(const ManagedObj& row)
{
    // The XO car row is a car report row too: it is asked first.
    if (const auto* xo = dynamic_cast<const CarReportXO*>(&row))
        return CheckXOCarRow(*xo);
    if (const auto* car = dynamic_cast<const CarReport*>(&row))
        return CheckCarRow(*car);
    if (const auto* location = dynamic_cast<const TrackLocn*>(&row))
        return CheckLocationRow(*location);
    if (const auto* industry = dynamic_cast<const SRDef*>(&row))
        return CheckIndustryRow(*industry);
    if (const auto* seq = dynamic_cast<const TrainSeq*>(&row))
        return CheckSequenceRow(*seq);
    if (const auto* sw = dynamic_cast<const AOSwRow*>(&row))
        return CheckSwitchRow(*sw);
    return false;
}

// Appends one section to the report on each call, so checking a grid twice lists it twice. The
// return value is the number of valid rows.
int AOChecker::CheckRows(IObjManager& grid)
{
    report += "\n" + GridDisplayName(grid.GetXmlTag()) + ": ";
    int valid = 0;
    bool listed = false;
    const int count = grid.GetCount();
    for (int i = 0; i < count; ++i) {
        const ManagedObj& row = grid.GetAt(i);
        // Without this, a row that raises nothing would be listed with the problem of the row
        // before it.
        problem.Empty();
        problemDetail.Empty();
        if (CheckRow(row))
            ++valid;
        // This asks for a problem, not for a failed check, which is how warnings on valid rows
        // reach the report.
        if (problem.IsEmpty())
            continue;
        CString prefix;
        if (Car* car = RowCar(row))
            prefix.Format("\ncar %s: ", car->GetLabelOrDefault().c_str());
        else
            prefix.Format("\nrow %d: ", row.id);
        CString line;
        if (problemDetail.IsEmpty())
            line.Format("%s %s", prefix.c_str(), problem.c_str());
        else
            line.Format("%s %s: %s", prefix.c_str(), problem.c_str(), problemDetail.c_str());
        report += line;
        listed = true;
    }
    if (listed)
        report += "\n";
    const int invalid = count - valid;
    // Five rows with two failures give "3 valid, 2 invalid", five good ones "5/5 valid". The last
    // case needs both counts at zero, which means no rows.
    CString summary;
    if (invalid > 0)
        summary.Format("%d valid, %d invalid", valid, invalid);
    else if (valid > 0)
        summary.Format("%d/%d valid", valid, valid);
    else
        summary = "grid empty";
    report += summary;
    return valid;
}

// Expects the display names, ignoring case. The result is borrowed: the XO car and switch grids
// are members of this checker and end with it. Null means an unknown name or a manager the layout
// does not have.
IObjManager* AOChecker::FindGrid(const CString& name)
{
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    if (SameTextNoCase(name, "Locations"))
        return layout.GetTrackLocnMgr();
    if (SameTextNoCase(name, "Industries"))
        return layout.GetSRDefMgr();
    if (SameTextNoCase(name, "Cars"))
        return layout.GetCarReportMgr();
    if (SameTextNoCase(name, "XO Cars"))
        return &xoCarReport;
    if (SameTextNoCase(name, "Sequence"))
        return ops ? &ops->GetTrainSeqMgr() : nullptr;
    if (SameTextNoCase(name, "Switchlist"))
        return &switchRows;
    return nullptr;
}

// Counting runs the full row checks and so also writes the grid's section to the report. A grid
// that is not found leaves both counts at 0.
void AOChecker::CountGridRows(const CString& gridName, int& valid, int& invalid)
{
    valid = invalid = 0;
    if (IObjManager* grid = FindGrid(gridName)) {
        valid = CheckRows(*grid);
        invalid = grid->GetCount() - valid;
    }
}

// "Switchlist" yields 0 and 0 here; GetCountsByKind reaches its real counts with kind 9, as it
// calls CountGridRows directly.
void AOChecker::GetGridProblemCounts(const CString& gridName, int& valid, int& invalid)
{
    valid = invalid = 0;
    // The switchlist is counted by number only.
    if (!SameTextNoCase(gridName, "Switchlist"))
        CountGridRows(gridName, valid, invalid);
}

void AOChecker::GetCountsByKind(int kind, int& valid, int& invalid)
{
    valid = invalid = 0;
    const char* name = nullptr;
    switch (kind) {
    case 1:
    case 3: name = "Locations"; break;
    case 2: name = "Cars"; break;
    case 4: name = "XO Cars"; break;
    case 5: name = "Industries"; break;
    case 6: name = "Sequence"; break;
    case 9: name = "Switchlist"; break;
    // An unlisted kind leaves both counts at 0 and the report untouched.
    default: return;
    }
    CountGridRows(name, valid, invalid);
}

// --- the layout as a whole

StrSet AOChecker::LocationsNotVisited() const
{
    StrSet out;
    AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    const TrackLocnMgr* locations = layout.GetTrackLocnMgr();
    if (!ops || !locations)
        return out;
    StrSet visited;
    const TrainSeqMgr& seqs = ops->GetTrainSeqMgr();
    // The static casts in this method rely on each manager holding only its own row type.
    for (int i = 0; i < seqs.GetCount(); ++i)
        for (const CString& visit : static_cast<const TrainSeq&>(seqs.GetAt(i)).visits)
            visited.insert(visit);
    // With no visits at all, every industry would be reported; an empty result keeps that warning
    // out.
    if (visited.empty())
        return out;
    for (int i = 0; i < locations->GetCount(); ++i) {
        const auto& row = static_cast<const TrackLocn&>(locations->GetAt(i));
        if ((row.kind == TLK_INDUSTRY || row.kind == TLK_XO_RESERVED) && !visited.count(row.label))
            out.insert(row.label);
    }
    return out;
}

// Adds to the report without clearing it, so it can follow the grid sections of the same checker.
void AOChecker::CheckLayout()
{
    const AdvOpsMgr* ops = layout.GetAdvOpsMgr();
    if (!ops || ops->GetIntro().IsEmpty())
        AppendProblem("Intro text is blank", true);
    std::set<Car*> engines;
    layout.GetTrains().CollectEngines(engines);
    if (engines.empty())
        AppendProblem("Layout has no engines", true);
    if (trackLabels.size() < 2)
        AppendProblem("Layout must have at least 2 track labels", true);
    Trains& trains = layout.GetTrains();
    // A number whose car is no longer found is skipped rather than reported.
    for (int32_t number : enginesPlus)
        if (Car* car = trains.FindCarById(number); car && !car->IsExcludedFromOps())
            AppendProblem("Engine/tender not flagged XO: " + car->GetLabelOrDefault(), true);
    // This is a warning, so unvisited locations do not keep IsLayoutReady from returning true.
    const StrSet notVisited = LocationsNotVisited();
    if (!notVisited.empty())
        AppendProblem("Locations not on visits list: " + StrSetToCommaList(notVisited), false);
}

// Asks only that the four grids have rows and that CheckLayout finds no error; the rows themselves
// are not checked, so invalid ones do not count against the layout. When a grid is missing or
// empty it returns before the report is touched.
bool AOChecker::IsLayoutReady()
{
    const TrackLocnMgr* locations = layout.GetTrackLocnMgr();
    const SRDefMgr* industries = layout.GetSRDefMgr();
    const CarReportMgr* cars = layout.GetCarReportMgr();
    if (!locations || locations->GetCount() == 0 || !industries || industries->GetCount() == 0 ||
        !cars || cars->GetCount() == 0 || switchRows.GetCount() == 0)
        return false;
    ClearReport();
    CheckLayout();
    return !errorAppended;
}

// The sections appear in the order of these calls, with the findings on the whole layout last. A
// manager the layout lacks gets no section, while the XO car and switchlist sections are always
// there because the checker owns those grids.
CString BuildLayoutTestReport(Layout& layout)
{
    AOChecker checker(layout);
    if (IObjManager* grid = layout.GetTrackLocnMgr())
        checker.CheckRows(*grid);
    if (IObjManager* grid = layout.GetSRDefMgr())
        checker.CheckRows(*grid);
    if (AdvOpsMgr* ops = layout.GetAdvOpsMgr())
        checker.CheckRows(ops->GetTrainSeqMgr());
    if (IObjManager* grid = layout.GetCarReportMgr())
        checker.CheckRows(*grid);
    checker.CheckRows(checker.GetXOCarReport());
    checker.CheckRows(checker.GetSwitchRows());
    checker.CheckLayout();
    CString text;
    text.Format("Checking layout '%s':\n%s\n", layout.GetName().c_str(), checker.GetReport().c_str());
    return text;
}

// The temporary checker rebuilds its grids and sets on every call, and its report is discarded
// with it; use BuildLayoutTestReport to learn the reasons.
bool AOHelper::CheckPasses(Layout& checked)
{
    return AOChecker(checked).IsLayoutReady();
}
