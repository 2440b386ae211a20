// "$LAYOUT", the track objects, "$SWITCH" and "$CAPAC" read and written
// through the property hook on a small layout: a switch joining three
// tracks, a turntable without a bridge track and one train.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ModelServices.h"
#include "foundation/StringHelpers.h"
#include "ops/AdvOpsMgr.h"
#include "ops/TrackLocn.h"
#include "script/JxnAction.h"
#include "script/JxnActionList.h"
#include "script/ScrVariableMgr.h"
#include "script/SysPropManager.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "scenery/ScnObj.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ScriptFixtures.h"

namespace sys_prop_tracks_test {

// Answers the property code from two plain pointers and records what it is told. The target layout
// and the current one are set apart: SetUp fills in only the first, so a test starts with a target
// that is not active.
class TrackServices : public SysPropServices {
public:
    Layout* GetTargetLayout() override { return layout; }
    Layout* GetCurrentLayout() override { return current; }
    Layout* FindOpenLayout(const CString& name) override
    {
        return layout && layout->GetName().CompareNoCase(name) == 0 ? layout : nullptr;
    }
    void ActivateLayout(Layout& which) override { activated.push_back(&which); }
    void OnLayoutRenamed(Layout& which) override { renamed = which.GetName().str(); }
    void RefreshView() override { ++refreshes; }
    int refreshes = 0;
    Layout* layout = nullptr;
    Layout* current = nullptr;
    std::vector<Layout*> activated;
    std::string renamed;
};

class ChangeCounter : public ModelServices {
public:
    void OnDocumentChanged() override { ++changes; }
    int changes = 0;
};

// The switch lies at the origin, with tracks to a, b and c, and each track carries one car of the
// train, 300 units from its start. Ids are looked up, because the layout hands them out.
class TrackProps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The former services are kept for TearDown, since the ones installed here die with the
        // fixture.
        previous = SetSysPropServices(&services);
        services.layout = &layout;
        GetSysPropManager().BuildTable();
        Tracks& t = layout.GetTracks();
        // A junction made and dropped first, so that renumbering moves the others.
        CObj* spare = t.GetJxnList().GetAt(t.NewJxn(-500, -500, 0));
        // These numbers are taken while the spare junction still holds its own, so its removal
        // leaves a free number for renumbering to use.
        sw = Jxn(0, 0);
        a = Jxn(-1000, 0);
        b = Jxn(1000, 0);
        c = Jxn(1000, 300);
        toA = Trk(a, sw);
        toB = Trk(sw, b);
        toC = Trk(sw, c);
        t.RebuildAllJxnLinks();
        t.GetJxnList().Remove(spare);
        delete spare;
        // Two tracks share one label, so a lookup by "Yard" has to gather both; toB is reached by
        // number.
        t.FindTrack(toA)->tag = "Yard";
        t.FindTrack(toC)->tag = "Yard";
        t.FindJxn(a)->tag = "West";

        train = new Train(&layout.GetTrains());
        train->id = 7;
        const int at[] = {toA, toB, toC};
        for (int i = 0; i < 3; ++i) {
            Car car;
            car.id = 20 + i;
            car.SetKind(i == 0 ? 0 : 8); // a diesel leading boxcars
            car.SetLength(100);
            car.SetWidth(40);
            TrkPos pos;
            pos.TrkPosOnTrack(&t, at[i], 300, false);
            // The local car ends with the loop pass, so position and label are set on the car the
            // train holds. The result is c0 with id 20 on toA, c1 with 21 on toB and c2 with 22 on
            // toC.
            train->AddCar(car).SetPosition(pos, true);
            train->GetCar(i)->SetLabel(CString("c") + IntToStr(i));
        }
        layout.GetTrains().AddTrain(train);
        train->SetName("Freight 1");
    }
    void TearDown() override { SetSysPropServices(previous); }

    // NewJxn answers with a place in the list, which GetAt turns into the junction whose id is
    // returned. Inside the fixture this name hides the class, which is why a test writes ::Jxn for
    // the type.
    int Jxn(int x, int y)
    {
        Tracks& t = layout.GetTracks();
        return t.GetJxnList().GetAt(t.NewJxn(x, y, 0))->id;
    }
    int Trk(int from, int to)
    {
        Tracks& t = layout.GetTracks();
        const int n = t.GetTrackList().GetAt(t.NewTrack(from, to, false))->id;
        t.FindTrack(n)->ResolveLinks();
        return n;
    }
    // A read that fails comes back as "<fails>", which keeps it apart from a successful read of an
    // empty value.
    static std::string Read(const std::string& text) { return script_fixtures::ReadSysProp(text); }
    static bool Write(const std::string& text, const char* value) { return script_fixtures::WriteSysProp(text, value); }
    static std::string N(int n) { return std::to_string(n); }

    TrackServices services;
    SysPropServices* previous = nullptr;
    Layout layout;
    Train* train = nullptr;
    int sw = 0, a = 0, b = 0, c = 0, toA = 0, toB = 0, toC = 0;
    script_fixtures::ErrorCatcher errors;
};

