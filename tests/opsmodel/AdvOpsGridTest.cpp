// The grid commands of scripts on a small operations layout: locations 1
// "Yard" and 3 "Mill", and industry 1 at Mill (staging A, via B and D).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ModelServices.h"
#include "script/ScrVariableMgr.h"
#include "opsmodel/OpsModelFixtures.h"

namespace adv_ops_grid_test {

// Records the requests the grid commands make of the main window instead of carrying them out, in
// the order they came, so tests can count refreshes and compare the names shown.
struct GridRecorder : ModelServices {
    void PostMainCommand(int id) override { posted.push_back(id); }
    void ShowOpsWindow(const CString& name) override { shown.push_back(name.str()); }
    std::vector<int> posted;
    std::vector<std::string> shown;
};

// Each test gets a fresh layout with the same rows, so ids and refresh counts start anew and no
// test depends on another's changes.
class OpsGrid : public ::testing::Test {
protected:
    void SetUp() override { opsmodel::AddYardAndMillRows(layout); }
    // A command as "$OPS" hands it over: the word, two arguments, the whole text.
    std::string Run(const std::vector<const char*>& args)
    {
        // Only the first three words are passed separately. A fourth, such as the value of SET,
        // reaches the command through the joined text alone: "SET, ind.Load, 1, Coal".
        CString whole;
        for (const char* a : args)
            whole += CString(whole.IsEmpty() ? "" : ", ") + a;
        // An argument that was not given is passed as an empty text.
        auto at = [&](size_t i) { return CString(i < args.size() ? args[i] : ""); };
        return ops.RunGridCommand(at(0), at(1), at(2), whole).str();
    }
    int Refreshes() const
    {
        int n = 0;
        // Adds one for each post of this id and nothing for any other.
        for (int id : services.posted)
            n += id == 33345;
        return n;
    }

