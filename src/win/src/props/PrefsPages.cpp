/*
 * Implements the pages of the preferences sheet, each a set of members between the settings and
 * the page's controls. Load fills the members from a Settings object, DoDataExchange moves them to
 * and from the controls, and Store writes them back. Many handlers act before OK: they read the
 * controls, then have the sheet apply or store its pages, or write a setting directly. The page
 * base keeps a flag, m_showing, that silences handlers while the program itself fills controls.
 * The unit settings are shared by several pages, so a change of unit has to read the fields in the
 * old unit first and show them again afterwards.
 */
#include "props/PrefsPages.h"

#include <algorithm>
#include <map>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/fontdlg.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "doc/DocCommands.h"
#include "doc/KZMDoc.h"
#include "foundation/FontText.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ColorButton.h"
#include "kit/CommandIds.h"
#include "kit/DataExchange.h"
#include "kit/ModalRun.h"
#include "kit/NumSpinCtrl.h"
#include "kit/WxText.h"
#include "props/PrefsSheet.h"
#include "props/ScnPropsSheet.h"
#include "props/ValueExchange.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "track/Tracks.h"
#include "trains/AarCodes.h"
#include "trains/CarMgrEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// Limits a value to low..high, both included: -3 in 1..100 gives 1, and 250 gives 100.
int PrefsClamp(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

int PrefsFlag(const Settings& s, int n)
{
    return s.GetBool(n) ? 1 : 0;
}

// Only 1 counts as on. The mixed state 2 of a three-state box is therefore stored as 0.
void PrefsSetFlag(Settings& s, int n, int on)
{
    s.SetInt(n, on == 1 ? 1 : 0);
}

// The frog numbers of the Track page's list, by index.
constexpr int kPrefsFrogNumbers[] = {1, 2, 3, 5, 7, 8, 10, 12};

// The main frame's tool bars whose text labels the Style page switches.
constexpr int kPrefsToolBars[] = {49393, 49395, 49397, 49398, 49403, 49404, 49401, 49406};

// The program's looks, named by how they look.
constexpr const char* kPrefsStyleNames[] = {
    "Plain grey, square edges",
    "Blue bars, rounded buttons",
    "Flat white, grey bars",
    "Blue gradient bars",
    "Pale ribbons in a colour scheme",
    "Light flat panels in a colour scheme",
    "Flat white, thin lines",
    "Flat white, coloured captions",
    "Flat light grey",
    "Sand gradient tabs",
    "Blue-grey gradient tabs",
    "Dark blue flat tabs",
    "Light grey flat, square tabs",
    "Blue-tinted flat, square tabs",
    "Pale blue flat, square tabs",
    "Tinted gradient, any hue",
    "Soft blue gradient, rounded",
    "Green-tinted gradient (the program's own)",
};
// Taken from the array, so a name added there extends the valid range of GetPrefsStyleName and the
// Style page's list.
constexpr int kPrefsStyleCount = static_cast<int>(std::size(kPrefsStyleNames));

// The font dialog over a font text; the chosen font keeps the text's
// height units and colour unless a colour is chosen too.
bool PrefsPickFont(wxWindow* parent, CString& fontText, bool withColor)
{
    // fontText is both the starting font and the result. It is written only after the dialog is
    // accepted, so a cancelled dialog returns false with the text unchanged.
    LOGFONT lf;
    COLORREF color = 0;
    ParseFontSpec(fontText, lf, color);
    const int height = std::abs(lf.lfHeight);
    // Heights of 30 and more are tenths of a point.
    const bool tenths = height >= 30;
    wxFontData data;
    data.EnableEffects(withColor);
    data.SetColour(wxColour(GetRValue(color), GetGValue(color), GetBValue(color)));
    // A stored height of 120 opens the dialog at 12 points, while a height of 10 is taken as 10.
    // The lower limit of 1 keeps a height of 0 from asking for an empty font.
    data.SetInitialFont(wxFont(wxFontInfo(std::max(1, tenths ? height / 10 : height))
                                   .FaceName(lf.lfFaceName)
                                   .Bold(lf.lfWeight >= FW_BOLD)
                                   .Italic(lf.lfItalic != 0)));
    wxFontDialog ask(parent, data);
    if (RunModal(ask) != wxID_OK)
        return false;
    const wxFont font = ask.GetFontData().GetChosenFont();
    if (withColor) {
        const wxColour c = ask.GetFontData().GetColour();
        color = RGB(c.Red(), c.Green(), c.Blue());
    }
    // Starting from the parsed font keeps the fields the dialog result does not set below.
    LOGFONT out = lf;
    const int size = font.GetPointSize() * (tenths ? 10 : 1);
    // The size goes back in the unit and with the sign it came in: with -120 stored, a choice of
    // 14 points becomes -140.
    out.lfHeight = lf.lfHeight < 0 ? -size : size;
    // Weights are reduced to two values here; anything lighter than bold is written as normal.
    out.lfWeight = font.GetWeight() >= wxFONTWEIGHT_BOLD ? FW_BOLD : FW_NORMAL;
    out.lfItalic = font.GetStyle() == wxFONTSTYLE_ITALIC ? 1 : 0;
    SetFontFaceName(out, font.GetFaceName().utf8_string().c_str());
    fontText = FormatFontSpec(out, color);
    return true;
}

int PrefsUnits()
{
    return GetSettings().GetInt(SettingNo::Units);
}

} // namespace

CString GetPrefsStyleName(int style)
{
    // An index outside the table gives an empty text. The loop that fills the Style page's list
    // relies on this to stop.
    return style >= 0 && style < kPrefsStyleCount ? CString(kPrefsStyleNames[style]) : CString();
}

// --- the page base

CPrefPage::CPrefPage(int templateId, const char* caption, char letter, int helpTopic)
    : CPropertyPage(templateId), m_letter(letter), m_helpTopic(helpTopic)
{
    SetCaption(caption);
}

// Null when the page has no sheet or sits in a sheet of another class, so callers test the result.
CGPrefsSheet* CPrefPage::PrefsSheet() const
{
    return dynamic_cast<CGPrefsSheet*>(GetSheet());
}

// Only asks the sheet to load again under this page's letter. Load fills members and not controls,
// so the overrides call ShowMembers and their enabling rules afterwards.
void CPrefPage::OnFactoryDefaults()
{
    if (CGPrefsSheet* sheet = PrefsSheet())
        sheet->LoadPages(m_letter, false);
}

// Setting a control can raise the same event as a user's edit. While m_showing is true the
// handlers hung on by OnControl and its relatives do nothing, so showing a value does not apply it
// again. Does nothing before the page has a window.
void CPrefPage::ShowMembers()
{
    if (!GetHandle())
        return;
    const bool was = m_showing;
    m_showing = true;
    UpdateData(false);
    // The earlier value is put back, not false, so a call made while another is still showing does
    // not open the handlers too soon.
    m_showing = was;
}

bool CPrefPage::OnSetActive()
{
    // Activating the page may show the members again, so the handlers are silenced here just as in
    // ShowMembers.
    const bool was = m_showing;
    m_showing = true;
    const bool ok = CPropertyPage::OnSetActive();
    m_showing = was;
    return ok;
}

// Shows the members that Load has filled. Pages with lists fill them before calling this, since an
// index can only be selected once its entry exists; they add their handlers after it.
bool CPrefPage::OnInitDialog()
{
    ShowMembers();
    return true;
}

void CPrefPage::ApplyNow()
{
    if (CGPrefsSheet* sheet = PrefsSheet())
        sheet->ApplyNow();
}

// Hangs a handler on a control, with the event picked by the control's class: check box, choice,
// text field, and a button click for the rest. An id that the page does not have is ignored. For a
// text field the handler runs on each change of the text, not when the field is left.
void CPrefPage::OnControl(int id, std::function<void()> handler)
{
    wxWindow* w = GetDlgItem(id);
    if (!w)
        return;
    auto run = [this, handler](wxCommandEvent&) {
        // Tested when the event arrives, not when the handler is hung on, so the one binding
        // serves both user edits and program changes.
        if (!m_showing)
            handler();
    };
    if (dynamic_cast<wxCheckBox*>(w))
        Bind(wxEVT_CHECKBOX, run, id);
    else if (dynamic_cast<wxChoice*>(w))
        Bind(wxEVT_CHOICE, run, id);
    else if (dynamic_cast<wxTextCtrl*>(w))
        Bind(wxEVT_TEXT, run, id);
    else
        Bind(wxEVT_BUTTON, run, id);
}

