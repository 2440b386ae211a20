// The menu dump's options, rows and texts.
#include <gtest/gtest.h>

#include "foundation/ResourceStrings.h"
#include "foundation/StringHelpers.h"
#include "script/MenuDump.h"

namespace menu_dump_test {

TEST(MenuDumpTest, OptionsAreReadFromTheLettersIgnoringCase)
{
    // The comma is the separator unless T asks for a tab. C changes nothing by itself: "CF" gives
    // the same comma as "" and only F shows.
    struct Case {
        const char* text;
        bool popups, xml, formatted;
        char separator;
    };
    const Case cases[] = {
        {"XF", false, true, true, ','},   {"xf", false, true, true, ','},
        {"T", false, false, false, '\t'}, {"P", true, false, false, ','},
        {"", false, false, false, ','},   {"CF", false, false, true, ','},
    };
    for (const Case& c : cases) {
        const MenuDumpOptions o = ParseMenuDumpOptions(c.text);
        EXPECT_EQ(o.popupsOnly, c.popups) << c.text;
        EXPECT_EQ(o.xml, c.xml) << c.text;
        EXPECT_EQ(o.formatted, c.formatted) << c.text;
        EXPECT_EQ(o.separator, c.separator) << c.text;
    }
}

TEST(MenuDumpTest, IdentifierIsOneWordJoinedByUnderscores)
{
    // Quotes, brackets, dots and blanks leave no mark of their own: however many stand together,
    // the words are joined by one underscore. An empty third part adds none at the end.
    EXPECT_EQ(MakeMenuIdentifier("Car Popup", "Properties...", "(\"All\" <cars>)"),
              "Car_Popup_Properties_All_cars");
    EXPECT_EQ(MakeMenuIdentifier("File", "Open", ""), "File_Open");
}

TEST(MenuDumpTest, RowsOpenEachMenuWithASectionAndSkipHiddenOnes)
{
    // Only the part before the line break becomes the prompt in the third column. The number ties
    // this text to the Open command added below.
    RegisterResString(57601, "Open an existing layout\nOpen");
    MenuCommandList records;
    // The ampersand and the shortcut after the tab are dropped from the texts, which leaves "Open"
    // and the identifier File_Open.
    AddMenuCommand(records, "&File", "&Open...\tCtrl+O", "", "", 57601, 0);
    AddMenuCommand(records, "File", "Debug stuff", "", "", 1, 0);
    AddMenuCommand(records, "Invisible", "Hidden", "", "", 2, 0);
    AddMenuCommand(records, "Edit", "Undo", "", "", 3, 0);
    AddMenuCommand(records, "Track Run Popup", "Stop, now", "", "", 4, 0);
    const std::vector<MenuDumpRow> rows = ComposeMenuDumpRows(records);
    // Three menus with a section row and one command each. "Debug stuff" and the whole "Invisible"
    // menu give no row, and no section either.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].first, "Main menu");
    EXPECT_EQ(rows[1].third, "Open an existing layout");
    EXPECT_EQ(rows[1].identifier, "File_Open");
    // Edit opens its own section under the same heading, so "Main menu" comes once per menu and
    // not once per dump.
    EXPECT_EQ(rows[2].first, "Main menu");
    EXPECT_EQ(rows[3].first, "Undo");
    EXPECT_EQ(rows[4].third, "Called up by right-click on track");

    // A command row ends with its identifier as a fourth column, while a section row stops after
    // three. With tabs as separator the comma in "Stop, now" needs no quotes.
    EXPECT_EQ(FormatMenuDump(rows, ParseMenuDumpOptions("T")),
              "Main menu\t\t\r\nOpen\t\tOpen an existing layout\tFile_Open\r\nMain menu\t\t\r\n"
              "Undo\t\t\tEdit_Undo\r\nContext menu\t\tCalled up by right-click on track\r\n"
              "Stop, now\t\t\tTrack_Run_Popup_Stop,_now\r\n");
    // With commas a value that holds one is put in quotes, the identifier included, as it keeps
    // the comma of its command.
    const CString csv = FormatMenuDump(rows, ParseMenuDumpOptions("C"));
    EXPECT_NE(csv.Find("\"Stop, now\",,,\"Track_Run_Popup_Stop,_now\""), -1) << csv;
    const CString xml = FormatMenuDump(rows, ParseMenuDumpOptions("XF"));
    EXPECT_NE(
        xml.Find("  <item text=\"Open\" prompt=\"Open an existing layout\" id=\"File_Open\"/>\r\n"),
        -1)
        << xml;
    // The XML starts directly with its root element and ends without a line break.
    EXPECT_TRUE(xml.Find("<menus>\r\n") == 0 && StrEndsWith(xml, "</menus>")) << xml;
}

} // namespace menu_dump_test
