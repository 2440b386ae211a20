// The Route Finder in a real layout window: opened by its command, a search
// run from its places, the list sorted, switches set along a route, the
// places kept across openings, and closing the dialog or the layout's
// window while a search runs.
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>

#include "doc/ViewTestFixture.h"
#include "foundation/Clipboard.h"
#include "foundation/Settings.h"
#include "foundation/StringSets.h"
#include "kit/ListCtrlUtils.h"
#include "kit/ModelessMgr.h"
#include "ops/TrackLocn.h"
#include "track/Jxn.h"
#include "view/DisplayFlags.h"
#include "track/PathFinder.h"
#include "track/Tracks.h"
#include "view/RouteFinderDlg.h"

namespace doctest {
namespace {

// The tests build small track networks in an open view, open the finder by its command and drive
// its controls with hand-made events. A search runs inside the click on Go, so its results can be
// read from the layout's PathFinder as soon as the click returns. The routes stay with the layout,
// while places, filters and column widths must outlast the dialog. The closing test relies on the
// search handling events as it runs: an action queued beforehand lands in the middle of it.
constexpr int kRouteFinderCommand = 33253;

// The event is processed directly, so Click returns only after the handler has finished, including
// a whole search or a modal dialog. A missing button fails the test but returns only from this
// function, not from the caller.
void Click(wxWindow& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_TRUE(button);
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(e);
}

// Acts as a user who picks the kind and then types the place. The kind goes first so that the text
// is read under the new kind.
void SetPlace(CRouteFinderDlg& dialog, bool from, int kind, const char* text)
{
    auto* choice = dialog.GetDlgItemAs<wxChoice>(from ? IDC_RF_FROM_KIND : IDC_RF_TO_KIND);
    choice->SetSelection(kind);
    // SetSelection and ChangeValue send no events, so the dialog would not notice either change
    // without the ones sent by hand.
    wxCommandEvent picked(wxEVT_CHOICE, choice->GetId());
    picked.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(picked);
    auto* combo = dialog.GetDlgItemAs<wxComboBox>(from ? IDC_RF_FROM_PLACE : IDC_RF_TO_PLACE);
    combo->ChangeValue(wxString::FromUTF8(text));
    wxCommandEvent typed(wxEVT_TEXT, combo->GetId());
    typed.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(typed);
}

class RouteFinderTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        GetSettings()[SettingNo::RouteFinderOpts].value = "";
        // Fixed starting text with the filters in a known state; the filter test compares the
        // whole string after changing two of its fields.
        GetSettings()[SettingNo::RouteFinderOptions].value = "0,20,0,4,0,80,0,1.5,0,0";
        view = OpenView();
        ASSERT_TRUE(view);
        layout = view->GetLayout();
    }
    void TearDown() override
    {
        // The interval is static and the closing test sets it to 0, so it is put back for the
        // tests that follow.
        CRouteFinderDlg::s_pumpIntervalMs = 1000;
        ViewTest::TearDown();
    }