void CPrefPage::OnFocusLost(int id, std::function<void()> handler)
{
    if (wxWindow* w = GetDlgItem(id))
        w->Bind(wxEVT_KILL_FOCUS, [this, handler](wxFocusEvent& event) {
            // Lets the control do its own focus handling as well.
            event.Skip();
            // After the focus has moved, so a message box does not fight it;
            // not once the sheet has closed.
            CallAfter([this, handler] {
                if (!m_showing && IsShownOnScreen())
                    handler();
            });
        });
}

// Runs the handler after a step up or down of a spin button. The call is put off until the current
// event is finished, and the page is tested then, because it may have been hidden or begun showing
// members in the meantime.
void CPrefPage::OnSpinChange(int spinId, std::function<void()> handler)
{
    auto run = [this, handler](wxSpinEvent& event) {
        event.Skip();
        CallAfter([this, handler] {
            if (!m_showing && IsShownOnScreen())
                handler();
        });
    };
    Bind(wxEVT_SPIN_UP, run, spinId);
    Bind(wxEVT_SPIN_DOWN, run, spinId);
}

// Joins a spin button to its text field, for whole numbers in steps of 1. The range belongs to the
// spin button; pages that must hold typed values to a range clamp them in Store.
void CPrefPage::SetSpin(int spinId, int editId, int minimum, int maximum)
{
    auto* spin = GetDlgItemAs<CNumSpinCtrl>(spinId);
    auto* edit = GetDlgItemAs<wxTextCtrl>(editId);
    if (!spin || !edit)
        return;
    spin->SetDecimals(0);
    spin->SetBuddy(edit);
    spin->SetRangeAndStep(minimum, maximum, 1);
}

// A colour can change in two ways: the button reports it with ID_COLOR_CHANGED, or a click opens
// the chooser here. Both lead to the same afterChange.
void CPrefPage::OnColorButton(int id, std::function<void()> afterChange)
{
    // The ID_COLOR_CHANGED handler is bound once for the page, by the first button, and finds the
    // right action by the sender's id. The test must come before the map gets its entry, or the
    // handler would not be bound at all.
    if (m_colorHandlers.empty())
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            auto* w = dynamic_cast<wxWindow*>(event.GetEventObject());
            const auto at = w ? m_colorHandlers.find(w->GetId()) : m_colorHandlers.end();
            if (at == m_colorHandlers.end()) {
                // A colour event from a control that is not registered here is passed on to other
                // handlers.
                event.Skip();
                return;
            }
            at->second();
        }, ID_COLOR_CHANGED);
    m_colorHandlers[id] = afterChange;
    // A cancelled chooser returns false and afterChange is not called.
    Bind(wxEVT_BUTTON, [this, id, afterChange](wxCommandEvent&) {
        auto* button = GetDlgItemAs<CColorButton>(id);
        if (button && button->ChooseColor())
            afterChange();
    }, id);
}

// --- General

CPrefPageGeneral::CPrefPageGeneral() : CPrefPage(263, "General", 'G', 0) {}

void CPrefPageGeneral::Load(const Settings& s)
{
    const int units = s.GetInt(SettingNo::Units);
    // Units 0 and 3 are the metric ones; OnMetric pairs them with 1 and 2.
    metric = units == 0 || units == 3 ? 1 : 0;
    wheelZoom = PrefsFlag(s, SettingNo::MouseWheelZoom);
    viewDrag = PrefsFlag(s, SettingNo::AllowViewDrag);
    tiling = PrefsFlag(s, SettingNo::UseBackgrTiling);
    splash = PrefsFlag(s, SettingNo::ShowSplashScreen);
    openDlg = PrefsFlag(s, SettingNo::ShowOpenDlg);
    lastLayout = PrefsFlag(s, SettingNo::ShowLastLayout);
    checkUpdates = PrefsFlag(s, SettingNo::CheckForUpdates);
    newBlank = PrefsFlag(s, SettingNo::NewBlankLayout);
    autoSave = PrefsFlag(s, SettingNo::AutoSaveOn);
    const int minutes = s.GetInt(SettingNo::AutoSaveTime);
    // Zero or a negative time would lie below the spin button's range, so 1 minute is shown
    // instead.
    autoSaveMinutes = minutes > 0 ? minutes : 1;
    xpToolbars = s.GetInt(SettingNo::XPStyleToolbars);
}

// The metric box is not stored here, because OnMetric writes its two settings at the moment of the
// click.
void CPrefPageGeneral::Store(Settings& s)
{
    s.SetInt(SettingNo::AllowViewDrag, viewDrag);
    s.SetInt(SettingNo::MouseWheelZoom, wheelZoom);
    s.SetInt(SettingNo::XPStyleToolbars, xpToolbars);
    s.SetInt(SettingNo::ShowSplashScreen, splash);
    s.SetInt(SettingNo::ShowOpenDlg, openDlg);
    s.SetInt(SettingNo::ShowLastLayout, lastLayout);
    s.SetInt(SettingNo::NewBlankLayout, newBlank);
    s.SetInt(SettingNo::CheckForUpdates, checkUpdates);
    s.SetInt(SettingNo::AutoSaveTime, autoSaveMinutes);
    s.SetInt(SettingNo::AutoSaveOn, autoSave);
    s.SetInt(SettingNo::UseBackgrTiling, tiling);
}

void CPrefPageGeneral::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, 1070, metric);
    DDX_Check(dx, 1072, wheelZoom);
    DDX_Check(dx, 1069, viewDrag);
    DDX_Check(dx, 1076, tiling);
    DDX_Check(dx, 1098, splash);
    DDX_Check(dx, 1099, openDlg);
    DDX_Check(dx, 1056, lastLayout);
    DDX_Check(dx, 1101, checkUpdates);
    DDX_Check(dx, 1102, newBlank);
    DDX_Check(dx, 1335, autoSave);
    DDX_Text(dx, 1214, autoSaveMinutes);
}

bool CPrefPageGeneral::OnInitDialog()
{
    // The range is in place before the base call puts the stored minutes in the field.
    SetSpin(1215, 1214, 1, 120);
    CPrefPage::OnInitDialog();
    EnableAutoSave();
    OnControl(1335, [this] {
        UpdateData(true);
        EnableAutoSave();
    });
    OnControl(1069, [this] {
        if (::Layout* layout = CGPrefsSheet::ActiveLayout())
            layout->GetTrains().DiscardTopImages(false);
        ApplyNow();
    });
    OnControl(1070, [this] { OnMetric(); });
    return true;
}

// Reads the box itself and not autoSave, so it gives the right answer whether or not the members
// have been read.
void CPrefPageGeneral::EnableAutoSave()
{
    const bool on = IsDlgButtonChecked(1335) == 1;
    EnableDlgItem(1214, on);
    EnableDlgItem(1215, on);
}

void CPrefPageGeneral::OnMetric()
{
    UpdateData(true);
    Settings& s = GetSettings();
    int units = s.GetInt(SettingNo::Units);
    // Swaps a unit for its partner in the other system, 2 with 3 and 1 with 0, and leaves a unit
    // already in the wanted system alone. Ticking the box with unit 2 gives 3; clearing it again
    // gives 2.
    if (metric)
        units = units == 2 ? 3 : units == 1 ? 0 : units;
    else
        units = units == 3 ? 2 : units == 0 ? 1 : units;
    s.SetInt(SettingNo::Units, units);
    const int speedUnit = metric ? 1 : 0;
    // The Operation page holds its speeds in its own shown unit and converts by that unit in
    // Store. Its numbers have to be converted together with the setting, or the same figure would
    // be stored as a different speed.
    if (CGPrefsSheet* sheet = PrefsSheet())
        sheet->Operation().ConvertSpeeds(speedUnit);
    s.SetInt(SettingNo::SpeedUnits, speedUnit);
    ShowMembers();
    ApplyNow();
}

