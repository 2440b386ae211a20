// The placed objects of one layout except the trains: track pieces,
// junctions, curve centres and tables, stations and scenery, in five object
// lists. Objects refer to one another by number; this is where a number
// turns into an object.
#pragma once

#include <set>
#include <vector>

#include "Geometry.h"
#include "scenery/RoadStyle.h"
#include "scenery/ScnObjList.h"
#include "track/RRObjList.h"

class Ctr;
class Jxn;
class PolyObj;
class QXElement;
class TrkPos;
class Layout;
class RRObj;
class ScnObj;
class Station;
class Track;
class Turntable;

class Tracks {
public:
    explicit Tracks(Layout* owner);
    Tracks(const Tracks&) = delete;
    Tracks& operator=(const Tracks&) = delete;
    virtual ~Tracks();

    void DeleteAllObjects();

    Layout* GetLayout() const { return m_owner; }
    RoadStyleMgr& GetRoadStyles() { return m_roadStyles; }
    const RoadStyleMgr& GetRoadStyles() const { return m_roadStyles; }
    RRObjList& GetTrackList() { return m_tracks; }
    RRObjList& GetJxnList() { return m_jxns; }
    RRObjList& GetCtrList() { return m_ctrs; }
    RRObjList& GetStationList() { return m_stations; }
    ScnObjList& GetScenery() { return m_scenery; }
    const RRObjList& GetTrackList() const { return m_tracks; }
    const RRObjList& GetJxnList() const { return m_jxns; }
    const RRObjList& GetCtrList() const { return m_ctrs; }
    const RRObjList& GetStationList() const { return m_stations; }
    int GetRenumberedFlag() const { return m_renumbered; }
    void SetRenumberedFlag(int v) { m_renumbered = v; }
    int* RenumberedFlagPtr() { return &m_renumbered; }

    // Numbers and indexes.
    int GetHighestNumber(bool scenery);
    bool FixDuplicateNumbers();
    void RebuildIndexes();
    void MarkListsChanged();
    bool ListsChanged() const { return m_listsChanged; }
    void ClearListsChanged() { m_listsChanged = false; }
    void SetNextSwitchMark(int jxnNumber) { m_nextSwitchMark = jxnNumber; }
    int GetNextSwitchMark() const { return m_nextSwitchMark; }

    // Lookup by number; null when the list has no object of that number.
    Track* FindTrack(int number) const;
    Jxn* FindJxn(int number) const;
    Ctr* FindCtr(int number) const;
    Station* FindStation(int number) const;
    ScnObj* FindScnObj(int number) const;
    RRObj* FindObjectByNumber(int number, int type) const;
    RRObjList* GetListForType(int type);
    RRObjList* GetListFor(const RRObj* obj);

    // Lookup by reference text: a number, else a label.
    RRObj* FindObjectByRef(int kind, const CString& text);
    std::set<int> FindObjectNumbersByRef(int kind, const CString& text);

    // Creation; each answers the index at which the object was added.
    int NewTrack(int startJxn, int endJxn, bool hidden);
    int NewCurve(int startJxn, int endJxn, const CPoint& centre, int radius, bool ccw, bool hidden);
    int NewJxn(int x, int y, int currentRoute);
    int NewCtr(int x, int y, int radius);
    int NewTurntable(int x, int y, int radius, int bridgeTrack);
    int NewStation(const CRect& rect, const CString& name);
    int NewScnObj(const CRect& rect, int kind);
    int NewPolyObj(const CPoint& p, const CPoint& q);
    int NewPolyFromRect(const CRect& rect);
    int NewJxnWithHeight(const CPoint& pt, int height);
    // The junction at the point within the radius (heights apart by more than
    // the radius pass each other), or a new one there.
    int FindOrCreateJxnAt(const CPoint& pt, int radius, bool* created, int height);
    int FindOrCreateJxnByKey(const CPoint& pt, int radius, int key, int secondKey, int height);
    RRObj* AddClone(RRObj* obj);
    void CloneSelected(CObjList& target);

    // Removal.
    void RemoveObject(int number, int type);
    void DeleteJxn(int number);
    void DeleteTrack(int number);
    void DeleteScnObj(ScnObj* obj);
    void DeleteScnObj(int number);

