// Car types and loads dropped on the layout view: where the car goes by
// the drop point, the car swap questions, loads onto matching cars only,
// the feedback marks, and placing the selected train at the last point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <wx/menu.h>

#include "doc/CarCommands.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"
#include "trains/LoadManager.h"
#include "trains/TrainFixtures.h"
#include "undo/TaskMgr.h"
#include "view/KZMViewDrop.h"
#include "view/tools/Tool.h"

using namespace doctest;

namespace {

// Both texts name type Boxcar of collection Fake, which the swap question shows on its Type and
// Coll lines. The CB$ form can also start a train on bare track; the CBR$ form cannot.
constexpr const char* kBoxcarText = "CB$Fake|Boxcar";
constexpr const char* kSwapText = "CBR$Fake|Boxcar";

// Puts the load index back on the program's collections once the test's
// catalogue has gone; made before it, so it goes after it.
struct LoadIndexGuard {
    LoadIndexGuard()
    {
        // A manager is made only when the program has none. Whether own is set later tells the
        // destructor which of the two cases it was.
        if (!GetLoadManager())
            own = std::make_unique<LoadManager>();
    }
    ~LoadIndexGuard()
    {
        // Only a manager that was there before the test needs its index rebuilt; one made here
        // simply goes with the guard.
        if (!own && GetLoadManager())
            GetLoadManager()->Rebuild();
    }
    std::unique_ptr<LoadManager> own;
};

// Opens a view over a catalogue of one boxcar type (XM) and one hopper type (HT) and drives its
// drag handlers directly. The drop menu is replaced by a function that returns menuAnswer, so no
// test waits for a user.
class ViewDropTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        catalog.Offer(CARKIND_BOXCAR, "XM", 100);
        catalog.Offer(CARKIND_HOPPER, "HT", 100);
        view = OpenView();
        ASSERT_NE(view, nullptr);
        layout = view->GetLayout();
        // These three values are the starting point for each test: swaps allowed, mode 0, and the
        // car keeps its own code. The guards are members, so they exist before the values change
        // here.
        GetSettings()[SettingNo::CarReplaceAllowed].value = "1";
        GetSettings()[SettingNo::CarReplaceMode].value = "0";
        GetSettings()[SettingNo::CarReplaceOverAar].value = "1";
        // The chooser captures this fixture, so TearDown has to put the previous one back before
        // the fixture goes.
        previousChooser = SetDropMenuChooser([this](wxWindow&, wxMenu& menu, const wxPoint&) {
            menuShown = menu.GetMenuItemCount();
            return menuAnswer;
        });
        previousTool = SetCurrentTool(nullptr);
    }
    void TearDown() override
    {
        SetDropMenuChooser(previousChooser);
        SetCurrentTool(previousTool);
        ViewTest::TearDown();
    }

    // Two cars coupled on the first track, front car at x 700 heading east,
    // both with the code.
    Train* TwoCars(const char* code = "XM")
    {
        Train* train = AddTrainOfCars(*layout, 7, {1, 2}, 1, 600);
        // The cars have no linked type, so the override supplies the code that a dropped type is
        // matched against.
        for (Car& car : train->GetCars())
            car.SetAarOverride(code);
        return train;
    }
    // By the midpoint of the car's end away from the other car.
    static CPoint OuterEnd(Train& train, int index, int other)
    {
        // Of the two edge midpoints, the one farther from the other car's centre is the outer end.
        // This holds whichever way the car points, so callers need not know which end is number 1.
        const CPoint away = train.GetCar(other)->rect.CenterPoint();
        const Car& car = *train.GetCar(index);
        const CPoint a = car.GetEdgeMidpoint(1), b = car.GetEdgeMidpoint(2);
        const CPoint end =
            std::hypot(a.x - away.x, a.y - away.y) > std::hypot(b.x - away.x, b.y - away.y) ? a : b;
        // A little inside the car, which the end's edge itself is not.
        const CPoint centre = car.rect.CenterPoint();
        // Moves the point 4 units towards the centre. With the end at (700, 100) and the centre at
        // (660, 100), d is 40 and x becomes 700 + 4 * -40 / 40 = 696. The car must have some
        // length, or d would be zero.
        const double d = std::hypot(centre.x - end.x, centre.y - end.y);
        return CPoint(end.x + static_cast<int>(std::lround(4 * (centre.x - end.x) / d)),
                      end.y + static_cast<int>(std::lround(4 * (centre.y - end.y) / d)));
    }
    static CPoint Coupling(Train& train)
    {
        // Halfway between the two centres is the coupling as long as both cars are equally long
        // and stand on straight track. Only cars 0 and 1 are looked at, even in a longer train.
        const CPoint a = train.GetCar(0)->rect.CenterPoint();
        const CPoint b = train.GetCar(1)->rect.CenterPoint();
        return CPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
    }
    // The drag handlers take window pixels, while the tests think in layout points.
    wxPoint Pixel(const CPoint& p) const { return view->GetMapping().ToDevice(p); }
    int Over(const char* text, const CPoint& p, int keys = 0)
    {
        // Returns the kind of drop the point would give, or 0 where a load may not go. The drop
        // state and the marks stay behind for the test to read.
        return view->OnDragOver(text, keys, Pixel(p));
    }
    bool Drop(const char* text, const CPoint& p, int keys = 0)
    {
        // Follows the order of a real drag. OnDrop takes no keys, so a held Control reaches the
        // drop only through the OnDragOver before it.
        view->OnDragEnter();
        view->OnDragOver(text, keys, Pixel(p));
        return view->OnDrop(text, Pixel(p));
    }
    // Searches the whole layout, so a mark left on a car of another train is found too.
    bool AnyMarked() const { return !layout->GetTrains().CollectFlaggedCars(kDropMarks).empty(); }

    LoadIndexGuard loads;
    FakeCatalog catalog;
    // Holds on to the catalogue, so it is declared after it and goes before it.
    ScopedModelServices scope{catalog};
    CKZMView* view = nullptr;
    Layout* layout = nullptr;
    DropMenuChooser previousChooser;
    Tool* previousTool = nullptr;
    // The command the replaced drop menu returns; a test sets it before it drops.
    int menuAnswer = 0;
    // The number of entries in the last menu, not how often a menu came up.
    int menuShown = 0;
    SettingGuard allowed{SettingNo::CarReplaceAllowed};
    SettingGuard mode{SettingNo::CarReplaceMode};
    SettingGuard overAar{SettingNo::CarReplaceOverAar};
};

} // namespace

