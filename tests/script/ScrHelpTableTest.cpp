// The reference rows of the script language: counts, exact texts, keyword
// matching, argument definitions and the merged table.
#include <gtest/gtest.h>

#include <string>

#include "script/CScript.h"
#include "script/ScrHelpTable.h"

namespace scr_help_table_test {

// Each array must end with one row that CountScrRows leaves out of its count. The test therefore
// reads rows[n] on purpose, the row just after the counted ones.
TEST(ScrHelpTable, ArraysHoldTheirRowsAndEndRows)
{
    EXPECT_EQ(CountScrRows(ScrCommandRows), 41);
    EXPECT_EQ(CountScrRows(ScrWaitRows), 12);
    EXPECT_EQ(CountScrRows(ScrDefinitionRows), 24);
    for (const ScrHelpEntry* rows : {ScrCommandRows, ScrWaitRows, ScrDefinitionRows}) {
        const int n = CountScrRows(rows);
        // The end row keeps the kind of its array, so the kind alone can't tell it from a real
        // row; it shows by cmdId 0 together with an empty description.
        EXPECT_EQ(rows[n].kind, rows[0].kind);
        EXPECT_EQ(rows[n].cmdId, 0);
        EXPECT_TRUE(rows[n].description.IsEmpty());
        for (int i = 0; i < n; ++i) {
            // These three fields must still be blank in the static tables, for command, wait and
            // definition rows alike.
            EXPECT_EQ(rows[i].spare, 0);
            EXPECT_EQ(rows[i].listNumber, 0);
            EXPECT_TRUE(rows[i].savedArg.IsEmpty());
        }
    }
    // Wait rows are told apart by their kind 5 alone: they carry neither a command code nor a
    // category.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(ScrWaitRows[i].kind, 5);
        EXPECT_EQ(ScrWaitRows[i].cmdId, 0);
        EXPECT_EQ(ScrWaitRows[i].category, 0);
    }
}

