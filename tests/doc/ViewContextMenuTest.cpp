// The layout view's context menu: which menu what lies under the mouse
// opens with each tool, the items the click adds or takes away, right
// clicks through the view's own mouse handling whose chosen item acts on
// the clicked object, and an item that the main window's menu offers too.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <wx/menu.h>

#include "app/MainFrame.h"
#include "doc/DocCommands.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "scenery/ScnObj.h"
#include "track/RRObjList.h"
#include "track/Tracks.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/DisplayFlags.h"
#include "view/KZMViewDrop.h"
#include "view/ViewCommandServices.h"
#include "view/tools/Tool.h"

using namespace doctest;

namespace {

// Tests which context menu a layout view opens and which items it offers. Some tests ask the view
// directly for a menu position or a built menu. Others send a right click through the view, where
// a replacement chooser records the menu and answers with a preset choice, so no popup waits for a
// user. The chooser, the current tool and the view command services are program-wide state: small
// scope objects install a replacement, keep the previous one and put it back in their destructors.
// Menus are compared by command numbers, not by the ids that wxWidgets uses.
struct MenuItem {
    int command;
    bool enabled;
};

// Answers the popups in place of the user: records the menu and picks the
// item of the command (none when 0).
struct MenuPicker {
    // Installs a chooser that captures this object's address, so the picker must stay where it is
    // until its destructor runs. The lists are cleared on each popup and describe only the latest
    // menu, while the popup count keeps growing.
    MenuPicker()
    {
        previous = SetDropMenuChooser([this](wxWindow&, wxMenu& menu, const wxPoint&) {
            items.clear();
            titles.clear();
            Collect(menu);
            // When no menu opens, the lists still hold the previous one. Only this count tells a
            // new popup from an old record.
            ++shown;
            return pick;
        });
    }
    ~MenuPicker() { SetDropMenuChooser(previous); }
    // Appends without clearing, because it calls itself for submenus and gathers their items into
    // one flat list. A caller that reuses the picker outside a popup has to clear both lists
    // first.
    void Collect(wxMenu& menu)
    {
        for (wxMenuItem* item : menu.GetMenuItems()) {
            if (item->IsSubMenu()) {
                // The label text comes without mnemonic and accelerator, so a title compares equal
                // to plain text such as "Snap".
                titles.push_back(item->GetItemLabelText().ToStdString());
                Collect(*item->GetSubMenu());
            } else if (!item->IsSeparator()) {
                // The menu item carries a UI id, which is turned back into the command number that
                // the tests compare.
                items.push_back({CommandForUiId(item->GetId()), item->IsEnabled()});
            }
        }
    }
    bool Has(int command) const
    {
        return std::any_of(items.begin(), items.end(),
                           [command](const MenuItem& i) { return i.command == command; });
    }
    // An absent command also answers false, like a greyed one. Where the difference matters, ask
    // Has as well.
    bool Enabled(int command) const
    {
        for (const MenuItem& i : items)
            if (i.command == command)
                return i.enabled;
        return false;
    }
    bool HasTitle(const char* title) const
    {
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    std::vector<MenuItem> items;
    std::vector<std::string> titles;
    // This is a UI id, not a command number, so a test converts with UiIdForCommand, and sets it
    // before the click because the chooser runs during the click.
    int pick = 0;
    int shown = 0;
    DropMenuChooser previous;
};

// Stands in for the program's script windows with two values that a test can change at will. They
// are declared before the saved pointer, so they hold their defaults by the time the constructor
// hands this object out as the current services.
struct ScriptCentralOpen : ViewCommandServices {
    ScriptCentralOpen() : previous(SetViewCommandServices(this)) {}
    ~ScriptCentralOpen() override { SetViewCommandServices(previous); }
    ScriptWindowKind FindScriptWindow() override { return kind; }
    bool IsScriptCentralPageUsable() override { return usable; }
    ScriptWindowKind kind = ScriptWindowKind::None;
    bool usable = false;
    ViewCommandServices* previous;
};

// Makes the tool of the given kind current for one block. Nested scopes must end in reverse order,
// or an outer tool would be put back too early.
struct ToolScope {
    explicit ToolScope(ToolKind kind) : previous(SetCurrentTool(FindTool(kind))) {}
    ~ToolScope() { SetCurrentTool(previous); }
    Tool* previous;
};

class ViewContextMenuTest : public ViewTest {
protected:
    void TearDown() override
    {
        // One test lowers this setting to "1". Putting it back here rather than at that test's end
        // also covers a test that stops at a failed assertion.
        GetSettings()[SettingNo::JunctionActions].value = "255";
        ClearObjectClipboard();
        ViewTest::TearDown();
    }
    // The middle junction of the fixture's two tracks.
    static int FirstJxnOfTwoLinks(CKZMView& view)
    {
        // If the first list entry is no Track, the cast gives null and the function answers -1
        // instead of a junction number.
        auto* track = dynamic_cast<Track*>(view.GetLayout()->GetTracks().GetTrackList().GetAt(0));
        return track ? track->GetEndJxn() : -1;
    }
    // Converts through the mapping as it stands now, so zoom and scroll position must be set
    // before the call. The pump afterwards lets queued events run before the caller checks
    // results.
    void RightClick(CKZMView& view, const CPoint& layoutPoint)
    {
        const wxPoint at = view.GetMapping().ToDevice(layoutPoint);
        SendMouse(view, wxEVT_RIGHT_DOWN, at);
        Pump();
    }
};

} // namespace

TEST_F(ViewContextMenuTest, TheHitKindAndTheToolChooseTheMenu)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    Tracks& tracks = view->GetLayout()->GetTracks();
    // NewCtr gives a position in the list, while the menu choice takes the object's id, so the id
    // is read from the new object.
    const int circle = tracks.GetCtrList().GetAt(tracks.NewCtr(3000, 1200, 300))->id;
    const int table = tracks.GetCtrList().GetAt(tracks.NewTurntable(3800, 1200, 300, 0))->id;
    ScriptCentralOpen scripts;
    struct Case {
        const char* what;
        ToolKind tool;
        int kind;
        int number;
        ScriptWindowKind window;
        bool usablePage;
        int position;
    };
    using W = ScriptWindowKind;
    // Tool, hit and script window decide together. Track 1 gives menu 4 with the edit tool but 9
    // with the run tool. A switch gives 13 with a script editor open, yet with Script Central only
    // on a usable page, otherwise 2. The turntable gives 3 even when hit as a circle, where a
    // guide circle gives 1 with the run tool.
    const Case cases[] = {
        {"switch", ToolKind::Edit, HIT_JXN, 1, W::None, false, 2},
        {"switch with a script editor open", ToolKind::Run, HIT_JXN, 1, W::ScriptEditor, false, 13},
        {"switch with Script Central on a usable page", ToolKind::Edit, HIT_JXN, 1,
         W::ScriptCentral, true, 13},
        {"switch with Script Central on another page", ToolKind::Edit, HIT_JXN, 1, W::ScriptCentral,
         false, 2},
        {"track", ToolKind::Edit, HIT_TRACK, 1, W::None, false, 4},
        {"track with the run tool", ToolKind::Run, HIT_TRACK, 1, W::None, false, 9},
        {"guide circle", ToolKind::Edit, HIT_CIRCLE, circle, W::None, false, 5},
        {"guide circle with the run tool", ToolKind::Run, HIT_CENTRE, circle, W::None, false, 1},
        {"turntable hit as a circle", ToolKind::Run, HIT_CIRCLE, table, W::None, false, 3},
        {"turntable", ToolKind::Edit, 16, table, W::None, false, 3},
        {"scenery with the scenery tool", ToolKind::Scenery, HIT_SCENERY, 1, W::None, false, 18},
        {"scenery with another tool", ToolKind::Edit, HIT_SCENERY, 1, W::None, false, 1},
        {"transfer table", ToolKind::Run, HIT_XFT_PIT, 1, W::None, false, 19},
        {"nothing", ToolKind::Edit, 0, -1, W::None, false, 1},
        {"a station", ToolKind::Edit, HIT_STATION, 1, W::None, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scope ends with each pass, and both script values are rewritten below, so no case
        // inherits state from the one before.
        ToolScope tool(c.tool);
        scripts.kind = c.window;
        scripts.usable = c.usablePage;
        EXPECT_EQ(view->ChooseContextMenu(c.kind, c.number), c.position);
    }
}

TEST_F(ViewContextMenuTest, TheClickAdjustsTheMenusItems)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    MenuPicker picker;
    // Builds the menu without opening it, so the chooser takes no part and the lists are cleared
    // here. If no menu is built they stay empty and every Has answers false.
    auto commandsOf = [&](int position, int number) {
        std::unique_ptr<wxMenu> menu = view->MakeContextMenu(position, number);
        picker.items.clear();
        picker.titles.clear();
        if (menu)
            picker.Collect(*menu);
    };
    {
        // Edit tool with the grid: "Lock Grid", "Select By Location", the snaps.
        ToolScope tool(ToolKind::Edit);
        view->displayFlags |= VF_GRID;
        commandsOf(1, -1);
        EXPECT_TRUE(picker.Has(213));
        EXPECT_TRUE(picker.Has(40742));
        EXPECT_TRUE(picker.HasTitle("Snap"));
        EXPECT_TRUE(picker.Has(33080));
        // Paste waits for model objects on the clipboard.
        EXPECT_FALSE(picker.Enabled(57637));
        // Lock Grid is only for the layout menu.
        commandsOf(4, 1);
        EXPECT_FALSE(picker.Has(213));
        // Also the reference for the later check that this item goes away once junction actions
        // are switched off.
        EXPECT_TRUE(picker.Has(33531));
        // The same menu is built again with only the grid flag changed, which ties command 213 to
        // the grid.
        view->displayFlags &= ~VF_GRID;
        commandsOf(1, -1);
        EXPECT_FALSE(picker.Has(213));
    }
    {
        ToolScope tool(ToolKind::Run);
        // The grid is switched on again so that the missing 213 below is due to the run tool and
        // not to a missing grid.
        view->displayFlags |= VF_GRID;
        commandsOf(1, -1);
        EXPECT_FALSE(picker.Has(213));
        EXPECT_FALSE(picker.Has(40742));
        EXPECT_FALSE(picker.HasTitle("Snap"));
        // The switch menu has no "Action..." with the run tool.
        commandsOf(2, 1);
        EXPECT_TRUE(picker.Has(189));
        EXPECT_FALSE(picker.Has(33528));
    }
    {
        ToolScope tool(ToolKind::Edit);
        // Shows the item present before the setting changes, so that its absence afterwards can be
        // put down to the setting.
        commandsOf(2, 1);
        EXPECT_TRUE(picker.Has(33528));
        // Junction actions switched off: no "Action...", no "Create Action Here".
        GetSettings()[SettingNo::JunctionActions].value = "1";
        commandsOf(2, 1);
        EXPECT_FALSE(picker.Has(33528));
        commandsOf(4, 1);
        EXPECT_FALSE(picker.Has(33531));
        // A junction of two tracks cannot be thrown by a script.
        commandsOf(13, FirstJxnOfTwoLinks(*view));
        EXPECT_FALSE(picker.Enabled(33004));
        EXPECT_FALSE(picker.Enabled(33005));
        EXPECT_TRUE(picker.Has(33003));
    }
    // A layout without operations data offers no waybill for a car.
    ASSERT_FALSE(view->GetLayout()->HasAdvOps());
    // The tool scopes above have ended, so this menu is built with the tool that was current
    // before them.
    commandsOf(0, -1);
    EXPECT_TRUE(picker.Has(33604));
    EXPECT_FALSE(picker.Has(33637));
}

