/*
 * Keeps a layout's tracks, junctions, Ctr objects, stations and scenery in one list each, and
 * creates, finds, selects, clones and deletes them there. A type code chooses the list and a
 * number finds the object in it. Tracks name their two end junctions by number; the links from a
 * junction back to its tracks are derived from the track list by RebuildAllJxnLinks or
 * RebuildJxnLinks. Queries that count links, such as GetSwitchNumbers and FindJxnAt, therefore
 * need those links to be current. The free functions at the end work on lists or sets handed to
 * them.
 */
#include "track/Tracks.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <unordered_set>

#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "Services.h"
#include "scenery/GroupObj.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "scenery/GeomUtil.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Station.h"
#include "track/Track.h"
#include "track/FarViewPicture.h"
#include "track/TrkPos.h"
#include "track/Turntable.h"
#include "trains/Trains.h"

Track* AsTrack(CObj* obj)
{
    return ObjCast<Track, Track, Curve>(obj);
}

Jxn* AsJxn(CObj* obj)
{
    return ObjCast<Jxn, Jxn>(obj);
}

Tracks::Tracks(Layout* owner) : m_owner(owner) {}

Tracks::~Tracks()
{
    DeleteAllObjects();
}

int Tracks::FarViewPicturesMade() const
{
    return m_farView ? m_farView->MadeCount() : 0;
}

void Tracks::DeleteAllObjects()
{
    NoteDrawingChanged();
    m_tracks.DeleteAll();
    m_jxns.DeleteAll();
    m_ctrs.DeleteAll();
    m_stations.DeleteAll();
    m_scenery.DeleteAll();
    // DeleteAll leaves the number sets; a list emptied this way starts from 1.
    for (RRObjList* list : {static_cast<RRObjList*>(&m_tracks), &m_jxns, &m_ctrs, &m_stations,
                            static_cast<RRObjList*>(&m_scenery)})
        list->GetNumberSet().Clear();
    // The scan list and its cursor are reset together, since a cursor kept from before would lie
    // past the end of the emptied list.
    m_scan.clear();
    m_scanCursor = 0;
}

// Calls fn for the network objects and, on request, the scenery. The cast drops null entries and
// anything that is not an RRObj, so fn may use its argument unchecked.
template <class Fn> void Tracks::ForEachObject(Fn fn, bool withScenery) const
{
    for (const RRObjList* list : {&m_tracks, &m_jxns, &m_ctrs, &m_stations}) {
        for (CObj* obj : list->Items())
            if (auto* rr = dynamic_cast<RRObj*>(obj))
                fn(rr);
    }
    if (withScenery)
        for (CObj* obj : m_scenery.Items())
            if (auto* rr = dynamic_cast<RRObj*>(obj))
                fn(rr);
}

// --- numbers and indexes

int Tracks::GetHighestNumber(bool scenery)
{
    if (scenery) {
        const int n = m_scenery.GetMaxId();
        return n > 0 ? n : 0;
    }
    // The four network lists share one maximum, while scenery is asked for separately. Starting
    // from 0 makes the first number above it 1 when the lists are empty.
    int best = 0;
    for (RRObjList* list : {&m_tracks, &m_jxns, &m_ctrs, &m_stations})
        if (!list->IsEmpty())
            best = std::max(best, list->GetMaxId());
    return best;
}

// Makes numbers unique within each list; a track and a junction may still share one, because the
// seen set is new for every list. With network numbers up to 7 and two tracks numbered 3, the
// second track becomes 8 and the next duplicate 9.
bool Tracks::FixDuplicateNumbers()
{
    const int first = GetHighestNumber(false) + 1;
    int next = first;
    bool changed = false;
    auto fixList = [&](RRObjList& list) {
        // Only a later copy of a number is renumbered; the first keeps it.
        std::unordered_set<int> seen;
        for (int i = 0; i < list.GetCount(); ++i) {
            CObj* obj = list.GetAt(i);
            if (!obj || seen.insert(obj->id).second)
                continue;
            list.Renumber(obj, next++);
            seen.insert(obj->id);
            changed = true;
        }
    };
    fixList(m_tracks);
    fixList(m_jxns);
    fixList(m_ctrs);
    fixList(m_stations);
    // Scenery numbers are their own range: continue above the highest one in
    // use, so that a fresh number never repeats another scenery object's.
    next = std::max(next, GetHighestNumber(true) + 1);
    fixList(m_scenery);
    return changed;
}

