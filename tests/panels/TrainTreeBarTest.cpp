// The Trains pane over the shipped sample: what a rebuild lists, the
// markers, and the clicks and keys that make a train or car current, as
// the mouse and keyboard drive them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/frame.h>
#include <wx/uiaction.h>

#include "app/AppPaneServices.h"
#include "doc/RunCommands.h"
#include "doc/ViewTestFixture.h"
#include "kit/CommandIds.h"
#include "panels/CtlPanelMgr.h"
#include "panels/TrainTreeBar.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "panels/PaneTestSupport.h"

namespace traintreebartest {

using namespace doctest;

// Most tests drive a tree of their own in a separate frame, filled by calling Rebuild; the last
// two use the pane in the application's frame, where visibility and the focus matter. The sample
// is opened by the first call of SampleTrains, not in SetUp, so a test can look at the tree before
// any layout is open.
class TrainTreeBarTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        frame = new wxFrame(wxTheApp->GetTopWindow(), wxID_ANY, "Trains test", wxPoint(760, 40),
                            wxSize(300, 500));
        TrainTreeHooks hooks;
        // Blank pictures are enough, as the tests compare image indexes and not what is drawn.
        for (int kind = 0; kind < 12; ++kind)
            hooks.kindImages.emplace_back(16, 16);
        hooks.rootImage = wxBitmap(16, 16);
        // Recording the popup's number instead of opening a menu keeps a right click from waiting
        // for a user.
        hooks.showPopup = [this](int popup, const wxPoint&) { popups.push_back(popup); };
        bar = new TrainTreeBar(frame, ID_PANE_TRAINS, hooks);
        tree = bar->GetTree();
        frame->Show();
        uitest::Pump(20);
    }
    void TearDown() override
    {
        // The panel manager is shared by the whole application, so the current train is taken from
        // it before the fixture goes on to its own cleanup; otherwise it would carry a pointer to
        // this test's train further.
        GetCtlPanelMgr().SetCurrentTrain(nullptr);
        frame->Destroy();
        uitest::Pump(5);
        ViewTest::TearDown();
    }
    // Opens the sample once and keeps the view for later calls. A failure is reported with EXPECT
    // because gtest's ASSERT macros return without a value, which this return type does not allow.
    Trains& SampleTrains()
    {
        if (!view) {
            view = OpenSample();
            EXPECT_NE(view, nullptr);
        }
        return view->GetKZMDoc()->GetLayout().GetTrains();
    }
    // Gives the direct children only, in the order shown, so that an index into the result matches
    // the index of a train or car. The cookie carries the place of the walk from one call to the
    // next.
    std::vector<wxTreeItemId> Children(const wxTreeItemId& parent) const
    {
        std::vector<wxTreeItemId> out;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk();
             c = tree->GetNextChild(parent, cookie))
            out.push_back(c);
        return out;
    }
    CString Text(const wxTreeItemId& item) const { return CString(tree->GetItemText(item).utf8_string()); }
    // A mouse press on the item's label, or on its expand button.
    void Press(wxEventType type, const wxTreeItemId& item, bool onButton = false)
    {
        // A row that is scrolled out of view or lies in a folded branch has no bounding rectangle,
        // so it is brought into view first.
        tree->EnsureVisible(item);
        uitest::Pump(5);
        wxRect r;
        // The last argument asks for the label alone, so the middle of the rectangle is on the
        // text and r.x is where the search for the button ends.
        ASSERT_TRUE(tree->GetBoundingRect(item, r, true));
        wxPoint at(r.x + r.width / 2, r.y + r.height / 2);
        if (onButton) {
            bool found = false;
            // The button's place depends on the indent and on the platform, so it is found by
            // testing each x to the left of the label at the same height.
            for (int x = 0; x < r.x && !found; ++x) {
                int flags = 0;
                tree->HitTest(wxPoint(x, at.y), flags);
                if (flags & wxTREE_HITTEST_ONITEMBUTTON) {
                    at.x = x;
                    found = true;
                }
            }
            ASSERT_TRUE(found);
        }
        wxMouseEvent e(type);
        e.m_x = at.x;
        e.m_y = at.y;
        e.SetEventObject(tree);
        tree->GetEventHandler()->ProcessEvent(e);
        uitest::Pump(5);
    }

    wxFrame* frame = nullptr;
    TrainTreeBar* bar = nullptr;
    TrainTreeCtrl* tree = nullptr;
    // Null until SampleTrains is called; code that uses it directly has to come after that call.
    CKZMView* view = nullptr;
    std::vector<int> popups;
};

