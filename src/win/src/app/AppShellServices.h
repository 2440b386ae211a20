// The application's answers to what the documents, views and the parts
// above them ask of the shell.
#pragma once

#include "doc/ShellServices.h"

class CAppShellServices : public ShellServices {
public:
    CKZMDoc* GetActiveDoc() override;
    CKZMDoc* GetSteppedDoc() override;
    void RunOutsideTick(std::function<void()> action) override;
    bool NewLayout() override;
    void OpenModuleFile(const CString& path) override;
    void SilenceSounds() override;
    void ResumeSounds() override;
    void SetSoundsOn(bool runningSounds, bool on) override;
    void BroadcastScriptEvent(int event, int value) override;
    void PrepareCarPopup(wxMenu& menu, Layout* layout) override;
    std::unique_ptr<wxMenu> NewCarPopup() override;
};

// The one object the application registers.
CAppShellServices& AppShellServices();
