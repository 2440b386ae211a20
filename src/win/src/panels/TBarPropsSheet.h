// "Train/Car Bar Settings": the strips' display options. The "Train Bar"
// page sets the Control Bar strip's colour, the "Car Bar" page the car
// inventory bar's colour, menu contents and recent-list size. Changes are
// stored and take effect on OK; the sheet's Apply button is "Defaults",
// which resets the active page's controls only.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "kit/FontablePropSheet.h"
#include "kit/ResizableSheet.h"
#include "panels/BarModel.h"

inline constexpr int kTrainBarSettingsPage = 0;
inline constexpr int kCarBarSettingsPage = 1;
inline constexpr const char* kBarSettingsTitle = "Train/Car Bar Settings";
inline constexpr int kTrainBarHelpTopic = 65;

class CTBarPropsPage : public CResizablePropertyPage {
public:
    enum : int { IDD = 876, IDC_COLOR = 1242 };
    explicit CTBarPropsPage(int templateId = IDD);

    // The options record of the bar the page edits.
    virtual TBarOptions& GetBarOptions();
    virtual void LoadFromBar();
    virtual void SetFromOptions(const TBarOptions& options);
    virtual void GetToOptions(TBarOptions& options);
    virtual void ResetToDefaults();

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    COLORREF colour = 0;

protected:
    // The controls show the members (once the page has its window).
    void ShowMembers();
    // The members take the controls' values (once the page has its window).
    void ReadControls();
};

class CCBarPropsPage : public CTBarPropsPage {
public:
    enum : int { IDD = 1520, IDC_SIZE = 1041, IDC_SPIN = 1585, IDC_SHOW_DEFAULTS = 1410, IDC_SHOW_RECENT = 1411 };
    CCBarPropsPage();

    TBarOptions& GetBarOptions() override;
    void LoadFromBar() override;
    void SetFromOptions(const TBarOptions& options) override;
    void GetToOptions(TBarOptions& options) override;
    void ResetToDefaults() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    int recentSize = 0;
    int showDefaults = 1;
    int showRecent = 1;
};

class CTBarPropsSheet : public CModelessPropertySheet {
public:
    CTBarPropsSheet(const CString& title, wxWindow* parent, int firstPage);

    CString GetPositionKey() const override { return "TBarProps_Sheet"; }
    bool OnInitDialog() override;

    CTBarPropsPage trainPage;
    CCBarPropsPage carPage;

protected:
    // "Defaults": the active page's controls back to the defaults.
    void OnApplyNow() override;

private:
    void OnHelp();
};

// Runs the sheet modally on the page; answers its end code.
int RunBarSettingsSheet(int firstPage);
