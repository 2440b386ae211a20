// A junction: the node of the track network where track ends meet. It knows
// the track ends at it (links) and between which pairs of links a train may
// pass (routes); one route is current. Links and routes are never stored:
// the Tracks container rebuilds them after every change of which tracks end where.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "track/RRObj.h"

class Track;
class Tracks;

struct JxnLink {
    int32_t track = 0; // track number
    int32_t end = 0;   // 0: the track's start end is here, 1: its far end
};

struct JxnRoute {
    int32_t a = 0;     // link index
    int32_t b = 0;     // link index
    int32_t angle = 0; // between the two tracks at the junction, whole degrees
};

class Jxn : public RRObj {
    VM_DECLARE_RUNTIME_CLASS(Jxn)
public:
    // With takeNumber and a container, the next free number of its junction list.
    Jxn(const CPoint& pt, Tracks* tracks, int currentRoute, bool takeNumber);
    // Links and routes are not copied; the copy carries the run-through mark.
    Jxn(const Jxn& other);
    Jxn& operator=(const Jxn&) = delete;
    ~Jxn() override = default;

    void GetBounds(CRect& bounds) const override;
    bool HitTestPoint(CPoint pt, int tolerance) const override;
    void MoveBy(int dx, int dy) override;
    void DumpDebug() override {}
    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    void SetId(int newId, const IdRemap* oldToNew, const IdRemap* secondMap) override;
    void ExchangeXml(QXElement& elem, bool load) override;
    CString GetDescription() const override;
    void SetTracks(Tracks* tracks) override { m_tracks = tracks; }

    virtual bool IsJunction() const { return true; }
    // Selects every link track and both end junctions of each.
    virtual void SelectLinkedTracks();
    virtual void SetLinkedTrackFlags(uint32_t bits);

    // --- drawing marks (TrackDraw.cpp)
    // Highlight square, action ring and, at a switch, the route marks.
    void DrawMarks(wxDC& dc, bool routeMarks, bool actionRings);
    // The filled square of a highlighted junction.
    void DrawHiliteSquare(wxDC& dc) const;
    // A filled square DistFromSwitch along the link's piece.
    void DrawLinkMark(wxDC& dc, int linkIndex, COLORREF color);
    // --- end of drawing marks

    // --- numbers (TrackLabels.cpp)
    // The number centred on the point, coloured by the links and flags.
    void DrawNumber(wxDC& dc, const wxFont* font);
    // --- end of numbers

    // Within the tolerance on both axes; moves the point onto the junction.
    bool HitTestAndSnap(CPoint& pt, int tolerance) const;

    // Links and routes.
    void AddLink(int trackNumber, int end);
    int FindLink(int trackNumber, int end) const;
    void ClearLinksAndRoutes();
    void BuildRoutes();
    bool GetRouteAngle(int i, int j, int& angle, int threshold) const;
    void ThrowSwitch();
    int GetNextRouteIndex() const;
    bool HasRoute(int a, int b) const;
    std::pair<int, int> FindLinkPair(int jxnX, int jxnY) const;
    int FindRouteFromTrack(int trackNumber, bool select);
    // The way out for a position arriving on the track; -1 for none.
    int GetExitTrack(int arrivingTrack, int& end);
    bool GetStraightLinkFarPoints(std::vector<CPoint>& points, Track** curve) const;
    // The highlight square; fetching it clears the run-through mark.
    CRect GetHiliteRect();

    // Queries over the links.
    Track* GetLinkTrack(int index) const;
    Track* GetOtherLinkTrack(int trackNumber) const;
    Track* GetOnlyLinkTrack() const;
    std::set<Track*> GetLinkedTracks() const;
    CPoint GetLinkDirectionPoint(int index) const;
    bool HasUnselectedLinkTrack() const;
    bool FindThroughLinkPair(int& i, int& j) const;
    bool FindSharpLinkPair(int& i, int& j) const;
    int GetCurrentRouteAngle() const;
    CRect GetBoundsWithLinks() const;
    bool HasSeveralCurvedLinks() const;
    // A link's piece is the bridge of a table; the table's number goes out.
    bool IsAtTurntable(int& tableNumber) const;
    // --- network queries (TracksSelection.cpp)
    // At a switch, the first route between the far junctions a and b (either
    // order; -1 for either one); -1 when none or not a switch.
    int FindRouteBetween(int farA, int farB) const;
    // The first link whose piece is a curve.
    bool FindCurvedLink(int& trackNumber) const;
    // --- end of network queries
    // --- editing
    // Every track at one of the links recomputes its end points and length.
    void UpdateLinkedTracks();
    // Asks the view, when one is registered, to repaint the highlight square.
    void InvalidateInView() const;
    void SetMarkWithLinks(bool on);

    const CPoint& GetPoint() const { return m_pt; }
    void SetPoint(const CPoint& pt);
    const CPoint& GetSavedPoint() const { return m_savedPt; }
    void SavePoint() { m_savedPt = m_pt; }
    bool HasRunThroughMark() const { return m_runThrough != 0; }
    void SetRunThroughMark(bool on) { m_runThrough = on ? 1 : 0; }
    int GetPairedJxn() const { return m_pairedJxn; }
    void SetPairedJxn(int n) { m_pairedJxn = n; }
    int GetHeight() const { return m_height; }
    void SetHeight(int h) { m_height = h; }
    int GetImportKey() const { return m_importKey; }
    void SetImportKey(int k) { m_importKey = k; }
    const std::vector<JxnLink>& GetLinks() const { return m_links; }
    int GetLinkCount() const { return static_cast<int>(m_links.size()); }
    const std::vector<JxnRoute>& GetRoutes() const { return m_routes; }
    int GetRouteCount() const { return static_cast<int>(m_routes.size()); }
    int GetCurrentRoute() const { return m_currentRoute; }
    void SetCurrentRoute(int r) { m_currentRoute = r; }
    Tracks* GetTracks() const { return m_tracks; }

protected:
    // Half-size of the bounds square, from the settings.
    static int HiliteHalfSize();
    // The point that shows where a link's track leads away from here.
    bool GetLinkFarPoint(int index, double curveDistance, CPoint& far) const;

    Tracks* m_tracks = nullptr;
    CPoint m_pt;
    CPoint m_savedPt;
    uint8_t m_runThrough = 0;
    int32_t m_pairedJxn = 0;
    int32_t m_height = 0;
    int32_t m_importKey = 0;
    std::vector<JxnLink> m_links;
    std::vector<JxnRoute> m_routes;
    int32_t m_currentRoute = 0;
};
