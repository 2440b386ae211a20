// A layout text read as it is parsed (ReadLayoutText) and read from the
// whole parsed tree (ParseLayoutText, then ReadLayoutElement) gives the same
// layout, the same failures, and leaves the layout alone on the same texts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/TestHome.h"
#include "foundation/FileUtil.h"
#include "foundation/QXElement.h"
#include "ops/TrackLocn.h"
#include "scenery/ScnObjList.h"
#include "track/Layout.h"

namespace {

// Renumbered duplicates, unknown objects and elements, mixed-case names,
// a scenery group with members and kept children, every table kind.
const char* const kMixed = R"(<?xml version="1.0" encoding="UTF-8" ?>
<layout name="Mixed" scale="3" xdim="9600" ydim="4800" descr="d">
<Tracks>
<jxns>
<jxn t="3" id="1" pt="1000,1000" height="5"></jxn>
<jxn t="3" id="2" pt="2000,1000"></jxn>
<jxn t="3" id="2" pt="2600,1600" swp="1"></jxn>
<odd t="99" id="7"/>
<jxn t="3" id="4" pt="3000,1600"/>
</jxns>
<notalist><jxn t="3" id="9" pt="1,1"/></notalist>
<TRKS>
<str t="1" id="1" js="1" jn="2" stnno="1" tag="Yard"></str>
<cur t="2" id="2" js="2" jn="3" ctr="2000,1600" radius="600" ps="2000,1000" pn="2600,1600" angs="270" angn="0" rads="4.71238898038" radn="0" alen="1.57079632679" len="942" sense="0"></cur>
<str t="1" id="2" js="3" jn="4" flags="4" color="R:1,G:2,B:3" tag="Main"/>
</TRKS>
<ctrs>
<ctr t="4" id="1" pt="2000,1600" radius="600"></ctr>
<ttb t="12" id="2" rect="4700,700,5300,1300" pt="5000,1000" radius="300" ttrk="0" n0="0" s0="0"></ttb>
<xft t="20" id="3" rect="6000,3400,6800,4200" pt="6400,3800" radius="400" ttrk="0" rotang="0" pos="250" scnid="2" nrails="4" bridgewid="240"></xft>
</ctrs>
<stns>
<stn t="15" id="1" rect="900,900,2100,1100" name="Depot"></stn>
</stns>
<scenery>
<scn t="16" id="1" rect="100,100,300,200" otype="1" ang="30" lwid="10" future="kept"><extra a="b">x</extra></scn>
<scn t="16" id="2" rect="6000,3400,6800,4200" otype="1"/>
<grp t="19" id="3"><group><scn t="16" id="1" rect="1,1,5,5"/><poly t="18" id="2" points="1,1,9,1,9,9"/></group></grp>
</scenery>
</Tracks>
<trains>
<trn t="6" id="1"><cars><car t="5" id="1" type="0" len="552" wid="138" trk="1" dists="400"/></cars></trn>
</trains>
<clock smult="6"></clock>
</layout>
)";

// The tracks element after another child: read in file order.
const char* const kTracksLater = R"(<layout name="Later"><clock smult="4"/>
<tracks><jxns><jxn t="3" id="1" pt="0,0"/><jxn t="3" id="1" pt="100,0"/></jxns>
<trks><str t="1" id="1" js="1" jn="2"/></trks></tracks>
<tracks><jxns><jxn t="3" id="5" pt="0,50"/></jxns></tracks></layout>)";

// What a read left in a layout, cut down to values that can be compared: the layout written out
// again, plus two counts taken from the objects themselves, so that a difference in them shows
// even if the written text is equal.
struct Read {
    CString text;
    int renumbered = 0;
    int locations = 0;
};

Read Summary(Layout& layout)
{
    Read r;
    // The readers and the writer are given the same path throughout, so the path cannot be the
    // cause of a difference between two summaries.
    r.text = WriteLayoutText(layout, "/x/paths.kzm");
    r.renumbered = layout.GetTracks().GetRenumberedFlag();
    // A count of -1 keeps a layout with no location manager apart from one whose manager is empty,
    // which counts 0.
    r.locations = layout.GetTrackLocnMgr() ? layout.GetTrackLocnMgr()->GetCount() : -1;
    return r;
}

