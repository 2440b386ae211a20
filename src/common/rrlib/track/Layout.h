// The root of the model of one layout document: it owns the track network,
// the trains, the clock, the scripts and junction actions and the
// operations data, and carries the layout's own properties.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "script/JxnActionList.h"
#include "script/TScriptMgr.h"
#include "scenery/RoadStyle.h"
#include "track/RRClock.h"
#include "track/TrackFixer.h"
#include "track/Tracks.h"
#include "trains/Trains.h"

class AdvOpsMgr;
class Car;
class CarReportMgr;
class CObjList;
class PathFinder;
class Jxn;
class QXElement;
class SRDefMgr;
class Train;
class TrackLocnMgr;
struct LayoutFileInfo;
class wxDC;

// Bits of the view's display options that the model reads.
enum : uint32_t {
    LDF_RAILS = 0x8,
    LDF_CAR_IDS_ON_TOPS = 0x200,
    LDF_TIES = 0x400,
    LDF_ROADBED = 0x800,
    LDF_FOURTH = 0x4000,
};

// Module kinds of attribute "module".
enum LayoutModuleKind : int {
    MODULE_NONE = 0,
    MODULE_STRAIGHT = 1,
    MODULE_CORNER = 2,
    MODULE_JUNCTION = 3,
    MODULE_INSIDE_CORNER = 4,
};

// What a drawing of the whole layout shows besides the network.
struct LayoutDrawOptions {
    TrackDrawOptions tracks;
    bool grid = false;
    // A frame around the network and a marked border instead of the plain one.
    bool networkFrame = false;
    // The network's outline only: no grid, border or caption.
    bool outlineOnly = false;
    bool sceneryGrid = false;
    CString caption{}; // written at the bottom left when not empty
};

// A region framed by four tunnel tracks; rebuilt after every read.
struct TrackGroup {
    CRect bounds;
    int32_t corners[4] = {0, 0, 0, 0};
    std::vector<int32_t> boundaryJxns;
    std::vector<int32_t> innerTracks;

    // --- tunnel-track regions (TunnelRegions.cpp)
    // The corner points in corner order; a missing junction gives (0, 0).
    std::array<CPoint, 4> GetQuad(const Tracks& tracks) const;
    // Combines the quadrilateral, in device units, with the context's clip:
    // CLIP_INSIDE draws only inside the group, CLIP_OUTSIDE only outside it.
    enum ClipMode : int { CLIP_OUTSIDE = 4, CLIP_INSIDE = 5 };
    void ApplyClip(wxDC& dc, const Tracks& tracks, int mode) const;
};

// The track checker's findings: the layout and its problem records.
// The layout's own track checker and the rows of its check list.
struct TrackCheckHolder {
    explicit TrackCheckHolder(class Layout* owner) : layout(owner), fixer(owner) {}
    class Layout* layout = nullptr;
    TrackFixer fixer;
    std::vector<TrackCheckRow> rows;
};

// --- extent, grid and background placement
// The record of a resize, kept by its undo task. The reference point is the
// first junction's point when the record was taken, (0, 0) when none.
struct LayoutDimensions {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bgOriginX = 0;
    int32_t bgOriginY = 0;
    int32_t bgWidth = 0;
    int32_t bgHeight = 0;
    int32_t refX = 0;
    int32_t refY = 0;
};

// The record of a grid drag, kept by its undo task.
struct GridState {
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t spacingX = 0;
    int32_t spacingY = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Positions of the grid lines along one axis from 0 to extent; the last
// one stays 8 inside the border. None for a spacing of 0 or less.
std::vector<int> GridLinePositions(int origin, int spacing, int extent);
// Two red circles about the grid origin, the handle the grid tool drags.
void DrawGridHandle(wxDC& dc, const CPoint& pt);
// The thick red line over the grid line through the origin.
void DrawGridOriginLine(wxDC& dc, const CPoint& from, const CPoint& to);
// --- end of extent, grid and background placement

// A tracks element of the root whose lists were read while the text was
// parsed: reading the root raises at its place what reading them threw, or
// else only makes the repairs that follow them.
struct TracksReadEarly {
    const QXElement* element = nullptr;
    std::exception_ptr error;
};

class Layout {
public:
    Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    virtual ~Layout();

