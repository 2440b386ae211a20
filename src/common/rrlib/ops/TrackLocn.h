// Track locations: each distinct track label of the layout with its
// operations role (industry, class yard, staging ...), kept in step with
// the labels; and the label sets, spot queue and track space figures the
// switchlist engine asks of them (TrackLocnSets.cpp).
#pragma once

#include <set>

#include "foundation/ObjManager.h"
#include "foundation/StrQueue.h"
#include "foundation/StringSets.h"

class Layout;
class Track;
class Tracks;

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
// The kind names whole, ignoring case; a text beginning "sound" is 6; else 0.
int ParseTrackLocnKind(const CString& text);
// Whether the filter holds the kind's letter (I Y S C X N), ignoring case;
// false for kinds outside 1 to 6.
bool TrackLocnKindMatches(int kind, const CString& filter);

class TrackLocn : public ManagedObj {
public:
    TrackLocn() = default;
    // An industry with that name, label and id.
    static TrackLocn MakeFromValues(const CString& location, const CString& label, int id);

    CString GetXmlTag() const override { return "loc"; }
    CString GetName() const override { return label; }
    CString GetField(const CString& column) const override;
    void SetField(const CString& column, const CString& text) override;
    // The row's columns, then "vs_add" when there are extra spots.
    void AddXmlAttrs(QXElement& element, const ColList* columns) const override;
    void ReadXml(const QXElement& element) override;

    // "ind", "yrd", "stg", "int", "xor", "snd"; empty for other kinds.
    CString GetKindCode() const;
    // The tracks carrying this row's label.
    void FindTracks(const Tracks& tracks, std::set<Track*>& out) const;

    CString label;
    int32_t kind = TLK_NONE;
    CString location;
    int32_t extraSpots = 0; // car spots of an industry beyond the first
    CString sound;
    CString viaClassYard;
};

// The tally of TrackLocnMgr::CountKinds: every location, and those of each
// kind by its number (1 to 5; other kinds count in the total only).
struct TrackLocnCounts {
    int32_t total = 0;
    int32_t kinds[TLK_XO_RESERVED + 1] = {};
};

// Track labels compared ignoring case, with a name and a number (the
// switchlist engine keeps the location kind of the set there).
class TrkLabelSet : public StrSet {
public:
    TrkLabelSet() = default;
    TrkLabelSet(const TrkLabelSet&) = default;
    TrkLabelSet& operator=(const TrkLabelSet&) = default;
    virtual ~TrkLabelSet() = default;
    // The distinct labels of the queue; name and number stay.
    void SetFromQueue(const StrQueue& queue);

    CString name;
    int32_t number = 0;
};

class TrackLocnMgr : public ObjManager<TrackLocn> {
public:
    TrackLocnMgr();
    CString GetXmlTag() const override { return "locations"; }
    CString GetTitle() const override { return "Locations"; }
    int GetGroupColumn() const override { return 2; }
    // Empties the cached list of the layout's track labels.
    void ClearChoiceCache() override { m_labelCache.clear(); }

    // By track label, ignoring case: -1, null, 0 or empty when none.
    int FindIndexByName(const CString& label) const;
    TrackLocn* FindByName(const CString& label);
    const TrackLocn* FindByName(const CString& label) const;
    int GetKindOfLabel(const CString& label) const;
    CString GetLocationOfLabel(const CString& label) const;
    // The label of the first row with that location name; empty when none.
    CString FindLabelByLocation(const CString& location) const;
    // The row of the same label takes the given row's location name, kind
    // and sound; without one, a copy is appended. Answers the row held.
    TrackLocn& AddOrUpdate(const TrackLocn& row);
    // Whether a row had the old label.
    bool Rename(const CString& oldLabel, const CString& newLabel);
    // Adds to the counts the tally holds; the total becomes the row count.
    void CountKinds(TrackLocnCounts& tally) const;
    TrackLocnCounts CountKinds() const;
    bool HasUnclassified() const;
    // Turns this manager into a copy of the other; the current row and the
    // cached label list stay.
    TrackLocnMgr& CopyFrom(const TrackLocnMgr& other);

    // The layout's distinct track labels, sorted byte-wise; kept until
    // ClearChoiceCache.
    StringVector GetAllTrackLabels(const Layout& layout);
    // One row per track label of the layout ("~" aside): rows of labels no
    // track carries, and later rows of a label already met, go; labels
    // without a row get an industry row named after the label.
    void SyncWithTrackLabels(Layout& layout);
    // For a layout read without locations: an industry row for each of its
    // track labels that no row carries, named by the label's text on the
    // layout or else by the label. True when a row was added.
    bool AddLocationsFromLabels(Layout& layout);
    // The labels of the rows whose kind the filter names (every row for an
    // empty filter), once each; a filter with "T" adds "~".
    StringVector GetLabelChoices(const CString& filter) const;

    // --- label sets and track space (TrackLocnSets.cpp)
    TrkLabelSet MakeKindSet(int kind) const;
    // Emptied, then filled: every label into `all`, and into its kind's set.
    void FillKindSets(TrkLabelSet& all, TrkLabelSet& staging, TrkLabelSet& industries,
                      TrkLabelSet& yards, TrkLabelSet& interchanges, TrkLabelSet& xoReserved) const;
    // Each industry's label once per car spot, sorted.
    StrQueue MakeVacantSpotQueue() const;
    StrSet GetLocationNames() const;
    // "  \tType\tTotal\tOccup\tAvail\n", then one line per labelled track
    // group with a row, in sorted label order.
    CString FormatTrackOccupancyTable(Layout& layout);

private:
    StringVector m_labelCache;
};

// --- choice providers of the location columns (CellFunction form)
// The current layout's GetLabelChoices with the column's filter.
void FillLabelChoices(ManagedObj* row, std::vector<CString>& choices, const CString& filter);
// Appends the six kind names.
void FillClassChoices(ManagedObj* row, std::vector<CString>& choices, const CString& filter);
// Appends "Sound Chooser..." and the sound files of the data folder's
// Sounds/Layout folder.
void FillSoundChoices(ManagedObj* row, std::vector<CString>& choices, const CString& filter);

// --- track space, in whole average car lengths
// The average length of the layout's loadable cars; setting StdCarLen
// when there are none.
int GetAverageCarLength(Layout& layout);
// The summed length of the cars standing on the tracks.
int GetCarLengthOnTracks(Layout& layout, const std::set<Track*>& tracks);
// All three 0 for a label no track carries, or when the average car
// length is not positive.
void GetTrackLabelFigures(Layout& layout, const CString& label, int& capacity, int& freeSpace,
                          int& occupied);
// Capacity for a selector beginning "A", occupied for "O", else free.
int GetTrackLabelSpace(Layout& layout, const CString& label, const CString& selector);
int GetTrackSetCapacity(Layout& layout, const TrkLabelSet& labels);
