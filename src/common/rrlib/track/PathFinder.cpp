/*
 * Walks the track network from one junction toward another by recursion and keeps the ways through
 * as Path objects. FindRoutes resets the shared state and starts Search, which marks a track while
 * the walk is beyond it, adds the step to running totals and takes both back on return;
 * RecordRoute copies the current stacks when the target is reached. The limits come from
 * RouteFilters, stored as one line of text in the settings. A Path refers to junctions and tracks
 * by number, so its texts and highlighting look them up again and cope with tracks deleted since.
 */
#include "track/PathFinder.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "scenery/GeomUtil.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// The far junction of a track seen from a: its start, or its end when the
// start is a.
int OtherEnd(const Track& t, int a)
{
    // A loop with both ends at a gives a again.
    return t.GetStartJxn() == a ? t.GetEndJxn() : t.GetStartJxn();
}

// The first link of the junction that holds the track; -1 when none.
int LinkOfTrack(const Jxn& jxn, int trackNumber)
{
    const std::vector<JxnLink>& links = jxn.GetLinks();
    for (size_t i = 0; i < links.size(); ++i)
        if (links[i].track == trackNumber)
            return static_cast<int>(i);
    return -1;
}

CString FormatJxnText(int jxn)
{
    CString text;
    if (jxn > 0)
        text.Format("Jxn %d", jxn);
    return text;
}

// One decimal with a decimal point, whatever the locale.
CString FormatFixedOneDecimal(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    return CString(std::string(buf, res.ptr).c_str());
}

} // namespace

// --- RouteFilters

RouteFilters RouteFilters::FromSettings()
{
    RouteFilters filters;
    const CString text = GetSettings()[SettingNo::RouteFinderOptions].value;
    // A stored text with fewer than ten values leaves the rest at the struct's initial values, not
    // at those of the default text.
    filters.Parse(text.IsEmpty() ? CString(kDefaultText) : text);
    return filters;
}

// Stops at the first value that fails, with the earlier ones already taken: "1,5,x" sets
// switchesOn to 1 and maxSwitches to 5 and leaves the other eight alone.
void RouteFilters::Parse(const CString& text)
{
    // The null slot is the eighth value, lengthFactor, the one double among ints.
    int* ints[] = {&switchesOn, &maxSwitches, &turnsOn, &maxTurns, &overlapOn,
                   &maxOverlap, &lengthOn, nullptr, &carsOn, &maxCars};
    const char* p = text.c_str();
    const char* end = p + std::strlen(p);
    for (int i = 0; i < 10; ++i) {
        // from_chars takes neither leading blanks nor a plus sign, so both are skipped by hand.
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        if (*p == '+')
            ++p;
        std::from_chars_result res;
        if (ints[i])
            res = std::from_chars(p, end, *ints[i]);
        else
            res = std::from_chars(p, end, lengthFactor);
        if (res.ec != std::errc())
            return;
        p = res.ptr;
        if (i < 9) {
            if (p >= end || *p != ',')
                return;
            ++p;
        }
    }
}

// Writes the order that Parse reads. A decimal comma in the factor would split it into two fields,
// hence the locale-free helper; it rounds to one decimal, so 1.25 does not survive a save.
CString RouteFilters::Format() const
{
    CString text;
    text.Format("%d,%d,%d,%d,%d,%d,%d,%s,%d,%d", switchesOn, maxSwitches, turnsOn, maxTurns,
                overlapOn, maxOverlap, lengthOn, FormatFixedOneDecimal(lengthFactor).c_str(), carsOn,
                maxCars);
    return text;
}

void RouteFilters::Save() const
{
    GetSettings()[SettingNo::RouteFinderOptions].value = Format();
}

// --- free helpers

bool TrackMatchesLabel(const Track* track, const CString& text)
{
    if (!track)
        return false;
    const CString tag = track->GetTag();
    return !tag.IsEmpty() && tag.CompareNoCase(text) == 0;
}

