// The guide's pictures of the layout: the layout list, the map, track
// editing and the windows a right click in the view opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <wx/aui/aui.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "app/MainFrame.h"
#include "doc/KZMDoc.h"
#include "guide/GuideShot.h"
#include "kit/CommandIds.h"
#include "kit/ModelessMgr.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "view/KZMView.h"
#include "view/tools/Tool.h"

namespace GuideLayout {

// The Build Tools bar's buttons.
constexpr int kRunTool = 172;
constexpr int kEditTrackTool = 32778;
constexpr int kEditSceneryTool = 33121;

Tracks& SampleTracks()
{
    return guide::SampleDoc()->GetLayout().GetTracks();
}

wxPoint Middle(const CRect& r)
{
    return wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The sample's longest straight that no car stands on: the one the
// pictures select.
Track* ClearStraight()
{
    CKZMView& view = *guide::SampleView();
    Track* best = nullptr;
    double bestLength = 0;
    for (CObj* obj : SampleTracks().GetTrackList().Items()) {
        auto* track = dynamic_cast<Track*>(obj);
        if (!track || track->type != RRT_STR || track->IsHidden())
            continue;
        const CPoint a = track->GetEndPoint(0);
        const CPoint b = track->GetEndPoint(1);
        const CPoint m((a.x + b.x) / 2, (a.y + b.y) / 2);
        int trainIndex = -1, carIndex = -1, found = 0;
        if (view.FindCarAtPoint(m, trainIndex, carIndex, true,
                                static_cast<int>(view.PixelsToLayout(40))))
            continue;
        if (!view.FindTrackAtPoint(m, found, true, static_cast<int>(view.PixelsToLayout(4))) ||
            found != track->id)
            continue;
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length > bestLength) {
            best = track;
            bestLength = length;
        }
    }
    return best;
}

wxPoint MiddleOf(const Track& track)
{
    const CPoint a = track.GetEndPoint(0);
    const CPoint b = track.GetEndPoint(1);
    return wxPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// The sample's first object of that kind among the tables and centres.
RRObj* FirstOfKind(int kind)
{
    for (CObj* obj : SampleTracks().GetCtrList().Items())
        if (auto* rr = dynamic_cast<RRObj*>(obj); rr && rr->GetType() == kind)
            return rr;
    return nullptr;
}

// Back to running, with nothing selected and every window of the view closed.
void BackToRunning()
{
    guide::CloseAllButSample();
    CKZMView& view = *guide::SampleView();
    if (ModelessMgr* mgr = view.GetModelessMgr())
        mgr->CloseAll();
    guide::ClickTool(ID_TB_BUILD, kRunTool);
    SampleTracks().DeselectAll();
    view.GetCanvas()->Refresh();
    guide::Settle(300);
}

// The window the right click's Properties... opens, saved as NAME.png: a
// modal one is cancelled, a modeless one is answered.
wxTopLevelWindow* PropertiesAt(const wxPoint& at, const std::string& name)
{
    guide::PopupAnswer answer("Properties...");
    wxTopLevelWindow* window =
        guide::ShootOpened([&] { guide::ClickInView(*guide::SampleView(), at, true); }, name);
    EXPECT_TRUE(answer.Offered()) << "the right click offers Properties...";
    return window;
}

TEST(Guide, layout_chooser)
{
    guide::ShootModal([] { guide::ChooseMenu({"File", "Open Layout..."}); }, "layout-chooser");
}

TEST(Guide, map_view)
{
    CMainFrame& frame = guide::MainWindow();
    wxWindow* pane = frame.GetPaneWindow(ID_PANE_MAP);
    ASSERT_TRUE(pane);
    const bool wasShown = frame.IsPaneShown(pane);
    if (!wasShown)
        ASSERT_TRUE(guide::ChooseMenu({"View", "Map View"}));
    ASSERT_TRUE(guide::WaitUntilShown(*pane));
    guide::Settle(500);
    wxAuiPaneInfo& info = frame.GetAuiManager().GetPane(pane);
    if (info.IsFloating()) {
        guide::SaveGuidePicture(*wxGetTopLevelParent(pane), "map-view");
    } else {
        // The pane with its caption, as the main window shows it.
        wxRect r = info.rect;
        r.SetPosition(frame.ClientToScreen(r.GetPosition()));
        guide::SaveGuidePictureOf(frame, r, "map-view");
    }
    if (!wasShown)
        guide::ChooseMenu({"View", "Map View"});
}

TEST(Guide, track_editing)
{
    CKZMView& view = *guide::SampleView();
    ASSERT_TRUE(guide::ClickTool(ID_TB_BUILD, kEditTrackTool));
    Track* straight = ClearStraight();
    ASSERT_TRUE(straight);
    // The view may take the first click for its focus: the user clicks again.
    for (int tries = 0; tries < 3 && !straight->IsSelected(); ++tries)
        guide::ClickInView(view, MiddleOf(*straight));
    ASSERT_TRUE(straight->IsSelected());
    // Closer, with the tracks beside it, and the pointer off the track, so
    // that its hover mark does not hide the handles.
    const bool fitted = guide::MenuChecked({"View", "Fit to Window"});
    const float zoom = view.GetZoom();
    const CPoint centre = view.GetClientCentre();
    const CPoint a = straight->GetEndPoint(0);
    const CPoint b = straight->GetEndPoint(1);
    CRect around(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    around.InflateRect(around.Width() / 3 + 200, 600);
    view.ZoomToLayoutRect(around, false);
    guide::MovePointerAway();
    guide::Settle(500);
    guide::SaveGuidePictureOf(guide::MainWindow(), view.GetCanvas()->GetScreenRect(),
                              "track-editing");
    if (fitted) {
        guide::ChooseMenu({"View", "Fit to Window"});
    } else {
        view.SetZoom(zoom);
        view.CenterOnLogicalPoint(centre);
    }
    BackToRunning();
}

TEST(Guide, track_properties)
{
    ASSERT_TRUE(guide::ClickTool(ID_TB_BUILD, kEditTrackTool));
    Track* straight = ClearStraight();
    ASSERT_TRUE(straight);
    PropertiesAt(MiddleOf(*straight), "track-properties");
    BackToRunning();
}

TEST(Guide, road_styles)
{
    ASSERT_TRUE(guide::ClickTool(ID_TB_BUILD, kEditTrackTool));
    Track* straight = ClearStraight();
    ASSERT_TRUE(straight);
    guide::PopupAnswer answer("Properties...");
    wxTopLevelWindow* window = guide::WindowOpenedBy(
        [&] { guide::ClickInView(*guide::SampleView(), MiddleOf(*straight), true); });
    ASSERT_TRUE(window);
    // The Style list's last entry opens the road styles.
    wxChoice* style = nullptr;
    for (wxWindow* child : window->GetChildren())
        if (auto* choice = dynamic_cast<wxChoice*>(child);
            choice && choice->FindString("Road Styles...") != wxNOT_FOUND)
            style = choice;
    ASSERT_TRUE(style) << "no Style list offers Road Styles...";
    guide::ShootModal(
        [&] {
            style->SetSelection(style->FindString("Road Styles..."));
            wxCommandEvent chosen(wxEVT_CHOICE, style->GetId());
            chosen.SetEventObject(style);
            chosen.SetInt(style->GetSelection());
            style->GetEventHandler()->ProcessEvent(chosen);
        },
        "road-styles");
    BackToRunning();
}

TEST(Guide, turntable)
{
    RRObj* turntable = FirstOfKind(RRT_TTB);
    ASSERT_TRUE(turntable) << "the sample has no turntable";
    ASSERT_TRUE(guide::ClickTool(ID_TB_BUILD, kEditTrackTool));
    // On the pit's rim, clear of the bridge and the tracks that meet it.
    CRect bounds;
    turntable->GetBounds(bounds);
    const wxPoint centre = Middle(bounds);
    const int reach = bounds.Width() * 707 / 2000;
    PropertiesAt(centre - wxPoint(reach, reach), "turntable");
    BackToRunning();
}

TEST(Guide, scenery_properties)
{
    // The station building.
    ScnObj* building = nullptr;
    for (CObj* obj : SampleTracks().GetScenery().Items())
        if (auto* scn = dynamic_cast<ScnObj*>(obj); scn && scn->GetText() == "Station")
            building = scn;
    ASSERT_TRUE(building) << "the sample has no station building";
    ASSERT_TRUE(guide::ClickTool(ID_TB_BUILD, kEditSceneryTool));
    CRect bounds;
    building->GetBounds(bounds);
    PropertiesAt(Middle(bounds), "scenery-properties");
    BackToRunning();
}

} // namespace GuideLayout
