// The "Module Manager Settings" dialog: edits the module display items live
// (the Module Manager redraws with each change; Cancel puts them back, OK
// stores them in the settings) and loads or saves the manager's modules as
// a module definition file.
#pragma once

#include <memory>
#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "kit/FontableDialog.h"

class ModMgrSettings;
struct ModMgrDisplayItem;

inline constexpr int IDD_MODMGR_SETTINGS = 806;

enum : int {
    IDC_MMS_ITEM = 1203,
    IDC_MMS_SHOW = 1335,
    IDC_MMS_COLOR = 1242,
    IDC_MMS_WIDTH = 1214,
    IDC_MMS_SPIN = 1215,
    IDC_MMS_CHOOSE_FONT = 1281,
    IDC_MMS_FONT_TEXT = 1419,
    IDC_MMS_LOAD = 1285,
    IDC_MMS_SAVE = 1282,
    IDC_MMS_RESET_THIS = 1287,
    IDC_MMS_RESET_ALL = 1283,
    IDC_MMS_HELP = 9,
};

// What the dialog needs of the Module Manager that opens it.
class ModMgrSettingsHost {
public:
    virtual ~ModMgrSettingsHost() = default;
    // The controls refreshed and the schematic redrawn with the items as
    // they stand now.
    virtual void RefreshDisplay() {}
    // Replaces the manager's modules (and its rows and overlap marks) by
    // those of the file; a file that fails changes nothing and says why.
    virtual void LoadModuleDefinition(const CString& /*path*/) {}
    // Writes the manager's modules to the file, saying so when it fails.
    virtual void SaveModuleDefinition(const CString& /*path*/) {}
};

class CModMgrSettingsDlg : public CPositionedDialog {
public:
    // Edits `items` in place (the program's table); without a host the
    // assembly's Load and Save are disabled.
    CModMgrSettingsDlg(wxWindow* parent, ModMgrSettings& items, ModMgrSettingsHost* host);
    ~CModMgrSettingsDlg() override;

    CString GetPositionKey() const override { return "ModuleMgrSettings_Dialog"; }

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;

    // Handlers, public so that tests drive them as the controls do.
    void OnItemSelected();
    void OnColorButton();
    void OnChooseFont();
    void OnWidthEdited();
    void OnWidthSpin(int value);
    void OnResetThis();
    void OnResetAll();
    void OnLoad();
    void OnSave();

    int CurrentItem() const { return m_current; }

private:
    // One display item with the values the dialog offers for it; null where
    // the item has none (decided from the values when the dialog opens).
    struct ItemView {
        CString name;
        int* width = nullptr;
        COLORREF* colour = nullptr;
        CString* font = nullptr;
        int* shown = nullptr;
    };

    // The current item's values into the controls and enabling.
    void ShowItem();
    // The controls' values into the current item.
    void ApplyToItem();
    // The Module Manager redraws with the items as they stand.
    void RefreshManager();

    ModMgrSettings& m_items;
    ModMgrSettingsHost* m_host;
    std::vector<ItemView> m_views;
    std::unique_ptr<ModMgrSettings> m_saved;
    int m_current = 0;
    int m_width = 0;
    int m_shown = 0;
    COLORREF m_colour = 0;
    CString m_fontText;
    CString m_fontDisplay;
    bool m_ready = false; // the width edit is applied only once the controls are filled
};

// Runs the dialog modally over the Module Manager on the program's table
// of display items; the dialog's end code (IDOK or IDCANCEL).
int RunModuleDisplaySettings(wxWindow* parent, ModMgrSettings& items, ModMgrSettingsHost* host = nullptr);
