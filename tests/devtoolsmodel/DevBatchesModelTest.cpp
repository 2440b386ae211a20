// The developer's batch routines: the script reference sections, the note
// rules and the private rewrite of a layout file, the gallery rows and
// thumbnail names, and the listings of loaded collections.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "common/TempDir.h"
#include "devtools/LayoutBatchRoutines.h"
#include "devtools/ScriptReferenceTables.h"
#include "foundation/FileUtil.h"
#include "foundation/QXElement.h"
#include "foundation/StringMatrix.h"
#include "script/ScrHelpTable.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "track/LayoutHeader.h"
#include "track/LayoutUnits.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"
#include "trains/CartypeFixtures.h"
#include "trains/LoadManager.h"
#include "trains/TrainFixtures.h"

namespace devbatchesmodeltest {

namespace fs = std::filesystem;

// The batch routines are tested at three levels: on plain strings, on collections registered with
// a car manager, and on layout files written to a temporary folder. For the files, a fixture
// writes a layout, a routine changes it, and a new Layout object reads it back, so the checks see
// what is on disc. Reference rows are made up by this helper and sorted into sections by the code
// under test. Tests that touch a global table or manager put the former state back.
ScrHelpEntry Entry(int kind, const char* syntax, int category = 0)
{
    ScrHelpEntry e;
    e.kind = kind;
    e.syntax = syntax;
    e.category = category;
    e.description = "about";
    return e;
}

// Cuts a section down to its syntax texts, so that it can be compared with a short list.
std::vector<CString> SyntaxOf(const ScriptReferenceSection& s)
{
    std::vector<CString> out;
    for (const ScrHelpEntry& e : s.entries)
        out.push_back(e.syntax);
    return out;
}

TEST(ScriptReferenceTables, SeventeenSectionsInOrderAndTheObjectKeywords)
{
    std::vector<CString> titles;
    // The table ends with a row whose name is empty, so there is no count to keep in step.
    for (const ScriptCategory* row = ScriptCategoryTable; row->name[0]; ++row)
        titles.push_back(row->name);
    // The positions below are read directly, so a wrong count has to stop the test first.
    ASSERT_EQ(titles.size(), 17u);
    EXPECT_EQ(titles.front(), "Flow Commands");
    // The inner positions checked are where one group gives way to the next: commands to functions
    // at 6 and 7, functions to variables at 14 and 15.
    EXPECT_EQ(titles[6], "User Interface Commands");
    EXPECT_EQ(titles[7], "Car Functions");
    EXPECT_EQ(titles[14], "System Functions");
    EXPECT_EQ(titles[15], "System Variables");
    EXPECT_EQ(titles.back(), "Wait Conditions");

    EXPECT_TRUE(IsScriptObjectKeyword("JXN"));
    EXPECT_TRUE(IsScriptObjectKeyword("capac"));
    EXPECT_FALSE(IsScriptObjectKeyword("CLOCK"));
}

TEST(ScriptReferenceTables, SectionsTakeTheirKindCategoryAndFunctionNames)
{
    // The rows are not in section order, so the result shows real sorting. The number sorts
    // commands only: 1 goes to the train commands and 3 to the flow commands. A function goes by
    // the name before its bracket, and $RANDOM, which has no section of its own, ends up in the
    // system functions.
    const std::vector<ScrHelpEntry> rows = {
        Entry(SCR_ENTRY_COMMAND, "Forward", 1),
        Entry(SCR_ENTRY_COMMAND, "Goto <label>", 3),
        Entry(SCR_ENTRY_WAIT, "Wait 5"),
        Entry(SCR_ENTRY_SYSTEM_VARIABLE, "$TIME"),
        Entry(SCR_ENTRY_SYSTEM_FUNCTION, "$CAR(label, Name)"),
        Entry(SCR_ENTRY_SYSTEM_FUNCTION_RW, "$LAYOUT(IDSet)"),
        Entry(SCR_ENTRY_SYSTEM_FUNCTION, "$JXN(id, State)"),
        Entry(SCR_ENTRY_SYSTEM_FUNCTION, "$RANDOM(n)"),
        Entry(SCR_ENTRY_SYSTEM_FUNCTION, "$STRING(Left, s, n)"),
    };
    const auto sections = SelectScriptReferenceSections(rows);
    ASSERT_EQ(sections.size(), 17u);
    // A missing title is reported as a failure and gives an empty list, so the remaining sections
    // are still checked.
    auto section = [&](const char* title) {
        for (const auto& s : sections)
            if (s.title == title)
                return SyntaxOf(s);
        ADD_FAILURE() << title;
        return std::vector<CString>();
    };
    using V = std::vector<CString>;
    EXPECT_EQ(section("Flow Commands"), V{"Goto <label>"});
    EXPECT_EQ(section("Train Commands"), V{"Forward"});
    EXPECT_EQ(section("Car Functions"), V{"$CAR(label, Name)"});
    // The row says $LAYOUT(IDSet), but the section lists it with the added argument. It also shows
    // that the read-write kind is sorted together with the plain functions.
    EXPECT_EQ(section("Layout Functions"), V{"$LAYOUT(IDSet, type)"});
    EXPECT_EQ(section("Track Functions"), V{"$JXN(id, State)"});
    EXPECT_EQ(section("String Functions"), V{"$STRING(Left, s, n)"});
    EXPECT_EQ(section("System Functions"), V{"$RANDOM(n)"});
    EXPECT_EQ(section("System Variables"), V{"$TIME"});
    EXPECT_EQ(section("Wait Conditions"), V{"Wait 5"});
}

TEST(ScriptReferenceTables, ListingTwiceLeavesTheReferenceAlone)
{
    ScrHelpTable& table = GetScrHelpTable();
    // The table is shared by the whole program, so its rows are kept and put back at the end. The
    // checks in between are all EXPECT, which do not leave the test early and skip that.
    const std::vector<ScrHelpEntry> saved = table.GetSysPropEntries();
    table.SetSysPropEntries({Entry(SCR_ENTRY_SYSTEM_FUNCTION, "$LAYOUT(IDSet)")});
    table.Rebuild();

    const CString first = ListScriptReference(0);
    const CString second = ListScriptReference(0);
    // If the added argument were stored in the table, the second listing would differ from the
    // first, and the last entry checked below would have changed.
    EXPECT_EQ(first, second);
    EXPECT_GE(first.Find("Layout Functions\r\n$LAYOUT(IDSet, type)\tabout\r\n"), 0) << first;
    EXPECT_EQ(table.entries.back().syntax, "$LAYOUT(IDSet)");
    EXPECT_TRUE(ListScriptReference(1).IsEmpty());

    table.SetSysPropEntries(saved);
    table.Rebuild();
}

TEST(NoteRules, CutAtPressLineAndCollectDistinctFromLines)
{
    // The list of From lines is shared by the rows, so fromLines is the running total and the
    // order of the rows matters. The second row repeats the line of the first and leaves it at 1;
    // the last adds a new one and makes it 2.
    struct Case {
        const char* note;
        const char* expected;
        size_t fromLines;
    } cases[] = {
        // The From line goes to the list; the note keeps the text up to the
        // Press line, less its last character.
        {"  Big yard.\r\nFrom the club.\r\nPress F1 for help", "Big yard.\r\nFrom the club", 1},
        {"Second one\r\nFrom the club.\r\nPress here", "Second one\r\nFrom the club", 1},
        {"Only from\r\nFrom me  ", "Only from\r\nFrom me", 1},
        {" Only press\r\nPress key ", "Only press\r\nPress key", 1},
        {"Other.\r\nFrom a friend\r\nPress", "Other.\r\nFrom a friend\r\nPress", 1}, // no "Press "
        {"X\r\nFrom someone else!\r\nPress go", "X\r\nFrom someone else", 2},
    };
    // A line is collected, and the note cut, only when a From line and a line starting with "Press
    // " are both there. The other notes just lose the blanks at both ends.
    StringVector from;
    for (const Case& c : cases) {
        EXPECT_EQ(ApplyNoteRules(c.note, from), c.expected) << c.note;
        EXPECT_EQ(from.size(), c.fromLines) << c.note;
    }
    // The list keeps the line with its full stop, though the note loses it.
    EXPECT_EQ(from[0], "From the club.");
}

class LayoutFileTest : public ::testing::Test {
protected:
    // A layout with a description and, when given, a default script.
    CString Write(const char* name, const char* description, const char* script)
    {
        const CString path((dir.Path() / (std::string(name) + ".kzm")).string().c_str());
        Layout layout;
        layout.SetFilePath(path);
        layout.SetName(name);
        layout.SetDescription(description);
        QXElement root;
        layout.WriteXml(root, path);
        if (script) {
            TScriptMgr& scripts = layout.GetScripts();
            // The script text is set before the scripts are written to the element, otherwise the
            // file would hold an empty script. The false in the next call means writing; Read
            // passes true to the same method.
            scripts.FindById(scripts.AddMasterScript())->text = script;
            scripts.SerializeXml(*root.AddNewChild("scripts"), false);
        }
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(WriteFileSafely(path.c_str(), ComposeLayoutFileText(root)));
        return path;
    }
    // The zeros stand for an element missing from the file, so a layout whose scripts were removed
    // and one that never had any look the same.
    struct Reread {
        CString description;
        int scripts = 0;
        int32_t vtype = 0;
    };
    Reread Read(const CString& path)
    {
        Layout layout;
        layout.SetFilePath(path);
        QXElement root;
        ReadLayoutDocument(layout, root, ReadTextFile(path.c_str(), false, false), path);
        Reread r;
        r.description = layout.GetDescription();
        if (QXElement* s = root.FindChild("scripts"))
            r.scripts = layout.GetScripts().SerializeXml(*s, true);
        if (QXElement* w = root.FindChild("winview"))
            r.vtype = StrToIntOf(w->GetAttr("vtype"));
        return r;
    }
    // atoi gives 0 for text that does not start with a number.
    static int32_t StrToIntOf(const XmlStr& s) { return std::atoi(CString(s).c_str()); }

