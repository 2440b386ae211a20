// Menu-command lines and "$VIEW" on the running program: the commands the
// start-up walk collects from the main frame's menus and popups, the menu
// path look-up, and "$VIEW" showing, hiding and asking about panes, display
// options and tool bars of a real main frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "app/AppViewCommands.h"
#include "app/VLToolBar.h"
#include "doc/DocTestFixture.h"
#include "script/MenuCommands.h"
#include "script/MenuWalks.h"
#include "script/ScriptErrors.h"
#include "script/ViewFunction.h"
#include "view/DisplayFlags.h"

namespace view_function_test {

using doctest::DocTest;
using doctest::Frame;

// The command a menu-command line names in the program's list; 0: none.
int CommandOfLine(const char* line)
{
    MenuCommandList& list = GetMenuCommands();
    const int at = FindMenuCommand(list, line);
    // A negative position means no match and must not reach the index.
    return at < 0 ? 0 : list[static_cast<size_t>(at)].commandId;
}

TEST(MenuWalk, StartUpCollectsTheCommandMenuThenThePopups)
{
    ASSERT_FALSE(GetMenuCommands().empty());
    struct Case {
        const char* line;
        int command;
    };
    // Words of a line may be cut short: "Fi Rev" still finds its command.
    const Case cases[] = {
        {"File Open", 57601},            // "&Open...\tCtrl+O" on a stock id
        {"File Open Layout", 57601},     // the first in menu order wins
        {"File Save As", 57603},         // "Save" comes before "Save As"
        {"Fi Rev", 33547},
        {"Train Load Empty", 33221},
        {"Train Add Car Chooser", 32984},
        {"View Map View", 33661},
        {"Tools Zor", 33626},
        {"Track Clockwise", 32990},
        {"View Toolbars Build Tools", 49401},
        {"Display Trackline", 218},      // the View Options popup
        {"Nowhere At All", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandOfLine(c.line), c.command) << c.line;
    // The popups come after the command menu: their tops are the popup names.
    const MenuCommandList& list = GetMenuCommands();
    bool popupSeen = false;
    for (const MenuCommand& m : list)
        popupSeen = popupSeen || m.path[0] == "Display";
    EXPECT_TRUE(popupSeen);
}

TEST(MenuWalk, PopupNamingAndThreeLevels)
{
    // The parent menus own the submenus appended to them, so the ones made with new are freed when
    // commands and popups go out of scope.
    wxMenu commands;
    auto* file = new wxMenu;
    file->Append(5101, "&Open...\tCtrl+O");
    file->AppendSeparator();
    auto* recent = new wxMenu;
    auto* deep = new wxMenu;
    deep->Append(5105, "Deepest");
    // More is appended before Pinned, so the walk, which goes down into a submenu where it meets
    // it, lists Deepest ahead of Pinned.
    recent->AppendSubMenu(deep, "More");
    recent->AppendCheckItem(5104, "Pinned")->Check(true);
    file->AppendSubMenu(recent, "&Recent");
    commands.AppendSubMenu(file, "&File");

    wxMenu popups;
    auto* car = new wxMenu;
    car->Append(3360, "&Flip Car");
    popups.AppendSubMenu(car, "first");
    auto* layout = new wxMenu;
    layout->Append(174, "Refresh");
    popups.AppendSubMenu(layout, "second");
    auto* unnamed = new wxMenu;
    unnamed->Append(175, "Gone");
    popups.AppendSubMenu(unnamed, "third");

    MenuCommandList plain;
    CollectMenuCommands(plain, &commands, &popups, false);
    // Open, Deepest, Pinned, Flip Car, Refresh and Gone; the separator and the submenus themselves
    // make no entries.
    ASSERT_EQ(plain.size(), 6u);
    // Both the "&" and everything from the dots on, shortcut included, are gone from the stored
    // words.
    EXPECT_EQ(plain[0].path[0] + "|" + plain[0].path[1], "File|Open");
    // The path holds one word per level: File, Recent, More, Deepest.
    EXPECT_EQ(plain[1].path[2] + "|" + plain[1].path[3], "More|Deepest");
    EXPECT_TRUE(plain[2].checked);
    EXPECT_EQ(plain[3].path[0], "first");
    EXPECT_EQ(plain[5].path[0], "third");

    MenuCommandList named;
    CollectMenuCommands(named, &commands, &popups, true);
    // With naming on, the menu titles "first" and "second" give way to popup names, and the
    // unnamed popup drops out with its command: 6 - 1 = 5.
    ASSERT_EQ(named.size(), 5u); // the third popup has no name
    EXPECT_EQ(named[3].path[0], "Car Popup");
    EXPECT_EQ(named[4].path[0], "Layout Popup");

    // Menu titles are compared as written, "&" included, so plain "File" is not found.
    EXPECT_EQ(FindMenuPosByText(commands, "&File"), 0);
    EXPECT_EQ(FindMenuPosByText(commands, "File"), -1);
    // The command itself is matched more loosely than the menu path: "open" finds
    // "&Open...\tCtrl+O" despite case, "&" and shortcut.
    EXPECT_EQ(FindMenuCommandId(commands, "&File", "open"), 5101);
    EXPECT_EQ(FindMenuCommandId(commands, "File", "Open"), 0);
    // A blank in the path separates levels: first &File, then &Recent inside it.
    EXPECT_EQ(FindMenuCommandId(commands, "&File &Recent", "Pinned"), 5104);
    EXPECT_EQ(FindMenuCommandId(commands, "&File", "Recent"), 0); // a submenu is no command
    EXPECT_EQ(FindMenuCommandId(commands, "", "Open"), 0);
}

// The application's host, with the commands it sent.
struct SendingHost : CAppViewCommandHost {
    SendingHost() : CAppViewCommandHost(GetKZMApp()) {}
    void SendCommand(int command) override
    {
        // Noted first, then passed on to the base class, so the command still takes effect and
        // tests can check both the sending and the result.
        sent.push_back(command);
        CAppViewCommandHost::SendCommand(command);
    }
    std::vector<int> sent;
};

class ViewFunctionTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // The callback captures this, so TearDown must take it out before the fixture goes.
        m_previous = SetScriptErrorCallback([this](const CString& text) { errors.push_back(text.str()); });
    }
    void TearDown() override
    {
        SetScriptErrorCallback(m_previous);
        DocTest::TearDown();
    }
    CString View(const char* op, const char* name) { return RunViewFunction(host, op, name); }