// One forward pass over both lists: a number of a found further on in b moves j there, one not
// found is skipped. For a = 1, 2, 3 and b = 1, 9, 3 the 1 matches, 2 is skipped, and 3 moves j
// past the 9 and matches, giving 2.
int CountCommonJunctions(const std::vector<int>& a, const std::vector<int>& b)
{
    if (a.empty())
        return 0;
    size_t i = 0, j = 0;
    int count = 0;
    while (j < b.size() && i < a.size()) {
        if (a[i] == b[j]) {
            ++count;
            ++i;
            ++j;
            continue;
        }
        size_t k = j;
        while (k < b.size() && b[k] != a[i])
            ++k;
        if (k < b.size())
            j = k;
        else
            ++i;
    }
    return count;
}

// --- Path

void Path::ComputeMetrics(const PathFinder& finder)
{
    length = switches = turns = cars = 0;
    if (!tracks)
        return;
    const std::vector<int> list = GetTrackNumbers();
    for (int n : list)
        if (Track* t = tracks->FindTrack(n)) {
            if (t->GetLength() <= 0)
                t->ResolveLinks();
            length += t->GetLength();
            if (finder.IsCountedTrack(n))
                cars += finder.CountCarsOnTrack(n);
        }
    // A junction passed twice counts twice, as it does in the running totals of Search.
    for (int j : junctions)
        if (const Jxn* jxn = tracks->FindJxn(j); jxn && jxn->GetLinkCount() > 2 &&
                                                   finder.IsCountedSwitch(j))
            ++switches;
    // Interior junctions: between the track in (toward To) and out.
    for (size_t k = 1; k + 1 < junctions.size() && k < trackNumbers.size(); ++k) {
        const Jxn* jxn = tracks->FindJxn(junctions[k]);
        // The walk went from b to a, so b is the track in. trackNumbers is used here because the
        // list from GetTrackNumbers may be shorter and out of step with the junctions.
        const int a = trackNumbers[k - 1], b = trackNumbers[k];
        if (jxn && PathFinder::IsTurn(*jxn, b, a) && finder.IsCountedTurn(b, a))
            ++turns;
    }
}

// Each pair of neighbouring junctions yields at most one track, and a pair with none left yields
// nothing, so positions in the result need not match those in trackNumbers.
std::vector<int> Path::GetTrackNumbers() const
{
    std::vector<int> out;
    if (!tracks)
        return out;
    for (size_t k = 0; k + 1 < junctions.size(); ++k) {
        const int a = junctions[k], b = junctions[k + 1];
        const int n = k < trackNumbers.size() ? trackNumbers[k] : 0;
        const Track* t = n ? tracks->FindTrack(n) : nullptr;
        const bool joins = t && ((t->GetStartJxn() == a && t->GetEndJxn() == b) ||
                                 (t->GetStartJxn() == b && t->GetEndJxn() == a));
        if (joins) {
            out.push_back(n);
        } else if (a != b) {
            // The taken track has gone: another one joining the two stands in.
            if (const Track* other = tracks->FindTrackBetween(a, b))
                out.push_back(other->id);
        }
    }
    return out;
}

CString Path::GetNameText() const
{
    CString text;
    text.Format("Route %d", index + 1);
    return text;
}

CString Path::GetFromText() const
{
    return FormatJxnText(junctions.empty() ? 0 : junctions.back());
}

CString Path::GetToText() const
{
    return FormatJxnText(junctions.empty() ? 0 : junctions.front());
}

// A label is dropped only when it repeats the one listed last: tracks labelled Main, ~, main, Yard
// give Main and Yard, while Main, Yard, Main gives all three.
CString Path::GetViaText() const
{
    StringVector labels;
    if (!tracks)
        return CString();
    CString last;
    for (int n : GetTrackNumbers()) {
        const Track* t = tracks->FindTrack(n);
        const CString tag = t ? t->GetTag() : CString();
        if (tag.IsEmpty() || tag == "~" || tag.CompareNoCase(last) == 0)
            continue;
        labels.push_back(tag);
        last = tag;
    }
    return JoinCommaList(labels);
}

