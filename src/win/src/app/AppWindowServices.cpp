/*
 * Holds the program's current window services in one slot and defines base-class fallbacks that
 * reach the schedule bar, status bar, main frame and help book.
 */
#include "app/AppWindowServices.h"

#include "app/AppPaneServices.h"
#include "app/HelpCommands.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/StatBar.h"
#include "foundation/Settings.h"
#include "kit/ServiceSlot.h"
#include "panels/SchedCtrlBar.h"

namespace {

ServiceSlot<AppWindowServices> g_appWindowServices;

} // namespace

// The kind is ignored here. The two targets are independent: without a schedule bar the text can
// still reach the status bar.
void AppWindowServices::ShowOutput(const CString& text, int /*kind*/)
{
    if (SchedCtrlBar* schedule = GetFrameScheduleBar())
        schedule->AppendOutput(text, true);
    if (GetSettings().GetBool(SettingNo::SchWndShowOnStatbar))
        ShowOnStatusBar(text, true);
}

void AppWindowServices::UpdateRecordButton()
{
    CKZMApp* app = GetKZMApp();
    if (CMainFrame* frame = app ? app->MainFrame() : nullptr)
        frame->UpdateRecordButton();
}

bool AppWindowServices::ShowHelpPage(int topic)
{
    // The leading :: picks the free function; without it this method would call itself endlessly.
    return ::ShowHelpPage(topic);
}

AppWindowServices& GetAppWindowServices()
{
    return g_appWindowServices.Get();
}

AppWindowServices* SetAppWindowServices(AppWindowServices* services)
{
    return g_appWindowServices.Set(services);
}

void ShowNotAvailable(const CString& name)
{
    ShowOnStatusBar(name + " is not available yet", true);
}
