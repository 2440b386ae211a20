// The placed objects of one layout except the trains: track pieces,
// junctions, curve centres and tables, stations and scenery, in five object
// lists. Objects refer to one another by number; this is where a number
// turns into an object.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "Geometry.h"
#include "foundation/StringSets.h"
#include "scenery/RSPenMgr.h"
#include "scenery/RoadStyle.h"
#include "scenery/ScnObjList.h"
#include "track/RRObjList.h"

class FarViewPicture;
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
class CRRTaskUndoer;
struct RescaleSnapshot;

// --- hit testing: kind bits of masks and result codes
enum : uint32_t {
    KIND_JXN = 0x1,
    KIND_TRACK = 0x2,
    KIND_CIRCLE = 0x4,
    KIND_CTR = 0x8,
    KIND_TURNTABLE = 0x10,
    KIND_STATION = 0x20,
    KIND_SCENERY = 0x80,
    KIND_XFT = 0x100,
    KIND_XFT_EDGE = 0x200, // asks for the long edges of transfer tables
};
enum : int {
    HIT_NONE = 0,
    HIT_JXN = 1,
    HIT_TRACK = 2,
    HIT_CIRCLE = 4,
    HIT_CENTRE = 8,
    HIT_STATION = 32,
    HIT_SCENERY = 128,
    HIT_XFT_PIT = 256,
    HIT_XFT_EDGE = 512,
};
uint32_t TypeToKindBit(int type);
bool IsTypeInKindMask(int type, uint32_t mask);

// What a mouse tool asks of the hit tests, and what it gets back.
struct HitRequest {
    CPoint pt;
    uint32_t kindMask = 0;
    int tolerance = 4;
    bool switchesOnly = false;
    const ScnObj* sceneryToolObj = nullptr;
    int part = 0;              // in and out: the scenery part under the point
    int number = 0;            // out
    int code = HIT_NONE;       // out
    RRObj* object = nullptr;   // out
};
// --- end of hit testing kinds

// --- network drawing and labels
class wxDC;
class wxFont;
struct TrackLabelCache;
struct TrackLabelCacheDeleter {
    void operator()(TrackLabelCache* cache) const;
};

// The options of the network drawing; all off unless named.
struct TrackDrawOptions {
    // What the layout view shows by default: stations, rails, both scenery
    // layers, route marks, roadbed, ties, labels and full tables.
    static TrackDrawOptions ViewDefaults()
    {
        return {.stations = true,
                .rails = true,
                .scenery = 3,
                .routeMarks = true,
                .roadbed = true,
                .ties = true,
                .labels = true,
                .fullTables = true};
    }

