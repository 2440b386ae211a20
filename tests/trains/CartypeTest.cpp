/*
 * Checks how a car type is read from and written to its XML element, how its side, top and front
 * pictures are found, and how types are ordered, coded and dragged. Most tests parse a small
 * element, let ExchangeXml fill a type that belongs to a collection, and compare the members or
 * the reported rows. The flag after the element chooses the direction: true reads, false writes.
 * Pictures are real files below the fixture's folder, as a type without its side picture fails to
 * read. The order and code tests need no files and use plain gtest cases.
 */
#include <gtest/gtest.h>

#include "foundation/StringMatrix.h"
#include "trains/CarCollectionEx.h"
#include "trains/CartypeEx.h"
#include "trains/CartypeFixtures.h"

namespace {

using CartypeTest = CartypeDataTest;

// The attributes of a written element, in order, as "key=value;...".
std::string Attrs(const QXElement& e)
{
    std::string out;
    for (const auto& [k, v] : e.m_attrs)
        out += std::string(k.view()) + "=" + std::string(v.view()) + ";";
    return out;
}

TEST_F(CartypeTest, ABareBoxcarGetsItsKindsDefaultsAndNeedsItsSidePicture)
{
    CarCollectionEx coll("Test", In("Test.xml"));
    CStringMatrix messages(3);
    // Length, width and AAR code are left out, so 700, 150 and X have to come from the defaults
    // for a boxcar.
    QXElement e = Parse(R"(<cartype name="Boxcar" fside="boxcar.png"/>)");
    CartypeEx missing(&coll);
    EXPECT_FALSE(missing.ExchangeXml(e, true, "Test", In("Test"), &messages, ""));
    EXPECT_EQ(missing.length, 700);
    EXPECT_EQ(missing.width, 150);
    EXPECT_EQ(missing.aar, "X");
    ASSERT_EQ(messages.GetRowCount(), 2);
    EXPECT_EQ(messages.GetAt(0, 0), "Side image not found");
    EXPECT_EQ(messages.GetAt(0, 1), "boxcar.png");
    EXPECT_EQ(messages.GetAt(0, 2), "Test");
    EXPECT_EQ(messages.GetAt(1, 0), "Top image not found");

    Picture("Test/boxcar.png");
    CartypeEx found(&coll);
    // The same element and matrix are used again: the side picture is now there, the top one is
    // still missing, and its row equals the one already present.
    EXPECT_TRUE(found.ExchangeXml(e, true, "Test", In("Test"), &messages, ""));
    EXPECT_EQ(found.GetSideImage().path, In("Test/boxcar.png"));
    EXPECT_TRUE(found.GetTopImage().missing); // reported, yet the type stands
    EXPECT_EQ(messages.GetRowCount(), 2);     // equal rows are not added twice
}

TEST_F(CartypeTest, AarListsMergeWithTheCollectionDefaultAndSplitBack)
{
    // A plus adds a code to the collection's default, a minus adds it as an exclusion, and a plain
    // code replaces the default. Splitting undoes this against the same default. With no default,
    // +T merges to T and is written back without the plus; x equals X apart from case, so no
    // attribute is needed.
    struct Case {
        const char* defaar;
        const char* attr;
        const char* merged;
        const char* written; // empty: no attribute
    } cases[] = {
        {"X", "+XM", "X,XM", "+XM"}, {"X", "-XM", "X,-XM", "-XM"},
        {"X", "XM", "XM", "XM"},     {"X", "", "X", ""},
        {"", "+T", "T", "T"},        {"X", "x", "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.defaar) + " / " + c.attr);
        EXPECT_EQ(MergeAarList(c.defaar, c.attr), c.merged);
        EXPECT_EQ(SplitAarList(c.defaar, c.merged), c.written);
    }
    // The -xm takes out the XM before it, whatever the case, and the code in parentheses is a name
    // tag and no car code, which leaves T and F.
    const std::vector<CString> codes = ParseCodeListText("XM, (ST),T,-xm,F");
    EXPECT_EQ(codes, (std::vector<CString>{"T", "F"}));
    // Only a code in parentheses counts as a name tag, so the T without them gives 0. Formatting
    // the flags gives the tag back in capitals.
    EXPECT_EQ(ParseNameTagFlags("XM,(st)"), 17);
    EXPECT_EQ(ParseNameTagFlags("XM,T"), 0);
    EXPECT_EQ(FormatNameTagFlags(17, true), "(ST)");
    EXPECT_EQ(FormatNameTagFlags(0, true), "");
}

TEST_F(CartypeTest, OldFloorHeightsScaleWithTheImageSize)
{
    // The old attribute is multiplied by 8, 4 or 1 for collection sizes 0, 1 and 2, so 5 becomes
    // 40, 20 or 5. The newer floor_height is taken unscaled and wins when both are present.
    struct Case {
        const char* attrs;
        int collectionSize;
        int floor;
    } cases[] = {
        {R"(floorheight="5")", 0, 40},
        {R"(floorheight="5")", 1, 20},
        {R"(floorheight="5")", 2, 5},
        {R"(floorheight="5" floor_height="7")", 0, 7},
    };
    for (const Case& c : cases) {
        CarCollectionEx coll("T", In("T.xml"));
        // Must be set before the element is read, because the scale comes from the collection.
        coll.imagesize = c.collectionSize;
        CartypeEx t(&coll);
        QXElement e = Parse((std::string("<cartype name=\"a\" ") + c.attrs + "/>").c_str());
        // The result is not checked, as the element names no side picture; the floor height is
        // filled in all the same.
        t.ExchangeXml(e, true, "T", In("T"), nullptr, "");
        EXPECT_EQ(t.floor_height, c.floor) << c.attrs << " size " << c.collectionSize;
    }
}

TEST_F(CartypeTest, WritingLeavesOutDefaultsAndKeepsPictureNamesAsTheyAre)
{
    // Folder and file are spelled differently here than in the element below, so the written name
    // shows which spelling is kept.
    Picture("Mine/Pics/BoxCar Red.png");
    CarCollectionEx coll("Mine", In("Mine.xml"));
    coll.imagesize = 1;
    CartypeEx t(&coll);
    QXElement in = Parse(R"(<cartype name="Red" class="Freight car" length="600" aar="+XM"
        load="unloadable" floorheight="2" loadinset="8,20" imagesize="1" menuindex="3"
        fside="pics\boxcar red.PNG" ftop="gone_t.bmp"/>)");
    ASSERT_TRUE(t.ExchangeXml(in, true, "Mine", In("Mine"), nullptr, "X"));
    EXPECT_EQ(t.aar, "X,XM");
    // The word unloadable stands for no load and is stored as an empty name.
    EXPECT_EQ(t.load, "");
    EXPECT_EQ(t.imagesize, 0); // equal to the collection's

    QXElement out("cartype", "");
    t.loadinset = CPoint(10, 4);
    // The default X must be passed again, so that X,XM is split back to +XM. The floor height of 8
    // is the old 2 times 4 for size 1, and the width of 150 is written although the element had
    // none.
    ASSERT_TRUE(t.ExchangeXml(out, false, "Mine", In("Mine"), nullptr, "X"));
    // No "class" or "floorheight"; the side name as it is on disk, the
    // missing top picture by its bare stored name.
    EXPECT_EQ(Attrs(out), "name=Red;length=600;width=150;aar=+XM;menuindex=3;loadinset=10,4;"
                          "floor_height=8;fside=Pics\\BoxCar Red.png;ftop=gone_t.bmp;");
}

TEST_F(CartypeTest, ATopPictureIsFoundInTheContentTreeOrFallsBackToTheGenericOne)
{
    Picture("Mine/side.png");
    // Lies in a folder that has nothing to do with the collection and differs in case from the
    // name asked for, so only a search of the whole tree that ignores case can find it.
    Picture("Elsewhere/deep/Shared_T.BMP");
    Picture("Generic/bars_red_t.bmp");
    CarCollectionEx coll("Mine", In("Mine.xml"));
    CartypeEx t(&coll);
    QXElement e = Parse(R"(<cartype name="a" fside="side.png" ftop="shared_t.bmp"/>)");
    ASSERT_TRUE(t.ExchangeXml(e, true, "Mine", In("Mine"), nullptr, ""));
    EXPECT_EQ(t.GetTopImage().path, In("Elsewhere/deep/Shared_T.BMP"));
    EXPECT_FALSE(t.GetTopImage().missing);

    // A side picture gets no such search.
    CartypeEx s(&coll);
    QXElement e2 = Parse(R"(<cartype name="b" fside="shared_t.bmp"/>)");
    EXPECT_FALSE(s.ExchangeXml(e2, true, "Mine", In("Mine"), nullptr, ""));

    Picture("Generic/g.png");
    CarCollectionEx generic("Generic", In("Generic.xml"));
    CartypeEx g(&generic);
    // No top picture is named at all, so the generic one is used. The folder is passed in
    // capitals, yet the path comes back as spelled on disk.
    QXElement e3 = Parse(R"(<cartype name="c" fside="g.png"/>)");
    ASSERT_TRUE(g.ExchangeXml(e3, true, "Generic", In("GENERIC"), nullptr, ""));
    EXPECT_EQ(g.GetTopImage().path, In("Generic/bars_red_t.bmp"));
}

TEST_F(CartypeTest, ThePngVariantIsCaseSensitiveAndOnlyForSideViews)
{
    // A plain .png name gets _f before its extension, a name that already ends in _f is not given
    // a second one, and Boxcar.PNG is left as stored.
    struct Case {
        const char* stored;
        const char* name;
    } cases[] = {{"Boxcar.PNG", "Boxcar.PNG"}, {"boxcar.png", "boxcar_f.png"},
                 {"boxcar_f.png", "boxcar_f.png"}};
    for (const Case& c : cases) {
        CarImage image;
        QXElement e = Parse((std::string("<cartype fside=\"") + c.stored + "\" ftop=\"" +
                             c.stored + "\"/>").c_str());
        // Folder x is never created: the name is changed without a look at whether such a file
        // exists.
        image.ExchangeXml(e, true, In("x"), true, true);
        EXPECT_EQ(image.fileName, c.name) << c.stored;
    }
}

TEST_F(CartypeTest, TheFrontViewComesFromTheTopPicturesName)
{
    CarCollectionEx coll("F", In("F.xml"));
    Picture("F/side.png");
    Picture("F/a_t.png");
    Picture("F/a_F.png");
    Picture("F/b-r_t.png");
    Picture("F/b_f.png");
    Picture("F/c_t.png");
    // The _t of the top picture becomes _f, found on disk in either case, and a part from the
    // hyphen on is dropped: b-r_t.png leads to b_f.png. For c_t.png there is no such file, so the
    // front path is empty and the side picture is used instead.
    struct Case {
        const char* top;
        const char* front; // below F, empty for none
    } cases[] = {{"a_t.png", "a_F.png"}, {"b-r_t.png", "b_f.png"}, {"c_t.png", ""}};
    for (const Case& c : cases) {
        CartypeEx t(&coll);
        QXElement e = Parse((std::string("<cartype name=\"x\" fside=\"side.png\" ftop=\"") +
                             c.top + "\"/>").c_str());
        ASSERT_TRUE(t.ExchangeXml(e, true, "F", In("F"), nullptr, ""));
        const CString expected = *c.front ? In(std::string("F/") + c.front) : CString();
        EXPECT_EQ(t.GetFrontImagePath(), expected) << c.top;
        EXPECT_EQ(t.GetSideImageFile(), *c.front ? expected : In("F/side.png")) << c.top;
    }
}

TEST(CarOrderTest, RanksFollowTheCodeList)
{
    // Case is ignored, and MWX ranks with MW. An empty or unlisted code gets 99, which is above
    // every other rank here.
    const std::pair<const char*, int> cases[] = {{"ES", 0}, {"et", 1}, {"EP", 4}, {"XM", 10},
                                                 {"MW", 20}, {"MWX", 20}, {"MA", 9},
                                                 {"", 99}, {"Q", 99}, {"NE", 19}};
    for (const auto& [code, rank] : cases)
        EXPECT_EQ(GetCarOrderRank(code), rank) << code;
}

TEST(CarOrderTest, ASteamEngineGetsItsTenderRightBehindIt)
{
    // The last number is the position in this list, so the sorted tags show where each item went.
    // No item has a collection or an index, which leaves names as the only way to pair engine and
    // tender.
    std::vector<CarOrderItem> items = {
        {"XM", "box", nullptr, -1, 0},          {"N", "caboose", nullptr, -1, 1},
        {"ES", "Mogul", nullptr, -1, 2},        {"ES", "Atlantic", nullptr, -1, 3},
        {"ET", "mogul tender", nullptr, -1, 4}, {"X", "Apple", nullptr, -1, 5},
        {"ET", "Atlantic tender", nullptr, -1, 6},
    };
    SortCarOrder(items);
    std::vector<int> tags;
    for (const CarOrderItem& i : items)
        tags.push_back(i.tag);
    // Atlantic (3) comes before Mogul (2) by name, each followed by the tender that carries its
    // name, 6 and 4; the remaining cars follow.
    EXPECT_EQ(tags, (std::vector<int>{3, 6, 2, 4, 5, 0, 1}));
}

TEST(CarOrderTest, ATenderIsFoundAsTheTypeAfterTheEnginesType)
{
    CarCollectionEx coll;
    for (const char* spec : {"ES:Pacific", "ET:Coal car", "ET:Water car"}) {
        CartypeEx t(&coll);
        t.aar = CString(spec).Left(2);
        t.name = CString(spec).Mid(3);
        // A type is inserted behind the given index. For the empty collection that is -1, which
        // means at the front, so the types keep the order of the list.
        coll.InsertCartype(t, coll.GetCount() - 1);
    }
    // Coal car shares no name with Pacific, but its index 1 follows the engine's 0, and that pairs
    // them. Another has no index and would come first by name alone, so the result shows that the
    // position decides.
    std::vector<CarOrderItem> items = {{"ET", "Coal car", &coll, 1, 0},
                                       {"ET", "Another", &coll, -1, 1},
                                       {"ES", "Pacific", &coll, 0, 2}};
    SortCarOrder(items);
    EXPECT_EQ(items[0].tag, 2);
    EXPECT_EQ(items[1].tag, 0);
}

TEST_F(CartypeTest, DragTextsFindTheTypeOfARegisteredCollection)
{
    CarCollectionEx coll("Mine", In("Mine.xml"));
    CartypeEx t(&coll);
    t.name = "Red Box";
    coll.InsertCartype(t, -1);
    coll.GetCartype(0)->SetCollection(&coll);
    EXPECT_EQ(coll.GetCartype(0)->GetDragText(), "CB$Mine|Red Box");
    // The finder ignores case for the collection; the parser itself has to do so for the prefix
    // and the type name.
    const CollectionFinder find = [&coll](const CString& n) {
        return n.CompareNoCase("mine") == 0 ? &coll : nullptr;
    };
    for (const char* text : {"CB$Mine|red box", "CBR$Mine|Red Box", "cb$mine|RED BOX"}) {
        int index = -5;
        EXPECT_EQ(ParseCartypeDragText(text, find, index), coll.GetCartype(0)) << text;
        EXPECT_EQ(index, 0);
    }
    for (const char* text : {"CB$Other|Red Box", "CB$Mine|Blue", "XX$Mine|Red Box", "CB$Mine"}) {
        // A value no valid index can have: a text that fails to parse must leave the caller's
        // index untouched.
        int index = -5;
        EXPECT_EQ(ParseCartypeDragText(text, find, index), nullptr) << text;
        EXPECT_EQ(index, -5);
    }
    EXPECT_EQ(CartypeEx().GetDragText(), "");
}

TEST(CartypeCodesTest, MissingCodesComeFromTheNameOrTheClass)
{
    // Either text can supply the code: Tankcar gives T although its class is only Freight, while
    // My loco gets ES from its class. When neither says anything known, the code stays empty
    // instead of being guessed.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"caboose", "", "N"},      {"Tankcar", "Freight", "T"}, {"My loco", "Steam 4-4-0", "ES"},
        {"x", "coal tender", "ET"}, {"x", "Mail", ""},          {"x", "", ""}};
    for (const auto& [name, cls, code] : cases)
        EXPECT_EQ(DeriveAarCode(name, cls), code) << name << " / " << cls;
}

} // namespace
