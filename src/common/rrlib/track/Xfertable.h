// A transfer table: a rectangular pit, possibly turned about its centre,
// across which a bridge carrying one or more parallel tracks slides. The
// tracks ending on the pit's two long edges are joined to the bridge tracks
// when the bridge stands in front of them. The turntable's interface drives
// it: a step in degrees becomes a distance across the pit, 360 degrees the
// whole width.
#pragma once

#include <array>
#include <vector>

#include "track/Turntable.h"

class Xfertable : public Turntable {
public:
    // A new table over the unrotated pit, its bridge in the middle.
    Xfertable(const CRect& pit, Tracks* tracks, double rotation, int bridgeTrack);
    // An empty table for reading from a file.
    Xfertable(const CPoint& centre, Tracks* tracks, int radius, int bridgeTrack);
    Xfertable(const Xfertable& other);
    ~Xfertable() override = default;

    // The turntable's record: code that must tell the two apart uses the
    // type code or IsXfertable.
    const CRuntimeClass* GetRuntimeClass() const override { return &Turntable::runtimeClass; }

    void GetBounds(CRect& bounds) const override;
    void ResolveLinks() override;
    void Draw(wxDC& /*dc*/) override {}
    void DumpDebug() override {}
    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    void SetId(int newId, const IdRemap* oldToNew, const IdRemap* secondMap) override;
    // The rectangle is the pit: centre and half width follow it.
    void SetRect(const CRect& r) override;
    void ExchangeXml(QXElement& elem, bool load) override;
    CString GetDescription() const override;
    bool IsTurntable() const override { return false; }
    bool IsXfertable() const override { return true; }
    std::set<int> GetTableTracks() const override;
    bool IsBridgeTrack(int trackNumber) const override;
    bool BeginRotation(int direction, bool skipChecks, const CPoint* targetPt, int tolerance,
                       bool& fouled, bool setDirection) override;
    bool RotateStep(double degrees) override { return MoveStep(degrees); }
    void ConnectBridge() override;
    void DisconnectBridge() override;
    void SetBridgeHidden(bool hidden) override;
    void AlignBridgeTo(int end, const Jxn& jxn) override;
    int SetTargetFromPoint(const CPoint& pt, int tolerance, bool setDirection) override;
    void FindBridgeEndJxns(int& atEnd1, int& atEnd0, int tolerance) override;

    // Guide rails in the caller's pen, the bridge outline and the bridge
    // tracks; the pit's scenery object calls it after drawing itself (TableDraw.cpp).
    virtual void DrawTable(wxDC& dc);
    virtual std::array<CPoint, 4> GetBridgeOutline() const;
    // Every bridge track onto the edges at the current position.
    virtual void LayoutBridgeTracks();

    bool MoveStep(double degrees);

    // Corners (left, top), (right, top), (right, bottom), (left, bottom),
    // turned with the pit. Edge A runs 0 -> 1, edge B 3 -> 2.
    std::array<CPoint, 4> GetEdgePoints() const;
    // A length as thousandths of the pit's width.
    int ToPerMille(int length) const;
    // The main bridge's ends on edge A and on edge B.
    void GetBridgeEndPoints(CPoint& onA, CPoint& onB) const;
    // The ends of the extra bridge tracks 1 ... n, beside the main one.
    void GetBridgeTrackPoints(int count, std::vector<CPoint>& onA, std::vector<CPoint>& onB) const;
    bool IsTowardFarSide(const CPoint& pt) const;
    void SetBridgeTrackCount(int count);
    void SetRectAndAngle(const CRect& r, double rotation);

    // Hit tests and snapping for the mouse tools and for fitting new track.
    bool HitTestEdges(const CPoint& pt, int tolerance, bool& onA) const;
    bool HitTestBridgeTracks(const CPoint& pt, int tolerance) const;
    bool HitTestTable(const CPoint& pt, int tolerance) const;
    bool SnapToBridgeEnd(CPoint& pt, int tolerance) const;
    void NearestEdgePoint(CPoint& out, const CPoint& pt, int tolerance, bool edgeA) const;

    // The scenery object that represents the pit, by its number.
    ScnObj* GetScnObj() const;

    double GetRotation() const { return m_rotation; }
    int GetPosition() const { return m_position; }
    void SetPosition(int perMille);
    int GetSceneryNumber() const { return m_scnNumber; }
    void SetSceneryNumber(int n) { m_scnNumber = n; }
    int GetBridgeWidth() const { return m_bridgeWidth; }
    void SetBridgeWidth(int w) { m_bridgeWidth = w; }
    int GetRailCount() const { return m_rails; }
    void SetRailCount(int n) { m_rails = n; }
    const std::vector<int32_t>& GetExtraTracks() const { return m_extraTracks; }

private:
    // The junction at the point within the tolerance, other than the track's own.
    int FindJxnBeside(const CPoint& pt, int tolerance, const Track& track) const;

    double m_rotation = 0;
    int32_t m_position = 500;
    int32_t m_scnNumber = 0;
    int32_t m_bridgeWidth = 0;
    CSize m_scnOffset;
    std::vector<int32_t> m_extraTracks;
    int32_t m_rails = 4;
};