    Tracks& GetTracks() { return m_tracks; }
    const Tracks& GetTracks() const { return m_tracks; }
    Trains& GetTrains() { return m_trains; }
    const Trains& GetTrains() const { return m_trains; }
    RRClock& GetClock() { return m_clock; }
    JxnActionList& GetJxnActions() { return m_jxnActions; }
    TScriptMgr& GetScripts() { return m_scripts; }
    AdvOpsMgr* GetAdvOpsMgr() const { return m_advOps.get(); }
    // The route search, with the routes of its last search.
    PathFinder& GetPathFinder() const { return *m_pathFinder; }
    CarReportMgr* GetCarReportMgr() const { return m_carReports.get(); }
    TrackCheckHolder* GetTrackCheckHolder() const { return m_checker.get(); }
    SRDefMgr* GetSRDefMgr() const;
    TrackLocnMgr* GetTrackLocnMgr() const;
    std::vector<TrackGroup>& GetTrackGroups() { return m_trackGroups; }

    // --- properties
    bool IsGridHandleShown() const { return m_showGridHandle; }
    void ShowGridHandle(bool on) { m_showGridHandle = on; }
    double GetDrawScaleFactor() const { return m_drawScale; }
    uint32_t GetDisplayFlags() const { return m_displayFlags; }
    void SetDisplayFlags(uint32_t f) { m_displayFlags = f; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on) { m_readOnly = on; }
    bool GetSaveVars() const { return m_saveVars; }
    void SetSaveVars(bool on) { m_saveVars = on; }
    bool GetSceneryToBackground() const { return m_bgsToBmap; }
    void SetSceneryToBackground(bool on) { m_bgsToBmap = on; }
    bool IsLinkedMarked() const { return m_linkedMark; }
    void SetLinkedMark(bool on) { m_linkedMark = on; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetWidth(int w) { m_width = w; }
    void SetHeight(int h) { m_height = h; }
    const CString& GetBackgroundPath() const { return m_bgPath; }
    // A new picture replaces the reference that was read.
    void SetBackgroundPath(const CString& p)
    {
        if (p != m_bgPath)
            m_bgName.Empty();
        m_bgPath = p;
    }
    const CString& GetBackgroundName() const { return m_bgName; }
    const CPoint& GetGridOrigin() const { return m_gridOrigin; }
    void SetGridOrigin(const CPoint& p) { m_gridOrigin = p; }
    const CSize& GetGridSpacing() const { return m_gridSpacing; }
    void SetGridSpacing(const CSize& s) { m_gridSpacing = s; }
    int GetScale() const { return m_scale; }
    void SetScaleIndex(int s) { m_scale = s; }
    // The scale and the grid spacing of that scale.
    void SetScale(int s);
    const CString& GetName() const { return m_name; }
    void SetName(const CString& n) { m_name = n; }
    double GetZoom() const { return m_zoom; }
    void SetZoom(double z) { m_zoom = z; }
    const CString& GetDescription() const { return m_description; }
    void SetDescription(const CString& d) { m_description = d; }
    const CString& GetFilePath() const { return m_filePath; }
    void SetFilePath(const CString& p) { m_filePath = p; }
    const CString& GetIdentifier() const { return m_lid; }
    void SetIdentifier(const CString& id) { m_lid = id; }
    const CPoint& GetBackgroundOrigin() const { return m_bgOrigin; }
    void SetBackgroundOrigin(const CPoint& p) { m_bgOrigin = p; }
    const CSize& GetBackgroundSize() const { return m_bgSize; }
    void SetBackgroundSize(const CSize& s) { m_bgSize = s; }
    const CString& GetDefCars() const { return m_defCars; }
    void SetDefCarsText(const CString& t) { m_defCars = t; }
    // Keeps the found collection's own name; unknown names change nothing.
    void SetDefCars(const CString& name);
    // The fill colour, else setting LayoutFillColor.
    COLORREF GetFillColor() const;
    bool HasOwnFillColor() const;
    void SetFillColorValue(COLORREF c) { m_fillColor = c; }
    COLORREF GetFillColorValue() const { return m_fillColor; }
    int GetModuleKind() const { return m_moduleKind; }
    void SetModuleKind(int k) { m_moduleKind = k; }
    LayoutFileInfo GetModuleInfo() const;
    int GetCrashCount() const { return m_crashCount; }
    void AddCrash() { ++m_crashCount; }
    void SetCrashCount(int count) { m_crashCount = count; }
    bool GetTrackDisplayOptions(bool& ties, bool& roadbed, bool& rails, bool& fourth) const;
    bool CarIdsOnTopsShown() const { return (m_displayFlags & LDF_CAR_IDS_ON_TOPS) != 0; }

    // A length in the display unit of setting Units, with the unit name
    // after a blank when asked.
    CString FormatLength(int length, bool withUnitName) const;

    // --- units and scale
    // The name of the layout's own scale ("HO").
    CString GetScaleNameText() const;
    // Width and height in whole model feet, smaller first, with the scale
    // name after a blank when asked ("4 x 8 HO").
    CString FormatSize(bool withScaleName) const;
    // Width and height in the display unit of setting Units, then the scale
    // name; shown while the layout is resized.
    CString DescribeSize() const;
    // --- end of units and scale

    // --- whole-layout queries
    bool IsEmpty() const;
    bool HasTracks(bool countScenery) const;
    bool HasAdvOps() const;
    bool HasTrainOnTrack(int trackNumber) const;
    // A car stands over the junction; the given car (number above 0) does not count.
    bool IsJxnOccupied(int jxnNumber, int carNumber) const;
    // Kind 5: the selected train has a selected car; kind 6: a train is selected.
    bool HasTrainSelection(int kind) const;
    bool IsKlendermaxLayout() const;
    CString GetDescriptionText() const;
    CString GetNotesText(int key) const;
    std::vector<CString> GetObjectNameList(const CString& kind, const CString& filter,
                                           Train* train) const;

    // --- extent, grid and background placement (LayoutExtent.cpp)
    // The scale's default spacing, keeping the number of grid cells.
    void ApplyDefaultGrid(bool scaleContents);
    CRect GetGridHandleRect() const;
    GridState GetGridState() const;
    void SetGridState(const GridState& state);
    // Moves the background and the network by shift, then takes the size of r.
    void SetExtent(const CRect& r, const CPoint& shift);
    void GetDimensions(LayoutDimensions& out) const;
    void SetDimensions(const LayoutDimensions& dims);
    CPoint ComputeOriginShift(const LayoutDimensions& dims) const;
    // Places the picture the first time: the whole layout when the aspects
    // nearly agree, else fitted and centred.
    void FitBackgroundImage(int pictureWidth, int pictureHeight);
    CPoint ScaleImagePoint(int x, int y) const;
    // A picture opened as a new layout: 5 layout units a pixel.
    void SetBackgroundImageName(const CString& path, const CSize& pictureSize);
    void AddStarterTracks();

    // --- layout drawing (LayoutDraw.cpp)
    // The network with options.tracks, then the extras the options ask for;
    // outline only draws the network's outline and nothing else.
    void Draw(wxDC& dc, const CRect* clip, const LayoutDrawOptions& options);
    void DrawGrid(wxDC& dc, const CRect* clip);
    void DrawSceneryGridOver(wxDC& dc, const CRect* clip);
    // Dots every SceneryGridSize units (rounded; doubled until they lie 4
    // pixels apart) over the part of the layout in rect; none below 1 unit.
    void DrawSceneryGrid(wxDC& dc, const CRect& rect);
    // --- end of layout drawing

    // --- whole-layout changes
    void Clear(bool keepBackground);
    void DeleteAllTrains();
    bool FixDuplicateNumbers();
    void DeleteSceneryByLayer(bool spareLayer0, bool spareOtherLayers);
    void ResetDefaultRoadStyle();

    // --- tunnel-track regions
    void GroupFlaggedTracks();
    // The first group after index `after` (-1: from the start) whose bounds
    // meet the rectangle; -1 when none.
    int FindGroupAt(const CRect& rect, int after) const;

    // --- linked layouts (TrainHandOff.cpp)
    // A copy of the train of this layout put into the target at the track
    // linked with the reference; the new train's number there, 0 when it
    // could not be placed (nothing changes then).
    int HandOffTrain(Train* train, Layout* target, const CString& linkRef, bool select,
                     TrkPos* outPos, int excludedTrack);
    // Where an arriving train is put: the linked track's entry, else a
    // random free track (random true); an empty position when neither.
    void FindPlacementForTrain(TrkPos& out, const CString& linkRef, bool& random,
                               int excludedTrack);
    // Settles a hand-off: the train numbered here goes, the one in other
    // stays as an ordinary train.
    void SyncLinkedTrains(int trainHere, Layout* other, int trainThere);
    // The link of the track under the train's front car: its track
    // reference, with the layout name out; both empty when none.
    CString GetTrainLinkTarget(const Train* train, CString& layoutName) const;
    // --- end of linked layouts

    // --- copy features between layouts (CopyFeatures.cpp)
    // Trains, scenery, track labels and flags and track locations of the
    // rear layout, matched to this one's tracks by their midpoints.
    bool CopyFeaturesFrom(Layout& rear);
    // --- end of copy features

    // --- run-time hooks
    void OnJxnCrossed(Jxn* jxn, int crossKind, Car* car, int fromTrack, int toTrack);
    void SendJxnEventToScripts(Jxn* jxn);
    int FindNextSwitchOfSelectedTrain();
    // The next junction where the route can branch ahead of the train's
    // front car, moving or not; -1 when none.
    int FindNextSwitchAhead(const Train& train);

    // --- the layout element
    // Fills out as the "layout" element; the document appends its own sections.
    QXElement& WriteXml(QXElement& out, const CString& documentPath);
    void ReadXml(QXElement& root, const CString& documentPath,
                 const TracksReadEarly* early = nullptr);

    // The program-wide layout counter behind the default names.
    static void ResetLayoutCounter() { s_counter = 1; }
    static int GetLayoutCounter() { return s_counter; }

private:
    void MigrateRoadStyles();

    static int32_t s_counter;

    bool m_showGridHandle = false;
    double m_drawScale = 1.0;
    uint32_t m_displayFlags = 0;
    JxnActionList m_jxnActions;
    bool m_readOnly = false;
    bool m_saveVars = false;
    bool m_bgsToBmap = false;
    bool m_linkedMark = false;
    Tracks m_tracks;
    Trains m_trains;
    int32_t m_width = 0;
    int32_t m_height = 0;
    CString m_bgPath;
    CString m_bgName;
    CPoint m_gridOrigin;
    CSize m_gridSpacing;
    int32_t m_scale = 3;
    CString m_name;
    double m_zoom = 0.0;
    CString m_description;
    RRClock m_clock;
    CString m_filePath;
    CString m_lid;
    std::vector<TrackGroup> m_trackGroups;
    TScriptMgr m_scripts;
    CPoint m_bgOrigin;
    CSize m_bgSize;
    std::unique_ptr<TrackCheckHolder> m_checker;
    CString m_defCars;
    std::unique_ptr<CarReportMgr> m_carReports;
    std::unique_ptr<AdvOpsMgr> m_advOps;
    std::unique_ptr<PathFinder> m_pathFinder;
    COLORREF m_fillColor = 0;
    int32_t m_moduleKind = 0;
    int32_t m_crashCount = 0;
};

// The layout the operations and script code work on; null when none. A
// layout being destroyed clears it when it is the one named.
Layout* GetCurrentLayout();
void SetCurrentLayout(Layout* layout);

// --- linked layouts and copied features
// Gives the car a new number; with setting LabelUpdateOnJump its label
// follows when it ends in the old number.
void RenumberCarForLayout(Car& car, int newNumber);
// Track midpoint keys: (x as 16 bits) << 16 | (y as 16 bits) -> track number.
using TrackKeyMap = std::map<int32_t, int32_t>;
int32_t TrackMidpointKey(const Track& track);
// Every track of the list; the first track of a key keeps it.
void BuildTrackKeyMap(TrackKeyMap& map, const Tracks& tracks);
// The key holding the number, 0 when none; the number of a key, -1 when none.
int TrackKeyOfNumber(const TrackKeyMap& map, int trackNumber);
int TrackNumberOfKey(const TrackKeyMap& map, int key);
// --- end of linked layouts and copied features

// Over any list of layout objects, by type code.
bool ObjListHasTrackObjects(const CObjList& list, bool selectedOnly);
bool ObjListHasScenery(const CObjList& list, bool selectedOnly);
bool ObjListHasModelObjects(const CObjList& list, bool selectedOnly);
bool ObjListHasKind(int type, const CObjList& list, bool selectedOnly);

// Plays a layout sound from the data folder's Sounds/Layout folder through
// the model services when setting Other Sounds is on; play false stops the
// current sound.
void PlayLayoutSound(bool play, const CString& fileName);

// The value set that the layout properties page edits.
struct LayoutProps {
    CString name;
    CString description;
    int32_t scale = 3;
    CString identifier;
    CString backgroundPath;
    int32_t moduleKind = 0;
    COLORREF fillColor = 0xFFFFFF;
    int32_t height = 0;
    int32_t width = 0;
    bool readOnly = false;
    bool saveVars = false;
    bool sceneryToBackground = false;
    RoadStyleMgr roadStyles;

