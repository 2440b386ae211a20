// The Edit commands of a layout document in the program's main window:
// Delete with its questions, Copy, Cut and Paste through the one clipboard
// of the program (also between two layouts), the car and train branches,
// Select All, and the rules that enable them.
#include <gtest/gtest.h>

#include <wx/menu.h>

#include "app/MainFrame.h"
#include "doc/DocCommands.h"
#include "doc/DocTestFixture.h"
#include "doc/RunCommands.h"
#include "doc/TrainOpsServices.h"
#include "kit/CommandIds.h"
#include "scenery/ScnObj.h"
#include "script/JxnAction.h"
#include "script/JxnActionList.h"
#include "track/Jxn.h"
#include "track/TrackFixtures.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"
#include "view/tools/Tool.h"

using namespace doctest;

namespace {

enum : int {
    kDelete = 57632,
    kCopy = 57634,
    kCut = 57635,
    kPaste = 57637,
    kSelectAll = 32823,
    kPasteHere = 32922,
    kCopyCar = 32917,
    kCutTrain = 32916,
    kCopyTrain = 32918,
    kDeleteCar = 178,
    kDeleteTrain = 206,
};

// Makes a tool current for the test and puts the run tool back after it.
class CurrentTool {
public:
    explicit CurrentTool(ToolKind kind) : m_previous(SetCurrentTool(FindTool(kind))) {}
    ~CurrentTool() { SetCurrentTool(m_previous); }
    CurrentTool(const CurrentTool&) = delete;
    CurrentTool& operator=(const CurrentTool&) = delete;

private:
    Tool* m_previous;
};

class EditCommandsTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        ClearObjectClipboard();
    }
    void TearDown() override
    {
        ClearObjectClipboard();
        DocTest::TearDown();
    }
    static CMainFrame& Frame() { return *GetKZMApp()->MainFrame(); }
    static void Command(int id) { FrameCommand(id); }
    static bool Enabled(CKZMDoc& doc, int id) { return CommandEnabled(doc, id); }
    static Track* TrackAt(CKZMDoc& doc, int index)
    {
        return dynamic_cast<Track*>(doc.GetLayout().GetTracks().GetTrackList().GetObjAt(index));
    }
    static void SelectTrackWithJxns(Track& track)
    {
        track.Select();
        for (int end : {0, 1})
            track.GetJxnAtEnd(end)->Select();
    }
    static int TrackCount(CKZMDoc& doc)
    {
        return doc.GetLayout().GetTracks().GetTrackList().GetCount();
    }
    static int ClipCount(int type)
    {
        int n = 0;
        for (CObj* obj : GetObjectClipboard().Items())
            if (auto* rr = dynamic_cast<RRObj*>(obj); rr && rr->type == type)
                ++n;
        return n;
    }
};

} // namespace

// No to the second question changes nothing, not even the trains; Yes to
// both deletes the trains and the track as two steps and keeps the action
// as a layout-wide one.
TEST_F(EditCommandsTest, DeleteAsksEveryQuestionBeforeItChangesAnything)
{
    CurrentTool edit(ToolKind::Edit);
    CKZMDoc* doc = OpenActive("Delete");
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    Track* track = TrackAt(*doc, 0);
    const int trackNumber = track->id;
    const int jxn = track->GetStartJxn();
    AddTrainOfCars(layout, 50, {51}, trackNumber, 400);
    layout.GetJxnActions().Add(JxnAction(jxn, "throw", 0, "", 0));
    SelectTrackWithJxns(*track);

    boxes.Answer(IDYES);
    boxes.Answer(IDNO);
    Command(kDelete);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Delete Cars Warning");
    EXPECT_NE(boxes.Shown()[0].text.Find("there is a train on the selected track"), -1);
    EXPECT_EQ(boxes.Shown()[1].caption, "Delete JAs Warning");
    EXPECT_EQ(layout.GetTrains().GetCount(), 1);
    EXPECT_NE(layout.GetTracks().FindTrack(trackNumber), nullptr);
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), 0);
    EXPECT_TRUE(layout.GetJxnActions().HasActionsFor(jxn));

    boxes.Answer(IDYES);
    boxes.Answer(IDYES);
    Command(kDelete);
    EXPECT_EQ(layout.GetTrains().GetCount(), 0);
    EXPECT_EQ(layout.GetTracks().FindTrack(trackNumber), nullptr);
    CTaskMgr& tasks = doc->GetTaskMgr();
    ASSERT_EQ(tasks.GetCount(), 2);
    EXPECT_EQ(tasks.GetAt(0)->GetName(), "Delete Trains");
    EXPECT_EQ(tasks.GetAt(1)->GetName(), "Delete");
    EXPECT_FALSE(layout.GetJxnActions().HasActionsFor(jxn));
    EXPECT_EQ(layout.GetJxnActions().GetCount(), 1);

    Command(wxID_UNDO);
    Command(wxID_UNDO);
    EXPECT_NE(layout.GetTracks().FindTrack(trackNumber), nullptr);
    EXPECT_EQ(layout.GetTrains().GetCount(), 1);
}