    bool trackLines = false;
    bool stations = false;
    bool tunnelLines = false;
    bool nextSwitch = false;
    bool rails = false;
    bool numbers = false;
    int scenery = 0;        // bit 0 foreground, bit 1 background
    bool routeMarks = false;
    bool roadbed = false;
    bool ties = false;
    bool actionRings = false;
    bool sceneryNumbers = false;
    bool labels = false;
    bool fullTables = false;
    // Ties closer than two pixels drawn as one band (none when even that is
    // below a pixel) and rails that merge at the zoom drawn as one line.
    bool levelOfDetail = true;
};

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
    // --- drawing: the pens made for road styles
    RSPenMgr& GetPenMgr() const { return m_penMgr; }
    RRObjList& GetTrackList() { return m_tracks; }
    RRObjList& GetJxnList() { return m_jxns; }
    RRObjList& GetCtrList() { return m_ctrs; }
    RRObjList& GetStationList() { return m_stations; }
    ScnObjList& GetScenery() { return m_scenery; }
    const ScnObjList& GetScenery() const { return m_scenery; }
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
    // A junction moved or a piece took a new shape: the spatial indexes of
    // pieces and junctions, which the drawing culls through, are built again.
    void MarkShapesChanged();
    bool ListsChanged() const { return m_listsChanged; }
    void ClearListsChanged() { m_listsChanged = false; }
    void SetNextSwitchMark(int jxnNumber) { m_nextSwitchMark = jxnNumber; }
    int GetNextSwitchMark() const { return m_nextSwitchMark; }
    // The junction under the mouse (-1 none), marked by DrawJxns.
    void SetHoverJxn(int jxnNumber) { m_hoverJxn = jxnNumber; }
    int GetHoverJxn() const { return m_hoverJxn; }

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
    // The same through an index of the kind's list, for many texts at once.
    std::set<int> FindObjectNumbersByRef(int kind, const CString& text, const RRObjList::TagIndex& index);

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
    // ReadXml in steps, for a reader that is handed the lists' children one
    // by one: begin, read each list through its Reading, finish.
    void BeginReading();
    // The list read from a child of that name, or null for none.
    RRObjList* ListForElement(const CString& name);
    void FinishReading();
    void AttachXfertableScenery();
    void ConnectTableBridges();
    void AssignTracksToStations();

    // Links of the junctions, rebuilt from the tracks' end-junction numbers.
    void RebuildAllJxnLinks();
    void RebuildJxnLinks(int jxnNumber);
    void ResolveAllLinks();
    bool IsDisplayBoundary(const Jxn* jxn) const;
    void MarkBoundaryJxns();

    // --- selection, bounds and network queries (TracksSelection.cpp)
    // Null deselects everything; with extend a selected object is only deselected.
    void SelectObject(RRObj* obj, bool extend);
    void SelectObjects(const std::set<RRObj*>& objects, bool extend);
    void SelectInRect(const CRect& rect, bool extend);
    // Marks (flag 0x1) the pieces and circles the rectangle touches, and
    // stations it meets; true when it marked any.
    bool MarkObjectsInRect(const CRect& rect, bool piecesOnly, std::set<RRObj*>* out);
    std::set<RRObj*> CollectObjectsInRect(const CRect& rect);
    void ClearHighlights();
    // Objects whose flags share a bit with the mask; all for 0.
    CRect GetObjectsBounds(uint32_t flagMask) const;
    // The mean midpoint of the pieces with the label; (0,0) for none.
    CPoint GetLabelPoint(const CString& label) const;
    // The first junction run through against its route; clears its mark.
    CRect FindRunThroughJxn(int& number);
    Track* FindTrackBetween(int jxnA, int jxnB) const;
    std::set<Track*> GetLinkedTracks() const;
    bool HasSelectedTrack(bool withCentres) const;
    // --- end of selection, bounds and network queries

    // --- hit testing and object search (TracksHitTest.cpp)
    // Fills the scan snapshot: pieces, centres and tables, stations, scenery
    // (when asked), junctions; answers the count. Abandons any scan under way.
    int BeginObjectScan(uint32_t flagMask, bool withScenery, bool expandGroups);
    RRObj* GetNextObject();
    // Objects whose bounds meet the square around the point, in scan order.
    std::vector<RRObj*> GetObjectsNear(const CPoint& pt, uint32_t kindMask, int halfSize,
                                       bool switchesOnly);
    // The plain scan and the search through the lists' spatial indexes.
    bool HitTest(HitRequest& req);
    bool HitTestLists(HitRequest& req);
    // The first piece hit; a straight piece moves the point onto itself.
    int FindTrackAt(CPoint& pt, int tolerance);
    int FindCtrAt(const CPoint& pt, int tolerance);
    // Topmost first; a smaller object well inside the one above wins. Only
    // objects of the layer count (-1 any).
    int FindSceneryAt(const CPoint& pt, int tolerance, int* part, const ScnObj* toolObj,
                      int layer = -1);
    // A polyline of the layer (-1 any), other than the excluded one, with an
    // end near p (nearP set) or q; null when none.
    PolyObj* FindPolylineEndNear(const CPoint& p, const CPoint& q, int tolerance,
                                 const PolyObj* excluded, int layer, bool& nearP);
    // --- end of hit testing

    // --- fitting new track to circles and tables
    // True when one of the junctions was fitted to a transfer table.
    bool FitJxnsToXfertable(int jxnA, int jxnB, int tolerance, int pieceNumber);
    // Index in the track list of a curve made along a circle, or -1.
    int ConnectJxns(int jxnA, int jxnB, CRRTaskUndoer* undo, bool aMayMove, bool bMayMove,
                    int tolerance, int pieceNumber);
    int AddCurveAlongCircle(int nearJxn, int ctrNumber, int farJxn, int tolerance);
    bool CurveFitsCircle(int nearJxn, int ctrNumber, int farJxn, int tolerance, int candidate,
                         bool& turning) const;
    // A piece end at a table junction that has other links gets a junction of its own.
    void FitTrackEndToTable(int jxnNumber, Turntable* table, int pieceNumber, bool startEnd);
    void SetTablePartFlags(RRObj* obj, uint32_t bits, CRect* rect, bool set);

    // --- network editing
    // Answers the number of the new track.
    int AddTrackBetweenPoints(const CPoint& p, const CPoint& q, int tolerance, CRRTaskUndoer* undo);
    // Answers the index of the new piece in the track list.
    int SplitTrackAtJxn(int jxnNumber, int trackNumber);
    int AddTurntable(int x, int y, int radius, CRRTaskUndoer* undo);
    int AddTransferTable(const CRect& rect, double angle, CRRTaskUndoer* undo);
    // A ".scn" file's objects (numbered above every scenery number in use)
    // or a picture, centred on the point at the item's placed size; with
    // snap the top-left corners lie on the scenery grid. Each object added
    // goes on the undo record when one is given. Answers the scenery index
    // of the last object added, -1 when nothing was added.
    int AddSceneryItemAt(const CString& file, const CPoint& pt, bool snap,
                         CRRTaskUndoer* undo = nullptr);
    // Mirrored (horizontally with the flag, as MirrorPoint) or turned by the
    // degrees about the centre of the set's bounds.
    void RotateOrMirrorSet(const std::set<RRObj*>& objects, bool mirror, bool horizontal,
                           double degrees);
    void RotateAll(bool ccw, bool keep, const CPoint& centre);
    void OffsetAll(int dx, int dy);
    void BeginRescale(const CRect& r);
    void RescaleToRect(const CRect& r);
    void ConvertTrackRunToXfertable(int first, int last);
    void SplitTableRayJxns();
    void SetTagOfObjects(const std::set<RRObj*>& objects, const CString& text);
    // A straight track with two new junctions for each pair; their numbers in order.
    std::vector<int> AddTracksBetweenPointPairs(const std::vector<CPoint>& starts,
                                                const std::vector<CPoint>& ends);
    void DeleteTracks(const std::vector<int>& numbers);

    // --- network drawing (TracksDraw.cpp)
    // The whole network in its layers; with a clip rectangle only what meets
    // it, clipped to it. Holds the drawing lock throughout.
    void Draw(wxDC& dc, const CRect* clip, const TrackDrawOptions& options);
    // The junction overlay of the view: route marks of every junction shown.
    void DrawJxns(wxDC& dc, const CRect* clip, bool actionRings);
    void DrawNextSwitchMark(wxDC& dc, Jxn& jxn);
    // The frame of the layout drawing; empty until computed or set by a rescale.
    const CRect& GetRescaleRefRect() const { return m_rescaleRef; }
    void SetRescaleRefRect(const CRect& r) { m_rescaleRef = r; }

    // --- track labels, label lookup and label fonts (TrackLabels.cpp)
    // Mode 0 gives unlabelled tracks "~", mode 1 empties the "~" labels.
    void SetTrackLabelPlaceholders(int mode);
    bool HasLabelledTracks() const;
    // Distinct labels in track-list order, case ignored, as first written.
    std::vector<CString> GetTrackLabelList() const;
    // The same, ordered ignoring case.
    std::set<CString, ICCompare> GetTrackLabels() const;
    std::set<Track*> GetLabelledTracks() const;
    CRect GetRefBounds(const CString& ref);
    // The same through an index of the track list.
    CRect GetRefBounds(const CString& ref, const RRObjList::TagIndex& index);
    // The text of the scenery text object nearest the label's tracks.
    CString FindNearestSceneryText(const CString& label);
    // Built on the first lookup and kept while the layout lives.
    CString LookupLabelText(const CString& label);
    void BuildLabelMap();
    bool IsLabelMapBuilt() const;
    // The cached track-label (or link-label) font, made for dc on first use.
    const wxFont* GetLabelFont(wxDC& dc, bool link);
    void CreateLabelFont(wxDC& dc, bool link);
    void DeleteLabelFont(bool link);
    // --- end of labels

    // Every edit that may change how the network or its scenery looks ends
    // here (a repaint of the view asks for it too): what a far view kept of
    // its drawing is drawn again.
    void NoteDrawingChanged() { ++m_drawingChanges; }
    uint64_t GetDrawingChanges() const { return m_drawingChanges; }
    // Pictures of the far view's ground made so far, for tests.
    int FarViewPicturesMade() const;