void Tracks::RebuildIndexes()
{
    m_jxns.RebuildIndex();
    m_tracks.RebuildIndex();
    m_ctrs.RebuildIndex();
    m_stations.RebuildIndex();
    m_scenery.RebuildIndex();
}

// Narrower than MarkListsChanged: only the mappers of tracks and junctions go stale, and
// m_listsChanged stays as it is.
void Tracks::MarkShapesChanged()
{
    m_tracks.GetQuadMapper().SetStale(true);
    m_jxns.GetQuadMapper().SetStale(true);
}

void Tracks::MarkListsChanged()
{
    m_listsChanged = true;
    for (CObjList* list : {static_cast<CObjList*>(&m_tracks), static_cast<CObjList*>(&m_jxns),
                           static_cast<CObjList*>(&m_ctrs), static_cast<CObjList*>(&m_stations),
                           static_cast<CObjList*>(&m_scenery)})
        list->GetQuadMapper().SetStale(true);
}

// --- lookup

// Casting once, straight from the list's entry, gives the same answer as
// the cast to RRObj and on; these two lookups carry train movement.
Track* Tracks::FindTrack(int number) const
{
    return AsTrack(m_tracks.GetAt(m_tracks.LookupIndex(number)));
}

Jxn* Tracks::FindJxn(int number) const
{
    return AsJxn(m_jxns.GetAt(m_jxns.LookupIndex(number)));
}

Ctr* Tracks::FindCtr(int number) const
{
    return dynamic_cast<Ctr*>(m_ctrs.FindById(number));
}

Station* Tracks::FindStation(int number) const
{
    return dynamic_cast<Station*>(m_stations.FindById(number));
}

ScnObj* Tracks::FindScnObj(int number) const
{
    return dynamic_cast<ScnObj*>(m_scenery.FindById(number));
}

// The type only picks the list and is not compared with the object found, so asking for RRT_STR
// can return a curve with that number.
RRObj* Tracks::FindObjectByNumber(int number, int type) const
{
    switch (type) {
    case RRT_STR:
    case RRT_CUR:
        return m_tracks.FindById(number);
    case RRT_JXN:
        return m_jxns.FindById(number);
    case RRT_CTR:
    case RRT_CIR:
    case RRT_TTB:
    case RRT_XFT:
        return m_ctrs.FindById(number);
    case RRT_STN:
        return m_stations.FindById(number);
    case RRT_SCN:
    case RRT_LIN:
    case RRT_PLY:
    case RRT_GRP:
    case RRT_SC21:
        return m_scenery.FindById(number);
    default:
        return nullptr;
    }
}

namespace {

// The list that holds objects of a type code (circles and line segments included).
RRObjList* ListOfType(Tracks& t, int type)
{
    switch (type) {
    case RRT_STR:
    case RRT_CUR:
        return &t.GetTrackList();
    case RRT_JXN:
        return &t.GetJxnList();
    case RRT_CTR:
    case RRT_CIR:
    case RRT_TTB:
    case RRT_XFT:
        return &t.GetCtrList();
    case RRT_STN:
        return &t.GetStationList();
    case RRT_SCN:
    case RRT_LIN:
    case RRT_PLY:
    case RRT_GRP:
    case RRT_SC21:
        return &t.GetScenery();
    default:
        return nullptr;
    }
}

// A whole text that is a number, with nothing but blanks around it; the
// digits before a decimal point give the value.
bool ParseWholeNumber(const CString& text, int& value)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return false;
    if (!IsRealNumber(t))
        return false;
    // Text such as " 12.7 " is trimmed, then cut at the dot, and gives 12. When the function
    // returns false, value is left untouched.
    const int dot = t.Find('.');
    value = StrToInt(dot >= 0 ? t.Left(dot) : t);
    return true;
}

} // namespace

RRObjList* Tracks::GetListForType(int type)
{
    // Codes 8 (circle) and 17 (line segment) have no creatable class.
    if (type == RRT_CIR || type == RRT_LIN)
        return nullptr;
    return ListOfType(*this, type);
}

