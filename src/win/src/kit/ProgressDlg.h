// The modeless progress window of long operations (downloads, imports,
// folder scans) with its Stop button, and RunWithProgress, which runs a
// piece of work unit by unit under one and stops when Stop is pressed.
//
// The window never closes itself: Stop (and Escape or the caption's close
// box) only sets the stop-requested flag, so the caller's pointer stays
// good until the caller destroys the window.
#pragma once

#include <functional>

#include "CString.h"
#include "kit/Dialog.h"

class wxGauge;

inline constexpr int IDD_PROGRESS = 380;
inline constexpr int IDC_PROGRESS_BAR = 1240;
inline constexpr int IDC_PROGRESS_MESSAGE = 1205;

class CProgressDlg : public CDialog {
public:
    CProgressDlg();

    // Makes and shows the window, modeless and without a parent. False
    // without the template.
    bool Create();

    // Stores the text and shows it in the message line.
    void SetMessage(const CString& text);
    const CString& GetMessage() const { return m_message; }
    // Changes the caption when the text differs from the stored one.
    void SetCaption(const CString& text);
    const CString& GetCaption() const { return m_caption; }

    // The bar the caller drives; null before Create.
    wxGauge* GetProgressCtrl() const;
    void SetRange(int maximum);
    void SetPos(int position);

    bool IsStopRequested() const { return m_stopRequested; }
    // What Stop does; the flag stays set.
    void RequestStop() { m_stopRequested = true; }

    // Moves the bar, lets waiting events run (a bounded number, so the
    // window repaints and Stop can be pressed) and answers false once a
    // stop has been requested.
    bool StepTo(int position);

    // Stop, Escape and the close box ask the owner to stop; the window stays.
    void OnCancel() override;
    void OnOK() override {}

private:
    CString m_message;
    CString m_caption;
    bool m_stopRequested = false;
};

// How a RunWithProgress ended.
enum class ProgressEnd {
    Completed, // every unit ran
    Stopped,   // the user pressed Stop; the units after it did not run
    Failed,    // a unit answered false without a stop request; the rest did not run
    NoWindow,  // the window could not be made; nothing ran
};

struct ProgressRun {
    CString caption = "Progress";
    CString message;
    int units = 0;
    // Other windows take no input during the run, so nothing can close or
    // change what the work is using while it waits for events.
    bool disableOtherWindows = true;
};

// One unit of work: the index (0 to units-1) and the window, whose message
// the unit may change and whose stop flag a long unit may read. False ends
// the run: Stopped when a stop was requested, else Failed.
using ProgressUnit = std::function<bool(int index, CProgressDlg& dialog)>;

// Shows a progress window over the units, runs them in order and closes
// the window. Before each unit the events waiting are handled and the stop
// flag read, so a press of Stop ends the run before the next unit starts.
ProgressEnd RunWithProgress(const ProgressRun& run, const ProgressUnit& unit);
