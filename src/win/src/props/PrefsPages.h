// The eight pages of the "Preferences" sheet. Each keeps one member per
// control; the sheet loads the members from a catalogue (Load) and writes
// them back (Store), also for pages never shown.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "kit/PropertySheet.h"
#include "props/PrefsSheet.h"

class CGPrefsSheet;
class Settings;
class wxCommandEvent;

class CPrefPage : public CPropertyPage {
public:
    CPrefPage(int templateId, const char* caption, char letter, int helpTopic);

    char GetLetter() const { return m_letter; }
    int GetHelpTopic() const { return m_helpTopic; }
    virtual void Load(const Settings& s) = 0;
    virtual void Store(Settings& s) = 0;
    // "Defaults": the page's factory values; the sheet then shows them.
    virtual void OnFactoryDefaults();

    CGPrefsSheet* PrefsSheet() const;
    // Controls from members, without the page's own change handlers firing.
    void ShowMembers();
    bool IsShowing() const { return m_showing; }

    bool OnSetActive() override;
    bool OnInitDialog() override;

protected:
    // The handler runs on a click, choice or text change of the control,
    // never while the page shows its members.
    void OnControl(int id, std::function<void()> handler);
    void OnFocusLost(int id, std::function<void()> handler);
    void OnSpinChange(int spinId, std::function<void()> handler);
    void ApplyNow();
    // The spin gets the edit as its buddy and the whole-number range.
    void SetSpin(int spinId, int editId, int minimum, int maximum);
    // The handler runs when the button's colour changed (chosen or pasted).
    void OnColorButton(int id, std::function<void()> afterChange);

private:
    char m_letter;
    int m_helpTopic;
    bool m_showing = false;
    std::map<int, std::function<void()>> m_colorHandlers;
};

class CPrefPageGeneral : public CPrefPage {
public:
    CPrefPageGeneral();
    void Load(const Settings& s) override;
    void Store(Settings& s) override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnCancel() override {}

    int metric = 0, wheelZoom = 0, viewDrag = 1, tiling = 0, splash = 1, openDlg = 1, lastLayout = 0,
        checkUpdates = 1, newBlank = 1, autoSave = 1, autoSaveMinutes = 15, xpToolbars = 0;

private:
    void EnableAutoSave();
    void OnMetric();
};

class CPrefPageOpern : public CPrefPage {
public:
    CPrefPageOpern();
    void Load(const Settings& s) override;
    void Store(Settings& s) override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnFactoryDefaults() override;
    // Both speeds are converted to the unit (0 mph, 1 km/h) when it differs.
    void ConvertSpeeds(int unit);

    int maxSpeed = 100, speedUnit = 0, couplingSpeed = 15, collisions = 0, severity = 35, accel = 10,
        shiftUncouple = 0, trainDrag = 1, hideX = 1, hideSeconds = 5;

private:
    void EnableRule();
    void ReadAndApply();
};

class CPrefPageTrains : public CPrefPage {
public:
    CPrefPageTrains();
    void Load(const Settings& s) override;
    void Store(Settings& s) override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    CString labelFont, textLoadFont, collection;
    COLORREF labelBack = 0, textLoadColor = 0;
    int idsOffMoving = 0, numericIds = 0, classNames = 0;
    bool labelFontChanged = false;
    // The layout took another collection while the sheet was open.
    bool collectionChanged = false;

private:
    void FillCollections();
    void OnDeleteAllTrains();
    void OnLabelFont();
    void OnTextLoadFont();
    void OnCollection();
    void OnClassNames();
    std::vector<CString> m_collections;
};

class CPrefPageTrack : public CPrefPage {
public:
    CPrefPageTrack();
    void Load(const Settings& s) override;
    void Store(Settings& s) override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnFactoryDefaults() override;
    // The font text the Font and Color buttons edit.
    CString& SelectedFont() { return labelKind == 1 ? linkFont : trackFont; }

    int labelKind = 0, highlight = 1, autoCheck = 0;
    int snapAngle = 1, snap4 = 1, snap6 = 1, snap90 = 1, snapOther = 0, frogIndex = 3;
    int snapParallel = 1, snapRadius = 1, snap1800 = 1, snap2200 = 1, snap2400 = 0, snapRadiusOther = 0;
    double parallelDist = 200, radius = 1500;
    CString trackFont, linkFont;
    bool lengthsEdited = false;
    bool labelFontChanged = false;

private:
    void ShowFontText();
    void ApplyWithLabelFont();
    void OnUnits();
    void OnFont();
    bool m_fontAfterInit = false;
};

class CPrefPageSwitches : public CPrefPage {
public:
    CPrefPageSwitches();
    void Load(const Settings& s) override;
    void Store(Settings& s) override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    int openLights = 1, closedLights = 1, barrel = 0, autoThrow = 1, randomThrow = 0, autoFollow = 1;
    COLORREF openColor = 0, closedColor = 0, hiliteColor = 0, windowColor = 0;
    int16_t distToFrog = 180, lightSize = 34;
    int secsBetween = 4;
};

class CPrefPageDisplay : public CPrefPage {
public:
    CPrefPageDisplay();
    void Load(const Settings& s) override;
    void Store(Settings& s) override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnFactoryDefaults() override;
    // Undoes the live changes, after the sheet restored the catalogue.
    void OnCancel() override;

    PrefsLook look;
    COLORREF layoutFill = 0, windowFill = 0;
    int toolbarSize = 1, dialogFontSize = 0, dynamicPos = 1, textLabels = 1;
    bool styleChanged = false, toolbarsChanged = false;

private:
    void FillSchemes();
    void VisibilityRule();
    void ApplyLook();
    void ApplyLabelList();
    void OnStyle();
    void OnDialogFont();
    void OnToolbarSize();
    void OnTextLabels();
    void OnDynamic();
    int m_firstToolbarSize = 1, m_firstDialogFont = 0, m_firstDynamic = 1;
    std::vector<std::pair<int, bool>> m_labels, m_firstLabels;
};

class CPrefPageScenery : public CPrefPage {
public:
    CPrefPageScenery();
    void Load(const Settings& s) override;
    void Store(Settings& s) override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnFactoryDefaults() override;

    COLORREF gridColor = 0;
    double gridSize = 100;
    bool spacingEdited = false;

private:
    void StoreAndRefresh();
};

class CPrefPageSound : public CPrefPage {
public:
    CPrefPageSound();
    void Load(const Settings& s) override;
    void Store(Settings& s) override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    int running = 5, horns = 5, layoutLevel = 5, runningOn = 1, layoutOn = 1;
};

// Look names of list 1203 by style number; empty past the last.
CString GetPrefsStyleName(int style);
