// Files whose numbers lie outside what the model can hold, and files that
// are XML but not layouts: each reader refuses them with its own failure
// and keeps what it had.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "common/TempDir.h"
#include "common/TestHome.h"
#include "foundation/FileUtil.h"
#include "foundation/ReadChecks.h"
#include "foundation/StringMatrix.h"
#include "modules/AnyLayoutFile.h"
#include "modules/ModuleManager.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Layout.h"
#include "track/LayoutHeader.h"
#include "track/TrackFixtures.h"
#include "trains/CarCollectionEx.h"

namespace {

// Layout cases start from the text kGood: Replaced swaps a fragment, ReadMessage reads the result
// into a Layout and turns the exception into a string, and CountObjects shows whether anything
// stayed behind. An empty message therefore means success, and kFormatError is the text expected
// for refused layouts. The other readers are driven through files in a temporary directory and
// report by return value, some with a message as well. Targets are often given a name, an object
// or earlier values first, so that a reader which writes before it has checked everything is
// caught.
const char* const kFormatError = "Format error reading xml file";

// One object of every class that reads coordinates or numbers.
const std::string kGood = R"(<?xml version="1.0" encoding="UTF-8" ?>
<layout name="Edge" scale="3" zoom="2" xdim="9600" ydim="4800" xoffset="10" yoffset="20" bmap_origin="x:5,y:6" bmap_size="x:700,y:800" descr="d">
<tracks>
<jxns>
<jxn t="3" id="1" pt="1000,1000" height="5"></jxn>
<jxn t="3" id="2" pt="2000,1000"></jxn>
<jxn t="3" id="3" pt="2600,1600" swp="1"></jxn>
</jxns>
<trks>
<str t="1" id="1" js="1" jn="2" stnno="1" rstyle="0"></str>
<cur t="2" id="2" js="2" jn="3" ctr="2000,1600" radius="600" ps="2000,1000" pn="2600,1600" angs="270" angn="0" rads="4.71238898038" radn="0" alen="1.57079632679" len="942" sense="0"></cur>
</trks>
<ctrs>
<ctr t="4" id="1" pt="2000,1600" radius="600"></ctr>
<ttb t="12" id="2" rect="4700,700,5300,1300" pt="5000,1000" radius="300" ttrk="0" n0="0" s0="0"></ttb>
<xft t="20" id="3" rect="6000,3400,6800,4200" pt="6400,3800" radius="400" ttrk="0" rotang="0" pos="250" scnid="0" nrails="4" bridgewid="240" nbridgeextra="7,8"></xft>
</ctrs>
<stns>
<stn t="15" id="1" rect="900,900,2100,1100" name="Depot"></stn>
</stns>
<scenery>
<scn t="16" id="1" rect="100,100,300,200" otype="1" ang="30" lwid="10" xftid="0"/>
<poly t="18" id="2" rect="300,100,500,300" points="300,100,500,100,500,300" lwid="4"/>
<poly t="18" id="3" pts="10,10,20,20"/>
</scenery>
</tracks>
<trains>
<trn t="6" id="1">
<cars>
<car t="5" id="1" type="0" len="552" wid="138" trk="1" dists="400"/>
</cars>
</trn>
</trains>
</layout>
)";

// One edit of kGood, with a label that SCOPED_TRACE prints when the case fails. The struct does
// not say whether the new value is good or bad; the test that runs the table decides that.
struct BadValue {
    const char* what;
    // Must occur in kGood, and its first occurrence must be the one meant, since Replaced changes
    // only that one.
    const char* from; // a piece of the good file
    const char* to;
};

