// One car of a train: a layout object held by value in its train's vector
// of cars. Its position on track is the car's centre.
#pragma once

#include <algorithm>
#include <array>

#include "track/RRObj.h"
#include "track/TrkPos.h"
#include "trains/CarTopImage.h"

class CarCollectionEx;
struct CarStepSpan;
class CartypeEx;
class CStringMatrix;
class Train;
class Tracks;
class Track;
class ShapeOutline;
class wxDC;

enum : uint32_t {
    CARF_BACKWARDS = 0x1000,       // the car faces backwards in its train
    CARF_NO_MARKS = 0x2000,        // drawn without selection marks
    CARF_CROSSING_LINK = 0x4000,   // crossing a link between layouts
    CARF_HILITE = 0x8000,          // outline drawn with a thick border
    CARF_NO_OPS = 0x40000,         // excluded from operations
    CARF_BACK_POINTED = 0x200000,  // the pointer is over the back end
    CARF_LABEL_ON_TOP = 0x400000,  // label printed on the top image
    CARF_FRONT_POINTED = 0x800000, // the pointer is over the front end
};

// Room around a car's corners in its bounds, so that labels and selection
// marks drawn beside it are repainted with it.
inline constexpr int kCarBoundsMargin = 85;

// The four-cornered outline a car is drawn and hit-tested by: corner
// offsets about the centre, corners 0 and 1 the front end and 2 and 3 the
// back end. Point tests and blits take them in the order 0, 1, 3, 2.
struct CarOutline {
    std::array<CPoint, 4> corner{};
    CPoint dir; // the direction vector the shape was built with
    int32_t len = 0;
    int32_t wid = 0;
    CRect bounds; // the corners' box grown by kCarBoundsMargin
    CPoint centre;
    // The corners' box about the centre, kept with the shape: a moving car
    // takes its bounds from it every tick.
    CRect cornerBox;

    // Built along (dx, dy); reversed puts the front end at the other side.
    // A zero vector collapses every corner onto the centre.
    void SetShape(int dx, int dy, int length, int width, bool reversed);
    // Moves the outline to the point and recomputes its bounds. Inline: a
    // car copies the bounds at once, and a copy of values just stored one
    // by one would wait for them.
    [[gnu::always_inline]] void SetCentre(const CPoint& point)
    {
        centre = point;
        bounds = CRect(cornerBox.left + point.x - kCarBoundsMargin,
                       cornerBox.top + point.y - kCarBoundsMargin,
                       cornerBox.right + point.x + kCarBoundsMargin,
                       cornerBox.bottom + point.y + kCarBoundsMargin);
    }
    // The corners in layout coordinates, in the order 0, 1, 3, 2.
    std::array<CPoint, 4> GetCorners() const;
    // The front's direction in degrees, 0..360.
    double GetHeading() const;
};

class Car : public RRObj {
    VM_DECLARE_RUNTIME_CLASS(Car)
public:
    // A car outside any train: number 0, kind -1, nothing linked.
    Car() { Reset(); }
    // Copies carry every field, the type reference kept for a fallback type
    // included: vector growth, coupling and undo copy cars.
    Car(const Car&) = default;
    Car& operator=(const Car&) = default;
    ~Car() override = default;

    CObj* Clone() override;
    // Takes the other car's state when it is a car.
    void CopyFrom(const CObj* other) override;
    // Sets the number and maps the position's and watch position's track
    // numbers through the second map.
    void SetId(int newId, const IdRemap* oldToNew, const IdRemap* trackMap) override;
    void ExchangeXml(QXElement& elem, bool load) override;

    // --- construction (CarData.cpp)
    // A car of a built-in kind (-1: none) for the train, numbered by the
    // train's owner, with the kind's defaults; linked to the "Default"
    // collection's type for the kind when the collection manager has one.
    static Car CarOfKind(Train* train, int kind);
    // Fresh-record state: type code, number from the train's owner (0
    // without), no link, no load, size 0, texts emptied. Label, colours,
    // type reference texts and flags stay.
    void Reset();
    bool IsLinked() const { return m_typeIndex >= 0 && GetCollection(); }
    int GetTypeIndex() const { return m_typeIndex; }
    // The linked type's name; empty when not linked.
    CString GetLinkedTypeName() const { return IsLinked() ? m_carType : CString(); }
    CString GetTypeLoad() const;
    // The linked type's AAR code; unlinked, the code of the car's built-in
    // kind (what the default collection's type of that kind carries).
    CString GetTypeAarCode() const;
    // The built-in kind the code table gives the AAR code; -1 when none.
    int GetAarResourceId() const;