// The Delete key released over the layout with nothing selected, and
// "Delete Track" whatever is selected, take only the object last under the
// mouse, asking first when trains stand on it; each delete is one undo step.
TEST_F(EditCommandsTest, DeleteKeyAndDeleteTrackTakeTheObjectUnderTheMouseAlone)
{
    CurrentTool edit(ToolKind::Edit);
    CKZMDoc* doc = OpenActive("Hover");
    ASSERT_NE(doc, nullptr);
    CKZMView* view = doc->GetFirstView();
    Layout& layout = doc->GetLayout();
    Tracks& tracks = layout.GetTracks();
    const int first = TrackAt(*doc, 0)->id;
    Track* second = TrackAt(*doc, 1);
    const int secondNumber = second->id;
    AddTrainOfCars(layout, 50, {51}, secondNumber, 400);
    Tool& tool = GetCurrentTool();
    auto hover = [&tool](int number) {
        tool.hoverNumber = number;
        tool.hoverKind = 2; // a track
    };

    hover(first);
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = WXK_DELETE;
    up.SetEventObject(view->GetCanvas());
    view->GetCanvas()->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(tracks.FindTrack(first), nullptr);
    EXPECT_NE(tracks.FindTrack(secondNumber), nullptr); // not under the mouse
    EXPECT_TRUE(boxes.Shown().empty());                 // no train on it: nothing to ask
    EXPECT_EQ(tool.hoverNumber, -1);
    CTaskMgr& tasks = doc->GetTaskMgr();
    ASSERT_EQ(tasks.GetCount(), 1);
    EXPECT_EQ(tasks.GetAt(0)->GetName(), "Delete");

    // No to the question keeps the track and its train.
    SelectTrackWithJxns(*TrackAt(*doc, 0));
    hover(secondNumber);
    boxes.Answer(IDNO);
    Command(195);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Delete Cars Warning");
    EXPECT_NE(tracks.FindTrack(secondNumber), nullptr);
    EXPECT_EQ(layout.GetTrains().GetCount(), 1);
    EXPECT_EQ(tasks.GetCount(), 1);

    hover(secondNumber);
    boxes.Answer(IDYES);
    Command(195);
    EXPECT_EQ(tracks.FindTrack(secondNumber), nullptr);
    EXPECT_EQ(layout.GetTrains().GetCount(), 0);
    EXPECT_EQ(tasks.GetUndoName(), "Delete");
    Command(wxID_UNDO);
    EXPECT_NE(tracks.FindTrack(secondNumber), nullptr);

    // Nothing under the mouse deletes nothing.
    const int before = tasks.GetCount();
    Command(195);
    EXPECT_EQ(tasks.GetCount(), before);
}

