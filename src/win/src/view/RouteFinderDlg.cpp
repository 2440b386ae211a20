/*
 * Lets the user name two places on a layout, searches for routes between their junctions, and
 * lists, sorts, copies and highlights the results; a second dialog edits the limits of a search.
 * UpdateData moves the places between the fields and m_places, and each is resolved to a junction
 * number. The search runs on the user-interface thread inside OnGo, and its callbacks pump
 * messages, so other handlers can run while FindRoutes is still on the stack. They check
 * m_searching or the finder's running flag, ask the search to stop and leave the closing to OnGo,
 * which does it after FindRoutes returns.
 */
#include "view/RouteFinderDlg.h"

#include <cmath>
#include <cstdlib>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "MessageBox.h"
#include "Services.h"
#include "doc/KZMDoc.h"
#include "foundation/Clipboard.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/StringSets.h"
#include "kit/CommandIds.h"
#include "kit/ListCtrlUtils.h"
#include "kit/NumSpinCtrl.h"
#include "kit/WinUtils.h"
#include "ops/TrackLocn.h"
#include "scenery/GeomUtil.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"

namespace {

constexpr int kRouteHelpTopic = 42;
constexpr int kSelectionTimerMs = 100;

// While a search runs, closing a layout window or the program, by its
// close box or by a command, waits until the search has returned: the
// search walks the layout those would free.
class RouteSearchGuard : public wxEventFilter {
public:
    explicit RouteSearchGuard(CRouteFinderDlg& dialog) : m_dialog(dialog)
    {
        // The filter sees the events of the whole program, not just the dialog's. It lives on
        // OnGo's stack, so the destructor has to take it out again.
        wxEvtHandler::AddFilter(this);
    }
    ~RouteSearchGuard() override { wxEvtHandler::RemoveFilter(this); }
    RouteSearchGuard(const RouteSearchGuard&) = delete;
    RouteSearchGuard& operator=(const RouteSearchGuard&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_CLOSE_WINDOW) {
            auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
            // Dialogs close as usual. This one does its own waiting in OnOK, OnCancel and Destroy,
            // so it must not be put on the deferred list.
            if (!window || window == &m_dialog || dynamic_cast<wxDialog*>(window))
                return Event_Skip;
            // A close that cannot be vetoed is a forced one; the flag is kept so that the later
            // Close call is forced too.
            m_dialog.DeferUntilSearchEnds(window, !static_cast<wxCloseEvent&>(event).CanVeto());
            return Event_Processed;
        }
        if (type == wxEVT_MENU) {
            const int id = event.GetId();
            if (id == wxID_CLOSE || id == wxID_CLOSE_ALL || id == wxID_EXIT) {
                m_dialog.DeferCommandUntilSearchEnds(id);
                return Event_Processed;
            }
        }
        return Event_Skip;
    }

private:
    CRouteFinderDlg& m_dialog;
};

