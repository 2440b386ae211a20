// The built-in table of the engine's variables: its 43 entries in order
// with their editable marks, type codes and descriptions, the kinds the
// Variables grid shows for them, and the fixed names matched in any case.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "common/TestHome.h"
#include "ops/AdvOpsMgr.h"
#include "track/Layout.h"

namespace ao_var_table_test {

// One expected row. The strings are compared exactly, so letter case, doubled spaces and odd
// spellings in the table below all count. `type` is the raw code stored in the row, not the text
// the grid shows for it.
struct Entry {
    const char* name;
    bool editable;
    const char* type;
    const char* description;
};

// Position matters as much as content: entry i is compared with row i, whose id must be i + 1, so
// a row put in the middle shifts the id of each one after it. The order is not strictly
// alphabetical; stFinishat stands between tAll and tInds. An empty type code leaves the kind to
// the first letter of the name.
const Entry kEntries[] = {
    {"AARlist", false, "SS",
     "AAR codes of all revenue cars on layout"},
    {"AARtypesSR", false, "SS",
     "AAR codes listed in Industries grid"},
    {"cAll", false, "",
     "All car labels on layout"},
    {"cAvailable", false, "Q",
     "Cars waiting to be assigned waybills"},
    {"cBridge", false, "",
     "Bridge cars moving between yards"},
    {"cEnginesPlus", false, "",
     "Non-revenue cars: engines, tenders, cabooses"},
    {"cInds", false, "",
     "All cars located at Industries (all have partially processed waybills)"},
    {"cInts", false, "",
     "All cars located in Interchanges"},
    {"cPickuplist", false, "Q",
     "Cars with existing waybill data in their props that are already located at industries and yards (excludes XO)"},
    {"cPullsind", false, "",
     "Filtered set from Cpickuplist  which is applicable to the current train (intersection of cPckuplist and SchValid)"},
    {"cPullsyard", false, "",
     "Cars which require pulling from classification yards (for moving to industries or staging)"},
    {"cRouted", false, "",
     "XO Cars which advance their destination as the switchlist progresses"},
    {"cSelected", false, "",
     "Cars located on tracks that are not their current destination (cars showing labels)"},
    {"cSpottedset", false, "",
     "Cars currently located at destinations"},
    {"cStaging", false, "",
     "All cars located in Classification Yards (these are either travelling towards an industry or returning to staging)"},
    {"cStilltospot", false, "",
     "Cars not currently located at destinations"},
    {"cXO", false, "",
     "Cars excluded from ops (XO cars)"},
    {"cYard", false, "",
     "All cars located in Classification Yards (these are either travelling towards an industry or returning to staging)"},
    {"nCarsbridge", false, "",
     "Random value between nMinbridge and nMaxbridge"},
    {"nCarstopull", true, "",
     "Default number of cars to pull (and send onto the layout) in each switchlist session"},
    {"nFreeStaging", false, "",
     "Number of empty spaces in staging areas"},
    {"nFreeYard", false, "",
     "Number of empty spaces in class yards"},
    {"nMaxbridge", true, "",
     "Maximum number of bridge cars"},
    {"nMinbridge", true, "",
     "Minimum number of bridge cars"},
    {"nSwitchlistNo", false, "",
     "Number of current switchlist (number run since initialization)"},
    {"sSchEngine", false, "",
     "Active train: engine label"},
    {"sSchFinish", false, "",
     "Active train: end location"},
    {"sSchJob", false, "",
     "Active train: job (?)"},
    {"sSchStart", false, "",
     "Active train: start location"},
    {"sSchValid", false, "SS",
     "Active train: locations to be visited"},
    {"tAll", false, "",
     "All track labels on layout"},
    {"stFinishat", false, "",
     "Staging yard designated to receive pulled cars (from Sequence grid)"},
    {"tInds", false, "",
     "Track labels designated as Industries, cars in these locations require loading or unloading and their destinations advancing"},
    {"tInts", false, "",
     "Track Labels designated as interchanges in the Locations grid"},
    {"tLocationsSR", false, "",
     "All track labels listed in Industries tab"},
    {"tSpotsnew", false, "Q",
     "Spots that will be vacated by pulled cars after Switchlist generation"},
    {"tSpotsvacant", true, "Q",
     "Industry labels with space to accept additional cars"},
    {"tStaging", false, "",
     "Track Labels designated as staging in the Locations grid"},
    {"tStagingPlus", false, "",
     "Union of the Tstaging and Tinterchange sets used by K7, cars in these locations require waybills generated"},
    {"stStartfrom", false, "",
     "Staging yard supplying inbound cars (from Train Sequence grid)"},
    {"tTracksRET", false, "Q",
     "Copy of Tstaging, rotated as a vector and used to select final destinations for cars with ambiguous final destinations"},
    {"tXO", false, "",
     "Track labels designated as Industries for the processing of XO block trains only, also sintermediate tations for routed cars"},
    {"tYards", false, "",
     "Track labels designated as Class Yards, cars in these locations are in transit between staging and industries or vice versa"},
};

// Walks the manager and kEntries in step. A change to the built-in table needs the same change
// here, in the same place, and a new count also moves the first unused id tested at the end.
TEST(AOVarTable, ResetGivesTheFortyThreeEntriesInOrder)
{
    AOVarMgr vars;
    // With this extra row in place, a reset that appended instead of replacing would give more
    // than 43 rows.
    vars.AddNewRow(); // whatever was there goes
    vars.ResetToDefaults();
    // This has to stop the test on a mismatch, because the loop runs to the manager's count and
    // would read past the end of kEntries if the manager held more rows.
    ASSERT_EQ(vars.GetCount(), static_cast<int>(std::size(kEntries)));
    for (int i = 0; i < vars.GetCount(); ++i) {
        const AOVar& row = vars.Row(i);
        const Entry& e = kEntries[i];
        EXPECT_EQ(row.id, i + 1);
        EXPECT_EQ(row.name, e.name) << i + 1;
        // Bit 1 of the flags marks a row as read-only, so an editable row is one where it is
        // clear. nCarstopull must have it clear, cAll must have it set.
        EXPECT_EQ((row.flags & 1) == 0, e.editable) << e.name;
        EXPECT_EQ(row.kind, e.type) << e.name;
        EXPECT_EQ(row.description, e.description) << e.name;
        // The set of ids in use is kept beside the rows, so it is checked separately: a reset that
        // filled only the rows would pass the other checks and fail here.
        EXPECT_TRUE(vars.GetIdSet().Contains(i + 1));
    }
    // 44 is the first id past the table, so the set must not reach beyond the last row.
    EXPECT_FALSE(vars.GetIdSet().Contains(44));
}

TEST(AOVarTable, KindsByTypeCodeThenFirstLetter)
{
    ScopedTestHome home;
    Layout layout;
    // The current layout is a pointer to this local object, which is why it is set back to null
    // before the test ends.
    SetCurrentLayout(&layout);
    AOVarMgr& vars = layout.GetAdvOpsMgr()->GetVarMgr();
    vars.ResetToDefaults();
    struct Case {
        const char* name;
        const char* kind;
    };
    // The type code decides first and the letter second. cAvailable has code Q, so it is a queue,
    // and its c makes it one of cars; sSchValid has SS and is a string set although a plain s name
    // is a string. stStartfrom has no code and begins with s, so it is a string and not a track
    // set.
    const Case cases[] = {
        {"cAvailable", "Car Queue"},   {"tSpotsvacant", "Track Queue"}, {"sSchValid", "String Set"},
        {"stStartfrom", "String"},     {"stFinishat", "String"},        {"AARlist", "String Set"},
        {"cAll", "Car Set"},           {"tAll", "Track Set"},           {"nFreeYard", "Number"},
    };
    for (const Case& c : cases) {
        const int index = vars.FindIndexByField("Name", c.name);
        // The result is used as a row index straight away, so a name that is not found must end
        // the test here.
        ASSERT_GE(index, 0) << c.name;
        const CString type = vars.Row(index).GetField("Type");
        EXPECT_EQ(AOVar::KindText(vars.Row(index).GetKind()), c.kind) << c.name;
        // Only the start is compared, because the Type text of a set or queue goes on after the
        // kind. For cAll the first 7 characters of "Car Set -- size 0" are taken.
        EXPECT_EQ(type.Left(static_cast<int>(strlen(c.kind))), c.kind) << c.name;
    }
    // Sets and queues give their size; numbers and texts none.
    EXPECT_EQ(vars.Row(vars.FindIndexByField("Name", "cAll")).GetField("Type"), "Car Set -- size 0");
    // The whole text is compared, so any size added after the kind of a number would fail.
    EXPECT_EQ(vars.Row(vars.FindIndexByField("Name", "nFreeYard")).GetField("Type"), "Number");
    // A name of no known letter, and a queue code in lower case.
    AOVar odd;
    // This row belongs to no manager, so its kind has to come from its own name and code alone.
    odd.name = "xFoo";
    EXPECT_EQ(AOVar::KindText(odd.GetKind()), "?");
    // Both parts are given in the other case: the capital C must still mean cars and the small q a
    // queue.
    odd.name = "Cfoo";
    odd.kind = "q";
    EXPECT_EQ(odd.GetKind(), AOVAR_CAR_QUEUE);
    // The name is still Cfoo, so a string set here shows that this code overrules the letter
    // entirely, while q only combines with it.
    odd.kind = "ss";
    EXPECT_EQ(odd.GetKind(), AOVAR_STRING_SET);
    SetCurrentLayout(nullptr);
}

} // namespace ao_var_table_test
