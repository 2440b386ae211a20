// The main frame's side of the "Preferences" sheet: its look, its tool bars
// and the sound levels.
#include "app/AppPropsServices.h"

#include <wx/aui/auibar.h>
#include <wx/wupdlock.h>

#include "app/FrameStyles.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/SoundMgr.h"
#include "app/VLToolBar.h"
#include "props/PrefsSheet.h"

namespace {

CMainFrame* PrefsFrame()
{
    CKZMApp* app = GetKZMApp();
    return app ? app->MainFrame() : nullptr;
}

class CAppPrefsServices : public PrefsServices {
public:
    void ApplyLook(const PrefsLook& look) override
    {
        CMainFrame* frame = PrefsFrame();
        if (!frame)
            return;
        FrameStyleInfo info;
        info.style = look.style;
        info.useXpLook = look.useXpLook == 1 ? 1 : 0;
        info.colorScheme = look.colorScheme < 0 ? 0 : look.colorScheme;
        info.hue = look.hue;
        info.saturation = look.saturation;
        frame->ApplyVisualStyle(info);
    }
    void ApplyToolbarSize() override { ::ApplyToolbarSize(); }
    void RefreshToolBars() override
    {
        if (CMainFrame* frame = PrefsFrame())
            frame->RefreshToolBars();
    }
    bool GetToolBarLabels(int barId, bool& shown) override
    {
        CMainFrame* frame = PrefsFrame();
        CVLToolBar* bar = frame ? frame->GetToolBarById(barId) : nullptr;
        if (!bar)
            return false;
        shown = bar->HasFlag(wxAUI_TB_TEXT);
        return true;
    }
    void SetToolBarLabels(const std::vector<std::pair<int, bool>>& bars) override
    {
        CMainFrame* frame = PrefsFrame();
        if (!frame)
            return;
        {
            wxWindowUpdateLocker lock(frame);
            for (const auto& [id, on] : bars)
                if (CVLToolBar* bar = frame->GetToolBarById(id)) {
                    long style = bar->GetWindowStyleFlag();
                    style = on ? style | wxAUI_TB_TEXT : style & ~static_cast<long>(wxAUI_TB_TEXT);
                    bar->SetWindowStyleFlag(style);
                    bar->Realize();
                }
        }
        frame->Refresh();
        frame->Update();
    }
    void ResetToolBarLayout() override
    {
        if (CMainFrame* frame = PrefsFrame())
            frame->ReDockMainToolBars();
    }
    void SetSoundVolumes(int layoutLevel, int hornLevel, int runningLevel) override
    {
        theSoundMgr.SetVolumes(layoutLevel, hornLevel, runningLevel);
    }
};

CAppPrefsServices g_appPrefsServices;

} // namespace

void RegisterPrefsServices()
{
    SetPrefsServices(&g_appPrefsServices);
}

void UnregisterPrefsServices()
{
    if (&GetPrefsServices() == &g_appPrefsServices)
        SetPrefsServices(nullptr);
}