// Compared rather than subtracted, since a difference of two distant ints can overflow and turn
// the order round.
int NumberCompare(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Compares bytes, so capitals come before small letters: "Zoo" sorts ahead of "alpha". The result
// is brought down to -1, 0 or 1, which the caller can negate.
int TextCompare(const CString& a, const CString& b)
{
    const int c = std::strcmp(a.c_str(), b.c_str());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The list hands over the item data of two rows, which AddRouteRow set to route indexes, and the
// finder's address as data. Column and direction come from the dialog's static members, so those
// must be set before sorting. Rows whose route is gone count as equal.
int wxCALLBACK CompareListRoutes(wxIntPtr a, wxIntPtr b, wxIntPtr data)
{
    const auto* finder = reinterpret_cast<const PathFinder*>(data);
    const Path* pa = finder->FindRoute(static_cast<int>(a));
    const Path* pb = finder->FindRoute(static_cast<int>(b));
    if (!pa || !pb)
        return 0;
    const int c = CompareRoutes(*pa, *pb, CRouteFinderDlg::s_sortColumn);
    return CRouteFinderDlg::s_sortDescending ? -c : c;
}

void ClearRouteHighlight(::Layout& layout)
{
    RRObjList& list = layout.GetTracks().GetTrackList();
    // Only the highlight bit is cleared; the other flags of each object stay as they are.
    for (int i = 0; i < list.GetCount(); ++i)
        if (RRObj* obj = list.GetObjAt(i))
            obj->flags &= ~static_cast<uint32_t>(RRF_HILITE);
}

// Runs the command before returning, unlike PostToMainFrame, which queues it until the current
// handler is done.
void SendCommand(wxEvtHandler* target, int command)
{
    if (!target)
        return;
    wxCommandEvent event(wxEVT_MENU, UiIdForCommand(command));
    target->ProcessEvent(event);
}

void PostToMainFrame(int command)
{
    // The queue takes over the event made with new and deletes it after handling.
    if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
        wxQueueEvent(top->GetEventHandler(), new wxCommandEvent(wxEVT_MENU, UiIdForCommand(command)));
}

// The track label of the first track location of that location name;
// empty when none.
CString LocationLabel(const ::Layout& layout, const CString& location)
{
    if (TrackLocnMgr* locations = layout.GetTrackLocnMgr())
        for (int i = 0; i < locations->GetCount(); ++i)
            if (locations->Row(i).location == location)
                return locations->Row(i).label;
    return CString();
}

} // namespace

// --- places

CString RouteFinderPlaces::Format() const
{
    // Parse reads these five parts back by position, so the order here and there must change
    // together, and a changed order misreads settings already saved.
    return JoinCommaList({IntToStr(fromKind), IntToStr(toKind), fromText, toText, layoutId});
}

bool RouteFinderPlaces::Parse(const CString& text)
{
    if (text.IsEmpty())
        return false;
    const StringVector parts = SplitCommaList(text, true);
    // Parts that are missing read as empty, and atoi makes 0 of an empty text. "1,2" thus gives
    // the kinds 1 and 2 with no texts and no layout identifier.
    auto part = [&parts](size_t i) { return i < parts.size() ? parts[i] : CString(); };
    fromKind = std::atoi(part(0).c_str());
    toKind = std::atoi(part(1).c_str());
    fromText = part(2);
    toText = part(3);
    // The kinds are taken as found, even out of range; DoDataExchange later brings them back to 0
    // to 2.
    layoutId = part(4);
    return true;
}

// Turns a place into a junction number, with 0 for a place that leads to none. Locations and track
// labels become a set of tracks, and the junction nearest the centre of that set stands for the
// place.
int ResolveRoutePlace(const ::Layout& layout, int kind, const CString& text)
{
    if (text.IsEmpty())
        return 0;
    const Tracks& tracks = layout.GetTracks();
    std::set<Track*> found;
    switch (static_cast<PlaceKind>(kind)) {
    case PlaceKind::Location:
        // A location goes through two steps: the label of its first row, then the tracks that
        // carry this label. A location without a label, or with one FindByName does not know,
        // leaves the set empty.
        if (const CString label = LocationLabel(layout, text);
            !label.IsEmpty() && layout.GetTrackLocnMgr()->FindByName(label))
            found = tracks.FindTracksByLabel(label);
        break;
    case PlaceKind::TrackLabel: found = tracks.FindTracksByLabel(text); break;
    // The number is not checked against the layout here: "17" gives 17 and "abc" gives 0.
    // UpdateButtons looks the junction up before it enables Go.
    case PlaceKind::JxnNumber: return std::atoi(text.c_str());
    }
    return found.empty() ? 0 : tracks.FindJxnNearestSetCentre(found);
}

std::vector<CString> GetRoutePlaceNames(const ::Layout& layout, int kind)
{
    std::vector<CString> names;
    switch (static_cast<PlaceKind>(kind)) {
    case PlaceKind::Location:
        if (TrackLocnMgr* locations = layout.GetTrackLocnMgr()) {
            // Several rows may share a location; the set offers each name once and in order.
            StrSet set;
            for (int i = 0; i < locations->GetCount(); ++i)
                if (!locations->Row(i).location.IsEmpty())
                    set.insert(locations->Row(i).location);
            names.assign(set.begin(), set.end());
        }
        break;
    case PlaceKind::TrackLabel: {
        const auto labels = layout.GetTracks().GetTrackLabels();
        names.assign(labels.begin(), labels.end());
        break;
    }
    case PlaceKind::JxnNumber: {
        // Collected as numbers so that the list runs 2, 10, 100; sorted as text, 10 would come
        // before 2.
        std::set<int> trackNumbers, jxns;
        layout.GetTracks().CollectTrackAndJxnNumbers(trackNumbers, jxns);
        for (int n : jxns)
            names.push_back(IntToStr(n));
        break;
    }
    }
    return names;
}

// Gives the ascending order for one column; CompareListRoutes turns it round for descending.
// Counts and lengths are compared as numbers, so 9 comes before 10. A column that is not listed,
// such as the initial -1, makes all routes equal.
int CompareRoutes(const Path& a, const Path& b, int column)
{
    switch (column) {
    case RC_NAME: return NumberCompare(a.index, b.index);
    case RC_FROM: return TextCompare(a.GetFromText(), b.GetFromText());
    case RC_TO: return TextCompare(a.GetToText(), b.GetToText());
    case RC_VIA: return TextCompare(a.GetViaText(), b.GetViaText());
    case RC_LENGTH: return NumberCompare(a.length, b.length);
    case RC_SWITCHES: return NumberCompare(a.switches, b.switches);
    case RC_TURNS: return NumberCompare(a.turns, b.turns);
    case RC_CARS: return NumberCompare(a.cars, b.cars);
    case RC_ROUTE: return TextCompare(a.GetSwitchList(true), b.GetSwitchList(true));
    default: return 0;
    }
}

// --- CRouteFinderDlg

int CRouteFinderDlg::s_sortColumn = -1;
// Static like the sort column, so the choice outlives the dialog and applies when it is opened
// again.
bool CRouteFinderDlg::s_sortDescending = false;
// The least time in milliseconds between two message pumps of OnSearchProgress; a larger value
// makes the search less often interrupted but the Stop button slower to answer.
int CRouteFinderDlg::s_pumpIntervalMs = 1000;

CRouteFinderDlg::CRouteFinderDlg(CKZMView& view)
    : CModelessDialog(IDD_ROUTE_FINDER, view.GetFrame()), m_view(&view)
{
    Settings& settings = GetSettings();
    const CString opts = settings[SettingNo::RouteFinderOpts].value;
    if (!opts.IsEmpty())
        m_places.Parse(opts);
    // Saved labels and junction numbers mean something only on the layout they came from. On
    // another one the finder's routes, the places and the setting are all emptied. For example,
    // places saved with identifier A are not offered on a layout with identifier B.
    if (::Layout* layout = view.GetLayout(); layout && m_places.layoutId != layout->GetIdentifier()) {
        PathFinder& finder = layout->GetPathFinder();
        finder.ClearRoutes();
        finder.listedRoutes.clear();
        const CString kept = m_places.layoutId;
        m_places = RouteFinderPlaces();
        m_places.layoutId = kept;
        settings[SettingNo::RouteFinderOpts].value = CString();
    }
    // Must be read before OnInitDialog calls SetTrackLines, which changes the flags; OnOK puts
    // this value back.
    m_savedViewFlags = view.displayFlags;

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnGo(); }, IDC_RF_GO);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFilter(); }, IDC_RF_FILTER);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetViewServices().ShowHelpTopic(kRouteHelpTopic); },
         IDC_RF_HELP);
    for (int id : {IDC_RF_FROM_KIND, IDC_RF_TO_KIND})
        Bind(wxEVT_CHOICE, [this, id](wxCommandEvent&) { OnKindChanged(id); }, id);
    // Picking from the list and typing raise different events. The pick takes its text from the
    // list item, typing takes it from the field.
    for (int id : {IDC_RF_FROM_PLACE, IDC_RF_TO_PLACE}) {
        Bind(wxEVT_COMBOBOX, [this, id](wxCommandEvent&) { OnPlacePicked(id); }, id);
        Bind(wxEVT_TEXT, [this, id](wxCommandEvent&) { OnPlaceTyped(id); }, id);
    }
    Bind(wxEVT_LIST_ITEM_SELECTED, &CRouteFinderDlg::OnListClick, this, IDC_RF_LIST);
    Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { SortByColumn(e.GetColumn()); }, IDC_RF_LIST);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CRouteFinderDlg::OnListRightClick, this, IDC_RF_LIST);
    for (int id : {ID_RF_COPY_ROW, ID_RF_COPY_ROUTE, ID_RF_COPY_ALL, ID_RF_SHOW_POSITIONS,
                   ID_RF_SET_SWITCHES}) {
        // Each popup command is bound twice, once to run it and once to set its enabled and
        // checked state when the menu is shown.
        Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { RunPopupCommand(id); }, UiIdForCommand(id));
        Bind(wxEVT_UPDATE_UI, &CRouteFinderDlg::OnUpdatePopup, this, UiIdForCommand(id));
    }
    m_timer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // Runs once after the dialog has opened and takes away the text selection in both place
        // fields.
        m_timer.Stop();
        for (int id : {IDC_RF_FROM_PLACE, IDC_RF_TO_PLACE})
            if (auto* combo = GetDlgItemAs<wxComboBox>(id))
                combo->SelectNone();
    });
}