private:
    // The track tags and scenery texts the nearest-text search reads (TrackLabels.cpp).
    struct LabelSearch;
    CString FindNearestSceneryText(const CString& label, const LabelSearch& search);

    // Every object of the five lists, scenery last.
    template <class Fn> void ForEachObject(Fn fn, bool withScenery = true) const;

    RoadStyleMgr m_roadStyles;
    mutable RSPenMgr m_penMgr; // a cache: filled while drawing a const network
    int32_t m_renumbered = 0;
    Layout* m_owner = nullptr;
    RRObjList m_tracks;
    RRObjList m_jxns;
    RRObjList m_ctrs;
    RRObjList m_stations;
    ScnObjList m_scenery;
    std::vector<RRObj*> m_scan;
    // HitTestLists' candidates, kept between look-ups.
    std::vector<CObj*> m_hitCandidates;
    int32_t m_scanCursor = 0;
    CRect m_rescaleRef;
    // The geometry every rescale step maps from (shared_ptr: the type is private to editing).
    std::shared_ptr<RescaleSnapshot> m_rescaleShot;
    int32_t m_nextSwitchMark = -1;
    int32_t m_hoverJxn = -1;
    bool m_listsChanged = false;
    // --- labels: the label map and the two label fonts (TrackLabels.cpp)
    std::unique_ptr<TrackLabelCache, TrackLabelCacheDeleter> m_labelCache;
    uint64_t m_drawingChanges = 0;
    // The far view's ground as a picture (TracksDraw.cpp).
    std::unique_ptr<FarViewPicture> m_farView;
};