TEST_F(TrackProps, LayoutReadsAndWrites)
{
    layout.SetName("Mill Town");
    struct Case {
        std::string ref;
        std::string want;
    };
    // Trains count from 0, so Train1 fails with one train; TrainX, which has no number, answers
    // with the first. An unknown IDSet gives an empty value, while an unknown property fails.
    // Active is 0 because no layout is current yet.
    for (const Case& k : std::vector<Case>{{"$LAYOUT", "Mill Town"},
                                           {"$LAYOUT(NTrains)", "1"},
                                           {"$LAYOUT(Train0)", "Freight 1"},
                                           {"$LAYOUT(TrainX)", "Freight 1"},
                                           {"$LAYOUT(Train1)", "<fails>"},
                                           {"$LAYOUT(TrackLabels)", "Yard,Yard"},
                                           {"$LAYOUT(JxnLabels)", "West"},
                                           {"$LAYOUT(IDSet, TrainIDs)", "7"},
                                           {"$LAYOUT(IDSet, Nonsense)", ""},
                                           {"$LAYOUT(ReadOnly)", "0"},
                                           {"$LAYOUT(Active)", "0"},
                                           {"$LAYOUT(Whatever)", "<fails>"}})
        EXPECT_EQ(Read(k.ref), k.want) << k.ref;
    services.current = &layout;
    EXPECT_EQ(Read("$LAYOUT(Active)"), "1");
    EXPECT_EQ(Read("$LAYOUT(Active, mill town)"), "1");
    EXPECT_EQ(Read("$LAYOUT(Active, Elsewhere)"), "0");

    EXPECT_TRUE(Write("$LAYOUT(Name)", "Harbour"));
    // OnLayoutRenamed reads the name from the layout, so this also shows that the new name was set
    // before the notice went out.
    EXPECT_EQ(services.renamed, "Harbour");
    EXPECT_TRUE(Write("$LAYOUT(Description)", "a small one"));
    EXPECT_EQ(Read("$LAYOUT(Description)"), "a small one");
    EXPECT_TRUE(Write("$LAYOUT(SaveVars)", "1"));
    EXPECT_EQ(Read("$LAYOUT(SaveVars)"), "1");
    EXPECT_TRUE(Write("$LAYOUT(Active)", "1")); // already current: nothing to bring up
    EXPECT_TRUE(services.activated.empty());
    services.current = nullptr;
    EXPECT_TRUE(Write("$LAYOUT(Active)", "1"));
    EXPECT_EQ(services.activated, std::vector<Layout*>{&layout});
    // The failing reads in the table above, Train1 and Whatever, report no message; the refused
    // writes below do.
    EXPECT_TRUE(errors.errors.empty());

    EXPECT_FALSE(Write("$LAYOUT(Active)", "0"));
    EXPECT_FALSE(Write("$LAYOUT(NTrains)", "3"));
    EXPECT_EQ(errors.errors, (std::vector<std::string>{"Invalid $LAYOUT property: Active",
                                                       "Invalid $LAYOUT property: NTrains"}));
}