    // --- the type link (CarTypeLink.cpp)
    // The linked collection; null when unlinked or when the manager has
    // deleted collections since the link was made.
    CarCollectionEx* GetCollection(int* outIndex = nullptr) const;
    // The linked type, else the shared empty type; never null.
    CartypeEx* GetCartype() const;
    // Links to the type at the index (clamped) of a read collection; a null
    // or unread collection unlinks. Size and load fill in when the car has none.
    void SetCollectionAndType(CarCollectionEx* coll, int index);
    // The user gives the car another type of the type's own collection; with
    // "CarReplaceOverAar" the former AAR code stays as the override.
    void SetCartype(const CartypeEx* type);
    // Finds the type the car's reference names after a layout was read;
    // false, the car unlinked, on a failure, which goes into errors.
    bool ResolveCartype(CStringMatrix* errors);
    // Falls back to the "Default" collection's type of the car's kind,
    // keeping the car's own reference in the saved type reference.
    bool UseDefaultCartype(CStringMatrix* errors);
    // Puts the saved reference back so that a new resolution starts from it.
    void RestoreTypeReference();
    // The fallback type, silently, and the saved reference forgotten.
    void ResetToDefaultType();
    CarTopImageCache& GetTopImageCache() { return m_topImage; }
    void DiscardTopImage() { m_topImage.Discard(); }
    // --- end of the type link

    // --- AAR class tests on the type's code, not the override (CarData.cpp)
    bool IsEngine() const;
    bool IsSteamEngine() const;
    bool IsDieselOrElectric() const;
    bool IsTender() const;
    bool IsCaboose() const;
    bool IsPassenger() const;
    bool IsClosed() const;
    bool IsFreight() const;
    // Passenger cars, and freight cars other than tenders and cabooses.
    bool IsLoadable() const;

    // --- filters and making by type (CarQueries.cpp, CarData.cpp)
    // Whether the filter word ("loaded", "XO", "eng_plus", ...; compared
    // whole, ignoring case) takes the car: the empty word takes every car,
    // a word that is no filter word none.
    bool MatchesFilter(const CString& word) const;
    // A car of the collection's type at the index for the train, numbered
    // by the train's owner, with the defaults of the kind the type's code
    // gives and the type's own size and load; unlinked, with nothing taken
    // from a type, when the collection gives none.
    static Car CarOfType(Train* train, CarCollectionEx* coll, int typeIndex);
    // --- end of filters and making by type

    // --- position queries (CarData.cpp)
    // The train's track container; null without a train.
    Tracks* GetTracks() const;
    bool IsOnTrack() const;
    Track* GetTrack() const;
    // 0 when not on track.
    int GetTrackNumber() const;
    bool StandsOn(int trackNumber) const;
    // The destination is the label of the track the car stands on.
    bool IsSpotted() const;
    bool IsRearCar() const;
    // "(track,distance,direction)".
    CString GetPositionText() const;
    // --- end of construction, tests and queries

    Train* GetTrain() const { return m_train; }
    void SetTrain(Train* t) { m_train = t; }
    int GetLength() const { return m_length; }
    void SetLength(int l) { m_length = l; }
    int GetWidth() const { return m_width; }
    void SetWidth(int w) { m_width = w; }
    int GetKind() const { return m_kind; }
    void SetKind(int k) { m_kind = k; }
    COLORREF GetFill() const { return m_fill; }
    void SetFill(COLORREF c) { m_fill = c; }
    COLORREF GetOutline() const { return m_outline; }
    void SetOutline(COLORREF c) { m_outline = c; }

    // With makeDefault an empty label is first made and stored.
    CString GetLabel(bool makeDefault);
    CString GetLabelOrDefault() const;
    CString MakeDefaultLabel() const;
    void SetLabel(const CString& label);

    bool IsLoaded() const { return m_loaded; }
    const CString& GetLoadName() const { return m_loadName; }
    // "<none>" counts as no name; an empty name keeps the old one, so an
    // unloaded car remembers what it carried.
    void SetLoad(bool loaded, const CString& name);
    const CString& GetTrainName() const { return m_tname; }
    void SetTrainName(const CString& n) { m_tname = n; }
    const CString& GetCollectionName() const { return m_collName; }
    void SetCollectionName(const CString& n) { m_collName = n; }
    const CString& GetCarTypeName() const { return m_carType; }
    void SetCarTypeName(const CString& n) { m_carType = n; }
    // The AAR code: the car's own override, else its type's.
    CString GetAarCode() const { return m_aar.IsEmpty() ? GetTypeAarCode() : m_aar; }
    const CString& GetDest() const { return m_dest; }
    const CString& GetNote() const { return m_note; }
    bool IsExcludedFromOps() const { return (flags & CARF_NO_OPS) != 0; }