TEST_F(ViewDropTest, TheDropKindFollowsThePoint)
{
    Train* train = TwoCars();
    const CPoint middle = train->GetCar(0)->rect.CenterPoint();
    struct Case {
        const char* name;
        CPoint at;
        int kind;
        uint32_t marks; // on any car afterwards
    };
    const Case cases[] = {
        {"coupling", Coupling(*train), DROP_INSERT, kDropEnd1Mark | kDropEnd2Mark},
        {"front end", OuterEnd(*train, 0, 1), DROP_FRONT, 0},
        {"far end", OuterEnd(*train, 1, 0), DROP_END, 0},
        {"middle", middle, DROP_SWAP, kDropTargetMark},
        {"bare track", CPoint(300, 100), DROP_NEW_TRAIN, 0},
        {"nothing", CPoint(300, 1200), DROP_NOTHING, 0},
    };
    // The drag moves from case to case without leaving the view. The last case therefore also
    // shows that marks set at earlier points are taken off again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Over(kBoxcarText, c.at), c.kind);
        if (c.marks & kDropTargetMark)
            EXPECT_TRUE(train->GetCar(0)->flags & kDropTargetMark);
        if (c.kind == DROP_FRONT || c.kind == DROP_END)
            EXPECT_TRUE(AnyMarked());
        if (c.kind == DROP_NEW_TRAIN)
            EXPECT_EQ(view->GetDropState().trackNumber, 1);
        if (c.kind == DROP_NOTHING)
            EXPECT_FALSE(AnyMarked());
    }
    // The last case left the drop state at nothing, so the coupling is hovered once more before
    // the state is read.
    EXPECT_EQ(Over(kBoxcarText, Coupling(*train)), DROP_INSERT);
    // Either car may be named first, so the ids are checked by their sum: 1 + 2 = 3.
    EXPECT_EQ(view->GetDropState().firstCar + view->GetDropState().secondCar, 3);
    EXPECT_TRUE(view->GetDropState().atCoupling);

    // A swap text never starts a train on bare track; a type whose code
    // does not match is no swap.
    EXPECT_EQ(Over(kSwapText, CPoint(300, 100)), DROP_NOTHING);
    // The hopper type has code HT and the car XM, which mode 0 refuses. Mode 2 below accepts the
    // same drop.
    EXPECT_EQ(Over("CB$Fake|Hopper", middle), DROP_NOTHING);
    GetSettings()[SettingNo::CarReplaceMode].value = "2"; // "Any AAR"
    EXPECT_EQ(Over("CB$Fake|Hopper", middle), DROP_SWAP);
}

