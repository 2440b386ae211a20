// The rewind point: what it captures on opening and when set, when it asks
// before replacing a set point, and what it writes into the scripts section.
#include <gtest/gtest.h>

#include "MessageBox.h"
#include "foundation/QXElement.h"
#include "foundation/StringHelpers.h"
#include "script/TScriptMgr.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"

namespace rewind_point_test {

// One track with a two-car train, its lead car at 1000, captured as the opening arrangement. The
// tests move the train, act on the point, and read the result back as the lead car's distance.
class RewindPointTest : public ::testing::Test {
protected:
    RewindPointTest()
    {
        // Remembered answers outlive a test, and one left behind would keep an expected box from
        // appearing, so they are cleared at both ends.
        ClearRememberedMessageAnswers();
        Tracks& t = layout.GetTracks();
        track = AddTrack(t, AddJxn(t, 0, 0), AddJxn(t, 4000, 0));
        t.RebuildAllJxnLinks();
        AddTrainOfCars(layout, 1, {11, 12}, track, 1000);
        point.CaptureOnOpen();
    }
    ~RewindPointTest() override { ClearRememberedMessageAnswers(); }

    // The train moved by hand, as a run would, which clears the in-place mark.
    void MoveTo(int front)
    {
        // The cars are set 120 apart from the front back: MoveTo(2500) puts them at 2500 and 2380.
        int dist = front;
        for (Car& car : layout.GetTrains().GetTrainAt(0)->GetCars()) {
            TrkPos pos;
            pos.TrkPosOnTrack(&layout.GetTracks(), track, dist, false);
            car.SetPosition(pos, true);
            dist -= 120;
        }
        point.SetTrainsInPlace(false);
    }
    int FrontAt(const TrainPlacement& placement)
    {
        // The placement is applied to a Trains object of its own, so reading it leaves the
        // layout's train where the test put it.
        Trains trains(&layout);
        placement.ApplyTo(trains);
        return trains.GetTrainAt(0)->GetCar(0)->GetPos().GetDistFromStart();
    }
    // The scripts section as the document writes it.
    CString Written()
    {
        QXElement scripts("scripts", CString());
        if (layout.GetScripts().HasSomethingToSave())
            layout.GetScripts().SerializeXml(scripts, false);
        return scripts.ToXmlString();
    }