TEST_F(TrainTreeBarTest, WithoutALayoutOrTrainsTheTreeSaysSo)
{
    // No layout has been opened yet, so this is the first of the two empty cases; the second is an
    // open layout whose trains are then removed one by one from the front.
    tree->Rebuild();
    EXPECT_EQ(Text(tree->GetRootItem()), "[No trains]");
    EXPECT_TRUE(Children(tree->GetRootItem()).empty());
    Trains& trains = SampleTrains();
    while (trains.GetCount() > 0)
        trains.RemoveTrain(trains.GetTrainAt(0), true, false);
    tree->Rebuild();
    EXPECT_EQ(Text(tree->GetRootItem()), "[No trains]");
}

TEST_F(TrainTreeBarTest, RebuildListsEveryTrainWithItsCarsAndMarkers)
{
    Trains& trains = SampleTrains();
    ASSERT_GE(trains.GetCount(), 2);
    // The sample's freight has many cars; the other train gets a script.
    Train& freight = *trains.GetTrainAt(0);
    Train& scripted = *trains.GetTrainAt(1);
    ASSERT_GE(freight.GetCarCount(), 2);
    TScriptMgr& scripts = view->GetKZMDoc()->GetLayout().GetScripts();
    // The sample need not give this train a script, so one is made and given text; the assertion
    // after it makes sure the [S] marker is really due.
    if (!scripted.HasScript()) {
        TScript* script = scripts.FindById(scripts.BeginNewScript(&scripted));
        ASSERT_NE(script, nullptr);
        script->text = "SPEED 10";
    }
    ASSERT_TRUE(scripted.HasScript());
    // The marker [xo] needs a train whose cars are all excluded from operations. The freight gets
    // that state and the other train the opposite, so the rows show both sides of the rule.
    for (Car& car : freight.GetCars())
        car.SetExcludedFromOps(true);
    for (Car& car : scripted.GetCars())
        car.SetExcludedFromOps(false);

    tree->Rebuild();
    EXPECT_EQ(Text(tree->GetRootItem()), view->GetKZMDoc()->GetLayout().GetName());
    const std::vector<wxTreeItemId> items = Children(tree->GetRootItem());
    ASSERT_EQ(static_cast<int>(items.size()), trains.GetCount());
    EXPECT_TRUE(tree->IsExpanded(tree->GetRootItem()));
    // When a train has both markers, [S] comes before [xo].
    EXPECT_EQ(Text(items[0]), freight.GetName() + (freight.HasScript() ? " [S]" : "") + " [xo]");
    EXPECT_EQ(Text(items[1]), scripted.GetName() + " [S]");
    for (int i = 0; i < trains.GetCount(); ++i) {
        Train& train = *trains.GetTrainAt(i);
        const std::vector<wxTreeItemId> cars = Children(items[i]);
        ASSERT_EQ(static_cast<int>(cars.size()), train.GetCarCount()) << i;
        EXPECT_EQ(tree->GetItemImage(items[i]), TrainTreeTrainImage(train)) << i;
        for (int c = 0; c < train.GetCarCount(); ++c) {
            Car& car = *train.GetCar(c);
            EXPECT_EQ(Text(cars[c]), car.GetDescription(1)) << i << " " << c;
            EXPECT_EQ(tree->GetItemImage(cars[c]), car.GetAarResourceId()) << i << " " << c;
        }
    }
    // A train without a name shows its default one rather than nothing.
    for (int i = 0; i < trains.GetCount(); ++i)
        if (trains.GetTrainAt(i)->GetName().IsEmpty())
            EXPECT_EQ(Text(items[i]).Find(trains.GetTrainAt(i)->GetDisplayName()), 0) << i;
    // One car taken back into operations drops the marker.
    freight.GetCar(1)->SetExcludedFromOps(false);
    tree->Rebuild();
    EXPECT_EQ(Text(Children(tree->GetRootItem())[0]), freight.GetName() + (freight.HasScript() ? " [S]" : ""));
    // A rename shows the bare name until the next rebuild.
    scripted.SetName("Renamed");
    // This writes the name alone: the train still has its script, yet the [S] is gone from its
    // row.
    tree->UpdateTrainItem(scripted);
    EXPECT_EQ(Text(Children(tree->GetRootItem())[1]), "Renamed");
    // The freight's engine gives it its picture; a car's item is found by its car.
    int engine = -1;
    // HasEngine also stores the engine's index in the train, which is then used to fetch that car.
    ASSERT_TRUE(freight.HasEngine(&engine));
    EXPECT_EQ(TrainTreeTrainImage(freight), freight.GetCar(engine)->GetAarResourceId());
    // The row is looked up again from the root, since the items collected at the top come from
    // before the second rebuild.
    EXPECT_EQ(tree->FindItemFor(&freight, freight.GetCar(1)), Children(Children(tree->GetRootItem())[0])[1]);
}