// Reads the junctions backwards because they are stored from To to From. With onlySwitches,
// junctions of two links or fewer and those no longer found are left out.
CString Path::GetSwitchList(bool onlySwitches) const
{
    CString text;
    for (auto it = junctions.rbegin(); it != junctions.rend(); ++it) {
        if (onlySwitches) {
            const Jxn* jxn = tracks ? tracks->FindJxn(*it) : nullptr;
            if (!jxn || jxn->GetLinkCount() <= 2)
                continue;
        }
        if (!text.IsEmpty())
            text += " ";
        text += IntToStr(*it);
    }
    return text;
}

// Turns track numbers into link positions first, because a and b of a JxnRoute are positions. With
// one link unknown, at a route end or after an edit, the first route touching the known link is
// taken.
int Path::FindRouteOfTracks(const Jxn& jxn, int trackA, int trackB) const
{
    const int la = trackA ? LinkOfTrack(jxn, trackA) : -1;
    const int lb = trackB ? LinkOfTrack(jxn, trackB) : -1;
    if (la < 0 && lb < 0)
        return -1;
    const std::vector<JxnRoute>& rs = jxn.GetRoutes();
    for (size_t r = 0; r < rs.size(); ++r) {
        const JxnRoute& route = rs[r];
        if (la >= 0 && lb >= 0) {
            if ((route.a == la && route.b == lb) || (route.a == lb && route.b == la))
                return static_cast<int>(r);
        } else {
            const int one = la >= 0 ? la : lb;
            if (route.a == one || route.b == one)
                return static_cast<int>(r);
        }
    }
    return -1;
}

// Finds for each switch the entry of GetRoutes that joins the tracks used. With junctions 5, 3, 1
// and tracks 10, 11, junction 3 has track 10 toward To and 11 toward From; if its route 0 joins
// them the item is "3 0". With no fitting route it is "3 -", and apply leaves that switch as it
// is.
CString Path::GetSwitchPositions(bool apply) const
{
    StringVector items;
    if (!tracks)
        return CString();
    // Travel order: From (the last stored) to To (the first).
    for (size_t k = junctions.size(); k-- > 0;) {
        Jxn* jxn = tracks->FindJxn(junctions[k]);
        if (!jxn || jxn->GetLinkCount() <= 2)
            continue;
        // trackNumbers[k - 1] leads toward To, trackNumbers[k] toward From.
        const int towardTo = k > 0 && k - 1 < trackNumbers.size() ? trackNumbers[k - 1] : 0;
        const int towardFrom = k < trackNumbers.size() && k + 1 < junctions.size() ? trackNumbers[k] : 0;
        const int r = FindRouteOfTracks(*jxn, towardTo, towardFrom);
        CString item;
        if (r < 0) {
            item.Format("%d -", junctions[k]);
        } else {
            item.Format("%d %d", junctions[k], r);
            if (apply)
                jxn->SetCurrentRoute(r);
        }
        items.push_back(item);
    }
    return JoinWithSeparator(items, ", ");
}

std::vector<CString> Path::GetRowTexts() const
{
    const Layout* layout = tracks ? tracks->GetLayout() : nullptr;
    std::vector<CString> texts;
    texts.push_back(GetNameText());
    texts.push_back(GetFromText());
    texts.push_back(GetToText());
    texts.push_back(GetViaText());
    texts.push_back(layout ? layout->FormatLength(length, true) : IntToStr(length));
    texts.push_back(IntToStr(switches));
    texts.push_back(IntToStr(turns));
    texts.push_back(IntToStr(cars));
    // Passing false keeps the filling of a list row from throwing switches.
    texts.push_back(GetSettings().GetBool(SettingNo::RouteShowPosns) ? GetSwitchPositions(false)
                                                                      : GetSwitchList(true));
    return texts;
}