// Neighbouring attributes are included where a value alone would be ambiguous: radius="600" stands
// on both the curve and the first centre, so the trailing ps or the leading pt picks one. The two
// values past 32 bits would look harmless if cut down to an int: 4294967296 is 2^32 and would
// become 0, and 4294968096 is 2^32 + 800 and would become the good height 800.
const BadValue kBadValues[] = {
    {"huge junction point", R"(pt="1000,1000")", R"(pt="1000,2147483647")"},
    {"junction point past the bound", R"(pt="2000,1000")", R"(pt="-100000001,1000")"},
    {"junction height", R"(height="5")", R"(height="99999999999")"},
    {"negative route index", R"(swp="1")", R"(swp="-1")"},
    {"INT_MAX object number", R"(<jxn t="3" id="2")", R"(<jxn t="3" id="2147483647")"},
    {"negative object number", R"(<str t="1" id="1")", R"(<str t="1" id="-4")"},
    {"INT_MAX junction reference", R"(js="1" jn="2")", R"(js="1" jn="2147483647")"},
    {"negative station reference", R"(stnno="1")", R"(stnno="-1")"},
    {"huge road style", R"(rstyle="0")", R"(rstyle="2147483647")"},
    {"huge curve radius", R"(radius="600" ps)", R"(radius="1e12" ps)"},
    {"negative curve radius", R"(radius="600" ps)", R"(radius="-600" ps)"},
    {"huge curve centre", R"(ctr="2000,1600")", R"(ctr="2000,3000000000")"},
    {"huge curve end", R"(pn="2600,1600")", R"(pn="-2147483648,1600")"},
    {"huge arc angle", R"(rads="4.71238898038")", R"(rads="1e300")"},
    {"negative arc length", R"(len="942")", R"(len="-942")"},
    {"huge centre radius", R"(pt="2000,1600" radius="600")",
     R"(pt="2000,1600" radius="2147483647")"},
    {"negative centre radius", R"(pt="2000,1600" radius="600")", R"(pt="2000,1600" radius="-1")"},
    {"huge turntable radius", R"(radius="300")", R"(radius="150000000")"},
    {"huge rectangle", R"(rect="4700,700,5300,1300")", R"(rect="4700,700,5300,2147483647")"},
    {"rectangle past the bound", R"(rect="900,900,2100,1100")",
     R"(rect="900,-200000001,2100,1100")"},
    {"INT_MAX bridge track", R"(ttrk="0" n0)", R"(ttrk="2147483647" n0)"},
    {"negative bridge end", R"(n0="0")", R"(n0="-7")"},
    {"huge pit rectangle", R"(rect="6000,3400,6800,4200")", R"(rect="-2147483648,3400,6800,4200")"},
    {"huge table position", R"(pos="250")", R"(pos="2147483647")"},
    {"negative bridge width", R"(bridgewid="240")", R"(bridgewid="-240")"},
    {"countless guide rails", R"(nrails="4")", R"(nrails="2000000000")"},
    {"INT_MAX extra bridge track", R"(nbridgeextra="7,8")", R"(nbridgeextra="7,2147483647")"},
    {"huge table rotation", R"(rotang="0")", R"(rotang="1e200")"},
    {"huge station rectangle", R"(rect="900,900,2100,1100")", R"(rect="900,900,2100,210000000")"},
    {"huge scenery point", R"(points="300,100,500,100,500,300")",
     R"(points="300,100,500,100,500,300000000")"},
    {"huge old scenery point", R"(pts="10,10,20,20")", R"(pts="10,10,20,-2000000000")"},
    {"negative line width", R"(lwid="10")", R"(lwid="-10")"},
    {"huge scenery angle", R"(ang="30")", R"(ang="1e100")"},
    {"INT_MAX table reference", R"(xftid="0")", R"(xftid="2147483647")"},
    {"negative car length", R"(len="552")", R"(len="-552")"},
    {"huge car position", R"(dists="400")", R"(dists="2147483647")"},
    {"INT_MAX car track", R"(trk="1")", R"(trk="2147483647")"},
    {"negative layout width", R"(xdim="9600")", R"(xdim="-9600")"},
    {"huge layout height", R"(ydim="4800")", R"(ydim="4800000000")"},
    {"huge grid origin", R"(yoffset="20")", R"(yoffset="-2147483648")"},
    {"huge background origin", R"(bmap_origin="x:5,y:6")", R"(bmap_origin="x:2147483647,y:6")"},
    {"negative background size", R"(bmap_size="x:700,y:800")", R"(bmap_size="x:-700,y:800")"},
    // Beyond 32 bits: no wrapping round to a small number.
    {"background origin past int", R"(bmap_origin="x:5,y:6")", R"(bmap_origin="x:4294967296,y:6")"},
    {"background size past int", R"(bmap_size="x:700,y:800")", R"(bmap_size="x:700,y:4294968096")"},
    {"negative zoom", R"(zoom="2")", R"(zoom="-2")"},
};

// Works on a copy, so kGood stays intact for the next case.
std::string Replaced(const std::string& text, const char* from, const char* to)
{
    std::string out = text;
    const size_t at = out.find(from);
    // Without this check a mistyped fragment would leave the text unchanged. In
    // ValuesAtTheBoundsStillRead the unchanged text reads well, so the case would pass without
    // testing anything.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        out.replace(at, std::strlen(from), to);
    return out;
}