TEST_F(ViewContextMenuTest, ScenerySelectsTheObjectAndOffersItsOwnItems)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    Tracks& tracks = view->GetLayout()->GetTracks();
    const int rect =
        tracks.GetScenery().GetAt(tracks.NewScnObj(CRect(2000, 1000, 2600, 1400), 1))->id;
    // The line runs from x 3000 to 3800 at y 300, so the context point (3400, 300) used below is
    // the middle of its only segment.
    const int poly =
        tracks.GetScenery().GetAt(tracks.NewPolyObj(CPoint(3000, 300), CPoint(3800, 300)))->id;
    MenuPicker picker;
    ToolScope tool(ToolKind::Scenery);
    // The menu is built directly, without a mouse event through the view, so the tool is given its
    // view by hand.
    GetCurrentTool().SetView(view);

    std::unique_ptr<wxMenu> menu = view->MakeContextMenu(18, rect);
    ASSERT_NE(menu, nullptr);
    picker.Collect(*menu);
    // Building the scenery menu has a side effect: it selects the object that was clicked.
    EXPECT_TRUE(tracks.FindScnObj(rect)->IsSelected());
    EXPECT_TRUE(picker.Has(33106));
    EXPECT_TRUE(picker.Has(33132));
    EXPECT_FALSE(picker.HasTitle("Smoothing"));

    // An open polyline clicked on its segment: delete that segment, close it.
    view->contextPoint = CPoint(3400, 300);
    picker.items.clear();
    picker.titles.clear();
    // The assignment frees the first menu. The picker holds copies of numbers and titles, not
    // pointers into it.
    menu = view->MakeContextMenu(18, poly);
    picker.Collect(*menu);
    EXPECT_TRUE(tracks.FindScnObj(poly)->IsSelected());
    // The click replaces the selection instead of adding to it.
    EXPECT_FALSE(tracks.FindScnObj(rect)->IsSelected());
    EXPECT_TRUE(picker.Has(207));
    EXPECT_TRUE(picker.Has(209));
    EXPECT_EQ(view->contextSegment, 1);
    EXPECT_FALSE(picker.Has(33106));
}

