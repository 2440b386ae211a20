// A scenery object on the layout: shapes, texts and pictures drawn with the
// track network and kept in the scenery list of the layout's Tracks.
#pragma once

#include "track/RRObj.h"

class Tracks;

class ScnObj : public RRObj {
    VM_DECLARE_RUNTIME_CLASS(ScnObj)
public:
    // Takes the next free number of the container's scenery list.
    explicit ScnObj(Tracks* tracks);
    ScnObj(const ScnObj& other) = default;
    ~ScnObj() override = default;

    CObj* Clone() override;
    void CopyFrom(const CObj* other) override;
    void SetTracks(Tracks* tracks) override { m_tracks = tracks; }

    virtual bool IsGroup() const { return false; }

    Tracks* GetTracks() const { return m_tracks; }
    // The transfer table this object carries, 0 for none.
    int GetTableNumber() const { return m_tableNumber; }
    void SetTableNumber(int n) { m_tableNumber = n; }

protected:
    Tracks* m_tracks = nullptr;
    int32_t m_tableNumber = 0;
};