TEST_F(ViewDropTest, ACarTypeDropAddsTheCarWhereThePointWas)
{
    Train* train = TwoCars();
    // The outer end of car 1 is the rear of the train, so the new car must come last, at index 2.
    ASSERT_TRUE(Drop(kBoxcarText, OuterEnd(*train, 1, 0)));
    ASSERT_EQ(train->GetCarCount(), 3);
    EXPECT_EQ(train->GetCar(2)->GetLinkedTypeName(), "Boxcar");
    EXPECT_FALSE(AnyMarked());

    // Dropped between cars 0 and 1, the new car takes index 1. Car 0 keeps its id, which shows
    // that the car went in behind it.
    ASSERT_TRUE(Drop(kBoxcarText, Coupling(*train)));
    ASSERT_EQ(train->GetCarCount(), 4);
    EXPECT_EQ(train->GetCar(1)->GetLinkedTypeName(), "Boxcar");
    EXPECT_EQ(train->GetCar(0)->id, 1);
    EXPECT_FALSE(AnyMarked());

    // Bare track: a new train of that one car, at the point.
    const int before = layout->GetTrains().GetCount();
    ASSERT_TRUE(Drop(kBoxcarText, CPoint(1300, 300)));
    ASSERT_EQ(layout->GetTrains().GetCount(), before + 1);
    // The new train is found through the selection, so this also requires that the drop selects
    // it.
    Train* fresh = layout->GetTrains().GetSelectedTrain();
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fresh->GetCarCount(), 1);
    EXPECT_EQ(fresh->GetCar(0)->GetTrackNumber(), 2);
    // The drop leaves no hovered object behind in the tool.
    EXPECT_EQ(GetCurrentTool().hoverNumber, -1);

    EXPECT_FALSE(Drop(kBoxcarText, CPoint(300, 1200)));
    // The point is on a track and would do for a known type, so it is the unknown name alone that
    // makes this drop fail.
    EXPECT_FALSE(Drop("CB$Fake|NoSuchType", CPoint(300, 100)));
    EXPECT_EQ(layout->GetTrains().GetCount(), before + 1);
}

TEST_F(ViewDropTest, TheSwapAsksAndANoChangesNothing)
{
    Train* train = TwoCars();
    Car& car = *train->GetCar(0);
    car.SetLabel("CAR 17");
    menuAnswer = ID_REPLACE_CAR;
    boxes.Answer(IDNO);
    // The position in the undo list shows whether a task was added: unchanged after No, one higher
    // after Yes.
    const int tasks = view->GetKZMDoc()->GetTaskMgr().GetPosition();
    // The drop counts as handled even when the answer is No, so it still returns true.
    ASSERT_TRUE(Drop(kSwapText, car.rect.CenterPoint()));
    EXPECT_EQ(menuShown, 3);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Car Swap");
    // The car has no linked type, hence its empty Type and Coll lines. Its code and the type's are
    // both XM.
    EXPECT_EQ(boxes.LastText(), "Replace this car:\n   Car\tCAR 17\n   Type\t\n   AAR\tXM\n   Coll\t\n\n"
                                "with this type?\n   Type\tBoxcar\n   AAR\tXM\n   Coll\tFake\n\n"
                                "Car will retain code XM.");
    EXPECT_EQ(car.GetLinkedTypeName(), "");
    EXPECT_EQ(view->GetKZMDoc()->GetTaskMgr().GetPosition(), tasks);
    EXPECT_FALSE(AnyMarked());

    // Yes: the car takes the type as one undo step; equal codes are kept
    // whatever the setting says.
    GetSettings()[SettingNo::CarReplaceOverAar].value = "0";
    boxes.Answer(IDYES);
    ASSERT_TRUE(Drop(kSwapText, car.rect.CenterPoint()));
    // Find returns -1 when the text is absent, so any other result means the sentence is there.
    EXPECT_NE(boxes.LastText().Find("Car will retain code XM."), -1);
    EXPECT_EQ(car.GetLinkedTypeName(), "Boxcar");
    EXPECT_EQ(view->GetKZMDoc()->GetTaskMgr().GetPosition(), tasks + 1);

    // A different code with the setting off: the car gets the type's.
    Car& second = *train->GetCar(1);
    // XL still passes as a match for the XM type in mode 0, where HT did not. With the codes
    // unequal, the setting now decides which one the car ends up with.
    second.SetAarOverride("XL");
    boxes.Answer(IDYES);
    ASSERT_TRUE(Drop(kSwapText, second.rect.CenterPoint()));
    EXPECT_NE(boxes.LastText().Find("Car will get code XM."), -1);
    EXPECT_EQ(second.GetAarCode(), "XM");
}

