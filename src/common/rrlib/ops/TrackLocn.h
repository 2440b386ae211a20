// Track locations: each distinct track label of the layout with its
// operations role (industry, class yard, staging ...).
#pragma once

#include "ops/OpsRows.h"

class Layout;

enum TrackLocnKind : int {
    TLK_NONE = 0,
    TLK_INDUSTRY = 1,
    TLK_CLASS_YARD = 2,
    TLK_STAGING = 3,
    TLK_INTERCHANGE = 4,
    TLK_XO_RESERVED = 5,
    TLK_SOUND_ONLY = 6,
};

// Empty for 0 and unknown kinds.
CString GetTrackLocnKindName(int kind);
int ParseTrackLocnKind(const CString& text);

class TrackLocn : public ManagedObj {
public:
    TrackLocn() = default;
    // An industry with that name, label and id.
    static TrackLocn MakeFromValues(const CString& location, const CString& label, int id);

    CString GetXmlTag() const override { return "loc"; }
    CString GetName() const override { return label; }
    CString GetField(const CString& column) const override;
    void SetField(const CString& column, const CString& text) override;
    void WriteXml(QXElement& element, const ColList* columns) const override;
    void ReadXml(const QXElement& element) override;

    CString label;
    int32_t kind = TLK_NONE;
    CString location;
    int32_t extraSpots = 0;
    CString sound;
    CString viaClassYard;
};

// The tally of TrackLocnMgr::CountKinds: every location, and those of each
// kind by its number (1 to 5; other kinds count in the total only).
struct TrackLocnCounts {
    int32_t total = 0;
    int32_t kinds[TLK_XO_RESERVED + 1] = {};
};

class TrackLocnMgr : public OpsRowMgr<TrackLocn> {
public:
    TrackLocnMgr();
    CString GetXmlTag() const override { return "locations"; }
    CString GetTitle() const override { return "Locations"; }

    int FindIndexByName(const CString& label) const;
    TrackLocn* FindByName(const CString& label);
    // Adds a copy of the row, or updates the row of the same name (ignoring
    // case), which keeps its own number; answers the row held.
    TrackLocn& AddOrUpdate(const TrackLocn& row);
    TrackLocnCounts CountKinds() const;
    // Rows for the layout's track labels that no row carries yet; true
    // when a row was added.
    bool AddLocationsFromLayout(Layout* layout, bool replace);
    // Turns this manager into a copy of the other; the current row and the
    // cached label list stay.
    TrackLocnMgr& CopyFrom(const TrackLocnMgr& other);

private:
    std::vector<CString> m_labelCache;
};
