// The Customize dialog over the main frame's own tool bars, menus and
// keys, with its five pages (Commands, Toolbars, Keyboard, Menu, Options),
// and the keyboard map that lists every command with its keys. Every
// change shows at once on the frame and is kept in the profile.
#pragma once

#include <vector>

#include <wx/dialog.h>

#include "app/AppWindowServices.h"
#include "app/CustomizeState.h"

class CMainFrame;
class wxBookCtrlBase;
class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
class wxKeyEvent;

// Control ids, for the pages' handlers and for tests.
enum : int {
    IDC_CUST_PAGES = 2100,
    // Commands
    IDC_CUST_CATEGORIES,
    IDC_CUST_COMMANDS,
    IDC_CUST_TARGET_BAR,
    IDC_CUST_ADD_TO_BAR,
    IDC_CUST_DESCRIPTION,
    // Toolbars
    IDC_CUST_BARS,
    IDC_CUST_BAR_NAME,
    IDC_CUST_RENAME_BAR,
    IDC_CUST_BAR_BUTTONS,
    IDC_CUST_REMOVE_BUTTON,
    IDC_CUST_MOVE_UP,
    IDC_CUST_MOVE_DOWN,
    IDC_CUST_RESET_BAR,
    IDC_CUST_RESET_BARS,
    // Keyboard
    IDC_KEY_CATEGORY,
    IDC_KEY_COMMANDS,
    IDC_KEY_CURRENT,
    IDC_KEY_NEW,
    IDC_KEY_ASSIGNED_TO,
    IDC_KEY_ASSIGN,
    IDC_KEY_REMOVE,
    IDC_KEY_RESET_ALL,
    // Menu
    IDC_MENU_MENUS,
    IDC_MENU_ITEMS,
    IDC_MENU_TEXT,
    IDC_MENU_RENAME,
    IDC_MENU_RESET,
    // Options
    IDC_OPT_TEXT_LABELS,
    IDC_OPT_SCREEN_TIPS,
    IDC_OPT_KEYS_IN_TIPS,
    IDC_OPT_RESET_ALL,
    // the keyboard map
    IDC_MAP_CATEGORY,
    IDC_MAP_LIST,
};

// Whether the key may be given to a command: with Ctrl or Alt, or a
// function key; plain keys belong to the fields that are typed into.
bool IsAssignableKey(const CustomKey& key);

class CCustomizeDlg : public wxDialog {
public:
    enum Page : int { kCommands, kToolbars, kKeyboard, kMenu, kOptions };

    CCustomizeDlg(CMainFrame& frame, std::vector<CustomizeCategory> categories);
    ~CCustomizeDlg() override;

    // The open dialog; null when none is.
    static CCustomizeDlg* Current();

    wxBookCtrlBase& GetPages() const { return *m_pages; }
    // The key the Keyboard page's field holds (code 0: none yet).
    const CustomKey& GetPressedKey() const { return m_pressed; }
    // What the field does when a key is pressed in it.
    void OnKeyFieldKey(wxKeyEvent& event);
    // Refills every page from the frame.
    void RefreshPages();

private:
    wxWindow* MakeCommandsPage(wxWindow* parent);
    wxWindow* MakeToolbarsPage(wxWindow* parent);
    wxWindow* MakeKeyboardPage(wxWindow* parent);
    wxWindow* MakeMenuPage(wxWindow* parent);
    wxWindow* MakeOptionsPage(wxWindow* parent);

    // The frame's state changed by the edit, then shown and kept.
    template <class Edit>
    void Change(Edit edit);
    // The bar selected on the Toolbars page (its id; 0 none).
    int SelectedBar() const;
    // The command selected in the list (its client data; 0 none).
    static int SelectedCommand(const wxListBox& list);
    static void FillCommands(wxListBox& list, const std::vector<int>& commands, bool separators);

    void OnCommandChosen();
    void OnAddToBar();
    void FillBars();
    void FillBarButtons();
    void OnRenameBar();
    void OnBarChecked(int index);
    void OnRemoveButton();
    void OnMoveButton(int by);
    void OnResetBar();
    void FillKeyCommands();
    void FillCurrentKeys();
    void ShowKeyOwner();
    void OnAssignKey();
    void OnRemoveKey();
    void FillMenuItems();
    void OnMenuItemChosen();
    void OnRenameMenuItem();
    void FillOptions();
    void OnOptionChanged();
    void OnHelp();

    CMainFrame& m_frame;
    std::vector<CustomizeCategory> m_categories;
    std::vector<int> m_menuItemCommands;
    CustomKey m_pressed;
    wxBookCtrlBase* m_pages = nullptr;
};

// The keyboard map: every command of a category (all by default) with its
// keys, run modally.
class CKeyboardMapDlg : public wxDialog {
public:
    CKeyboardMapDlg(wxWindow* parent, CMainFrame& frame, std::vector<CustomizeCategory> categories);
    void Fill(int category);

private:
    CMainFrame& m_frame;
    std::vector<CustomizeCategory> m_categories;
};

// Opens the dialog on the frame, or brings the open one forward.
void OpenCustomizeDialog(CMainFrame& frame, const std::vector<CustomizeCategory>& categories);
// Runs the keyboard map over the frame of the running program; nothing
// without one.
void RunKeyboardMap();
