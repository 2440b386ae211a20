// Train sequences: the current row, the fields and their XML, and the
// engine choices.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/StringHelpers.h"
#include "opsmodel/OpsModelFixtures.h"

namespace train_seq_test {

using namespace opsmodel;

namespace {

// Checks which row of a TrainSeqMgr counts as current, how rows pass through XML and field text,
// and how engine labels sort. The manager keeps one active row number, and the current row, the
// Active field and the active_row attribute all follow from matching it against a row's id.
// AddSeqRows makes the rows by hand and writes their ids directly, so it ends with RebuildIdSet
// before a test asks for a lookup. Rows without a manager are enough for the field tests.
void AddSeqRows(TrainSeqMgr& mgr, std::initializer_list<int> ids)
{
    for (int id : ids) {
        TrainSeq& row = static_cast<TrainSeq&>(*mgr.AddNewRow());
        row.id = id;
        row.trainName = "Job " + IntToStr(id);
    }
    mgr.RebuildIdSet();
}

} // namespace

TEST(TrainSeq, CurrentRowStartsAtOneAndComesFromTheFile)
{
    TrainSeqMgr mgr;
    AddSeqRows(mgr, {1, 2, 3});
    EXPECT_EQ(mgr.GetActiveRow(), 0);
    // The call order matters: the active number is still 0 before this call, and asking for the
    // current row is what moves it to 1.
    TrainSeq* current = mgr.GetCurrentSeq();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->id, 1);
    EXPECT_EQ(mgr.GetActiveRow(), 1);
    EXPECT_EQ(current->GetField("Active"), "X");
    EXPECT_EQ(current->GetName(), "Job 1");

    // Reading replaces the three rows already there, since the count stays 3. The Active mark on
    // row 1 loses to active_row 3, and the third row counts although its element is named x.
    QXElement doc;
    ASSERT_TRUE(doc.ParseString("<trainseqs active_row=\"3\"><tseq id=\"1\" Active=\"X\"/>"
                                "<tseq id=\"2\"/><x id=\"3\" TrainName=\"Local\"/></trainseqs>"));
    mgr.ReadXml(doc);
    ASSERT_EQ(mgr.GetCount(), 3);
    EXPECT_EQ(mgr.GetCurrentSeq(), &mgr.Row(2));
    EXPECT_EQ(mgr.Row(2).GetField("Active"), "X");
    EXPECT_EQ(mgr.Row(0).GetField("Active"), "");
    EXPECT_EQ(mgr.GetFirstSeq(), &mgr.Row(0));

    QXElement out;
    mgr.WriteXml(out, &mgr.GetColList());
    EXPECT_EQ(out.GetAttr("active_row"), "3");
    EXPECT_EQ(out.m_children[2]->GetAttr("Active"), "X");
    EXPECT_EQ(out.m_children[2]->GetAttr("TrainName"), "Local");

    // Row numbers need not run 1..n: a number beyond the row count still
    // finds its row, a number no row has finds none.
    mgr.Row(2).id = 4;
    mgr.SetActiveRow(4);
    EXPECT_EQ(mgr.GetCurrentSeq(), &mgr.Row(2));
    // Three lies within the row count, but the row in that place now has id 4, so a lookup by
    // position alone would find the wrong row.
    mgr.SetActiveRow(3);
    EXPECT_EQ(mgr.GetCurrentSeq(), nullptr);
    mgr.SetActiveRow(-1);
    EXPECT_EQ(mgr.GetCurrentSeq(), nullptr);
    // The element still holds active_row 3 from the first write; with no current row that value
    // must not survive.
    mgr.WriteXml(out, &mgr.GetColList());
    EXPECT_EQ(out.GetAttr("active_row"), "");

    TrainSeqMgr empty;
    EXPECT_EQ(empty.GetCurrentSeq(), nullptr);
    EXPECT_EQ(empty.GetFirstSeq(), nullptr);
}

