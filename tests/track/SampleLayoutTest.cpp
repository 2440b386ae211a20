// The shipped sample layout: it loads, trains can run on it, and it is
// stored in the writer's normal form, so that saving it changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/TestHome.h"
#include "foundation/FileUtil.h"
#include "ops/TrackLocn.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrkPos.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"
#include "trains/Train.h"

namespace {

const char* const kSample = VM_SOURCE_DIR "/data/Layouts/Sample.kzm";

// Puts the junction on the route between the two tracks.
void SetRoute(Tracks& tracks, int jxnNumber, int trackA, int trackB)
{
    Jxn* j = tracks.FindJxn(jxnNumber);
    ASSERT_NE(j, nullptr);
    for (int r = 0; r < j->GetRouteCount(); ++r) {
        const JxnRoute& route = j->GetRoutes()[r];
        const int a = j->GetLinks()[route.a].track;
        const int b = j->GetLinks()[route.b].track;
        if ((a == trackA && b == trackB) || (a == trackB && b == trackA)) {
            j->SetCurrentRoute(r);
            return;
        }
    }
    FAIL() << "no route " << trackA << "-" << trackB << " at junction " << jxnNumber;
}

// The tracks a position passes, moving in small steps, without repeats in a row.
std::vector<int> Walk(TrkPos& pos, int distance, int step = 50)
{
    std::vector<int> seen{pos.GetTrackNumber()};
    for (int done = 0; done < distance; done += step) {
        bool stopped = false;
        pos.Move(step, TRK_CROSS_PLAIN, &stopped);
        if (seen.back() != pos.GetTrackNumber())
            seen.push_back(pos.GetTrackNumber());
        if (stopped)
            break;
    }
    return seen;
}

class SampleLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        text = ReadTextFile(kSample, true, true);
        ASSERT_FALSE(text.IsEmpty());
        ReadLayoutText(layout, text, kSample);
        // The scripts are the document's to read and write, not the layout's.
        const int scripts = text.Find("<scripts>");
        const int end = text.Find("</scripts>");
        if (scripts >= 0 && end > scripts) {
            int next = end + static_cast<int>(strlen("</scripts>"));
            while (next < text.GetLength() && (text[next] == '\r' || text[next] == '\n'))
                ++next;
            text = text.Left(scripts) + text.Mid(next);
        }
    }

    ScopedTestHome home;
    CString text;
    Layout layout;
};

} // namespace

TEST_F(SampleLayoutTest, HoldsTheDescribedNetwork)
{
    Tracks& t = layout.GetTracks();
    EXPECT_EQ(layout.GetName(), "Velmorantis Sample");
    EXPECT_EQ(t.GetTrackList().GetCount(), 31);
    EXPECT_EQ(t.GetJxnList().GetCount(), 38);
    EXPECT_EQ(t.GetRenumberedFlag(), 0);
    // Passing siding and yard ladder are switches; the yard has three tracks.
    EXPECT_EQ(t.FindJxn(8)->GetLinkCount(), 3);
    EXPECT_EQ(t.FindJxn(9)->GetLinkCount(), 3);
    EXPECT_EQ(t.FindJxn(2)->GetLinkCount(), 3);
    EXPECT_EQ(t.GetTrackList().FindNumbersByTag("Yard 1").size(), 1u);
    EXPECT_EQ(t.GetTrackList().FindNumbersByTag("Yard 3").size(), 1u);
    // The turntable with its bridge and the transfer table.
    auto* tt = dynamic_cast<Turntable*>(t.FindCtr(1));
    ASSERT_NE(tt, nullptr);
    EXPECT_EQ(tt->GetTableTrack()->id, 27);
    EXPECT_EQ(t.FindCtr(2)->type, RRT_XFT);
    // The freight on the loop, the yard switcher and a standing cut.
    EXPECT_EQ(layout.GetTrains().GetCount(), 3);
    EXPECT_EQ(layout.GetTrains().GetTrainAt(0)->GetName(), "Local Freight");
    // Every labelled track has its location.
    EXPECT_EQ(layout.GetTrackLocnMgr()->GetCount(), 7);
    // Scenery: road, crossing, lake, platform, station, a group of five
    // trees, the title and the transfer table's pit, which the table names.
    EXPECT_EQ(t.GetScenery().GetCount(), 8);
    EXPECT_EQ(t.GetScenery().GetFlatList().size(), 13u);
    auto* xft = dynamic_cast<Xfertable*>(t.FindCtr(2));
    ASSERT_NE(xft, nullptr);
    ASSERT_NE(xft->GetScnObj(), nullptr);
    EXPECT_EQ(xft->GetScnObj()->id, 13);
}