// Goes by class rather than type code, except for line segments, which are recognised by their
// code. A null object fails every test and gives null.
RRObjList* Tracks::GetListFor(const RRObj* obj)
{
    if (dynamic_cast<const Track*>(obj))
        return &m_tracks;
    if (dynamic_cast<const Ctr*>(obj))
        return &m_ctrs;
    if (dynamic_cast<const Jxn*>(obj))
        return &m_jxns;
    if (dynamic_cast<const Station*>(obj))
        return &m_stations;
    if (dynamic_cast<const ScnObj*>(obj) || (obj && obj->type == RRT_LIN))
        return &m_scenery;
    return nullptr;
}

// A numeric text is always taken as a number, so a tag that reads "12" cannot be reached here.
// Other text is looked up as a tag, except for stations, which can be named by number only.
RRObj* Tracks::FindObjectByRef(int kind, const CString& text)
{
    RRObjList* list = GetListForType(kind);
    if (!list)
        return nullptr;
    int number = 0;
    if (ParseWholeNumber(text, number))
        return list->FindById(number);
    if (kind == RRT_STN)
        return nullptr;
    return list->GetObjAt(list->FindIndexByTag(text));
}

std::set<int> Tracks::FindObjectNumbersByRef(int kind, const CString& text)
{
    RRObjList* list = GetListForType(kind);
    if (!list)
        return {};
    int number = 0;
    // The number is returned without checking that an object bears it, unlike FindObjectByRef, so
    // callers must be ready for a failed lookup. Tags may give several numbers.
    if (ParseWholeNumber(text, number))
        return {number};
    if (kind == RRT_STN)
        return {};
    return list->FindNumbersByTag(text);
}

// Same rules as above, but tags are looked up in a ready-made index, which saves a list search per
// call. The index must come from the list of this kind; only the kind itself is checked here.
std::set<int> Tracks::FindObjectNumbersByRef(int kind, const CString& text,
                                             const RRObjList::TagIndex& index)
{
    if (!GetListForType(kind))
        return {};
    int number = 0;
    if (ParseWholeNumber(text, number))
        return {number};
    if (kind == RRT_STN)
        return {};
    return index.Find(text);
}

// --- creation

int Tracks::NewTrack(int startJxn, int endJxn, bool hidden)
{
    // The value returned by Add is a position in the list, as NewJxnWithHeight shows by passing it
    // to GetAt. It must not be used as an object number; read the number from the object's id.
    return m_tracks.Add(new Track(this, startJxn, endJxn, hidden));
}

int Tracks::NewCurve(int startJxn, int endJxn, const CPoint& centre, int radius, bool ccw,
                     bool hidden)
{
    return m_tracks.Add(new Curve(this, startJxn, endJxn, centre, radius, ccw, hidden));
}

int Tracks::NewJxn(int x, int y, int currentRoute)
{
    return m_jxns.Add(new Jxn(CPoint(x, y), this, currentRoute, true));
}

int Tracks::NewCtr(int x, int y, int radius)
{
    return m_ctrs.Add(new Ctr(CPoint(x, y), this, radius));
}

int Tracks::NewTurntable(int x, int y, int radius, int bridgeTrack)
{
    return m_ctrs.Add(new Turntable(CPoint(x, y), this, radius, bridgeTrack));
}

int Tracks::NewStation(const CRect& rect, const CString& name)
{
    return m_stations.Add(new Station(this, rect, name));
}

int Tracks::NewScnObj(const CRect& rect, int kind)
{
    return m_scenery.Add(ScnObj::ScnObjInRect(this, rect, kind));
}

int Tracks::NewPolyObj(const CPoint& p, const CPoint& q)
{
    return m_scenery.Add(PolyObj::PolyObjFromSegment(this, p, q));
}

int Tracks::NewPolyFromRect(const CRect& rect)
{
    return m_scenery.Add(new PolyObj(this, rect));
}

int Tracks::NewJxnWithHeight(const CPoint& pt, int height)
{
    // Turns the position that NewJxn returns into the object, so that this function can hand back
    // the junction's number instead. A height of 0 means none was given and is not set.
    auto* j = AsJxn(m_jxns.GetAt(NewJxn(pt.x, pt.y, 0)));
    if (height != 0)
        j->SetHeight(height);
    return j->id;
}

int Tracks::FindOrCreateJxnAt(const CPoint& pt, int radius, bool* created, int height)
{
    // The search may move its point to the snapped place. Working on a copy keeps the caller's
    // point intact and puts a new junction exactly at pt.
    CPoint probe = pt;
    const int found = FindJxnAt(probe, radius, -1, -1, false, height);
    if (created)
        *created = found < 0;
    if (found >= 0)
        return found;
    return NewJxnWithHeight(pt, height);
}

