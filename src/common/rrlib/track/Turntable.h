// A turntable: a circle with a bridge track across it, turned to line the
// bridge up with the tracks that end on the circle.
#pragma once

#include <set>

#include "track/Ctr.h"

class Track;

class Turntable : public Ctr {
    VM_DECLARE_RUNTIME_CLASS(Turntable)
public:
    Turntable(const CPoint& centre, Tracks* tracks, int radius, int bridgeTrack);
    Turntable(const Turntable& other);
    ~Turntable() override = default;

    void GetBounds(CRect& bounds) const override;
    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    void SetId(int newId, const IdRemap* oldToNew, const IdRemap* secondMap) override;
    void ExchangeXml(QXElement& elem, bool load) override;
    CString GetDescription() const override;
    bool IsTurntable() const override { return true; }

    virtual bool IsXfertable() const { return false; }
    virtual std::set<int> GetTableTracks() const;
    virtual bool IsBridgeTrack(int trackNumber) const;

    int GetBridgeTrackNumber() const { return m_bridgeTrack; }
    void SetBridgeTrackNumber(int n) { m_bridgeTrack = n; }
    Track* GetTableTrack() const;
    const CString& GetScnObjName() const { return m_scnName; }
    void SetScnObjName(const CString& name) { m_scnName = name; }

protected:
    int32_t m_bridgeTrack = 0;
    uint8_t m_direction = 1;
    int32_t m_target = -1;
    CString m_scnName;
};