// Position matters as much as content here, because other tests in this file pick command rows by
// index, such as 27 for Call and 30 for Start. A row added in the middle shifts them all.
TEST(ScrHelpTable, CommandRowsInOrderWithCodesAndCategories)
{
    struct Row {
        const char* syntax;
        int code;
        int category;
        const char* refs;
    };
    // Codes do not follow the row order: Set is 8 and the Reset after it is 34. Train has code 0
    // in the middle of the table, at index 12, so a cmdId of 0 does not by itself mark the end
    // row.
    const Row expected[] = {
        {"Forward", 1, 1, "1,2,44"}, {"Reverse", 2, 1, "1,2,44"}, {"Speed <mph>", 3, 1, "1"},
        {"Stop", 4, 1, "1,2"}, {"Uncouple <slot> OR <car> OR <car><car> ", 5, 1, "1,2,3"},
        {"Throw <jxn> [<pos>]", 6, 4, "4"}, {"Set <var> <expr>", 8, 6, "5"}, {"Reset <var>", 34, 6, "56"},
        {"Goto <label>", 10, 3, "6"}, {"Autopause <secs>", 7, 3, "7"}, {"Echo <string>", 9, 5, "8"},
        {"Rotate <ttbl> <jxn> [CCW]", 11, 4, "9"}, {"Train <train>", 0, 2, "21"}, {"Tablestop", 13, 4, "9"},
        {"Load [Toggle] [Car/Train/Cut] <ids> [<loadname>]", 14, 2, "22"},
        {"Unload [Toggle] [Car/Train/Cut] <ids>", 15, 2, "22"},
        {"If (<expr> <comp-op> <expr>)", 16, 3, "24"}, {"Else", 17, 3, "24"},
        {"Elseif  (<expr> <comp-op> <expr>)", 19, 3, "24"}, {"Endif", 18, 3, "24"},
        {"Drive <train>", 20, 2, "25"}, {"Enddrive", 21, 2, "25"}, {"Horn [<msec>]", 22, 1, "26,1"},
        {"Let <var>=<expr>", 23, 6, "29"}, {"Input <var> [<prompt>]", 24, 5, "30"},
        {"Note [<string>]", 25, 5, "31"}, {"Notebox [<string>]", 39, 5, "31,71"},
        {"Call <routine> <arglist>", 26, 7, "32"}, {"Proc <routine>", 27, 7, "33"}, {"Endproc", 28, 7, "33"},
        {"Start <train> [<mph>]", 29, 2, "34"}, {"Sound [loop|stop] <spath>", 30, 4, "35"},
        {"While (<expr> <comp-op> <expr>)", 31, 3, "40"}, {"Endwhile", 32, 3, "40"}, {"Break", 33, 3, "40"},
        {"Continue", 35, 3, "40"}, {"Exit", 36, 3, ""}, {"Local <var[,var...]>", 37, 7, "64"},
        {"Return", 38, 7, "65"}, {"Timestamp [reset]", 40, 0, "72"}, {"Launch <path>", 41, 0, "73"},
    };
    // Stops the test before the loop if the list and the 41 counted rows differ, so that no row
    // goes unchecked.
    ASSERT_EQ(std::size(expected), 41u);
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].syntax);
        EXPECT_EQ(ScrCommandRows[i].kind, 2);
        EXPECT_EQ(ScrCommandRows[i].syntax, expected[i].syntax);
        EXPECT_EQ(ScrCommandRows[i].cmdId, expected[i].code);
        EXPECT_EQ(ScrCommandRows[i].category, expected[i].category);
        EXPECT_EQ(ScrCommandRows[i].refs, expected[i].refs);
    }
    // Trailing blanks are part of the help texts.
    EXPECT_EQ(ScrCommandRows[8].description, "jump to statement after given label ");
    EXPECT_EQ(ScrCommandRows[12].description, "select given train ");
    EXPECT_EQ(ScrCommandRows[31].description, "play or stop sound in named wav file.  If LOOP omitted play once.");
    // This list has a blank after its comma, unlike the command rows with "1,2,44"; code that
    // splits refs has to cope with both.
    EXPECT_EQ(ScrWaitRows[1].refs, "10, 19");
    EXPECT_EQ(ScrWaitRows[10].syntax, "ON KEY [<key>]");
    EXPECT_EQ(ScrDefinitionRows[3].description, "number of junction or switch; may be preceded by J ");
    EXPECT_EQ(ScrDefinitionRows[4].syntax, "(t j d)");
}