// Every row, depth first: its depth, text, picture, folding and numbers.
std::vector<std::string> TreeRows(const TrainTreeCtrl& tree)
{
    std::vector<std::string> rows;
    for (wxTreeItemId item = tree.GetRootItem(); item.IsOk(); item = tree.GetNextItemDeep(item)) {
        int depth = 0;
        // Depth is the number of parents up to the root: 0 for the root, 1 for a train, 2 for a
        // car. It keeps two trees with equal texts but different nesting from comparing equal.
        for (wxTreeItemId up = tree.GetItemParent(item); up.IsOk(); up = tree.GetItemParent(up))
            ++depth;
        rows.push_back(std::to_string(depth) + " " + tree.GetItemText(item).utf8_string() + " " +
                       std::to_string(tree.GetItemImage(item)) +
                       (tree.ItemHasChildren(item) && tree.IsExpanded(item) ? " open" : ""));
    }
    return rows;
}

bool IsOpenRow(const std::string& row)
{
    // The length is tested first because size() is unsigned: for a shorter row the subtraction
    // would wrap and compare would throw.
    return row.size() >= 5 && row.compare(row.size() - 5, 5, " open") == 0;
}

// Works on a copy taken by value, so the caller's rows keep their marks for the later check of
// what is unfolded.
std::vector<std::string> WithoutOpenMarks(std::vector<std::string> rows)
{
    for (std::string& row : rows)
        if (IsOpenRow(row))
            row.resize(row.size() - 5);
    return rows;
}

