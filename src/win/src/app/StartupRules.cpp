#include "app/StartupRules.h"

#include <cstdio>

#include "foundation/Settings.h"

namespace {

// The install that changed the meaning of DisableTouchMap.
const char* const kTouchMapResetVersion = "4.2.2.21";

} // namespace

const char* GetVersionText()
{
    return "9.0.0";
}

int PackVersion(const CString& text)
{
    int a = 0, b = 0, c = 0, d = 0;
    std::sscanf(text.c_str(), "%d.%d.%d.%d", &a, &b, &c, &d);
    return a * 10000 + b * 1000 + c * 100 + d;
}

void ApplyInstalledVersionRules(Settings& settings)
{
    if (PackVersion(settings[SettingNo::InstalledVer].value) < PackVersion(kTouchMapResetVersion))
        settings.SetBool(SettingNo::DisableTouchMap, false);
}

bool HasRestartSwitch(const std::vector<CString>& arguments)
{
    for (const CString& a : arguments)
        if (a.CompareNoCase("/RESTART") == 0)
            return true;
    return false;
}

StartDocumentPlan PlanStartDocument(bool splashShown, bool restart, bool showLastLayout,
                                    bool showOpenDlg, bool fileNamed)
{
    StartDocumentPlan plan;
    if (splashShown) {
        plan.leftToSplash = !fileNamed;
        return plan;
    }
    plan.openFirstRecent = restart || showLastLayout;
    plan.openLayoutList = showOpenDlg && !restart;
    return plan;
}

StartDocumentPlan PlanSplashStartDocument(bool showLastLayout, bool showOpenDlg)
{
    StartDocumentPlan plan;
    plan.openFirstRecent = showLastLayout;
    plan.openLayoutList = showOpenDlg;
    return plan;
}
