// The registry of hand-overs between linked layouts: a train running off
// one layout's link end is copied into the partner and the hand-over
// settles one way or the other.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

#include "common/FakeModelServices.h"
#include "common/TempDir.h"
#include "common/TestHome.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutLinks.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/Train.h"

namespace layout_links_test {

namespace {

// A straight line of two tracks; the track at the link end carries the link.
struct LinkedLine {
    int jxns[3] = {0, 0, 0};
    int tracks[2] = {0, 0};
};

// Link at the far end (J3) when atEnd, else at the start (J1).
LinkedLine BuildLine(Layout& layout, bool atEnd, const CString& ref, const CString& partner)
{
    Tracks& t = layout.GetTracks();
    LinkedLine line;
    line.jxns[0] = AddJxn(t, 0, 0);
    line.jxns[1] = AddJxn(t, 3000, 0);
    line.jxns[2] = AddJxn(t, 6000, 0);
    line.tracks[0] = AddTrack(t, line.jxns[0], line.jxns[1]);
    line.tracks[1] = AddTrack(t, line.jxns[1], line.jxns[2]);
    t.RebuildAllJxnLinks();
    Track* linked = t.FindTrack(line.tracks[atEnd ? 1 : 0]);
    linked->SetLink(ref, partner);
    t.FindJxn(line.jxns[atEnd ? 2 : 0])->flags |= RRF_LINK_END;
    return line;
}

void Touch(const std::filesystem::path& p)
{
    std::ofstream(p) << "<layout/>";
}

class LayoutLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetLayoutLinks().Clear();
        pathA = CString((dir.Path() / "East.kzm").string());
        pathB = CString((dir.Path() / "West.kzm").string());
        Touch(dir.Path() / "East.kzm");
        Touch(dir.Path() / "West.kzm");
        a = std::make_unique<Layout>();
        b = std::make_unique<Layout>();
        a->SetFilePath(pathA);
        b->SetFilePath(pathB);
        lineA = BuildLine(*a, true, "X1", "West.kzm");
        lineB = BuildLine(*b, false, "X1", "East.kzm");
        // Cars 1, 2, 3 near the link end, heading for it.
        train = AddTrainOfCars(*a, 4, {1, 2, 3}, lineA.tracks[1], 2950);
        a->GetTrains().SelectTrain(train);
        // Car 2 is taken in the partner.
        AddTrainOfCars(*b, 4, {2}, lineB.tracks[1], 1500);
        open = [this](LayoutLink& link, int flag) {
            if (flag)
                return false;
            if (link.partnerPath == pathB)
                link.layoutB = b.get();
            else if (link.partnerPath == pathA)
                link.layoutB = a.get();
            return link.layoutB != nullptr;
        };
    }
    void TearDown() override { GetLayoutLinks().Clear(); }

    // AddLink and the copy, as the application drives them.
    int HandOver()
    {
        const int index = GetLayoutLinks().AddLink(a.get(), train->id, open, false);
        if (index >= 0)
            GetLayoutLinks().SetPartnerLayout(index, GetLayoutLinks().GetPartnerLayout(index));
        return index;
    }

    // The train's cars labelled "ALPHA", "BRAVO", "CHARLIE" and handed
    // over; answers the copy in the partner.
    Train* LabelAndHandOver()
    {
        const char* labels[] = {"ALPHA", "BRAVO", "CHARLIE"};
        for (int i = 0; i < 3; ++i)
            train->GetCars()[i].SetLabel(labels[i]);
        if (HandOver() != 0)
            return nullptr;
        return GetLayoutLinks().FindPartnerTrain(a.get(), train, nullptr);
    }

    ScopedTestHome home;
    ScopedTempDir dir{"links"};
    CString pathA, pathB;
    std::unique_ptr<Layout> a, b;
    LinkedLine lineA, lineB;
    Train* train = nullptr;
    OpenPartnerFn open;
};

} // namespace