// A rebuild over a filled tree gives the rows a fill of the emptied tree
// gives, after each change of the trains, and keeps the rows of unchanged
// trains; what the fill unfolds (the selected train) is unfolded, and a
// row that was unfolded stays so.
TEST_F(TrainTreeBarTest, RebuildFollowsEveryChangeAndKeepsUnchangedRows)
{
    Trains& trains = SampleTrains();
    // Three trains are the least the changes can work with: one is selected at index 2, and one is
    // taken from index 1 with a neighbour on each side.
    ASSERT_GE(trains.GetCount(), 3);
    ASSERT_GE(trains.GetTrainAt(0)->GetCarCount(), 3);
    trains.SelectTrain(trains.GetTrainAt(0));
    // A copy and not a pointer, because one of the changes removes this very car while later ones
    // still build new cars from it.
    const Car spare = *trains.GetTrainAt(0)->GetCar(1);
    // Raised before each use, so the cars and the train added here get different numbers, starting
    // at 90001.
    int nextNumber = 90000;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other: each is applied to the trains the one before left behind,
    // so their order is part of the test.
    const Change changes[] = {
        {"nothing", [] {}},
        {"a renamed train", [&] { trains.GetTrainAt(1)->SetName("Renamed"); }},
        {"a car gone from the middle", [&] { trains.GetTrainAt(0)->RemoveCar(1); }},
        {"a car added at the end",
         [&] {
             Car car = spare;
             car.id = ++nextNumber;
             trains.GetTrainAt(0)->AddCar(car);
         }},
        {"a car added at the front",
         [&] {
             Car car = spare;
             car.id = ++nextNumber;
             trains.GetTrainAt(0)->InsertCarAt(car, 0);
         }},
        {"another train selected", [&] { trains.SelectTrain(trains.GetTrainAt(2)); }},
        {"a train gone from the middle", [&] { trains.RemoveTrain(trains.GetTrainAt(1), true, false); }},
        {"a new train",
         [&] {
             auto* train = new Train(&trains);
             train->id = ++nextNumber;
             Car car = spare;
             car.id = ++nextNumber;
             train->AddCar(car);
             trains.AddTrain(train);
         }},
    };
    tree->Rebuild();
    for (const Change& change : changes) {
        // No change touches the last train: its row is kept.
        const Train* last = trains.GetTrainAt(trains.GetCount() - 1);
        // The train and its row are noted before the change. When a new train is then added behind
        // it, the check still follows the old one, and an equal item id shows that its row was
        // kept and not made anew.
        const wxTreeItemId lastRow = tree->FindItemFor(last, nullptr);
        change.apply();
        tree->Rebuild();
        const std::vector<std::string> kept = TreeRows(*tree);
        EXPECT_EQ(tree->FindItemFor(last, nullptr), lastRow) << change.what;
        // Emptying the tree forces a complete fill to compare with. The next change then starts
        // from that fresh tree, so a difference belongs to one change and not to those before it.
        tree->DeleteAllItems();
        tree->Rebuild();
        const std::vector<std::string> fresh = TreeRows(*tree);
        // Folding is left out here, as the kept tree may have more rows open than the fresh one.
        // The loop below checks it in one direction only: a row open in the fresh tree must be
        // open in the kept one.
        EXPECT_EQ(WithoutOpenMarks(kept), WithoutOpenMarks(fresh)) << change.what;
        // Both sizes bound the index because the EXPECT above lets the test go on when the row
        // counts differ.
        for (size_t i = 0; i < fresh.size() && i < kept.size(); ++i)
            EXPECT_TRUE(!IsOpenRow(fresh[i]) || IsOpenRow(kept[i])) << change.what << ": " << fresh[i];
    }
    // The first train, selected at the start, was unfolded and stays so
    // after another is chosen.
    trains.SelectTrain(trains.GetTrainAt(0));
    tree->Rebuild();
    trains.SelectTrain(trains.GetTrainAt(trains.GetCount() - 1));
    tree->Rebuild();
    EXPECT_TRUE(tree->IsExpanded(tree->FindItemFor(trains.GetTrainAt(0), nullptr)));
}

TEST_F(TrainTreeBarTest, ClicksMakeTheTrainOrCarCurrentButNotOnTheButton)
{
    Trains& trains = SampleTrains();
    tree->Rebuild();
    const std::vector<wxTreeItemId> items = Children(tree->GetRootItem());
    ASSERT_GE(items.size(), 2u);
    // The freight, with its cars.
    Train& second = *trains.GetTrainAt(0);
    // The train has to be unfolded so that its last car has a row that can be clicked.
    tree->Expand(items[0]);
    const wxTreeItemId car = Children(items[0]).back();
    Press(wxEVT_LEFT_DOWN, car);
    EXPECT_EQ(trains.GetSelectedTrain(), &second);
    EXPECT_EQ(trains.GetSelectedCar(), second.GetCar(second.GetCarCount() - 1));
    EXPECT_EQ(GetCtlPanelMgr().GetCurrentTrain(), &second);
    EXPECT_EQ(tree->GetSelectedCar(), trains.GetSelectedCar());

    // The expand button only folds.
    const bool expanded = tree->IsExpanded(items[0]);
    Press(wxEVT_LEFT_DOWN, items[0], true);
    EXPECT_EQ(GetCtlPanelMgr().GetCurrentTrain(), &second);
    EXPECT_NE(tree->IsExpanded(items[0]), expanded);
    // Unfolded again because the car's row is needed for the right click further down.
    tree->Expand(items[0]);

    // The right button: the root's refresh menu changes nothing; a train
    // or a car is made current and gets its own menu.
    Press(wxEVT_RIGHT_DOWN, tree->GetRootItem());
    EXPECT_EQ(GetCtlPanelMgr().GetCurrentTrain(), &second);
    Press(wxEVT_RIGHT_DOWN, items[1]);
    EXPECT_EQ(GetCtlPanelMgr().GetCurrentTrain(), trains.GetTrainAt(1));
    Press(wxEVT_RIGHT_DOWN, car);
    EXPECT_EQ(GetCtlPanelMgr().GetCurrentTrain(), &second);
    // The left clicks asked for no menu. The right clicks gave 20 for the root, 21 for the train
    // and 0 for the car, in that order.
    EXPECT_EQ(popups, (std::vector<int>{20, 21, 0}));
}