// Reads the text into a fresh layout and answers the message it raised,
// empty when it read.
std::string ReadMessage(Layout& layout, const std::string& text)
{
    // Only std::runtime_error counts as a refusal. An exception of another type leaves this helper
    // and is not mistaken for one.
    try {
        ReadLayoutText(layout, text.c_str(), "/x/edge.kzm");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

// Adds up junctions, tracks, centres, stations, scenery and trains. Cars are not counted by
// themselves, so a train adds 1 however many it has.
int CountObjects(Layout& layout)
{
    Tracks& t = layout.GetTracks();
    return t.GetJxnList().GetCount() + t.GetTrackList().GetCount() + t.GetCtrList().GetCount() +
           t.GetStationList().GetCount() + t.GetScenery().GetCount() +
           layout.GetTrains().GetTrainList().GetCount();
}

} // namespace

// The other layout tests rest on this one: if kGood itself were refused, the refusals below would
// say nothing about the replaced values.
TEST(BadInputFile, TheGoodFileReadsWhole)
{
    ScopedTestHome home;
    Layout layout;
    EXPECT_EQ(ReadMessage(layout, kGood), "");
    // 3 junctions + 2 tracks + 3 centres + 1 station + 3 scenery items + 1 train = 13. A new
    // object in kGood changes this sum.
    EXPECT_EQ(CountObjects(layout), 13);
    EXPECT_EQ(layout.GetTracks().FindJxn(3)->GetPoint(), CPoint(2600, 1600));
}

TEST(BadInputFile, OutOfRangeValuesAreRefusedAndTheOpenLayoutIsKept)
{
    ScopedTestHome home;
    Layout open;
    ASSERT_EQ(ReadMessage(open, kGood), "");
    // The written text serves as a snapshot, so that any difference that reaches the file shows up
    // in one comparison at the end.
    const CString before = WriteLayoutText(open, "/x/edge.kzm");
    for (const BadValue& c : kBadValues) {
        SCOPED_TRACE(c.what);
        // A new layout for each case, so that a count of 0 afterwards speaks for this read alone.
        Layout layout;
        EXPECT_EQ(ReadMessage(layout, Replaced(kGood, c.from, c.to)), kFormatError);
        // Nothing of the refused file is left half-read.
        EXPECT_EQ(CountObjects(layout), 0);
    }
    // The failing reads never receive this layout, so a difference here could only come through
    // state that layouts share.
    EXPECT_EQ(WriteLayoutText(open, "/x/edge.kzm"), before);
}

// Together with the table above this pins the point limit as inclusive: -100000000 reads, while
// -100000001 is refused. Likewise a centre radius of 0 reads and -1 does not.
TEST(BadInputFile, ValuesAtTheBoundsStillRead)
{
    ScopedTestHome home;
    // Renumbering junction 2 to 999999999 leaves both tracks naming a junction 2 that the file no
    // longer has. The read is still expected to succeed, so this case is about the range of the
    // number and not about whether references resolve.
    const BadValue edges[] = {
        {"far point", R"(pt="1000,1000")", R"(pt="-100000000,100000000")"},
        {"largest radius", R"(pt="2000,1600" radius="600")",
         R"(pt="2000,1600" radius="100000000")"},
        {"top object number", R"(<jxn t="3" id="2")", R"(<jxn t="3" id="999999999")"},
        {"degenerate circle", R"(pt="2000,1600" radius="600")", R"(pt="2000,1600" radius="0")"},
    };
    for (const BadValue& c : edges) {
        SCOPED_TRACE(c.what);
        Layout layout;
        EXPECT_EQ(ReadMessage(layout, Replaced(kGood, c.from, c.to)), "");
    }
}

TEST(BadInputFile, XmlThatIsNoLayoutOpensNothing)
{
    ScopedTestHome home;
    // Well-formed XML, so the refusal has to come from its content and not from a syntax error.
    const std::string page = R"(<?xml version="1.0" encoding="UTF-8" ?>
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>Layouts</title></head>
<body><p>Download the layout below.</p></body></html>
)";
    // The item inside is in range and of a kind that layouts hold too; what is wrong for a layout
    // is the scenery root around it.
    const std::string scenery = R"(<?xml version="1.0" encoding="UTF-8" ?>
<scenery>
<scn t="16" id="1" rect="100,100,300,200" otype="1"/>
</scenery>
)";
    for (const std::string& text : {page, scenery}) {
        Layout layout;
        layout.SetName("Kept");
        EXPECT_EQ(ReadMessage(layout, text), kFormatError);
        EXPECT_EQ(layout.GetName(), "Kept");
        // ReadMessage passes a path along with the text, and a refused read must not leave that
        // path on the layout.
        EXPECT_EQ(layout.GetFilePath(), "");
        EXPECT_EQ(CountObjects(layout), 0);
    }
}

