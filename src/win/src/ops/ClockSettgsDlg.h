// The "Clock" dialog: the layout's fast clock (its reset time and speed)
// and the clock pane's look (digital or analog face, 24-hour read-out, font
// size). Most changes take effect at once; Start, Stop and Reset run the
// layout's clock commands while the dialog is open. Cancel puts the clock
// back as it was when the dialog opened, but keeps the display settings.
#pragma once

#include "CString.h"
#include "kit/CommandIds.h"
#include "kit/FontableDialog.h"
#include "track/RRClock.h"

class ClockBar;

class ClockSettgsDlg : public CPositionedDialog {
public:
    enum : int {
        IDD = 279,
        // The layout's clock commands; their buttons carry the shifted
        // ids that windows allow (UiIdForCommand).
        ID_CLOCK_START = 32869,
        ID_CLOCK_STOP = 32870,
        ID_CLOCK_RESET = 32871,
        IDC_START = UiIdForCommand(ID_CLOCK_START),
        IDC_STOP = UiIdForCommand(ID_CLOCK_STOP),
        IDC_RESET = UiIdForCommand(ID_CLOCK_RESET),
        IDC_HELP = 9,
        IDC_START_TIME = 1093,
        IDC_START_SPIN = 1094,
        IDC_SPEED = 1097,
        IDC_SPEED_SPIN = 1098,
        IDC_DIGITAL = 1335,
        IDC_24HOUR = 1336,
        IDC_FONT_SIZE = 1600,
        IDC_FONT_SPIN = 1693,
    };
    static constexpr int kHelpTopic = 29;
    static constexpr int kHalfHourSeconds = 1800;

    // The clock is borrowed; bar, when given, is the pane redrawn after
    // each change.
    ClockSettgsDlg(RRClock& clock, wxWindow* parent, ClockBar* bar = nullptr);

    CString GetPositionKey() const override { return "ClockSettings_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;

    // The members from the clock and the settings.
    void ReadSettings();
    // The controls into the clock and the settings. An unreadable start
    // time keeps the clock's reset time and tells the user; false then.
    bool ApplySettings();
    void UpdateButtons();
    // One click of the start-time spin: up adds half an hour, down takes
    // it off; the text is only shown, not applied.
    void StepStartTime(bool up);

    const CString& GetStartTimeText() const { return m_startTime; }

private:
    void OnClockButton(int id);
    void OnSpeedEdited();
    void OnFontSizeEdited();
    void RedrawClockBar(bool newFonts);

    RRClock& m_clock;
    RRClock m_saved; // the clock as it was when the dialog opened
    ClockBar* m_bar;
    CString m_startTime;
    CString m_reportedTime; // the unreadable start time last told of
    bool m_reported = false;
    int m_speed = RRClock::kDefaultMultiplier;
    int m_digital = 0;
    int m_24hour = 0;
    int m_fontSize = 0;
    bool m_ready = false; // the controls exist and show the members
};
