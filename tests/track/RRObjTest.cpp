/*
 * Checks how layout objects and their lists pass to and from XML, how the lists number, bound and
 * search their objects, and which type codes can be turned into objects. ExchangeXml works in both
 * directions: with false it writes into a QXElement, with true it reads from one, and the tests
 * compare attributes or fields afterwards. Numbering belongs to the layout, so the tests that
 * depend on it go through the lists of a Layout's Tracks.
 */
#include <gtest/gtest.h>

#include <climits>

#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/TextForms.h"
#include "scenery/GroupObj.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/RRObjList.h"
#include "track/Station.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

// Keeps the stored order, so comparing the result checks the order in which attributes are written
// as well as their presence.
std::vector<CString> AttrNames(const QXElement& e)
{
    std::vector<CString> names;
    for (const auto& a : e.m_attrs)
        names.push_back(a.first);
    return names;
}

// Uses EXPECT, because ASSERT works only in functions returning void. After a failed parse the
// test goes on with whatever the element holds.
QXElement Parse(const char* xml)
{
    QXElement e;
    EXPECT_TRUE(e.ParseString(xml)) << xml;
    return e;
}

} // namespace

TEST(RRObjXml, WritesOnlyWhatCarriesInformation)
{
    RRObj obj;
    obj.type = 1;
    obj.id = 7;
    obj.flags = 0x2; // selection is never stored
    QXElement plain("str", "");
    obj.ExchangeXml(plain, false);
    EXPECT_EQ(AttrNames(plain), (std::vector<CString>{"t", "id"}));
    EXPECT_EQ(plain.GetAttr("t"), "1");
    EXPECT_EQ(plain.GetAttr("id"), "7");

    // Bit 0x2 is dropped on writing, so 0x20002 is stored as 0x20000, which is 131072 in decimal.
    obj.flags = 0x20002;
    obj.rect = CRect(10, 20, 30, 40);
    obj.tag = "Yard";
    QXElement full("str", "");
    obj.ExchangeXml(full, false);
    EXPECT_EQ(AttrNames(full), (std::vector<CString>{"t", "id", "rect", "flags", "tag"}));
    EXPECT_EQ(full.GetAttr("rect"), "10,20,30,40");
    EXPECT_EQ(full.GetAttr("flags"), "131072");
    EXPECT_EQ(full.GetAttr("tag"), "Yard");
}

TEST(RRObjXml, ReadingReplacesTheFlagsAndDropsScratchBits)
{
    RRObj obj;
    obj.flags = 0x40;
    obj.tag = "old";
    // The upper-case T and ID must be found like "t" and "id". The flags 131075 are 0x20003;
    // without the two lowest bits 0x20000 is left, and the earlier 0x40 is replaced, not merged.
    // The missing "tag" empties the old one.
    QXElement e = Parse("<cur T=\"2\" ID=\"12\" rect=\"1,2,3\" flags=\"131075\" ccode=\"9\"/>");
    obj.ExchangeXml(e, true);
    EXPECT_EQ(obj.type, 2);
    EXPECT_EQ(obj.id, 12);
    EXPECT_EQ(obj.rect, CRect(1, 2, 3, 0)); // a missing field stays 0
    EXPECT_EQ(obj.flags, 0x20000u);
    EXPECT_TRUE(obj.tag.IsEmpty());

    RRObj junk;
    // Text that is not a number and empty text both read as 0, without an exception.
    QXElement bad = Parse("<str t=\"x\" id=\"\"/>");
    junk.ExchangeXml(bad, true);
    EXPECT_EQ(junk.type, 0);
    EXPECT_EQ(junk.id, 0);
    EXPECT_TRUE(junk.rect.IsRectNull());
}

