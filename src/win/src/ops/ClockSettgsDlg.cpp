/*
 * Edits the layout's clock and the clock pane's settings while the dialog is open. The controls
 * and members are exchanged through DoDataExchange; ApplySettings then writes the members to the
 * clock and the settings and redraws the pane. Check boxes, the speed text, Start, Reset and OK go
 * through ApplySettings, while a font size edit stores only that setting. The edit handlers do
 * nothing until OnInitDialog has set m_ready.
 */
#include "ops/ClockSettgsDlg.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "MessageBox.h"
#include "doc/DocCommands.h"
#include "foundation/Settings.h"
#include "kit/ArrowSpin.h"
#include "panels/ClockBar.h"
#include "view/ViewServices.h"

namespace {

// The number the text starts with; fallback when it starts with none.
int ClockDlgNumberOr(const CString& text, int fallback)
{
    // "12x" gives 12; "x" and an empty text leave end at s and give the fallback.
    const char* s = text.c_str();
    char* end = nullptr;
    const long value = std::strtol(s, &end, 10);
    if (end == s || value < INT32_MIN || value > INT32_MAX)
        return fallback;
    return static_cast<int>(value);
}

} // namespace

ClockSettgsDlg::ClockSettgsDlg(RRClock& clock, wxWindow* parent, ClockBar* bar)
    : CPositionedDialog(IDD, parent), m_clock(clock), m_saved(clock), m_bar(bar)
{
    ReadSettings();
}

void ClockSettgsDlg::ReadSettings()
{
    // The start time comes from the clock class's default, not from this clock's present time; the
    // speed is the clock's own.
    m_startTime = FormatClockTime(RRClock::GetDefaultTime());
    m_speed = m_clock.GetMultiplier();
    const Settings& settings = GetSettings();
    m_digital = settings[SettingNo::ClockDigital].value == "1" ? 1 : 0;
    m_24hour = settings[SettingNo::Clock24Hour].value == "1" ? 1 : 0;
    m_fontSize = ClockDlgNumberOr(settings[SettingNo::ClockFontSize].value, 0);
}

void ClockSettgsDlg::DoDataExchange(CDataExchange& dx)
{
    // The numbers go through texts: a half-typed number is no error here.
    CString speed, fontSize;
    if (!dx.m_bSaveAndValidate) {
        speed.Format("%d", m_speed);
        fontSize.Format("%d", m_fontSize);
    }
    DDX_Text(dx, IDC_START_TIME, m_startTime);
    DDX_Text(dx, IDC_SPEED, speed);
    DDX_Check(dx, IDC_DIGITAL, m_digital);
    DDX_Check(dx, IDC_24HOUR, m_24hour);
    DDX_Text(dx, IDC_FONT_SIZE, fontSize);
    if (dx.m_bSaveAndValidate) {
        // The old member is the fallback, so emptying the speed box at speed 5 leaves m_speed at
        // 5.
        m_speed = ClockDlgNumberOr(speed, m_speed);
        m_fontSize = ClockDlgNumberOr(fontSize, m_fontSize);
    }
}

bool ClockSettgsDlg::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();
    // Values are clamped for the spin only: a font size of 0 stays 0 in m_fontSize while its spin
    // starts at 1.
    const auto setRange = [this](int id, int low, int high, int value) {
        if (auto* spin = GetDlgItemAs<CArrowSpin>(id)) {
            spin->SetRange(low, high);
            spin->SetValue(value);
        }
    };
    // The start-time spin only steps: it rests in the middle of its range.
    setRange(IDC_START_SPIN, 0, 48, 24);
    setRange(IDC_SPEED_SPIN, 1, 100, std::clamp(m_speed, 1, 100));
    setRange(IDC_FONT_SPIN, 1, 64, std::clamp(m_fontSize, 1, 64));

    Bind(wxEVT_SPIN_UP, [this](wxSpinEvent&) { StepStartTime(true); }, IDC_START_SPIN);
    Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent&) { StepStartTime(false); }, IDC_START_SPIN);
    const auto writeBuddy = [this](int buddy) {
        return [this, buddy](wxSpinEvent& event) { SetDlgItemInt(buddy, event.GetPosition()); };
    };
    Bind(wxEVT_SPIN, writeBuddy(IDC_SPEED), IDC_SPEED_SPIN);
    Bind(wxEVT_SPIN, writeBuddy(IDC_FONT_SIZE), IDC_FONT_SPIN);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnSpeedEdited(); }, IDC_SPEED);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnFontSizeEdited(); }, IDC_FONT_SIZE);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplySettings(); UpdateButtons(); }, IDC_DIGITAL);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplySettings(); }, IDC_24HOUR);
    for (const int id : {IDC_START, IDC_STOP, IDC_RESET})
        Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { OnClockButton(id); }, id);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetViewServices().ShowHelpTopic(kHelpTopic); }, IDC_HELP);
    // Set once the controls are filled and bound, so that text events from the set-up can't write
    // half-shown values to the clock.
    m_ready = true;
    UpdateButtons();
    return true;
}

