// The Route Finder beside a layout view: From and To places (a location, a
// track label or a junction number), the search of the layout's path
// finder started and stopped from it, the routes in a sortable list as
// they are found, a clicked route highlighted on the layout, and the
// filters in a modal dialog of their own.
//
// During a search the program stays usable: the search hands control to
// the message loop now and then. Closing this dialog, the layout's window
// or the program then stops the search first and is carried out once the
// search has returned, so nothing the search walks is freed under it.
#pragma once

#include <memory>
#include <vector>

#include <wx/timer.h>
#include <wx/weakref.h>

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"
#include "track/PathFinder.h"

class CKZMView;
class Layout;
class wxComboBox;
class wxListCtrl;
class wxListEvent;
class wxUpdateUIEvent;

inline constexpr int IDD_ROUTE_FINDER = 446;
inline constexpr int IDD_ROUTE_OPTIONS = 447;

enum : int {
    IDC_RF_FROM_KIND = 1203,
    IDC_RF_TO_KIND = 1204,
    IDC_RF_FROM_PLACE = 1360,
    IDC_RF_TO_PLACE = 1361,
    IDC_RF_FROM_GROUP = 1363,
    IDC_RF_TO_GROUP = 1364,
    IDC_RF_AIR_DISTANCE = 1214,
    IDC_RF_GO = 1291,
    IDC_RF_FILTER = 1243,
    IDC_RF_LIST = 1365,
    IDC_RF_HINT = 1381,
    IDC_RF_HELP = 1232,
    // The list's popup commands.
    ID_RF_COPY_ROW = 33577,
    ID_RF_COPY_ROUTE = 33578,
    ID_RF_COPY_ALL = 33579,
    ID_RF_SHOW_POSITIONS = 33580,
    ID_RF_SET_SWITCHES = 33726,
};

// Kinds of place.
enum class PlaceKind : int { Location = 0, TrackLabel = 1, JxnNumber = 2 };

// The list's columns.
enum RouteColumn : int {
    RC_NAME, RC_FROM, RC_TO, RC_VIA, RC_LENGTH, RC_SWITCHES, RC_TURNS, RC_CARS, RC_ROUTE,
};

// What setting RouteFinderOpts keeps: the places and the layout they are of.
struct RouteFinderPlaces {
    int fromKind = 0;
    int toKind = 0;
    CString fromText;
    CString toText;
    CString layoutId;

    // Texts holding a comma are quoted, so that they come back whole.
    CString Format() const;
    // False, leaving the record as it is, for an empty text.
    bool Parse(const CString& text);
};

// The junction a place stands for; 0 when none.
int ResolveRoutePlace(const ::Layout& layout, int kind, const CString& text);
// The entries of a place list of that kind.
std::vector<CString> GetRoutePlaceNames(const ::Layout& layout, int kind);
// The list order of two routes by a column: -1, 0 or 1.
int CompareRoutes(const Path& a, const Path& b, int column);

class CRouteFinderDlg : public CModelessDialog {
public:
    explicit CRouteFinderDlg(CKZMView& view);
    ~CRouteFinderDlg() override;

    CString GetPositionKey() const override { return "RouteFinder_Dialog"; }
    bool HasListColumns() const override { return true; }
    wxListCtrl* GetColumnList() const override;
    CString GetDefaultColumnWidths() const override { return "70, 70, 70, 100, 70, 64, 55, 55, 140"; }

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // Done and the caption's close box.
    void OnOK() override;
    // Escape; during a search it only stops the search.
    void OnCancel() override;
    // During a search the window stays until the search has returned.
    bool Destroy() override;

    int ResolvePlace(int kind, const CString& text) const;
    void FillPlaceList(wxComboBox* combo, int kind);
    void UpdateButtons(bool readFields);
    void AddRouteRow(const Path& path);
    void ListAllRoutes();
    void ShowRoute(int item);
    void SaveOptions();

    // Go, or Stop while a search runs.
    void OnGo();
    void OnFilter();
    void SortByColumn(int column);
    void RunPopupCommand(int id);
    bool IsSearching() const { return m_searching; }
    // Asks for a close that the search holds back; the event filter of a
    // search records them here.
    void DeferUntilSearchEnds(wxWindow* window, bool force);
    void DeferCommandUntilSearchEnds(int id);

    // The program-wide sort state.
    static int s_sortColumn;
    static bool s_sortDescending;
    // Pending messages are handled at most this often during a search.
    static int s_pumpIntervalMs;

private:
    enum class CloseAfterSearch { None, Ok, Destroy };
    PathFinder* Finder() const;
    ::Layout* GetLayout() const;
    void OnSearchProgress();
    void OnKindChanged(int id);
    void OnPlacePicked(int id);
    void OnPlaceTyped(int id);
    void OnListClick(wxListEvent& event);
    void OnListRightClick(wxListEvent& event);
    void OnUpdatePopup(wxUpdateUIEvent& event);
    void Refresh174() const;
    void SetTrackLines();

    CDlgItemResizer m_resizer;
    double m_airDistance = 0.0;
    RouteFinderPlaces m_places;
    uint32_t m_savedViewFlags = 0;
    wxWeakRef<CKZMView> m_view;
    wxTimer m_timer;
    unsigned m_lastPump = 0;
    bool m_searching = false;
    bool m_updating = false;
    CloseAfterSearch m_closeAfterSearch = CloseAfterSearch::None;
    struct DeferredClose {
        wxWeakRef<wxWindow> window;
        bool force;
    };
    std::vector<DeferredClose> m_deferredCloses;
    std::vector<int> m_deferredCommands;
};

// The filters, modal.
class CRouteOptsDlg : public CPositionedDialog {
public:
    explicit CRouteOptsDlg(wxWindow* parent);
    CString GetPositionKey() const override { return "RouteOptions_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    // Each limit's fields are usable while its box is ticked.
    void EnableFields();
    void OnDefaults();

    RouteFilters filters;
};