// With a key, the place is ignored when searching: only a junction with the same key is reused, so
// junctions with different keys stay apart even at one point. Key 0 means no key and falls back to
// the search by place.
int Tracks::FindOrCreateJxnByKey(const CPoint& pt, int radius, int key, int secondKey, int height)
{
    if (key == 0)
        return FindOrCreateJxnAt(pt, radius, nullptr, height);
    for (CObj* obj : m_jxns.Items()) {
        auto* j = AsJxn(obj);
        // A second key of 0 must not be compared, or it would match the junctions that carry no
        // key.
        if (j && (j->GetImportKey() == key || (secondKey != 0 && j->GetImportKey() == secondKey)))
            return j->id;
    }
    const int n = NewJxnWithHeight(pt, height);
    // Only the first key is stored, so a later call finds this junction by that key, not by
    // secondKey.
    FindJxn(n)->SetImportKey(key);
    return n;
}

// The original's type code chooses the list, here including the circle and line codes that
// GetListForType refuses. Null comes back for a null object, an unknown type or a failed clone.
RRObj* Tracks::AddClone(RRObj* obj)
{
    if (!obj)
        return nullptr;
    RRObjList* list = ListOfType(*this, obj->type);
    if (!list)
        return nullptr;
    auto* clone = dynamic_cast<RRObj*>(obj->Clone());
    if (!clone)
        return nullptr;
    list->Add(clone);
    // Network clones are tied to this network, since the original may belong to another one.
    // Scenery clones do not get this call.
    if (list != &m_scenery)
        clone->SetTracks(this);
    return clone;
}

void Tracks::CloneSelected(CObjList& target)
{
    ForEachObject([&](RRObj* obj) {
        if (obj->IsSelected())
            if (CObj* clone = obj->Clone())
                target.Add(clone);
    });
}

// --- removal

void Tracks::RemoveObject(int number, int type)
{
    RRObjList* list = ListOfType(*this, type);
    if (!list)
        return;
    if (RRObj* obj = list->FindById(number))
        list->Remove(obj);
}

void Tracks::DeleteJxn(int number)
{
    if (Jxn* j = FindJxn(number))
        m_jxns.RemoveAndDelete(j);
}

void Tracks::DeleteTrack(int number)
{
    Track* t = FindTrack(number);
    if (!t)
        return;
    DeleteJxn(t->GetStartJxn());
    DeleteJxn(t->GetEndJxn());
    m_tracks.RemoveAndDelete(t);
}

// Deletes only what the scenery list holds; null or a pointer from elsewhere is ignored. The
// overload by number relies on this when its lookup finds nothing.
void Tracks::DeleteScnObj(ScnObj* obj)
{
    if (obj && m_scenery.IndexOf(obj) >= 0)
        m_scenery.RemoveAndDelete(obj);
}

void Tracks::DeleteScnObj(int number)
{
    DeleteScnObj(FindScnObj(number));
}

// --- selection and sets

void Tracks::SelectAllTracks(bool stations)
{
    // Junctions are selected through the tracks that end at them, so one without a track stays
    // unselected here. Scenery is not touched.
    for (CObj* obj : m_tracks.Items())
        if (auto* t = AsTrack(obj)) {
            t->Select();
            for (int end : {0, 1})
                if (Jxn* j = t->GetJxnAtEnd(end))
                    j->Select();
        }
    for (CObj* obj : m_ctrs.Items())
        if (obj)
            obj->Select();
    if (stations)
        for (CObj* obj : m_stations.Items())
            if (obj)
                obj->Select();
}

void Tracks::DeselectAll()
{
    ForEachObject([](RRObj* obj) {
        if (obj->IsSelected())
            obj->Deselect();
    });
}

int Tracks::SelectByRoadStyle(int style)
{
    int count = 0;
    for (CObj* obj : m_tracks.Items()) {
        auto* t = AsTrack(obj);
        if (!t || t->GetRoadStyleNumber() != style)
            continue;
        // The old selection is cleared at the first match, before that track is selected. If no
        // track has the style, the selection survives and the result is 0.
        if (count == 0)
            DeselectAll();
        t->Select();
        ++count;
    }
    return count;
}