// --- Operation

CPrefPageOpern::CPrefPageOpern() : CPrefPage(260, "Operation", 'O', 1) {}

void CPrefPageOpern::Load(const Settings& s)
{
    maxSpeed = s.GetInt(SettingNo::MaxMPH);
    couplingSpeed = s.GetInt(SettingNo::CouplingSpeed);
    speedUnit = s.GetInt(SettingNo::SpeedUnits) == 1 ? 1 : 0;
    // The settings keep speeds in unit 0. For unit 1 the members hold the converted numbers, and
    // Store converts them back.
    if (speedUnit == 1) {
        maxSpeed = MultiplyByUnitFactor(maxSpeed);
        couplingSpeed = MultiplyByUnitFactor(couplingSpeed);
    }
    collisions = s.GetInt(SettingNo::OpMode);
    severity = s.GetInt(SettingNo::CrashSeverity);
    accel = s.GetInt(SettingNo::AccelFactor);
    shiftUncouple = PrefsFlag(s, SettingNo::DblClickToUncouple);
    trainDrag = PrefsFlag(s, SettingNo::AllowTrainDrag);
    // One setting holds both fields: a duration of 0 means the box is off. The seconds field then
    // shows 1, so that ticking the box starts from a usable value.
    const int seconds = s.GetInt(SettingNo::CarXDurationSecs);
    hideX = seconds > 0 ? 1 : 0;
    hideSeconds = seconds > 0 ? seconds : 1;
}

void CPrefPageOpern::Store(Settings& s)
{
    // The limits apply to the speeds as shown, before any conversion. A typed 2 becomes 5 in
    // either unit, and the corrected number stays in the member.
    maxSpeed = PrefsClamp(maxSpeed, 5, 999);
    couplingSpeed = PrefsClamp(couplingSpeed, 1, 999);
    // The conversion is done on copies, because the members must stay in the shown unit; a second
    // Store would otherwise divide them again.
    int maxMph = maxSpeed, couplingMph = couplingSpeed;
    if (speedUnit == 1) {
        maxMph = DivideByUnitFactor(maxMph);
        couplingMph = DivideByUnitFactor(couplingMph);
    }
    s.SetInt(SettingNo::MaxMPH, maxMph);
    s.SetInt(SettingNo::CouplingSpeed, couplingMph);
    s.SetInt(SettingNo::SpeedUnits, speedUnit);
    s.SetInt(SettingNo::OpMode, collisions);
    s.SetInt(SettingNo::CrashSeverity, PrefsClamp(severity, 1, 100));
    s.SetInt(SettingNo::AccelFactor, PrefsClamp(accel, 0, 20));
    s.SetInt(SettingNo::DblClickToUncouple, shiftUncouple);
    s.SetInt(SettingNo::AllowTrainDrag, trainDrag);
    // Folds the box and the seconds back into the one setting, with 0 for off.
    s.SetInt(SettingNo::CarXDurationSecs, hideX == 1 ? hideSeconds : 0);
}

// Changes the members to another speed unit. The General page and this page's own unit list both
// use it, and the early return keeps a repeated call from scaling the speeds twice.
void CPrefPageOpern::ConvertSpeeds(int unit)
{
    if (unit == speedUnit)
        return;
    if (unit == 1) {
        maxSpeed = MultiplyByUnitFactor(maxSpeed);
        couplingSpeed = MultiplyByUnitFactor(couplingSpeed);
    } else {
        maxSpeed = DivideByUnitFactor(maxSpeed);
        couplingSpeed = DivideByUnitFactor(couplingSpeed);
    }
    speedUnit = unit;
    // Shows the new numbers if the page has its window; if not, they appear when the page is first
    // opened.
    ShowMembers();
}

void CPrefPageOpern::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, 1068, maxSpeed);
    // The unit is the sheet's to change (ConvertSpeeds): only shown here.
    if (!dx.m_bSaveAndValidate)
        DDX_CBIndex(dx, 1078, speedUnit);
    DDX_Text(dx, 1071, couplingSpeed);
    DDX_CBIndex(dx, 1032, collisions);
    DDX_Text(dx, 1029, severity);
    DDX_Text(dx, 1072, accel);
    DDX_Check(dx, 1125, shiftUncouple);
    DDX_Check(dx, 1126, trainDrag);
    DDX_Check(dx, 1054, hideX);
    DDX_Text(dx, 1030, hideSeconds);
}

bool CPrefPageOpern::OnInitDialog()
{
    SetSpin(1079, 1068, 5, 999);
    SetSpin(1065, 1071, 1, 999);
    SetSpin(1063, 1029, 1, 100);
    SetSpin(1066, 1072, 0, 20);
    SetSpin(1064, 1030, 1, 10);
    CPrefPage::OnInitDialog();
    EnableRule();
    // These fields are applied when they are left and not at each key, so a half-typed speed is
    // not checked or stored.
    for (int id : {1068, 1071, 1072, 1029})
        OnFocusLost(id, [this] { ReadAndApply(); });
    OnControl(1032, [this] { ReadAndApply(); });
    OnControl(1054, [this] { ReadAndApply(); });
    OnControl(1078, [this] {
        // The choice is taken from the list before UpdateData, since the exchange does not read
        // the unit. No selection counts as unit 0.
        const int chosen = std::max(0, static_cast<int>(GetDlgItemAs<wxChoice>(1078)->GetSelection()));
        // Reads the typed speeds while speedUnit still names the old unit; ConvertSpeeds then
        // converts exactly those numbers. A field that does not read ends the change here.
        if (!UpdateData(true))
            return;
        ConvertSpeeds(chosen);
        ShowMembers();
        EnableRule();
        ApplyNow();
    });
    return true;
}

void CPrefPageOpern::OnFactoryDefaults()
{
    CPrefPage::OnFactoryDefaults();
    ShowMembers();
    EnableRule();
}

// Works from the members, so they must be read or loaded first. The severity is open only with
// collisions at 1, and the seconds only with their box ticked. The sheet can load a page that has
// no window yet, hence the test.
void CPrefPageOpern::EnableRule()
{
    if (!GetHandle())
        return;
    EnableDlgItem(1029, collisions == 1);
    EnableDlgItem(1063, collisions == 1);
    EnableDlgItem(1030, hideX == 1);
    EnableDlgItem(1064, hideX == 1);
}

// Nothing is enabled or applied when a field fails to read.
void CPrefPageOpern::ReadAndApply()
{
    if (!UpdateData(true))
        return;
    EnableRule();
    ApplyNow();
}

// --- Trains

CPrefPageTrains::CPrefPageTrains() : CPrefPage(286, "Trains", 'N', 2) {}

void CPrefPageTrains::Load(const Settings& s)
{
    labelFont = s[SettingNo::CarLabelFont].value;
    labelBack = s.GetColor(SettingNo::CarLabelsBkColor);
    idsOffMoving = PrefsFlag(s, SettingNo::CarIDsOffIfMoving);
    numericIds = PrefsFlag(s, SettingNo::CarIDsOnTops);
    // "UK" in any case selects entry 1 and any other text entry 0; Store writes "UK" or an empty
    // text.
    classNames = s[SettingNo::ForeignVersion].value.CompareNoCase("UK") == 0 ? 1 : 0;
    collection = s[SettingNo::DefaultCarColl].value;
    textLoadFont = s[SettingNo::TextLoadFont].value;
    // The colour is held apart from the font text so that its button can edit it. Store puts it
    // back into the text.
    textLoadColor = GetFontSpecColor(textLoadFont);
}

void CPrefPageTrains::Store(Settings& s)
{
    s[SettingNo::CarLabelFont].value = labelFont;
    s.SetColor(SettingNo::CarLabelsBkColor, labelBack);
    s.SetInt(SettingNo::CarIDsOffIfMoving, idsOffMoving);
    s.SetInt(SettingNo::CarIDsOnTops, numericIds);
    s[SettingNo::ForeignVersion].value = classNames == 1 ? "UK" : "";
    s[SettingNo::DefaultCarColl].value = collection;
    s[SettingNo::TextLoadFont].value = ReplaceFontSpecColor(textLoadFont, textLoadColor);
}