    // The order of the members matters: ops refers into layout, and scoped refers to services.
    // Destruction runs backwards, so the scope ends while the recorder still exists.
    ScopedTestHome home;
    Layout layout;
    AdvOpsMgr& ops = *layout.GetAdvOpsMgr();
    GridRecorder services;
    ScopedModelServices scoped{services};
};

TEST_F(OpsGrid, ReadsAndFindsCells)
{
    // Written here with other capitals than in the read below, so both spellings must reach the
    // same variable.
    ops.SetVariableValue("NCarsToPull", "6");
    struct Case {
        std::vector<const char*> args;
        std::string want;
    };
    // The ids asked for only select rows: "3,1,3" answers in grid order with each row once, and
    // ids without a row are skipped. FIND answers with ids unless a column is named, and "Row"
    // gives the position counted from 1, so Mill, id 3, is row 2.
    for (const Case& k : std::vector<Case>{
             {{"GET", "ind.Route", "1"}, "\"A,B,Mill,D,A\""},
             {{"getx", "loc.Track", "3,1,3"}, "Yard,Mill"},
             {{"GET", "loc.ID", "3,2,1,0"}, "1,3"},
             {{"GET", "loc.Sound", "1,3"}, ""}, // empty values leave nothing
             {{"GET", "xind.Route", "1"}, ""},   // the industries' name must begin "ind"
             {{"GET", "nogrid.Track", "1"}, ""},
             {{"FIND", "loc.Class", "ALL"}, "1,3"},
             {{"FIND", "loc.Track", "*ill", "Row"}, "2"},
             {{"findx", "loc.Track", "Y*", "Row"}, "1"},
             {{"FIND", "loc.Track", "ALL", "\"Track\""}, "Yard,Mill"},
             {{"FIND", "loc.Track", "yard"}, "1"},
             {{"FIND", "loc.Nothing", "ALL"}, ""},
             {{"FIND", "industries.Industry", "*il*", "Staging"}, "A"},
             {{"nCarsToPull"}, "6"},
             {{"ActiveTrainRow"}, "0"},
             {{"NoSuchWord", "loc", "1"}, "$_ERROR"}})
        EXPECT_EQ(Run(k.args), k.want) << k.args[0] << " " << (k.args.size() > 1 ? k.args[1] : "");
    EXPECT_TRUE(services.posted.empty());
    EXPECT_TRUE(services.shown.empty());
}

TEST_F(OpsGrid, WritesAndRowChangesRefreshTheOperationsWindow)
{
    // The text after "to:" is what the cell holds after the write, not an echo of the argument.
    // That is why the later replies show the old route, or nothing where there is no such cell.
    EXPECT_EQ(Run({"SET", "ind.Load", "1", "Coal"}), "set row 1 in ind.Load to: Coal");
    EXPECT_EQ(ops.GetSRDefMgr().Row(0).load, "Coal");
    EXPECT_EQ(Refreshes(), 1);
    // A computed column keeps its value and says so.
    EXPECT_EQ(Run({"SET", "ind.Route", "1", "X"}), "set row 1 in ind.Route to: \"A,B,Mill,D,A\"");
    // Missing rows and grids change nothing and post nothing.
    EXPECT_EQ(Run({"SET", "ind.Load", "7", "Ore"}), "set row 7 in ind.Load to: ");
    EXPECT_EQ(Run({"SET", "nogrid.Load", "1", "Ore"}), "set row 1 in nogrid.Load to: ");
    // The second refresh belongs to the write to ind.Route, which posts although the value stays.
    EXPECT_EQ(Refreshes(), 2);

    EXPECT_EQ(Run({"DUPLICATE", "ind", "1"}), "duplicated row 1 to new row 2 in grid ind\n");
    EXPECT_EQ(Run({"DUPLICATE", "ind", "1"}), "duplicated row 1 to new row 3 in grid ind\n");
    EXPECT_EQ(Run({"GET", "ind.Load", "3"}), "Coal");
    EXPECT_EQ(Run({"DELETE", "ind", "2"}), "deleted row 2 from grid ind\n");
    // The deleted number stays taken until the numbers are rebuilt.
    EXPECT_EQ(Run({"DUPLICATE", "ind", "3"}), "duplicated row 3 to new row 4 in grid ind\n");
    EXPECT_EQ(Run({"FIND", "ind.Industry", "ALL"}), "1,3,4");
    // Three duplicates and one delete since the last count: 2 + 4 = 6.
    EXPECT_EQ(Refreshes(), 6);
    for (const char* word : {"DELETE", "DUPLICATE"}) {
        EXPECT_EQ(Run({word, "ind", "99"}), "Row not found in grid ind: 99");
        EXPECT_EQ(Run({word, "nogrid", "1"}), "Row not found in grid nogrid: 1");
    }
    EXPECT_EQ(Refreshes(), 6);
}

TEST_F(OpsGrid, ADuplicatePassesOverNumbersTheNumberSetMissed)
{
    // A row appended without its number in the set.
    SRDef extra;
    // The set knows only number 1, so going by the set alone would give the new row id 2 and make
    // two rows share it. The duplicate must also look at the rows and take 3.
    extra.id = 2;
    ops.GetSRDefMgr().Append(extra);
    EXPECT_EQ(Run({"DUPLICATE", "ind", "1"}), "duplicated row 1 to new row 3 in grid ind\n");
}

TEST_F(OpsGrid, ASetValueIsTheLastArgumentWithVariablesSubstituted)
{
    ScrVariableMgr& vars = GetScriptVariables();
    // The script variables are reached through a global accessor and not through the fixture, so
    // the test removes its own entry afterwards.
    vars.SetValue("cargo", "Lumber");
    EXPECT_EQ(Run({"SET", "ind.Load", "1", "@cargo@"}), "set row 1 in ind.Load to: Lumber");
    vars.Remove("cargo");
    EXPECT_EQ(Run({"SET", "loc.Location", "3", "\"Mill Town\""}), "set row 3 in loc.Location to: Mill Town");
}

TEST_F(OpsGrid, ShowAndHideAskTheOperationsWindow)
{
    // An empty name asks for the window itself and "-" asks to hide it. HIDE sends "-" whatever
    // grid is named.
    EXPECT_EQ(Run({"SHOW", "ind"}), "Showing Zor Edeveru Grid 'ind'");
    EXPECT_EQ(Run({"show"}), "Showing Zor Edeveru");
    EXPECT_EQ(Run({"SHOW", "-"}), "Hiding Zor Edeveru");
    EXPECT_EQ(Run({"HIDE", "ind"}), "Hiding Zor Edeveru");
    EXPECT_EQ(services.shown, (std::vector<std::string>{"ind", "", "-", "-"}));
}

TEST_F(OpsGrid, NotesOfIndustriesAndTrainSequences)
{
    // Empty fields keep their commas, so the columns stay in place.
    EXPECT_EQ(Run({"MAKENOTE", "industries"}), "Mill,,R,,A,B,D\r\n");
    TrainSeq seq;
    seq.id = 1;
    seq.engine = "E1";
    seq.trainName = "Local";
    seq.startAt = {"A"};
    // Two values are joined with a comma and therefore quoted as one field, while the single start
    // "A" stays bare. An apostrophe needs no quotes.
    seq.endAt = {"A", "B"};
    seq.visits = {"Mill", "Bob's"};
    seq.xo = true;
    seq.carsToPull = 4;
    ops.GetTrainSeqMgr().Append(seq);
    EXPECT_EQ(Run({"MAKENOTE", "seq"}), "E1,Local,A,\"A,B\",\"Mill,Bob's\",XO,4\r\n");
    EXPECT_EQ(Run({"MAKENOTE", "loc"}), "");
}

} // namespace adv_ops_grid_test