    Layout layout;
    RewindPoint& point = layout.GetScripts().GetRewindPoint();
    ScriptedMessageBoxes boxes;
    int track = 0;
};

TEST_F(RewindPointTest, OpeningAndSavingWithoutAMoveWritesNoPoint)
{
    EXPECT_TRUE(point.IsInPlace());
    EXPECT_FALSE(point.HasSaved());
    EXPECT_FALSE(layout.GetScripts().HasSomethingToSave());
    EXPECT_EQ(Written().Find("rewind_point"), -1);
}

TEST_F(RewindPointTest, AMoveMakesTheOpeningArrangementThePointThatIsWrittenAndReadBack)
{
    MoveTo(2500);
    const CString text = Written();
    ASSERT_NE(text.Find("rewind_point"), -1);
    EXPECT_TRUE(point.HasSaved());
    // The train stands at 2500 by now, so 1000 shows that the point is the opening arrangement and
    // not the current one.
    EXPECT_EQ(FrontAt(point.GetPlacement()), 1000);

    QXElement scripts;
    ASSERT_TRUE(scripts.ParseString(text));
    // This layout is given no tracks or trains, so the comparison rests on what was read from the
    // text alone.
    Layout other;
    RewindPoint& read = other.GetScripts().GetRewindPoint();
    read.ReadXml(scripts);
    EXPECT_TRUE(read.HasSaved());
    EXPECT_TRUE(read.GetPlacement() == point.GetPlacement());
}

TEST_F(RewindPointTest, SettingThePointDisablesSettingUntilATrainMoves)
{
    // The trains are in place here and setting is still allowed, because no point is saved. It
    // takes both a saved point and unmoved trains to forbid it.
    EXPECT_TRUE(point.CanSet());
    MoveTo(2000);
    EXPECT_TRUE(point.SetFromCurrent());
    EXPECT_TRUE(boxes.Shown().empty()); // nothing to replace yet
    EXPECT_FALSE(point.CanSet());
    EXPECT_EQ(FrontAt(point.GetPlacement()), 2000);
    EXPECT_EQ(FrontAt(point.GetOnOpen()), 1000);
    MoveTo(3000);
    EXPECT_TRUE(point.CanSet());

    // Clearing drops the set point, and GetPlacement falls back to the opening arrangement, which
    // setting had left untouched at 1000.
    point.Clear();
    EXPECT_FALSE(point.HasSaved());
    EXPECT_EQ(FrontAt(point.GetPlacement()), 1000);
}

TEST_F(RewindPointTest, ReplacingASetPointAsksAndARememberedAnswerAsksNoMore)
{
    MoveTo(2000);
    point.SetFromCurrent();
    MoveTo(3000);
    boxes.Answer(IDNO);
    // True comes back although the answer No left the point at 2000, so the result does not tell
    // whether the point was replaced.
    EXPECT_TRUE(point.SetFromCurrent());
    ASSERT_EQ(boxes.Shown().size(), 1U);
    EXPECT_EQ(boxes.LastText(), RewindWarningText(RPWARN_REPLACE));
    EXPECT_EQ(boxes.Shown()[0].type & MB_TYPEMASK, unsigned(MB_YESNO));
    EXPECT_EQ(boxes.Shown()[0].checkText, "Don't ask again");
    EXPECT_EQ(FrontAt(point.GetPlacement()), 2000);

    // The second argument ticks the check box. The No above was given without it, so this call
    // still asks and brings the count to 2, where it then stays.
    boxes.Answer(IDYES, true);
    point.SetFromCurrent();
    EXPECT_EQ(FrontAt(point.GetPlacement()), 3000);
    MoveTo(3500);
    point.SetFromCurrent(); // remembered under RPWarn0: no box
    EXPECT_EQ(boxes.Shown().size(), 2U);
    EXPECT_EQ(FrontAt(point.GetPlacement()), 3500);
}

TEST_F(RewindPointTest, ANewScriptAsksOnlyAwayFromADifferentSetPoint)
{
    // At the opening arrangement with no point: nothing saved, nothing asked.
    EXPECT_TRUE(point.SaveForNewScript());
    EXPECT_FALSE(point.HasSaved());
    EXPECT_TRUE(boxes.Shown().empty());

    MoveTo(2000);
    point.SetFromCurrent();
    MoveTo(3000);
    struct Case {
        int answer;
        bool goesOn;
        int pointAt;
    };
    // The order matters: Cancel and No leave the point at 2000 with the train at 3000, so the next
    // round still has a difference to ask about. Yes moves the point to 3000 and has to come last.
    for (const Case c : {Case{IDCANCEL, false, 2000}, Case{IDNO, true, 2000},
                         Case{IDYES, true, 3000}}) {
        boxes.Answer(c.answer);
        EXPECT_EQ(point.SaveForNewScript(), c.goesOn) << c.answer;
        EXPECT_EQ(boxes.LastText(), RewindWarningText(RPWARN_NEW_SCRIPT));
        EXPECT_EQ(boxes.Shown().back().type & MB_TYPEMASK, unsigned(MB_YESNOCANCEL));
        EXPECT_EQ(FrontAt(point.GetPlacement()), c.pointAt) << c.answer;
    }
}

TEST_F(RewindPointTest, AStoredPointNobodyChangedIsWrittenBackAsRead)
{
    MoveTo(2000);
    point.SetFromCurrent();
    QXElement stored;
    ASSERT_TRUE(stored.ParseString(Written()));
    // Something this program does not write itself rides along unchanged.
    stored.FindChild("rewind_point")->AddChild(new QXElement("kept_by_others", CString("x")));
    const CString asRead = stored.ToXmlString();

    Layout other;
    other.GetScripts().SerializeXml(stored, true);
    RewindPoint& read = other.GetScripts().GetRewindPoint();
    // Even with the trains marked as moved, the stored element must be written, since one built
    // anew would lack kept_by_others.
    read.SetTrainsInPlace(false);
    QXElement again("scripts", CString());
    other.GetScripts().SerializeXml(again, false);
    EXPECT_EQ(again.ToXmlString(), asRead);

    // Clearing discards the stored element as well, and with it the child that only rode along.
    read.Clear();
    QXElement cleared("scripts", CString());
    other.GetScripts().SerializeXml(cleared, false);
    EXPECT_EQ(cleared.ToXmlString().Find("kept_by_others"), -1);
}

TEST(RewindWarnings, EachTextHasItsKeyAndItsCheckBox)
{
    ClearRememberedMessageAnswers();
    ScriptedMessageBoxes boxes;
    struct Case {
        int message;
        unsigned buttons;
        const char* check;
        const char* starts;
    };
    const Case cases[] = {
        {0, MB_YESNO, "Don't ask again", "This action replaces"},
        {1, MB_YESNO, "Don't ask again", "This is an AO layout."},
        {2, MB_OKCANCEL, "Don't show again", "This action sets"},
        {3, MB_OKCANCEL, "Don't show again", "This action erases"},
        {4, MB_YESNOCANCEL, "Don't ask again", "You are beginning"},
        {5, MB_YESNOCANCEL, "Don't ask again", "Cars have been exchanged"},
    };
    for (const Case& c : cases) {
        boxes.Answer(IDCANCEL, true);
        EXPECT_EQ(WarnRewindPointReplace(c.message, c.buttons), IDCANCEL);
        EXPECT_EQ(boxes.Shown().back().checkText, c.check) << c.message;
        EXPECT_EQ(boxes.LastText().Find(c.starts), 0) << c.message;
        // Remembered under its own key only.
        const size_t shown = boxes.Shown().size();
        // A different text asked under the same key, RPWarn2 for message 2, gets the answer
        // without a box, so the key and not the wording decides.
        EXPECT_EQ(AppMessageBox("other", MB_YESNO, 0,
                                (CString("RPWarn") + IntToStr(c.message)).c_str()),
                  IDCANCEL);
        EXPECT_EQ(boxes.Shown().size(), shown) << c.message;
    }
    EXPECT_STREQ(RewindWarningText(6), "");
    // The six ticked answers would otherwise silence these boxes in later tests.
    ClearRememberedMessageAnswers();
}

} // namespace rewind_point_test
