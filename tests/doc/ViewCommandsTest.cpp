// The layout view's own commands driven through the real view: their
// enabling and check rules in one table, the display flags and what they
// rebuild, the hover track's marks with undo, the horn, and the script
// insert commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "scenery/RoadStyle.h"
#include "track/Jxn.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/TaskMgr.h"
#include "view/DisplayFlags.h"
#include "view/ViewCommandServices.h"
#include "view/tools/Tool.h"

using namespace doctest;

namespace {

// Takes the place of the view's command services while it lives and puts the former ones back when
// it goes, so nested instances must end in reverse order. Inserted texts are kept in the order
// they came.
struct ScriptWindow : ViewCommandServices {
    ScriptWindow() : previous(SetViewCommandServices(this)) {}
    ~ScriptWindow() override { SetViewCommandServices(previous); }
    ScriptWindowKind FindScriptWindow() override { return kind; }
    void InsertScriptText(ScriptWindowKind, const CString& text) override
    {
        inserted.push_back(text);
    }
    // What the view is told about an open script window; a test sets it to None to act as if there
    // were none.
    ScriptWindowKind kind = ScriptWindowKind::JxnAction;
    std::vector<CString> inserted;
    ViewCommandServices* previous;
};

// Makes a tool current for the scope and points its hover object.
struct HoverOn {
    // The initialiser list switches the tool before the body runs, so GetCurrentTool() already
    // gives the new one here.
    HoverOn(CKZMView& view, ToolKind kind, int number, int hitKind)
        : previous(SetCurrentTool(FindTool(kind)))
    {
        Tool& tool = GetCurrentTool();
        tool.SetView(&view);
        tool.hoverNumber = number;
        tool.hoverKind = hitKind;
    }
    // The hover object is cleared while the tool is still current. After the switch back
    // GetCurrentTool() would give the former tool, and this one would keep a stale hover number
    // for its next user.
    ~HoverOn()
    {
        GetCurrentTool().hoverNumber = -1;
        GetCurrentTool().hoverKind = 0;
        SetCurrentTool(previous);
    }
    Tool* previous;
};

class ViewCommandsTest : public ViewTest {
protected:
    void TearDown() override
    {
        // The table of enable rules turns both settings on. They are turned off here rather than
        // in the test body, because a failed ASSERT leaves the body early while TearDown still
        // runs.
        GetSettings().SetBool(SettingNo::ZoomOnDrag, false);
        GetSettings().SetBool(SettingNo::LockGridDrag, false);
        ViewTest::TearDown();
    }
    static Track* FirstTrack(CKZMView& view)
    {
        return dynamic_cast<Track*>(view.GetLayout()->GetTracks().GetTrackList().GetAt(0));
    }
};

} // namespace