TEST_F(SampleLayoutTest, SavesBackUnchanged)
{
    // The shipped file is in the writer's normal form; after a change of the
    // writer, VM_WRITE_SAMPLE_LAYOUT names where the new form is written.
    const CString written = WriteLayoutText(layout, kSample);
    if (const char* out = std::getenv("VM_WRITE_SAMPLE_LAYOUT"))
        WriteFileSafely(out, std::string_view(written.c_str(), written.GetLength()));
    EXPECT_EQ(written, text);
}

TEST_F(SampleLayoutTest, HandWrittenFormIsNormalisedOnSave)
{
    // The same layout written by hand with only the stored values. Saving
    // it gives the shipped text; the writer's normalisations are:
    // - "rect" of every piece and table, and the arc's derived values
    //   ("angs" to "len") of each curve, are computed and written;
    // - repeated train names of the cars of one train are written as "$";
    //   "gs" is written only for a position heading to the start;
    // - a car without a collection is of the default collection's type
    //   named after its kind ("cartype");
    // - "trains" carries the saved start position ("trk", "dists");
    // - the operations data writes its empty switchlist rows and queues,
    //   the switchlist number and the current sequence's mark ("advops");
    // - the default road style from the preferences is written ("roadstyles").
    Layout hand;
    const CString minimal = ReadTextFile(VM_FIXTURES_DIR "/layouts/SampleMinimal.kzm", true, true);
    ReadLayoutText(hand, minimal, kSample);
    EXPECT_EQ(WriteLayoutText(hand, kSample), text);
}

TEST_F(SampleLayoutTest, PositionRunsRoundTheLoopAndIntoTheYard)
{
    Tracks& t = layout.GetTracks();
    SetRoute(t, 2, 1, 2); // yard switch: main line
    SetRoute(t, 5, 4, 5); // turntable lead: main line
    SetRoute(t, 8, 7, 8); // siding east: main
    SetRoute(t, 9, 8, 9); // siding west: main

    TrkPos pos;
    pos.TrkPosOnTrack(&t, 1, 0, false);
    int loop = 0;
    for (int n = 1; n <= 12; ++n)
        loop += TrkPos::TrackLength(t.FindTrack(n));
    const std::vector<int> round = Walk(pos, loop);
    const std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1};
    EXPECT_EQ(round, expected);

    // Through the passing siding instead of the main.
    SetRoute(t, 8, 7, 13);
    SetRoute(t, 9, 15, 9);
    pos.TrkPosOnTrack(&t, 7, 0, false);
    const std::vector<int> siding = Walk(pos, 5000);
    EXPECT_EQ(std::vector<int>(siding.begin(), siding.begin() + 5),
              (std::vector<int>{7, 13, 14, 15, 9}));

    // Into the yard, westbound: off the main at the yard switch, down the
    // ladder to yard track 2, where the dead end stops the position.
    SetRoute(t, 2, 2, 16);
    SetRoute(t, 15, 16, 18);
    SetRoute(t, 17, 18, 19);
    pos.TrkPosOnTrack(&t, 2, 1000, true);
    const std::vector<int> yard = Walk(pos, 20000);
    EXPECT_EQ(yard, (std::vector<int>{2, 16, 18, 19}));
    EXPECT_EQ(pos.DistanceToEnd(), 0);
    EXPECT_EQ(t.FindTrack(pos.GetTrackNumber())->GetTag(), "Yard 2");
}