CRouteFinderDlg::~CRouteFinderDlg()
{
    m_timer.Stop();
    // During a search the callbacks are in use by FindRoutes further up the stack, so they are not
    // replaced here. They hold only a weak reference to the dialog and do nothing once it is gone.
    if (PathFinder* finder = Finder(); finder && !m_searching) {
        finder->routeFound = nullptr;
        finder->progress = nullptr;
    }
}

::Layout* CRouteFinderDlg::GetLayout() const
{
    // Null when the view is gone. Handlers ask for the layout and the finder anew each time
    // instead of storing them, and must cope with null.
    return m_view ? m_view->GetLayout() : nullptr;
}

PathFinder* CRouteFinderDlg::Finder() const
{
    ::Layout* layout = GetLayout();
    return layout ? &layout->GetPathFinder() : nullptr;
}

wxListCtrl* CRouteFinderDlg::GetColumnList() const
{
    return GetDlgItemAs<wxListCtrl>(IDC_RF_LIST);
}

bool CRouteFinderDlg::OnInitDialog()
{
    CModelessDialog::OnInitDialog();
    m_resizer.AddItem(this, IDC_RF_FROM_GROUP, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_PROP_RIGHT);
    for (int id : {IDC_RF_FROM_KIND, IDC_RF_FROM_PLACE, IDC_RF_AIR_DISTANCE})
        m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_PROP_RIGHT);
    for (int id : {IDC_RF_TO_GROUP, IDC_RF_TO_KIND, IDC_RF_TO_PLACE})
        m_resizer.AddItem(this, id, ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_PROP_LEFT);
    for (int id : {IDC_RF_GO, IDC_RF_FILTER})
        m_resizer.AddItem(this, id, ANCHOR_RIGHT | ANCHOR_TOP);
    m_resizer.AddItem(this, IDC_RF_HINT, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDC_RF_LIST, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    for (int id : {static_cast<int>(IDOK), static_cast<int>(IDC_RF_HELP)})
        m_resizer.AddItem(this, id, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);
    // Below this size the resizer would have too little room for the two groups and the list.
    SetMinSize(wxSize(440, 340));

    if (wxListCtrl* list = GetColumnList()) {
        // The order has to match the RC_ column constants: sorting passes the clicked column
        // number to CompareRoutes, and Copy Route reads the cell at RC_ROUTE.
        static const char* const headings[] = {"Name",     "From",  "To",   "Via",  "Length",
                                               "Switches", "Turns", "Cars", "Route"};
        const std::vector<int> widths = GetSavedColumnWidths();
        list->DeleteAllColumns();
        // Columns without a saved width get 70. With four widths saved, columns 0 to 3 use them
        // and 4 to 8 fall back.
        for (int i = 0; i < 9; ++i)
            list->InsertColumn(i, headings[i], wxLIST_FORMAT_LEFT,
                               i < static_cast<int>(widths.size()) ? widths[i] : 70);
    }
    // The order matters from here: filling clears the combo boxes, so the saved texts are written
    // after it by UpdateData(false). Only then may UpdateButtons(true) read the fields, or it
    // would replace the saved places with empty ones.
    FillPlaceList(GetDlgItemAs<wxComboBox>(IDC_RF_FROM_PLACE), m_places.fromKind);
    FillPlaceList(GetDlgItemAs<wxComboBox>(IDC_RF_TO_PLACE), m_places.toKind);
    UpdateData(false);
    UpdateButtons(true);
    SetTrackLines();
    // The finder belongs to the layout, so routes found before the dialog was last closed are
    // listed again.
    ListAllRoutes();
    m_timer.StartOnce(kSelectionTimerMs);
    return true;
}