// dynamic_cast to the classes of the track and junction lists, with a
// shortcut for their usual exact classes; null stays null.
Track* AsTrack(CObj* obj);
Jxn* AsJxn(CObj* obj);

// --- selection, bounds and network queries (TracksSelection.cpp)
// Bounds of the set, or squares around the pieces' midpoints; each side at
// least twice the margin.
CRect GetObjectSetBounds(const std::set<RRObj*>& objects, int margin, bool useMidpoints);
bool AnyHasLink(const std::set<Track*>& tracks);
bool AnyUntouchable(const std::set<RRObj*>& objects);
// --- end of selection queries

// --- labels: a track of the set has a label other than "" and "~" (TrackLabels.cpp)
bool TrackSetHasLabel(const std::set<Track*>& tracks);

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
// --- editing
// The scenery grid size: setting "SceneryGridSize" rounded half away from
// zero; 0 for a size that is no number, not positive or too large.
int GetSceneryGridSize();
// Each coordinate onto the nearest multiple of the grid (0 halves move toward
// zero); unchanged for a grid of 0 or less.
CPoint SnapPointToGrid(const CPoint& p, int grid);
// SnapPointToGrid with the scenery grid size.
CPoint SnapToSceneryGrid(const CPoint& p);
// The first polyline of the list, other than the excluded one and on the
// layer unless it is -1, with an end within the tolerance of p (nearP set)
// or, failing that, of q; null when none.
PolyObj* FindPolyEndingAt(const CObjList& list, const CPoint& p, const CPoint& q, int tolerance,
                          const PolyObj* excluded, int layer, bool& nearP);
