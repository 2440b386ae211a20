// The operations grid rows and managers: row patterns, numbering, the XML
// form of rows and managers, and the column set of every manager.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "common/TestHome.h"
#include "foundation/QXElement.h"
#include "ops/AdvOpsMgr.h"
#include "track/Layout.h"

namespace ops_rows_test {

namespace {

// Keeps the attributes in their stored order, so comparing the result checks the order of writing
// as well as the values.
std::vector<std::pair<CString, CString>> AttrsOf(const QXElement& e)
{
    return {e.m_attrs.begin(), e.m_attrs.end()};
}

using Pairs = std::vector<std::pair<CString, CString>>;

// The texts go through SetField, as column values do, so "s" makes a shipper and an empty S/R text
// makes a receiver.
SRDef Industry(int id, const char* industry, const char* aar, const char* sr)
{
    SRDef row;
    row.id = id;
    row.SetField("Industry", industry);
    row.SetField("AAR", aar);
    row.SetField("S/R", sr);
    return row;
}

} // namespace

TEST(OpsRows, RowPatternsMatchIgnoringCase)
{
    SRDefMgr mgr;
    // The ids run from 1 to 5, while the expected sets below hold row indexes from 0 to 4.
    for (const char* name : {"Mill", "Sawmill", "mill yard", "Depot", "*lit*"})
        mgr.Append(Industry(mgr.GetCount() + 1, name, "XM", "S"));
    // A star counts as a wildcard only at the ends of a pattern. "de*ot" therefore looks for a
    // real star and finds none, and "***" means "contains a star", which only "*lit*" does.
    // Without stars the whole text must match, so "mill" leaves out "Sawmill". An empty pattern
    // selects no row.
    struct Case {
        const char* pattern;
        std::set<int> rows;
    } const cases[] = {
        {"all", {0, 1, 2, 3, 4}},     {"ALL", {0, 1, 2, 3, 4}},
        {"*", {0, 1, 2, 3, 4}},       {"**", {0, 1, 2, 3, 4}},
        {"*MILL*", {0, 1, 2}},        {"*mill", {0, 1}},
        {"MILL*", {0, 2}},            {"mill", {0}},
        {"de*ot", {}},                {"***", {4}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mgr.FindMatchingRows("Industry", c.pattern), c.rows) << c.pattern;
    EXPECT_EQ(mgr.FindIndexByField("industry", "DEPOT"), 3);
    EXPECT_EQ(mgr.FindIndexByField("Industry", "Nowhere"), -1);
}

TEST(OpsRows, NumbersAreRenumberedClosedAndFreed)
{
    SRDefMgr mgr;
    EXPECT_EQ(mgr.GetMaxId(), 0);
    // Append accepts ids that are out of order or repeated, and keeps them as they are until
    // RenumberIds.
    for (int id : {7, 3, 3})
        mgr.Append(Industry(id, "A", "", ""));
    EXPECT_EQ(mgr.GetMaxId(), 7);
    // Numbers follow position, so 7, 3, 3 become 1, 2, 3. The id set is rebuilt along with them
    // and forgets 7.
    mgr.RenumberIds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mgr.GetAt(i).id, i + 1);
        EXPECT_TRUE(mgr.GetIdSet().Contains(i + 1));
    }
    EXPECT_EQ(mgr.GetIdSet().Count(), 3u);
    EXPECT_FALSE(mgr.GetIdSet().Contains(7));

    mgr.RemoveAt(1);
    // Removing the middle row leaves ids 1 and 3. Closing the gap at 2 moves the higher id down,
    // giving 1 and 2, and releases 3.
    mgr.CloseIdGap(2);
    EXPECT_EQ(mgr.GetAt(1).id, 2);
    EXPECT_FALSE(mgr.GetIdSet().Contains(3));
    // A new row takes the smallest free number.
    EXPECT_EQ(mgr.GetIdSet().NextFreeId(), 3);