    // --- stored fields (CarData.cpp)
    // A load name that is neither empty nor "MT".
    bool HasLoadName() const;
    void SetNote(const CString& n) { m_note = n; }
    void SetDest(const CString& d) { m_dest = d; }
    const CString& GetPropStr() const { return m_propStr; }
    void SetPropStr(const CString& p) { m_propStr = p; }
    const CString& GetAarOverride() const { return m_aar; }
    void SetAarOverride(const CString& a) { m_aar = a; }
    const CString& GetCollId() const { return m_collId; }
    void SetCollId(const CString& c) { m_collId = c; }
    const CString& GetCollFile() const { return m_collFile; }
    // "collection,type,reference" kept while the car rests on a fallback type.
    const CString& GetSavedTypeRef() const { return m_savedTypeRef; }
    void SetSavedTypeRef(const CString& r) { m_savedTypeRef = r; }
    const CString& GetPaintJob(bool top) const { return top ? m_pjobTop : m_pjob; }
    void SetPaintJob(const CString& job, bool top) { (top ? m_pjobTop : m_pjob) = job; }
    bool HasPaintJob(bool top) const { return !GetPaintJob(top).IsEmpty(); }
    void SetExcludedFromOps(bool on) { on ? AddFlags(CARF_NO_OPS) : ClearFlags(CARF_NO_OPS); }
    // --- end of stored fields

    // --- descriptions (CarDescription.cpp)
    // The car's text in layout 0..6 (0 the object's description, 1 tree
    // and list tooltips, 2 the property page, 4 the train bar, 6 the Paint
    // Shop); empty for any other mode. Modes 0, 1 and 6 show the label and
    // store the default one first when the car has none.
    CString GetDescription(int mode);
    // Mode 0.
    CString GetDescription() const override;
    // One line about the car and its position on the developer's trace log.
    void DumpDebug() override;
    // --- end of descriptions

    TrkPos& GetPos() { return m_pos; }
    const TrkPos& GetPos() const { return m_pos; }
    TrkPos& GetTrigger() { return m_trigger; }
    // Takes the position; when its track exists the outline is placed
    // there (its shape rebuilt when the direction changed, or with force)
    // and 0 answered, otherwise the outline stays and -1 is answered.
    int SetPosition(const TrkPos& pos, bool force);
    // Places the outline at the car's own position; cars read from a file
    // have none until then.
    void UpdateBounds();
    // The direction along the track at the car, always toward the track's
    // end, sampled a fraction (setting 94, in sixteenths of the length) of
    // the car's length either side; centre becomes the midpoint of the two
    // samples when both were reached.
    CPoint ComputeDirection(CPoint& centre) const;
    // The outline of a car scattered by a crash, from its crash direction
    // and centre.
    void UpdateOutline();
    // The car's images and outline face the other way: its backwards flag,
    // inverted when the train's reversed flag differs from the heading.
    bool IsFlipped() const;
    const CarOutline& GetCarOutline() const { return m_outlineShape; }
    // The outline's corners in the order 0, 1, 3, 2, in layout coordinates.
    std::array<CPoint, 4> GetCorners() const { return m_outlineShape.GetCorners(); }
    // The same for an outline grown by grow on every side.
    std::array<CPoint, 4> GetGrownCorners(int grow) const;
    // The midpoint of the front end, or of the back end for a car facing
    // backwards.
    CPoint GetEndMidpoint() const;
    // Edge 1 the front end's midpoint, edge 2 the back end's.
    CPoint GetEdgeMidpoint(int edge) const;
    // The boxes of the leading and the other end, each at least 2 * minHalf
    // wide and high.
    void GetEndRects(CRect& lead, CRect& other, int minHalf) const;
    // The leading end's box, which a view following the train keeps in sight.
    CRect GetLeadEndRect() const;
    // A car crossing a layout link is never hit. Bounds narrower than
    // minSize are widened first, which makes the test a box test.
    bool HitTestPoint(const CPoint& pt, bool exact, int minSize) const;