TEST_F(LayoutLinksTest, TrainCrossesIntoThePartnerAndTheCopyStays)
{
    LayoutLinks& links = GetLayoutLinks();
    const int index = links.AddLink(a.get(), train->id, open, false);
    ASSERT_EQ(index, 0);
    const LayoutLink& rec = *links.GetAt(0);
    EXPECT_EQ(rec.trackRef, "X1");
    EXPECT_EQ(rec.partnerPath, pathB);
    EXPECT_EQ(rec.ownPath, pathA);
    EXPECT_TRUE(rec.wasSelected);
    EXPECT_TRUE(rec.forward);
    EXPECT_EQ(rec.positionA.GetTrackNumber(), lineA.tracks[1]);
    EXPECT_EQ(links.GetPartnerLayout(0), b.get());
    EXPECT_FALSE(links.IsSameLayout(0));

    links.SetPartnerLayout(0, b.get());
    ASSERT_EQ(links.GetCount(), 1);
    const int copyNo = links.GetAt(0)->trainB;
    Train* copy = b->GetTrains().FindTrain(copyNo);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copyNo, 4);
    EXPECT_EQ(b->GetTrains().GetSelectedTrain(), copy);
    EXPECT_TRUE(train->flags & TRNF_LINK_TRAIN);
    EXPECT_TRUE(copy->flags & TRNF_LINK_TRAIN);
    EXPECT_TRUE(a->IsLinkedMarked() && b->IsLinkedMarked());
    // Entered at the link end of the partner's linked track.
    EXPECT_EQ(links.GetAt(0)->positionB.GetTrackNumber(), lineB.tracks[0]);
    EXPECT_EQ(copy->GetCar(0)->GetPos().GetDistFromStart(), 0);
    EXPECT_EQ(links.FindPartnerTrain(a.get(), train, nullptr), copy);
    int found = -1;
    EXPECT_EQ(links.FindPartnerTrain(b.get(), copy, &found), train);
    EXPECT_EQ(found, 0);

    // The copy's front runs on; the train's cars all reach the link.
    TrkPos ahead = copy->GetCar(0)->GetPos();
    ahead.SetDistFromStart(1000);
    copy->GetCar(0)->SetPosition(ahead, true);
    for (Car& c : train->GetCars())
        c.flags |= CARF_CROSSING_LINK;
    bool toA = true;
    links.FinishHandOff(links.FindLink(a.get(), 4), toA);
    EXPECT_FALSE(toA);
    EXPECT_EQ(links.GetCount(), 0);
    EXPECT_EQ(a->GetTrains().GetCount(), 0);
    for (int n : {1, 2, 3})
        EXPECT_FALSE(a->GetTrains().IsCarIdUsed(n));
    ASSERT_EQ(b->GetTrains().FindTrain(copyNo), copy);
    EXPECT_FALSE(copy->flags & TRNF_LINK_TRAIN);
    // Re-spaced behind the front car, car gap 20 between 100-long cars.
    EXPECT_EQ(copy->GetCar(1)->GetPos().GetDistFromStart(), 880);
    EXPECT_EQ(copy->GetCar(2)->GetPos().GetDistFromStart(), 760);
    for (const Car& c : copy->GetCars())
        EXPECT_FALSE(c.flags & CARF_CROSSING_LINK);
}

TEST_F(LayoutLinksTest, TrainReversedHalfAcrossGoesBack)
{
    ASSERT_EQ(HandOver(), 0);
    const int copyNo = GetLayoutLinks().GetAt(0)->trainB;
    train->GetCar(0)->flags |= CARF_CROSSING_LINK;
    train->Reverse();
    // The copy turns with it so that both halves run the same way.
    Train* copy = GetLayoutLinks().FindPartnerTrain(a.get(), train, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsReversed());
    bool toA = false;
    GetLayoutLinks().FinishHandOff(0, toA);
    EXPECT_TRUE(toA);
    EXPECT_EQ(b->GetTrains().FindTrain(copyNo), nullptr);
    EXPECT_EQ(b->GetTrains().GetCount(), 1);
    ASSERT_EQ(a->GetTrains().FindTrain(4), train);
    EXPECT_FALSE(train->flags & TRNF_LINK_TRAIN);
    for (int n : {1, 2, 3})
        EXPECT_TRUE(a->GetTrains().IsCarIdUsed(n));
}

