// A straight track piece: the edge of the track network between its start
// junction (end 0) and its end junction (end 1). A piece refers to its
// junctions by number and looks them up in its Tracks, keeping the answer
// until the junction list changes.
#pragma once

#include <vector>

#include "foundation/CObjList.h"
#include "scenery/KeptHint.h"
#include "track/RRObj.h"

class Jxn;
class Layout;
class PolyObj;
class Tracks;
struct RoadStyle;
class wxDC;
class wxFont;
class wxPen;
class wxRegion;

class StrokeBatch;

// The width in device pixels of the one line a piece's two rails in the
// style merge into when drawn into the batch on the context (its level of
// detail, at its zoom); 0 while they are drawn apart.
double MergedRailsPixels(const RoadStyle& style, const StrokeBatch& batch, const wxDC& dc);

// The colour argument of DrawTrack that means "the piece chooses its own".
inline constexpr COLORREF kNoDrawColor = 0xF1F1F1;

class Track : public RRObj {
    VM_DECLARE_RUNTIME_CLASS(Track)
public:
    // Takes the next free number of the container's track list; the end
    // points come with ResolveLinks.
    Track(Tracks* tracks, int startJxn, int endJxn, bool hidden);
    Track(const Track& other);
    ~Track() override = default;

    void GetBounds(CRect& bounds) const override;
    void ResolveLinks() override;
    // Snaps the point onto the piece when hit (see HitTestAndSnap).
    bool HitTestPoint(CPoint pt, int tolerance) const override;
    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    void SetId(int newId, const IdRemap* oldToNew, const IdRemap* secondMap) override;
    void ExchangeXml(QXElement& elem, bool load) override;
    CString GetDescription() const override;
    void SetTracks(Tracks* tracks) override { m_tracks = tracks; }

    virtual bool IsCurve() const { return false; }
    // The band of the outline width along the piece, in the context's device units.
    virtual void MakeOutlineRegion(wxRegion& region, const wxDC& dc) const;
    // The outline band as a closed polygon in layout units.
    virtual std::vector<CPoint> GetOutlinePolygon() const;
    // The point at a distance from the start (not clamped to the length).
    virtual CPoint GetPointAt(double distance) const;
    // The points at two distances, as GetPointAt gives them one by one.
    virtual void GetPointsAt(double first, double second, CPoint& atFirst, CPoint& atSecond) const;
    // A piece whose points lie on the line between its end points answers
    // those and their distance, from which GetPointAt takes its points
    // (PointAlongLineOfDistance); false for a piece of another shape.
    virtual bool GetStraightSpan(CPoint& start, CPoint& end, double& length) const;
    // End point minus start point; the distance is not used.
    virtual CSize GetDirectionVector(double distance) const;
    // The hit test with the point as an in/out parameter: a straight piece
    // moves it onto itself.
    virtual bool HitTestAndSnap(CPoint& pt, int tolerance) const;
    // A polyline scenery object along the piece, added to the scenery list;
    // rect grows by its bounds and the piece's.
    virtual PolyObj* MakeSceneryPolygon(CRect& rect);
    // A closed band of the roadbed width around the piece, filled by the text.
    virtual PolyObj* MakeRoadbedPolygon(CRect& rect, const CString& fill);

    // --- drawing a piece (TrackDraw.cpp)
    // DrawTrack with no options.
    void Draw(wxDC& dc) override;
    // In the road-style manager's preference style (the overview map).
    virtual void DrawInDefaultStyle(wxDC& dc);
    // In the caller's colour; thin (1 pixel) unless thick.
    virtual void DrawWithPen(wxDC& dc, bool thick, COLORREF color);
    // The track line; color kNoDrawColor lets the piece choose its own.
    virtual void DrawTrack(wxDC& dc, bool thick, bool defaultStyle, COLORREF color);
    virtual void DrawRoadbed(wxDC& dc);
    virtual void DrawRails(wxDC& dc);
    // Selected blue, else the style's track colour or the own colour.
    COLORREF GetDrawColor(const RoadStyle& style) const;
    // Width of the track line in logical units, at least 1.
    int GetPenWidth(const wxDC& dc, bool thick, bool defaultStyle) const;
    bool IsRoadbedEndFlat(int end) const;
    // From the layout's road-style pen cache; null when it cannot be made.
    const wxPen* GetRoadbedPen(bool flatCaps) const;
    // The short rounded stub that closes a rounded end of a straight piece.
    void DrawRoadbedEndCap(wxDC& dc, int end);
    // Tie width and colour with flat caps, from the pen cache; null when none.
    const wxPen* GetTiePen() const;
    // The link track reference in a white box near the linked end.
    void DrawLinkLabel(wxDC& dc, const wxFont* font, COLORREF color);
    // --- end of drawing a piece

    // --- labels and numbers (TrackLabels.cpp)
    // Centred at half the length, or a third with flag 0x1000000 or on a table.
    void DrawLabelText(const CString& text, wxDC& dc, const wxFont* font, COLORREF color);
    // The piece's number in blue.
    void DrawNumber(wxDC& dc, const wxFont* font);
    // --- end of labels and numbers

    // The current point of the start (0) or end (1) junction; (0,0) when missing.
    CPoint GetEndPoint(int end) const;
    Jxn* GetJxnAtEnd(int end) const;
    const RoadStyle& GetRoadStyle() const;
    int GetOutlineWidth() const;
    // 0 cars shown, 1 outlines, 2 not shown.
    int GetDisplayMode() const;
    bool StyleForcesOn(int settingNumber) const;
    bool StyleForcesOff(int settingNumber) const;