// A keyword matches without regard to case and only as a whole word: "Speedy" is not Speed and
// "Elsewhere" is not Else. "Notebox hi" must give 39, not the 25 of Note, although Note stands
// earlier in the table. "Train 3" matches nothing, although Train has a row of its own.
TEST(ScrHelpTable, KeywordMatching)
{
    struct Case {
        const char* line;
        bool matches;
        int code;
        const char* argument;
    };
    const Case cases[] = {
        {"forward", true, 1, ""},
        {"STOP", true, 4, ""},
        {"Elseif (x = 1)", true, 19, "(x = 1)"},
        {"Notebox hi", true, 39, "hi"},
        {"Note hi", true, 25, "hi"},
        {"Throw 12 1", true, 6, "12 1"},
        {"Throw  12", true, 6, " 12"},
        {"Speedy 5", false, 0, ""},
        {"Train 3", false, 0, ""},
        {"Elsewhere", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScrHelpEntry entry;
        ASSERT_EQ(CScript::MatchCommandWord(c.line, entry), c.matches);
        // Without a match the test makes no demand on what is left in the entry.
        if (!c.matches)
            continue;
        EXPECT_EQ(entry.cmdId, c.code);
        EXPECT_EQ(entry.kind, 2);
        // On a match the description holds the argument of the line instead of the help text. Just
        // one blank after the keyword is dropped, so "Throw  12" with two blanks leaves " 12".
        EXPECT_EQ(entry.description, c.argument);
    }
}

// The placeholders in a row's syntax select the definitions. They come out in the order of the
// definition table, so Start <train> [<mph>] lists <mph> first, and <car>, named three times by
// Uncouple, is listed once.
TEST(ScrHelpTable, DefinitionsOfARowInDefinitionOrderOnce)
{
    struct Case {
        int row;
        const char* definitions;
        const char* notes;
    };
    const Case cases[] = {
        {30, "<mph>-- speed in miles per hour\r\n<train>-- train name or Train<id> or car id\r\n", "20"},
        {4, "<slot>-- 0 = ahead of lead car, 1=behind lead car, 2=behind second...\r\n"
            "<car>-- car identifier = label as shown on car top\r\n", "3"},
        {27, "<routine>-- name of subroutine or procedure or system function\r\n"
             "<arglist>-- zero or more arguments separated by blanks\r\n", "47,48"},
        {37, "", ""},
        {40, "", ""},
    };
    for (const Case& c : cases) {
        const ScrHelpEntry& row = ScrCommandRows[c.row];
        SCOPED_TRACE(row.syntax.str());
        CString definitions, notes;
        // The two results are separate: the definition lines, each ended by CR LF, and the
        // comma-separated note numbers that belong to those definitions. Both stay empty for a row
        // without a known placeholder, as for Local and Launch.
        row.CollectDefinitions(definitions, notes);
        EXPECT_EQ(definitions, c.definitions);
        EXPECT_EQ(notes, c.notes);
    }
    CString definitions, notes;
    ScrCommandRows[27].CollectDefinitions(definitions, notes);
    // The notes leave out the row's own refs, so a caller joins the two: "32" and "47,48" give
    // "32,47,48".
    EXPECT_EQ(ScrCommandRows[27].refs + "," + notes, "32,47,48");
}

TEST(ScrHelpTable, MergedTableHoldsCommandsWaitsThenProperties)
{
    ScrHelpTable table;
    ScrHelpEntry prop;
    prop.kind = 8;
    prop.syntax = "$CLOCK";
    table.SetSysPropEntries({prop});
    const std::vector<ScrHelpEntry>& rows = table.GetEntries();
    // With 41 commands and 12 waits, the waits fill the indices 41 to 52 and the single property
    // lands at 53.
    ASSERT_EQ(rows.size(), 41u + 12u + 1u);
    EXPECT_EQ(rows[0].syntax, "Forward");
    EXPECT_EQ(rows[40].syntax, "Launch <path>");
    EXPECT_EQ(rows[41].syntax, "AT <jxn>");
    EXPECT_EQ(rows[52].syntax, "ON NOTECLOSE");
    EXPECT_EQ(rows[53].syntax, "$CLOCK");
    // Definition rows, kind 6, stay out of the merged table, and so do the end rows of the arrays,
    // which would show up here as entries without syntax.
    for (const ScrHelpEntry& r : rows) {
        EXPECT_NE(r.kind, 6);
        EXPECT_FALSE(r.syntax.IsEmpty());
    }
}

// Numbers without a name must still give a printable string: "?" for a kind. EXPECT_STREQ compares
// the characters, not the pointers.
TEST(ScrHelpTable, KindAndCategoryNames)
{
    const std::pair<int, const char*> kinds[] = {
        {1, "menu command"}, {2, "command"}, {3, "?"}, {4, "?"}, {5, "wait condition"}, {6, "definition"},
        {7, "note"}, {8, "system variable"}, {9, "user variable"}, {10, "system function"},
        {11, "system function r/w"}, {12, "?"}, {0, "?"}};
    for (const auto& [kind, name] : kinds)
        EXPECT_STREQ(GetElementKindName(kind), name) << kind;
    // An unknown category gives an empty string instead of "?", and so does category 0, which
    // Timestamp and Launch use. Values on both sides of the range, -1 and 8, are tried.
    const std::pair<int, const char*> categories[] = {
        {0, ""}, {1, "train"}, {2, "train control"}, {3, "flow"}, {4, "layout"}, {5, "ui"}, {6, "set"},
        {7, "subroutine"}, {8, ""}, {-1, ""}};
    for (const auto& [category, name] : categories)
        EXPECT_STREQ(GetCategoryName(category), name) << category;
    EXPECT_STREQ(EditableValueLabel, "Value (editable): ");
}

} // namespace scr_help_table_test