// Cut copies first: the clipboard outlives the undo, and the copy pastes
// into another layout, also once the first has closed.
TEST_F(EditCommandsTest, CutKeepsTheClipboardAndPastesIntoAnotherLayout)
{
    CurrentTool edit(ToolKind::Edit);
    CKZMDoc* a = OpenActive("First");
    CKZMDoc* b = OpenActive("Second");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->GetFirstView()->Activate(true);
    Command(kSelectAll);
    EXPECT_TRUE(TrackAt(*a, 0)->IsSelected());
    Command(kCut);
    EXPECT_EQ(TrackCount(*a), 0);
    const int clipped = GetObjectClipboard().GetCount();
    EXPECT_EQ(ClipCount(RRT_STR), 2);
    Command(wxID_UNDO);
    EXPECT_EQ(TrackCount(*a), 2);
    EXPECT_EQ(GetObjectClipboard().GetCount(), clipped);

    b->GetFirstView()->Activate(true);
    EXPECT_TRUE(Enabled(*b, kPaste));
    Command(kPaste);
    EXPECT_EQ(TrackCount(*b), 4);
    EXPECT_EQ(b->GetTaskMgr().GetUndoName(), "Paste Track/Scenery");
    EXPECT_TRUE(b->IsModified());

    a->Modify(false);
    a->Close();
    a->DeleteAllViews();
    Pump();
    b->GetFirstView()->Activate(true);
    Command(kPaste);
    EXPECT_EQ(TrackCount(*b), 6);
}

// With both a layout selection and a selected car, Copy takes the
// selection; without the selection, the car.
TEST_F(EditCommandsTest, CopyPrefersTheSelectionToTheSelectedCar)
{
    CurrentTool edit(ToolKind::Edit);
    CKZMDoc* doc = OpenActive("Copy");
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    Train* train = AddTrainOfCars(layout, 50, {51, 52}, TrackAt(*doc, 1)->id, 500);
    layout.GetTrains().SelectTrain(train);
    train->SetSelectedCar(1, true);
    TrackAt(*doc, 0)->Select();
    Command(kCopy);
    EXPECT_EQ(ClipCount(RRT_STR), 1);
    EXPECT_EQ(ClipCount(RRT_CAR), 0);

    layout.GetTracks().DeselectAll();
    Command(kCopy);
    EXPECT_EQ(GetObjectClipboard().GetCount(), 1);
    EXPECT_EQ(ClipCount(RRT_CAR), 1);
    EXPECT_TRUE(Enabled(*doc, kPasteHere));
}

// Delete with nothing to delete does nothing; in run mode it cuts the
// selected car, and the train that lost its only car goes as a second step.
TEST_F(EditCommandsTest, DeleteOfTheOnlyCarCutsItAndDeletesItsTrain)
{
    CKZMDoc* doc = OpenActive("Car");
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    Command(kDelete);
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), 0);
    EXPECT_FALSE(Enabled(*doc, kDelete));

    Train* train = AddTrainOfCars(layout, 50, {51}, TrackAt(*doc, 1)->id, 500);
    layout.GetTrains().SelectTrain(train);
    train->SetSelectedCar(0, true);
    ASSERT_TRUE(GetCurrentTool().IsRunTool());
    EXPECT_TRUE(Enabled(*doc, kDelete));
    Command(kDelete);
    EXPECT_EQ(ClipCount(RRT_CAR), 1);
    EXPECT_EQ(layout.GetTrains().GetCount(), 0);
    CTaskMgr& tasks = doc->GetTaskMgr();
    ASSERT_EQ(tasks.GetCount(), 2);
    EXPECT_EQ(tasks.GetAt(0)->GetName(), "Delete Car");
    EXPECT_EQ(tasks.GetAt(1)->GetName(), "Delete Train");
    Command(wxID_UNDO);
    Command(wxID_UNDO);
    ASSERT_EQ(layout.GetTrains().GetCount(), 1);
    EXPECT_EQ(layout.GetTrains().GetTrainAt(0)->GetCarCount(), 1);
}