TEST_F(ViewDropTest, UndoingASwapBringsBackTheUnchangedDocument)
{
    Train* train = TwoCars();
    CKZMDoc* doc = view->GetKZMDoc();
    // Building the train may have touched the document, so it is marked unchanged first. The undo
    // has to return to exactly this state.
    doc->Modify(false);
    menuAnswer = ID_REPLACE_CAR;
    boxes.Answer(IDYES);
    ASSERT_TRUE(Drop(kSwapText, train->GetCar(0)->rect.CenterPoint()));
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewDropTest, ReplaceAllNamesTheMatchingCars)
{
    Train* train = TwoCars();
    // A car with another code in a second train. It must be missing from the question and keep its
    // empty type.
    AddTrainOfCars(*layout, 8, {5}, 2, 500)->GetCar(0)->SetAarOverride("HT");
    // The labels are chosen so that the order shows: the question lists a1 before B2, which is
    // neither the order in the train nor plain character order, where capitals come first.
    train->GetCar(0)->SetLabel("B2");
    train->GetCar(1)->SetLabel("a1");
    menuAnswer = ID_REPLACE_ALL_CARS;
    boxes.Answer(IDYES);
    ASSERT_TRUE(Drop(kSwapText, train->GetCar(0)->rect.CenterPoint()));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Multi Car Swap");
    EXPECT_EQ(boxes.LastText(), "Replace these 2 cars:\n   a1,B2\n\nwith this type?\n   Type\tBoxcar\n"
                                "   AAR\tXM\n   Coll\tFake\n\nCars will retain code XM.");
    EXPECT_EQ(train->GetCar(1)->GetLinkedTypeName(), "Boxcar");
    EXPECT_EQ(layout->GetTrains().FindCarById(5)->GetLinkedTypeName(), "");

    // One matching car: the single head and its own label.
    train->GetCar(1)->SetAarOverride("TA");
    boxes.Answer(IDNO);
    ASSERT_TRUE(Drop(kSwapText, train->GetCar(0)->rect.CenterPoint()));
    // The 26 characters end with the w of "with", which proves that B2 is the only label listed.
    EXPECT_EQ(boxes.LastText().Left(26), "Replace this car:\n   B2\n\nw");
    EXPECT_NE(boxes.LastText().Find("Car will retain code XM."), -1);
}

TEST_F(ViewDropTest, ALoadGoesOnlyOnCarsThatMayCarryIt)
{
    // The aar value of the load decides which cars may carry it: here those with code HT.
    const std::string loadXml =
        "<carcollection name=\"Bulk\"><cartype name=\"Coal\" aar=\"HT\"/></carcollection>";
    const fs::path file = dir.Path() / "Loads" / "Bulk.xml";
    fs::create_directories(file.parent_path());
    WriteAll(file, loadXml);
    catalog.Manager().AddCollection(CarCollectionEx("Bulk", file.string()));
    // The index is built from the collections, so it is rebuilt once Bulk has been added and
    // before Coal is dragged.
    GetLoadManager()->Rebuild();

    Train* train = AddTrainOfCars(*layout, 7, {1, 2, 3}, 1, 700);
    // The boxcar stands between the two hoppers, so the Control drop must pass over it and still
    // reach the last car.
    const char* codes[] = {"HT", "XM", "HT"};
    for (int i = 0; i < 3; ++i)
        train->GetCar(i)->SetAarOverride(codes[i]);
    const CPoint boxcar = train->GetCar(1)->rect.CenterPoint();
    const CPoint hopper = train->GetCar(0)->rect.CenterPoint();

    // The drag is spelled out here because Drop would hide what OnDragOver returns.
    view->OnDragEnter();
    EXPECT_EQ(Over("Coal", boxcar), 0);
    EXPECT_FALSE(view->OnDrop("Coal", Pixel(boxcar)));
    EXPECT_FALSE(train->GetCar(1)->IsLoaded());

    // Without Control only the car under the point.
    ASSERT_TRUE(Drop("Coal", hopper));
    EXPECT_TRUE(train->GetCar(0)->IsLoaded());
    EXPECT_FALSE(train->GetCar(2)->IsLoaded());
    EXPECT_FALSE(AnyMarked());

    // Unloads the car again, so that the load found on it below can only come from the Control
    // drop.
    train->GetCar(0)->SetLoad(false, "");
    ASSERT_TRUE(Drop("Coal", hopper, MK_CONTROL));
    EXPECT_TRUE(train->GetCar(0)->IsLoaded());
    EXPECT_EQ(train->GetCar(2)->GetLoadName(), "Coal");
    EXPECT_FALSE(train->GetCar(1)->IsLoaded());
    EXPECT_FALSE(AnyMarked());
}

