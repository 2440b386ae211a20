// Menu-command lines of scripts: the cleaned menu texts, the naming words
// matched against the program's list, the train and car pseudo-commands,
// and the names "$VIEW" accepts.
#include <gtest/gtest.h>

#include <utility>

#include "script/CScript.h"
#include "script/MenuCommands.h"
#include "script/ScrHelpTable.h"

namespace menu_commands_test {

// A small menu as the start-up walk records it, in menu order.
MenuCommandList SampleMenus()
{
    // The tests address entries by position, so the order counts: 3 and 4 are the two Load items,
    // and Open stands ahead of Open Layout. Add new entries at the end, or change those indexes
    // too.
    MenuCommandList list;
    AddMenuCommand(list, "&File", "&New\tCtrl+N", "", "", 5100, 0);
    AddMenuCommand(list, "&File", "&Open...\tCtrl+O", "", "", 5101, 0);
    AddMenuCommand(list, "&File", "Open &Layout...", "", "", 251, 0);
    AddMenuCommand(list, "T&rain", "&Load", "Empty", "", 33221, MENU_STATE_CHECKED);
    AddMenuCommand(list, "T&rain", "&Load", "Loaded", "", 33222, MENU_STATE_CHECKED | MENU_STATE_DISABLED);
    AddMenuCommand(list, "T&rain", "Lamps", "Front", "On", 41, 0);
    AddMenuCommand(list, "T&rain", "Lamps", "Front", "Off", 42, 0);
    AddMenuCommand(list, "T&rain", "Load Chooser...", "", "", 33223, 0);
    AddMenuCommand(list, "&Track", "^ Clockwise", "", "", 32990, 0);
    AddMenuCommand(list, "&Track", "Counter-clockwise ^ ", "", "", 32992, 0);
    return list;
}

// Puts a list in place of the program's for one test.
class ProgramMenus {
public:
    // The program's list is moved out before the new one is moved in, and the destructor moves it
    // back, also when an ASSERT leaves the test early.
    explicit ProgramMenus(MenuCommandList list) : m_saved(std::move(GetMenuCommands()))
    {
        GetMenuCommands() = std::move(list);
    }
    ~ProgramMenus() { GetMenuCommands() = std::move(m_saved); }

private:
    MenuCommandList m_saved;
};

TEST(MenuCommands, CleanMenuTextDropsMarksShortcutsAndEllipses)
{
    // "\tCtrl+X" is the edge of the shortcut rule: a tab with nothing before it cuts nothing off
    // and only the tab itself goes. Carets are dropped at either end, together with the blanks
    // around them.
    const std::pair<const char*, const char*> cases[] = {
        {"&Open...\tCtrl+O", "Open"},  {"Save A&ll", "Save All"}, {"^ Clockwise", "Clockwise"},
        {"Counter-clockwise ^ ", "Counter-clockwise"}, {"Left ^", "Left"},
        {"\tCtrl+X", "Ctrl+X"},        {"  Ho&me  ", "Home"},     {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CleanMenuText(in), CString(out)) << in;
}

TEST(MenuCommands, CheckMarkOnlyForThePlainCheckedState)
{
    const MenuCommandList list = SampleMenus();
    EXPECT_EQ(list[3].path[0], "Train");
    EXPECT_EQ(list[3].path[2], "Empty");
    EXPECT_TRUE(list[3].checked);
    // Entry 4 carries the checked and the disabled bit together and must come out unchecked, so
    // testing the checked bit alone would not be enough.
    EXPECT_FALSE(list[4].checked);
    EXPECT_FALSE(list[0].checked);
    EXPECT_TRUE(list[0].argument.IsEmpty());
}

TEST(MenuCommands, LinesNameCommandsByTheBeginningsOfTheirTexts)
{
    struct Case {
        const char* line;
        int command; // 0: no match
        const char* argument;
    };
    // "Train Load" passes over Load/Empty and Load/Loaded, which need a third word, and ends at
    // "Load Chooser...". With "Chooser" added neither third level fits, so the same two-level item
    // is taken and the spare word becomes its argument. "Train Lamps Front" finds nothing, because
    // both Front items want a fourth word.
    const Case cases[] = {
        {"File Open", 5101, ""},
        {"file open my yard.kzm", 5101, "my yard.kzm"},
        {"F O", 5101, ""},                 // the first in menu order wins over Open Layout
        {"File Open\tx.kzm", 5101, "x.kzm"},
        {"Fi N", 5100, ""},
        {"Train Load Empty", 33221, ""},
        {"tr lo loaded", 33222, ""},
        {"Train Load", 33223, ""},         // two words skip the three-level items
        {"Train Load Chooser", 33223, "Chooser"}, // no third level begins "Chooser"
        {"Train Lamps Front Off", 42, ""},
        {"Train Lamps Front", 0, ""},
        {"Track Clockwise", 32990, ""},
        {"Track Counter", 32992, ""},
        {"Train Load Empty 3 cars", 33221, "3 cars"},
        {"File", 0, ""},
        {"Help About", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The search writes the argument into the entry it finds, so each line gets a fresh list
        // and cannot pass on text left by an earlier one.
        MenuCommandList list = SampleMenus();
        const int at = FindMenuCommand(list, c.line);
        if (c.command == 0) {
            EXPECT_EQ(at, -1);
            continue;
        }
        ASSERT_GE(at, 0);
        EXPECT_EQ(list[static_cast<size_t>(at)].commandId, c.command);
        EXPECT_EQ(list[static_cast<size_t>(at)].argument, CString(c.argument));
    }
}

TEST(MenuCommands, CompiledStatementsCarryTheCommandAndItsText)
{
    // Has to be in place before CompileText, which matches the lines against the program's list.
    ProgramMenus menus(SampleMenus());
    CScript script("File Open yard.kzm\r\ntrain \"Freight 1\"\r\nTRAIN CAR 'box 7'\r\nTrain Load Empty\r\n"
                   "FORWARD");
    ASSERT_TRUE(script.CompileText(false));
    ASSERT_EQ(script.statements.size(), 5u);
    struct Want {
        int code;
        const char* description;
        const char* syntax;
    };
    // The description holds the argument, the syntax the words before it with the blank that parts
    // them. For the train and car lines the syntax is keyword and name, with the quotes gone and
    // TRAIN CAR written as Train Car.
    const Want wants[] = {
        {5101, "yard.kzm", "File Open "},
        {SCR_MENU_SELECT_TRAIN, "Freight 1", "Train Freight 1"},
        {SCR_MENU_SELECT_CAR, "box 7", "Train Car box 7"},
        {33221, "", "Train Load Empty"},
    };
    for (size_t i = 0; i < std::size(wants); ++i) {
        const ScrHelpEntry& e = script.statements[i].entry;
        SCOPED_TRACE(script.statements[i].source.str());
        EXPECT_EQ(e.kind, SCR_ENTRY_MENU_COMMAND);
        EXPECT_EQ(e.cmdId, wants[i].code);
        EXPECT_EQ(e.description, CString(wants[i].description));
        EXPECT_EQ(e.syntax, CString(wants[i].syntax));
    }
    EXPECT_EQ(script.statements[4].entry.kind, SCR_ENTRY_COMMAND);
}

TEST(MenuCommands, UnknownWordsStillFailToCompile)
{
    ProgramMenus menus(SampleMenus());
    // "Fly" is no beginning of "File": the whole typed word has to begin the menu word, so a
    // shared first letter is not enough.
    CScript script("Fly Away");
    EXPECT_FALSE(script.CompileText(false));
}

TEST(MenuCommands, ViewOperationsAndAliases)
{
    const std::pair<const char*, ViewOperation> ops[] = {
        {"IsVisible", VIEW_OP_QUERY}, {"isvisible", VIEW_OP_QUERY}, {"Show", VIEW_OP_SHOW},
        {"ON", VIEW_OP_SHOW},         {"Hide", VIEW_OP_HIDE},       {"off", VIEW_OP_HIDE},
        {"Toggle", VIEW_OP_TOGGLE},   {"Blink", VIEW_OP_NONE},      {"", VIEW_OP_NONE},
    };
    for (const auto& [text, op] : ops)
        EXPECT_EQ(ParseViewOperation(text), op) << text;

    // A name without an alias comes back as given, as "Nowhere" does, so the result alone does not
    // tell whether an alias was found.
    const std::pair<const char*, const char*> aliases[] = {
        {"tracks", "Trackline"},       {"GRID", "Track Grid"},         {"Map Window", "Map View"},
        {"Waybill", "View Waybill"},   {"Scenery tools", "Build Toolbar"}, {"Map View", "Map View"},
        {"Script tools", "Scripts"},   {"Nowhere", "Nowhere"},
    };
    for (const auto& [name, target] : aliases)
        EXPECT_EQ(ResolveViewAlias(name), CString(target)) << name;
}

} // namespace menu_commands_test