void CRouteFinderDlg::SetTrackLines()
{
    // With the lines already on there is nothing to change, and the drawn tiles can stay.
    if (!m_view || (m_savedViewFlags & VF_TRACK_LINES))
        return;
    m_view->displayFlags |= VF_TRACK_LINES;
    // The cached tiles were drawn with the old flags; a repaint alone would copy them again
    // without the track lines.
    m_view->DiscardPlateSys();
    m_view->InvalidateAll(false);
}

void CRouteFinderDlg::DoDataExchange(CDataExchange& dx)
{
    // Filling a place field raises its text event; that is not typing, and
    // reading the fields back then would empty the ones not filled yet.
    const bool wasUpdating = m_updating;
    m_updating = m_updating || !dx.m_bSaveAndValidate;
    // Puts the flag back on leaving, to what it was on entry rather than to false, so a caller
    // that had set it itself still finds it set.
    struct RestoreUpdating {
        bool& flag;
        bool value;
        ~RestoreUpdating() { flag = value; }
    } restore{m_updating, wasUpdating};
    DDX_CBIndex(dx, IDC_RF_FROM_KIND, m_places.fromKind);
    DDX_CBIndex(dx, IDC_RF_TO_KIND, m_places.toKind);
    DDX_Text(dx, IDC_RF_FROM_PLACE, m_places.fromText);
    DDX_Text(dx, IDC_RF_TO_PLACE, m_places.toText);
    if (!dx.m_bSaveAndValidate) {
        const ::Layout* layout = GetLayout();
        // Rounded to whole units for display, 12.6 showing as 13, while m_airDistance keeps the
        // exact value that UpdateButtons compares with. Without a layout the bare number is shown.
        const int air = static_cast<int>(std::lround(m_airDistance));
        SetDlgItemText(IDC_RF_AIR_DISTANCE, layout ? layout->FormatLength(air, true) : IntToStr(air));
    }
    // Kinds outside the lists come back as none: take them as the first.
    if (m_places.fromKind < 0 || m_places.fromKind > 2)
        m_places.fromKind = 0;
    if (m_places.toKind < 0 || m_places.toKind > 2)
        m_places.toKind = 0;
}

int CRouteFinderDlg::ResolvePlace(int kind, const CString& text) const
{
    const ::Layout* layout = GetLayout();
    return layout ? ResolveRoutePlace(*layout, kind, text) : 0;
}

void CRouteFinderDlg::FillPlaceList(wxComboBox* combo, int kind)
{
    const ::Layout* layout = GetLayout();
    if (!combo || !layout)
        return;
    // Changing the combo box can raise text events; with the flag set, OnPlaceTyped and
    // OnPlacePicked ignore them.
    m_updating = true;
    combo->Clear();
    for (const CString& name : GetRoutePlaceNames(*layout, kind))
        combo->Append(wxString::FromUTF8(name.c_str()));
    m_updating = false;
}

// Brings the Go and Filter buttons and the air distance into line with the search state and the
// two places. readFields is false when m_places is already newer than the fields, as after a pick
// from a list, since reading could then bring back the old text.
void CRouteFinderDlg::UpdateButtons(bool readFields)
{
    if (readFields) {
        m_updating = true;
        UpdateData(true);
        m_updating = false;
    }
    PathFinder* finder = Finder();
    // While a search runs, Go serves as the Stop button and must stay enabled whatever the places
    // say, hence the return before they are looked at.
    if (finder && finder->running) {
        SetDlgItemText(IDC_RF_GO, "Stop");
        EnableDlgItem(IDC_RF_GO, true);
        EnableDlgItem(IDC_RF_FILTER, false);
        return;
    }
    SetDlgItemText(IDC_RF_GO, "Go");
    EnableDlgItem(IDC_RF_FILTER, true);
    ::Layout* layout = GetLayout();
    // Go needs both places to lead to junctions that exist in this layout. A typed number such as
    // 9999 resolves to itself, but FindJxn then has to find it.
    const Jxn* a = layout ? layout->GetTracks().FindJxn(ResolvePlace(m_places.fromKind, m_places.fromText)) : nullptr;
    const Jxn* b = layout ? layout->GetTracks().FindJxn(ResolvePlace(m_places.toKind, m_places.toText)) : nullptr;
    if (!a || !b) {
        EnableDlgItem(IDC_RF_GO, false);
        return;
    }
    EnableDlgItem(IDC_RF_GO, true);
    const double d = PointDistance(a->GetPoint(), b->GetPoint());
    // The fields are rewritten only for a visible change: from 250.00 to 250.05 nothing happens,
    // from 250.0 to 250.2 the new distance is shown.
    if (std::fabs(d - m_airDistance) > 0.1) {
        m_airDistance = d;
        UpdateData(false);
    }
}