// The rules that enable the commands, by tool and by what there is.
TEST_F(EditCommandsTest, EnablingRulesFollowTheToolAndTheSelection)
{
    CKZMDoc* doc = OpenActive("Rules");
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    EXPECT_FALSE(Enabled(*doc, kSelectAll)); // run mode
    EXPECT_FALSE(Enabled(*doc, kPaste));
    EXPECT_FALSE(Enabled(*doc, kCopyCar));
    EXPECT_FALSE(Enabled(*doc, kDeleteTrain));
    {
        CurrentTool edit(ToolKind::Edit);
        EXPECT_TRUE(Enabled(*doc, kSelectAll));
        EXPECT_FALSE(Enabled(*doc, kCopy));
        TrackAt(*doc, 0)->Select();
        EXPECT_TRUE(Enabled(*doc, kCopy));
        EXPECT_TRUE(Enabled(*doc, kCut));
        Command(kCopy);
        EXPECT_TRUE(Enabled(*doc, kPaste));
        // Copied track can be pasted at a click as well.
        EXPECT_TRUE(Enabled(*doc, kPasteHere));
    }
    {
        CurrentTool scenery(ToolKind::Scenery);
        // Select All in the scenery tool needs scenery.
        EXPECT_FALSE(Enabled(*doc, kSelectAll));
        layout.GetTracks().NewScnObj(CRect(0, 0, 100, 100), SCN_RECT);
        EXPECT_TRUE(Enabled(*doc, kSelectAll));
    }
    Train* train = AddTrainOfCars(layout, 50, {51}, TrackAt(*doc, 1)->id, 500);
    layout.GetTrains().SelectTrain(train);
    EXPECT_TRUE(Enabled(*doc, kDeleteTrain));
    EXPECT_FALSE(Enabled(*doc, kCopyCar));
    train->SetSelectedCar(0, true);
    EXPECT_TRUE(Enabled(*doc, kCopyCar));
    EXPECT_TRUE(Enabled(*doc, kDeleteCar));
}

// With the scenery tool, Delete takes the selected scenery and leaves the
// selected track alone.
TEST_F(EditCommandsTest, SceneryToolDeletesTheSelectedSceneryOnly)
{
    CKZMDoc* doc = OpenActive("Scenery");
    ASSERT_NE(doc, nullptr);
    Tracks& t = doc->GetLayout().GetTracks();
    auto* scn = dynamic_cast<ScnObj*>(t.GetScenery().GetAt(t.NewScnObj(CRect(0, 0, 200, 200), SCN_RECT)));
    scn->Select();
    TrackAt(*doc, 0)->Select();
    CurrentTool scenery(ToolKind::Scenery);
    Command(kDelete);
    EXPECT_EQ(t.GetScenery().GetCount(), 0);
    EXPECT_EQ(TrackCount(*doc), 2);
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), "Delete Scenery");
    Command(wxID_UNDO);
    EXPECT_EQ(t.GetScenery().GetCount(), 1);
}

// The Edit menu carries the commands; a click on Select All (whose id the
// menu shifts below the toolkit's limit) reaches the document.
TEST_F(EditCommandsTest, EditMenuReachesTheDocument)
{
    CKZMDoc* doc = OpenActive("Menu");
    ASSERT_NE(doc, nullptr);
    wxMenuBar* bar = Frame().GetMenuBar();
    wxMenu* edit = bar->GetMenu(bar->FindMenu("Edit"));
    for (int id : {kDelete, kCopy, kCut, kPaste, kSelectAll})
        EXPECT_NE(edit->FindItem(UiIdForCommand(id)), nullptr) << id;
    CurrentTool tool(ToolKind::Edit);
    Command(UiIdForCommand(kSelectAll));
    EXPECT_TRUE(TrackAt(*doc, 0)->IsSelected());
    EXPECT_TRUE(TrackAt(*doc, 1)->IsSelected());
}

// Paste Here puts a copied car where the track was right-clicked.
TEST_F(EditCommandsTest, PasteHerePutsTheCarAtTheClickedPoint)
{
    CKZMDoc* doc = OpenActive("Here");
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    Train* train = AddTrainOfCars(layout, 50, {51}, TrackAt(*doc, 1)->id, 500);
    layout.GetTrains().SelectTrain(train);
    train->SetSelectedCar(0, true);
    Command(kCopyCar);
    ASSERT_EQ(ClipCount(RRT_CAR), 1);

    // The first track runs from (100, 100) to (900, 100).
    Track* first = TrackAt(*doc, 0);
    CKZMView* view = doc->GetFirstView();
    view->contextPoint = CPoint(500, 100);
    GetCurrentTool().hoverNumber = first->id;
    GetCurrentTool().hoverKind = KIND_TRACK;
    Command(kPasteHere);
    ASSERT_EQ(layout.GetTrains().GetCount(), 2);
    const Car* pasted = layout.GetTrains().GetTrainAt(1)->GetCar(0);
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted->id, 51);
    EXPECT_EQ(pasted->GetPos().GetTrackNumber(), first->id);
    EXPECT_NEAR(pasted->GetPos().GetDistFromStart(), 400, 2);
    EXPECT_EQ(pasted->GetPos().GetTracks(), &layout.GetTracks());
}