    // Selection and set queries.
    void SelectAllTracks(bool stations);
    int SelectByRoadStyle(int style);
    void DeselectAll();
    std::set<int> GetSelectedJxnNumbers() const;
    std::set<Track*> GetSelectedTracks() const;
    std::set<RRObj*> GetSelectedTrackSet() const;
    bool GetScenerySelectionInfo(bool& anyGroup, bool& several) const;
    int CountSwitches() const;
    std::set<int> GetSwitchNumbers() const;
    std::set<Track*> TracksFromNumbers(const std::set<int>& numbers) const;
    std::set<int> GetJxnNumbersOfTracks(const std::set<Track*>& tracks) const;
    void CollectTrackAndJxnNumbers(std::set<int>& tracks, std::set<int>& jxns) const;
    int FindJxnNearestSetCentre(const std::set<Track*>& tracks) const;
    std::set<int> JxnNumbersOfTrackSet(const std::set<RRObj*>& objects) const;

    // Labels, links, styles and marks of the tracks.
    // Tracks labelled with the text, ignoring case; none for "" and "~".
    std::set<Track*> FindTracksByLabel(const CString& label) const;
    // Where a train arriving through the layout link with that reference
    // enters; false when no other track carries such a link.
    bool FindLinkEntry(const CString& trackRef, TrkPos& pos, int excludedTrack);
    // Tracks of that road style fall back to the default; answers how many.
    int ClearRoadStyleUse(int styleNumber);
    void ClearUntouchable();
    // Every coordinate times num/den, rounded; x and y have their own ratio.
    void ScaleAll(int xNum, int xDen, int yNum, int yDen);

    // A random free track for a train of that many cars; false when none.
    bool PickRandomPlacement(TrkPos& out, int cars);
    bool IsTrackFreeForPlacement(Track* track, int cars);

    // The junction near a point (searches of the hit-test family).
    int FindJxnAt(CPoint& pt, int tolerance, int exclude1 = -1, int exclude2 = -1,
                  bool switchesOnly = false, int height = 0) const;

    // The tracks element of the layout file and the repairs after reading it.
    QXElement* WriteXml(const CString& name);
    void ReadXml(const QXElement& elem);
    void AttachXfertableScenery();
    void ConnectTableBridges();
    void AssignTracksToStations();

    // Links of the junctions, rebuilt from the tracks' end-junction numbers.
    void RebuildAllJxnLinks();
    void RebuildJxnLinks(int jxnNumber);
    void ResolveAllLinks();
    bool IsDisplayBoundary(const Jxn* jxn) const;
    void MarkBoundaryJxns();

private:
    // Every object of the five lists, scenery last.
    template <class Fn> void ForEachObject(Fn fn, bool withScenery = true) const;

    RoadStyleMgr m_roadStyles;
    int32_t m_renumbered = 0;
    Layout* m_owner = nullptr;
    RRObjList m_tracks;
    RRObjList m_jxns;
    RRObjList m_ctrs;
    RRObjList m_stations;
    ScnObjList m_scenery;
    std::vector<RRObj*> m_scan;
    int32_t m_scanCursor = 0;
    CRect m_rescaleRef;
    int32_t m_nextSwitchMark = -1;
    bool m_listsChanged = false;
};

// Small queries over object lists and sets.
int CountLiveObjects(const CObjList& list);
bool FindFirstSelected(const CObjList& list, RRObj*& obj);
void MarkLinklessJxns(CObjList& jxns);
void MarkZeroLengthTracks(CObjList& tracks);
std::set<int> NumbersOfObjectSet(const std::set<RRObj*>& objects);
std::set<Track*> CollectConnectedTracks(const std::set<Track*>& start, int depth);
int WidthPerMille(const RRObj& obj, int n);
CRect GetTrackSetBounds(const std::set<RRObj*>& objects, int margin);
Station* FindStationWithTrack(const CObjList& stations, int trackNumber);
// Stations with only the first flag and with both; answers the station count.
int CountFlaggedStations(const CObjList& stations, int& single, int& twice);
// The track whose midpoint lies nearest the centre of the set's bounds; -1 for none.
int FindTrackNearestSetCentre(const std::set<Track*>& tracks);
