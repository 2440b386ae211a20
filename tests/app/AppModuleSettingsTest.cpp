// Start-up reads the module display items from their setting text.
#include <gtest/gtest.h>

#include "app/AppStartupServices.h"
#include "modules/ModMgrSettings.h"

TEST(AppModuleSettings, StartupAppliesTheStoredTextOverTheDefaults)
{
    ModMgrSettings& items = TheModMgrSettings();
    items.Find("ab")->shown = 0;
    GetAppStartupServices().InitModuleSettings("mfw=3|tlc=255,0,0");
    EXPECT_EQ(items.ToText(), CString("mfw=3|tlc=255,0,0"));
    GetAppStartupServices().InitModuleSettings("");
    EXPECT_EQ(items.ToText(), CString());
}