    ScopedTempDir dir{"devbatches"};
};

TEST_F(LayoutFileTest, ExtractNotesMovesTheNoteAndShowsTheBackgroundOnly)
{
    // In the first row the empty NOTE is passed over, the second replaces the description with its
    // doubled quotes made single, and the script is gone. In the second row no NOTE is found, so
    // description and script stay. The third has no script, and the note rules are applied to the
    // description alone.
    struct Case {
        const char* description;
        const char* script;
        const char* expected;
        int scriptsLeft;
    } cases[] = {
        {"Old", "* first\r\nNOTE \"\"\r\nNOTE \"Welcome to \"\"Yard\"\"\"\r\n", "Welcome to \"Yard\"", 0},
        {"Kept", "* no note here\r\n", "Kept", 1},
        {"Mine.\r\nFrom the club.\r\nPress F1", nullptr, "Mine.\r\nFrom the club", 0},
    };
    int n = 0;
    StringVector from;
    for (const Case& c : cases) {
        // The counter gives each case a file of its own: L1.kzm, L2.kzm and L3.kzm.
        const CString path = Write(("L" + std::to_string(++n)).c_str(), c.description, c.script);
        CString problem;
        ASSERT_EQ(ExtractNoteOfLayoutFile(path, from, problem), NoteExtraction::Saved) << problem;
        const Reread r = Read(path);
        EXPECT_EQ(r.description, c.expected) << n;
        EXPECT_EQ(r.scripts, c.scriptsLeft) << n;
        // The four bits must be off and 0x4 on in each case, even where the description did not
        // change. Other bits of vtype are not checked.
        EXPECT_EQ(r.vtype & (0x2 | 0x8 | 0x400 | 0x800), 0) << n;
        EXPECT_EQ(r.vtype & 0x4, 0x4) << n;
    }
    // Only the third description has both a From and a Press line, so the three files together
    // give one entry.
    EXPECT_EQ(from, StringVector{"From the club."});
}

TEST_F(LayoutFileTest, ExtractNotesReportsUnreadableAndUnwritableFilesAndKeepsThem)
{
    StringVector from;
    CString problem;
    const CString garbage((dir.Path() / "bad.kzm").string().c_str());
    ASSERT_TRUE(WriteFileSafely(garbage.c_str(), "not a layout"));
    EXPECT_EQ(ExtractNoteOfLayoutFile(garbage, from, problem), NoteExtraction::Unreadable);
    EXPECT_GE(problem.Find("bad.kzm"), 0);
    EXPECT_EQ(ReadTextFile(garbage.c_str(), false, false), "not a layout");

    const CString locked = Write("locked", "Text.\r\nFrom x\r\nPress y", nullptr);
    // Taken before the attempt, so that the text can be compared once the save has failed.
    const CString before = ReadTextFile(locked.c_str(), false, false);
    ::chmod(locked.c_str(), 0444);
    // The file is read-only while its folder stays writable, so the refusal has to come from the
    // mode of the file itself.
    EXPECT_EQ(ExtractNoteOfLayoutFile(locked, from, problem), NoteExtraction::SaveFailed);
    EXPECT_GE(problem.Find("Cannot save"), 0);
    EXPECT_EQ(ReadTextFile(locked.c_str(), false, false), before);

    // The folder run names both and skips what the caller leaves alone.
    const CString open = Write("open", "Untouched", nullptr);
    const CString openBefore = ReadTextFile(open.c_str(), false, false);
    // The callback returns true for a path to leave alone. With open.kzm skipped, locked.kzm still
    // read-only and bad.kzm unreadable, nothing is left to save.
    const CString summary = ExtractNotesInFolder(dir.Path().string().c_str(),
                                                 [&](const CString& p) { return p == open; });
    EXPECT_GE(summary.Find("0 layouts saved"), 0) << summary;
    EXPECT_GE(summary.Find("left alone: " + open), 0) << summary;
    EXPECT_GE(summary.Find("bad.kzm"), 0) << summary;
    EXPECT_EQ(ReadTextFile(open.c_str(), false, false), openBefore);
}

TEST(GalleryRows, FamiliesIntroAndRowText)
{
    // A _kx, _k2 or _k3 part does not make a new family, and case is ignored. The order of the
    // arguments matters: Yard_t.jpg followed by yard_kx_t.jpg is a family, while the _KX name
    // followed by the plain one is not.
    struct Family {
        const char* a;
        const char* b;
        bool same;
    } families[] = {
        {"Yard_t.jpg", "yard_kx_t.jpg", true}, {"Yard_k2_t.jpg", "YARD_k3_t.jpg", true},
        {"Yard_t.jpg", "Yard2_t.jpg", false},  {"Yard_KX_t.jpg", "Yard_t.jpg", false},
    };
    for (const Family& f : families)
        EXPECT_EQ(IsSameLayoutFamily(f.a, f.b), f.same) << f.a << " " << f.b;

    // The extension is replaced wherever it stands in the path, so the folder old.kzm changes
    // along with the file name.
    EXPECT_EQ(LayoutThumbnailFileOf("/x/old.kzm/Yard.kzm"), "/x/old_t.jpg/Yard_t.jpg");
    // The line break inside the text becomes a br tag. The x in front matters: an intro tag at the
    // very start of the text gives an empty result, as the next check shows.
    EXPECT_EQ(GetLayoutIntroText("x<intro><![CDATA[One\r\nTwo]]></intro>"), "One<br />Two");
    EXPECT_EQ(GetLayoutIntroText("<intro><![CDATA[At the start]]></intro>"), "");
    // Five equals signs or five dashes end the text, and the part after them is dropped. A rule
    // line at the very start cuts nothing.
    EXPECT_EQ(CutAtRuleLine("Intro=====rest-----"), "Intro");
    EXPECT_EQ(CutAtRuleLine("Intro-----rest"), "Intro");
    EXPECT_EQ(CutAtRuleLine("=====Intro"), "=====Intro");

    // Only the name is set. The sizes stay 0, and the expected size text comes from the same
    // formatting function, so this test does not fix its wording.
    LayoutFileInfo header;
    header.name = "Yard";
    // The picture address is the given prefix, the last folder and the thumbnail name:
    // /lay/Club/Yard.kzm gives ../web/Club/Yard_t.jpg.
    EXPECT_EQ(FormatGalleryRow("/lay/Club/Yard.kzm", header, "Hi", "../web/"),
              "<!-------------------->\n<tr>\n\t<td class=\"col1style\">Yard</td>\n"
              "\t<td class=\"col2style\">" + FormatLayoutSize(0, 0, 0, true) + "</td>\n"
              "\t<td class=\"col3style\">Hi</td>\n"
              "\t<td class=\"col4style\"><img src=\"../web/Club/Yard_t.jpg\" width=\"300\"></td>\n"
              "</tr>\n<!-------------------->");
}

TEST(CollectionRows, StatusAndPremiumSubfolder)
{
    // The result is the folder part below the marker, without the file name. A file directly in
    // the marker folder gives its own name, and a path without the marker comes back whole.
    EXPECT_EQ(PathAfterMarkerFolder("/d/Cartypes/Premium/Steam/Big/x.xml", "Cartypes/Premium"), "Steam/Big");
    EXPECT_EQ(PathAfterMarkerFolder("/d/Cartypes/Premium/x.xml", "Cartypes/Premium"), "x.xml");
    EXPECT_EQ(PathAfterMarkerFolder("/d/Cartypes/x.xml", "Cartypes/Premium"), "/d/Cartypes/x.xml");

    CarMgrEx mgr;
    // Declared after mgr, so that it is destroyed first and the manager is still alive at that
    // moment.
    ScopedCarMgr scope(&mgr);
    mgr.AddCollection(CarCollectionEx("Rio", "/d/Cartypes/Rio.xml"));
    mgr.AddCollection(CarCollectionEx("Gold", "/d/Cartypes/Premium/Steam/Gold.xml"));
    CStringMatrix table(5);
    // Four cars give three rows, because RIO repeats Rio whatever the case. Names are listed as
    // the layout spells them, so the registered Gold appears as gold. Lost matches no collection
    // and is marked so.
    ListCollectionsOfLayoutText("<car t=\"1\" collname=\"Rio\"/><car t=\"2\" collname=\"gold\"/>"
                                "<car t=\"3\" collname=\"RIO\"/><car t=\"4\" collname=\"Lost\"/>",
                                "a.kzm", "Club", table);
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetRow(0), (std::vector<CString>{"Rio", "a.kzm", "Club", "", ""}));
    EXPECT_EQ(table.GetRow(1), (std::vector<CString>{"gold", "a.kzm", "Club", "PREMIUM", "Steam"}));
    EXPECT_EQ(table.GetRow(2), (std::vector<CString>{"Lost", "a.kzm", "Club", "NOT FOUND", ""}));
}