TEST_F(TrainTreeBarTest, UpDownChooseLeftRightGoToTheView)
{
    Trains& trains = SampleTrains();
    TrainTreeBar* pane = GetFrameTrainTree();
    ASSERT_NE(pane, nullptr);
    Frame().ShowPane(pane, true);
    Frame().GetAuiManager().Update();
    uitest::Pump(20);
    TrainTreeCtrl* shown = pane->GetTree();
    // Setting the flag makes the pane due for a rebuild, and RefreshIfDirty carries it out since
    // the pane is now shown.
    shown->requestedRebuild = true;
    pane->RefreshIfDirty();
    wxTreeItemIdValue cookie;
    const wxTreeItemId freight = shown->GetFirstChild(shown->GetRootItem(), cookie);
    // With the train unfolded, the row below it is its first car, which is where Down has to go.
    shown->Expand(freight);
    shown->SelectQuietly(freight);
    shown->ActivateSelection();
    Train& first = *trains.GetTrainAt(0);
    // The train has to be current before the first key, or the later checks could not tell that
    // Down and Up kept it.
    ASSERT_EQ(GetCtlPanelMgr().GetCurrentTrain(), &first);
    ASSERT_GT(first.GetCarCount(), 0);
    Frame().Raise();
    shown->SetFocus();
    uitest::SettleUntil([&] { return wxWindow::FindFocus() == shown; });
    panetest::ViewKeyRecorder recorder;
    wxUIActionSimulator sim;
    sim.Char(WXK_DOWN);
    // Simulated keys arrive later through the event loop, so each is awaited by its effect before
    // the next is sent.
    EXPECT_TRUE(uitest::SettleUntil([&] { return trains.GetSelectedCar() == first.GetCar(0); }));
    EXPECT_EQ(GetCtlPanelMgr().GetCurrentTrain(), &first);
    sim.Char(WXK_UP);
    EXPECT_TRUE(uitest::SettleUntil([&] { return shown->GetSelection() == freight; }));
    EXPECT_EQ(GetCtlPanelMgr().GetCurrentTrain(), &first);

    sim.Char(WXK_LEFT);
    sim.Char(WXK_RIGHT);
    EXPECT_TRUE(uitest::SettleUntil([&] { return recorder.keys.size() >= 2; }));
    EXPECT_TRUE(shown->IsExpanded(freight));
    // The keys reach the view under its own numbers, 0x25 for Left and 0x27 for Right, not as the
    // WXK values that were typed.
    EXPECT_EQ(recorder.keys, (std::vector<int>{0x25, 0x27}));
    Frame().ShowPane(pane, false);
}

TEST_F(TrainTreeBarTest, TheFramePaneFillsWhenItShows)
{
    TrainTreeBar* pane = GetFrameTrainTree();
    ASSERT_NE(pane, nullptr);
    Trains& trains = SampleTrains();
    // Hidden, it keeps its request for the first time it shows.
    pane->GetTree()->requestedRebuild = true;
    pane->RefreshIfDirty();
    EXPECT_TRUE(pane->GetTree()->requestedRebuild);
    FrameCommand(ID_TRAIN_TREE);
    uitest::Pump(20);
    ASSERT_TRUE(Frame().IsPaneShown(pane));
    EXPECT_FALSE(pane->GetTree()->requestedRebuild);
    // The false leaves out deeper levels, so only train rows are counted and not their cars.
    EXPECT_EQ(pane->GetTree()->GetChildrenCount(pane->GetTree()->GetRootItem(), false),
              static_cast<size_t>(trains.GetCount()));
    // A rebuild shows the layout's selection, not the root.
    view->GetKZMDoc()->SelectTrain(0);
    uitest::Pump(10);
    GetRunCommandServices().RebuildTrainTree(false);
    EXPECT_EQ(pane->GetTree()->GetSelectedTrain(), trains.GetTrainAt(0));
    // A train selected elsewhere becomes the tree's selection.
    view->GetKZMDoc()->SelectTrain(1);
    uitest::Pump(10);
    EXPECT_EQ(pane->GetTree()->GetSelectedTrain(), trains.GetTrainAt(1));
    Frame().ShowPane(pane, false);
}

} // namespace traintreebartest
