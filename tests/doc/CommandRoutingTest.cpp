// How commands reach a layout document: the index that gives every id its
// family, the document answering the enabling rule of every id of the
// families built, and the document's title and track reveal that the
// commands use.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "doc/DocCommands.h"
#include "doc/ViewTestFixture.h"
#include "track/RRObjList.h"
#include "track/Tracks.h"
#include "view/DisplayFlags.h"

using namespace doctest;

namespace {

class CommandRoutingTest : public ViewTest {};

} // namespace

TEST(CommandIndexTest, EveryIdBelongsToOneFamily)
{
    struct Case {
        int id;
        CommandFamily family;
    };
    const Case cases[] = {
        {57632, CommandFamily::Edit},         {wxID_UNDO, CommandFamily::Edit},
        {650, CommandFamily::Trains},         {799, CommandFamily::Trains},
        {502, CommandFamily::CarsAndLoads},   {33999, CommandFamily::CarsAndLoads},
        {33576, CommandFamily::Scenery},      {33510, CommandFamily::Track},
        {174, CommandFamily::RunAndView},     {wxID_SAVE, CommandFamily::LayoutWide},
        {wxID_SAVEAS, CommandFamily::Core},   {33607, CommandFamily::Core},
        {281, CommandFamily::Edit},           {12345, CommandFamily::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FamilyOfCommand(c.id), c.family) << c.id;

    // No id is listed twice, across all families.
    std::multiset<int> all;
    for (CommandFamily f : {CommandFamily::Edit, CommandFamily::Trains, CommandFamily::CarsAndLoads,
                            CommandFamily::Scenery, CommandFamily::Track, CommandFamily::RunAndView,
                            CommandFamily::LayoutWide, CommandFamily::Core})
        for (int id : CommandIndexIds(f))
            all.insert(id);
    for (int id : all)
        EXPECT_EQ(all.count(id), 1u) << id;
    EXPECT_EQ(CommandIndexIds(CommandFamily::Scenery).size(), 27u);
    EXPECT_EQ(CommandIndexIds(CommandFamily::Track).size(), 18u);
}

// Every id of the families built has an enabling rule in the document (the
// automatic track check, which no menu shows, has none).
TEST_F(CommandRoutingTest, TheDocumentAnswersTheRuleOfEveryIdOfTheBuiltFamilies)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    for (CommandFamily f : {CommandFamily::Edit, CommandFamily::Track, CommandFamily::Scenery})
        for (int id : CommandIndexIds(f)) {
            if (id == 281)
                continue;
            wxUpdateUIEvent event(id);
            EXPECT_TRUE(doc.ProcessEvent(event)) << id;
        }
    for (int id : {135, 138, 280, 32972, int(wxID_SAVEAS)}) {
        wxUpdateUIEvent event(id);
        EXPECT_TRUE(doc.ProcessEvent(event)) << id;
    }
    // Select Train needs a train.
    wxUpdateUIEvent selectTrain(280);
    doc.ProcessEvent(selectTrain);
    EXPECT_FALSE(selectTrain.GetEnabled());
}

TEST_F(CommandRoutingTest, TitleTextsFollowTheirRules)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    doc.UpdateTitle("Yard (east)");
    EXPECT_EQ(doc.GetTitle(), "Yard (east)");
    doc.UpdateTitle("Yard");
    EXPECT_EQ(doc.GetTitle(), "Yard (View.kzm)");
    doc.UpdateTitle(CString());
    EXPECT_EQ(doc.GetTitle(), doc.GetFilename());
}

// Two reveals and one end leave the track display as it was first.
TEST_F(CommandRoutingTest, TrackRevealIsUndoneOnce)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    view->displayFlags &= ~VF_TRACK_LINES;
    doc.BeginTrackReveal();
    EXPECT_TRUE(view->displayFlags & VF_TRACK_LINES);
    doc.BeginTrackReveal();
    doc.EndTrackReveal();
    EXPECT_FALSE(view->displayFlags & VF_TRACK_LINES);
    // Shown already: nothing to take back.
    view->displayFlags |= VF_TRACK_LINES;
    doc.BeginTrackReveal();
    doc.EndTrackReveal();
    EXPECT_TRUE(view->displayFlags & VF_TRACK_LINES);
}

// A highlight replaces the ones before it; a number no track has, or -1,
// clears them all and finds nothing.
TEST_F(CommandRoutingTest, HighlightObjectClearsTheOthersFirst)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    RRObjList& list = doc.GetLayout().GetTracks().GetTrackList();
    RRObj* first = list.GetObjAt(0);
    RRObj* second = list.GetObjAt(1);
    ASSERT_TRUE(doc.AddHighlight(true, first->id, false, false));
    ASSERT_TRUE(doc.HighlightObject(true, second->id, false, false));
    EXPECT_FALSE(first->HasFlags(RRF_HILITE));
    EXPECT_TRUE(second->HasFlags(RRF_HILITE));
    for (int missing : {99999, -1}) {
        ASSERT_TRUE(doc.AddHighlight(true, first->id, false, false));
        EXPECT_FALSE(doc.HighlightObject(true, missing, false, false)) << missing;
        EXPECT_FALSE(first->HasFlags(RRF_HILITE)) << missing;
        EXPECT_FALSE(second->HasFlags(RRF_HILITE)) << missing;
    }
}
