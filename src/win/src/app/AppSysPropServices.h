// The application's side of the "$" properties: which layout a reference
// reads, the last key, the output window's text, and the user's leave for
// file writes outside a layout's folder. SetUpScriptProperties installs the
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
};

CAppSysPropServices& AppSysPropServices();
// The property and variable-changed hooks, the table, and its rows in the
// language reference.
void SetUpScriptProperties();
