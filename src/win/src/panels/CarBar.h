// The train bars: a docking pane that hosts one car strip. The car
// inventory bar (pane 1520, "Car Inventory") is the one in use: it shows a
// car collection as a train of its car types, from which the user drags a
// car onto the layout or a train, adds one by double click, replaces a
// layout car by right-dragging (when CarReplaceAllowed is on) or opens the
// type's properties. Its menu button offers the loaded collections, the
// recently shown ones, the car chooser, the names window, the bar settings
// and Roll.
#pragma once

#include <memory>
#include <vector>

#include <wx/panel.h>

#include "CString.h"
#include "foundation/MRUStringList.h"

class Car;
class CarCollectionEx;
class CCartypeNamesDlg;
class CTrainBarCtrl;
class Layout;
class Train;
class wxMenu;

class CTrainBar : public wxPanel {
public:
    CTrainBar(wxWindow* parent, wxWindowID id);

    virtual bool IsCarBar() const { return false; }
    // The position of the strip's car menu among the popups.
    virtual int GetMenuIndex() const { return 0; }
    // "Train " and the strip train's name, or its number when unnamed.
    virtual CString GetTitle() const;
    virtual void OnMenuCommand(int /*id*/) {}
    // The strip's menu button was pressed.
    virtual void ShowBarMenu() {}
    // The menu of a right-clicked car; null for none.
    virtual std::unique_ptr<wxMenu> NewCarMenu();
    // A click in the strip changed the selection of its train.
    virtual void OnStripSelectionChanged() {}

    // The strip shows a copy of the train; the caption follows.
    void ShowTrain(const Train* train);
    // The strip's own copy of the train shown.
    Train* GetTrain() const;
    CTrainBarCtrl* GetStrip() const { return m_strip; }
    // The caption last given to the pane.
    const CString& GetCaptionText() const { return m_caption; }

protected:
    void SetCaptionText(const CString& caption);

private:
    void OnSize(wxSizeEvent& event);

    CTrainBarCtrl* m_strip = nullptr;
    CString m_caption;
};

class CCarBar : public CTrainBar {
public:
    // Caption and default size of the pane the frame makes.
    static constexpr const char* kPaneCaption = "Car Inventory";
    static constexpr int kMenuIndex = 27;
    // Profile section of the recent list.
    static constexpr const char* kRecentSection = "CarBarMenu";
    // The strip's colour when the setting is empty.
    static constexpr uint32_t kDefaultColour = 0xF5E5C8;
    // Help topic of the bar and its settings page.
    static constexpr int kHelpTopic = 69;

    // Reads the remembered collection and the recent list (names whose
    // collection is not found are dropped).
    CCarBar(wxWindow* parent, wxWindowID id);
    // Stores the recent list and the remembered collection.
    ~CCarBar() override;

    bool IsCarBar() const override { return true; }
    int GetMenuIndex() const override { return kMenuIndex; }
    CString GetTitle() const override { return m_collectionName; }
    void OnMenuCommand(int id) override;
    void ShowBarMenu() override;
    std::unique_ptr<wxMenu> NewCarMenu() override;
    void OnStripSelectionChanged() override;

    // The start-up: options loaded, the remembered collection shown.
    void ShowAtStart();
    void LoadBarOptions();
    // Stores the options, draws the strip again.
    void ApplyBarOptions();

    // The collection (by name) as a train of its car types; with
    // addToRecent it may join the recent list. An unknown name gives an
    // empty strip captioned with it.
    void ShowCollection(const CString& name, bool addToRecent);
    const CString& GetCollectionName() const { return m_collectionName; }
    // The loaded collection of the remembered name; null when none.
    CarCollectionEx* GetChosenCollection() const;
    // The type name of the strip's selected car; empty when none.
    CString GetSelectedTypeName() const;
    // The first car of that type (ignoring case) is selected and shown.
    void SelectCarByName(const CString& typeName);

    // --- the recent list
    void AddToRecent(const CString& name);
    void LoadRecentList();
    void SaveRecentList();
    const MRUStringList& GetRecentList() const { return m_recent; }
    // The menu's collection names: the loaded default collections (with
    // show-defaults), then the recent ones (with show-recent). The count of
    // the first part goes to firstPart (0 without show-recent).
    std::vector<CString> GetMenuNames(int* firstPart = nullptr) const;
    // The menu id of the name at the index, and back; -1 when none.
    static int MenuIdForName(int index);
    static int NameIndexForMenuId(int id);

    // --- the names window
    void OpenNamesDlg();
    bool IsNamesDlgOpen(bool visibleOnly) const;
    void RefreshNamesDlg();
    CCartypeNamesDlg* GetNamesDlg() const { return m_namesDlg; }

    // The car pictures are read again (the chooser's content changed).
    void ResetImageCache();
    // How many trains the bar's working list holds.
    int GetWorkingTrainCount() const;

private:
    // The bar's one working train, emptied for each collection shown.
    Train& WorkingTrain();
    void FillTrainFromCollection(Train& train, const CString& name);
    void RunCarChooser();

    CString m_collectionName;
    CCartypeNamesDlg* m_namesDlg = nullptr; // a child window: the bar's to close
    MRUStringList m_recent;
    std::unique_ptr<::Layout> m_working;
};

// The loaded collection of that name (file title or own name, ignoring
// case); with allowDefault, when none has that very name, "Default" and
// "Standard" mean the default collection. Null when none.
CarCollectionEx* FindCarCollectionNamed(const CString& name, bool allowDefault);

// The active layout's first view adds a car like this one (message 501);
// false when no layout is open.
bool AddCarLikeToActiveLayout(Car& model);

// The frame's car inventory bar; null when there is none.
CCarBar* GetCarBarWindow();
void SetCarBarWindow(CCarBar* bar);