std::set<int> Tracks::GetSelectedJxnNumbers() const
{
    std::set<int> out;
    for (CObj* obj : m_jxns.Items())
        if (auto* j = AsJxn(obj); j && j->type == RRT_JXN && j->IsSelected())
            out.insert(j->id);
    return out;
}

std::set<Track*> Tracks::GetSelectedTracks() const
{
    std::set<Track*> out;
    for (CObj* obj : m_tracks.Items())
        if (auto* t = AsTrack(obj); t && t->IsSelected())
            out.insert(t);
    return out;
}

std::set<RRObj*> Tracks::GetSelectedTrackSet() const
{
    std::set<RRObj*> out;
    ForEachObject([&](RRObj* obj) {
        if (obj->IsSelected())
            out.insert(obj);
    });
    return out;
}

// Both outputs are set on every call. One selected group gives anyGroup true, several false and a
// true result; with nothing selected all three are false.
bool Tracks::GetScenerySelectionInfo(bool& anyGroup, bool& several) const
{
    int count = 0;
    anyGroup = false;
    for (CObj* obj : m_scenery.Items()) {
        auto* s = dynamic_cast<ScnObj*>(obj);
        if (!s || !IsSceneryTypeCode(s->type) || !s->IsSelected())
            continue;
        ++count;
        if (s->IsGroup())
            anyGroup = true;
    }
    several = count > 1;
    return count > 0;
}

int Tracks::CountSwitches() const
{
    return static_cast<int>(GetSwitchNumbers().size());
}

// A switch is a junction with at least three links that is not marked defunct, so the answer is
// only as good as the last link rebuild.
std::set<int> Tracks::GetSwitchNumbers() const
{
    std::set<int> out;
    for (CObj* obj : m_jxns.Items())
        if (auto* j = AsJxn(obj);
            j && j->GetLinkCount() >= 3 && !(j->flags & RRF_DEFUNCT))
            out.insert(j->id);
    return out;
}

std::set<Track*> Tracks::TracksFromNumbers(const std::set<int>& numbers) const
{
    std::set<Track*> out;
    for (int n : numbers)
        if (Track* t = FindTrack(n))
            out.insert(t);
    return out;
}

std::set<int> Tracks::GetJxnNumbersOfTracks(const std::set<Track*>& tracks) const
{
    std::set<int> out;
    for (const Track* t : tracks) {
        out.insert(t->GetEndJxn());
        out.insert(t->GetStartJxn());
    }
    return out;
}

// Adds to both sets without emptying them, so results can be gathered over several calls. Junction
// numbers come from the tracks and may name junctions that do not exist.
void Tracks::CollectTrackAndJxnNumbers(std::set<int>& tracks, std::set<int>& jxns) const
{
    for (CObj* obj : m_tracks.Items())
        if (auto* t = AsTrack(obj)) {
            tracks.insert(t->id);
            jxns.insert(t->GetStartJxn());
            jxns.insert(t->GetEndJxn());
        }
}

// Takes the centre of the box round all end junctions, not their average. For junctions at x = 0,
// 40 and 100 on one level the centre is x = 50, so the one at 40 wins. On a tie the lower number
// stays; 0 means no junction was found.
int Tracks::FindJxnNearestSetCentre(const std::set<Track*>& tracks) const
{
    std::set<int> numbers = GetJxnNumbersOfTracks(tracks);
    std::vector<const Jxn*> jxns;
    CRect box;
    for (int n : numbers) {
        const Jxn* j = FindJxn(n);
        if (!j)
            continue;
        jxns.push_back(j);
        // UnionRect passes over empty rectangles, so each point is given some area to make it
        // count.
        box.UnionRect(box, RectAroundPoint(j->GetPoint(), 50));
    }
    if (jxns.empty())
        return 0;
    const CPoint centre = box.CenterPoint();
    int best = 0, bestDist = 9999999;
    for (const Jxn* j : jxns) {
        const int d = PointDistanceRounded(j->GetPoint(), centre);
        if (d < bestDist) {
            bestDist = d;
            best = j->id;
        }
    }
    return best;
}