void Path::Highlight() const
{
    if (!tracks)
        return;
    // Both flags are cleared on the whole list first, so that an earlier route does not stay lit.
    RRObjList& list = tracks->GetTrackList();
    for (int i = 0; i < list.GetCount(); ++i)
        if (RRObj* obj = list.GetObjAt(i))
            obj->flags &= ~static_cast<uint32_t>(RRF_HILITE | RRF_HILITE2);
    for (int n : GetTrackNumbers())
        if (Track* t = tracks->FindTrack(n))
            t->flags |= RRF_HILITE;
}

// Compares with the route listed last only, so the result depends on the listing order, and the
// first route has nothing to exceed. The share is twice the common junctions over the junctions of
// both: two routes of 5 sharing 4 give 4 * 2 * 100 / 10 = 80, which a limit of 80 still admits.
bool Path::ExceedsOverlap(const RouteFilters& filters, const PathFinder* finder) const
{
    if (!filters.overlapOn || filters.maxOverlap <= 0 || !finder || finder->listedRoutes.empty())
        return false;
    const Path* reference = finder->FindRoute(finder->listedRoutes.back());
    if (!reference)
        return false;
    const size_t total = junctions.size() + reference->junctions.size();
    if (total == 0)
        return false;
    const int common = CountCommonJunctions(junctions, reference->junctions);
    const double percent = std::round(common * 2.0 * 100.0 / static_cast<double>(total));
    return percent > filters.maxOverlap;
}

// --- PathFinder

PathFinder::PathFinder(Tracks* tracks) : filters(RouteFilters::FromSettings()), m_tracks(tracks) {}

PathFinder::~PathFinder() = default;

void PathFinder::SetPlaceLabel(const CString& text, int which)
{
    (which == 0 ? m_fromLabel : m_toLabel) = text;
}

// RecordRoute numbers routes by position, so the direct lookup normally hits; the scan serves a
// list whose positions have moved. The pointer holds only until routes changes.
const Path* PathFinder::FindRoute(int index) const
{
    if (index >= 0 && index < static_cast<int>(routes.size()) && routes[index].index == index)
        return &routes[index];
    for (const Path& p : routes)
        if (p.index == index)
            return &p;
    return nullptr;
}

void PathFinder::ClearRoutes()
{
    if (!running)
        routes.clear();
}

void PathFinder::ClearMarks()
{
    if (!m_tracks)
        return;
    RRObjList& list = m_tracks->GetTrackList();
    for (int i = 0; i < list.GetCount(); ++i)
        if (RRObj* obj = list.GetObjAt(i))
            obj->flags &= ~kMarkMask;
}

void PathFinder::BuildCarsOnTrack() const
{
    m_carsOnTrack.clear();
    const Layout* layout = m_tracks ? m_tracks->GetLayout() : nullptr;
    if (!layout)
        return;
    const Trains& trains = layout->GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i)
        if (const Train* train = trains.GetTrainAt(i))
            for (const Car& car : train->GetCars())
                ++m_carsOnTrack[car.GetPos().GetTrackNumber()];
}

// An empty map is filled on demand; a filled one stays as it is until the next FindRoutes, so cars
// moved meanwhile do not show.
int PathFinder::CountCarsOnTrack(int trackNumber) const
{
    if (m_carsOnTrack.empty())
        BuildCarsOnTrack();
    const auto it = m_carsOnTrack.find(trackNumber);
    return it == m_carsOnTrack.end() ? 0 : it->second;
}

// The two ends never count. With a label set, a switch counts only if at least one of its tracks
// carries neither label, which leaves out switches lying wholly within the named places.
bool PathFinder::IsCountedSwitch(int jxn) const
{
    if (jxn == m_from || jxn == m_to)
        return false;
    if (m_fromLabel.IsEmpty() && m_toLabel.IsEmpty())
        return true;
    const Jxn* j = m_tracks ? m_tracks->FindJxn(jxn) : nullptr;
    if (!j)
        return false;
    for (const JxnLink& link : j->GetLinks()) {
        const Track* t = m_tracks->FindTrack(link.track);
        if (!TrackMatchesLabel(t, m_fromLabel) && !TrackMatchesLabel(t, m_toLabel))
            return true;
    }
    return false;
}