    EXPECT_EQ(mgr.FindColumnByName("s/r"), 3);
    // Route can be read with GetField, but it is not a column of the grid, so the column search
    // does not find it.
    EXPECT_EQ(mgr.FindColumnByName("Route"), -1);
    // Location is the first column, and its flags, 0x20011, include this bit.
    EXPECT_EQ(mgr.FindColumnByFlags(0x20000), 0);
    // An index past the last row is accepted without an error and simply means no current row.
    mgr.SetCurIndex(5);
    EXPECT_EQ(mgr.GetCurIndex(), -1);
    mgr.SetCurIndex(1);
    EXPECT_EQ(mgr.GetCurRow(), &mgr.GetAt(1));
}

TEST(OpsRows, IdsBelowOneNeverMatchAndRemovalKeepsOrFreesNumbers)
{
    SRDefMgr mgr;
    // Two of the rows really carry the ids 0 and -1, so the failed searches below show that such
    // ids are refused, not merely absent.
    for (int id : {0, -1, 4})
        mgr.Append(Industry(id, "A", "", ""));
    mgr.RebuildIdSet();
    EXPECT_EQ(mgr.FindIndexById(0), -1);
    EXPECT_EQ(mgr.FindIndexById(-1), -1);
    EXPECT_EQ(mgr.FindById(0), nullptr);
    EXPECT_EQ(mgr.FindById(4), &mgr.GetAt(2));
    // With three rows, 3 is the first index past the end and -1 lies before the start. Both must
    // throw, and the message text is checked as well as the exception type.
    for (int outside : {3, -1}) {
        try {
            mgr.GetAt(outside);
            ADD_FAILURE() << outside;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector subscript");
        }
    }

    // Removing one of several leaves its number taken until the caller
    // frees it; removing the only row frees every number.
    mgr.RemoveAt(2);
    EXPECT_TRUE(mgr.GetIdSet().Contains(4));
    // The rows behind a removed one move up, so removing index 0 twice empties the list.
    mgr.RemoveAt(0);
    mgr.RemoveAt(0);
    EXPECT_EQ(mgr.GetCount(), 0);
    EXPECT_EQ(mgr.GetIdSet().Count(), 0u);
    EXPECT_EQ(mgr.GetIdSet().NextFreeId(true), 1);

    SRDefMgr gap;
    for (int id : {1, 3, 4})
        gap.Append(Industry(id, "A", "", ""));
    // No row was removed here: the ids 1, 3, 4 already lack a 2. Every id above the gap drops by
    // one, so 3 becomes 2 and 4 becomes 3, leaving only 4 free.
    gap.CloseIdGap(2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gap.GetAt(i).id, i + 1);
    EXPECT_TRUE(gap.GetIdSet().Contains(3));
    EXPECT_FALSE(gap.GetIdSet().Contains(4));
}