std::set<int> Tracks::JxnNumbersOfTrackSet(const std::set<RRObj*>& objects) const
{
    std::set<int> out;
    for (const RRObj* o : objects)
        if (auto* t = dynamic_cast<const Track*>(o); t && (o->type == RRT_STR || o->type == RRT_CUR)) {
            out.insert(t->GetEndJxn());
            out.insert(t->GetStartJxn());
        }
    return out;
}

// Asks for 500 length units per car, so three cars need a length of 1500. Tunnels, tracks with a
// missing end junction, tracks ending at a turntable and tracks with a train on them are refused.
bool Tracks::IsTrackFreeForPlacement(Track* t, int cars)
{
    if (!t)
        return false;
    // A length of 0 or less may just mean that it has not been worked out yet, so the links are
    // resolved before the length is judged.
    if (t->GetLength() <= 0)
        t->ResolveLinks();
    if (t->GetLength() < cars * 500 || t->IsTunnel())
        return false;
    int table = 0;
    for (int end : {1, 0}) {
        const Jxn* j = t->GetJxnAtEnd(end);
        if (!j || j->IsAtTurntable(table))
            return false;
    }
    // Without an owning layout there are no trains to ask, and the track counts as free.
    return !(m_owner && m_owner->GetTrains().FindTrainOnTrack(t->id));
}

// Leaves out untouched when it returns false, which happens when no track is free for that many
// cars.
bool Tracks::PickRandomPlacement(TrkPos& out, int cars)
{
    std::vector<int> candidates;
    for (CObj* obj : m_tracks.Items())
        if (auto* t = AsTrack(obj); t && IsTrackFreeForPlacement(t, cars))
            candidates.push_back(t->id);
    if (candidates.empty())
        return false;
    // Every candidate has its end junction, so one draw is enough; the
    // bounded retry only guards against a list changed underneath.
    Track* t = nullptr;
    for (size_t tries = 0; !t && tries <= candidates.size() * 4; ++tries) {
        Track* drawn = FindTrack(candidates[RandomInt(0, static_cast<int>(candidates.size()) - 1)]);
        if (drawn && drawn->GetJxnAtEnd(1))
            t = drawn;
    }
    if (!t)
        return false;
    TrkPos pos;
    // Fewer than two links at end 1 means no other track continues there; the position is then set
    // at the full length instead of at 0, with the last argument switched to match.
    if (t->GetJxnAtEnd(1)->GetLinkCount() < 2)
        pos.TrkPosOnTrack(this, t->id, t->GetLength(), true);
    else
        pos.TrkPosOnTrack(this, t->id, 0, false);
    out = pos;
    return true;
}

// Returns the number of the nearest junction that passes the filters, or -1. On success pt is
// moved to the snapped point; otherwise it keeps its value.
int Tracks::FindJxnAt(CPoint& pt, int tolerance, int exclude1, int exclude2, bool switchesOnly,
                      int height) const
{
    const CRect near = RectAroundPoint(pt, 50);
    int best = -1, bestDist = 0;
    CPoint bestPt;
    for (CObj* obj : m_jxns.Items()) {
        auto* j = AsJxn(obj);
        if (!j || j->id == exclude1 || j->id == exclude2)
            continue;
        CRect b;
        j->GetBounds(b);
        CRect meet;
        if (!meet.IntersectRect(b, near))
            continue;
        // A height of 0 on either side means unknown and never rules a junction out. With
        // tolerance 10, heights 100 and 120 differ by 20, so that junction is skipped.
        if (height != 0 && j->GetHeight() != 0 && std::abs(j->GetHeight() - height) > tolerance)
            continue;
        if ((j->flags & 0x4) || (switchesOnly && j->GetLinkCount() < 3))
            continue;
        // Each junction is tested with a fresh copy, because the test may move the point. The
        // distance below is measured from the original pt, so an earlier snap cannot affect the
        // choice.
        CPoint probe = pt;
        if (!j->HitTestAndSnap(probe, tolerance))
            continue;
        const int d = PointDistanceRounded(pt, j->GetPoint());
        if (best < 0 || d < bestDist) {
            best = j->id;
            bestDist = d;
            bestPt = probe;
        }
    }
    if (best >= 0)
        pt = bestPt;
    return best;
}

// --- links of the junctions

