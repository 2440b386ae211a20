// The application's side of the "$" properties: which layout a reference
// reads, the last key, the output window's text, the user's leave for file
// writes outside a layout's folder and for command lines, script message
// boxes and image export. SetUpScriptProperties installs the
// variable table's two hooks and builds the table at start-up.
#pragma once

#include "script/SysPropManager.h"

class CAppSysPropServices : public SysPropServices {
public:
    Layout* GetTargetLayout() override;
    TScriptMgr* GetActiveScriptMgr() override;
    int GetLastKey() override;
    void SetLastKey(int code) override;
    CString GetOutputText() override;
    void OnTrainsChanged(Layout& layout) override;
    Layout* GetCurrentLayout() override;
    Layout* FindOpenLayout(const CString& name) override;
    void ActivateLayout(Layout& layout) override;
    void OnLayoutRenamed(Layout& layout) override;
    void RefreshView() override;
    CString ViewFunction(const CString& op, const CString& name) override;
    // Asks once per layout file and path, as the other script writes do.
    bool AllowFileOutsideLayout(const CString& path, const CString& what) override;
    // Lets waiting window messages through first; placed by MsgBoxPosn.
    int ShowScriptMessageBox(const CString& text, unsigned style) override;
    // The box shows the very command line; allowed once per layout file.
    bool AllowSystemCommand(const CString& command) override;
    bool ExportLayoutImage(Layout& layout, const CString& path, int sizeStep, int options,
                           bool& exported, CString& error) override;
};

CAppSysPropServices& AppSysPropServices();
// The property and variable-changed hooks, the table, and its rows in the
// language reference.
void SetUpScriptProperties();