bool PathFinder::IsTurn(const Jxn& jxn, int trackIn, int trackOut)
{
    const int a = LinkOfTrack(jxn, trackIn), b = LinkOfTrack(jxn, trackOut);
    return !jxn.HasRoute(a, b);
}

// With a label set, only a turn between two labelled tracks is left out; one on entering or
// leaving a labelled place still counts.
bool PathFinder::IsCountedTurn(int trackIn, int trackOut) const
{
    if (m_fromLabel.IsEmpty() && m_toLabel.IsEmpty())
        return true;
    auto matches = [this](int n) {
        const Track* t = m_tracks->FindTrack(n);
        return TrackMatchesLabel(t, m_fromLabel) || TrackMatchesLabel(t, m_toLabel);
    };
    return !(matches(trackIn) && matches(trackOut));
}

bool PathFinder::IsCountedTrack(int trackNumber) const
{
    if (m_fromLabel.IsEmpty() && m_toLabel.IsEmpty())
        return true;
    const Track* t = m_tracks ? m_tracks->FindTrack(trackNumber) : nullptr;
    return !TrackMatchesLabel(t, m_fromLabel) && !TrackMatchesLabel(t, m_toLabel);
}

bool PathFinder::HasFreeTrack(const Jxn& jxn) const
{
    for (const JxnLink& link : jxn.GetLinks())
        if (const Track* t = m_tracks->FindTrack(link.track); t && !(t->flags & kMarkMask))
            return true;
    return false;
}

// Tests the totals as they would be with the step added, so a limit may be reached but not passed:
// with maxTurns 4 and 4 turns so far, another turn is refused. The length limit is the straight
// distance times the factor, for example 1000 * 1.5 = 1500.
bool PathFinder::StepWithinLimits(const RouteStep& step) const
{
    if (step.isSwitch && filters.switchesOn && m_switchCount + 1 > filters.maxSwitches)
        return false;
    if (step.isTurn && filters.turnsOn && m_turnCount + 1 > filters.maxTurns)
        return false;
    if (filters.carsOn && m_carCount + step.cars > filters.maxCars)
        return false;
    if (filters.lengthOn &&
        m_lengthSum + step.length > std::lround(filters.airDistance * filters.lengthFactor))
        return false;
    return true;
}

void PathFinder::AddStep(const RouteStep& step, int sign)
{
    m_switchCount += sign * (step.isSwitch ? 1 : 0);
    m_turnCount += sign * (step.isTurn ? 1 : 0);
    m_carCount += sign * step.cars;
    m_lengthSum += sign * step.length;
}

void PathFinder::FindRoutes(int from, int to)
{
    if (running || !m_tracks)
        return;
    m_from = from;
    m_to = to;
    // A mark left over would shut its track out of this search.
    ClearMarks();
    m_jxnPath.clear();
    m_steps.clear();
    listedRoutes.clear();
    BuildCarsOnTrack();
    const Jxn* a = m_tracks->FindJxn(from);
    const Jxn* b = m_tracks->FindJxn(to);
    // The length limit needs this before the walk starts. With an end missing nothing is searched,
    // though the listed routes are already emptied.
    filters.airDistance = a && b ? PointDistanceRounded(a->GetPoint(), b->GetPoint()) : 0;
    m_stepCounter = 0;
    m_turnCount = m_switchCount = m_carCount = m_lengthSum = 0;
    if (a && b) {
        running = true;
        Search(from);
        running = false;
    }
    ClearMarks();
    m_jxnPath.clear();
    m_steps.clear();
}