TEST(AarListing, ModeWordsIgnoreCase)
{
    EXPECT_EQ(AarListingMode("CC"), LoadCollectionMode::AllWithLarge);
    EXPECT_EQ(AarListingMode("cc"), LoadCollectionMode::AllWithLarge);
    EXPECT_EQ(AarListingMode("Nc"), LoadCollectionMode::NoLarge);
    // The whole word must match: CCX begins with CC but falls back to the mode for other words.
    EXPECT_EQ(AarListingMode("CCX"), LoadCollectionMode::All);
}

TEST(CsvFields, FirstFourFieldsQuoted)
{
    // The result has four fields whatever the input: a fifth is dropped and missing ones become
    // empty quotes. The comma inside quotes does not split its field, and quotes within a field
    // are doubled.
    EXPECT_EQ(QuoteCsvFields("1,two,\"three, four\",x,y"), "\"1\",\"two\",\"three, four\",\"x\"");
    EXPECT_EQ(QuoteCsvFields("say \"hi\",b"), "\"say \"\"hi\"\"\",\"b\",\"\",\"\"");
}

class LoadedCollectionsTest : public CartypeDataTest {
protected:
    CString Collection(const std::string& rel, const std::string& name)
    {
        Picture(rel.substr(0, rel.size() - 4) + "/Boxcar.png");
        Text(rel, "<carcollection name=\"" + name + "\">\n<cartype name=\"Boxcar\" aar=\"XM\" "
                  "length=\"500\" width=\"100\" fside=\"Boxcar.png\"/>\n</carcollection>\n");
        return In(rel);
    }
    // The manager stands before the scope that installs it, so it is still alive when the scope is
    // undone.
    CarMgrEx mgr;
    ScopedCarMgr scope{&mgr};
};

