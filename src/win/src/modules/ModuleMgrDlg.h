// The "Module Manager" dialog: the modules of a modular layout in assembly
// order, one list row each, beside the schematic of their arrangement. It
// edits the manager it is given in place; every change goes to the rows
// and to the manager together and the manager is arranged again. Cancel
// puts back a copy of the manager taken when the dialog opened.
#pragma once

#include <memory>
#include <vector>

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"
#include "modules/ModMgrSettingsDlg.h"
#include "modules/ModuleManager.h"
#include "modules/ModuleSchematicCtrl.h"

class wxListCtrl;
class wxListEvent;

inline constexpr int IDD_MODULE_MANAGER = 802;

enum : int {
    IDC_MM_SCHEMATIC = 1414,
    IDC_MM_LIST = 1412,
    IDC_MM_MODULE_GROUP = 1419,
    IDC_MM_ADD = 1279,
    IDC_MM_REMOVE = 1285,
    IDC_MM_ROW_UP = 1286,
    IDC_MM_ROW_DOWN = 1287,
    IDC_MM_ZOOM_GROUP = 1418,
    IDC_MM_FIT = 1288,
    IDC_MM_ZOOM_IN = 1289,
    IDC_MM_ZOOM_OUT = 1290,
    IDC_MM_SETTINGS = 1281,
    IDC_MM_HELP = 9,
};

// The columns of the module list.
enum : int { MM_COL_NUMBER, MM_COL_NAME, MM_COL_SIZE, MM_COL_BRANCH, MM_COL_FILE };

class CModuleMgrDlg : public CPositionedDialog, public ModMgrSettingsHost, public ModuleSchematicHost {
public:
    // The parent may be null.
    CModuleMgrDlg(CModuleManager& manager, wxWindow* parent);
    ~CModuleMgrDlg() override;

    CString GetPositionKey() const override { return "ModuleManager_Dialog"; }
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The commands, public so that tests drive them as the buttons do.
    void OnAdd();
    void OnRemove();
    void OnMoveRow(int direction); // -1 up, 1 down
    void OnZoom(bool zoomIn);
    void OnFit();
    void OnSettings();
    // The layout picker's chosen files: layout files after the selected
    // row, a module definition file in place of everything.
    void OnPicked(const std::vector<CString>& paths);

    // Enabling; with synchronising the manager is arranged again, the
    // overlap marks refreshed and the schematic redrawn.
    void RefreshControls(bool synchronise);

    // ModuleSchematicHost
    CModuleManager& GetModuleManager() override { return m_manager; }
    void SelectModuleRow(int index) override;
    void HandleModuleDrop(const std::vector<CString>& names, const wxPoint& point) override;

    // ModMgrSettingsHost
    void RefreshDisplay() override;
    void LoadModuleDefinition(const CString& path) override;
    void SaveModuleDefinition(const CString& path) override;

    wxListCtrl* GetList() const;
    CModuleSchematicCtrl* GetSchematic() const { return m_schematic; }
    // Where Add opens the layout picker: the last module chosen, else the
    // N modules' components folder.
    static CString& LastModulePath();

private:
    // Row texts from the module at that position of the manager.
    std::vector<CString> RowTexts(int index) const;
    // The module goes into the manager and the list at the position, with
    // the next free number when it has none.
    void InsertModuleRow(int index, CModule module);
    // Every row written again from the manager.
    void RebuildRows();
    // Rows whose texts no longer match their module are written again.
    void RefreshOverlapMarks();
    // The smallest number from 1 to 998 that no module has; 0 when none.
    int NextFreeNumber() const;
    // A module definition file in place of the modules; false, saying why,
    // when it cannot be read.
    bool LoadDefinition(const CString& path);
    // A row, insertion point and chain for a drop at a module end.
    void InsertionPointForEnd(int owner, int side, int& position, int& chain);
    void SelectRow(int row);
    void OnListSelection(wxListEvent& event, bool selected);

    CModuleManager& m_manager;
    // The manager as it was when the dialog opened, for Cancel.
    std::unique_ptr<CModuleManager> m_backup;
    CModuleSchematicCtrl* m_schematic = nullptr;
    CDlgItemResizer m_resizer;
    bool m_listNotifications = true;
};

// The document's command: the dialog on the manager, modal; true for OK.
bool RunModuleManagerDlg(CModuleManager& manager, wxWindow* parent);