// All cases share one view and run in table order. Display flags and settings changed by one case
// stay for the next; only the track's hidden mark, its label and the fit mode are reset after
// each.
TEST_F(ViewCommandsTest, EnableAndCheckRulesFollowTheViewAndTheHoverObject)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    Layout& layout = *view->GetLayout();
    Tracks& tracks = layout.GetTracks();
    Track* first = FirstTrack(*view);
    ASSERT_NE(first, nullptr);
    // The middle junction gets a third track: a switch.
    const int spur = tracks.GetJxnList().GetAt(tracks.NewJxn(900, 700, 0))->id;
    tracks.NewTrack(first->GetEndJxn(), spur, false);
    // The links are rebuilt after the new track is in, before any case asks which junction is a
    // switch.
    tracks.RebuildAllJxnLinks();
    const int middle = first->GetEndJxn();
    if (!tracks.GetRoadStyles().HasStyles())
        tracks.GetRoadStyles().AddStyle(RoadStyle());
    // The track's other end, which got no third track: the junction on which "throw" must be
    // disabled.
    const int end = first->GetStartJxn();

    // One row: the command, the tool and hover object it is asked under, and the state expected.
    // Hover number -1 with kind 0 means that nothing is under the pointer.
    struct Case {
        const char* what;
        int id;
        ToolKind tool;
        int hoverNumber;
        int hoverKind;
        // Runs once the hover object is set and just before the command's state is asked.
        std::function<void()> setUp;
        bool enabled;
        bool checked;
    };
    auto nothing = [] {};
    const Case cases[] = {
        {"zoom in always", 32780, ToolKind::Run, -1, 0, nothing, true, false},
        {"fit checked in fit mode", 32842, ToolKind::Run, -1, 0, [view] { view->fit = true; }, true,
         true},
        {"zoom on drag needs edit or track tool", 33051, ToolKind::Run, -1, 0, nothing, false,
         false},
        {"zoom on drag with the edit tool", 33051, ToolKind::Edit, -1, 0,
         [] { GetSettings().SetBool(SettingNo::ZoomOnDrag, true); }, true, true},
        {"zoom to needs a car", 33254, ToolKind::Run, -1, 0, nothing, false, false},
        {"grid checked by 0x1", 219, ToolKind::Run, -1, 0, [view] { view->displayFlags |= 1; },
         true, true},
        {"reset car IDs needs them shown", 33599, ToolKind::Run, -1, 0,
         [view] { view->displayFlags &= ~VF_CAR_IDS; }, false, false},
        {"lock grid needs the grid", 213, ToolKind::Edit, -1, 0,
         [view] { view->displayFlags &= ~VF_GRID; }, false, false},
        {"lock grid with the grid", 213, ToolKind::Edit, -1, 0,
         [view] {
             // The case before cleared the grid bit, so it is set again here to enable the
             // command; the setting is what the check mark has to show.
             view->displayFlags |= VF_GRID;
             GetSettings().SetBool(SettingNo::LockGridDrag, true);
         },
         true, true},
        {"throw needs a switch", 189, ToolKind::Edit, end, HIT_JXN, nothing, false, false},
        {"throw on a switch", 189, ToolKind::Edit, middle, HIT_JXN, nothing, true, false},
        {"grow roadbed needs a hover track", 33172, ToolKind::Edit, middle, HIT_JXN, nothing, false,
         false},
        {"grow roadbed on a track", 33172, ToolKind::Edit, first->id, HIT_TRACK, nothing, true,
         false},
        {"hide checked by the hover track", 197, ToolKind::Edit, first->id, HIT_TRACK,
         [first] { first->SetHidden(true); }, true, true},
        {"tunnel unchecked", 32907, ToolKind::Edit, first->id, HIT_TRACK, nothing, true, false},
        {"label command needs a label", 33751, ToolKind::Edit, first->id, HIT_TRACK, nothing, false,
         true},
        {"label shown", 33751, ToolKind::Edit, first->id, HIT_TRACK,
         [first] { first->SetTag("Yard"); }, true, true},
        {"link layout on a spur", 32967, ToolKind::Edit, first->id, HIT_TRACK, nothing, true,
         false},
        {"all retouchable needs an untouchable track", 32926, ToolKind::Edit, -1, 0, nothing, false,
         false},
        {"auto-follow needs a train", 140, ToolKind::Run, -1, 0, nothing, false, true},
        {"scripted needs a script", 32855, ToolKind::Run, -1, 0, nothing, false, false},
        {"ties need a road style", 33507, ToolKind::Run, -1, 0,
         [view] { view->displayFlags |= VF_TIES; }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HoverOn hover(*view, c.tool, c.hoverNumber, c.hoverKind);
        c.setUp();
        const CommandUi ui = UpdateCommand(*view, c.id);
        EXPECT_EQ(ui.enabled, c.enabled);
        EXPECT_EQ(ui.checked, c.checked);
        // Keeps one case's marks from reaching the next: without this the track hidden for "hide
        // checked by the hover track" would stay hidden for every later row.
        first->SetHidden(false);
        first->SetTag("");
        view->fit = false;
    }
}