    SendingHost host;
    std::vector<std::string> errors;

private:
    ScriptErrorCallback m_previous;
};

TEST_F(ViewFunctionTest, NoDocumentAnswersMinusOneAndSaysNothing)
{
    // The same "-1" as for a bad name, but here without an error text.
    EXPECT_EQ(View("Toggle", "Map View"), "-1");
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ViewFunctionTest, PaneQueryShowHideAndToggle)
{
    ASSERT_NE(OpenActive("Panes"), nullptr);
    wxWindow* map = Frame().GetPaneWindow(ID_PANE_MAP);
    ASSERT_NE(map, nullptr);
    // Hidden first, so that the answers below do not depend on how the frame started.
    Frame().ShowPane(map, false);

    EXPECT_EQ(View("IsVisible", "Map View"), "0");
    EXPECT_TRUE(host.sent.empty());
    EXPECT_FALSE(Frame().IsPaneShown(map));

    // The answer is the state before the operation: "0" although the pane is shown afterwards.
    // Quotes around the name are dropped.
    EXPECT_EQ(View("Show", "\"Map View\""), "0");
    EXPECT_EQ(host.sent, std::vector<int>{33661});
    EXPECT_TRUE(Frame().IsPaneShown(map));

    // The one command 33661 both shows and hides the pane, so sending it for a pane already
    // visible would hide it.
    EXPECT_EQ(View("On", "map view"), "1"); // visible: nothing sent
    EXPECT_EQ(View("IsVisible", "Map Window"), "1");
    EXPECT_EQ(host.sent.size(), 1u);

    // Toggle also answers the old state: "1" while the pane goes away, then "0" while it comes
    // back.
    EXPECT_EQ(View("Toggle", "Map View"), "1");
    EXPECT_FALSE(Frame().IsPaneShown(map));
    EXPECT_EQ(View("Toggle", "Map View"), "0");
    EXPECT_TRUE(Frame().IsPaneShown(map));
    EXPECT_EQ(View("Hide", "Map View"), "1");
    EXPECT_EQ(View("Off", "Map View"), "0");
    // Four commands: Show, two Toggles and Hide. The queries, On for a visible pane and Off for a
    // hidden one add none.
    EXPECT_EQ(host.sent, (std::vector<int>{33661, 33661, 33661, 33661}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ViewFunctionTest, DisplayOptionsThroughMenusAliasesAndToolBarButtons)
{
    CKZMDoc* doc = OpenActive("Options");
    ASSERT_NE(doc, nullptr);
    CKZMView* view = doc->GetFirstView();
    ASSERT_NE(view, nullptr);
    // Both flags start cleared, so each "0" below is the old state and each set bit comes from the
    // command.
    view->displayFlags &= ~static_cast<uint32_t>(VF_TRACK_LINES | VF_RAILS);

    EXPECT_EQ(View("Show", "tracks"), "0"); // the alias of Trackline, a View Options button
    EXPECT_NE(view->displayFlags & VF_TRACK_LINES, 0u);
    EXPECT_EQ(View("IsVisible", "Trackline"), "1");
    EXPECT_EQ(View("Toggle", "RAILS"), "0");
    EXPECT_NE(view->displayFlags & VF_RAILS, 0u);
    // Only Show and Toggle sent something; the IsVisible between them did not.
    EXPECT_EQ(host.sent, (std::vector<int>{218, 33088}));

    // Sub tool bars by their opening buttons and by their windows' titles.
    EXPECT_EQ(FindViewCommand(host, "View options"), 49403);
    // The button's name and the window's title lead to the same command, 49406.
    EXPECT_EQ(FindViewCommand(host, "Scenery Tools"), 49406);
    EXPECT_EQ(FindViewCommand(host, "Scn Tools"), 49406);
    EXPECT_EQ(FindViewCommand(host, "Main Toolbar"), 49393);
    EXPECT_EQ(FindViewCommand(host, "Map View"), 33661);
    EXPECT_EQ(FindViewCommand(host, "Script Central"), 33535); // from the Tools menu
    // The look-up answers 0 for an unknown name and reports nothing; the report comes from
    // RunViewFunction.
    EXPECT_EQ(FindViewCommand(host, "Nowhere"), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ViewFunctionTest, ToolBarsShowAndHide)
{
    ASSERT_NE(OpenActive("Bars"), nullptr);
    CVLToolBar* bar = Frame().GetToolBarById(ID_TB_VIEW);
    ASSERT_NE(bar, nullptr);
    // The bar may start shown or hidden, so the expected answers follow from this value. If shown,
    // the toggles answer "1" then "0", and the second one restores the starting state.
    const bool before = Frame().IsPaneShown(bar);
    EXPECT_EQ(View("Toggle", "View Options"), before ? "1" : "0");
    EXPECT_EQ(Frame().IsPaneShown(bar), !before);
    EXPECT_EQ(View("Toggle", "View Options"), before ? "0" : "1");
    EXPECT_EQ(Frame().IsPaneShown(bar), before);
    EXPECT_EQ(View("IsVisible", "Main tools"), Frame().IsPaneShown(Frame().GetToolBarById(ID_TB_MAIN)) ? "1" : "0");
}

TEST_F(ViewFunctionTest, ModelessWindowsOfTheViewByTheirButtons)
{
    ASSERT_NE(OpenActive("Windows"), nullptr);
    EXPECT_EQ(View("IsVisible", "Route Finder"), "0");
    EXPECT_EQ(View("Show", "Route Finder"), "0");
    doctest::Pump();
    EXPECT_EQ(View("IsVisible", "Route Finder"), "1");
    // The window is already open, so this Show answers "1" and sends nothing; 33253 appears only
    // once below.
    EXPECT_EQ(View("Show", "Route Finder"), "1");
    EXPECT_EQ(host.sent, std::vector<int>{33253});
    EXPECT_TRUE(errors.empty());
}

TEST_F(ViewFunctionTest, BadOperationsNamesAndStatelessCommandsAreReported)
{
    ASSERT_NE(OpenActive("Errors"), nullptr);
    struct Case {
        const char* op;
        const char* name;
        const char* message;
    };
    // One case for each way to fail: an unknown operation, an unknown name, and a name that is
    // found but whose command $VIEW does not support.
    const Case cases[] = {
        {"Blink", "Map View", "Invalid first argument to $View: Blink -- use IsVisible/Show/Hide/Toggle"},
        {"Show", "Nowhere", "Invalid argument to $View function: Nowhere"},
        {"Show", "Loco View", "Command not supported in $View function: Loco View"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison below proves exactly one message per call.
        errors.clear();
        EXPECT_EQ(View(c.op, c.name), "-1") << c.name;
        EXPECT_EQ(errors, std::vector<std::string>{c.message});
    }
    // All three are turned down before any command goes out.
    EXPECT_TRUE(host.sent.empty());
}

} // namespace view_function_test
