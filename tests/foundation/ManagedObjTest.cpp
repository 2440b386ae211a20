/*
 * Checks rows that carry an id, a name and flags: their text access by column name, their XML form
 * and the manager that holds them. A test row with two columns of its own shows both directions,
 * since writing XML asks GetField for the listed columns and reading hands attributes other than
 * the basic three to SetField. The manager is driven through its interface, so creating, copying
 * and type checks must follow the concrete row type behind it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/ManagedObj.h"
#include "foundation/ObjManager.h"
#include "foundation/QXElement.h"

namespace {

// A row with two columns of its own, one of them with "/" in its title.
struct TestRow : ManagedObj {
    CString GetXmlTag() const override { return "loc"; }
    CString GetField(const CString& column) const override
    {
        // Letter case is ignored because a column name read back from XML may come in lower case,
        // as "in/out" does for "In/Out".
        if (column.CompareNoCase("Town") == 0)
            return town;
        if (column.CompareNoCase("In/Out") == 0)
            return inOut;
        return ManagedObj::GetField(column);
    }
    void SetField(const CString& column, const CString& text) override
    {
        // Logged before the column is matched, so that unknown columns such as "extra" are
        // recorded too.
        seen.emplace_back(column, text);
        if (column.CompareNoCase("Town") == 0)
            town = text;
        else if (column.CompareNoCase("In/Out") == 0)
            inOut = text;
        else
            ManagedObj::SetField(column, text);
    }

    CString town;
    CString inOut;
    std::vector<std::pair<CString, CString>> seen;
};

std::vector<std::pair<CString, CString>> Attrs(const QXElement& e)
{
    // A vector of pairs lets the tests compare the order of the attributes as well as their
    // values.
    return {e.m_attrs.begin(), e.m_attrs.end()};
}

using Pairs = std::vector<std::pair<CString, CString>>;

} // namespace

TEST(ManagedObjTest, FieldsByColumnName)
{
    ManagedObj row("Yard", 3);
    EXPECT_EQ(row.id, 0);
    EXPECT_EQ(row.manager, nullptr);
    EXPECT_FALSE(row.IsUnnamed());
    struct Case {
        const char* column;
        const char* value;
    };
    row.id = 12;
    for (const Case& c : {Case{"ID", "12"}, Case{"id", "12"}, Case{"NAME", "Yard"},
                          Case{"Flags", "3"}, Case{"Other", ""}})
        EXPECT_EQ(row.GetField(c.column), c.value) << c.column;

    // Number parsing skips the leading blank and stops at the first character that is no digit,
    // giving 42. Text without a number, like the "x" for flags, gives 0 and replaces the old 3.
    row.SetField("iD", " 42abc");
    row.SetField("name", "Depot");
    row.SetField("FLAGS", "x");
    row.SetField("Other", "ignored");
    EXPECT_EQ(row.id, 42);
    EXPECT_EQ(row.name, "Depot");
    EXPECT_EQ(row.flags, 0);
    EXPECT_EQ(row.GetXmlTag(), "obj");
    EXPECT_EQ(row.GetModelObject(), nullptr);
    EXPECT_EQ(row.GetExtraValue(), 0);
    EXPECT_EQ(row.GetExtraValueFor(7), 0);
    EXPECT_TRUE(ManagedObj().IsUnnamed());
}

TEST(ManagedObjTest, WriteXml)
{
    QXElement e("stale", "text");
    e.AddAttr("old", "1");
    e.AddChild(new QXElement("child", ""));

    ManagedObj bare;
    // Writing first drops the element's old name, text, attributes and children, so one element
    // can be reused. Without a column list just the id appears here, even though it is 0; the
    // empty name and zero flags are left out.
    bare.WriteXml(e, nullptr);
    EXPECT_EQ(e.m_name, "obj");
    EXPECT_EQ(e.m_text, "");
    EXPECT_TRUE(e.m_children.empty());
    EXPECT_EQ(Attrs(e), (Pairs{{"id", "0"}}));

    TestRow row;
    row.id = 5;
    row.name = "Mill";
    row.flags = -2;
    row.town = "Eastfield";
    const ColList columns = {
        ColDef("ID", 30, COLDEF_NO_XML, nullptr, "", ""),
        ColDef("Town", 100, 0, nullptr, "", ""),
        ColDef("In/Out", 50, 0x4, nullptr, "", "SCIYX"),
        ColDef("Name", 100, 0, nullptr, "", ""),
    };
    row.WriteXml(e, &columns);
    EXPECT_EQ(e.m_name, "loc");
    // The id comes from the basic three, although the ID column is marked COLDEF_NO_XML. "In/Out"
    // is missing because its text is empty. The name appears twice, once as a basic attribute and
    // once under its column title "Name", as the two differ in letter case.
    EXPECT_EQ(Attrs(e), (Pairs{{"id", "5"}, {"name", "Mill"}, {"flags", "-2"}, {"Town", "Eastfield"},
                               {"Name", "Mill"}}));

    row.inOut = "in";
    row.WriteXml(e, &columns);
    // A slash is not allowed in an XML attribute name, so it is written as two underscores. The
    // column list must keep its own titles and texts, as it is used again for later rows.
    EXPECT_EQ(e.GetAttr("in__out"), "in");
    EXPECT_EQ(columns[2].textC, "SCIYX");
    EXPECT_EQ(columns[2].width, 50);
}

TEST(ManagedObjTest, ReadXmlRoundTrip)
{
    QXElement e;
    ASSERT_TRUE(e.ParseString(
        "<loc ID=\"9\" Name=\"North Yard\" flags=\"4\" town=\"Ely\" in__out=\"out\" extra=\"x\"/>"));
    TestRow row;
    row.ReadXml(e);
    // ID and Name are recognised whatever their letter case, and "in__out" becomes "in/out" again
    // before SetField sees it.
    EXPECT_EQ(row.id, 9);
    EXPECT_EQ(row.name, "North Yard");
    EXPECT_EQ(row.flags, 4);
    EXPECT_EQ(row.town, "Ely");
    EXPECT_EQ(row.inOut, "out");
    // The known three never reach SetField; the others arrive in document order.
    EXPECT_EQ(row.seen, (Pairs{{"town", "Ely"}, {"in/out", "out"}, {"extra", "x"}}));

    QXElement written;
    const ColList columns = {ColDef("Town", 100, 0, nullptr, "", ""),
                             ColDef("In/Out", 50, 0, nullptr, "", "")};
    row.WriteXml(written, &columns);
    TestRow back;
    back.ReadXml(written);
    EXPECT_EQ(back.id, 9);
    EXPECT_EQ(back.name, "North Yard");
    EXPECT_EQ(back.flags, 4);
    EXPECT_EQ(back.town, "Ely");
    EXPECT_EQ(back.inOut, "out");
}

TEST(ObjManagerTest, RowsBelongToTheirManager)
{
    ObjManager<TestRow> mgr;
    EXPECT_EQ(mgr.GetXmlTag(), "objmgr");
    EXPECT_EQ(mgr.GetTitle(), "Manager");
    IObjManager& im = mgr;

    ManagedObj* added = im.AddNewRow();
    EXPECT_EQ(added->manager, &im);
    EXPECT_EQ(added->id, 0);
    added->id = 3;
    added->name = "A";

    // NewRow copies the given row but does not put the copy in the manager, so the caller must
    // delete it.
    ManagedObj* free = im.NewRow(added);
    EXPECT_EQ(free->manager, &im);
    EXPECT_EQ(free->name, "A");
    free->id = 4;
    // Append stores a copy and returns its index, which is why the row can be deleted right after
    // and id 4 is still found.
    EXPECT_EQ(im.Append(*free), 1);
    delete free;
    ManagedObj* fresh = im.NewRow(nullptr);
    EXPECT_EQ(fresh->name, "");
    delete fresh;

    EXPECT_EQ(im.GetCount(), 2);
    EXPECT_EQ(im.FindIndexById(4), 1);
    EXPECT_EQ(im.FindById(3), &im.GetAt(0));
    EXPECT_EQ(im.FindIndexById(9), -1);
    EXPECT_EQ(im.FindById(9), nullptr);
    EXPECT_THROW(im.GetAt(2), std::out_of_range);
    EXPECT_THROW(im.GetAt(-1), std::out_of_range);
    // A plain ManagedObj is not a TestRow, so it is refused and the count stays as it was.
    EXPECT_THROW(im.Append(ManagedObj("other type", 0)), std::invalid_argument);

    im.GetAt(0).id = 0;
    // Id 0 stands for a row without a number: the lookup does not find it even though row 0 holds
    // it.
    EXPECT_EQ(im.FindIndexById(0), -1);

    im.AddColumn("Town", 100, 0x2, nullptr, "filter");
    ASSERT_EQ(im.GetColList().size(), 1u);
    EXPECT_EQ(im.GetColList()[0].textA, "");
    EXPECT_EQ(im.GetColList()[0].textC, "filter");

    im.RebuildIdSet();
    EXPECT_TRUE(im.GetIdSet().Contains(4));
    // Removing a row leaves its number in the id set while other rows remain; once the last row
    // goes, the set is empty.
    im.RemoveAt(1);
    EXPECT_TRUE(im.GetIdSet().Contains(4));
    im.RemoveAt(0);
    EXPECT_EQ(im.GetIdSet().Count(), 0u);

    im.AddNewRow()->id = 2;
    im.RebuildIdSet();
    im.Clear();
    EXPECT_EQ(im.GetCount(), 0);
    EXPECT_EQ(im.GetIdSet().Count(), 0u);
}
