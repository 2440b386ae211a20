// The help texts of the reference rows, the notes file they draw on, and
// the whole reference with the shipped notes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "MessageBox.h"
#include "common/TempDir.h"
#include "foundation/StringSets.h"
#include "script/ScrHelpTable.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptErrors.h"
#include "script/SysPropManager.h"

namespace scr_help_listing_test {

// The data folder points at a folder of the test's own while it lives.
class DataFolder {
public:
    DataFolder()
    {
        // Copied into a string at once, because the pointer from getenv may no longer hold after
        // setenv.
        if (const char* old = std::getenv("VELMORANTIS_DATA"))
            m_old = old;
        ::setenv("VELMORANTIS_DATA", m_dir.Path().c_str(), 1);
    }
    ~DataFolder()
    {
        // An empty m_old stands for no earlier value, so the variable is removed rather than set
        // to an empty text.
        if (m_old.empty())
            ::unsetenv("VELMORANTIS_DATA");
        else
            ::setenv("VELMORANTIS_DATA", m_old.c_str(), 1);
    }
    void WriteNotes(const std::string& text) const { m_dir.Write("scr_doc_notes.txt", text); }

private:
    ScopedTempDir m_dir{"notes"};
    std::string m_old;
};

// Notes 1 to n whose texts say their numbers.
std::string NumberedNotes(int n)
{
    std::string text = "# notes for the tests\n";
    for (int i = 1; i <= n; ++i)
        text += std::to_string(i) + ". note " + std::to_string(i) + "\n";
    return text;
}

const ScrHelpEntry& CommandRow(const char* syntax)
{
    // The rows end with one whose syntax is empty. The match is exact, down to the blank at the
    // end of the Uncouple row, and a row that is not found fails the test with its name.
    for (const ScrHelpEntry* r = ScrCommandRows; !r->syntax.IsEmpty(); ++r)
        if (r->syntax == syntax)
            return *r;
    throw std::runtime_error(syntax);
}

TEST(ScrHelpListing, NotesFileFormat)
{
    DataFolder data;
    data.WriteNotes("text before the first note\n"
                    "* a comment\n"
                    "12. first text\n"
                    "second line\n"
                    "// another comment\n"
                    "\n"
                    "13.   third text\r\n"
                    "# last comment\n"
                    "7 no full stop\n");
    ScrHelpTable table;
    table.LoadDocNotes(GetDocNotesPath(true));
    // The numbers 12 and 13 only mark where notes start: the entries are stored one after another
    // in file order. Text before the first number is dropped, comment lines vanish, and the blank
    // line counts as a continuation, which gives the first note its closing line break. A line
    // starting with a number but no full stop opens a note too, and keeps its number.
    const std::vector<CString> expected = {"* first text\r\nsecond line\r\n", "* third text",
                                           "* 7 no full stop"};
    EXPECT_EQ(table.docNotes, expected);
    EXPECT_EQ(GetDocNotesPath(false), "scr_doc_notes.txt");
}

TEST(ScrHelpListing, ListingsOfCommandRows)
{
    DataFolder data;
    // Thirty notes cover note 26 of the Horn row and leave note 73 of the Launch row missing on
    // purpose.
    data.WriteNotes(NumberedNotes(30));
    GetScrHelpTable().DiscardDocNotes();
    struct Case {
        const char* syntax;
        const char* listing;
    };
    const Case cases[] = {
        // The command's notes ascending, whatever their order in the row.
        {"Horn [<msec>]",
         "[train command]\r\n\r\nHorn [<msec>]\r\n\r\nsound train horn for 3 sec or given time in millisec"
         "\r\n\r\n<msec>-- duration in millisec\r\n\r\n* note 1\r\n* note 26\r\n"},
        // A note of the command and of its placeholder shows once.
        {"Uncouple <slot> OR <car> OR <car><car> ",
         "[train command]\r\n\r\nUncouple <slot> OR <car> OR <car><car> \r\n\r\n"
         "uncouple at given position, at given car, or between given cars\r\n\r\n"
         "<slot>-- 0 = ahead of lead car, 1=behind lead car, 2=behind second...\r\n"
         "<car>-- car identifier = label as shown on car top\r\n\r\n"
         "* note 1\r\n* note 2\r\n* note 3\r\n"},
        {"Speed <mph>",
         "[train command]\r\n\r\nSpeed <mph>\r\n\r\nset speed to given mph; starts train moving if stopped"
         "\r\n\r\n<mph>-- speed in miles per hour\r\n\r\n* note 1\r\n"},
        // No category, no placeholder, no note.
        {"Exit", "[flow command]\r\n\r\nExit\r\n\r\nterminate running script\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandRow(c.syntax).FormatListing(), c.listing) << c.syntax;

    // A note past the end of the file leaves its line empty and is reported.
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(CommandRow("Launch <path>").FormatListing(),
              "[command]\r\n\r\nLaunch <path>\r\n\r\nlaunch app to open given path\r\n\r\n\r\n");
    EXPECT_EQ(boxes.LastText(), "Missing item in doc notes: 73");
}

TEST(ScrHelpListing, VariableRowsShowTheirValues)
{
    DataFolder data;
    data.WriteNotes(NumberedNotes(3));
    GetScrHelpTable().DiscardDocNotes();
    ScrVariableMgr& vars = GetScriptVariables();
    vars.SetValue("helpTestCount", "5");
    vars.SetValue("helpTestList", "one\r\ntwo");

    ScrHelpEntry user;
    user.kind = SCR_ENTRY_USER_VARIABLE;
    user.syntax = "helpTestCount";
    // With this description and no notes, the listing shows neither a heading nor the description.
    // The entry below, with a text of its own, gets both.
    user.description = "User Variable";
    EXPECT_EQ(user.GetCurrentValue(), "5");
    EXPECT_EQ(user.FormatListing(), "helpTestCount\r\n\r\nValue (editable): 5");

    ScrHelpEntry list = user;
    // A value of several lines starts on a line of its own after an empty one, while the "5" above
    // stays beside its label.
    list.syntax = "helpTestList";
    list.description = "the list";
    list.refs = "2";
    EXPECT_EQ(list.FormatListing(), "[user variable]\r\n\r\nhelpTestList\r\n\r\nValue (editable): \r\n\r\n"
                                    "one\r\ntwo\r\n\r\nthe list\r\n\r\n* note 2\r\n");

    // A function row and an unknown variable have no value part.
    ScrHelpEntry function = user;
    // The variable helpTestCount still holds 5 here, so the empty result comes from the function
    // row and not from a missing variable.
    function.kind = SCR_ENTRY_SYSTEM_FUNCTION;
    function.syntax = "helpTestCount(x)";
    EXPECT_EQ(function.GetCurrentValue(), "");
    ScrHelpEntry unknown = user;
    unknown.syntax = "helpTestNobody";
    EXPECT_EQ(unknown.FormatListing(), "helpTestNobody");
    vars.Remove("helpTestCount");
    vars.Remove("helpTestList");
}

TEST(ScrHelpListing, NotesReadOnceUntilDiscarded)
{
    DataFolder data;
    data.WriteNotes(NumberedNotes(2));
    ScrHelpTable table;
    EXPECT_EQ(table.GetDocNote(2), "* note 2");
    data.WriteNotes("1. changed\n");
    EXPECT_EQ(table.GetDocNote(1), "* note 1");
    table.DiscardDocNotes();
    EXPECT_EQ(table.GetDocNote(1), "* changed");
    // Items that are not numbers are skipped; a real number names its note.
    data.WriteNotes(NumberedNotes(3));
    table.DiscardDocNotes();
    // The order of the list is kept here, 3, 1, 2, unlike a row's listing, which sorts its notes.
    // "x" and the empty item are passed over, and "2.0" counts as 2.
    EXPECT_EQ(table.FormatNoteRefs("3, x,1,,2.0"), "* note 3\r\n* note 1\r\n* note 2\r\n");
}

TEST(ScrHelpListing, NoteOutOfRangeIsReportedEachTime)
{
    DataFolder data;
    data.WriteNotes(NumberedNotes(2));
    ScrHelpTable table;
    ScriptedMessageBoxes boxes;
    // Notes are counted from 1, so with two of them both 99 and 0 are out of range. The caller
    // gets an empty text and can go on.
    EXPECT_EQ(table.GetDocNote(99), "");
    EXPECT_EQ(table.GetDocNote(0), "");
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "Missing item in doc notes: 99");
    EXPECT_EQ(boxes.Shown()[1].text, "Missing item in doc notes: 0");

    // With the script message hook installed it is told instead.
    std::vector<CString> told;
    const ScriptErrorCallback previous = SetScriptErrorCallback([&](const CString& t) { told.push_back(t); });
    EXPECT_EQ(table.GetDocNote(3), "");
    // Restored before told goes out of scope, because the callback holds a reference to it.
    SetScriptErrorCallback(previous);
    EXPECT_EQ(told, std::vector<CString>{"Missing item in doc notes: 3"});
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST(ScrHelpListing, MissingNotesFileSaidOncePerRun)
{
    DataFolder data;
    // Rows format through the shared table: forget notes an earlier test read.
    GetScrHelpTable().DiscardDocNotes();
    ScrHelpTable table;
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(table.GetDocNote(1), "");
    EXPECT_EQ(CommandRow("Speed <mph>").FormatListing(),
              "[train command]\r\n\r\nSpeed <mph>\r\n\r\nset speed to given mph; starts train moving if stopped"
              "\r\n\r\n<mph>-- speed in miles per hour\r\n\r\n\r\n");
    // Two tables have looked for the file, this one and the shared one behind the Speed row, yet
    // one box was shown, so what has been said is not kept per table. Nor is the row's note 1
    // reported as a missing item.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Notes file not found at expected location: " + GetDocNotesPath(true));
    // Looked for again on the next request, and found.
    data.WriteNotes(NumberedNotes(1));
    EXPECT_EQ(table.GetDocNote(1), "* note 1");
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST(ScrHelpListing, WholeReferenceWithTheShippedNotes)
{
    GetSysPropManager().BuildTable();
    ScrHelpTable table;
    table.SetSysPropEntries(GetSysPropManager().GetHelpEntries());
    table.Rebuild();
    // A row added to or taken from the reference changes this count, and one ahead of the system
    // properties also shifts index 53, where they begin.
    ASSERT_EQ(table.GetEntries().size(), 185u);
    EXPECT_EQ(table.GetEntries()[53].syntax, table.GetSysPropEntries()[0].syntax);

    ScrHelpTable& shared = GetScrHelpTable();
    // Loaded into the shared table, because FormatListing takes its notes from there and not from
    // the local table.
    shared.LoadDocNotes(CString(VM_SOURCE_DIR) + "/data/scr_doc_notes.txt");
    const int noteCount = static_cast<int>(shared.docNotes.size());
    IntSet named;
    for (const ScrHelpEntry* rows : {ScrCommandRows, ScrWaitRows, ScrDefinitionRows})
        for (const ScrHelpEntry* r = rows; !r->syntax.IsEmpty(); ++r)
            if (!r->refs.IsEmpty())
                for (int n : CommaListToIntSet(r->refs))
                    named.insert(n);
    for (const ScrHelpEntry& r : table.GetSysPropEntries())
        if (!r.refs.IsEmpty())
            for (int n : CommaListToIntSet(r.refs))
                named.insert(n);
    // An empty set has no first or last element to read, so the test must stop here rather than
    // reach the checks below.
    ASSERT_FALSE(named.empty());
    // The set is ordered, so its smallest and largest numbers bound all the others between 1 and
    // noteCount.
    EXPECT_GE(*named.begin(), 1);
    EXPECT_LE(*named.rbegin(), noteCount) << "the shipped file lacks notes";
    // Every help text finds all its notes.
    ScriptedMessageBoxes boxes;
    for (const ScrHelpEntry& r : table.GetEntries())
        EXPECT_FALSE(r.FormatListing().IsEmpty()) << r.syntax.str();
    // A note that cannot be found does not empty the listing, it only raises a box, so this is the
    // check that catches it.
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText().str();
}

} // namespace scr_help_listing_test