TEST_F(ViewDropTest, PlaceTrainNeedsAHoveredTrackAndASelectedTrain)
{
    Train* train = AddTrainOfCars(*layout, 7, {1, 2}, 1, 600);
    Tool& tool = GetCurrentTool();
    // The command is tried with nothing hovered, then with a track but no selected train, then
    // with both.
    tool.hoverNumber = -1;
    tool.hoverKind = 0;
    EXPECT_FALSE(CommandEnabled(*view, ID_PLACE_TRAIN));
    tool.hoverNumber = 2;
    tool.hoverKind = 2;
    EXPECT_FALSE(CommandEnabled(*view, ID_PLACE_TRAIN));
    layout->GetTrains().SelectTrain(train);
    EXPECT_TRUE(CommandEnabled(*view, ID_PLACE_TRAIN));
    EXPECT_TRUE(CommandEnabled(*view, ID_CAR_REPLACE_SETTINGS));

    // This point lies on track 2, the hovered one. The train starts on track 1, so both cars have
    // to move.
    view->contextPoint = CPoint(1300, 300);
    RunCommand(*view, ID_PLACE_TRAIN);
    EXPECT_EQ(train->GetCar(0)->GetTrackNumber(), 2);
    EXPECT_EQ(train->GetCar(1)->GetTrackNumber(), 2);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ViewDropTest, AddingAMissingKindSaysSoAndStartsNoTrain)
{
    Tool& tool = GetCurrentTool();
    tool.hoverNumber = 2;
    tool.hoverKind = 2;
    view->contextPoint = CPoint(1300, 300);
    // The command id carries the car kind as its distance from ID_ADD_CAR_FIRST. The catalogue
    // holds only a boxcar and a hopper, so a caboose cannot be found.
    RunCommand(*view, ID_ADD_CAR_FIRST + CARKIND_CABOOSE);
    EXPECT_EQ(boxes.LastText(), "Unable to add car of type Caboose");
    EXPECT_EQ(layout->GetTrains().GetCount(), 0);

    // A kind the collection has: a new train of it on the hovered track,
    // and the last type adds the same again.
    RunCommand(*view, ID_ADD_CAR_FIRST + CARKIND_HOPPER);
    ASSERT_EQ(layout->GetTrains().GetCount(), 1);
    Train* train = layout->GetTrains().GetTrainAt(0);
    EXPECT_EQ(train->GetCar(0)->GetLinkedTypeName(), "Hopper");
    EXPECT_EQ(train->GetCar(0)->GetTrackNumber(), 2);
    // The type just added is remembered by its index in the collection.
    EXPECT_EQ(GetLastCarType().typeIndex, train->GetCar(0)->GetTypeIndex());
}

TEST_F(ViewDropTest, MessageAddCarLikeGoesToTheSelectedTrain)
{
    Train* train = TwoCars();
    layout->GetTrains().SelectTrain(train);
    // With no track hovered, the selected train is the place left for the car to go.
    GetCurrentTool().hoverNumber = -1;
    Car like;
    int index = -1;
    // Fills in index with the type's place in its collection, which the sample car needs along
    // with the collection itself.
    CartypeEx* hopper = ParseCartypeDragText("CB$Fake|Hopper", FindDragCollection, index);
    ASSERT_NE(hopper, nullptr);
    like.SetCollectionAndType(hopper->GetCollection(), index);
    wxCommandEvent message(VM_EVT_ADD_CAR_LIKE, WM_ADD_CAR_LIKE);
    // The message carries a bare pointer to a local car. That works because ProcessEvent handles
    // the message before it returns.
    message.SetClientData(&like);
    view->ProcessEvent(message);
    ASSERT_EQ(train->GetCarCount(), 3);
    EXPECT_EQ(layout->GetTrains().GetCount(), 1);
    // Counts the hoppers over the whole train, as the test does not fix where in the train the new
    // car goes.
    int hoppers = 0;
    for (const Car& car : train->GetCars())
        hoppers += car.GetLinkedTypeName() == "Hopper";
    EXPECT_EQ(hoppers, 1);
}
