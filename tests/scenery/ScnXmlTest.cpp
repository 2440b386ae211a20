// The elements of the scenery objects: what is written for an object, how
// each attribute falls back on reading, and what a group does with its
// member list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/QXElement.h"
#include "scenery/GroupObj.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"

namespace {

// ASSERT macros need a function that returns void, so a failed parse is only recorded here and the
// caller goes on with the element as it is.
std::unique_ptr<QXElement> Parse(const std::string& xml)
{
    auto e = std::make_unique<QXElement>();
    EXPECT_TRUE(e->ParseString(xml.c_str())) << xml;
    return e;
}

// The names come out in the order they are stored, so comparing the lists checks the order of
// writing as well as which attributes are present.
std::vector<std::string> AttrNames(const QXElement& e)
{
    std::vector<std::string> out;
    for (const auto& a : e.m_attrs) {
        CString name(a.first);
        name.MakeLower(); // as the file has it
        out.emplace_back(name.c_str());
    }
    return out;
}

TEST(ScnXml, AnObjectWritesOnlyWhatDiffersFromTheDefaults)
{
    ScnObj rect(nullptr);
    rect.id = 3;
    rect.SetKind(SCN_RECT);
    rect.SetRect(CRect(0, 0, 100, 50));
    QXElement plain("scn", "");
    rect.ExchangeXml(plain, false);
    // No text: no text attributes, not even its colour.
    EXPECT_EQ(AttrNames(plain), (std::vector<std::string>{"t", "id", "rect", "otype", "bktype",
                                                          "fill", "bktype_l", "fill_l", "lwid"}));

    // Six setters add six attributes, and having a text brings font and txtcolor with it, so the
    // list grows from 9 names to 17. Text attributes still at their absent values, such as align,
    // stay out.
    rect.SetText("Mill");
    rect.SetRotation(30);
    rect.SetLayer(2);
    rect.SetOnTop(true);
    rect.SetBridge(true);
    rect.SetTableNumber(7);
    QXElement full("scn", "");
    rect.ExchangeXml(full, false);
    EXPECT_EQ(AttrNames(full),
              (std::vector<std::string>{"t", "id", "rect", "otype", "text", "ang", "layer", "ontop",
                                        "xftid", "isbridge", "bktype", "fill", "bktype_l", "fill_l",
                                        "lwid", "font", "txtcolor"}));
    // The form matters: a reader takes 1 as on top, but not the word true, as the cases of the
    // next test show.
    EXPECT_EQ(full.GetAttr("ontop"), "1");

    ScnObj back(nullptr);
    back.ExchangeXml(full, true);
    EXPECT_EQ(back.GetText(), "Mill");
    EXPECT_DOUBLE_EQ(back.GetRotation(), 30);
    EXPECT_EQ(back.GetLayer(), 2);
    EXPECT_TRUE(back.IsOnTop());
    EXPECT_TRUE(back.IsBridge());
    EXPECT_EQ(back.GetTableNumber(), 7);
    // Attributes that were left out must read back as the values rect held. If a default changed
    // on the writing or the reading side alone, this comparison would fail.
    EXPECT_TRUE(back.GetStyle() == rect.GetStyle());
}

TEST(ScnXml, EachAttributeFallsBackAsItsRuleSays)
{
    struct Case {
        const char* attrs;
        // One full turn at most is added or taken off: -30 gives 330 and 400 gives 40, but 720
        // gives 360 and not 0.
        double angle;
        bool onTop;
        bool turnText;
        // An empty value counts as missing and gives 1, while 0 is a value of its own and must
        // survive.
        int align;
        // Paints are dropped for textonly="TRUE" but not for "1".
        bool painted;
    } const cases[] = {
        {R"(ang="-30")", 330, false, true, 1, true},
        {R"(ang="400")", 40, false, true, 1, true},
        {R"(ang="720")", 360, false, true, 1, true},
        {R"(ontop="true")", 0, false, true, 1, true},
        {R"(ontop="1")", 0, true, true, 1, true},
        {R"(txthoriz="TRUE")", 0, false, false, 1, true},
        {R"(align="")", 0, false, true, 1, true},
        {R"(align="0")", 0, false, true, 0, true},
        {R"(textonly="TRUE")", 0, false, true, 1, false},
        {R"(textonly="1")", 0, false, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        // Every case gets a fill through bktype, so a style without paint can only be the work of
        // textonly. The space ending the raw string keeps the case's attribute apart from lwid.
        auto e = Parse(std::string(R"(<scn t="16" id="1" rect="0,0,10,10" bktype="1" lwid="4" )") +
                       c.attrs + "/>");
        ScnObj s(nullptr);
        s.ExchangeXml(*e, true);
        EXPECT_DOUBLE_EQ(s.GetRotation(), c.angle);
        EXPECT_EQ(s.IsOnTop(), c.onTop);
        EXPECT_EQ(s.GetStyle().turnText, c.turnText);
        EXPECT_EQ(s.GetStyle().align, c.align);
        EXPECT_EQ(!s.GetStyle().HasNoPaint(), c.painted);
    }
}

TEST(ScnXml, AGroupReadsItsMembersWithoutPaintsOfItsOwn)
{
    // The tag group has two uses: with attributes it is a group object, and the bare one directly
    // inside it is the list of that object's members. The outer object also carries a fill and a
    // rectangle of one unit, neither of which may survive the read.
    auto e = Parse(R"(<group t="19" id="1" rect="0,0,1,1" bktype="1" ontop="1">
        <group>
          <scn t="16" id="2" rect="0,0,100,50" lwid="0"/>
          <group t="19" id="3"><group><poly t="18" id="4" points="200,100,300,100,300,200"/></group></group>
        </group></group>)");
    GroupObj g(nullptr);
    g.ExchangeXml(*e, true);
    EXPECT_TRUE(g.GetStyle().HasNoPaint());
    ASSERT_EQ(g.GetMembers().GetCount(), 2);
    // The stored 0,0,1,1 gives way to the extent of the members: 0,0,100,50 joined with the
    // polygon's 200,100 to 300,200.
    EXPECT_EQ(g.rect, CRect(0, 0, 300, 200));
    auto* inner = dynamic_cast<GroupObj*>(g.GetMembers().GetAt(1));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetParent(), &g);
    auto* poly = dynamic_cast<PolyObj*>(inner->GetMembers().GetAt(0));
    ASSERT_NE(poly, nullptr);
    // A parent is the group directly around a member, not the outermost one.
    EXPECT_EQ(poly->GetParent(), inner);
    EXPECT_TRUE(poly->IsOnTop()); // through the outer group
    EXPECT_EQ(g.GetMembers().FindById(3), inner);

    // Written back in the same shape, member list and all.
    QXElement out("group", "");
    g.ExchangeXml(out, false);
    const QXElement* list = out.FindChild("group");
    ASSERT_NE(list, nullptr);
    // The count is asserted, not just expected, because the lines below index into the children.
    ASSERT_EQ(list->m_children.size(), 2u);
    EXPECT_EQ(list->m_children[1]->GetName(), "group");
    const QXElement* innerList = list->m_children[1]->FindChild("group");
    ASSERT_NE(innerList, nullptr);
    EXPECT_EQ(innerList->m_children[0]->GetName(), "poly");
    // The points come back as read: replacing the stored rectangle by the members' extent must not
    // scale the members.
    EXPECT_EQ(innerList->m_children[0]->GetAttr("points"), "200,100,300,100,300,200");

    // Without a member list the group stays empty.
    GroupObj empty(nullptr);
    // The parsed element is a temporary that lives until the end of this statement, long enough
    // for the read.
    empty.ExchangeXml(*Parse(R"(<group t="19" id="9"/>)"), true);
    EXPECT_TRUE(empty.GetMembers().IsEmpty());
}

} // namespace