// Each flag is toggled twice from a newly built cache, so that switching on and switching off are
// both checked, whatever state the view opened with.
TEST_F(ViewCommandsTest, DisplayFlagsToggleAndOnlyTheStaticOnesRebuildTheCache)
{
    CKZMView* view = OpenView(2400, 1200);
    ASSERT_NE(view, nullptr);
    // The refresh the commands ask of the main window would build the cache again.
    struct MainCommands : Recorder {
        // Only notes the command, so a cache dropped by a toggle is still missing when the loop
        // looks at it. The list is also searched at the end of the test.
        void SendMainCommand(int id) override { sent.push_back(id); }
        std::vector<int> sent;
    } recorder;
    CKZMDoc& doc = *view->GetKZMDoc();
    RoadStyleMgr& styles = view->GetLayout()->GetTracks().GetRoadStyles();
    // A style must exist: the ties command is tried below, and the track line checks read style 0.
    if (!styles.HasStyles())
        styles.AddStyle(RoadStyle());
    struct Case {
        int id;
        uint32_t bit;
        // Whether the toggle must drop the cache; the document must become modified in just the
        // same cases. Only the trains row expects neither.
        bool rebuilds;
    };
    const Case cases[] = {
        {219, VF_GRID, true},           {218, VF_TRACK_LINES, true},    {217, VF_BACKGROUND, true},
        {33088, VF_RAILS, true},        {32835, VF_NUMBERS, true},      {33507, VF_TIES, true},
        {33508, VF_ROADBED, true},      {33605, VF_TRACK_LABELS, true}, {33064, VF_TRAINS, false},
        {33569, VF_SCENERY_GRID, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The second pass undoes the first: a grid that was shown is hidden after pass 0 and shown
        // again after pass 1, so the flags leave the loop as they entered it.
        for (int pass = 0; pass < 2; ++pass) {
            // Built again for every pass, since the toggle before may have dropped it. Otherwise
            // the trains row would find the null left by the track labels row and fail, and the
            // other rows would pass without having dropped anything.
            ASSERT_TRUE(view->ResetPlateSys());
            doc.Modify(false);
            const bool was = (view->displayFlags & c.bit) != 0;
            RunCommand(*view, c.id);
            EXPECT_NE((view->displayFlags & c.bit) != 0, was);
            EXPECT_EQ(UpdateCommand(*view, c.id).checked, !was);
            // A null plate system is the sign of a dropped cache.
            EXPECT_EQ(view->GetPlateSys() == nullptr, c.rebuilds);
            EXPECT_EQ(doc.IsModified(), c.rebuilds);
        }
    }
    // Track lines and rails are written into the first road style.
    view->displayFlags |= VF_TRACK_LINES;
    // The bit was just set, so the first run clears it and writes 0 into the style, and the second
    // sets it and writes 1.
    RunCommand(*view, 218);
    EXPECT_EQ(styles.GetStyle(0).showtr, 0);
    RunCommand(*view, 218);
    EXPECT_EQ(styles.GetStyle(0).showtr, 1);

    // The layers: foreground and background apart.
    const bool fg = view->IsSceneryLayerShown(true);
    const bool bg = view->IsSceneryLayerShown(false);
    // Each command must flip its own layer and leave the other, so both are read after the first
    // one: the foreground is now !fg, the background still bg.
    RunCommand(*view, 33133);
    EXPECT_EQ(view->IsSceneryLayerShown(true), !fg);
    EXPECT_EQ(view->IsSceneryLayerShown(false), bg);
    RunCommand(*view, 33134);
    EXPECT_EQ(view->IsSceneryLayerShown(false), !bg);
    EXPECT_EQ(UpdateCommand(*view, 33134).checked, !bg);
    // The scenery grid asked for the scenery tool first.
    EXPECT_NE(std::find(recorder.sent.begin(), recorder.sent.end(), 33121), recorder.sent.end());
}

TEST_F(ViewCommandsTest, TrackMarksChangeTheHoverTrackAsOneUndoStep)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    Track* track = FirstTrack(*view);
    ASSERT_NE(track, nullptr);
    HoverOn hover(*view, ToolKind::Edit, track->id, HIT_TRACK);
    struct Case {
        int id;
        std::function<bool(const Track&)> marked;
    };
    const Case cases[] = {
        {197, [](const Track& t) { return t.IsHidden(); }},
        {32907, [](const Track& t) { return t.IsTunnel(); }},
        {32914, [](const Track& t) { return t.IsUntouchable(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RunCommand(*view, c.id);
        // Looked up by number after the command, and again after undo and redo, so that the check
        // is made on the track the layout holds at that moment.
        Track* now = view->GetLayout()->GetTracks().FindTrack(track->id);
        ASSERT_NE(now, nullptr);
        EXPECT_TRUE(c.marked(*now));
        EXPECT_TRUE(UpdateCommand(*view, c.id).checked);
        // A single undo must take the mark off, which shows that the command made one step. The
        // redo then leaves the mark on, and the untouchable mark of the last row is what "All
        // Retouchable" needs after the loop.
        ASSERT_TRUE(doc.UndoTask());
        now = view->GetLayout()->GetTracks().FindTrack(track->id);
        EXPECT_FALSE(c.marked(*now));
        ASSERT_TRUE(doc.RedoTask());
        EXPECT_TRUE(c.marked(*view->GetLayout()->GetTracks().FindTrack(track->id)));
    }
    // Untouchable tracks make "All Retouchable" available; it clears them all.
    EXPECT_TRUE(UpdateCommand(*view, 32926).enabled);
    RunCommand(*view, 32926);
    EXPECT_FALSE(view->GetLayout()->GetTracks().FindTrack(track->id)->IsUntouchable());
    EXPECT_FALSE(UpdateCommand(*view, 32926).enabled);
}

TEST_F(ViewCommandsTest, HornKindsAndFollowingActOnTheSelectedTrain)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    Trains& trains = view->GetLayout()->GetTrains();
    ASSERT_GT(trains.GetCount(), 0);
    trains.SelectTrainByIndex(0, true);
    Train* train = trains.GetSelectedTrain();
    ASSERT_NE(train, nullptr);
    // A path is set first so that the test can see it go: choosing a horn kind must clear it.
    train->SetHornPath("whistle.wav");
    RunCommand(*view, 232);
    EXPECT_EQ(train->GetHornType(), 2);
    EXPECT_TRUE(train->GetHornPath().IsEmpty());
    EXPECT_TRUE(view->GetKZMDoc()->IsModified());

    // Following the selected car is offered only while auto-follow is on.
    view->autoFollow = true;
    view->followSelectedCar = false;
    EXPECT_TRUE(UpdateCommand(*view, 141).enabled);
    // The command flips the view's flag and stores the result in the settings: on to off here, and
    // back on with the second run below. With it off, command 141 must be disabled although
    // followSelectedCar itself was not touched.
    RunCommand(*view, 140);
    EXPECT_FALSE(view->autoFollow);
    EXPECT_FALSE(GetSettings().GetBool(SettingNo::AutoFollow));
    EXPECT_FALSE(UpdateCommand(*view, 141).enabled);
    RunCommand(*view, 140);
    EXPECT_TRUE(GetSettings().GetBool(SettingNo::AutoFollow));
    // "Zoom To" goes to the selected train's car.
    EXPECT_TRUE(UpdateCommand(*view, 33254).enabled);
}

TEST_F(ViewCommandsTest, InsertCommandsWriteIntoTheOpenScriptWindowOnly)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    const int jxn = FirstTrack(*view)->GetEndJxn();
    // The first two commands below write the number of this junction; the other two insert fixed
    // text.
    HoverOn hover(*view, ToolKind::Edit, jxn, HIT_JXN);
    ScriptWindow window;
    RunCommand(*view, 33003);
    RunCommand(*view, 33004);
    RunCommand(*view, 33142);
    RunCommand(*view, 33143);
    // An ASSERT, because the checks below index into the list. For junction 7 the first two texts
    // would be "J7 " and "throw 7 0" with a line end.
    ASSERT_EQ(window.inserted.size(), 4u);
    CString name;
    name.Format("J%d ", jxn);
    EXPECT_EQ(window.inserted[0], name);
    CString thrown;
    thrown.Format("throw %d 0\r\n", jxn);
    EXPECT_EQ(window.inserted[1], thrown);
    EXPECT_EQ(window.inserted[2], CString("(0 0 0) "));
    EXPECT_EQ(window.inserted[3], CString("(0 0 0 r) "));
    // With no script window to write to, the command must insert nothing, so the count stays at
    // four.
    window.kind = ScriptWindowKind::None;
    RunCommand(*view, 33003);
    EXPECT_EQ(window.inserted.size(), 4u);
}

TEST_F(ViewCommandsTest, ZoomOnPointFillsTheWindowWithTheSquareAroundIt)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    // Starts from a zoom unlike either result, so that both calls of ZoomOnPoint have something to
    // change.
    view->SetZoom(0.05f);
    Pump();
    const CPoint at(2400, 1200);
    const wxSize client = view->GetClientPixels();
    view->ZoomOnPoint(at);
    Pump();
    // A 2200-unit square fills the window's height.
    EXPECT_NEAR(view->GetZoom(), static_cast<float>(client.y) / 2200.0f, 1e-4);
    const CPoint centre = view->GetClientCentre();
    // The view is placed by whole pixels, and one pixel covers several units: in a window 600
    // pixels high the zoom is 600 / 2200, about 0.27, or some 3.7 units to the pixel. Hence the
    // tolerance of 10.
    EXPECT_NEAR(centre.x, at.x, 10);
    EXPECT_NEAR(centre.y, at.y, 10);
    // With "ZoomFactorEx" the zoom is that many thousandths.
    GetSettings()[SettingNo::ZoomFactorEx].value = "250";
    view->ZoomOnPoint(at);
    // Put back at once, as this fixture's own TearDown resets only two other settings; 250 would
    // otherwise go on overriding the computed zoom.
    GetSettings()[SettingNo::ZoomFactorEx].value = "0";
    EXPECT_NEAR(view->GetZoom(), 0.25f, 1e-4);
}