void CPrefPageTrains::DoDataExchange(CDataExchange& dx)
{
    DDX_ButtonColor(dx, 1286, textLoadColor);
    // The list is exchanged by name, since the setting keeps a name: m_collections has the same
    // order as the list and turns a position into a name.
    auto* list = GetDlgItemAs<wxChoice>(1203);
    if (list) {
        dx.PrepareCtrl(1203);
        if (dx.m_bSaveAndValidate) {
            const int at = list->GetSelection();
            // With nothing selected the collection keeps its name.
            if (at >= 0 && at < static_cast<int>(m_collections.size()))
                collection = m_collections[static_cast<size_t>(at)];
        } else {
            const auto found = std::find_if(m_collections.begin(), m_collections.end(),
                                            [this](const CString& n) { return n.CompareNoCase(collection) == 0; });
            // A name that is not in the list shows as no selection; the comparison ignores case.
            list->SetSelection(found == m_collections.end() ? wxNOT_FOUND
                                                            : static_cast<int>(found - m_collections.begin()));
        }
    }
    DDX_CBIndex(dx, 1401, classNames);
    DDX_ButtonColor(dx, 1285, labelBack);
    DDX_Check(dx, 1335, idsOffMoving);
    DDX_Check(dx, 1336, numericIds);
}

// Builds m_collections and the list in the same order, which DoDataExchange depends on. A current
// collection missing from the found names is added at the end, so it can be shown and is not lost
// on saving.
void CPrefPageTrains::FillCollections()
{
    m_collections.clear();
    ListCarCollectionNames(m_collections, false, false, false, false);
    if (!collection.IsEmpty() &&
        std::none_of(m_collections.begin(), m_collections.end(),
                     [this](const CString& n) { return n.CompareNoCase(collection) == 0; }))
        m_collections.push_back(collection);
    auto* list = GetDlgItemAs<wxChoice>(1203);
    if (!list)
        return;
    list->Clear();
    for (const CString& name : m_collections)
        list->Append(ToWx(name));
}

bool CPrefPageTrains::OnInitDialog()
{
    // Must come before the base call, which selects the current collection in the list.
    FillCollections();
    CPrefPage::OnInitDialog();
    ::Layout* layout = CGPrefsSheet::ActiveLayout();
    EnableDlgItem(1242, layout && layout->GetTrains().GetCount() > 0);
    OnControl(1244, [] { SendMainCommand(32936); });
    OnControl(1242, [this] { OnDeleteAllTrains(); });
    OnControl(1243, [this] { OnLabelFont(); });
    OnControl(1245, [this] { OnTextLoadFont(); });
    OnColorButton(1285, [this] {
        UpdateData(true);
        if (::Layout* l = CGPrefsSheet::ActiveLayout())
            l->GetTrains().DiscardLabelledTopImages();
        ApplyNow();
    });
    // The empty action still lets a click open the chooser. The new colour is picked up by the
    // next exchange and stored with the page.
    OnColorButton(1286, [] {});
    OnControl(1203, [this] { OnCollection(); });
    OnControl(1401, [this] { OnClassNames(); });
    return true;
}

// Deletes the trains from the document at once, so cancelling the sheet does not bring them back.
// Without a document or trains it ends before asking.
void CPrefPageTrains::OnDeleteAllTrains()
{
    CKZMDoc* doc = CGPrefsSheet::ActiveDoc();
    if (!doc)
        return;
    Trains& trains = doc->GetLayout().GetTrains();
    if (trains.GetCount() == 0)
        return;
    CString question;
    question.Format("This operation is not undoable.\n\nDo you really want to delete all %d trains from the "
                    "current layout?",
                    trains.GetCount());
    if (AppMessageBox(question, MB_YESNO | MB_DONT_ASK_AGAIN, 0, "DeleteAllTrains") == IDNO)
        return;
    // Panels and windows let go of each train before it is freed.
    for (int i = 0; i < trains.GetCount(); ++i)
        if (Train* train = trains.GetTrainAt(i))
            GetModelServices().OnTrainRemoving(*train);
    doc->GetLayout().DeleteAllTrains();
    // The deletion marks the document as changed and redraws the view; the button goes grey
    // because no trains remain.
    doc->Modify(true);
    SendMainCommand(ID_REFRESH);
    EnableDlgItem(1242, false);
}

// The page is read first so that edits in other fields survive the apply. A cancelled font dialog
// leaves everything as it was.
void CPrefPageTrains::OnLabelFont()
{
    UpdateData(true);
    if (!PrefsPickFont(this, labelFont, false))
        return;
    // The labelled images are discarded before the pages are applied, so they do not go on showing
    // the old font.
    if (::Layout* layout = CGPrefsSheet::ActiveLayout())
        layout->GetTrains().DiscardLabelledTopImages();
    ApplyNow();
    labelFontChanged = true;
}

void CPrefPageTrains::OnTextLoadFont()
{
    UpdateData(true);
    if (!PrefsPickFont(this, textLoadFont, false))
        return;
    // The font dialog keeps the colour found in the text, which may be older than the one on the
    // button. The button's colour is therefore written in again.
    textLoadFont = ReplaceFontSpecColor(textLoadFont, textLoadColor);
    ShowMembers();
}

// Acts on the open document at once. Without one, only the member changes, and Store writes it
// later as the default collection.
void CPrefPageTrains::OnCollection()
{
    UpdateData(true);
    CKZMDoc* doc = CGPrefsSheet::ActiveDoc();
    if (!doc)
        return;
    ::Layout& layout = doc->GetLayout();
    layout.SetDefCars(collection);
    // The resolving works on a copy, so the page keeps the name as chosen.
    CString name = collection;
    ResolveLayoutDefaultCollection(name, layout, nullptr, false);
    doc->TrainsChanged(true);
    collectionChanged = true;
}

void CPrefPageTrains::OnClassNames()
{
    UpdateData(true);
    // Written before the reload, so that the setting already holds the new choice when the codes
    // are read again.
    GetSettings()[SettingNo::ForeignVersion].value = classNames == 1 ? "UK" : "";
    if (AARTypesMgrEx* codes = GetAarTypesManager())
        codes->Reload();
}

// --- Sound

CPrefPageSound::CPrefPageSound() : CPrefPage(1552, "Sound", 'D', 82) {}

void CPrefPageSound::Load(const Settings& s)
{
    // The settings count the other way round from the page: a setting of 3 shows as level 7, and 0
    // as the highest level, 10. Store turns them back with the same subtraction.
    running = 10 - s.GetInt(SettingNo::VolumeChuff);
    horns = 10 - s.GetInt(SettingNo::VolumeHorn);
    layoutLevel = 10 - s.GetInt(SettingNo::VolumeLayout);
    runningOn = PrefsFlag(s, SettingNo::LocoSounds);
    layoutOn = PrefsFlag(s, SettingNo::OtherSounds);
}

void CPrefPageSound::Store(Settings& s)
{
    // A typed level outside the spin's range would make a gain the
    // player cannot take.
    s.SetInt(SettingNo::VolumeChuff, 10 - PrefsClamp(running, 0, 10));
    s.SetInt(SettingNo::VolumeHorn, 10 - PrefsClamp(horns, 0, 10));
    s.SetInt(SettingNo::VolumeLayout, 10 - PrefsClamp(layoutLevel, 0, 10));
    // The player gets the values read back from the settings, which are already clamped and
    // reversed.
    GetPrefsServices().SetSoundVolumes(s.GetInt(SettingNo::VolumeLayout), s.GetInt(SettingNo::VolumeHorn),
                                       s.GetInt(SettingNo::VolumeChuff));
    s.SetInt(SettingNo::OtherSounds, layoutOn);
    s.SetInt(SettingNo::LocoSounds, runningOn);
}

