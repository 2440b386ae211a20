/*
 * Edits the display options of two bars through a sheet of two pages. Values go from a bar's
 * options record into the page's members and on to its controls, and on OK they go back the same
 * way, after which the bar applies them. The car page builds on the train page: the base methods
 * call virtual ones, so the shared opening steps pick up the car page's extra fields. Defaults
 * changes only members and controls; the record waits for OK.
 */
#include "panels/TBarPropsSheet.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include "foundation/Settings.h"
#include "kit/ArrowSpin.h"
#include "kit/ColorButton.h"
#include "panels/CarBar.h"
#include "panels/PanelBar.h"
#include "panels/TrainBarCtrl.h"
#include "view/ViewServices.h"

namespace {

constexpr uint32_t kTrainBarDefaultColour = 0xD2EFFF;
constexpr int kRecentSizeMin = 1;
constexpr int kRecentSizeMax = 30;

// A page opened without its bar (no main window) edits a record of its own.
TBarOptions& LooseOptions(int page)
{
    // Static, so what is entered without a bar lasts until the program ends; slot 0 is the train
    // page's, slot 1 the car page's.
    static TBarOptions loose[2];
    return loose[page];
}

} // namespace

// --- the Train Bar page

CTBarPropsPage::CTBarPropsPage(int templateId) : CResizablePropertyPage(templateId) {}

TBarOptions& CTBarPropsPage::GetBarOptions()
{
    CPanelBar* bar = GetPanelBarWindow();
    return bar && bar->GetTrainStrip() ? bar->GetTrainStrip()->GetOptions() : LooseOptions(0);
}

void CTBarPropsPage::LoadFromBar()
{
    SetFromOptions(GetBarOptions());
}

void CTBarPropsPage::ShowMembers()
{
    if (GetHandle())
        UpdateData(false);
}

void CTBarPropsPage::ReadControls()
{
    if (GetHandle())
        UpdateData(true);
}

void CTBarPropsPage::SetFromOptions(const TBarOptions& options)
{
    colour = options.backColour;
    ShowMembers();
}

void CTBarPropsPage::GetToOptions(TBarOptions& options)
{
    ReadControls();
    options.backColour = colour;
}

void CTBarPropsPage::ResetToDefaults()
{
    TBarOptions defaults;
    defaults.backColour = kTrainBarDefaultColour;
    CTBarPropsPage::SetFromOptions(defaults);
}

bool CTBarPropsPage::OnInitDialog()
{
    CResizablePropertyPage::OnInitDialog();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (auto* button = dynamic_cast<CColorButton*>(FindWindow(IDC_COLOR)))
            button->ChooseColor();
    }, IDC_COLOR);
    LoadFromBar();
    return true;
}

void CTBarPropsPage::DoDataExchange(CDataExchange& dx)
{
    CResizablePropertyPage::DoDataExchange(dx);
    DDX_ButtonColor(dx, IDC_COLOR, colour);
}

void CTBarPropsPage::OnOK()
{
    GetToOptions(GetBarOptions());
    if (CPanelBar* bar = GetPanelBarWindow(); bar && bar->GetTrainStrip()) {
        // The record is already changed here, as GetToOptions wrote through the reference;
        // ApplyOptions is still needed because the colour is drawn into the strip's picture.
        bar->SaveBarOptions();
        bar->GetTrainStrip()->ApplyOptions();
    }
}

// --- the Car Bar page

CCBarPropsPage::CCBarPropsPage() : CTBarPropsPage(IDD) {}

TBarOptions& CCBarPropsPage::GetBarOptions()
{
    CCarBar* bar = GetCarBarWindow();
    return bar ? bar->GetStrip()->GetOptions() : LooseOptions(1);
}

void CCBarPropsPage::LoadFromBar()
{
    SetFromOptions(GetBarOptions());
    recentSize = GetSettings().GetInt(SettingNo::CarBarMRUListSize);
    ShowMembers();
}

