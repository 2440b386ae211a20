// The string, resource text and collection actions as the maintenance
// dialog runs them, over the started program's menus and collections.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MessageBox.h"
#include "common/TempDir.h"
#include "devtools/DevActions.h"
#include "devtools/DevMenuSource.h"

namespace dev_strings_test {

// Developer actions are run on plain strings and judged by the text they return, the file they
// write or the box they show. RunDevAction makes a new ActionTexts for each call, so no text
// carries over from one action to the next. The menu source is shared by the whole program, so the
// test that replaces it has to put the old one back.
struct ActionTexts {
    CString file;
    CString aux;
    CString output;
    DevActionIO io{file, aux, output, nullptr};
};

// The output starts empty, so an empty result means that the action left no text in the box. The
// action works on copies, and the caller's strings stay as they were.
CString RunDevAction(DevActionFn action, const CString& file, const CString& aux = CString())
{
    ActionTexts texts;
    texts.file = file;
    texts.aux = aux;
    action(texts.io);
    return texts.output;
}

TEST(DevStringsTest, DumpMenusWalksTheMainMenuAndTheContextMenus)
{
    // The file field picks the form of the dump: XF gives XML elements, p below gives
    // comma-separated lines without the main menu, and T gives tab-separated lines.
    const CString xml = RunDevAction(DumpMenus, "XF");
    EXPECT_NE(xml.Find("<section name=\"Main menu\"/>"), -1) << xml;
    EXPECT_NE(xml.Find("<item text=\"Open\""), -1) << xml;
    EXPECT_NE(xml.Find("note=\"Called up by right-click on car\""), -1) << xml;
    // Past the popups dump's places: only the full dump reaches it.
    EXPECT_NE(xml.Find("right-click on display"), -1) << xml;

    const CString popups = RunDevAction(DumpMenus, "p");
    EXPECT_EQ(popups.Find("Main menu"), -1) << popups;
    EXPECT_NE(popups.Find("Context menu,,Called up by right-click on car"), -1) << popups;
    EXPECT_EQ(popups.Find("right-click on display"), -1) << popups;

    const CString tabs = RunDevAction(DumpMenus, "T");
    EXPECT_EQ(tabs.Find("Main menu\t\t\r\n"), 0) << tabs;
}

TEST(DevStringsTest, DumpMenusWithoutMenusSaysSo)
{
    DevMenuSource none;
    // The empty source is a local object, so the previous one goes back before the test ends;
    // otherwise the program would keep a pointer to a dead object.
    DevMenuSource* previous = SetDevMenuSource(&none);
    const CString text = RunDevAction(DumpMenus, "XF");
    SetDevMenuSource(previous);
    EXPECT_EQ(text, "No menus to dump");
}

TEST(DevStringsTest, RipActionsTakeFileAndAuxAndReportInOneBox)
{
    ScriptedMessageBoxes boxes;
    ScopedTempDir dir("devstr");
    dir.Write("src/a.cpp", "x = MsgBox(\"Hello world\");\n");
    const CString out = (dir.Path() / "out.txt").string();
    // Both actions write the same out.txt, so the text compared after the loop is what stands
    // there once ConvertRcToCsv, the later one, has run.
    for (DevActionFn dump : {DumpQuotedStrings, ConvertRcToCsv}) {
        boxes.Clear();
        // DumpQuotedStrings is given a wildcard, ConvertRcToCsv the single file.
        const CString input =
            (dir.Path() / "src" / (dump == DumpQuotedStrings ? "*.cpp" : "a.cpp")).string();
        EXPECT_EQ(RunDevAction(dump, input, out), "");
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.LastText(), "File saved to " + out);
    }
    std::ifstream in(out.str());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1,Hello world\r\n");
}

TEST(DevStringsTest, CollectionChecksListIntoTheOutputBox)
{
    ScriptedMessageBoxes boxes;
    // Only fixed wording is looked for, because the counts around it depend on the collections the
    // program has loaded.
    EXPECT_NE(RunDevAction(ListCollectionLoadAarCodes, "").Find("AAR codes:"), -1);
    EXPECT_NE(RunDevAction(CheckMissingLoads, "").Find("car collections; no missing loads"), -1);
    EXPECT_NE(RunDevAction(CheckDuplicateLoadNames, "").Find("load names"), -1);
    EXPECT_FALSE(RunDevAction(ShowExtResourceStrings, "").IsEmpty());
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace dev_strings_test