    // A and D joined through B and C, which a straight and a curved track
    // join; the track from A is labelled "Yard, East".
    void BuildSiding()
    {
        Tracks& t = layout->GetTracks();
        // NewJxn returns a position in the list, not an id; the tests keep the id, which is what
        // NewTrack, FindJxn and the dialog's number field take.
        auto jxn = [&t](int x, int y) { return t.GetJxnList().GetAt(t.NewJxn(x, y, 0))->id; };
        a = jxn(100, 1000);
        b = jxn(1000, 1000);
        c = jxn(3000, 1000);
        d = jxn(4000, 1000);
        const int first = t.GetTrackList().GetAt(t.NewTrack(a, b, false))->id;
        main = t.GetTrackList().GetAt(t.NewTrack(b, c, false))->id;
        // The centre lies 1000 across and 2000 up from both ends, so the radius is the root of
        // 1000² + 2000², about 2236. The curve meets b and c exactly where the straight track
        // does.
        siding = t.GetTrackList().GetAt(t.NewCurve(b, c, CPoint(2000, -1000), 2236, true, false))->id;
        t.NewTrack(c, d, false);
        t.FindTrack(first)->SetTag("Yard, East");
        // Done once all tracks and the label are in, because the links are worked out over the
        // finished network.
        t.ResolveAllLinks();
        t.RebuildAllJxnLinks();
    }
    // Pairs of parallel tracks in a row: 2^pairs routes end to end.
    void BuildLadder(int pairs)
    {
        Tracks& t = layout->GetTracks();
        int prev = t.GetJxnList().GetAt(t.NewJxn(100, 1000, 0))->id;
        a = prev;
        for (int i = 0; i < pairs; ++i) {
            const int next = t.GetJxnList().GetAt(t.NewJxn(100 + 200 * (i + 1), 1000, 0))->id;
            t.NewTrack(prev, next, false);
            // The centre is 100 across and 400 up from both ends: the root of 170000 is about 412.
            // For the first pair it is (200, 600), between the junctions at x 100 and 300.
            t.NewCurve(prev, next, CPoint(200 * i + 200, 600), 412, false, false);
            prev = next;
        }
        d = prev;
        t.ResolveAllLinks();
        t.RebuildAllJxnLinks();
    }
    CRouteFinderDlg* OpenFinder()
    {
        RunCommand(*view->GetKZMDoc(), kRouteFinderCommand);
        Pump();
        // Null when the dialog is not registered or is of another class, so callers assert on it
        // before use.
        return dynamic_cast<CRouteFinderDlg*>(view->GetModelessMgr()->FindDialog(IDD_ROUTE_FINDER));
    }
    // Each row's data is its route's number. Reading it row by row gives the displayed order,
    // whatever the order in the finder.
    std::vector<int> ListedRoutes(wxListCtrl& list)
    {
        std::vector<int> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.push_back(static_cast<int>(list.GetItemData(i)));
        return out;
    }

    CKZMView* view = nullptr;
    Layout* layout = nullptr;
    int a = 0, b = 0, c = 0, d = 0, main = 0, siding = 0;
};