TEST_F(ViewContextMenuTest, RightClicksOpenTheMenuOfWhatLiesUnderTheMouse)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    // At this zoom a pixel covers 4 layout units, so from the layout's origin (500, 100) lies 125
    // by 25 pixels away and (3000, 2000) lies 750 by 500.
    view->SetZoom(0.25f);
    view->ScrollToPixels(wxPoint(0, 0));
    Pump();
    MenuPicker picker;
    ToolScope tool(ToolKind::Edit);
    Track* track = view->GetLayout()->GetTracks().FindTrack(
        view->GetLayout()->GetTracks().GetTrackList().GetAt(0)->id);
    ASSERT_NE(track, nullptr);

    // On the first track: the track menu; "Hide Track" hides it.
    picker.pick = UiIdForCommand(197);
    RightClick(*view, CPoint(500, 100));
    ASSERT_EQ(picker.shown, 1);
    EXPECT_TRUE(picker.Has(195));
    EXPECT_TRUE(picker.Has(32974));
    EXPECT_EQ(GetCurrentTool().hoverKind, HIT_TRACK);
    EXPECT_EQ(view->contextPoint, CPoint(500, 100));
    // Shows that the picked command ran and acted on the clicked track, not merely that the menu
    // offered it.
    EXPECT_TRUE(view->GetLayout()->GetTracks().FindTrack(track->id)->IsHidden());

    // On empty ground: the layout menu.
    picker.pick = 0;
    RightClick(*view, CPoint(3000, 2000));
    ASSERT_EQ(picker.shown, 2);
    EXPECT_TRUE(picker.Has(185));
    EXPECT_TRUE(picker.HasTitle("Zoom"));
    EXPECT_FALSE(picker.Has(195));

    // While a drag runs nothing opens.
    struct Dragging : Tool {
        // A tool that counts as pressed from the start imitates a running drag. It is declared
        // after the tool scope, so it is destroyed first and hands the edit tool back before that
        // scope ends.
        Dragging() : Tool(ToolKind::Edit), previous(SetCurrentTool(this)) { m_pressed = true; }
        ~Dragging() override { SetCurrentTool(previous); }
        Tool* previous;
    } dragging;
    // This point opened a menu earlier in the test, so the unchanged count of 2 comes from the
    // pressed tool.
    RightClick(*view, CPoint(500, 100));
    EXPECT_EQ(picker.shown, 2);
}