void CPrefPageSound::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, 1215, running);
    DDX_Text(dx, 1217, horns);
    DDX_Text(dx, 1219, layoutLevel);
    DDX_Check(dx, 1054, runningOn);
    DDX_Check(dx, 1053, layoutOn);
}

bool CPrefPageSound::OnInitDialog()
{
    SetSpin(1216, 1215, 0, 10);
    SetSpin(1218, 1217, 0, 10);
    SetSpin(1220, 1219, 0, 10);
    return CPrefPage::OnInitDialog();
}

// --- shared by the Track and Scenery pages

namespace {

// The units list shows setting Units; a choice there changes the setting at once.
void PrefsShowUnits(CDataExchange& dx, int id)
{
    // Only showing does anything here; a unit outside the list shows as no selection. When saving,
    // the setting is left alone, because the page's own handler writes it.
    auto* list = dynamic_cast<wxChoice*>(dx.PrepareCtrl(id));
    if (!dx.m_bSaveAndValidate && list) {
        const int units = PrefsUnits();
        list->SetSelection(units >= 0 && units < static_cast<int>(list->GetCount()) ? units : wxNOT_FOUND);
    }
}

// A length being typed is applied once it holds a number; an emptied or
// half-typed field waits for OK, which then checks it.
bool PrefsHoldsNumber(const CPropertyPage& page, int id)
{
    // One digit anywhere is enough: "12 ft" and "1/" pass, while "-", "." and an empty field do
    // not. It does not check that the text is a valid length.
    const CString text = page.GetDlgItemText(id);
    for (int i = 0; i < text.GetLength(); ++i)
        if (text.GetAt(i) >= '0' && text.GetAt(i) <= '9')
            return true;
    return false;
}

// Without an open layout, scale index 3 is used, the same as the default in NewLayoutParams.
int PrefsScaleIndex()
{
    const ::Layout* layout = CGPrefsSheet::ActiveLayout();
    return layout ? layout->GetScale() : 3;
}

} // namespace

// --- Track

CPrefPageTrack::CPrefPageTrack() : CPrefPage(394, "Track", 'T', 3)
{
    // The highlight choice is read here and not in Load, so loading the page again does not change
    // it. Thin is 0, a multiplier below 4 is 1, and 4 or more is 2.
    const Settings& s = GetSettings();
    if (!s.GetBool(SettingNo::DoThickHilites))
        highlight = 0;
    else
        highlight = s.GetInt(SettingNo::SelWidMultiplier) < 4 ? 1 : 2;
}

void CPrefPageTrack::Load(const Settings& s)
{
    autoCheck = PrefsFlag(s, SettingNo::AutoTrackCheck);
    snapAngle = PrefsFlag(s, SettingNo::SnapAngleEnable);
    snap4 = PrefsFlag(s, SettingNo::SnapAngle4);
    snap6 = PrefsFlag(s, SettingNo::SnapAngle6);
    snap90 = PrefsFlag(s, SettingNo::SnapAngle90);
    snapOther = PrefsFlag(s, SettingNo::SnapAngleOtherEnable);
    // The setting holds the frog number itself and the member its place in the list: 7 becomes
    // index 4. A number that is not in the list falls back to index 0.
    const int frog = s.GetInt(SettingNo::SnapAngleOther);
    const auto* at = std::find(std::begin(kPrefsFrogNumbers), std::end(kPrefsFrogNumbers), frog);
    frogIndex = at == std::end(kPrefsFrogNumbers) ? 0 : static_cast<int>(at - std::begin(kPrefsFrogNumbers));
    snapParallel = PrefsFlag(s, SettingNo::SnapParallelEnable);
    snapRadius = PrefsFlag(s, SettingNo::SnapRadiusEnable);
    snap1800 = PrefsFlag(s, SettingNo::SnapRadius18);
    snap2200 = PrefsFlag(s, SettingNo::SnapRadius22);
    snap2400 = PrefsFlag(s, SettingNo::SnapRadius24);
    snapRadiusOther = PrefsFlag(s, SettingNo::SnapRadiusOther);
    parallelDist = s.GetInt(SettingNo::SnapParallelDist);
    radius = s.GetInt(SettingNo::SnapRadiusValue);
    trackFont = s[SettingNo::TrackLabelFont].value;
    linkFont = s[SettingNo::LinkLabelFont].value;
}

void CPrefPageTrack::Store(Settings& s)
{
    PrefsSetFlag(s, SettingNo::AutoTrackCheck, autoCheck);
    PrefsSetFlag(s, SettingNo::SnapAngleEnable, snapAngle);
    PrefsSetFlag(s, SettingNo::SnapAngle4, snap4);
    PrefsSetFlag(s, SettingNo::SnapAngle6, snap6);
    PrefsSetFlag(s, SettingNo::SnapAngle90, snap90);
    PrefsSetFlag(s, SettingNo::SnapAngleOtherEnable, snapOther);
    // The clamp also covers an index of -1, which would read in front of the array; it is stored
    // as the first number, 1.
    s.SetInt(SettingNo::SnapAngleOther, kPrefsFrogNumbers[PrefsClamp(frogIndex, 0, 7)]);
    PrefsSetFlag(s, SettingNo::SnapParallelEnable, snapParallel);
    PrefsSetFlag(s, SettingNo::SnapRadiusEnable, snapRadius);
    PrefsSetFlag(s, SettingNo::SnapRadius18, snap1800);
    PrefsSetFlag(s, SettingNo::SnapRadius22, snap2200);
    PrefsSetFlag(s, SettingNo::SnapRadius24, snap2400);
    PrefsSetFlag(s, SettingNo::SnapRadiusOther, snapRadiusOther);
    s.SetDouble(SettingNo::SnapRadiusValue, radius);
    s.SetDouble(SettingNo::SnapParallelDist, parallelDist);
    s[SettingNo::TrackLabelFont].value = trackFont;
    s[SettingNo::LinkLabelFont].value = linkFont;
    s[SettingNo::DoThickHilites].value = highlight == 0 ? "0" : "1";
    // Writes multipliers 1, 2 and 4 for the three choices, which the constructor turns back into
    // 0, 1 and 2.
    s.SetInt(SettingNo::SelWidMultiplier, highlight == 0 ? 1 : highlight == 1 ? 2 : 4);
}

void CPrefPageTrack::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, 1401, labelKind);
    DDX_CBIndex(dx, 1031, highlight);
    DDX_Check(dx, 1067, autoCheck);
    DDX_Check(dx, 1071, snapAngle);
    DDX_Check(dx, 1068, snap4);
    DDX_Check(dx, 1069, snap6);
    DDX_Check(dx, 1070, snap90);
    DDX_Check(dx, 1081, snapOther);
    DDX_CBIndex(dx, 1203, frogIndex);
    DDX_Check(dx, 1074, snapParallel);
    DDX_Check(dx, 1078, snapRadius);
    DDX_Check(dx, 1072, snap1800);
    DDX_Check(dx, 1073, snap2200);
    DDX_Check(dx, 1080, snap2400);
    DDX_Check(dx, 1076, snapRadiusOther);
    // Lengths are members in layout units and text in the chosen unit, so both directions depend
    // on the Units setting of that moment.
    const int units = PrefsUnits();
    const ::Layout* layout = CGPrefsSheet::ActiveLayout();
    DDX_Length(dx, 1040, &parallelDist, layout, units, lengthsEdited, false);
    DDX_Length(dx, 1041, &radius, layout, units, lengthsEdited, false);
    if (dx.m_bSaveAndValidate) {
        // The typed lengths are now in the members, so the edited mark starts afresh with the next
        // key.
        lengthsEdited = false;
    } else {
        // The captions of the three fixed radii are written anew each time the members are shown,
        // so they follow a change of unit.
        const int scale = PrefsScaleIndex();
        SetDlgItemText(1259, FormatLengthText(1800, units, scale));
        SetDlgItemText(1261, FormatLengthText(2200, units, scale));
        SetDlgItemText(1262, FormatLengthText(2400, units, scale));
    }
    PrefsShowUnits(dx, 1030);
}