TEST_F(LayoutLinksTest, RefusedHandOversLeaveEverythingAsItWas)
{
    LayoutLinks& links = GetLayoutLinks();
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"partner file missing",
         [&] { a->GetTracks().FindTrack(lineA.tracks[1])->SetLink("X1", "Gone.kzm"); }},
        {"partner not a layout",
         [&] {
             Touch(dir.Path() / "notes.txt");
             a->GetTracks().FindTrack(lineA.tracks[1])->SetLink("X1", "notes.txt");
         }},
        {"partner cannot be opened", [&] { open = [](LayoutLink&, int) { return false; }; }},
        {"train not on a linked track",
         [&] {
             TrkPos back;
             back.TrkPosOnTrack(&a->GetTracks(), lineA.tracks[0], 1500, false);
             train->GetCar(0)->SetPosition(back, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.arrange();
        EXPECT_EQ(links.AddLink(a.get(), train->id, open, true), -1);
        EXPECT_EQ(links.GetCount(), 0);
        EXPECT_EQ(links.GetCurrentIndex(), -1);
        EXPECT_FALSE(train->flags & TRNF_LINK_TRAIN);
    }
    // Settling a record that is not there does nothing, not even to the out value.
    for (const int index : {3, -1}) {
        for (const bool before : {true, false}) {
            bool toA = before;
            links.FinishHandOff(index, toA);
            EXPECT_EQ(toA, before) << index;
        }
    }
}

TEST_F(LayoutLinksTest, CopyThatCannotBePlacedDropsTheRecord)
{
    // No track of the partner has the link and no track is free for a train.
    b->GetTracks().FindTrack(lineB.tracks[0])->SetLink("OTHER", "East.kzm");
    for (int n : lineB.tracks)
        b->GetTracks().FindTrack(n)->flags |= RRF_TUNNEL;
    const int before = b->GetTrains().GetCount();
    EXPECT_EQ(HandOver(), 0);
    EXPECT_EQ(GetLayoutLinks().GetCount(), 0);
    EXPECT_EQ(b->GetTrains().GetCount(), before);
    EXPECT_FALSE(train->flags & TRNF_LINK_TRAIN);
    EXPECT_FALSE(a->IsLinkedMarked() || b->IsLinkedMarked());
}

TEST_F(LayoutLinksTest, CrossedTrainWhoseCopyVanishedStays)
{
    ASSERT_EQ(HandOver(), 0);
    Train* copy = b->GetTrains().FindTrain(GetLayoutLinks().GetAt(0)->trainB);
    b->GetTrains().RemoveTrain(copy, true, false);
    for (Car& c : train->GetCars())
        c.flags |= CARF_CROSSING_LINK;
    bool toA = false;
    GetLayoutLinks().FinishHandOff(0, toA);
    EXPECT_TRUE(toA);
    ASSERT_EQ(a->GetTrains().FindTrain(4), train);
    EXPECT_FALSE(train->flags & TRNF_LINK_TRAIN);
}

TEST_F(LayoutLinksTest, SelfLinkHandsOverWithinTheLayout)
{
    // The far end of A leads to its own first track.
    Tracks& t = a->GetTracks();
    t.FindTrack(lineA.tracks[1])->SetLink("LOOP", GetSelfLinkText());
    t.FindTrack(lineA.tracks[0])->SetLink("LOOP", GetSelfLinkText());
    t.FindJxn(lineA.jxns[0])->flags |= RRF_LINK_END;
    LayoutLinks& links = GetLayoutLinks();
    const int index = links.AddLink(a.get(), train->id, open, false);
    ASSERT_EQ(index, 0);
    EXPECT_EQ(links.GetAt(0)->partnerPath, pathA);
    links.SetPartnerLayout(0, links.GetPartnerLayout(0));
    EXPECT_TRUE(links.IsSameLayout(0));
    const int copyNo = links.GetAt(0)->trainB;
    Train* copy = a->GetTrains().FindTrain(copyNo);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCar(0)->GetPos().GetTrackNumber(), lineA.tracks[0]);
    EXPECT_EQ(copy->GetCar(1)->id, 2);
    EXPECT_EQ(links.FindPartnerTrain(a.get(), train, nullptr), copy);
    EXPECT_EQ(links.FindPartnerTrain(a.get(), copy, nullptr), train);

    for (Car& c : train->GetCars())
        c.flags |= CARF_CROSSING_LINK;
    bool toA = true;
    links.FinishHandOff(0, toA);
    EXPECT_FALSE(toA);
    EXPECT_EQ(a->GetTrains().FindTrain(4), nullptr);
    // The copy still carries the numbers the removed half gave up.
    for (int n : {1, 2, 3})
        EXPECT_TRUE(a->GetTrains().IsCarIdUsed(n));
}

TEST_F(LayoutLinksTest, PartnerLookupNeedsTheLinkTrainFlag)
{
    ASSERT_EQ(HandOver(), 0);
    train->flags &= ~TRNF_LINK_TRAIN;
    EXPECT_EQ(GetLayoutLinks().FindPartnerTrain(a.get(), train, nullptr), nullptr);
    EXPECT_EQ(GetLayoutLinks().FindLink(a.get(), 4), 0);
}

TEST_F(LayoutLinksTest, ClosingALayoutDropsItsHandOvers)
{
    ASSERT_EQ(HandOver(), 0);
    b.reset();
    EXPECT_EQ(GetLayoutLinks().GetCount(), 0);
}

TEST_F(LayoutLinksTest, RegisteredOpenerIsUsedWhenNoneIsGiven)
{
    FakeModelServices services;
    services.openPartner = open;
    EXPECT_EQ(GetLayoutLinks().AddLink(a.get(), 4, nullptr, false), 0);
    EXPECT_EQ(services.partnerFlags, std::vector<int>{0});
    EXPECT_EQ(GetLayoutLinks().GetPartnerLayout(0), b.get());
}