void CCBarPropsPage::SetFromOptions(const TBarOptions& options)
{
    colour = options.backColour;
    showDefaults = options.showDefaults;
    showRecent = options.showRecent;
    ShowMembers();
}

void CCBarPropsPage::GetToOptions(TBarOptions& options)
{
    // The base reads the controls through the overridden DoDataExchange, so the two check boxes
    // are up to date before they are stored.
    CTBarPropsPage::GetToOptions(options);
    options.showDefaults = showDefaults;
    options.showRecent = showRecent;
}

// SetFromOptions ends by writing the members to the controls, so the controls are read first;
// otherwise a size typed but not yet stored would fall back to the old recentSize.
void CCBarPropsPage::ResetToDefaults()
{
    // The typed recent-list size stays.
    ReadControls();
    TBarOptions defaults;
    defaults.backColour = CCarBar::kDefaultColour;
    SetFromOptions(defaults);
}

bool CCBarPropsPage::OnInitDialog()
{
    LoadFromBar();
    CTBarPropsPage::OnInitDialog();
    if (auto* spin = dynamic_cast<CArrowSpin*>(FindWindow(IDC_SPIN))) {
        spin->SetRange(kRecentSizeMin, kRecentSizeMax);
        // A stored size outside the range still gives the arrows a valid start: 45 begins at 30, 0
        // at 1.
        spin->SetValue(std::clamp(recentSize, kRecentSizeMin, kRecentSizeMax));
        Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
            if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(IDC_SIZE)))
                edit->ChangeValue(wxString::Format("%d", event.GetPosition()));
        }, IDC_SPIN);
    }
    return true;
}

void CCBarPropsPage::DoDataExchange(CDataExchange& dx)
{
    CTBarPropsPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_SIZE, recentSize);
    DDX_Check(dx, IDC_SHOW_DEFAULTS, showDefaults);
    DDX_Check(dx, IDC_SHOW_RECENT, showRecent);
}

void CCBarPropsPage::OnOK()
{
    GetToOptions(GetBarOptions());
    CString size;
    // recentSize is current only because GetToOptions has just read the controls.
    size.Format("%d", recentSize);
    GetSettings()[SettingNo::CarBarMRUListSize].value = size;
    if (CCarBar* bar = GetCarBarWindow())
        bar->ApplyBarOptions();
}

// --- the sheet

CTBarPropsSheet::CTBarPropsSheet(const CString& title, wxWindow* parent, int firstPage)
    : CModelessPropertySheet(title, parent, firstPage)
{
    m_sheetFlags |= PSH_HASHELP;
    // The order fixes the page indexes: kTrainBarSettingsPage is 0, kCarBarSettingsPage 1, and
    // OnHelp relies on it too.
    InsertPage(&trainPage);
    InsertPage(&carPage);
}

bool CTBarPropsSheet::OnInitDialog()
{
    CModelessPropertySheet::OnInitDialog();
    if (auto* defaults = dynamic_cast<wxButton*>(FindWindow(ID_APPLY_NOW))) {
        defaults->SetLabel("Defaults");
        defaults->Enable();
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnHelp(); }, ID_SHEET_HELP);
    return true;
}

void CTBarPropsSheet::OnApplyNow()
{
    // The car page derives from the train page, so this cast accepts both and ResetToDefaults
    // picks the right one.
    auto* page = dynamic_cast<CTBarPropsPage*>(GetActivePage());
    if (!page)
        return;
    page->ResetToDefaults();
    Refresh();
}

void CTBarPropsSheet::OnHelp()
{
    GetViewServices().ShowHelpTopic(GetActiveIndex() > 0 ? CCarBar::kHelpTopic : kTrainBarHelpTopic);
}

int RunBarSettingsSheet(int firstPage)
{
    CTBarPropsSheet sheet(kBarSettingsTitle, nullptr, firstPage);
    return sheet.DoModal();
}