TEST(TrainSeq, AdvanceTakesTheNextRowNumberAndWraps)
{
    TrainSeqMgr mgr;
    AddSeqRows(mgr, {4, 2, 7});
    EXPECT_EQ(mgr.GetLargestRowId(), 7);
    // Pairs of start and expected number for ids stored as 4, 2, 7. The next higher id wins
    // whatever the row order; 5 has no row and goes to 7, while 7 and 99 have nothing above them
    // and wrap to 2.
    const std::pair<int, int> steps[] = {{0, 2}, {2, 4}, {4, 7}, {7, 2}, {5, 7}, {99, 2}};
    for (const auto& [from, to] : steps) {
        mgr.SetActiveRow(from);
        EXPECT_EQ(mgr.AdvanceActiveRow(), to) << from;
        ASSERT_NE(mgr.GetCurrentSeq(), nullptr) << from;
        EXPECT_EQ(mgr.GetCurrentSeq()->id, to);
    }
    TrainSeqMgr empty;
    EXPECT_EQ(empty.AdvanceActiveRow(), 0);
    EXPECT_EQ(empty.GetLargestRowId(), 0);
}

TEST(TrainSeq, FieldsReadBackAsWritten)
{
    TrainSeq row;
    struct Case {
        const char* column;
        const char* written;
        const char* read;
    } const cases[] = {
        {"CarsToPull", "", ""},
        {"CarsToPull", "0", ""},
        {"CarsToPull", "12", "12"},
        {"CarsToPull", "lots", ""},
        {"Visits", "Mill,,Depot", "Mill,Depot"},
        {"Visits", "\"Yard, East\",Mill", "\"Yard, East\",Mill"},
        {"StartAt", "West,East", "West,East"},
        {"EndAt", "", ""},
        {"Flag", "xo", "XO"},
        {"Flag", "Xx", "XX"},
        {"Flag", "XO,XX", ""},
        {"Engine", "GP9 12", "GP9 12"},
        {"Comment", "first run", "first run"},
    };
    // One row serves all the cases, so each write must replace the last: "lots" clears the 12
    // before it, and "XO,XX" clears XX.
    for (const Case& c : cases) {
        row.SetField(c.column, c.written);
        EXPECT_EQ(row.GetField(c.column), c.read) << c.column << " " << c.written;
    }
    // An empty text gives an empty list, not a list with one blank name, which would read back the
    // same.
    EXPECT_TRUE(row.endAt.empty());
    row.SetField("Flag", "xo");
    EXPECT_TRUE(row.xo);
    EXPECT_FALSE(row.xx);
    row.SetField("Active", "X");
    EXPECT_EQ(row.GetField("Active"), ""); // no manager: never active
}

TEST(TrainSeq, EngineChoicesSortByNameThenNumber)
{
    EXPECT_TRUE(CompareNameAndNumber("X9", "X10"));
    EXPECT_FALSE(CompareNameAndNumber("X10", "X9"));
    EXPECT_TRUE(CompareNameAndNumber("A20", "X9"));
    // Equal name and number must compare as not less, which the sort below needs for a valid
    // ordering.
    EXPECT_FALSE(CompareNameAndNumber("X9a", "X9b")); // the rest does not count
    std::vector<CString> labels{"X10", "SW7", "X9", "Alco"};
    std::stable_sort(labels.begin(), labels.end(), CompareNameAndNumber);
    EXPECT_EQ(labels, (StringVector{"Alco", "SW7", "X9", "X10"}));

    SetCurrentLayout(nullptr);
    std::vector<CString> none;
    FillEngineChoices(nullptr, none, CString());
    EXPECT_TRUE(none.empty());
}

} // namespace train_seq_test

namespace train_seq_visits_test {

// The visits are split in one pass; they must come out as a comma list
// always splits, quotes and all.
TEST(TrainSeqVisits, SplitAsEveryCommaListIs)
{
    for (const char* text : {"a,b", "a, b ,c", ",a,,b,", "\"x, y\",z", "'it''s',q", " , ",
                             "a,\"b\"c,d", "(a,b),c", "a\tb,c", ""}) {
        // A new row each time keeps one text's visits out of the next comparison.
        TrainSeq row;
        row.SetField("Visits", text);
        EXPECT_EQ(row.visits, SplitCommaList(text, false)) << text;
    }
}

} // namespace train_seq_visits_test