void CRouteFinderDlg::OnKindChanged(int id)
{
    m_updating = true;
    // The new kind has to be in m_places before the list is filled, because the fill below takes
    // it from there.
    UpdateData(true);
    m_updating = false;
    const bool from = id == IDC_RF_FROM_KIND;
    FillPlaceList(GetDlgItemAs<wxComboBox>(from ? IDC_RF_FROM_PLACE : IDC_RF_TO_PLACE),
                  from ? m_places.fromKind : m_places.toKind);
    // Filling the list cleared the combo box, so the fields are read once more; Go stays disabled
    // until a place of the new kind is given.
    UpdateButtons(true);
}

void CRouteFinderDlg::OnPlacePicked(int id)
{
    auto* combo = GetDlgItemAs<wxComboBox>(id);
    if (!combo || m_updating)
        return;
    const int sel = combo->GetSelection();
    // Taken from the list item, so it does not matter whether the field already shows the pick.
    // UpdateButtons(false) then leaves the fields unread.
    const CString text = sel >= 0 ? CString(combo->GetString(sel).utf8_string().c_str()) : CString();
    (id == IDC_RF_FROM_PLACE ? m_places.fromText : m_places.toText) = text;
    UpdateButtons(false);
}

void CRouteFinderDlg::OnPlaceTyped(int id)
{
    if (m_updating)
        return;
    UpdateButtons(true);
    if (auto* combo = GetDlgItemAs<wxComboBox>(id))
        combo->SelectNone();
}

// Adds one route to the list. It serves both ListAllRoutes and the finder's callback during a
// search, and only in the second case does it pump messages, so other handlers may run before it
// returns.
void CRouteFinderDlg::AddRouteRow(const Path& path)
{
    PathFinder* finder = Finder();
    wxListCtrl* list = GetColumnList();
    if (!finder || !list)
        return;
    const RouteFilters filters = RouteFilters::FromSettings();
    // A route turned away here stays in the finder's routes but gets neither a row nor an entry in
    // listedRoutes. The limits are read from the settings for each route, so a change applies to
    // the next row.
    if (path.ExceedsOverlap(filters, finder))
        return;
    // The route's index becomes the item data. Later lookups go through it and not through the row
    // position, which changes with sorting.
    AddListRow(list, path.GetRowTexts(), path.index);
    // Rows show as they are found.
    if (m_searching)
        PumpMessages(static_cast<int>(PumpKind::All), false);
    finder->listedRoutes.push_back(path.index);
}

void CRouteFinderDlg::ListAllRoutes()
{
    PathFinder* finder = Finder();
    wxListCtrl* list = GetColumnList();
    if (!finder || !list)
        return;
    // The rows and listedRoutes are emptied together, since AddRouteRow adds to both; clearing one
    // alone would leave them out of step.
    finder->listedRoutes.clear();
    list->DeleteAllItems();
    // By index, each route copied: a search under way may append to the
    // routes once the rows are added.
    for (size_t i = 0; i < finder->routes.size(); ++i) {
        const Path route = finder->routes[i];
        AddRouteRow(route);
    }
}

void CRouteFinderDlg::ShowRoute(int item)
{
    wxListCtrl* list = GetColumnList();
    PathFinder* finder = Finder();
    ::Layout* layout = GetLayout();
    // Also rejects -1, which stands for no row.
    if (item < 0 || !list || !finder || !layout || !m_view || item >= list->GetItemCount())
        return;
    // The row position is only a place in the list as sorted now; the item data leads to the
    // route.
    const Path* route = finder->FindRoute(static_cast<int>(list->GetItemData(item)));
    if (!route)
        return;
    finder->HighlightRoute(*route);
    if (!route->junctions.empty())
        if (const Jxn* from = layout->GetTracks().FindJxn(route->junctions.back())) {
            CRect inner = m_view->GetVisibleRect();
            // Takes an eighth off each side: a visible area of 800 by 400 leaves an inner one of
            // 600 by 300. A junction in the outer margin counts as out of view, and the view is
            // centred on it.
            inner.DeflateRect(inner.Width() / 8, inner.Height() / 8);
            if (!inner.PtInRect(from->GetPoint())) {
                if (CKZMDoc* doc = m_view->GetKZMDoc())
                    doc->AddHighlight(false, from->id, false, false);
                m_view->CenterOnLogicalPoint(from->GetPoint());
            }
        }
    Refresh174();
}

void CRouteFinderDlg::Refresh174() const
{
    if (!m_view)
        return;
    // The tiles hold the layout as drawn before the highlight changed, so they are dropped before
    // the view is repainted.
    m_view->DiscardPlateSys();
    m_view->InvalidateAll(false);
    SendCommand(m_view.get(), ID_REFRESH);
}

void CRouteFinderDlg::OnListClick(wxListEvent& event)
{
    ShowRoute(static_cast<int>(event.GetIndex()));
}

void CRouteFinderDlg::SortByColumn(int column)
{
    PathFinder* finder = Finder();
    wxListCtrl* list = GetColumnList();
    if (!finder || !list)
        return;
    // A second click on the same column turns the order round; a click on another column keeps the
    // current direction.
    if (column == s_sortColumn)
        s_sortDescending = !s_sortDescending;
    // Set before SortItems, because the comparison reads it from the static member.
    s_sortColumn = column;
    list->SortItems(CompareListRoutes, reinterpret_cast<wxIntPtr>(finder));
}