// Shows the font of the chosen label kind as a sample in that font, and puts its colour on the
// button. It is called after anything that can change labelKind or the two font texts.
void CPrefPageTrack::ShowFontText()
{
    auto* sample = GetDlgItemAs<wxStaticText>(1630);
    if (!sample)
        return;
    const CString& spec = SelectedFont();
    LOGFONT lf;
    COLORREF color = 0;
    ParseFontSpec(spec, lf, color);
    const int height = std::abs(lf.lfHeight);
    // Uses the rule of PrefsPickFont, where heights of 30 and more are tenths: 120 gives 12
    // points. Sizes under 6 are drawn at 6 so the sample stays readable.
    sample->SetFont(wxFont(wxFontInfo(std::max(6, height >= 30 ? height / 10 : height))
                               .FaceName(lf.lfFaceName)
                               .Bold(lf.lfWeight >= FW_BOLD)
                               .Italic(lf.lfItalic != 0)));
    sample->SetForegroundColour(wxColour(GetRValue(color), GetGValue(color), GetBValue(color)));
    sample->SetLabel(ToWx(GetFontDisplayText(spec)));
    if (auto* button = GetDlgItemAs<CColorButton>(1242))
        button->SetColor(FontSpecToColor(spec));
    Refresh();
}

bool CPrefPageTrack::OnInitDialog()
{
    if (::Layout* layout = CGPrefsSheet::ActiveLayout())
        SetDlgItemText(1260, layout->GetScaleNameText());
    // The units have to be in the list before the base call shows the current one.
    if (auto* units = GetDlgItemAs<wxChoice>(1030))
        FillUnitsCombo(units);
    labelKind = 0;
    CPrefPage::OnInitDialog();
    ShowFontText();
    OnControl(1401, [this] {
        // Reads labelKind first, because SelectedFont and so the sample depend on it.
        UpdateData(true);
        ShowFontText();
        ShowMembers();
    });
    OnControl(1631, [this] { OnFont(); });
    OnColorButton(1242, [this] {
        auto* button = GetDlgItemAs<CColorButton>(1242);
        // Only the colour part of the selected font's text is replaced; the other label kind keeps
        // its own colour.
        SelectedFont() = ReplaceFontSpecColor(SelectedFont(), button->GetColor());
        labelFontChanged = true;
        ShowFontText();
        ApplyWithLabelFont();
    });
    OnControl(1030, [this] { OnUnits(); });
    for (int id : {1040, 1041})
        OnControl(id, [this, id] {
            // Each change marks the lengths as edited, even when the text holds no digit yet and
            // nothing is applied.
            lengthsEdited = true;
            if (PrefsHoldsNumber(*this, id))
                ApplyWithLabelFont();
        });
    return true;
}

void CPrefPageTrack::OnFont()
{
    UpdateData(true);
    // The dialog works on a copy, and the page's font text is replaced only when a font was
    // accepted.
    CString spec = SelectedFont();
    if (PrefsPickFont(this, spec, true)) {
        SelectedFont() = spec;
        labelFontChanged = true;
        ShowMembers();
        ShowFontText();
    }
    ApplyWithLabelFont();
}

// Stores the pages, drops the layout's font for the chosen label kind and redraws. The storing
// comes first, so that a font made anew finds the new text in the settings. If a field does not
// read, nothing is stored.
void CPrefPageTrack::ApplyWithLabelFont()
{
    CGPrefsSheet* sheet = PrefsSheet();
    if (!sheet || !UpdateData(true))
        return;
    sheet->StorePages();
    if (::Layout* layout = CGPrefsSheet::ActiveLayout())
        layout->GetTracks().DeleteLabelFont(labelKind == 1);
    SendMainCommand(ID_REFRESH);
}

void CPrefPageTrack::OnUnits()
{
    auto* list = GetDlgItemAs<wxChoice>(1030);
    // Reads the length fields while the old unit is still set. If the setting changed first, a
    // typed 10 would be taken as 10 of the new unit.
    if (!list || !UpdateData(true))
        return;
    GetSettings().SetInt(SettingNo::Units, list->GetSelection());
    // Writes the same lengths again as text in the new unit.
    ShowMembers();
    ApplyNow();
}

void CPrefPageTrack::OnFactoryDefaults()
{
    // The base call only reloads the members. The sample and controls are then shown before
    // ApplyWithLabelFont, which reads the controls back and would otherwise pick up the old
    // values.
    CPrefPage::OnFactoryDefaults();
    ShowFontText();
    ShowMembers();
    labelFontChanged = true;
    ApplyWithLabelFont();
}

// --- Switches

CPrefPageSwitches::CPrefPageSwitches() : CPrefPage(258, "Switches", 'S', 4) {}

void CPrefPageSwitches::Load(const Settings& s)
{
    openLights = PrefsFlag(s, SettingNo::ShowOpenTracks);
    closedLights = PrefsFlag(s, SettingNo::ShowClosedTracks);
    barrel = PrefsFlag(s, SettingNo::BarrelThruMode);
    autoThrow = PrefsFlag(s, SettingNo::AutoOpenMode);
    randomThrow = PrefsFlag(s, SettingNo::RandomSwitch);
    autoFollow = PrefsFlag(s, SettingNo::AutoFollowJxns);
    openColor = s.GetColor(SettingNo::OpenJxnColor);
    closedColor = s.GetColor(SettingNo::ClosedJxnColor);
    hiliteColor = s.GetColor(SettingNo::JxnHiliteColor);
    windowColor = s.GetColor(SettingNo::JxnWndColor);
    // These two members are 16 bits wide; DoDataExchange widens them to int for the text fields.
    lightSize = static_cast<int16_t>(s.GetInt(SettingNo::HiliteSize));
    distToFrog = static_cast<int16_t>(s.GetInt(SettingNo::DistFromSwitch));
    secsBetween = s.GetInt(SettingNo::SecsBetweenSwitches);
}

void CPrefPageSwitches::Store(Settings& s)
{
    s.SetInt(SettingNo::ShowOpenTracks, openLights);
    s.SetInt(SettingNo::ShowClosedTracks, closedLights);
    s.SetColor(SettingNo::OpenJxnColor, openColor);
    s.SetColor(SettingNo::ClosedJxnColor, closedColor);
    s.SetColor(SettingNo::JxnHiliteColor, hiliteColor);
    s.SetInt(SettingNo::HiliteSize, lightSize);
    s.SetInt(SettingNo::DistFromSwitch, distToFrog);
    s.SetInt(SettingNo::BarrelThruMode, barrel);
    s.SetInt(SettingNo::AutoOpenMode, autoThrow);
    s.SetInt(SettingNo::RandomSwitch, randomThrow);
    // The member is corrected too, so a typed 0 is both kept and stored as 1 second.
    secsBetween = PrefsClamp(secsBetween, 1, 600);
    s.SetInt(SettingNo::SecsBetweenSwitches, secsBetween);
    s.SetColor(SettingNo::JxnWndColor, windowColor);
    s.SetInt(SettingNo::AutoFollowJxns, autoFollow);
}

void CPrefPageSwitches::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, 1052, openLights);
    DDX_ButtonColor(dx, 1110, openColor);
    DDX_Check(dx, 1050, closedLights);
    DDX_ButtonColor(dx, 1111, closedColor);
    DDX_ButtonColor(dx, 1109, hiliteColor);
    // The fields are exchanged through int copies. The clamp comes before the narrowing, so a
    // typed 40000 becomes 32767 and does not wrap to a negative number.
    int dist = distToFrog, size = lightSize;
    DDX_Text(dx, 1113, dist);
    DDX_Text(dx, 1038, size);
    if (dx.m_bSaveAndValidate) {
        distToFrog = static_cast<int16_t>(PrefsClamp(dist, -32768, 32767));
        lightSize = static_cast<int16_t>(PrefsClamp(size, -32768, 32767));
    }
    DDX_Check(dx, 1074, barrel);
    DDX_Check(dx, 1055, autoThrow);
    DDX_Check(dx, 1054, randomThrow);
    DDX_Text(dx, 1037, secsBetween);
    DDX_ButtonColor(dx, 1115, windowColor);
    DDX_Check(dx, 1068, autoFollow);
}