// The current index is left as it was by removals, clearing and reading:
// it names whatever row is now at that place, or none past the end.
TEST(OpsRows, TheCurrentIndexStaysThroughRemovalClearAndRead)
{
    QXElement three;
    // The three child tags differ on purpose, since rows are read whatever their tag. Index 1 then
    // holds id 2, which the "read three" case expects.
    ASSERT_TRUE(three.ParseString("<x><ind id=\"1\"/><loc id=\"2\"/><any id=\"3\"/></x>"));
    QXElement none;
    ASSERT_TRUE(none.ParseString("<industries/>"));
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas that capture nothing, so both documents are
        // passed to every change, used or not.
        void (*change)(SRDefMgr&, const QXElement&, const QXElement&);
        int rowsAfter;
        // The rows start as 7, 8, 9 with index 1 current. Removing either index 0 or index 1
        // brings 9 to index 1, so both cases expect 9.
        int currentIdAfter; // 0: none
    } const cases[] = {
        {"remove before", [](SRDefMgr& m, const QXElement&, const QXElement&) { m.RemoveAt(0); },
         2, 9},
        {"remove current", [](SRDefMgr& m, const QXElement&, const QXElement&) { m.RemoveAt(1); },
         2, 9},
        {"remove to one", [](SRDefMgr& m, const QXElement&, const QXElement&) {
             // The higher index goes first. Removing index 1 first would move the last row up and
             // leave no index 2 to remove.
             m.RemoveAt(2);
             m.RemoveAt(1);
         }, 1, 0},
        {"clear", [](SRDefMgr& m, const QXElement&, const QXElement&) { m.Clear(); }, 0, 0},
        {"read three", [](SRDefMgr& m, const QXElement& t, const QXElement&) { m.ReadXml(t); },
         3, 2},
        {"read none", [](SRDefMgr& m, const QXElement&, const QXElement& n) { m.ReadXml(n); }, 0,
         0},
    };
    for (const Case& c : cases) {
        SRDefMgr mgr;
        for (int id : {7, 8, 9})
            mgr.Append(Industry(id, "A", "", ""));
        mgr.SetCurIndex(1);
        c.change(mgr, three, none);
        EXPECT_EQ(mgr.GetCount(), c.rowsAfter) << c.what;
        const ManagedObj* current = mgr.GetCurRow();
        EXPECT_EQ(current ? current->id : 0, c.currentIdAfter) << c.what;
        // Once the list is too short for the stored index, the getter reports -1 instead of a
        // stale position.
        EXPECT_EQ(mgr.GetCurIndex(), c.currentIdAfter ? 1 : -1) << c.what;
    }
    SRDefMgr mgr;
    mgr.Append(Industry(5, "A", "", ""));
    EXPECT_EQ(mgr.SetCurRow(&mgr.GetAt(0)), 0);
    SRDef stranger = Industry(6, "B", "", "");
    // A row that was never added to this manager has no index, so asking for it gives -1.
    EXPECT_EQ(mgr.SetCurRow(&stranger), -1);
    for (int index : {1, -5}) {
        // A valid index is set first, so the -1 that follows must come from the bad index and not
        // from the round before.
        mgr.SetCurIndex(0);
        mgr.SetCurIndex(index);
        EXPECT_EQ(mgr.GetCurIndex(), -1) << index;
    }

    QXElement empty;
    mgr.WriteXml(empty, nullptr);
    mgr.Clear();
    // The same element is written twice, first from a manager with one row and then from an empty
    // one. Nothing of the first writing may remain, so WriteXml has to clear its target.
    mgr.WriteXml(empty, &mgr.GetColList());
    EXPECT_EQ(empty.GetName(), "industries");
    EXPECT_TRUE(empty.m_children.empty());
    EXPECT_TRUE(empty.m_attrs.empty());
}

// A copied manager is a whole second one: rows, columns, numbers and the
// current row, and its rows answer to it, not to the manager copied.
TEST(OpsRows, CopiedManagersOwnTheirRows)
{
    // Held by pointer so that the source can be destroyed before the copies are checked.
    auto source = std::make_unique<TrainSeqMgr>();
    for (const char* name : {"Local", "Turn"}) {
        auto& row = static_cast<TrainSeq&>(*source->AddNewRow());
        row.SetField("TrainName", name);
        row.SetField("StartAt", "West,Yard");
    }
    source->RenumberIds();
    source->GetIdSet().SetFrozen(true);
    source->SetCurIndex(1);
    // The active row is given by its number, not its index: 2 is the row at index 1, which is
    // asked for IsActive below.
    source->SetActiveRow(2);

    TrainSeqMgr copy(*source);
    TrainSeqMgr assigned;
    // The target already has a row of its own. The count of 2 below shows that assignment replaces
    // rows instead of adding to them.
    assigned.AddNewRow();
    assigned = *source;
    // The source is changed and then destroyed after the copying. The copies keep "Local" and
    // "West,Yard" only if they hold rows of their own.
    source->Row(0).SetField("StartAt", "East");
    source->Row(0).SetField("TrainName", "Changed");
    source.reset();
    for (TrainSeqMgr* mgr : {&copy, &assigned}) {
        ASSERT_EQ(mgr->GetCount(), 2);
        EXPECT_EQ(mgr->GetCurIndex(), 1);
        EXPECT_EQ(mgr->GetActiveRow(), 2);
        EXPECT_TRUE(mgr->GetIdSet().IsFrozen());
        EXPECT_TRUE(mgr->GetIdSet().Contains(2));
        EXPECT_EQ(mgr->GetColList().size(), 8u);
        EXPECT_EQ(mgr->Row(0).GetName(), "Local");
        EXPECT_EQ(mgr->Row(0).GetField("StartAt"), "West,Yard");
        for (const TrainSeq& row : *mgr)
            EXPECT_EQ(row.manager, mgr);
        // The active mark asks the row's own manager.
        EXPECT_TRUE(mgr->Row(1).IsActive());
    }

    // The plain template answers for itself.
    ObjManager<TrackLocn> plain;
    EXPECT_EQ(plain.GetXmlTag(), "objmgr");
    EXPECT_EQ(plain.GetTitle(), "Manager");
    EXPECT_EQ(plain.GetGroupColumn(), 0);
}