    // --- drawing (CarDraw.cpp)
    // The car as the view shows it: its turned picture or outline, clipped
    // by tunnels, scenery drawn over the trains and elevated tracks, with
    // its marks and end highlights; noLabel leaves out the text on its top.
    // A car crossing a layout link, off track, on a hidden track or without
    // a train draws nothing.
    void Draw(wxDC& dc) override { Draw(dc, false); }
    void Draw(wxDC& dc, bool noLabel);
    // Picture, outline, nothing or a split picture by the display of the
    // track under the car.
    void DrawBody(wxDC& dc, bool noLabel);
    // The turned top picture, made on first use; the outline when the car
    // has no picture at all.
    void DrawImage(wxDC& dc, bool marks, bool noLabel);
    // The outline with its cut front end; faint: no fill, and black for an
    // engine unless a colour is given. Other cars are framed in blue.
    void DrawOutline(wxDC& dc, bool marks, bool faint, const COLORREF* colour, bool noLabel);
    // In display mode 0 (picture) or 1 (faint outline), outside the
    // excluded figure; mode 2 draws nothing.
    void DrawClipped(wxDC& dc, int mode, const ShapeOutline& excluded, bool marks, bool noLabel);
    // The car spanning the display boundary at the junction, each part in
    // the display mode of the track it stands on.
    void DrawSplit(wxDC& dc, int jxnNumber, bool foundAhead, bool marks, bool noLabel);
    // The display-boundary junction within half the car's length of its
    // centre, ahead first (ahead tells which); 0 when none.
    int FindStraddledJunction(bool& ahead) const;
    // The marks take the outline's corners 0 to 3 (0 and 1 the front end).
    void DrawLoadMarks(wxDC& dc, const std::array<CPoint, 4>& c) const;
    void DrawSelectionMarks(wxDC& dc, const std::array<CPoint, 4>& c) const;
    void DrawHighlight(wxDC& dc, const std::array<CPoint, 4>& c, COLORREF colour) const;
    void DrawTopLabel(wxDC& dc, const std::array<CPoint, 4>& c);
    // The outline's corners 0 to 3 in layout coordinates.
    std::array<CPoint, 4> GetOutlineCorners() const;
    // The outline with both front corners cut off by a third of the width.
    std::array<CPoint, 6> GetOutlinePolygon() const;
    // Centred in a panel's rectangle, pointing right: fitted into it keeping
    // the car's proportions, or at the car's own size. The car keeps the
    // outline the panel gave it.
    void DrawInRect(wxDC& dc, const CRect& rect, bool fit);
    // --- end of drawing

    // --- snapshots and statements (TrainSnapshots.cpp, TrainStatements.cpp)
    // The outline's heading in degrees, turned half round when exactly one
    // of the backwards flag and the train's reversed flag is set.
    double GetViewHeading() const;
    // The car's load name is a known load whose AAR pattern accepts the
    // other car's code.
    bool CanTakeSameLoad(const Car& other) const;
    // --- end of snapshots and statements