// Extends the walk by junction a and tries its links. Only tracks are marked, so a junction in
// between can be passed more than once; From is not entered again and To ends a route, so equal
// ends find nothing. Once running is cleared, deeper calls return before touching m_jxnPath, which
// keeps the stack balanced.
void PathFinder::Search(int a)
{
    if (!running)
        return;
    const int previous = m_jxnPath.empty() ? -1 : m_jxnPath.back();
    const int trackIn = m_steps.empty() ? 0 : m_steps.back().track;
    m_jxnPath.push_back(a);
    Jxn* ja = m_tracks->FindJxn(a);
    unsigned epoch = m_callbackEpoch;
    for (size_t i = 0; ja; ++i) {
        // A callback may have let the user edit the network: look again.
        if (epoch != m_callbackEpoch) {
            epoch = m_callbackEpoch;
            ja = m_tracks->FindJxn(a);
            if (!ja)
                break;
        }
        if (i >= ja->GetLinks().size())
            break;
        const int trackNumber = ja->GetLinks()[i].track;
        Track* t = m_tracks->FindTrack(trackNumber);
        if (!t || (t->flags & kMarkMask))
            continue;
        const int n = OtherEnd(*t, a);
        const Jxn* jn = m_tracks->FindJxn(n);
        if (!jn)
            continue; // a link to nowhere is not followed
        RouteStep step;
        step.nextJxn = n;
        step.track = trackNumber;
        step.isSwitch = jn->GetLinkCount() > 2 && IsCountedSwitch(n);
        step.isTurn = previous != -1 && IsTurn(*ja, trackIn, trackNumber) &&
                      IsCountedTurn(trackIn, trackNumber);
        step.cars = CountCarsOnTrack(trackNumber);
        if (step.cars > 0 && !IsCountedTrack(trackNumber))
            step.cars = 0;
        if (t->GetLength() <= 0)
            t->ResolveLinks();
        step.length = t->GetLength();
        if (!StepWithinLimits(step) || n == m_from)
            continue;
        // To is not entered: the last track is neither marked nor pushed, so its number is handed
        // over separately.
        if (n == m_to) {
            RecordRoute(n, trackNumber);
            continue;
        }
        if (!HasFreeTrack(*jn))
            continue;
        t->flags |= kMarkMask;
        ++m_stepCounter;
        if (progress && m_stepCounter % kProgressSteps == 0) {
            // Raised before the call so that each open level of Search looks its junction up
            // again; ja and t may be gone afterwards.
            ++m_callbackEpoch;
            progress();
        }
        m_steps.push_back(step);
        AddStep(step, 1);
        Search(n);
        // Taken back with the stored step, not with values read again, since an edit in a callback
        // may have changed them.
        AddStep(m_steps.back(), -1);
        m_steps.pop_back();
        // Looked up by number because the track may have been deleted during the descent.
        if (Track* again = m_tracks->FindTrack(trackNumber))
            again->flags &= ~kMarkMask;
    }
    m_jxnPath.pop_back();
}

// Both stacks run from From toward To and are copied backwards, with To and the last track put in
// front. A walk over 1 and 4 by track 10 that reaches 7 by track 11 gives junctions 7, 4, 1 and
// tracks 11, 10.
void PathFinder::RecordRoute(int to, int lastTrack)
{
    Path path(m_tracks, static_cast<int>(routes.size()));
    path.junctions.reserve(m_jxnPath.size() + 1);
    path.junctions.push_back(to);
    path.junctions.insert(path.junctions.end(), m_jxnPath.rbegin(), m_jxnPath.rend());
    path.trackNumbers.reserve(m_steps.size() + 1);
    path.trackNumbers.push_back(lastTrack);
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it)
        path.trackNumbers.push_back(it->track);
    path.ComputeMetrics(*this);
    if (routeFound) {
        ++m_callbackEpoch;
        // The route is not in routes yet, and it is moved there afterwards, so the callback must
        // not keep its address.
        routeFound(path);
    }
    routes.push_back(std::move(path));
}