// Any form of the rectangle and point reads as the general readers have it.
TEST(RRObjXml, RectAndPointReadEveryFormAsBefore)
{
    for (const char* text :
         {"1,2,3,4", "-5,0,306,126", " 1, 2, 3, 4", "+5,6,7,8x", "1,2", "", "a,b"}) {
        QXElement e("jxn", "");
        e.AddAttr("rect", text);
        e.AddAttr("pt", text);
        Jxn j(CPoint(9, 9), nullptr, 0, false);
        // Starts from 9s, so a coordinate that reading left alone would differ from the parsed
        // values, whose missing fields stay 0.
        j.rect = CRect(9, 9, 9, 9);
        j.ExchangeXml(e, true);
        int l = 0, t = 0, r = 0, b = 0, x = 0, y = 0;
        ParseIntQuad(text, l, t, r, b, true);
        ParseIntPair(text, x, y);
        EXPECT_EQ(j.rect, CRect(l, t, r, b)) << text;
        EXPECT_EQ(j.GetPoint(), CPoint(x, y)) << text;
    }
    // A number beyond int is no coordinate, whatever it would wrap to.
    for (const char* text : {"99999999999,1,2,3", "4294967396,1,2,3"}) {
        QXElement e("jxn", "");
        e.AddAttr("rect", text);
        Jxn j(CPoint(9, 9), nullptr, 0, false);
        // 4294967396 is 2^32 + 100, so cut to 32 bits it would pass as a plausible 100; reading
        // has to throw instead.
        EXPECT_THROW(j.ExchangeXml(e, true), ReadRangeError) << text;
    }
}

TEST(RRObjXml, HighFlagBitSurvivesARoundTrip)
{
    RRObj obj;
    // Bit 31 is the sign bit of a 32-bit int, so this value shows whether the text form loses or
    // clamps it on the way.
    obj.flags = 0x80000000u | 0x400;
    QXElement e("x", "");
    obj.ExchangeXml(e, false);
    RRObj back;
    back.ExchangeXml(e, true);
    EXPECT_EQ(back.flags, obj.flags);
}

TEST(RRObjList, DuplicateNumbersAreRenumberedWhileReading)
{
    Layout layout;
    RRObjList& stations = layout.GetTracks().GetStationList();
    // CreateLayoutObject makes nothing for the codes 17 and 7, so the last two children are
    // skipped and four stations remain.
    QXElement list = Parse("<stns>"
                           "<stn t=\"15\" id=\"3\" name=\"A\"/>"
                           "<stn t=\"15\" id=\"3\" name=\"B\"/>"
                           "<stn t=\"15\" name=\"C\"/>"
                           "<stn t=\"15\" name=\"D\"/>"
                           "<lin t=\"17\" id=\"40\"/>"
                           "<stn t=\"7\" id=\"41\"/>"
                           "</stns>");
    int renumbered = 0;
    stations.ExchangeXml(&layout, list, true, &renumbered);
    ASSERT_EQ(stations.GetCount(), 4);
    // B and D both get new numbers, yet the result is 1: it tells that renumbering happened, not
    // how often.
    EXPECT_EQ(renumbered, 1);
    auto at = [&](int i) { return dynamic_cast<Station*>(stations.GetAt(i)); };
    EXPECT_EQ(at(0)->id, 3);
    EXPECT_EQ(at(1)->id, 1); // the smallest number the list leaves free
    EXPECT_EQ(at(2)->id, 0); // no "id" reads as 0 ...
    EXPECT_EQ(at(3)->id, 2); // ... and the second such child is renumbered
    EXPECT_EQ(at(1)->GetName(), "B");
    EXPECT_FALSE(stations.GetNumberSet().IsFrozen());

    // A later construction fills the next gap and takes nothing in use.
    Station extra(&layout.GetTracks());
    EXPECT_EQ(extra.id, 4);

    int untouched = 0;
    QXElement clean = Parse("<stns><stn t=\"15\" id=\"9\"/></stns>");
    stations.ExchangeXml(&layout, clean, true, &untouched);
    EXPECT_EQ(untouched, 0);
    // Reading appends, so the four stations stay, the first 9 is at index 4 and this one at index
    // 5. The last argument may be null when the caller does not need the result.
    stations.ExchangeXml(&layout, clean, true, nullptr); // the same number again
    EXPECT_NE(dynamic_cast<Station*>(stations.GetAt(5))->id, 9);
}

