// The splash screen: a window without caption that shows the program's
// picture, name and version and a status line that start-up updates step
// by step. It hides itself four seconds after it was made, or at once on a
// key press or a mouse click, and as it hides it may open the start
// document (the most recent layout, the layout list). Hidden, it stays
// until the program ends, so late status texts still reach it.
#pragma once

#include <functional>

#include <wx/font.h>
#include <wx/timer.h>

#include "CString.h"
#include "kit/Dialog.h"

class CSplashScreen : public CDialog {
public:
    inline static constexpr int kTemplateId = 270;
    inline static constexpr int kCloseTimerId = 1;
    inline static constexpr int kCloseAfterMs = 4000;

    // No window yet: Create makes it.
    explicit CSplashScreen(wxWindow* parent);
    ~CSplashScreen() override;

    // Makes the window, centred on the screen, and starts the close timer;
    // it is shown by the caller.
    bool Create();

    // The status line becomes the text and is drawn at once.
    void SetStatusText(const CString& text);
    const CString& GetStatusText() const { return m_status; }
    // Stops the timer and hides the window; with openStartDocument the
    // most recent layout (setting ShowLastLayout) and then the layout list
    // (ShowOpenDlg) are opened through the main window.
    void Dismiss();
    bool IsCloseTimerRunning() const { return m_closeTimer.IsRunning(); }

    // Closing opens the start document.
    bool openStartDocument = true;
    // Where the start-document commands go; the main window by default.
    std::function<void(int commandId)> sendCommand;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnCloseTimer(wxTimerEvent& event);
    void OnUserInput(wxEvent& event);
    void OnPaint(wxPaintEvent& event);

    CString m_name;
    CString m_version;
    CString m_status = "Initializing...";
    wxFont m_nameFont;
    wxFont m_textFont;
    wxTimer m_closeTimer;
};

// The splash screen while it exists; null before and after.
extern CSplashScreen* theSplash;

// Start-up's steps: make and show it (false when it cannot be made), its
// status line, whether it opens the start document, and its end.
bool CreateSplashScreen();
void SetSplashScreenStatus(const CString& text);
void SetSplashOpensStartDocument(bool on);
void DeleteSplashScreen();