TEST_F(ViewContextMenuTest, ARightClickOnACarSelectsItAndOpensTheCarMenu)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    Trains& trains = view->GetLayout()->GetTrains();
    ASSERT_GT(trains.GetCount(), 1);
    view->SetZoom(0.5f);
    // Depends on the zoom set just above: at half a pixel per unit, 30 pixels make 60 layout
    // units.
    const int tolerance = static_cast<int>(view->PixelsToLayout(30));
    // A car that the hit test finds as itself.
    CPoint at;
    int trainIndex = -1;
    int carIndex = -1;
    // Both loops stop once trainIndex is set, which leaves the centre of the found car in the
    // point that is clicked later.
    for (int t = 0; t < trains.GetCount() && trainIndex < 0; ++t) {
        Train* train = trains.GetTrainAt(t);
        for (int c = 0; train && c < train->GetCarCount() && trainIndex < 0; ++c) {
            at = train->GetCar(c)->GetCarOutline().centre;
            int ti = -1;
            int ci = -1;
            // Within the tolerance a neighbouring car may be found instead, so a car counts only
            // if the hit test returns its own train and car index.
            if (view->FindCarAtPoint(at, ti, ci, true, tolerance) && ti == t && ci == c) {
                trainIndex = t;
                carIndex = c;
            }
        }
    }
    ASSERT_GE(trainIndex, 0);
    // Selects a different train first, so that the selection checked later must come from the
    // click. Train 0 gives way to 1 and any other to 0, which is why the sample needs at least two
    // trains.
    trains.SelectTrainByIndex(trainIndex == 0 ? 1 : 0, true);
    view->CenterOnLogicalPoint(at);
    Pump();
    MenuPicker picker;
    ToolScope tool(ToolKind::Scenery);
    RightClick(*view, at);
    ASSERT_EQ(picker.shown, 1);
    EXPECT_TRUE(picker.Has(33600));
    ASSERT_EQ(trains.GetSelectedTrain(), trains.GetTrainAt(trainIndex));
    EXPECT_EQ(trains.GetSelectedCar(), trains.GetTrainAt(trainIndex)->GetCar(carIndex));

    // With trains hidden the car is not hit.
    view->displayFlags &= ~VF_TRAINS;
    // A menu still opens at the same point, but it is no longer the car's.
    RightClick(*view, at);
    ASSERT_EQ(picker.shown, 2);
    EXPECT_FALSE(picker.Has(33600));
}

