// The award for a finished switchlist (dialog 929): congratulations, the
// switchlist's number and cars delivered over a drawn background, the
// current award video played in a loop, and "New Switchlist", which asks
// the main window for the next switchlist. Closing and "New Switchlist"
// hide the window; its owner's end destroys it.
#pragma once

#include <wx/font.h>
#include <wx/timer.h>

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"

class CVidCtrl;
class CVidCacherEx;
class wxStaticText;

class CCarMonitorAwardDlg : public CPositionedDialog {
public:
    enum : int {
        IDD = 929,
        IDC_BACKGROUND = 1680,
        IDC_TEXT_BOX = 1681,
        IDC_TITLE = 1669,
        IDC_TEXT = 1235,
        IDC_VIDEO = 1670,
        ID_HIDE_VIDEO = 33646,
        ID_SHOW_VIDEO = 33647,
        ID_NEXT_SWITCHLIST_CMD = 33047,
        kPlayTimerId = 4,
        kPlayDelayMs = 20,
    };
    // The videos come from the cacher (the program's one by default).
    explicit CCarMonitorAwardDlg(wxWindow* parent, CVidCacherEx* cacher = nullptr);
    ~CCarMonitorAwardDlg() override;

    // Opens the award under the parent unless one is visible or the engine
    // holds awards back; the window opened, else null.
    static CCarMonitorAwardDlg* OpenAward(wxWindow* parent);
    // The program's award window; null when none.
    static CCarMonitorAwardDlg* GetOpen();
    // Hides the award window when there is one.
    static void HideOpen();

    CString GetPositionKey() const override { return "CarMonAward_Dialog"; }
    bool CreateWindow();
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

    // Starts (again) the video of the award.
    void OnPlayVideo();
    void FitVideoToControl();
    void StopVideo();
    void KillPlayTimer();
    // The video window shows or hides; the popup menu's two commands.
    void ShowVideo(bool show);
    // The right-click menu at the client point.
    void ShowVideoPopup(const wxPoint& at);

    const CString& GetAwardText() const { return m_awardText; }
    const CString& GetVideoPath() const { return m_videoPath; }
    CVidCtrl* GetVideoCtrl() const { return m_video; }
    bool IsPlayTimerRunning() const { return m_playTimer.IsRunning(); }
    // How often a video was started.
    int GetPlayCount() const { return m_plays; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPlayTimer(wxTimerEvent& event);
    void OnRightDown(wxMouseEvent& event);

    CVidCtrl* m_video = nullptr;
    CVidCacherEx* m_cacher;
    CDlgItemResizer m_resizer;
    wxFont m_titleFont;
    wxStaticText* m_titleCtrl = nullptr;
    wxStaticText* m_textCtrl = nullptr;
    CString m_videoPath;
    CString m_awardText;
    CString m_frameSizePath; // the video m_frameSize was read from
    CSize m_frameSize;
    int m_plays = 0;
    wxTimer m_playTimer;
};

// "You have successfully completed Switchlist %d.\nCars delivered = %d"
// for the active document's engine; empty without a document.
CString MakeAwardText();