TEST_F(RouteFinderTest, SearchSortSetSwitchesAndKeepPlaces)
{
    BuildSiding();
    EXPECT_FALSE(UpdateCommand(*view->GetKZMDoc(), kRouteFinderCommand).checked);
    // Cleared first, so that the flag seen after opening is the dialog's doing and its absence
    // after closing shows that the old state returned.
    view->displayFlags &= ~static_cast<uint32_t>(VF_TRACK_LINES);
    CRouteFinderDlg* dialog = OpenFinder();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->IsShown());
    // Track lines show while it is open.
    EXPECT_TRUE(view->displayFlags & VF_TRACK_LINES);
    EXPECT_TRUE(UpdateCommand(*view->GetKZMDoc(), kRouteFinderCommand).checked);
    // The command again brings the same one forward.
    EXPECT_EQ(OpenFinder(), dialog);

    SetPlace(*dialog, true, static_cast<int>(PlaceKind::TrackLabel), "Yard, East");
    SetPlace(*dialog, false, static_cast<int>(PlaceKind::JxnNumber), "0");
    // "0" resolves to no junction, and Go needs both places to resolve.
    EXPECT_FALSE(dialog->FindWindow(IDC_RF_GO)->IsEnabled());
    SetPlace(*dialog, false, static_cast<int>(PlaceKind::JxnNumber), IntToStr(d).c_str());
    EXPECT_TRUE(dialog->FindWindow(IDC_RF_GO)->IsEnabled());

    Click(*dialog, IDC_RF_GO);
    PathFinder& finder = layout->GetPathFinder();
    // Two ways from A to D: by the straight track or by the siding.
    ASSERT_EQ(finder.routes.size(), 2u);
    auto* list = dialog->GetDlgItemAs<wxListCtrl>(IDC_RF_LIST);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(dialog->FindWindow(IDC_RF_GO)->GetLabel(), "Go");
    // The first route is highlighted on the layout.
    const Path& first = finder.routes[0];
    // Index 0 is the track from A to B and index 1 the one between B and C, where the two routes
    // differ.
    EXPECT_TRUE(layout->GetTracks().FindTrack(first.trackNumbers[1])->flags & RRF_HILITE);

    // Length twice: longest first.
    CRouteFinderDlg::s_sortColumn = -1;
    // The sort state is static and may remain from an earlier dialog. From this reset the first
    // call sorts ascending and the second turns the order round.
    CRouteFinderDlg::s_sortDescending = false;
    dialog->SortByColumn(RC_LENGTH);
    dialog->SortByColumn(RC_LENGTH);
    const std::vector<int> order = ListedRoutes(*list);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_GT(finder.FindRoute(order[0])->length, finder.FindRoute(order[1])->length);
    const Path& longest = *finder.FindRoute(order[0]);
    // An arc is longer than the straight line between its ends, so the siding makes the longer
    // route.
    EXPECT_EQ(longest.trackNumbers[1], siding);

    // Set the switches along the longest route, the siding.
    Tracks& t = layout->GetTracks();
    for (int j : {b, c})
        t.FindJxn(j)->SetCurrentRoute(-1);
    // Row 0 is the longest route after the descending sort, and the popup commands act on the
    // selected row.
    SelectListItem(list, 0);
    dialog->RunPopupCommand(ID_RF_SET_SWITCHES);
    for (int j : {b, c}) {
        const Jxn& jxn = *t.FindJxn(j);
        ASSERT_GE(jxn.GetCurrentRoute(), 0) << j;
        const JxnRoute& r = jxn.GetRoutes()[jxn.GetCurrentRoute()];
        // A junction's route joins two of its links, given by index; the siding may be at either
        // end.
        EXPECT_TRUE(jxn.GetLinks()[r.a].track == siding || jxn.GetLinks()[r.b].track == siding) << j;
    }
    dialog->RunPopupCommand(ID_RF_COPY_ROW);
    EXPECT_EQ(GetClipboardText(), JoinStrings(longest.GetRowTexts(), "\t", false));

    // Done keeps the places, the comma in a label included, and the
    // column widths; the view's flags are back as they were.
    list->SetColumnWidth(RC_VIA, 133);
    Click(*dialog, IDOK);
    Pump();
    EXPECT_FALSE(view->GetModelessMgr()->FindDialog(IDD_ROUTE_FINDER));
    EXPECT_FALSE(view->displayFlags & VF_TRACK_LINES);
    EXPECT_FALSE(t.FindTrack(siding)->flags & RRF_HILITE);
    RouteFinderPlaces kept;
    ASSERT_TRUE(kept.Parse(GetSettings()[SettingNo::RouteFinderOpts].value));
    EXPECT_EQ(kept.fromText, CString("Yard, East"));
    EXPECT_EQ(kept.toText, IntToStr(d));

    dialog = OpenFinder();
    ASSERT_TRUE(dialog);
    // Both places come back: filling them is not typing, which would
    // read the To field back while it is still empty.
    EXPECT_EQ(dialog->GetDlgItemText(IDC_RF_FROM_PLACE), CString("Yard, East"));
    EXPECT_EQ(dialog->GetDlgItemText(IDC_RF_TO_PLACE), IntToStr(d));
    EXPECT_TRUE(dialog->FindWindow(IDC_RF_GO)->IsEnabled());
    // No new search was run: the finder belongs to the layout and still holds both routes for the
    // reopened dialog to list.
    EXPECT_EQ(dialog->GetDlgItemAs<wxListCtrl>(IDC_RF_LIST)->GetItemCount(), 2);
    EXPECT_EQ(dialog->GetDlgItemAs<wxListCtrl>(IDC_RF_LIST)->GetColumnWidth(RC_VIA), 133);

    // Another layout's places clear the routes.
    Click(*dialog, IDOK);
    Pump();
    // Kept places go with the layout's identifier; after the change the saved ones no longer
    // match, and the fields and routes start empty.
    layout->SetIdentifier("other");
    dialog = OpenFinder();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(finder.routes.empty());
    EXPECT_EQ(dialog->GetDlgItemText(IDC_RF_FROM_PLACE), CString());
}