void Tracks::RebuildAllJxnLinks()
{
    // The steps depend on each other: old links are cleared everywhere, tracks add new ones,
    // routes are built once all links are in place, and the boundary flags are then read from the
    // finished links.
    NoteDrawingChanged();
    for (CObj* obj : m_jxns.Items())
        if (auto* j = AsJxn(obj))
            j->ClearLinksAndRoutes();
    for (CObj* obj : m_tracks.Items()) {
        auto* t = AsTrack(obj);
        if (!t)
            continue;
        Jxn* s = FindJxn(t->GetStartJxn());
        Jxn* e = FindJxn(t->GetEndJxn());
        // A track with one junction missing is linked at neither end, so no junction leads onto a
        // track that has nothing at its other end.
        if (!s || !e)
            continue;
        // The second argument tells which end of the track meets the junction: 0 for its start, 1
        // for its end.
        s->AddLink(t->id, 0);
        e->AddLink(t->id, 1);
    }
    for (CObj* obj : m_jxns.Items())
        if (auto* j = AsJxn(obj))
            j->BuildRoutes();
    MarkBoundaryJxns();
    MarkListsChanged();
}

// Renews the links of one junction by going through the whole track list. The display boundary
// flag and the mappers are not updated here, unlike in RebuildAllJxnLinks.
void Tracks::RebuildJxnLinks(int jxnNumber)
{
    Jxn* j = FindJxn(jxnNumber);
    if (!j)
        return;
    j->ClearLinksAndRoutes();
    for (CObj* obj : m_tracks.Items()) {
        auto* t = AsTrack(obj);
        if (!t)
            continue;
        if (t->GetStartJxn() == jxnNumber)
            j->AddLink(t->id, 0);
        else if (t->GetEndJxn() == jxnNumber)
            j->AddLink(t->id, 1);
    }
    j->BuildRoutes();
}

// True where tracks of different display modes meet. Modes 1, 1 and 2 pass the first comparison as
// equal, and the third link then makes it a boundary. Links after the third are not looked at.
bool Tracks::IsDisplayBoundary(const Jxn* j) const
{
    if (!j)
        return false;
    auto mode = [j](int i) {
        const Track* t = j->GetLinkTrack(i);
        // A link without a track gets -1, so that it still compares as a value of its own.
        return t ? t->GetDisplayMode() : -1;
    };
    const int n = j->GetLinkCount();
    if (n >= 2)
        return mode(0) != mode(1) || (n >= 3 && mode(2) != mode(0));
    if (n == 1) {
        const Track* t = j->GetLinkTrack(0);
        return t && t->HasLink();
    }
    return false;
}

// Sets the flag or clears it for every junction, so a mark from an earlier display mode does not
// linger.
void Tracks::MarkBoundaryJxns()
{
    for (CObj* obj : m_jxns.Items())
        if (auto* j = AsJxn(obj)) {
            if (IsDisplayBoundary(j))
                j->flags |= RRF_DISPLAY_BOUNDARY;
            else
                j->flags &= ~RRF_DISPLAY_BOUNDARY;
        }
}

void Tracks::ResolveAllLinks()
{
    NoteDrawingChanged();
    for (RRObjList* list : {&m_tracks, &m_ctrs, static_cast<RRObjList*>(&m_scenery)})
        for (CObj* obj : list->Items())
            if (obj)
                obj->ResolveLinks();
}

// --- free queries

int CountLiveObjects(const CObjList& list)
{
    int n = 0;
    for (CObj* obj : list.Items())
        if (obj && !(obj->flags & RRF_DEFUNCT))
            ++n;
    return n;
}

// Stops at the first selected entry, even if that is not an RRObj; obj is then null and the result
// false. With nothing selected, obj is not written at all.
bool FindFirstSelected(const CObjList& list, RRObj*& obj)
{
    for (CObj* o : list.Items())
        if (o && o->IsSelected()) {
            obj = dynamic_cast<RRObj*>(o);
            return obj != nullptr;
        }
    return false;
}

// Only sets the flag and deletes nothing. The links must have been rebuilt beforehand, or
// junctions still in use could be marked.
void MarkLinklessJxns(CObjList& jxns)
{
    for (CObj* obj : jxns.Items())
        if (auto* j = AsJxn(obj); j && j->GetLinkCount() == 0)
            j->flags |= RRF_DEFUNCT;
}

void MarkZeroLengthTracks(CObjList& tracks)
{
    for (CObj* obj : tracks.Items()) {
        auto* t = AsTrack(obj);
        if (!t)
            continue;
        // Resolving first gives a track whose length is not yet known a chance to get one; only a
        // length of exactly 0 afterwards marks it defunct.
        if (t->GetLength() <= 0)
            t->ResolveLinks();
        if (t->GetLength() == 0)
            t->flags |= RRF_DEFUNCT;
    }
}