TEST(BadInputFile, SceneryFileWithAnOutOfRangeValueAddsNothing)
{
    ScopedTestHome home;
    ScopedTempDir dir{"badinput"};
    // One item per place where a value can hide: a rectangle, a point list, and the number of an
    // object nested inside a group, which is found only if the check goes down into the members.
    const char* const bad[] = {
        R"(<scn t="16" id="1" rect="100,100,300,2147483647" otype="1"/>)",
        R"(<poly t="18" id="2" points="300,100,500,100,500,-300000000"/>)",
        R"(<group t="19" id="3" rect="100,200,300,300"><group><scn t="16" id="2147483647" rect="1,1,2,2"/></group></group>)",
    };
    Layout layout;
    for (const char* item : bad) {
        SCOPED_TRACE(item);
        std::string text = "<?xml version=\"1.0\" ?>\n<scenery>\n";
        // A good item comes before the bad one. A loader that added items while reading would
        // leave 2 objects in the list instead of 1.
        text += R"(<scn t="16" id="9" rect="1,1,50,50"/>)";
        text.append("\n").append(item).append("\n</scenery>\n");
        dir.Write("bad.scn", text);
        ScnObjList list;
        // Stands for what the list held before, so the count shows both that nothing was added and
        // that nothing was cleared.
        list.Add(new ScnObj(nullptr));
        EXPECT_FALSE(list.LoadScnFile(&layout, (dir.Path() / "bad.scn").string()));
        EXPECT_EQ(list.GetCount(), 1);
        list.DeleteAll();
    }
}

TEST(BadInputFile, HeaderScanRefusesSizesTheLayoutWouldRefuse)
{
    ScopedTempDir dir{"badinput"};
    const std::string pad(80, ' ');
    // The element is never closed, yet the scan is expected to succeed: it needs the opening tag
    // and not a complete document.
    dir.Write("ok.kzm", R"(<layout name="A" xdim="9600" ydim="4800" scale="3">)" + pad);
    dir.Write("wide.kzm", R"(<layout name="B" xdim="99999999999" ydim="4800" scale="3">)" + pad);
    dir.Write("flat.kzm", R"(<layout name="C" xdim="9600" ydim="-1" scale="3">)" + pad);
    LayoutFileInfo info;
    ASSERT_TRUE(ReadLayoutHeader((dir.Path() / "ok.kzm").string().c_str(), info));
    EXPECT_EQ(info.width, 9600);
    for (const char* name : {"wide.kzm", "flat.kzm"}) {
        SCOPED_TRACE(name);
        // Starts with the values of the first file. In the refused files the name stands before
        // the bad size, so a scan that stored fields as it met them would leave "B" or "C" here.
        LayoutFileInfo kept = info;
        EXPECT_FALSE(ReadLayoutHeader((dir.Path() / name).string().c_str(), kept));
        EXPECT_EQ(kept.name, "A");
        EXPECT_EQ(kept.width, 9600);
        EXPECT_EQ(kept.height, 4800);
    }
}