// Marks that the layout file keeps: each change leaves the document
// modified, so that closing asks to save it.
TEST_F(ViewCommandsTest, MarksSavedWithTheLayoutLeaveTheDocumentModified)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    Tracks& tracks = view->GetLayout()->GetTracks();
    Track* track = FirstTrack(*view);
    ASSERT_NE(track, nullptr);
    // A turntable with its bridge track across it.
    const int west = tracks.GetJxnList().GetAt(tracks.NewJxn(2700, 1200, 0))->id;
    const int east = tracks.GetJxnList().GetAt(tracks.NewJxn(3300, 1200, 0))->id;
    // The New functions return a place in their list, so the object is fetched from there and its
    // id kept, which is what the other calls take. The junctions at 2700 and 3300 lie 300 to
    // either side of the table's centre at 3000, so the bridge spans it.
    const int bridge = tracks.GetTrackList().GetAt(tracks.NewTrack(west, east, false))->id;
    const int table = tracks.GetCtrList().GetAt(tracks.NewTurntable(3000, 1200, 300, bridge))->id;
    struct Case {
        int id;
        int hoverNumber;
        int hoverKind;
        std::function<bool()> changed;
    };
    const Case cases[] = {
        {32926, -1, 0, [track] { return !track->IsUntouchable(); }},
        {33751, track->id, HIT_TRACK, [track] { return (track->flags & RRF_HIDE_LABEL) != 0; }},
        {33159, table, 16,
         [&tracks, table] {
             // Fetched anew on each call; if the number leads to no turntable the cast gives null
             // and the case fails instead of crashing.
             const auto* t = dynamic_cast<const Turntable*>(tracks.FindCtr(table));
             return t && t->IsBridgeHidden();
         }},
    };
    // What the first two rows need: "All Retouchable" is enabled only with an untouchable track,
    // and the label command only with a label.
    track->SetUntouchable(true);
    track->SetTag("Yard");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HoverOn hover(*view, ToolKind::Edit, c.hoverNumber, c.hoverKind);
        // Building the turntable and marking the track may have modified the document already, so
        // the state is cleared and only the command can set it.
        doc.Modify(false);
        RunCommand(*view, c.id);
        EXPECT_TRUE(c.changed());
        EXPECT_TRUE(doc.IsModified());
    }
}

