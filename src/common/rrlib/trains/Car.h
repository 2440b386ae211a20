// One car of a train: a layout object held by value in its train's vector
// of cars. Its position on track is the car's centre.
#pragma once

#include "track/RRObj.h"
#include "track/TrkPos.h"

class Train;

enum : uint32_t {
    CARF_BACKWARDS = 0x1000,   // the car faces backwards in its train
    CARF_CROSSING_LINK = 0x4000, // crossing a link between layouts
    CARF_NO_OPS = 0x40000,     // excluded from operations
};

class Car : public RRObj {
    VM_DECLARE_RUNTIME_CLASS(Car)
public:
    Car() { type = RRT_CAR; }
    Car(const Car&) = default;
    Car& operator=(const Car&) = default;
    ~Car() override = default;

    CObj* Clone() override { return new Car(*this); }
    void ExchangeXml(QXElement& elem, bool load) override;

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
    void SetLoad(bool loaded, const CString& name)
    {
        m_loaded = loaded;
        m_loadName = name;
    }
    const CString& GetTrainName() const { return m_tname; }
    void SetTrainName(const CString& n) { m_tname = n; }
    const CString& GetCollectionName() const { return m_collName; }
    void SetCollectionName(const CString& n) { m_collName = n; }
    const CString& GetCarTypeName() const { return m_carType; }
    void SetCarTypeName(const CString& n) { m_carType = n; }
    // The AAR code: the car's own override; the car types give the rest.
    CString GetAarCode() const { return m_aar; }
    const CString& GetDest() const { return m_dest; }
    const CString& GetNote() const { return m_note; }
    bool IsExcludedFromOps() const { return (flags & CARF_NO_OPS) != 0; }

    TrkPos& GetPos() { return m_pos; }
    const TrkPos& GetPos() const { return m_pos; }
    TrkPos& GetTrigger() { return m_trigger; }
    // Puts the car at the position when its track exists in the layout's
    // track list; negative otherwise.
    int SetPosition(const TrkPos& pos, bool force);
    // Recomputes the outline rectangle around the position.
    void UpdateBounds();

    // --- running (CarMovement.cpp, Collision.cpp)
    // Kinds 0 (diesel) and 1 (steam).
    bool IsEngine() const { return m_kind == 0 || m_kind == 1; }
    // Its track is in the layout's track list.
    bool IsOnTrack() const;
    // Setting "Car Gap" while collections keep no gap of their own.
    int GetGap() const;
    bool IsRearCar() const;
    // Moves along the track in a crossing mode (TrkCrossKind). True when the
    // car made its whole move or waits on a layout link; false when it fell
    // short or is not on track.
    bool Move(int distance, int mode, bool* hiddenCrossed = nullptr, bool* linkReached = nullptr);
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
    // --- end of running

private:
    Train* m_train = nullptr;
    int32_t m_kind = -1;       // built-in car kind, -1 when not set
    COLORREF m_outline = 0;
    COLORREF m_fill = 0;
    int32_t m_length = 0;
    int32_t m_width = 0;
    CString m_label;
    bool m_loaded = false;
    CString m_loadName;
    CString m_tname;
    CString m_note;
    CString m_dest;
    CString m_collName;
    CString m_carType;
    CString m_collId;
    CString m_savedTypeRef;  // "collection,type,reference" of a car on a fallback type
    CString m_propStr;
    CString m_aar;
    CString m_pjob;
    CString m_pjobTop;
    TrkPos m_pos;
    TrkPos m_trigger;
    // --- running
    int32_t m_moved = 0;
    bool m_crashed = false;
    CPoint m_crashDir;
    CPoint m_crashCentre;
    CRect m_preMoveRect;
    // --- end of running
};

// Empties the train name that repeated car names are written against; each
// train's element starts afresh.
void ResetRememberedTrainName();
// The default collection's names.
bool IsDefaultCollectionName(const CString& name);