TEST(BadInputFile, NumbersAtTheTopOfTheRangeAreNeverShiftedPastIt)
{
    ScopedTestHome home;
    Layout layout;
    ScnObjList& list = layout.GetTracks().GetScenery();
    auto* top = new ScnObj(nullptr);
    top->id = INT_MAX;
    list.Add(top);
    auto* group = new GroupObj(nullptr);
    group->id = 5;
    auto* member = new ScnObj(nullptr);
    member->id = kMaxObjectNumber;
    group->GetMembers().Add(member);
    list.Add(group);
    // INT_MAX + 1 would overflow a signed int, so the shift has to be refused before the addition
    // is done.
    EXPECT_FALSE(list.ShiftNumber(top, 1));
    EXPECT_EQ(top->id, INT_MAX);
    // The group's own number could go from 5 to 6, but its member would pass kMaxObjectNumber. The
    // shift is all or nothing, so the group keeps 5 as well.
    EXPECT_FALSE(list.ShiftNumber(group, 1));
    EXPECT_EQ(group->id, 5);
    EXPECT_EQ(member->id, kMaxObjectNumber);
    // 5 - 6 would give a negative number, which is out of range at the other end.
    EXPECT_FALSE(list.ShiftNumber(group, -6));
    EXPECT_TRUE(list.ShiftNumber(group, -1));
    EXPECT_EQ(group->id, 4);
    EXPECT_EQ(member->id, kMaxObjectNumber - 1);

    // A scenery file placed after the top number would need numbers past
    // the range: nothing is placed.
    std::string yard = VM_FIXTURES_DIR;
    yard += "/scenery/barn-yard.scn";
    const int count = list.GetCount();
    EXPECT_EQ(layout.GetTracks().AddSceneryItemAt(yard.c_str(), CPoint(500, 500), false), -1);
    EXPECT_EQ(list.GetCount(), count);
}

TEST(BadInputFile, FilesLargerThanAnyRealOneAreRefusedBeforeReadingWithTheirSize)
{
    ScopedTestHome home;
    ScopedTempDir dir{"toolarge"};
    // Good files all, but for blanks after their root that make them 65 MB.
    const auto padded = [&](const char* name, const std::string& text) {
        const std::filesystem::path p = dir.Path() / name;
        // Binary mode keeps newlines in the text from being translated, which would alter the
        // size. The stream is local, so it is flushed and closed before the caller opens the path.
        std::ofstream out(p, std::ios::binary);
        out << text;
        const std::string blanks(1 << 20, ' ');
        // Writes whole blocks of 1048576 bytes until the file is at least one block over the
        // limit. With a limit of 64 blocks, a short text gets 65 of them, which the message rounds
        // to 65.0 MB.
        for (uint64_t size = text.size(); size < kMaxModelFileBytes + (1 << 20); size += blanks.size())
            out << blanks;
        return CString(p.string());
    };
    const CString tooLarge = "the file is 65.0 MB, more than the 64 MB such a file may have";
    {
        const CString path = padded("big.scn", "<scenery><scn t=\"16\" id=\"1\" rect=\"1,1,50,50\"/></scenery>");
        EXPECT_EQ(ModelFileSizeProblem(path), tooLarge);
        Layout layout;
        ScnObjList list;
        EXPECT_FALSE(list.LoadScnFile(&layout, path));
        EXPECT_EQ(list.GetCount(), 0);
        // Removed at once, so that the large files of the different readers do not pile up on the
        // disk.
        std::filesystem::remove(path.c_str());
    }
    {
        const CString path = padded("big.xml", "<carcollection name=\"Big\"></carcollection>");
        CarCollectionEx collection;
        CStringMatrix messages(3);
        EXPECT_FALSE(collection.ReadFile(path, &messages));
        // Has to stop the test on failure, because the next line reads row 0.
        ASSERT_EQ(messages.GetRowCount(), 1);
        // The CString in the middle is needed: two plain character pointers cannot be added.
        EXPECT_EQ(messages.GetAt(0, 0), kFormatError + CString(": ") + tooLarge);
        std::filesystem::remove(path.c_str());
    }
    {
        const CString path = padded("big.mdef", "<modules></modules>");
        CModuleManager modules;
        CString error;
        EXPECT_FALSE(modules.LoadMdefFile(path, &error));
        // Find answers -1 when the phrase is absent. Only the phrase is required here, not the
        // wording around it.
        EXPECT_GE(error.Find(tooLarge), 0) << error;
        std::filesystem::remove(path.c_str());
    }
    {
        // This text would otherwise give 2 tracks, so a count of 0 shows that the content was not
        // read.
        const CString path = padded("big.kzm", kGood);
        Layout layout;
        EXPECT_FALSE(CModule(path).ReadLayout(layout));
        EXPECT_EQ(layout.GetTracks().GetTrackList().GetCount(), 0);
        std::filesystem::remove(path.c_str());
    }
    {
        const CString path = padded("export.xml", "<layout version=\"2\"></layout>");
        AnyLayoutFile file;
        CString problem;
        EXPECT_FALSE(file.ReadFile(path, problem));
        EXPECT_EQ(problem, "Cannot import " + path + ": " + tooLarge);
    }
}