TEST_F(LoadedCollectionsTest, TypeNamesAndDuplicateCollections)
{
    // The same collection name comes from two files, so the type listing can tell them apart only
    // by path, and the duplicate listing has a line for each.
    mgr.AddCollection(CarCollectionEx("Rio", Collection("Defaults/rio.xml", "Rio")));
    mgr.AddCollection(CarCollectionEx("Rio", Collection("Defaults/rio2.xml", "Rio")));
    EXPECT_EQ(ListAllCartypeNames(), "Boxcar\tXM\tRio\t/Defaults/rio.xml\r\n"
                                     "Boxcar\tXM\tRio\t/Defaults/rio2.xml\r\n");
    EXPECT_EQ(ListDuplicateCollections(), "Rio\t0\t1\r\nRio\t0\t1\r\n");
}

TEST_F(LayoutFileTest, GalleryGivesOneRowPerFamily)
{
    // A and A_kx form one family and B another, which makes two rows out of three layouts. Each
    // layout gets a thumbnail file beside it.
    for (const char* name : {"A", "A_kx", "B"}) {
        Write(name, "d", nullptr);
        ASSERT_TRUE(WriteFileSafely((dir.Path() / (std::string(name) + "_t.jpg")).string().c_str(), "jpg"));
    }
    const CString rows = MakeLayoutGalleryRows(dir.Path().string().c_str(), "web/");
    int count = 0;
    // Searching on from the next character keeps the loop from finding the same row again, and -1
    // ends it.
    for (int at = rows.Find("<tr>"); at >= 0; at = rows.Find("<tr>", at + 1))
        ++count;
    EXPECT_EQ(count, 2) << rows;
    EXPECT_GE(rows.Find("/B_t.jpg\""), 0) << rows;
}

} // namespace devbatchesmodeltest