// "Stop All Trains" of the Train menu and of the layout menu are one
// command: both are offered exactly while some open layout's train runs or
// is told to.
TEST_F(ViewContextMenuTest, StopAllTrainsIsOfferedAlikeByTheTrainMenuAndTheLayoutMenu)
{
    // A copy under its own path gives a second document beside the sample, so that two layouts are
    // open at once.
    const fs::path other = dir.Path() / "Other.kzm";
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", other);
    CKZMDoc* otherDoc = Open(other);
    ASSERT_NE(otherDoc, nullptr);
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    view->Activate(true);
    Pump();
    Trains& here = view->GetLayout()->GetTrains();
    Trains& there = otherDoc->GetLayout().GetTrains();
    ASSERT_GT(here.GetCount(), 0);
    ASSERT_GT(there.GetCount(), 0);
    here.StopAll(true);
    there.StopAll(true);
    const CRect visible = view->GetVisibleRect();
    // A point 20 units inside the visible corner, meant as empty ground. The check for command 185
    // below fails if some other menu opens there.
    const CPoint ground(visible.left + 20, visible.top + 20);

    CMainFrame& frame = *GetKZMApp()->MainFrame();
    wxMenuBar* bar = frame.GetMenuBar();
    // Nobody opens the menu bar here, so the update that sets the item's state is called by hand
    // before the state is read. A missing item counts as not offered.
    const auto trainMenuOffers = [&] {
        frame.DoMenuUpdates(bar->GetMenu(bar->FindMenu("Train")));
        const int id = bar->FindMenuItem("Train", "Stop All Trains");
        wxMenuItem* item = id == wxNOT_FOUND ? nullptr : bar->FindItem(id);
        return item && item->IsEnabled();
    };
    MenuPicker picker;
    ToolScope tool(ToolKind::Run);
    const auto layoutMenuOffers = [&] {
        const int shown = picker.shown;
        RightClick(*view, ground);
        // Asking for exactly one more popup keeps the record of an earlier click from passing as
        // the answer.
        return picker.shown == shown + 1 && picker.Has(185) && picker.Enabled(185);
    };

    struct Case {
        const char* state;
        Train* train; // the one train not at rest; null: none
        double desired;
        double speed;
        bool offered;
    };
    // Either speed alone is enough: 30 desired at speed 0 offers the command, and so does 0
    // desired at speed 30. The last case moves a train of the other document while the click stays
    // in this view.
    const Case cases[] = {
        {"every train at rest", nullptr, 0, 0, false},
        {"a train here told to run", here.GetTrainAt(0), 30, 0, true},
        {"a train here still rolling to a stop", here.GetTrainAt(0), 0, 30, true},
        {"a train of the other layout running", there.GetTrainAt(0), 30, 30, true},
    };
    for (const Case& c : cases) {
        // Both layouts are stopped before each case, or the train set moving by the previous case
        // would still count.
        here.StopAll(true);
        there.StopAll(true);
        if (c.train) {
            c.train->SetDesiredSpeed(c.desired);
            c.train->SetSpeed(c.speed);
        }
        EXPECT_EQ(trainMenuOffers(), c.offered) << c.state;
        EXPECT_EQ(layoutMenuOffers(), c.offered) << c.state;
    }
    here.StopAll(true);
    there.StopAll(true);
}
