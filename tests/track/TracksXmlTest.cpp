/*
 * Checks that a track network survives being read from XML, repaired and written back. A fixture
 * gives each test an empty layout, and the tests either add pieces by hand or pass XML text to a
 * helper that fills the lists and then runs the repair steps. The results are read through the
 * network's own lookups or from the element tree that WriteXml returns. Duplicate numbers, unknown
 * elements, missing junctions and attributes that must come back unchanged are covered along the
 * way.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/QXElement.h"
#include "track/TrackFixtures.h"
#include "scenery/GroupObj.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "track/Station.h"

namespace {

// Reads a tracks element the way the layout does: the lists, then the repairs.
void ReadTracks(Tracks& t, const char* xml)
{
    // The order matters: ReadXml has to fill the lists before the three repair passes have
    // anything to work on. A failed ASSERT here leaves only this helper, so the calling test
    // carries on with whatever the lists then hold.
    QXElement root;
    ASSERT_TRUE(root.ParseString(xml));
    t.ReadXml(root);
    t.ResolveAllLinks();
    t.RebuildAllJxnLinks();
    t.AssignTracksToStations();
}

std::vector<CString> ChildNames(const QXElement& e)
{
    // Names are collected in document order, so one comparison with an expected vector checks
    // which children exist and also their sequence.
    std::vector<CString> out;
    for (const QXElement* c : e.m_children)
        out.push_back(c->GetName());
    return out;
}

class TracksXmlTest : public ::testing::Test {
protected:
    // The layout must stay declared above the reference, because members are initialised in
    // declaration order and t refers into it.
    Layout layout;
    Tracks& t = layout.GetTracks();
};

} // namespace

TEST_F(TracksXmlTest, OneTrackWritesFourListsInOrder)
{
    // The declarators run left to right, so a becomes junction 1 and b junction 2. The js and jn
    // checks further down rely on that.
    const int a = AddJxn(t, 100, 200), b = AddJxn(t, 900, 200);
    AddTrack(t, a, b);
    // WriteXml hands back a raw pointer that the caller must free, hence the unique_ptr.
    std::unique_ptr<QXElement> e(t.WriteXml("tracks"));

    EXPECT_EQ(e->GetName(), "tracks");
    EXPECT_TRUE(e->GetText().IsEmpty());
    // Empty ctrs and scenery lists are still written, while stns is left out when there is no
    // station.
    EXPECT_EQ(ChildNames(*e), (std::vector<CString>{"jxns", "trks", "ctrs", "scenery"}));
    const QXElement* jxns = e->FindChild("jxns");
    ASSERT_EQ(jxns->m_children.size(), 2u);
    EXPECT_EQ(jxns->m_children[0]->GetName(), "jxn");
    EXPECT_EQ(jxns->m_children[0]->GetAttr("pt"), "100,200");
    // Route 0 and height 0 are not written.
    EXPECT_TRUE(jxns->m_children[0]->GetAttr("swp").IsEmpty());
    EXPECT_TRUE(jxns->m_children[0]->GetAttr("height").IsEmpty());
    const QXElement* trks = e->FindChild("trks");
    ASSERT_EQ(trks->m_children.size(), 1u);
    EXPECT_EQ(trks->m_children[0]->GetName(), "str");
    EXPECT_EQ(trks->m_children[0]->GetAttr("js"), "1");
    EXPECT_EQ(trks->m_children[0]->GetAttr("jn"), "2");
    EXPECT_TRUE(e->FindChild("ctrs")->m_children.empty());
    EXPECT_TRUE(e->FindChild("scenery")->m_children.empty());
}

// Stations come from "stns" on reading; a save must not drop them.
TEST_F(TracksXmlTest, StationsReadFromStnsAreWrittenBack)
{
    ReadTracks(t, R"(<tracks>
        <jxns><jxn t="3" id="1" pt="0,0"/><jxn t="3" id="2" pt="1000,0"/></jxns>
        <trks><str t="1" id="5" js="1" jn="2" stnno="2"/></trks>
        <stns><stn t="15" id="2" rect="0,0,50,50" name="Central" trklabel="Yard"/></stns>
        <scenery/>
      </tracks>)");
    ASSERT_NE(t.FindStation(2), nullptr);
    // The station element lists no tracks. The set {5} is gathered from track 5, whose stnno is 2.
    EXPECT_EQ(t.FindStation(2)->GetTrackNumbers(), std::set<int>{5});

    std::unique_ptr<QXElement> e(t.WriteXml("tracks"));
    // With a station present, stns takes its place between ctrs and scenery. The input had no
    // ctrs, yet the writer adds it.
    EXPECT_EQ(ChildNames(*e), (std::vector<CString>{"jxns", "trks", "ctrs", "stns", "scenery"}));
    const QXElement* stn = e->FindChild("stns")->m_children.at(0);
    EXPECT_EQ(stn->GetName(), "stn");
    EXPECT_EQ(stn->GetAttr("name"), "Central");
    EXPECT_EQ(stn->GetAttr("trklabel"), "Yard");

    // And what was written reads back to the same station.
    Layout again;
    // The written element tree is read directly, without passing through text. Only the station
    // assignment is repeated, as nothing checked here depends on the link repairs.
    again.GetTracks().ReadXml(*e);
    again.GetTracks().AssignTracksToStations();
    ASSERT_NE(again.GetTracks().FindStation(2), nullptr);
    EXPECT_EQ(again.GetTracks().FindStation(2)->GetName(), "Central");
    EXPECT_EQ(again.GetTracks().FindStation(2)->GetTrackNumbers(), std::set<int>{5});
}

TEST_F(TracksXmlTest, DuplicateNumbersAreRenumberedAndReported)
{
    ReadTracks(t, R"(<tracks>
        <jxns><jxn t="3" id="1" pt="0,0"/><jxn t="3" id="1" pt="500,0"/>
              <jxn t="3" id="3" pt="1000,0"/></jxns>
        <trks><str t="1" id="1" js="1" jn="3"/></trks>
      </tracks>)");
    EXPECT_EQ(t.GetRenumberedFlag(), 1);
    ASSERT_EQ(t.GetJxnList().GetCount(), 3);
    // The first holder of a duplicate number keeps it. The numbers read are 1, 1 and 3, so the
    // second junction moves to 2 and junction 3 is not disturbed.
    EXPECT_EQ(t.GetJxnList().GetAt(0)->id, 1);
    EXPECT_EQ(t.GetJxnList().GetAt(1)->id, 2); // the smallest free number
    EXPECT_EQ(t.FindJxn(2)->GetPoint(), CPoint(500, 0));

    // A clean read clears the flag again.
    Layout clean;
    ReadTracks(clean.GetTracks(), R"(<tracks><jxns><jxn t="3" id="1" pt="0,0"/></jxns></tracks>)");
    EXPECT_EQ(clean.GetTracks().GetRenumberedFlag(), 0);
}

TEST_F(TracksXmlTest, RepairsGiveGeometryLinksRoutesAndBoundaries)
{
    // A switch at junction 2: 1-2 straight on, 2-3 straight on, 2-4 diverging
    // into a tunnel; track 9 names a junction that does not exist.
    ReadTracks(t, R"(<TRACKS>
        <JXNS><jxn t="3" id="1" pt="0,0"/><jxn t="3" id="2" pt="1000,0" swp="1"/>
              <jxn t="3" id="3" pt="2000,0"/><jxn t="3" id="4" pt="2000,600"/>
              <jxn t="3" id="5" pt="0,900"/></JXNS>
        <Trks><str t="1" id="1" js="1" jn="2"/><str t="1" id="2" js="2" jn="3"/>
              <str t="1" id="3" js="2" jn="4" flags="65536"/>
              <str t="1" id="9" js="5" jn="77" hidden="yes"/>
              <str t="1" id="10" js="5" jn="1" hidden="1"/></Trks>
        <other><jxn t="3" id="40" pt="1,1"/></other>
      </TRACKS>)");
    // The list tags are spelled JXNS and Trks here and are still recognised, so their case does
    // not matter.
    EXPECT_EQ(t.GetJxnList().GetCount(), 5); // the unknown child is skipped

    EXPECT_EQ(t.FindTrack(1)->GetLength(), 1000);
    const Jxn* sw = t.FindJxn(2);
    ASSERT_EQ(sw->GetLinkCount(), 3);
    // Link end 1 means the track finishes at this junction (its jn), and end 0 means it starts
    // here (its js).
    EXPECT_EQ(sw->GetLinks()[0].track, 1);
    EXPECT_EQ(sw->GetLinks()[0].end, 1);
    EXPECT_EQ(sw->GetLinks()[1].track, 2);
    EXPECT_EQ(sw->GetLinks()[1].end, 0);
    // Three links make three possible pairs. Track 3 leaves towards (1000,600), about 31 degrees
    // off the line of track 1, whereas running from track 2 into track 3 would mean turning by
    // about 149 degrees.
    EXPECT_EQ(sw->GetRouteCount(), 2); // 1-2 and 1-3; 2-3 is too sharp
    // Routes count from 0, so swp="1" selects the second of the two.
    EXPECT_EQ(sw->GetCurrentRoute(), 1);

    // Display modes 0, 0 and 2 (tunnel) meet at the switch.
    EXPECT_TRUE(sw->flags & RRF_DISPLAY_BOUNDARY);
    // Only track 2 touches junction 3, so no two display modes can differ there.
    EXPECT_FALSE(t.FindJxn(3)->flags & RRF_DISPLAY_BOUNDARY);

    // "yes" is not "1"; a missing end junction leaves the track without links.
    EXPECT_FALSE(t.FindTrack(9)->IsHidden());
    EXPECT_TRUE(t.FindTrack(10)->IsHidden());
    for (int i = 0; i < t.FindJxn(5)->GetLinkCount(); ++i)
        EXPECT_NE(t.FindJxn(5)->GetLinks()[i].track, 9);
    // Tracks 9 and 10 both start at junction 5, but only track 10 has two existing ends, which
    // leaves one link.
    EXPECT_EQ(t.FindJxn(5)->GetLinkCount(), 1);
}

TEST_F(TracksXmlTest, SceneryKeepsWhatItDoesNotInterpret)
{
    ReadTracks(t, R"(<tracks><scenery>
        <scn t="16" id="4" rect="0,0,100,50" otype="3" text="Mill" layer="2"
             font="90,700,0,0,Arial" txtcolor="R:1,G:2,B:3"/>
        <ply t="18" id="6" points="0,0,100,0*,100,100" closed="true" bktype="1"
             fill="R:9,G:8,B:7"/>
        <grp t="19" id="7"><group><scn t="16" id="8" rect="5,5,10,10"/></group></grp>
      </scenery></tracks>)");
    // The cast gives null both when number 4 is not found and when it was built as another class,
    // so the next assertion covers both cases.
    auto* text = dynamic_cast<ScnObj*>(t.FindScnObj(4));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Mill");
    EXPECT_EQ(text->GetLayer(), 2);
    auto* poly = dynamic_cast<PolyObj*>(t.FindScnObj(6));
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->GetVertexPoints().size(), 3u);
    // The ply element has no rect attribute. The rectangle is the extent of its three points,
    // (0,0), (100,0) and (100,100).
    EXPECT_EQ(poly->rect, CRect(0, 0, 100, 100));
    auto* group = dynamic_cast<GroupObj*>(t.FindScnObj(7));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMembers().GetCount(), 1);
    // The highest top-level number is 7. The answer 8 comes from the member inside the group, so
    // the search has to go into groups.
    EXPECT_EQ(t.GetHighestNumber(true), 8);

    std::unique_ptr<QXElement> e(t.WriteXml("tracks"));
    const QXElement* sc = e->FindChild("scenery");
    ASSERT_EQ(sc->m_children.size(), 3u);
    EXPECT_EQ(sc->m_children[0]->GetAttr("font"), "90,700,0,0,Arial");
    EXPECT_EQ(sc->m_children[0]->GetAttr("txtcolor"), "R:1,G:2,B:3");
    // Compared as text, so the star after the second point must survive although the vertex count
    // above is simply three.
    EXPECT_EQ(sc->m_children[1]->GetAttr("points"), "0,0,100,0*,100,100");
    EXPECT_EQ(sc->m_children[1]->GetAttr("closed"), "true");
    EXPECT_EQ(sc->m_children[1]->GetAttr("fill"), "R:9,G:8,B:7");
    const QXElement* members = sc->m_children[2]->FindChild("group");
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(members->m_children.size(), 1u);
    EXPECT_EQ(members->m_children[0]->GetAttr("id"), "8");
}

TEST_F(TracksXmlTest, RenumberedSceneryAvoidsGroupMembers)
{
    ReadTracks(t, R"(<tracks><scenery>
        <grp t="19" id="5"><group><scn t="16" id="1"/><scn t="16" id="2"/></group></grp>
        <scn t="16" id="3"/><scn t="16" id="3"/>
      </scenery></tracks>)");
    EXPECT_EQ(t.GetRenumberedFlag(), 1);
    // Only top-level objects are counted; the two group members are not in this list.
    ASSERT_EQ(t.GetScenery().GetCount(), 3);
    // The second object numbered 3 has to move: 1 and 2 are members, 3 stays with its first
    // holder, so 4 is the smallest number left.
    EXPECT_EQ(t.GetScenery().GetAt(2)->id, 4); // 1 and 2 belong to the group
    // A new object does not take a member's number either.
    EXPECT_EQ(t.GetScenery().GetAt(t.NewScnObj(CRect(0, 0, 10, 10), SCN_RECT))->id, 6);
}