void CRouteFinderDlg::OnListRightClick(wxListEvent&)
{
    wxMenu menu;
    menu.Append(UiIdForCommand(ID_RF_COPY_ROW), "Copy Row");
    menu.Append(UiIdForCommand(ID_RF_COPY_ROUTE), "Copy Route");
    menu.Append(UiIdForCommand(ID_RF_COPY_ALL), "Copy All Rows");
    menu.AppendSeparator();
    // The check mark is set by OnUpdatePopup from the setting, not here.
    menu.AppendCheckItem(UiIdForCommand(ID_RF_SHOW_POSITIONS), "Display Switch Positions");
    menu.Append(UiIdForCommand(ID_RF_SET_SWITCHES), "Set Switches Along Route");
    PopupMenu(&menu);
}

void CRouteFinderDlg::OnUpdatePopup(wxUpdateUIEvent& event)
{
    wxListCtrl* list = GetColumnList();
    switch (CommandForUiId(event.GetId())) {
    case ID_RF_COPY_ALL: event.Enable(list && ListHasItems(list)); break;
    case ID_RF_SHOW_POSITIONS:
        event.Enable(true);
        event.Check(GetSettings().GetBool(SettingNo::RouteShowPosns));
        break;
    // The remaining commands, copying a row or a route and setting the switches, work on the
    // selected row and are disabled without one.
    default: event.Enable(list && ListHasSelection(list)); break;
    }
}

void CRouteFinderDlg::RunPopupCommand(int id)
{
    wxListCtrl* list = GetColumnList();
    PathFinder* finder = Finder();
    if (!list || !finder)
        return;
    // Null when no row is selected or the row's route no longer exists; the commands below then do
    // nothing.
    auto routeOfItem = [&](int item) -> const Path* {
        return item < 0 ? nullptr : finder->FindRoute(static_cast<int>(list->GetItemData(item)));
    };
    const int selected = GetFirstSelectedListItem(list);
    switch (id) {
    case ID_RF_COPY_ROW:
        if (const Path* p = routeOfItem(selected))
            CopyTextToClipboard(JoinStrings(p->GetRowTexts(), "\t", false));
        break;
    case ID_RF_COPY_ROUTE:
        if (selected >= 0)
            CopyTextToClipboard(GetListItemText(list, selected, RC_ROUTE));
        break;
    case ID_RF_COPY_ALL: {
        StringVector rows;
        // Goes by row, so the copied text follows the order now shown, with tabs between columns
        // and a line break between rows.
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (const Path* p = routeOfItem(i))
                rows.push_back(JoinStrings(p->GetRowTexts(), "\t", false));
        const CString text = JoinWithSeparator(rows, "\r\n");
        if (!text.IsEmpty())
            CopyTextToClipboard(text);
        break;
    }
    case ID_RF_SHOW_POSITIONS: {
        CString& value = GetSettings()[SettingNo::RouteShowPosns].value;
        // A value other than "1", an empty one included, counts as off and becomes "1".
        value = value == "1" ? "0" : "1";
        // Rows hold finished text, so they are built again to follow the setting.
        ListAllRoutes();
        break;
    }
    case ID_RF_SET_SWITCHES:
        if (const Path* p = routeOfItem(selected)) {
            // Called for what it does with the argument true; the returned value is not needed.
            // The view is redrawn afterwards, and the main frame gets a refresh command once this
            // handler is done.
            p->GetSwitchPositions(true);
            if (m_view)
                m_view->InvalidateAll(false);
            PostToMainFrame(ID_REFRESH);
        }
        break;
    default: break;
    }
}

// Called by the finder again and again during a search. It lets the program handle its waiting
// messages, which is how a click on Stop gets through, but only when more than s_pumpIntervalMs
// has passed since the last time.
void CRouteFinderDlg::OnSearchProgress()
{
    const unsigned now = GetTickCount();
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32. With the interval of 1000, the first pump comes at 1001 ms.
    if (now - m_lastPump <= static_cast<unsigned>(s_pumpIntervalMs))
        return;
    PumpMessages(static_cast<int>(PumpKind::All), true);
    // Read again after the pump, so time spent in the handlers is not counted against the search.
    m_lastPump = GetTickCount();
}