TEST(OpsRows, RowXmlWritesColumnsInOrderAndReadsAnyTag)
{
    SRDefMgr mgr;
    // Id 0 shows that the number is written even when it is zero. The lower-case "s" comes back as
    // "S", since only the shipper flag is kept.
    SRDef row = Industry(0, "Mill", "XM", "s");
    row.SetField("Staging", "West");
    row.SetField("Location", "ignored");
    QXElement e;
    row.WriteXml(e, &mgr.GetColList());
    EXPECT_EQ(e.GetName(), "ind");
    // "id" always, even 0; no "name" or "flags"; the computed location never.
    EXPECT_EQ(AttrsOf(e), (Pairs{{"id", "0"}, {"Industry", "Mill"}, {"AAR", "XM"}, {"S__R", "S"},
                                 {"Staging", "West"}}));

    row.name = "first";
    row.flags = 4;
    // Without a column list only the id, name and flags are written. The element is reused, so the
    // column attributes from the first writing must be gone.
    row.WriteXml(e, nullptr);
    EXPECT_EQ(AttrsOf(e), (Pairs{{"id", "0"}, {"name", "first"}, {"flags", "4"}}));

    QXElement doc;
    // Attribute names match in any case, an unknown attribute such as Other does no harm, and
    // "shipper" is not an S, so the second row is a receiver.
    ASSERT_TRUE(doc.ParseString("<industries><ind ID=\"4\" industry=\"Mill\" s__r=\"S\"/>"
                                "<whatever id=\"9\" AAR=\"FB\" S__R=\"shipper\" Other=\"x\"/>"
                                "</industries>"));
    mgr.ReadXml(doc);
    ASSERT_EQ(mgr.GetCount(), 2);
    const auto& first = static_cast<const SRDef&>(mgr.GetAt(0));
    const auto& second = static_cast<const SRDef&>(mgr.GetAt(1));
    EXPECT_EQ(first.id, 4);
    EXPECT_EQ(first.industry, "Mill");
    EXPECT_TRUE(first.shipper);
    EXPECT_EQ(second.aar, "FB");
    EXPECT_FALSE(second.shipper);
    // Reading must also tie each row to its manager and enter its number in the id set, or later
    // lookups and new numbers would go wrong.
    EXPECT_EQ(mgr.GetAt(1).manager, &mgr);
    EXPECT_TRUE(mgr.GetIdSet().Contains(9));

    QXElement out;
    mgr.WriteXml(out, &mgr.GetColList());
    EXPECT_EQ(out.GetName(), "industries");
    ASSERT_EQ(out.m_children.size(), 2u);
    EXPECT_EQ(out.m_children[1]->GetName(), "ind");
    // The text "shipper" does not survive: the row kept only a false flag, which is written as
    // "R". Its tag likewise becomes "ind".
    EXPECT_EQ(out.m_children[1]->GetAttr("S__R"), "R");
}