// Numbers are unique only within a list, so track 5 and junction 5 in the set merge into a single
// 5.
std::set<int> NumbersOfObjectSet(const std::set<RRObj*>& objects)
{
    std::set<int> out;
    for (const RRObj* o : objects)
        out.insert(o->id);
    return out;
}

// Walks from track to track through shared junctions. From a single start track, depth 0 gives
// just that track and depth 1 adds the tracks that meet it at either end.
std::set<Track*> CollectConnectedTracks(const std::set<Track*>& start, int depth)
{
    std::set<Track*> seen;
    // Each track is taken once, so closed circuits and loops of zero-length
    // pieces end; no walk goes deeper than the network has tracks.
    if (!start.empty()) {
        const Tracks* owner = (*start.begin())->GetTracks();
        // Besides limiting the walk, this keeps depth + 1 below from overflowing when a caller
        // passes INT_MAX for no limit.
        if (owner)
            depth = std::min(depth, owner->GetTrackList().GetCount());
    }
    std::function<void(Track*, int)> visit = [&](Track* t, int left) {
        // The remaining depth is tested before the insert, so a track that is out of reach is not
        // recorded as seen.
        if (!t || left <= 0 || !seen.insert(t).second)
            return;
        for (int end : {0, 1}) {
            Jxn* j = t->GetJxnAtEnd(end);
            if (!j)
                continue;
            for (int i = 0; i < j->GetLinkCount(); ++i)
                visit(j->GetLinkTrack(i), left - 1);
        }
    };
    for (Track* t : start)
        visit(t, depth + 1);
    return seen;
}

// The product is formed in 64 bits, because n times a large width can exceed an int. For n = 250
// and a width of 803 the result is 200, as the division drops the fraction.
int WidthPerMille(const RRObj& obj, int n)
{
    return static_cast<int>(static_cast<int64_t>(n) * (obj.rect.right - obj.rect.left) / 1000);
}

CRect GetTrackSetBounds(const std::set<RRObj*>& objects, int margin)
{
    CRect total;
    for (const RRObj* o : objects) {
        CRect b;
        o->GetBounds(b);
        total.UnionRect(total, b);
    }
    // The margin is applied once to the joined box, not to each object, and an empty box is
    // returned as it is.
    if (!total.IsRectEmpty())
        EnsureRectMinSize(total, margin);
    return total;
}

// If several stations contain the track, the first in list order is returned.
Station* FindStationWithTrack(const CObjList& stations, int trackNumber)
{
    for (CObj* obj : stations.Items())
        if (auto* s = dynamic_cast<Station*>(obj); s && s->GetTrackNumbers().count(trackNumber))
            return s;
    return nullptr;
}

// Returns the number of all stations, flagged or not. Each one adds to at most one of the two
// outputs, with the single flag tested first: five stations, two single and one double, give 5, 2
// and 1.
int CountFlaggedStations(const CObjList& stations, int& single, int& twice)
{
    single = twice = 0;
    int count = 0;
    for (CObj* obj : stations.Items()) {
        auto* s = dynamic_cast<Station*>(obj);
        if (!s)
            continue;
        ++count;
        if (s->IsSingleFlagged())
            ++single;
        else if (s->IsDoubleFlagged())
            ++twice;
    }
    return count;
}

// Compares the middle of each track with the centre of the joined bounds; a track of length 300 is
// measured at 150. An empty set gives -1, as does one whose tracks all lie 32767 or more away.
// Ties go to the track that comes first in the set, which is ordered by pointer.
int FindTrackNearestSetCentre(const std::set<Track*>& tracks)
{
    std::set<RRObj*> objects(tracks.begin(), tracks.end());
    const CPoint centre = GetTrackSetBounds(objects, 100).CenterPoint();
    int best = -1, bestDist = 32767;
    for (Track* t : tracks) {
        if (t->GetLength() <= 0)
            t->ResolveLinks();
        const int d = PointDistanceRounded(t->GetPointAt(t->GetLength() / 2.0), centre);
        if (d < bestDist) {
            bestDist = d;
            best = t->id;
        }
    }
    return best;
}