void ClockSettgsDlg::UpdateButtons()
{
    EnableDlgItem(IDC_START, !m_clock.IsRunning());
    EnableDlgItem(IDC_STOP, m_clock.IsRunning());
    EnableDlgItem(IDC_24HOUR, m_digital == 1);
}

// An unreadable start time skips only its own step: the speed, the display settings and the redraw
// still go through, and the result tells OnOK whether it may close.
bool ClockSettgsDlg::ApplySettings()
{
    if (!m_ready)
        return true;
    UpdateData(true);
    CTime start;
    CString error;
    const bool timeRead = ParseClockTime(m_startTime, start, &error);
    if (timeRead)
        RRClock::SaveDefaultTime(start);
    // A speed of 0 or less, as can occur while typing, never reaches the clock, which keeps its
    // last multiplier.
    if (m_speed >= 1)
        m_clock.SetMultiplier(m_speed);
    Settings& settings = GetSettings();
    settings[SettingNo::ClockDigital].value = m_digital == 1 ? "1" : "0";
    settings[SettingNo::Clock24Hour].value = m_24hour == 1 ? "1" : "0";
    settings.SetInt(SettingNo::ClockFontSize, m_fontSize);
    RedrawClockBar(false);
    // Told once per unreadable text, not again on each later change.
    if (!timeRead && (!m_reported || m_startTime != m_reportedTime)) {
        // Remembered before the message box opens, because the box handles events while it is up
        // and a change arriving then would report the same text again.
        m_reported = true;
        m_reportedTime = m_startTime;
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
    return timeRead;
}

void ClockSettgsDlg::StepStartTime(bool up)
{
    UpdateData(true);
    CTime time;
    if (!ParseClockTime(m_startTime, time))
        return;
    // 1800 seconds either way, so 8:00 becomes 8:30 or 7:30. The new text takes effect with the
    // next ApplySettings, for example on Start, Reset or OK.
    time = CTime(time.GetTime() + (up ? kHalfHourSeconds : -kHalfHourSeconds));
    m_startTime = FormatClockTime(time);
    SetDlgItemText(IDC_START_TIME, m_startTime);
    // Back to the middle, so the spin doesn't run into 0 or 48 and stop stepping.
    if (auto* spin = GetDlgItemAs<CArrowSpin>(IDC_START_SPIN))
        spin->SetValue(24);
}

void ClockSettgsDlg::OnClockButton(int id)
{
    // Start and Reset work on the clock, so the typed values must be in it first. Stop needs none
    // of them. The result is ignored: the command is sent even when the start time can't be read.
    if (id != IDC_STOP)
        ApplySettings();
    SendMainCommand(CommandForUiId(id));
    // Read after the command, since it may have changed whether the clock runs.
    UpdateButtons();
}

void ClockSettgsDlg::OnSpeedEdited()
{
    if (!m_ready)
        return;
    // Must come before the spin is set, as it reads the typed number into m_speed. Typing 250
    // gives the clock 250 and rests the spin at 100.
    ApplySettings();
    UpdateButtons();
    // A typed number is where the arrows step on from.
    if (auto* spin = GetDlgItemAs<CArrowSpin>(IDC_SPEED_SPIN))
        spin->SetValue(std::clamp(m_speed, 1, 100));
}

void ClockSettgsDlg::OnFontSizeEdited()
{
    if (!m_ready)
        return;
    // Reads the controls without ApplySettings, so editing the font size neither parses the start
    // time nor reports it.
    UpdateData(true);
    GetSettings().SetInt(SettingNo::ClockFontSize, m_fontSize);
    RedrawClockBar(true);
    if (auto* spin = GetDlgItemAs<CArrowSpin>(IDC_FONT_SPIN))
        spin->SetValue(std::clamp(m_fontSize, 1, 64));
}

void ClockSettgsDlg::RedrawClockBar(bool newFonts)
{
    if (!m_bar)
        return;
    // A new font size is left wholly to the pane's own handler. Other changes drop its cache
    // before repainting, and Update paints at once instead of waiting for the next paint event.
    if (newFonts) {
        m_bar->OnClockSettingsChanged();
        return;
    }
    m_bar->ResetCache();
    m_bar->Refresh();
    m_bar->Update();
}

void ClockSettgsDlg::OnOK()
{
    // A start time that cannot be read keeps the dialog open to be mended.
    m_reported = false;
    // With m_reported cleared above, each press of OK tells of an unreadable time again, even one
    // already reported while editing.
    if (!ApplySettings())
        return;
    CPositionedDialog::OnOK();
}

void ClockSettgsDlg::OnCancel()
{
    // Changes reach the clock while the dialog is open, so cancelling has to assign the copy taken
    // in the constructor.
    m_clock = m_saved;
    CPositionedDialog::OnCancel();
}