TEST_F(RouteFinderTest, ClosingDuringSearchWaitsForTheSearch)
{
    // Done, Escape and the caption's close box in the middle of a long
    // search; and the layout's window closed by its close box and by File Close.
    enum class How { Stop, Done, Escape, Caption, Frame, FileClose };
    for (How how : {How::Stop, How::Done, How::Escape, How::Caption, How::Frame, How::FileClose}) {
        // The rounds that close the layout's window leave no view, so the next round opens another
        // and takes its layout anew.
        if (!view) {
            view = OpenView();
            ASSERT_TRUE(view);
            layout = view->GetLayout();
        }
        // Fourteen pairs give 2^14 = 16384 routes, enough for the search to be still running when
        // the queued action arrives. a and d become the ends of this round's ladder.
        BuildLadder(14);
        // Building the ladder changed the layout; without this, closing the window could stop at a
        // question about saving.
        view->GetKZMDoc()->Modify(false);
        CRouteFinderDlg* dialog = OpenFinder();
        ASSERT_TRUE(dialog);
        SetPlace(*dialog, true, static_cast<int>(PlaceKind::JxnNumber), IntToStr(a).c_str());
        SetPlace(*dialog, false, static_cast<int>(PlaceKind::JxnNumber), IntToStr(d).c_str());
        // With no wait between its event pumps, the search soon reaches the queued action instead
        // of finishing first.
        CRouteFinderDlg::s_pumpIntervalMs = 0;
        // Weak references turn null when the window is destroyed, so they can be tested after the
        // plain pointers have become unusable.
        const wxWeakRef<CRouteFinderDlg> alive(dialog);
        wxWindow* frame = view->GetFrame();
        const wxWeakRef<wxWindow> frameAlive(frame);
        PathFinder& finder = layout->GetPathFinder();
        bool ranDuringSearch = false;
        // Queued before the search starts, this runs when the search pumps events, inside the
        // Click on Go below. The locals it captures by reference are therefore still alive.
        wxTheApp->CallAfter([&, how] {
            ranDuringSearch = finder.running;
            switch (how) {
            // Go and Stop are one button with one id; a second click during the search stops it.
            case How::Stop: Click(*dialog, IDC_RF_GO); break;
            case How::Done: Click(*dialog, IDOK); break;
            case How::Escape: PressEscape(*dialog); break;
            case How::Caption: dialog->Close(); break;
            case How::Frame: frame->Close(); break;
            case How::FileClose: FrameCommand(wxID_CLOSE); break;
            }
        });
        Click(*dialog, IDC_RF_GO);
        EXPECT_TRUE(ranDuringSearch);
        // Stopped early, and nothing was freed while the search ran.
        EXPECT_FALSE(finder.running);
        // All 16384 routes would mean that the search ran to its end despite the action.
        EXPECT_LT(finder.routes.size(), 1u << 14);
        EXPECT_FALSE(finder.routeFound);
        Pump();
        Pump();
        if (how == How::Escape || how == How::Stop) {
            // Escape and Stop only stop the search.
            ASSERT_TRUE(alive);
            EXPECT_TRUE(dialog->IsShown());
            EXPECT_EQ(dialog->FindWindow(IDC_RF_GO)->GetLabel(), "Go");
            // The dialog outlived Stop and Escape, so it is closed here; the check below then
            // holds for every way of closing, and the next round opens a new dialog.
            Click(*dialog, IDOK);
            Pump();
        }
        EXPECT_FALSE(alive);
        if (how == How::Frame || how == How::FileClose) {
            EXPECT_FALSE(frameAlive);
            EXPECT_TRUE(CKZMDoc::GetOpenDocuments().empty());
            // The view went with its window; null makes the next round open a new one.
            view = nullptr;
        } else {
            EXPECT_TRUE(frameAlive);
        }
    }
}