// A lone selected junction deletes the tracks at it: the trains on those
// tracks are asked about too.
TEST_F(EditCommandsTest, DeletingALoneJunctionAsksAboutTheTrainsOnItsTracks)
{
    CurrentTool edit(ToolKind::Edit);
    CKZMDoc* doc = OpenActive("Lone");
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    Track* track = TrackAt(*doc, 0);
    AddTrainOfCars(layout, 50, {51}, track->id, 400);
    track->GetJxnAtEnd(0)->Select();
    boxes.Answer(IDNO);
    Command(kDelete);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Delete Cars Warning");
    EXPECT_NE(layout.GetTracks().FindTrack(track->id), nullptr);
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), 0);
}

// What the train panels, the train tree and the main window are told.
struct TrainWindows : TrainOpsServices, RunCommandServices {
    TrainWindows() : m_prevOps(SetTrainOpsServices(this)), m_prevRun(SetRunCommandServices(this)) {}
    ~TrainWindows() override
    {
        SetTrainOpsServices(m_prevOps);
        SetRunCommandServices(m_prevRun);
    }
    void MarkTrainTreeDirty(bool rebuild) override { rebuilds += rebuild; }
    void SetPanelsTrain(Train* train) override { panelsTrain = train; }
    void NotifyMainWindowSelection() override { ++selectionChanges; }
    int rebuilds = 0;
    int selectionChanges = 0;
    Train* panelsTrain = nullptr;
    TrainOpsServices* m_prevOps;
    RunCommandServices* m_prevRun;
};

// A cut train pastes back as a new one and the selection change is told;
// deleting a car rebuilds the train tree and gives the panels the train.
TEST_F(EditCommandsTest, TrainClipboardTellsTheTrainWindows)
{
    CKZMDoc* doc = OpenActive("Trains");
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    TrainWindows windows;
    Train* train = AddTrainOfCars(layout, 50, {51, 52}, TrackAt(*doc, 1)->id, 500);
    layout.GetTrains().SelectTrain(train);

    Command(kCutTrain);
    EXPECT_EQ(layout.GetTrains().GetCount(), 0);
    EXPECT_EQ(ClipCount(RRT_TRN), 1);
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), "Delete Train");
    EXPECT_EQ(windows.rebuilds, 1);

    Command(kPaste);
    ASSERT_EQ(layout.GetTrains().GetCount(), 1);
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), "Paste New Train");
    EXPECT_GE(windows.selectionChanges, 1);

    // Copy Train keeps the layout as it is.
    Train* pasted = layout.GetTrains().GetTrainAt(0);
    layout.GetTrains().SelectTrain(pasted);
    Command(kCopyTrain);
    EXPECT_EQ(layout.GetTrains().GetCount(), 1);
    EXPECT_EQ(ClipCount(RRT_TRN), 1);

    pasted->SetSelectedCar(0, true);
    windows.rebuilds = 0;
    Command(kDeleteCar);
    EXPECT_EQ(pasted->GetCarCount(), 1);
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), "Delete Car");
    EXPECT_EQ(windows.rebuilds, 1);
    EXPECT_EQ(windows.panelsTrain, pasted);
}

// The Undo and Redo items carry the task's name before the Edit menu is
// opened: GTK would hide the accelerator of a text changed as it opens.
TEST_F(EditCommandsTest, UndoAndRedoTextsAreCurrentBeforeTheMenuOpens)
{
    CurrentTool edit(ToolKind::Edit);
    CKZMDoc* doc = OpenActive("Labels");
    ASSERT_NE(doc, nullptr);
    SelectTrackWithJxns(*TrackAt(*doc, 0));
    Command(kDelete);
    ASSERT_TRUE(doc->GetTaskMgr().CanUndo());
    wxMenuBar* bar = Frame().GetMenuBar();
    ASSERT_NE(bar, nullptr);
    auto label = [bar](int id) {
        wxMenuItem* item = bar->FindItem(id);
        return item ? item->GetItemLabel() : wxString();
    };
    Pump();
    EXPECT_EQ(label(wxID_UNDO), "Undo Delete\tCtrl+Z");
    Command(wxID_UNDO);
    Pump();
    EXPECT_EQ(label(wxID_REDO), "Redo Delete\tCtrl+Y");
}