// "Object Properties" opens the dialog of the hover object's own type: a
// junction is looked up as a junction, not as a track of its number.
TEST_F(ViewCommandsTest, ObjectPropertiesOpenTheDialogOfTheHoverObjectsType)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    Tracks& tracks = view->GetLayout()->GetTracks();
    const int circle = tracks.GetCtrList().GetAt(tracks.NewCtr(3000, 1200, 300))->id;
    const int jxn = FirstTrack(*view)->GetEndJxn();
    // Notes the object and the dialog asked for instead of opening one, and gives the former
    // services back at the end of the test.
    struct Dialogs : ViewCommandServices {
        Dialogs() : previous(SetViewCommandServices(this)) {}
        ~Dialogs() override { SetViewCommandServices(previous); }
        void OpenObjectProperties(CKZMView&, RRObj& obj, ObjectPropsDialog d) override
        {
            type = obj.type;
            number = obj.id;
            dialog = d;
        }
        int type = 0;
        int number = 0;
        ObjectPropsDialog dialog = ObjectPropsDialog::Track;
        ViewCommandServices* previous;
    } dialogs;
    struct Case {
        int number;
        int kind;
        int type;
        ObjectPropsDialog dialog;
    };
    // The junction and the track both expect the Track dialog, so the dialog alone cannot tell
    // them apart. The object's type does: 3 for the junction, 1 for a track that happens to have
    // the same number.
    const Case cases[] = {
        {jxn, HIT_JXN, 3, ObjectPropsDialog::Track},
        {FirstTrack(*view)->id, HIT_TRACK, 1, ObjectPropsDialog::Track},
        {circle, HIT_CIRCLE, 4, ObjectPropsDialog::TrackObject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // No row expects type 0, so a command that opens nothing fails here instead of passing on
        // what the row before left.
        dialogs.type = 0;
        HoverOn hover(*view, ToolKind::Edit, c.number, c.kind);
        RunCommand(*view, 32974);
        EXPECT_EQ(dialogs.type, c.type);
        EXPECT_EQ(dialogs.number, c.number);
        EXPECT_EQ(dialogs.dialog, c.dialog);
    }
}