TEST_F(TrackProps, RenumberingCarriesActionsScriptsAndLinksAlong)
{
    ChangeCounter counter;
    ScopedModelServices scoped(counter);
    const ::Jxn* target = layout.GetTracks().FindJxn(b);
    layout.GetJxnActions().Add(JxnAction(b, "LET seen = 1", 0, "", 1));
    TScriptMgr& scripts = layout.GetScripts();
    TScript script(&scripts, "WAIT 1");
    // The engine is stored as a car id, here that of the leading car c0, so renumbering has to
    // change it too.
    script.SetEngine(20);
    const int id = scripts.AddScript(script);
    scripts.GetLinks().AppendLink(train, id);
    // An action running for the train is still known as its own afterwards.
    const JxnAction running = layout.GetJxnActions().GetActions()[0];
    // The copy keeps the junction's old number; it is fired again below, after the layout is
    // renumbered.
    layout.GetJxnActions().Fire(train->GetCar(0), running, &layout);
    ASSERT_EQ(layout.GetJxnActions().GetFirings().size(), 1u);

    const std::string text = Read("$LAYOUT(Renumber)");
    EXPECT_EQ(text.rfind("Layout renumbered: ", 0), 0u) << text;
    EXPECT_NE(target->id, b); // the dropped junction's number was given back
    EXPECT_EQ(layout.GetJxnActions().GetAt(0)->jxn, target->id);
    EXPECT_EQ(scripts.FindById(id)->GetEngine(), train->GetCar(0)->id);
    // Stops here if the train kept its number, since the next comparison would then prove nothing.
    ASSERT_NE(train->id, 7);
    EXPECT_EQ(layout.GetJxnActions().GetFirings()[0].train, train->id);
    // The same action for the same train is recognised under the train's new number, so no second
    // firing is added.
    layout.GetJxnActions().Fire(train->GetCar(0), running, &layout);
    EXPECT_EQ(layout.GetJxnActions().GetFirings().size(), 1u);
    // The action's end gives the train back to its script.
    scripts.PopTrainLink(layout.GetJxnActions().GetFirings()[0].script);
    ASSERT_EQ(scripts.GetLinks().GetLinks().size(), 1u);
    EXPECT_EQ(scripts.GetLinks().GetLinks()[0].train, train->id);
    EXPECT_EQ(scripts.GetLinks().GetLinks()[0].engine, train->GetCar(0)->id);
    EXPECT_EQ(scripts.GetLinks().FindTrainOfScript(id), train);
    EXPECT_EQ(counter.changes, 1);
}

TEST_F(TrackProps, TrackJunctionAndTurntableObjects)
{
    struct Case {
        std::string ref;
        std::string want;
    };
    // The label "yard" covers toA and toC, so its answer joins c0 and c2. The length follows from
    // the ends at (0, 0) and (1000, 0). No track joins a and b directly, so that pair gives an
    // empty answer and a message, while the unknown switch 999 gives -1 with no message.
    for (const Case& k : std::vector<Case>{{"$TRACK(" + N(toA) + ", OccupiedBy)", "c0"},
                                           {"$TRACK(yard, OccupiedBy)", "c0,c2"},
                                           {"$TRACK(" + N(toB) + ", Length)", "1000"},
                                           {"$TRACK(" + N(toC) + ", Label)", "Yard"},
                                           {"$TRACK(" + N(a) + ", FindFromJxns, " + N(sw) + ")", N(toA)},
                                           {"$TRACK(" + N(a) + ", FindFromJxns, " + N(b) + ")", ""},
                                           {"$JXN(West, X)", "-1000"},
                                           {"$JXN(" + N(c) + ", Y)", "300"},
                                           {"$SWITCH(J" + N(sw) + ")", "0"},
                                           {"$SWITCH(999)", "-1"}})
        EXPECT_EQ(Read(k.ref), k.want) << k.ref;
    EXPECT_EQ(errors.errors, std::vector<std::string>{"No track between " + N(a) + " and " + N(b)});
    errors.errors.clear();

    EXPECT_TRUE(Write("$TRACK(" + N(toB) + ", Label)", "Main"));
    EXPECT_EQ(Read("$TRACK(Main, Label)"), "Main");
    EXPECT_FALSE(Write("$TRACK(5000, Label)", "x")); // a missing object answers false
    EXPECT_FALSE(Write("$TRACK(, Label)", "x"));
    EXPECT_EQ(Read("$TRACK(5000, Label)"), "<fails>");
    EXPECT_EQ(errors.errors, (std::vector<std::string>{"Invalid track property: Label", "Track not found: 5000"}));
    errors.errors.clear();

    // A table without a bridge track: no cars and no track on it.
    Tracks& t = layout.GetTracks();
    const int table = t.GetCtrList().GetAt(t.NewTurntable(3000, 3000, 400, 0))->id;
    EXPECT_EQ(Read("$TURNTABLE(" + N(table) + ", Track)"), "");
    EXPECT_EQ(Read("$TURNTABLE(" + N(table) + ", OccupiedBy)"), "");
    EXPECT_EQ(Read("$TURNTABLE(9999, Track)"), "<fails>");
    EXPECT_EQ(errors.errors, std::vector<std::string>{"Turntable not found: 9999"});
}