bool CPrefPageSwitches::OnInitDialog()
{
    SetSpin(1114, 1113, 50, 400);
    SetSpin(1065, 1038, 10, 100);
    SetSpin(1064, 1037, 1, 600);
    CPrefPage::OnInitDialog();
    // One action serves the whole page: boxes apply on a click and colours on a change. Typed
    // numbers wait until the field is left.
    auto apply = [this] { ApplyNow(); };
    for (int id : {1052, 1050, 1074, 1055, 1054, 1068})
        OnControl(id, apply);
    for (int id : {1037, 1038, 1113})
        OnFocusLost(id, apply);
    // The spin buttons need their own hook, as a click on an arrow need not take the focus from
    // the field.
    for (int id : {1064, 1065, 1114})
        OnSpinChange(id, apply);
    for (int id : {1110, 1111, 1109, 1115})
        OnColorButton(id, apply);
    return true;
}

// --- Style

CPrefPageDisplay::CPrefPageDisplay() : CPrefPage(401, "Style", 'B', 45) {}

void CPrefPageDisplay::Load(const Settings& s)
{
    look.style = s.GetInt(SettingNo::FrameStyle);
    look.useXpLook = s[SettingNo::FrameUseXP05].value == "1" ? 1 : 0;
    // A negative scheme, meaning no selection, becomes the first one, and Store does the same.
    look.colorScheme = std::max(0, s.GetInt(SettingNo::FrameColor07));
    look.hue = s.GetInt(SettingNo::FrameHue);
    look.saturation = s.GetInt(SettingNo::FrameSaturation);
    layoutFill = s.GetColor(SettingNo::LayoutFillColor);
    windowFill = s.GetColor(SettingNo::WindowFillColor);
    toolbarSize = s.GetInt(SettingNo::TbarSize);
    dialogFontSize = s.GetInt(SettingNo::VLDlgFontSize);
    dynamicPos = PrefsFlag(s, SettingNo::TbarAuto);
    textLabels = PrefsFlag(s, SettingNo::TbarLabels);
}

void CPrefPageDisplay::Store(Settings& s)
{
    s.SetInt(SettingNo::FrameStyle, look.style);
    s.SetInt(SettingNo::FrameHue, look.hue);
    s.SetInt(SettingNo::FrameSaturation, look.saturation);
    s[SettingNo::FrameUseXP05].value = look.useXpLook == 1 ? "1" : "0";
    s.SetInt(SettingNo::FrameColor07, std::max(0, look.colorScheme));
    s.SetColor(SettingNo::LayoutFillColor, layoutFill);
    s.SetColor(SettingNo::WindowFillColor, windowFill);
    s.SetInt(SettingNo::TbarSize, toolbarSize);
    s.SetInt(SettingNo::VLDlgFontSize, dialogFontSize);
    PrefsSetFlag(s, SettingNo::TbarAuto, dynamicPos);
    PrefsSetFlag(s, SettingNo::TbarLabels, textLabels);
}

void CPrefPageDisplay::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, 1203, look.style);
    DDX_Check(dx, 1276, look.useXpLook);
    // The two sliders share one exchange through a pair of control id and member. A slider that
    // the page lacks is skipped.
    for (auto [id, value] : {std::pair<int, int*>{1274, &look.hue}, {1275, &look.saturation}})
        if (auto* slider = dynamic_cast<wxSlider*>(dx.PrepareCtrl(id))) {
            if (dx.m_bSaveAndValidate)
                *value = slider->GetValue();
            else
                slider->SetValue(*value);
        }
    DDX_CBIndex(dx, 1273, look.colorScheme);
    DDX_CBIndex(dx, 1402, dialogFontSize);
    DDX_ButtonColor(dx, 1242, layoutFill);
    DDX_ButtonColor(dx, 1243, windowFill);
    DDX_CBIndex(dx, 1401, toolbarSize);
    DDX_Check(dx, 1217, textLabels);
    DDX_Check(dx, 1335, dynamicPos);
}

// The entries depend on the style, and so does the meaning of an index: 1 is Silver for style 5
// and Black for the others. Clearing the list also loses the selection, so callers show the
// members again afterwards.
void CPrefPageDisplay::FillSchemes()
{
    auto* list = GetDlgItemAs<wxChoice>(1273);
    if (!list)
        return;
    list->Clear();
    const char* const office2010[] = {"Blue", "Silver", "Black"};
    const char* const others[] = {"Blue", "Black", "Aqua", "Silver"};
    if (look.style == 5)
        for (const char* name : office2010)
            list->Append(name);
    else
        for (const char* name : others)
            list->Append(name);
}

// Hue and saturation belong to styles 15 and 17, the scheme list to 4 and 5, and the box to style
// 3. It goes by look.style, which must be read or loaded before.
void CPrefPageDisplay::VisibilityRule()
{
    const bool tinted = look.style == 15 || look.style == 17;
    for (int id : {1274, 1275, 1283, 1284})
        ShowDlgItem(id, tinted);
    const bool schemes = look.style == 4 || look.style == 5;
    ShowDlgItem(1273, schemes);
    ShowDlgItem(1282, schemes);
    ShowDlgItem(1276, look.style == 3);
}

bool CPrefPageDisplay::OnInitDialog()
{
    const Settings& s = GetSettings();
    // The first values are kept beside the members, because these settings are written at each
    // change and OnCancel has to put them back.
    toolbarSize = m_firstToolbarSize = s.GetInt(SettingNo::TbarSize);
    dialogFontSize = m_firstDialogFont = s.GetInt(SettingNo::VLDlgFontSize);
    dynamicPos = m_firstDynamic = PrefsFlag(s, SettingNo::TbarAuto);
    m_labels.clear();
    int shown = 0;
    for (int id : kPrefsToolBars) {
        bool on = false;
        // A tool bar that does not report its label state is left out of the list and of the
        // count.
        if (GetPrefsServices().GetToolBarLabels(id, on)) {
            m_labels.emplace_back(id, on);
            shown += on ? 1 : 0;
        }
    }
    m_firstLabels = m_labels;
    // No bar with labels gives 0, all give 1, and a mixture gives 2, as with 3 of 8. If no bar
    // reported, the value from the settings stays.
    if (!m_labels.empty())
        textLabels = shown == 0 ? 0 : shown == static_cast<int>(m_labels.size()) ? 1 : 2;
    if (auto* list = GetDlgItemAs<wxChoice>(1203)) {
        list->Clear();
        for (int style = 0; !GetPrefsStyleName(style).IsEmpty(); ++style)
            list->Append(ToWx(GetPrefsStyleName(style)));
    }
    FillSchemes();
    CPrefPage::OnInitDialog();
    VisibilityRule();
    OnControl(1203, [this] { OnStyle(); });
    OnControl(1273, [this] { ApplyLook(); });
    OnControl(1276, [this] { ApplyLook(); });
    for (int id : {1274, 1275})
        if (wxWindow* slider = GetDlgItem(id))
            slider->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent& event) {
                event.Skip();
                ApplyLook();
            });
    OnControl(1402, [this] { OnDialogFont(); });
    OnControl(1401, [this] { OnToolbarSize(); });
    OnControl(1217, [this] { OnTextLabels(); });
    OnControl(1335, [this] { OnDynamic(); });
    OnColorButton(1242, [] {});
    OnColorButton(1243, [] {});
    return true;
}

// Previews the look through the services without writing it to the settings. It reads the controls
// first, so a caller that has changed look must call ShowMembers before this.
void CPrefPageDisplay::ApplyLook()
{
    UpdateData(true);
    // The preview gets a copy in which a missing scheme counts as the first; the member itself is
    // not altered.
    PrefsLook applied = look;
    applied.colorScheme = std::max(0, applied.colorScheme);
    GetPrefsServices().ApplyLook(applied);
    styleChanged = true;
}

void CPrefPageDisplay::ApplyLabelList()
{
    GetPrefsServices().SetToolBarLabels(m_labels);
}

