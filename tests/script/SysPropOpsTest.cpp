// "$OPS" read through the property hook and in LET lines: the grid commands
// of the evaluated layout's operations data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ModelServices.h"
#include "ops/AdvOpsMgr.h"
#include "script/CScript.h"
#include "script/ScrVariableMgr.h"
#include "script/SysPropManager.h"
#include "track/Layout.h"
#include "ScriptFixtures.h"
#include "opsmodel/OpsModelFixtures.h"

namespace sys_prop_ops_test {

// Gives the property functions the fixture's layout. The pointer is borrowed and stays null until
// SetUp fills it.
class OpsLayoutServices : public SysPropServices {
public:
    Layout* GetTargetLayout() override { return layout; }
    Layout* layout = nullptr;
};

// Records posted command ids instead of carrying them out, so a test can check their number and
// order.
struct PostedCommands : ModelServices {
    void PostMainCommand(int id) override { posted.push_back(id); }
    std::vector<int> posted;
};

class OpsProps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The services are shared by the whole program, so the ones replaced here are kept for
        // TearDown to put back.
        previous = SetSysPropServices(&services);
        services.layout = &layout;
        GetSysPropManager().BuildTable();
        vars.Clear();
        vars.SetSysPropHook(SysPropAccess);
        opsmodel::AddYardAndMillRows(layout);
    }
    void TearDown() override
    {
        vars.Clear();
        // The variable table outlives the fixture but script does not, so the pointer set in Let
        // must be dropped.
        vars.SetCurrentScript(nullptr);
        vars.SetSysPropHook(nullptr);
        SetSysPropServices(previous);
    }
    static std::string Read(const std::string& text) { return script_fixtures::ReadSysProp(text); }
    std::string Let(const char* text, const char* name)
    {
        script = CScript(CString("LET ") + text);
        EXPECT_TRUE(script.Compile());
        script.current = 0;
        vars.SetCurrentScript(&script);
        EXPECT_TRUE(script.ExecLet(text)) << text;
        CString value;
        vars.GetValue(name, value);
        return value.str();
    }

    OpsLayoutServices services;
    SysPropServices* previous = nullptr;
    Layout layout;
    CScript script;
    ScrVariableMgr& vars = GetScriptVariables();
    PostedCommands posted;
    // Declared after posted, since members are built in order and destroyed in reverse: the
    // recorder exists before it is installed and outlives its installation.
    ScopedModelServices scoped{posted};
};

TEST_F(OpsProps, GridCommandsAnswerThroughTheHook)
{
    struct Case {
        const char* ref;
        const char* want;
    };
    for (const Case& k : std::vector<Case>{{"$OPS(GET, ind.Route, 1)", "\"A,B,Mill,D,A\""},
                                           {"$OPS(GET, loc.Track, \"3,1,3\")", "Yard,Mill"},
                                           {"$OPS(FIND, loc.Class, ALL)", "1,3"},
                                           {"$OPS(FIND, loc.Track, *ill, Row)", "2"},
                                           {"$OPS(SET, ind.Load, 1, Coal)", "set row 1 in ind.Load to: Coal"},
                                           {"$OPS(DUPLICATE, ind, 1)", "duplicated row 1 to new row 2 in grid ind\n"},
                                           {"$OPS(DELETE, ind, 99)", "Row not found in grid ind: 99"},
                                           {"$OPS(Nonsense)", "<fails>"}})
        EXPECT_EQ(Read(k.ref), k.want) << k.ref;
    // Eight references leave exactly two posts, so at least six of them post nothing.
    EXPECT_EQ(posted.posted, (std::vector<int>{33345, 33345}));
}

TEST_F(OpsProps, LetStripsTheQuotesOfAListValue)
{
    // The hook gives this list in double quotes, as the test above shows, but the variable
    // receives it without them.
    EXPECT_EQ(Let("route = $OPS(GET, ind.Route, 1)", "route"), "A,B,Mill,D,A");
    EXPECT_EQ(Let("load = $OPS(SET, ind.Load, 1, Coal)", "load"), "set row 1 in ind.Load to: Coal");
    // Scripts count rows from 1 and Row from 0, so the script's row 1 is Row(0).
    EXPECT_EQ(layout.GetAdvOpsMgr()->GetSRDefMgr().Row(0).load, "Coal");
}

} // namespace sys_prop_ops_test