TEST(RRObjList, WritesLiveObjectsUnderTheirTypeName)
{
    Layout layout;
    Tracks& tracks = layout.GetTracks();
    tracks.NewTrack(1, 2, false);
    tracks.NewCurve(2, 3, CPoint(0, 0), 100, false, false);
    tracks.NewTrack(3, 4, false);
    // A defunct object stays in the list but is left out on writing, so three tracks give two
    // children.
    tracks.GetTrackList().GetAt(2)->flags |= RRF_DEFUNCT;

    QXElement out("trks", "");
    tracks.GetTrackList().ExchangeXml(&layout, out, false, nullptr);
    ASSERT_EQ(out.m_children.size(), 2u);
    EXPECT_EQ(out.m_children[0]->GetName(), "str");
    EXPECT_EQ(out.m_children[1]->GetName(), "cur");

    // The class comes from "t", not from the element's name.
    Layout other;
    QXElement renamed = Parse("<trks><cur t=\"1\" id=\"5\" js=\"1\" jn=\"2\"/></trks>");
    other.GetTracks().GetTrackList().ExchangeXml(&other, renamed, true, nullptr);
    ASSERT_EQ(other.GetTracks().GetTrackList().GetCount(), 1);
    EXPECT_FALSE(other.GetTracks().FindTrack(5)->IsCurve());
}

TEST(RRObjList, EmptyListBoundsAndGroupMembers)
{
    RRObjList empty;
    CObjList plain;
    // The two list classes report a different smallest number when empty, so code that tests for
    // "no objects" must know which class it holds.
    EXPECT_EQ(empty.GetMinId(), INT_MAX);
    EXPECT_EQ(plain.GetMinId(), 99999);
    EXPECT_EQ(empty.GetMaxId(), 0);

    Layout layout;
    ScnObjList& scenery = layout.GetTracks().GetScenery();
    auto* group = new GroupObj(nullptr);
    group->id = 5;
    auto* inner = new ScnObj(nullptr);
    inner->id = 30;
    group->GetMembers().Add(inner);
    auto* low = new ScnObj(nullptr);
    low->id = 2;
    group->GetMembers().Add(low);
    scenery.Add(group);
    // Both bounds look into groups: 30 and 2 belong to members, while the group itself has 5.
    EXPECT_EQ(scenery.GetMaxId(), 30);
    EXPECT_EQ(scenery.GetMinId(), 2);
}

TEST(RRObjList, TagLookupIgnoresCaseAndEmptyTags)
{
    Layout layout;
    Tracks& tracks = layout.GetTracks();
    for (int i = 0; i < 3; ++i)
        tracks.NewTrack(0, 0, false);
    RRObjList& list = tracks.GetTrackList();
    list.GetObjAt(1)->tag = "Yard";
    list.GetObjAt(2)->tag = "YARD";
    EXPECT_EQ(list.FindIndexByTag("yard"), 1);
    // The track at index 0 was given no tag, and still an empty search text matches nothing.
    EXPECT_EQ(list.FindIndexByTag(""), -1);
    // Indices count from 0 and track numbers from 1, so the tags at indices 1 and 2 give the
    // numbers 2 and 3.
    EXPECT_EQ(list.FindNumbersByTag("yard"), (std::set<int>{2, 3}));
}

TEST(CreateLayoutObject, MakesOnlyTheTableClasses)
{
    Layout layout;
    // Runs past both ends of the table and over its gaps, such as 7 to 11, where the result must
    // be null.
    for (int code = 0; code <= 22; ++code) {
        RRObj* obj = CreateLayoutObject(&layout, code);
        const bool expected = code == 1 || code == 2 || code == 3 || code == 4 || code == 5 ||
                              code == 6 || code == 12 || code == 15 || code == 16 || code == 18 ||
                              code == 19 || code == 20;
        EXPECT_EQ(obj != nullptr, expected) << code;
        if (obj) {
            EXPECT_EQ(obj->type, code);
            // Codes 5 and 6 give objects, but Tracks has no list for them, so a caller must expect
            // null here.
            EXPECT_EQ(layout.GetTracks().GetListForType(code) != nullptr, code != 5 && code != 6);
        }
        delete obj;
    }
    // An unknown code gives an empty string and not null, which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(GetTypeNameForCode(21), "");
    EXPECT_STREQ(GetTypeNameForCode(20), "XFT");
}
