// The layout check: walks the track network, the stations, the trains and
// their cars, records every inconsistency it finds and reports them as a text
// (or in the message box) and as rows of the layout check list.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"
#include "Geometry.h"

class Layout;
class RRObj;
class Trains;
class Tracks;

enum TrackProblemKind : int32_t {
    TPK_UNSPECIFIED = 0,
    TPK_DEFUNCT = 1,
    TPK_INVALID_ID = 2,
    TPK_UNRETRIEVABLE = 3,
    TPK_BAD_TRACK_JXN = 4,
    TPK_SAME_JXN_BOTH_ENDS = 5,
    TPK_BAD_LENGTH = 6,
    TPK_BAD_STATION = 7,      // no check records it
    TPK_ZERO_SPACE = 8,
    TPK_JXN_NO_TRACKS = 9,
    TPK_BAD_JXN_TRACK = 10,
    TPK_SUPERIMPOSED_JXNS = 11,
    TPK_BAD_RADIUS = 12,
    TPK_STATION_NO_NAME = 13,
    TPK_SUPERIMPOSED_TRACKS = 14,
    TPK_ENDPOINT_ON_TRACK = 15,
    TPK_DUPLICATE_ID = 16,
    TPK_STATION_NO_TRACKS = 17, // no check records it
    TPK_COUNT = 18,
};

// Categories of the check list rows.
enum : int32_t {
    TCC_TRACK_ERROR = 1,
    TCC_DUPLICATE_TRAIN = 2,
    TCC_LINKED_TRACK = 3,
    TCC_LINKED_WINDOW = 4,
    TCC_CARS_REQUIRED = 5,
    TCC_DUPLICATE_CAR = 6,
    TCC_JXN_ERROR = 7,
};

struct TrackFixProblem {
    RRObj* obj = nullptr; // null for a problem without an object
    int32_t index = 0;    // in the object's list; for a car, in its train
    int32_t kind = TPK_UNSPECIFIED;
    CString detail;
};

// One row of the layout check list.
struct TrackCheckRow {
    int32_t category = 0;
    int32_t number = 0;
    CString textA;
    CString textB;
};

class TrackFixer {
public:
    explicit TrackFixer(Layout* layout);
    TrackFixer(const TrackFixer&) = delete;
    TrackFixer& operator=(const TrackFixer&) = delete;
    virtual ~TrackFixer() = default;

    // True when nothing is wrong. Otherwise the report goes to *report, or
    // to the message box when report is null. Earlier problems are kept.
    bool CheckLayout(CString* report = nullptr);
    void ClearProblems() { m_problems.clear(); }

    // The report of the problems so far; the objects named are highlighted
    // and area receives their bounds. Long reports are cut after 500 characters.
    CString BuildReport(CRect& area);
    // The area that the last report built covers.
    const CRect& GetReportArea() const { return m_area; }

    // Check list rows, appended.
    void GetReportLines(std::vector<TrackCheckRow>& rows) const;
    void ListLinkedTracks(std::vector<TrackCheckRow>& rows) const;
    // The collections the cars use beyond the stock ones, each under the
    // name its loaded collection gives, if any.
    void ListRequiredCollections(std::vector<TrackCheckRow>& rows) const;

    // The text of a check list category; empty for an unknown one.
    static CString GetErrorText(int category);
    // The text of a problem kind; the kind-0 text for an unknown one.
    static const char* GetProblemText(int kind);

    const std::vector<TrackFixProblem>& GetProblems() const { return m_problems; }
    bool IsDuplicateFound() const { return m_duplicateFound; }
    Layout* GetLayout() const { return m_layout; }

private:
    void AddProblem(RRObj* obj, int index, int kind, const CString& detail = CString());
    void CheckTracks();
    void CheckJxns();
    void CheckCtrs();
    void CheckStations();
    void CheckTrains();

    Layout* m_layout = nullptr;
    Tracks* m_tracks = nullptr;
    Trains* m_trains = nullptr;
    std::vector<TrackFixProblem> m_problems;
    CRect m_area;
    bool m_duplicateFound = false;
};