// Starts a search, or stops the one that is running. A start stays in this method until the search
// ends; the click on Stop arrives as a second, nested call from a message pump and returns at
// once, and the outer call does the clearing up.
void CRouteFinderDlg::OnGo()
{
    PathFinder* finder = Finder();
    if (!finder)
        return;
    if (finder->running) {
        // Only a request: the finder ends its search when it sees the flag, after this nested call
        // has returned.
        finder->running = false;
        UpdateButtons(true);
        PumpMessages(static_cast<int>(PumpKind::All), false);
        return;
    }
    m_updating = true;
    const bool read = UpdateData(true);
    m_updating = false;
    if (!read)
        return;
    const int a = ResolvePlace(m_places.fromKind, m_places.fromText);
    const int b = ResolvePlace(m_places.toKind, m_places.toText);
    // 0 means that a place did not resolve; a negative number typed as a junction is turned away
    // too.
    if (a < 1 || b < 1)
        return;
    finder->ClearRoutes();
    if (wxListCtrl* list = GetColumnList())
        list->DeleteAllItems();
    // The callbacks are stored in the finder, which belongs to the layout and can outlive the
    // dialog. With a weak reference they do nothing once the dialog has gone.
    const wxWeakRef<CRouteFinderDlg> self(this);
    finder->routeFound = [self](const Path& p) {
        if (self)
            self->AddRouteRow(p);
    };
    finder->progress = [self] {
        if (self)
            self->OnSearchProgress();
    };
    m_lastPump = GetTickCount();
    SetDlgItemText(IDC_RF_GO, "Stop");
    EnableDlgItem(IDC_RF_FILTER, false);
    // A track label is its own label, a location gives the label of its first row, and a junction
    // number gives none.
    auto placeLabel = [this](int kind, const CString& text) {
        if (kind == static_cast<int>(PlaceKind::TrackLabel))
            return text;
        const ::Layout* layout = GetLayout();
        if (kind == static_cast<int>(PlaceKind::Location) && layout)
            return LocationLabel(*layout, text);
        return CString();
    };
    finder->SetPlaceLabel(placeLabel(m_places.fromKind, m_places.fromText), 0);
    finder->SetPlaceLabel(placeLabel(m_places.toKind, m_places.toText), 1);
    {
        // The block ends the busy cursor and the guard before anything below runs; a guard still
        // in place would catch the put-off closes and commands again.
        wxBusyCursor busy;
        RouteSearchGuard guard(*this);
        // Set for exactly as long as FindRoutes is on the stack. OnOK, OnCancel and Destroy rely
        // on it to know that the dialog cannot go yet.
        m_searching = true;
        finder->FindRoutes(a, b);
        m_searching = false;
    }
    finder->routeFound = nullptr;
    finder->progress = nullptr;

    // What was asked for during the search happens now, the closes after
    // this handler has returned.
    const auto closes = std::move(m_deferredCloses);
    const auto commands = std::move(m_deferredCommands);
    // A moved-from vector has no promised content, so both are emptied to keep old requests out of
    // the next search.
    m_deferredCloses.clear();
    m_deferredCommands.clear();
    for (const DeferredClose& c : closes)
        wxTheApp->CallAfter([w = c.window, force = c.force] {
            if (w)
                w->Close(force);
        });
    // These ids were taken from menu events and are already user-interface ids, so they are not
    // put through UiIdForCommand.
    for (int id : commands)
        wxTheApp->CallAfter([id] {
            if (wxWindow* top = wxTheApp->GetTopWindow()) {
                wxCommandEvent event(wxEVT_MENU, id);
                event.SetEventObject(top);
                top->ProcessWindowEvent(event);
            }
        });
    // Copied and reset before use, as the dialog may not outlast the calls below. m_searching is
    // false by now, so OnOK and Destroy do their full work this time.
    const CloseAfterSearch close = m_closeAfterSearch;
    m_closeAfterSearch = CloseAfterSearch::None;
    if (close == CloseAfterSearch::Ok) {
        OnOK();
        return;
    }
    if (close == CloseAfterSearch::Destroy) {
        Destroy();
        return;
    }
    UpdateButtons(true);
    // With closes or commands waiting, no route is shown and no message box opened; a modal box
    // would stand in their way.
    if (!closes.empty() || !commands.empty())
        return;
    if (!finder->routes.empty()) {
        // Routes can exist without a row when the overlap limit turned them away, and then nothing
        // is selected.
        if (wxListCtrl* list = GetColumnList(); list && list->GetItemCount() > 0) {
            ShowRoute(0);
            SelectListItem(list, 0);
        }
    } else {
        CString text;
        text.Format("No routes found between junctions %d and %d.", a, b);
        AppMessageBox(text, MB_OK | MB_ICONINFORMATION);
    }
}

void CRouteFinderDlg::DeferUntilSearchEnds(wxWindow* window, bool force)
{
    if (PathFinder* finder = Finder())
        finder->running = false;
    // A window asked to close several times during the search is listed once and gets one Close.
    for (const DeferredClose& c : m_deferredCloses)
        if (c.window == window)
            return;
    m_deferredCloses.push_back({window, force});
}

void CRouteFinderDlg::DeferCommandUntilSearchEnds(int id)
{
    if (PathFinder* finder = Finder())
        finder->running = false;
    // Kept in the order given; OnGo queues them after the closes.
    m_deferredCommands.push_back(id);
}

void CRouteFinderDlg::OnFilter()
{
    Settings& settings = GetSettings();
    // The whole setting is remembered so that cancelling the options dialog leaves it as it was
    // before.
    const CString before = settings[SettingNo::RouteFinderOptions].value;
    m_updating = true;
    UpdateData(true);
    m_updating = false;
    CRouteOptsDlg dialog(this);
    if (dialog.DoModal() == IDOK) {
        // The limits live in two places: the dialog's OnOK has saved them to the settings, which
        // AddRouteRow reads, and the finder gets its own copy here for the next search.
        if (PathFinder* finder = Finder())
            finder->filters = dialog.filters;
    } else {
        settings[SettingNo::RouteFinderOptions].value = before;
    }
}

void CRouteFinderDlg::SaveOptions()
{
    m_updating = true;
    UpdateData(true);
    m_updating = false;
    // A copy gets the current layout's identifier and m_places stays unchanged. Without a layout
    // the earlier identifier is saved again.
    RouteFinderPlaces places = m_places;
    if (const ::Layout* layout = GetLayout())
        places.layoutId = layout->GetIdentifier();
    GetSettings()[SettingNo::RouteFinderOpts].value = places.Format();
}