TEST_F(RouteFinderTest, PlacesResolveByKind)
{
    BuildSiding();
    // A location named "East" on the track labelled "Yard, East": the name and the label differ,
    // so each kind of place can be told apart.
    layout->GetTrackLocnMgr()->AddOrUpdate(TrackLocn::MakeFromValues("East", "Yard, East", 1));
    struct Case {
        PlaceKind kind;
        const char* text;
        int jxn;
    };
    // A named variable, because the cases keep only pointers into its text.
    const CString dText = IntToStr(d);
    // 0 means that nothing matched. "yard, east" finds the track by label whatever the case of its
    // letters, but is no location's name. Both the location and the label lead to A, the start of
    // the labelled track.
    for (const Case& c : {Case{PlaceKind::Location, "East", a}, Case{PlaceKind::Location, "yard, east", 0},
                          Case{PlaceKind::TrackLabel, "yard, EAST", a},
                          Case{PlaceKind::TrackLabel, "Nowhere", 0},
                          Case{PlaceKind::JxnNumber, dText.c_str(), d},
                          Case{PlaceKind::JxnNumber, "x", 0}, Case{PlaceKind::JxnNumber, "", 0}})
        EXPECT_EQ(ResolveRoutePlace(*layout, static_cast<int>(c.kind), c.text), c.jxn) << c.text;
    EXPECT_EQ(GetRoutePlaceNames(*layout, 0), std::vector<CString>{"East"});
    EXPECT_EQ(GetRoutePlaceNames(*layout, 1), std::vector<CString>{"Yard, East"});
    const std::vector<CString> numbers = GetRoutePlaceNames(*layout, 2);
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), dText), numbers.end());
}

TEST_F(RouteFinderTest, FilterDialogWritesTheFilters)
{
    BuildSiding();
    CRouteFinderDlg* dialog = OpenFinder();
    ASSERT_TRUE(dialog);
    // The answers are registered before each click on Filter, since the click returns only after
    // the modal dialog has closed.
    ScriptedDialogs dialogs;
    // OK after ticking the length limit at 2.5: the finder takes it.
    dialogs.Answer([](wxDialog& d) {
        auto& opts = dynamic_cast<CRouteOptsDlg&>(d);
        opts.CheckDlgButton(1335, 1);
        // CheckDlgButton sends no event, so the fields are refreshed by hand. Only the field that
        // belongs to the ticked box becomes enabled; 1214 stays disabled.
        opts.EnableFields();
        EXPECT_TRUE(opts.FindWindow(1218)->IsEnabled());
        EXPECT_FALSE(opts.FindWindow(1214)->IsEnabled());
        opts.SetDlgItemText(1218, "2.5");
        Click(opts, IDOK);
    });
    Click(*dialog, IDC_RF_FILTER);
    // Only the seventh and eighth fields differ from SetUp's text: 0,1.5 has become 1,2.5.
    EXPECT_EQ(GetSettings()[SettingNo::RouteFinderOptions].value, CString("0,20,0,4,0,80,1,2.5,0,0"));
    EXPECT_EQ(layout->GetPathFinder().filters.lengthOn, 1);
    EXPECT_DOUBLE_EQ(layout->GetPathFinder().filters.lengthFactor, 2.5);
    // Cancel puts the text back as it was.
    dialogs.Answer([](wxDialog& d) {
        auto& opts = dynamic_cast<CRouteOptsDlg&>(d);
        // The default text is saved while the dialog is still open, so the setting has really
        // changed by the time Cancel is clicked, and Cancel must write the earlier text back.
        opts.filters.Parse(RouteFilters::kDefaultText);
        opts.filters.Save();
        Click(opts, IDCANCEL);
    });
    Click(*dialog, IDC_RF_FILTER);
    EXPECT_EQ(GetSettings()[SettingNo::RouteFinderOptions].value, CString("0,20,0,4,0,80,1,2.5,0,0"));
}

} // namespace
} // namespace doctest