// Nothing is caught here, so a text that fails to read throws out of the helper and fails the
// calling test. Texts meant to fail go through Failure instead.
Read AsParsed(const CString& text)
{
    Layout layout;
    ReadLayoutText(layout, text, "/x/paths.kzm");
    return Summary(layout);
}

Read FromTree(const CString& text)
{
    Layout layout;
    QXElement root;
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so cannot be
    // used in a function that returns a Read.
    EXPECT_TRUE(ParseLayoutText(root, text));
    ReadLayoutElement(layout, root, "/x/paths.kzm");
    return Summary(layout);
}

// Turns the outcome of a read into a string, so that success and the failure message are checked
// with one comparison. The caller passes the layout in and can look at what a failed read left in
// it. An exception of another type is not caught and fails the test.
std::string Failure(void (*read)(Layout&, const CString&), const CString& text, Layout& layout)
{
    try {
        read(layout, text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

// Fixes the path argument, which gives the reader the two-argument signature that Failure takes.
void ReadAsParsed(Layout& layout, const CString& text)
{
    ReadLayoutText(layout, text, "/x/paths.kzm");
}

void ReadFromTree(Layout& layout, const CString& text)
{
    QXElement root;
    // The parser reports a bad text by its return value, while ReadLayoutText throws. Throwing the
    // same message here makes the two outcomes comparable.
    if (!ParseLayoutText(root, text))
        throw std::runtime_error(kLayoutFormatError);
    ReadLayoutElement(layout, root, "/x/paths.kzm");
}

} // namespace

TEST(LayoutReadPaths, BothPathsGiveTheSameLayout)
{
    ScopedTestHome home;
    const CString texts[] = {
        kMixed,
        kTracksLater,
        ReadTextFile(VM_SOURCE_DIR "/data/Layouts/Sample.kzm", false, true),
        ReadTextFile(VM_FIXTURES_DIR "/layouts/SampleMinimal.kzm", false, true),
    };
    for (const CString& text : texts) {
        ASSERT_FALSE(text.IsEmpty());
        const Read parsed = AsParsed(text);
        const Read tree = FromTree(text);
        // The first 80 characters tell which of the texts failed, since the four share one loop.
        EXPECT_EQ(parsed.text, tree.text) << text.Left(80).GetString();
        EXPECT_EQ(parsed.renumbered, tree.renumbered) << text.Left(80).GetString();
        EXPECT_EQ(parsed.locations, tree.locations) << text.Left(80).GetString();
    }
    // The fixture does exercise the repairs.
    EXPECT_EQ(AsParsed(kMixed).renumbered, 1);
}

TEST(LayoutReadPaths, BadValuesFailAlikeOnBothPaths)
{
    ScopedTestHome home;
    const std::string mixed = kMixed;
    // Each pair is a piece of kMixed and its bad replacement. The places differ on purpose: a
    // value in the first list fails early, one in the track list or the scenery only after the
    // junctions have gone past.
    const std::pair<const char*, const char*> bad[] = {
        {R"(js="3" jn="4")", R"(js="3" jn="-4")"},        // in the second list
        {R"(pt="1000,1000")", R"(pt="1000,2147483647")"}, // in the first
        {R"(xdim="9600")", R"(xdim="-9600")"},            // the layout's own
        {R"(lwid="10")", R"(lwid="-10")"},                // in scenery
    };
    for (const auto& [from, to] : bad) {
        // A fresh copy for each case, so that a text holds one bad value and not those of the
        // cases before it.
        std::string text = mixed;
        const size_t at = text.find(from);
        // Stops when kMixed no longer contains the piece. Without this the replace below would be
        // called with npos and throw out_of_range.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, std::string(from).size(), to);
        Layout parsed, tree;
        EXPECT_EQ(Failure(ReadAsParsed, CString(text), parsed), kLayoutFormatError) << to;
        EXPECT_EQ(Failure(ReadFromTree, CString(text), tree), kLayoutFormatError) << to;
        EXPECT_EQ(Summary(parsed).text, Summary(tree).text) << to;
        // Holds for the late errors too: with jn="-4" the bad value comes after a junction list
        // that is good in itself, and still no junction may stay in the layout.
        EXPECT_EQ(parsed.GetTracks().GetJxnList().GetCount(), 0) << to;
    }
}

TEST(LayoutReadPaths, TextBreakingOffAfterItsListsLeavesTheLayoutAlone)
{
    ScopedTestHome home;
    std::string text = kMixed;
    // Keeps kMixed up to the end of the trains. The clock element added next is never closed, so
    // the closing layout tag does not match and the error shows only after the track lists have
    // been parsed.
    text.resize(text.find("<clock"));
    text += "<clock></layout>";
    Layout layout;
    // A name of its own shows whether the failed read touched the layout: the text carries the
    // name Mixed.
    layout.SetName("Kept");
    EXPECT_EQ(Failure(ReadAsParsed, CString(text), layout), kLayoutFormatError);
    EXPECT_EQ(layout.GetName(), "Kept");
    EXPECT_EQ(layout.GetFilePath(), "");
    EXPECT_EQ(layout.GetTracks().GetJxnList().GetCount(), 0);
    EXPECT_EQ(layout.GetTracks().GetTrackList().GetCount(), 0);
    EXPECT_EQ(layout.GetTracks().GetScenery().GetCount(), 0);
    EXPECT_EQ(layout.GetTracks().GetRenumberedFlag(), 0);
    // The layout reads a good text afterwards as a fresh one does.
    ReadLayoutText(layout, kMixed, "/x/paths.kzm");
    // Anything the failed read had left behind, such as objects or used numbers, could show here
    // as a difference from the text of a fresh layout.
    EXPECT_EQ(Summary(layout).text, AsParsed(kMixed).text);
}

TEST(LayoutReadPaths, AnAttributeOrTextBeyondTheReadLimitsIsAFormatError)
{
    ScopedTestHome home;
    // Lowered, so that a text just over them stays small.
    struct Lowered {
        // Setting the limits returns the former ones, so this one line lowers and saves them. The
        // first number bounds an attribute value, the second the text of an element.
        XmlReadLimits old = SetXmlReadLimits({4096, 8192});
        // The limits outlive this test. The destructor puts them back even when an ASSERT leaves
        // the function early.
        ~Lowered() { SetXmlReadLimits(old); }
    } lowered;
    const std::string mixed = kMixed;
    // Each case swaps one piece of kMixed and says whether the result still reads. In the escaped
    // case the ampersand counts as one character, so 4096 letters and it make 4097, one over the
    // limit.
    const struct {
        const char* from;
        std::string to;
        bool reads;
    } cases[] = {
        {R"(descr="d")", "descr=\"" + std::string(4096, 'a') + "\"", true},
        {R"(descr="d")", "descr=\"" + std::string(4097, 'a') + "\"", false},
        // Escaped: the limit is on the value as read.
        {R"(descr="d")", "descr=\"" + std::string(4096, 'a') + "&amp;\"", false},
        // In a list that is read as it is parsed.
        {R"(tag="Yard")", "tag=\"" + std::string(4097, 'a') + "\"", false},
        {"<Tracks>", "<Tracks><![CDATA[" + std::string(8000, 'b') + "]]>", true},
        {"<Tracks>", "<Tracks><![CDATA[" + std::string(8193, 'b') + "]]>", false},
    };
    for (const auto& c : cases) {
        // Names a case by the length of its replacement, as the replacement itself is thousands of
        // characters long.
        SCOPED_TRACE(testing::Message() << c.to.size() << " " << c.reads);
        std::string text = mixed;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        Layout parsed, tree;
        const std::string want = c.reads ? "no exception" : kLayoutFormatError;
        EXPECT_EQ(Failure(ReadAsParsed, CString(text), parsed), want);
        EXPECT_EQ(Failure(ReadFromTree, CString(text), tree), want);
    }
}