TEST_F(LayoutLinksTest, CouplingWithALinkTrainGivesItsTwinTheJoiningCars)
{
    ASSERT_EQ(HandOver(), 0);
    Train* twin = b->GetTrains().FindTrain(GetLayoutLinks().GetAt(0)->trainB);
    ASSERT_NE(twin, nullptr);
    const int twinCars = twin->GetCarCount();
    // The link train runs into cars 2 and 9 ahead of it.
    Train* other = AddTrainOfCars(*a, 5, {2, 9}, lineA.tracks[1], 2500);
    a->GetTrains().Couple(*train, *other, 0);
    EXPECT_EQ(train->GetCarCount(), 5);
    ASSERT_EQ(twin->GetCarCount(), twinCars + 2);
    for (int i = 0; i < 2; ++i) {
        const Car& copy = twin->GetCars()[i];
        EXPECT_TRUE(copy.flags & CARF_CROSSING_LINK);
        EXPECT_EQ(copy.GetPos().GetTrackNumber(), twin->GetCars()[2].GetPos().GetTrackNumber());
    }
    // Car 9 is free in the partner; car 2 is taken there and is renumbered.
    const int copyOf9 = twin->FindCarIndexById(9);
    ASSERT_TRUE(copyOf9 == 0 || copyOf9 == 1);
    EXPECT_NE(twin->GetCars()[1 - copyOf9].id, 2);
    EXPECT_TRUE(b->GetTrains().IsCarIdUsed(9));
    EXPECT_EQ(GetLayoutLinks().GetAt(0)->trainA, train->id);
}

TEST_F(LayoutLinksTest, ATrainCouplingToALinkTrainTakesItsPlaceInTheRecord)
{
    ASSERT_EQ(HandOver(), 0);
    Train* twin = b->GetTrains().FindTrain(GetLayoutLinks().GetAt(0)->trainB);
    ASSERT_NE(twin, nullptr);
    const int twinCars = twin->GetCarCount();
    // A train behind the link train runs into its rear car.
    Train* behind = AddTrainOfCars(*a, 6, {11}, lineA.tracks[1], 2500 - 130);
    a->GetTrains().Couple(*behind, *train, train->GetCarCount() - 1);
    EXPECT_TRUE(behind->flags & TRNF_LINK_TRAIN);
    EXPECT_EQ(GetLayoutLinks().GetAt(0)->trainA, 6);
    ASSERT_EQ(twin->GetCarCount(), twinCars + 1);
    EXPECT_EQ(twin->GetCars().back().id, 11);
    EXPECT_TRUE(twin->GetCars().back().flags & CARF_CROSSING_LINK);
}

TEST_F(LayoutLinksTest, CuttingALinkTrainKeepsTheTwinInStep)
{
    Train* copy = LabelAndHandOver();
    ASSERT_NE(copy, nullptr);
    LayoutLinks& links = GetLayoutLinks();
    ASSERT_EQ(copy->GetCarCount(), 3);

    // Only the last car is on the link: the part behind the cut is the link
    // train now, and the twin lets go of the car in front of the cut.
    train->GetCars()[2].flags |= CARF_CROSSING_LINK;
    train->Uncouple(1, false);
    Train* part = a->GetTrains().GetTrainAt(1);
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(train->flags & TRNF_LINK_TRAIN);
    EXPECT_TRUE(part->flags & TRNF_LINK_TRAIN);
    EXPECT_EQ(links.FindLink(a.get(), part->id), 0);
    EXPECT_EQ(links.FindPartnerTrain(a.get(), part, nullptr), copy);
    ASSERT_EQ(copy->GetCarCount(), 2);
    EXPECT_EQ(copy->GetCars()[0].GetLabel(false), "BRAVO");
    EXPECT_EQ(copy->GetCars()[1].GetLabel(false), "CHARLIE");
}

TEST_F(LayoutLinksTest, LinkPartWhollyAcrossIsEmptiedAndTheRecordDropped)
{
    Train* copy = LabelAndHandOver();
    ASSERT_NE(copy, nullptr);
    LayoutLinks& links = GetLayoutLinks();

    // The front car has gone over: cut behind it.
    train->GetCars()[0].flags |= CARF_CROSSING_LINK;
    train->Uncouple(1, false);
    EXPECT_TRUE(train->flags & TRNF_EMPTIED);
    EXPECT_FALSE(a->GetTrains().IsCarIdUsed(1));
    EXPECT_EQ(links.GetCount(), 0);
    ASSERT_EQ(copy->GetCarCount(), 1);
    EXPECT_EQ(copy->GetCars()[0].GetLabel(false), "ALPHA");
    EXPECT_FALSE(copy->flags & TRNF_LINK_TRAIN);
    Train* part = a->GetTrains().GetTrainAt(1);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetCarCount(), 2);
    EXPECT_FALSE(part->flags & TRNF_LINK_TRAIN);
}

} // namespace layout_links_test
