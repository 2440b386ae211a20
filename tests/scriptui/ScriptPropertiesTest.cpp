// Start-up's scripting step: the variable table's hooks and the "$" rows of
// the language reference.
#include <gtest/gtest.h>

#include "app/AppStartupServices.h"
#include "script/ScrHelpTable.h"
#include "script/ScrVariableMgr.h"
#include "script/SysPropManager.h"

TEST(ScriptPropertiesSetUp, InstallsTheHooksAndHandsTheRowsToTheReference)
{
    GetAppStartupServices().SetUpScripting();
    EXPECT_EQ(GetScriptVariables().GetSysPropHook(), &SysPropAccess);
    ASSERT_EQ(GetSysPropManager().GetCount(), 132);
    ScrHelpTable& reference = GetScrHelpTable();
    ASSERT_EQ(reference.GetSysPropEntries().size(), 132u);
    const std::vector<ScrHelpEntry>& rows = reference.GetEntries();
    ASSERT_GE(rows.size(), 132u);
    EXPECT_EQ(rows[rows.size() - 132].syntax, "$TIME"); // after the commands and waits
    EXPECT_EQ(rows.back().syntax, "$OUTPUT([all])");
    GetScriptVariables().SetSysPropHook(nullptr);
    GetScriptVariables().SetChangeHook(nullptr);
}
