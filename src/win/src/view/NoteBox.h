// The note box: a note window that scripts fill with the NOTEBOX statement.
// A click closes it, a drag moves it, an Escape key press closes it, and
// with automatic hiding it closes itself after some seconds. Its look and
// settings live in the preferences only, never in a layout.
#pragma once

#include <memory>

#include "view/NoteWnd.h"

class wxTimer;

class NoteBoxWnd : public NoteWndEx {
public:
    // The auto-hide timer's id.
    static constexpr int kTimerId = 3;
    // Seconds when auto-hide is first switched on.
    static constexpr int kDefaultSeconds = 10;

    NoteBoxWnd();
    ~NoteBoxWnd() override;

    bool HasAutoHide() const override { return true; }
    // Shows and redraws; with startTimer and auto-hide on, the timer starts.
    void Show(bool startTimer) override;
    void Hide() override;
    bool IsAutoHide() const override { return m_autoHideSeconds > 0; }
    bool Create(wxWindow* parent) override;
    CRect GetSavedRect() const override;
    void SaveRect(const CRect& r) override;
    bool IsAutoFit() const override;
    void SetAutoFit(bool on) override;

    // The style to setting NoteBoxStyle, auto-hide and frame to NoteBoxParams.
    void SaveSettings();
    // Above 0: closes after that many seconds; 0 or below: stays, a
    // negative value remembering the seconds.
    int GetAutoHideSeconds() const { return m_autoHideSeconds; }
    int GetTimerId() const { return m_timerId; }

    void OnLButtonDown(const wxPoint& client, const wxPoint& screen) override;
    void OnLButtonUp(const wxPoint& screen) override;
    void OnRButtonDown(const wxPoint& screen) override;
    // Only an Escape key press closes the box.
    bool PreTranslateKey(int virtualKey) override;
    void OnCommand(int id) override;
    void OnTimer() override;

private:
    void StartTimer();
    void KillTimer();

    int m_timerId = -1;
    int m_autoHideSeconds = kDefaultSeconds;
    std::unique_ptr<wxTimer> m_timer;
};