    // The two points at the offset either side of the piece at one end, the
    // first on the left looking toward that end, joined to the neighbours.
    void GetSidePoints(int end, CPoint& first, CPoint& second, int offset) const;
    // Where the outline of a at the offset (its left, looking toward j) meets
    // that of b (its right, looking toward j); pt unchanged without a or b.
    static CPoint GetOutlineCorner(const Track* a, const Jxn* j, const Track* b, int offset,
                                   CPoint pt = CPoint());

    // Neighbourhood.
    Jxn* GetOtherJxn(int jxnNumber) const;
    // Exactly one end is open, and the piece is no table's bridge.
    bool IsSpur() const;
    bool IsOnTurntable() const;
    bool IsOnTurntable(int& tableNumber) const;
    // --- network queries (TracksSelection.cpp)
    // An end at a junction of one link (the far end first), else with
    // preferSwitch one at a switch; false with end -1 when none.
    bool GetOpenEnd(int& end, bool preferSwitch) const;
    bool IsConnectedAtBothEnds() const;
    // --- end of network queries
    void SelectEndJxns();
    // The neighbour around the switch at an end, turning one way (sense) or
    // the other; null at a junction of two links or fewer.
    Track* GetAdjacentTrackByAngle(bool sense, int end) const;
    bool SharesJxnWith(int trackNumber) const;
    bool GetCommonJxn(int trackNumber, int& jxnNumber) const;
    CPoint GetPointFromJxn(double distance, int jxnNumber);

    // Layout link.
    bool HasLink() const { return m_hasLink != 0; }
    void SetHasLink(bool on) { m_hasLink = on ? 1 : 0; }
    const CString& GetLinkTrackRef() const { return m_linkTrackRef; }
    const CString& GetLinkLayoutName() const { return m_linkLayout; }
    void SetLinkTrackRef(const CString& text) { m_linkTrackRef = text; }
    void SetLinkLayoutName(const CString& text) { m_linkLayout = text; }
    void ClearLink();
    CString FormatLinkText() const;
    void SetLinkFromText(const CString& text);
    // Both texts or none: an empty one clears the link (keeping the texts).
    bool SetLink(const CString& trackRef, const CString& layoutName);
    // True for a link to a ".kzm" file with a track reference; with makePath
    // the name is the stored form beside the layout.
    bool GetLinkLayout(CString& layoutName, CString& trackRef, bool makePath) const;

    // Labels and styles.
    // A label other than the placeholder "~".
    bool HasRealLabel() const;
    // The location of the label with its tracks, else the piece's own description.
    CString DescribeLocation() const;
    // The style of the first styled track at the start junction, else at the end.
    void InheritRoadStyle();
    // The mark goes to both end junctions as well.
    void SetUntouchable(bool on);

    Tracks* GetTracks() const { return m_tracks; }
    Layout* GetLayout() const;
    int GetStartJxn() const { return m_startJxn; }
    int GetEndJxn() const { return m_endJxn; }
    void SetStartJxn(int n) { m_startJxn = n; }
    void SetEndJxn(int n) { m_endJxn = n; }
    int GetLength() const { return m_length; }
    bool IsHidden() const { return m_hidden != 0; }
    void SetHidden(bool on) { m_hidden = on ? 1 : 0; }
    bool IsTraversed() const { return m_traversed != 0; }
    void SetTraversed(bool on) { m_traversed = on ? 1 : 0; }
    int GetStationNumber() const { return m_stationNumber; }
    void SetStationNumber(int n) { m_stationNumber = n; }
    int GetRoadStyleNumber() const { return m_roadStyle; }
    void SetRoadStyle(int n) { m_roadStyle = n; }
    COLORREF GetOwnColor() const { return m_ownColor; }
    void SetOwnColor(COLORREF c) { m_ownColor = c; }
    // 0 and 1 mean none.
    bool HasOwnColor() const { return m_ownColor > 1; }
    bool IsUntouchable() const { return (flags & RRF_UNTOUCHABLE) != 0; }
    bool IsTunnel() const { return (flags & RRF_TUNNEL) != 0; }

protected:
    // The description lines after the first: label, hidden, tunnel, untouchable.
    void AppendStateLines(CString& text, bool withCarDisplay) const;
    // Half of the widest element that the layout's display options show.
    int ShownElementWidth() const;
    // What the piece's bounds follow; a change marks the spatial indexes stale.
    struct ShapeKey {
        CRect rect;
        CPoint start, end;
        bool operator==(const ShapeKey& o) const
        {
            return rect == o.rect && start == o.start && end == o.end;
        }
    };
    ShapeKey GetShapeKey() const;
    void NoteShape(const ShapeKey& before);

    COLORREF m_ownColor = 0;
    Tracks* m_tracks = nullptr;
    int32_t m_startJxn = 0;
    int32_t m_endJxn = 0;
    int32_t m_length = 0;
    CPoint m_startPt;
    CPoint m_endPt;
    uint8_t m_traversed = 0;
    uint8_t m_hidden = 0;
    int32_t m_stationNumber = 0;
    CString m_linkTrackRef;
    CString m_linkLayout;
    uint8_t m_hasLink = 0;
    int32_t m_roadStyle = 0;
    // The junctions at the start and the end; a moving car asks for them
    // to place itself.
    mutable KeptLookup<Jxn> m_jxnLookups[2];
    // The kept picture of the label drawn last, as a bar in a far view.
    KeptHint m_labelHint;
    // The live end points and the distance between them, kept in the three
    // members below.
    double GetSpan(CPoint& start, CPoint& end) const;
    // The end points GetPointAt last used and the distance between them.
    mutable CPoint m_spanStart;
    mutable CPoint m_spanEnd;
    mutable double m_spanLength = -1;
};

// The layout-link text of a link to the piece's own layout.
const char* GetSelfLinkText();
// Begins with "Self" and ends with "Link", ignoring case.
bool IsSelfLinkName(const CString& text);