TEST_F(TrackProps, SwitchPositionsAreSetInRangeOnly)
{
    // toA lies on one side of the switch, toB and toC on the other. That leaves two routes, 0 and
    // 1, so 2 is the first value out of range. The J before the number is optional.
    const std::string byNumber = "$SWITCH(" + N(sw) + ")";
    EXPECT_TRUE(Write("$SWITCH(J" + N(sw) + ")", "1"));
    EXPECT_EQ(Read(byNumber), "1");
    EXPECT_FALSE(Write(byNumber, "2"));
    EXPECT_FALSE(Write(byNumber, "-1"));
    EXPECT_EQ(Read(byNumber), "1");
    EXPECT_FALSE(Write("$SWITCH(999)", "0"));
    // The missing switch 999 is refused without a message, so only the two bad positions are
    // listed.
    EXPECT_EQ(errors.errors, (std::vector<std::string>{"Invalid switch position: 2", "Invalid switch position: -1"}));
}

TEST_F(TrackProps, CapacityOfAnOperationsLocation)
{
    ASSERT_TRUE(layout.GetTrackLocnMgr());
    layout.GetTrackLocnMgr()->Append(TrackLocn::MakeFromValues("Yard", "Yard", 1));
    // An unknown label is reported, yet the read itself succeeds with -1 instead of failing.
    EXPECT_EQ(Read("$CAPAC(Nowhere)"), "-1");
    EXPECT_EQ(errors.errors,
              std::vector<std::string>{"Invalid first argument in Capac function: unknown track label"});
    struct Case {
        const char* ref;
        const char* selector;
    };
    // The expected numbers come from GetTrackLabelSpace itself, so the table checks how each word
    // becomes a selector: All is A, Occupied is O, and free or no word is the empty one.
    for (const Case& k : std::vector<Case>{{"$CAPAC(yard, All)", "A"},
                                           {"$CAPAC(Yard, Occupied)", "O"},
                                           {"$CAPAC(Yard, free)", ""},
                                           {"$CAPAC(Yard)", ""}})
        EXPECT_EQ(Read(k.ref), N(GetTrackLabelSpace(layout, "Yard", k.selector))) << k.ref;
    // If both amounts were equal, the table could pass with the selectors mixed up.
    EXPECT_NE(Read("$CAPAC(Yard, All)"), Read("$CAPAC(Yard, Occ)"));
}

TEST_F(TrackProps, SceneryShowsHidesAndToggles)
{
    auto* obj = new ScnObj(&layout.GetTracks(), CRect(0, 0, 100, 100), 0);
    obj->tag = "Barn";
    layout.GetTracks().GetScenery().Add(obj);
    struct Case {
        const char* ref;
        const char* want;
        const char* visible;
    };
    // Hide, Show and Toggle take effect through a read and answer with an empty value. Each row
    // starts from the visibility the row before it left: hidden, shown, hidden, shown, and still
    // shown after Label.
    for (const Case& k : std::vector<Case>{{"$SCENERY(Barn, Hide)", "", "0"},
                                           {"$SCENERY(Barn, Toggle)", "", "1"},
                                           {"$SCENERY(Barn, Toggle)", "", "0"},
                                           {"$SCENERY(barn, Show)", "", "1"},
                                           {"$SCENERY(Barn, Label)", "Barn", "1"}}) {
        EXPECT_EQ(Read(k.ref), k.want) << k.ref;
        EXPECT_EQ(Read("$SCENERY(Barn, IsVisible)"), k.visible) << k.ref;
    }
    // One refresh for each of the four commands; reading Label or IsVisible adds none.
    EXPECT_EQ(services.refreshes, 4);
    EXPECT_EQ(Read("$SCENERY(Silo, Show)"), "<fails>");
    EXPECT_EQ(errors.errors, std::vector<std::string>{"Scenery not found: Silo"});
}

TEST_F(TrackProps, ACarOnAMissingTrackIsLeftOutOfALabelledTrack)
{
    // c1 moves from toB to a track number that does not exist, so the search meets a car whose
    // track cannot be found.
    train->GetCar(1)->GetPos().SetTrackNumber(9999);
    EXPECT_EQ(Read("$TRACK(Yard, OccupiedBy)"), "c0,c2");
    EXPECT_EQ(Read("$TRACK(" + N(toB) + ", OccupiedBy)"), "");
}

} // namespace sys_prop_tracks_test