    void LoadFromLayout(Layout& layout);
    void ApplyToLayout(Layout& layout) const;
    // Width and height take no part.
    bool Equals(const LayoutProps& other) const;
};

// --- the layout element's helpers
// The picture that belongs to a layout file by name; empty when none.
CString FindBackgroundImage(const CString& layoutFilePath);
int ModuleKindFromText(const CString& text);
CString ModuleKindToText(int kind);
void ModuleKindFromDescription(const CString& description, int& kind);
// The whole text of a layout file read into a layout that was just made:
// text that does not parse, or whose root is not "layout", raises "Format
// error reading xml file" and leaves the layout untouched. A value out of
// range raises the same once reading has begun; the layout's objects are
// then deleted and the caller drops it, keeping the one it had open.
void ReadLayoutText(Layout& layout, const CString& text, const CString& documentPath);
// The message of every layout text that cannot be read.
extern const char* const kLayoutFormatError;
// The two halves of ReadLayoutText, for readers that also want the other
// children of the root: parsing (false for a text that does not parse or is
// no layout) and reading the parsed root into the layout.
bool ParseLayoutText(QXElement& root, const CString& text);
void ReadLayoutElement(Layout& layout, QXElement& root, const CString& documentPath);
// Both halves at once, as ReadLayoutText does them, leaving the other
// children of the root in `root`; the objects of the track lists are read
// as their text goes by, and their elements are left empty.
void ReadLayoutDocument(Layout& layout, QXElement& root, const CString& text,
                        const CString& documentPath);
// The file text of a root element: the declaration, CR LF, the element.
std::string ComposeLayoutFileText(const QXElement& root);
// The declaration and the layout element, with CR LF line ends.
CString WriteLayoutText(Layout& layout, const CString& documentPath);
// The same text written to the file through the safe writer: the file is
// replaced only once the whole text is in. The reason of a failure goes to
// `error` when given.
bool SaveLayoutFile(Layout& layout, const CString& path, std::error_code* error = nullptr);