// Every manager's columns: names, widths, flags, filter texts and which
// ones offer a drop-down list.
TEST(OpsRows, ColumnSetsOfEveryManager)
{
    ScopedTestHome home;
    Layout layout;
    AdvOpsMgr& ops = *layout.GetAdvOpsMgr();
    // The filter is compared with the column's textC, and choices says whether the column has a
    // cellFunction.
    struct Col {
        const char* name;
        int width;
        int flags;
        const char* filter;
        bool choices;
    };
    struct Expected {
        IObjManager* mgr;
        const char* tag;
        const char* title;
        // The index of a column in the list that follows: 1 is Industry for the industries and 2
        // is Class for the locations.
        int group;
        std::vector<Col> cols;
    };
    const std::vector<Expected> managers = {
        {&ops.GetSRDefMgr(), "industries", "Industries", 1,
         {{"Location", 60, 0x20011, "", false},
          {"Industry", 40, 0x10002, "I", true},
          {"AAR", 40, 0x2, "", true},
          {"S/R", 20, 0x2, "", true},
          {"Load", 60, 0x2002, "", true},
          {"Staging", 30, 0x10002, "SCT", true},
          {"ViaIn", 30, 0x10002, "YT", true},
          {"ViaOut", 30, 0x10002, "YT", true},
          {"BridgeTraffic", 40, 0x8, "", false},
          {"Comment", 60, 0x8, "", false}}},
        {&ops.GetTrackLocnMgr(), "locations", "Locations", 2,
         {{"Location", 60, 0x20000, "", false},
          {"Track", 40, 0x90000, "", false},
          {"Class", 40, 0x2, "", true},
          {"VacantSpots", 40, 0x30, "", false},
          {"Sound", 40, 0x100002, "", true},
          {"ViaClassYard", 40, 0x210002, "YT", true}}},
        {&ops.GetTrainSeqMgr(), "trainseqs", "Sequence", 0,
         {{"Engine", 30, 0x402, "", true},
          {"TrainName", 50, 0, "", false},
          {"StartAt", 30, 0x40002, "SCYX", true},
          {"EndAt", 30, 0x40002, "SCYX", true},
          {"Visits", 60, 0, "", false},
          {"Comment", 80, 0, "", false},
          {"Active", 30, 0x1, "", false},
          {"CarsToPull", 30, 0, "", false}}},
        {&ops.GetSwRowMgr(), "swrows", "Switchlist", 0,
         {{"ID", 30, 0x19, "", false},
          {"Car_ID", 30, 0x409, "", false},
          {"SR_ID", 30, 0x9, "", false},
          {"Car", 50, 0x401, "", false},
          {"PullFrom", 50, 0x10001, "", true},
          {"Dir", 20, 0x1, "", false},
          {"SpotAt", 50, 0x10001, "", true},
          {"Load", 100, 0x1, "", false},
          {"Image", 80, 0x41d, "", false}}},
        {&ops.GetVarMgr(), "ao_vars", "Variables", 0,
         {{"Name", 60, 0x11, "", false},
          {"Editable", 30, 0x11, "", false},
          {"Type", 60, 0x11, "", false},
          {"Value", 120, 0x0, "", false},
          {"Description", 120, 0x11, "", false}}},
        {&ops.GetXoCarMgr(), "carlistXO", "XO Cars", 0,
         {{"Car", 60, 0x411, "", false},
          {"Location", 40, 0x11, "", false},
          {"Route", 80, 0x10, "", false},
          {"Shipment", 60, 0x2012, "", true},
          {"LoadAt", 40, 0x10012, "SCIX", true},
          {"Note", 80, 0x10, "", false},
          {"Dest", 40, 0x10012, "SCIYX", true},
          {"Image", 80, 0x41d, "", false},
          {"Class", 60, 0x19, "", false},
          {"ID", 60, 0x19, "", false},
          {"AAR", 60, 0x19, "", false}}},
    };
    for (const Expected& m : managers) {
        EXPECT_EQ(m.mgr->GetXmlTag(), m.tag);
        EXPECT_EQ(m.mgr->GetTitle(), m.title);
        EXPECT_EQ(m.mgr->GetGroupColumn(), m.group) << m.tag;
        const ColList& cols = m.mgr->GetColList();
        // This has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(cols.size(), m.cols.size()) << m.tag;
        for (size_t i = 0; i < cols.size(); ++i) {
            const Col& c = m.cols[i];
            EXPECT_EQ(cols[i].name, c.name) << m.tag << " " << i;
            EXPECT_EQ(cols[i].width, c.width) << m.tag << " " << c.name;
            EXPECT_EQ(cols[i].flags, c.flags) << m.tag << " " << c.name;
            EXPECT_EQ(cols[i].textC, c.filter) << m.tag << " " << c.name;
            EXPECT_EQ(cols[i].cellFunction != nullptr, c.choices) << m.tag << " " << c.name;
            EXPECT_TRUE(cols[i].textA.IsEmpty() && cols[i].textB.IsEmpty());
        }
    }
    // Index 8 is the Image column of the switchlist, which needs a draw function.
    EXPECT_NE(ops.GetSwRowMgr().GetColList()[8].drawFunction, nullptr);
    SetCurrentLayout(nullptr);
}

} // namespace ops_rows_test