void CPrefPageDisplay::OnStyle()
{
    UpdateData(true);
    if (look.style == 15 || look.style == 17) {
        // The tinted styles start from fixed values when chosen: hue 0 and saturation 50 for style
        // 15, hue 47 and saturation 68 for style 17.
        look.hue = look.style == 15 ? 0 : 47;
        look.saturation = look.style == 15 ? 50 : 68;
        look.useXpLook = 1;
        ShowMembers();
    }
    // An index from the previous style's list may mean another colour now, so the choice starts
    // again at the first scheme.
    look.colorScheme = 0;
    FillSchemes();
    // Selects the scheme in the refilled list. ApplyLook reads the controls back, and without this
    // step it would find no selection there.
    ShowMembers();
    VisibilityRule();
    ApplyLook();
}

void CPrefPageDisplay::OnDialogFont()
{
    UpdateData(true);
    Settings& s = GetSettings();
    const int before = s.GetInt(SettingNo::VLDlgFontSize);
    // The setting is changed before the message box opens, since that box is the preview of the
    // new size. Cancel puts back the size from before this choice, not the one from the opening of
    // the sheet.
    s.SetInt(SettingNo::VLDlgFontSize, dialogFontSize);
    if (AppMessageBox("Preview of selected font size.  Changes will not fully take effect until after "
                      "Preferences is dismissed.",
                      MB_OKCANCEL | MB_DONT_SHOW_AGAIN) == IDCANCEL) {
        dialogFontSize = before;
        s.SetInt(SettingNo::VLDlgFontSize, before);
        ShowMembers();
    }
}

// The size is written first and then applied to the tool bars at once; OnCancel can still undo it.
void CPrefPageDisplay::OnToolbarSize()
{
    UpdateData(true);
    GetSettings().SetInt(SettingNo::TbarSize, toolbarSize);
    toolbarsChanged = true;
    GetPrefsServices().ApplyToolbarSize();
}

void CPrefPageDisplay::OnTextLabels()
{
    // A click always ends in on or off, never mixed again.
    textLabels = textLabels != 1 ? 1 : 0;
    // The state is worked out from the member and put into the box, replacing what the click left
    // there: 2 and 0 lead to 1, and 1 leads to 0.
    ShowMembers();
    GetSettings().SetInt(SettingNo::TbarLabels, textLabels);
    toolbarsChanged = true;
    // All listed bars take the same state, which ends any mixture.
    for (auto& bar : m_labels)
        bar.second = textLabels == 1;
    ApplyLabelList();
}

void CPrefPageDisplay::OnDynamic()
{
    UpdateData(true);
    GetSettings().SetInt(SettingNo::TbarAuto, dynamicPos);
    toolbarsChanged = true;
    // The tool bars are refreshed only when the option is switched on; switching it off just
    // stores the setting.
    if (dynamicPos == 1)
        GetPrefsServices().RefreshToolBars();
}

// Takes back the changes the page has made outside its members. The controls are read first so
// that the comparisons with the first values use the current state.
void CPrefPageDisplay::OnCancel()
{
    UpdateData(true);
    Settings& s = GetSettings();
    PrefsServices& services = GetPrefsServices();
    if (styleChanged) {
        // ApplyLook writes no settings, so the look to return to is read from them.
        PrefsLook restored;
        restored.style = s.GetInt(SettingNo::FrameStyle);
        restored.useXpLook = s[SettingNo::FrameUseXP05].value == "1" ? 1 : 0;
        restored.colorScheme = s.GetInt(SettingNo::FrameColor07);
        restored.hue = s.GetInt(SettingNo::FrameHue);
        restored.saturation = s.GetInt(SettingNo::FrameSaturation);
        services.ApplyLook(restored);
    }
    // These settings were written at the time of the change, so the kept first values go back into
    // them. The tool bars have to be told about the size as well.
    if (toolbarSize != m_firstToolbarSize) {
        s.SetInt(SettingNo::TbarSize, m_firstToolbarSize);
        services.ApplyToolbarSize();
    }
    if (dialogFontSize != m_firstDialogFont)
        s.SetInt(SettingNo::VLDlgFontSize, m_firstDialogFont);
    if (dynamicPos != m_firstDynamic)
        PrefsSetFlag(s, SettingNo::TbarAuto, m_firstDynamic);
    // Gives each bar its own first state, which also restores a mixture.
    if (toolbarsChanged)
        services.SetToolBarLabels(m_firstLabels);
}

// The defaults take effect at once, not on OK. The label states are set here directly, because
// Load does not touch them.
void CPrefPageDisplay::OnFactoryDefaults()
{
    for (auto& bar : m_labels)
        bar.second = true;
    CPrefPage::OnFactoryDefaults();
    // The reloaded style may need the other scheme list, so the list is filled before the members
    // select an entry in it.
    FillSchemes();
    ShowMembers();
    VisibilityRule();
    ApplyLabelList();
    Settings& s = GetSettings();
    // Size and font are written before ApplyToolbarSize is called, so the settings already hold
    // the defaults by then.
    s.SetInt(SettingNo::TbarSize, toolbarSize);
    s.SetInt(SettingNo::VLDlgFontSize, dialogFontSize);
    PrefsServices& services = GetPrefsServices();
    services.ApplyToolbarSize();
    ApplyLook();
    // Marks both groups as changed, so that a later OnCancel restores the look and the labels.
    styleChanged = toolbarsChanged = true;
    services.RefreshToolBars();
    services.ResetToolBarLayout();
}

// --- Scenery

CPrefPageScenery::CPrefPageScenery() : CPrefPage(1523, "Scenery", 'C', 67) {}

void CPrefPageScenery::Load(const Settings& s)
{
    gridColor = s.GetColor(SettingNo::SceneryGridColor);
    gridSize = s.GetDouble(SettingNo::SceneryGridSize);
}

void CPrefPageScenery::Store(Settings& s)
{
    s.SetColor(SettingNo::SceneryGridColor, gridColor);
    s.SetDouble(SettingNo::SceneryGridSize, gridSize);
}

void CPrefPageScenery::DoDataExchange(CDataExchange& dx)
{
    DDX_ButtonColor(dx, 1242, gridColor);
    // The spacing is converted by the current unit and layout in both directions; the edited mark
    // is dropped once the text has been read.
    DDX_Length(dx, 1214, &gridSize, CGPrefsSheet::ActiveLayout(), PrefsUnits(), spacingEdited, false);
    if (dx.m_bSaveAndValidate)
        spacingEdited = false;
    PrefsShowUnits(dx, 1030);
}

bool CPrefPageScenery::OnInitDialog()
{
    // Filled before the base call, which shows the current unit.
    if (auto* units = GetDlgItemAs<wxChoice>(1030))
        FillUnitsCombo(units);
    CPrefPage::OnInitDialog();
    OnControl(1030, [this] {
        auto* list = GetDlgItemAs<wxChoice>(1030);
        // As on the Track page, the spacing is read in the old unit before the setting changes,
        // and then shown in the new one.
        if (!UpdateData(true))
            return;
        GetSettings().SetInt(SettingNo::Units, list->GetSelection());
        ShowMembers();
        ApplyNow();
    });
    OnColorButton(1242, [this] { StoreAndRefresh(); });
    OnControl(1214, [this] {
        // The mark is set for each change of the text, but only a text with a digit is stored and
        // drawn.
        spacingEdited = true;
        if (PrefsHoldsNumber(*this, 1214))
            StoreAndRefresh();
    });
    return true;
}

// Stores the pages and redraws the view, so the grid follows a change straight away. A field that
// does not read stops both.
void CPrefPageScenery::StoreAndRefresh()
{
    CGPrefsSheet* sheet = PrefsSheet();
    if (!sheet || !UpdateData(true))
        return;
    sheet->StorePages();
    SendMainCommand(ID_REFRESH);
}

void CPrefPageScenery::OnFactoryDefaults()
{
    CPrefPage::OnFactoryDefaults();
    // The defaults must be in the controls before StoreAndRefresh reads them back.
    ShowMembers();
    StoreAndRefresh();
}