    // --- running (CarMovement.cpp, Collision.cpp)
    // The gap after the car: its collection's, else setting "Car Gap".
    int GetGap() const;
    // Moves along the track in a crossing mode (TrkCrossKind). True when the
    // car made its whole move or waits on a layout link; false when it fell
    // short or is not on track.
    bool Move(int distance, int mode, bool* hiddenCrossed = nullptr, bool* linkReached = nullptr);
    // Move for a car that follows its train's lead car in a step: a car on
    // the walk's kept piece that stays on it moves without looking the piece
    // up; any other keeps the piece it ends on for the cars behind it.
    bool Follow(int distance, int mode, CarStepSpan& span, bool* linkReached = nullptr);
    // Follow in the middle-car mode for cars [first, last) of a train's cars
    // in turn, each one's bounds before its move widening before (an empty
    // box adds nothing); count is the number of the train's cars.
    static void FollowMiddleCars(Car* cars, int first, int last, int count, int distance,
                                 CarStepSpan& span, CRect& before);
    // A car crossing a layout link: whether it may move, the distance cut so
    // that it keeps its spacing behind the car ahead.
    bool CanMoveOnLink(int& distance);
    // Turns and pushes the car aside by an amount that grows with the speed.
    void CrashScatter(int amount);
    int GetMoved() const { return m_moved; }
    bool IsCrashed() const { return m_crashed; }
    void SetCrashed(bool on) { m_crashed = on; }
    const CPoint& GetCrashDir() const { return m_crashDir; }
    const CPoint& GetCrashCentre() const { return m_crashCentre; }
    const CRect& GetPreMoveRect() const { return m_preMoveRect; }
    // Asks for the cache lines a move reads and writes, so that a train
    // walking its cars can have the next ones on the way.
    void PrefetchForMove() const
    {
        // From the base's fields to the trigger's track number, some 270
        // bytes; a car need not start on a line.
        const char* p = reinterpret_cast<const char*>(this);
        __builtin_prefetch(p, 1);
        __builtin_prefetch(p + 64, 1);
        __builtin_prefetch(p + 128, 1);
        __builtin_prefetch(p + 192, 1);
        __builtin_prefetch(p + 256, 1);
        __builtin_prefetch(reinterpret_cast<const char*>(&m_trigger) + 16, 1);
    }
    // --- end of running

private:
    // ComputeDirection's work, the position's track given (null when none);
    // bothReached tells whether centre was set.
    CPoint SampleDirection(Track* track, CPoint& centre, bool& bothReached) const;
    // A plain walk of the sample toward one end: the point reached and the
    // distance got.
    [[gnu::always_inline]] CPoint SampleWalk(int sample, bool toStart, CarStepSpan* span,
                                             int& got) const;
    // Its walk along the track for samples that reach past the track's ends.
    [[gnu::noinline]] CPoint SampleAcrossEnds(int sample, CPoint& centre, bool& bothReached) const;
    // Move past its quick path: a move that may leave the start track, or
    // a car that watches for a spot, crosses a layout link or stands on a
    // hidden track.
    [[gnu::noinline]] bool MoveAlong(Track& startTrack, int distance, int mode, bool* hiddenCrossed,
                                     bool* linkReached);
    // Length, width and (for a loadable car) load from the type where the
    // car has none of its own.
    void TakeTypeDefaults(CartypeEx& type);
    // SetPosition's work once the position's track is known.
    void PlaceOutline(Track& track, bool force);
    // The same on the walk's kept piece, which the car stands on.
    void PlaceOnKeptSpan(CarStepSpan& span);
    bool FollowOnSpan(int distance, int mode, CarStepSpan& span, bool* linkReached);
    // The outline along the direction about the centre; its shape is built
    // again only when the direction changed, or with force.
    void SetOutlineAt(const CPoint& dir, const CPoint& centre, bool force);
    // A fresh car of the train, its positions on the train's tracks.
    static Car FreshFor(Train* train);
    // A new car takes the linked type's size and load.
    void TakeLinkedTypeSize();

    // What every tick touches comes first, next to the base's flags and
    // bounds, packed into as few cache lines as they fill: a train's cars
    // are walked one after the other, and the rest would otherwise sit
    // between a car's hot fields.
    Train* m_train = nullptr;
    int32_t m_length = 0;
    int32_t m_width = 0;
    // --- running
    int32_t m_moved = 0;
    bool m_crashed = false;
    // --- end of running
    TrkPos m_pos;
    CarOutline m_outlineShape;
    CRect m_preMoveRect;
    TrkPos m_trigger; // its track number is read every tick
    // The rest is read rarely while the trains run.
    int32_t m_kind = -1; // built-in car kind, -1 when not set
    COLORREF m_outline = 0;
    COLORREF m_fill = 0;
    CPoint m_crashDir;
    CPoint m_crashCentre;
    CString m_label;
    bool m_loaded = false;
    CString m_loadName;
    CString m_tname;
    CString m_note;
    CString m_dest;
    CString m_collName;
    CString m_collFile; // the linked collection's file; not saved
    CString m_carType;
    CString m_collId;
    CString m_savedTypeRef;   // "collection,type,reference" of a car on a fallback type
    int32_t m_typeIndex = -1; // index of the linked type, -1 when not linked
    CarCollectionEx* m_collection = nullptr; // not owned
    uint32_t m_collGeneration = 0;           // GetCollectionsGeneration when linked
    CarTopImageCache m_topImage;
    CString m_propStr;
    CString m_aar;
    CString m_pjob;
    CString m_pjobTop;
};

// The undo record of a car's editable properties.
struct CarState {
    int32_t carNumber = 0;
    COLORREF fill = 0;
    int32_t len = 0;
    int32_t wid = 0;
    CString label;
    bool loaded = false;
    CString loadName;
    CString note;
    CString dest;
    CString propStr;
    bool excluded = false;
    CString aar;
    CString pjob;
    CString pjobTop;

    // The label is taken with its default made.
    void Capture(Car& car);
    // Everything but the car number.
    void ApplyTo(Car& car) const;
    // Every field but the car number; texts compared exactly.
    bool operator==(const CarState& other) const;
};

// "collection,type,reference" in its three parts; an empty part keeps its place.
void SplitTypeRef(const CString& ref, CString& coll, CString& type, CString& id);

// Empties the train name that repeated car names are written against; each
// train's element starts afresh.
void ResetRememberedTrainName();