void CRouteFinderDlg::OnOK()
{
    if (m_searching) {
        // The dialog cannot close under a running search. The wish is noted, the search asked to
        // stop, and OnGo calls this method again after FindRoutes returns.
        m_closeAfterSearch = CloseAfterSearch::Ok;
        if (PathFinder* finder = Finder())
            finder->running = false;
        return;
    }
    SaveOptions();
    if (m_view) {
        // The flags go back and the highlight is cleared before the tiles are dropped, so that the
        // tiles drawn next show the view as it was before the dialog opened.
        m_view->displayFlags = m_savedViewFlags;
        if (::Layout* layout = GetLayout())
            ClearRouteHighlight(*layout);
        m_view->DiscardPlateSys();
        m_view->InvalidateAll(false);
    }
    PostToMainFrame(ID_REFRESH);
    CModelessDialog::OnOK();
}

void CRouteFinderDlg::OnCancel()
{
    if (m_searching) {
        // Escape stops the search; the dialog stays.
        if (PathFinder* finder = Finder())
            finder->running = false;
        return;
    }
    SaveOptions();
    CPositionedDialog::OnCancel();
}

bool CRouteFinderDlg::Destroy()
{
    if (m_searching) {
        // An OK that is already waiting is kept, since it also saves the places and restores the
        // view, which a bare Destroy would not.
        if (m_closeAfterSearch == CloseAfterSearch::None)
            m_closeAfterSearch = CloseAfterSearch::Destroy;
        if (PathFinder* finder = Finder())
            finder->running = false;
        // The dialog vanishes for the user at once, while the object stays until OnGo, which is
        // still on the stack, destroys it.
        Hide();
        return true;
    }
    return CModelessDialog::Destroy();
}

// --- CRouteOptsDlg

namespace {

// One limit of the options dialog: the ids of its check box, number field and spin control, then
// the range, step and decimals of the number.
struct LimitRow {
    int check, edit, spin;
    double minimum, maximum, step;
    int decimals;
};

// The control ids are repeated in DoDataExchange and have to agree with it. The fourth row, for
// example, runs from 1.0 to 20.0 in steps of 0.5 with one decimal; the others take whole numbers.
constexpr LimitRow kLimitRows[] = {
    {1217, 1214, 1371, 0, 999, 1, 0},  {1375, 1215, 1372, 0, 999, 1, 0},
    {1376, 1216, 1373, 1, 100, 1, 0},  {1335, 1218, 1374, 1.0, 20.0, 0.5, 1},
    {1336, 1219, 1381, 0, 999, 1, 0},
};

} // namespace

CRouteOptsDlg::CRouteOptsDlg(wxWindow* parent)
    : CPositionedDialog(IDD_ROUTE_OPTIONS, parent), filters(RouteFilters::FromSettings())
{
    for (const LimitRow& row : kLimitRows)
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableFields(); }, row.check);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); }, 3);
}

bool CRouteOptsDlg::OnInitDialog()
{
    for (const LimitRow& row : kLimitRows)
        if (auto* spin = GetDlgItemAs<CNumSpinCtrl>(row.spin)) {
            spin->SetDecimals(row.decimals);
            spin->SetBuddy(GetDlgItemAs<wxTextCtrl>(row.edit));
            spin->SetRangeAndStep(row.minimum, row.maximum, row.step);
        }
    CPositionedDialog::OnInitDialog();
    // Comes last because it reads the fields into filters, so they must have been filled by then.
    EnableFields();
    return true;
}

// The same pairs serve both directions, filters to fields and back; dx says which way the values
// go.
void CRouteOptsDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, 1217, filters.switchesOn);
    DDX_Text(dx, 1214, filters.maxSwitches);
    DDX_Check(dx, 1375, filters.turnsOn);
    DDX_Text(dx, 1215, filters.maxTurns);
    DDX_Check(dx, 1376, filters.overlapOn);
    DDX_Text(dx, 1216, filters.maxOverlap);
    DDX_Check(dx, 1335, filters.lengthOn);
    DDX_Text(dx, 1218, filters.lengthFactor);
    DDX_Check(dx, 1336, filters.carsOn);
    DDX_Text(dx, 1219, filters.maxCars);
}

void CRouteOptsDlg::EnableFields()
{
    // Carries the check boxes and numbers into filters at each click. A disabled field keeps its
    // number, so it is there again when the limit is switched back on.
    UpdateData(true);
    for (const LimitRow& row : kLimitRows) {
        const bool on = IsDlgButtonChecked(row.check) != 0;
        EnableDlgItem(row.edit, on);
        EnableDlgItem(row.spin, on);
    }
}

void CRouteOptsDlg::OnDefaults()
{
    if (AppMessageBox("Reset these values to factory defaults?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    filters.Parse(RouteFilters::kDefaultText);
    // Must come before EnableFields, which reads the fields back: the other way round, the old
    // values would overwrite the defaults just parsed. The settings stay unchanged until OK.
    UpdateData(false);
    EnableFields();
}

void CRouteOptsDlg::OnOK()
{
    // When the fields cannot be read the dialog stays open and nothing is saved.
    if (!UpdateData(true))
        return;
    filters.Save();
    CPositionedDialog::OnOK();
}
