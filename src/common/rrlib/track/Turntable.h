// A turntable: a circle with a bridge track across it, turned to line the
// bridge up with the tracks that end on the circle (its rays). The view
// calls BeginRotation once and then RotateStep on a timer until the bridge
// stops at a ray; the bridge ends are then paired with the ray junctions so
// that trains pass between bridge and ray.
#pragma once

#include <set>
#include <vector>

#include "track/Ctr.h"

class Jxn;
class Layout;
class ScnObj;
class Track;

// A straight track with one end on the table's circle.
struct TableRay {
    int32_t track = 0;
    int32_t end = 0; // 0: the track's start junction is on the circle, 1: its end junction
};

class Turntable : public Ctr {
    VM_DECLARE_RUNTIME_CLASS(Turntable)
public:
    Turntable(const CPoint& centre, Tracks* tracks, int radius, int bridgeTrack);
    Turntable(const Turntable& other);
    ~Turntable() override = default;

    void GetBounds(CRect& bounds) const override;
    // Centre and radius from the rectangle, bridge angle from where the
    // bridge's end junction stands; both bridge junctions are put back on the circle.
    void ResolveLinks() override;
    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    void SetId(int newId, const IdRemap* oldToNew, const IdRemap* secondMap) override;
    void ExchangeXml(QXElement& elem, bool load) override;
    CString GetDescription() const override;
    void SelectLinkedTracks() override;
    void SetLinkedTrackFlags(uint32_t bits) override;
    bool IsTurntable() const override { return true; }
    // The circle, then the bridge track unless hidden or switched off by its style (TableDraw.cpp).
    void Draw(wxDC& dc) override;

    virtual bool IsXfertable() const { return false; }
    virtual std::set<int> GetTableTracks() const;
    virtual bool IsBridgeTrack(int trackNumber) const;
    // Starts a rotation in the direction (0 increasing angle, 1 decreasing).
    // Without skipChecks a car over a bridge end that does not fit refuses it
    // (fouled). With a target point the rotation stops only at the junction
    // found there.
    virtual bool BeginRotation(int direction, bool skipChecks, const CPoint* targetPt,
                               int tolerance, bool& fouled, bool setDirection);
    // Turns by the step in degrees; false once the bridge has stopped and connected.
    virtual bool RotateStep(double degrees);
    // What to repaint around the table while it turns: room for overhanging cars.
    virtual CRect GetRepaintRect();
    virtual void ConnectBridge();
    virtual void DisconnectBridge();
    virtual void SetBridgeHidden(bool hidden);
    // Bridge end 0 or 1 to the junction's direction; the other end opposite.
    virtual void AlignBridgeTo(int end, const Jxn& jxn);
    virtual int SetTargetFromPoint(const CPoint& pt, int tolerance, bool setDirection);
    // The junctions near bridge end 1 and bridge end 0, -1 where none.
    virtual void FindBridgeEndJxns(int& atEnd1, int& atEnd0, int tolerance);

    // The bridge track's start (0) or end (1) junction.
    Jxn* GetBridgeJxn(int end) const;
    int GetBridgeJxnNumber(int end) const;
    Track* GetTableTrack() const;
    bool IsBridgeHidden() const;

    const std::vector<TableRay>& GetRays();
    void CollectRays(int tolerance);
    void ClearRays() { m_rays.clear(); }
    // The junction at which a rotation in the direction would stop next; -1 for none.
    int FindNextStop(int direction, const CPoint* pt, int tolerance);
    int FindStopForPoint(const CPoint& pt, int tolerance) const;
    // Arc length on the circle from a bridge end to a ray point, turning in the direction.
    int GetArcToRay(const CPoint& bridgeEnd, const CPoint& rayPt, int direction) const;

    void PairJxns(int a, int b, bool set);
    void TurnToJxn(int jxnNumber);
    int GetConnectedJxn() const;
    // The tracks beyond the start end (a) and the far end (b); the count found.
    int GetAlignedTracks(int& a, int& b) const;
    CString GetAlignmentText() const;

    // Gives every other track that ends at a bridge junction a junction of its own.
    void DetachTracksAtBridge();
    void DetachTracksAtBridgeEnd(int end);

    ScnObj* GetScnObj();
    void SetScnObj(ScnObj* obj);
    const CString& GetScnObjName() const { return m_scnName; }
    void SetScnObjName(const CString& name);
    void ForgetScnObj() { m_scnObj = nullptr; }

    int GetBridgeTrackNumber() const { return m_bridgeTrack; }
    void SetBridgeTrackNumber(int n) { m_bridgeTrack = n; }
    int GetDirection() const { return m_direction; }
    void SetDirection(int d) { m_direction = d ? 1 : 0; }
    double GetBridgeAngle() const { return m_bridgeAngle; }
    const CPoint& GetBridgeEnd(int end) const { return end ? m_bridgeEnd1 : m_bridgeEnd0; }
    double GetTurned() const { return m_turned; }
    int GetTarget() const { return m_target; }
    void SetTarget(int jxnNumber) { m_target = jxnNumber; }

protected:
    // Both bridge junctions onto the circle at the bridge angle.
    void PlaceBridgeAtAngle();
    // Clears the pairing of one bridge junction on both sides.
    void UnpairJxn(int jxnNumber);
    // A junction within the tolerance of the point, other than the bridge's own.
    int FindJxnNear(const CPoint& pt, int tolerance, int exclude1, int exclude2) const;

    std::vector<TableRay> m_rays;
    int32_t m_bridgeTrack = 0;
    uint8_t m_direction = 1;
    double m_bridgeAngle = 0;
    CPoint m_bridgeEnd1;
    CPoint m_bridgeEnd0;
    double m_turned = 0;
    int32_t m_target = -1;
    CString m_scnName;
    ScnObj* m_scnObj = nullptr; // found by name on first use; not owned
    int32_t m_rayTolerance = 0;
};

// Whether the car over one of the two junctions overhangs the bridge end by
// less than its share allowed by setting TableOverhangDiv.
bool TableBridgeCarFits(Layout* layout, int jxnA, int jxnB);
