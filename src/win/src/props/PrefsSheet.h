// The modal "Preferences" sheet: eight pages over the settings catalogue.
// Many edits take effect while the sheet is open (the pages are written to
// the catalogue and the layout redrawn), so Cancel puts back the whole
// catalogue as it was when the sheet was made and undoes what those live
// changes did outside it. The Apply button serves as "Defaults": the
// active page is reloaded from the factory catalogue.
#pragma once

#include <utility>
#include <vector>

#include "CString.h"
#include "foundation/Settings.h"
#include "kit/FontablePropSheet.h"

class CKZMDoc;
class CPrefPage;
class CPrefPageGeneral;
class CPrefPageOpern;
class CPrefPageTrains;
class CPrefPageTrack;
class CPrefPageSwitches;
class CPrefPageDisplay;
class CPrefPageScenery;
class CPrefPageSound;
class Layout;

// The five stored parts of the frame's look.
struct PrefsLook {
    int style = 17;
    int useXpLook = 1;
    int colorScheme = 0;
    int hue = 47;
    int saturation = 68;
};

// What the pages ask of the main frame and the sound player, which the
// application owns. The defaults do nothing and know no tool bar.
class PrefsServices {
public:
    virtual ~PrefsServices() = default;
    virtual void ApplyLook(const PrefsLook& /*look*/) {}
    // Tool bars are made again at the size of setting TbarSize.
    virtual void ApplyToolbarSize() {}
    virtual void RefreshToolBars() {}
    // Whether the frame's tool bar of that id shows text labels; false when
    // there is no such bar.
    virtual bool GetToolBarLabels(int /*barId*/, bool& /*shown*/) { return false; }
    virtual void SetToolBarLabels(const std::vector<std::pair<int, bool>>& /*bars*/) {}
    // The main tool bars laid out and docked afresh.
    virtual void ResetToolBarLayout() {}
    virtual void SetSoundVolumes(int /*layoutLevel*/, int /*hornLevel*/, int /*runningLevel*/) {}
};

PrefsServices& GetPrefsServices();
PrefsServices* SetPrefsServices(PrefsServices* services);

// Built once with the defaults only; never loaded or saved.
const Settings& GetFactorySettings();

class CGPrefsSheet : public CPositionedPropSheet {
public:
    // First page 0 opens on the page of the last OK.
    CGPrefsSheet(const CString& caption, wxWindow* parent, int firstPage);
    ~CGPrefsSheet() override;

    CString GetPositionKey() const override { return "Preferences_Sheet"; }
    bool OnInitDialog() override;

    // Loads one page (its letter) or all (' ') from the current catalogue
    // (' ' or fromCurrent) or else from the factory catalogue.
    void LoadPages(char letter, bool fromCurrent);
    // Every page's members into the current catalogue.
    void StorePages();
    // With a layout active and the sheet up: the active page is read and
    // the pages stored, then the layout redrawn.
    void ApplyNow();
    // Asks, then reloads the active page from the factory values.
    void OnDefaults();
    virtual void RevertAndClose();

    CPrefPageGeneral& General() { return *m_general; }
    CPrefPageOpern& Operation() { return *m_opern; }
    CPrefPageTrains& TrainsPage() { return *m_trains; }
    CPrefPageTrack& Track() { return *m_track; }
    CPrefPageSwitches& Switches() { return *m_switches; }
    CPrefPageDisplay& Style() { return *m_display; }
    CPrefPageScenery& Scenery() { return *m_scenery; }
    CPrefPageSound& Sound() { return *m_sound; }

    // The active layout document and its layout; null when none.
    static CKZMDoc* ActiveDoc();
    static ::Layout* ActiveLayout();

protected:
    void OnSheetOK() override;
    void OnSheetCancel() override { RevertAndClose(); }
    void OnApplyNow() override { OnDefaults(); }
    bool MakesControlsWhenShown() const override { return true; }

private:
    std::vector<SettingEntry> m_saved;
    CPrefPageGeneral* m_general;
    CPrefPageOpern* m_opern;
    CPrefPageTrains* m_trains;
    CPrefPageTrack* m_track;
    CPrefPageSwitches* m_switches;
    CPrefPageDisplay* m_display;
    CPrefPageScenery* m_scenery;
    CPrefPageSound* m_sound;
    std::vector<CPrefPage*> m_pages;
    CString m_savedCollection;
};

// The page the sheet last closed on with OK, for the run of the program.
int GetPrefsLastPage();
void SetPrefsLastPage(int page);
