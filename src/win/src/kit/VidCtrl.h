// A small child window that plays one video file at a time through the
// toolkit's media player (GStreamer) and tells its parent when the video
// has ended. Mouse input passes through it to the parent, the window below.
#pragma once

#include <wx/event.h>
#include <wx/window.h>

#include "CString.h"
#include "Geometry.h"

class wxMediaCtrl;
class wxMediaEvent;

// Sent (not posted) to the parent when a video ends; GetInt() is the
// reason (VideoComplete or VideoUserAbort).
wxDECLARE_EVENT(VM_EVT_VIDEO_NOTIFY, wxCommandEvent);

enum VideoEndCode : int { VideoComplete = 1, VideoUserAbort = 2, VideoErrorAbort = 3 };

// What Stop answers when the player neither runs nor pauses.
inline constexpr int VFW_E_WRONG_STATE = static_cast<int>(0x80040227u);

class CVidCtrl : public wxWindow {
public:
    static constexpr int kControlId = 8888;
    enum class PlayerState { NoGraph, Running, Paused, Stopped };

    // An empty control without a player.
    CVidCtrl();
    // A running video is stopped and the player deleted first.
    ~CVidCtrl() override;

    // The window "Video", child and visible, at the rectangle.
    virtual bool Create(wxWindow* parent, const wxRect& rect);

    // Stops and deletes the current player. Then, when the file exists, a
    // new player opens it and plays it over the whole client area; a file
    // that cannot be opened leaves a player that never runs. A missing
    // file leaves no player. No message either way.
    void PlayFile(const CString& path);
    // Stops a running or paused player: 0. Without a player 0; in any
    // other state VFW_E_WRONG_STATE, and nothing changes.
    int Stop();
    // A player exists and runs.
    bool IsPlaying() const;
    bool HasPlayer() const { return m_player != nullptr; }
    PlayerState GetPlayerState() const { return m_state; }
    // The player's window; null without a player.
    wxMediaCtrl* GetPlayerWindow() const { return m_player; }

private:
    void DeletePlayer();
    void OnFinished(wxMediaEvent& event);
    void OnPlayerStopped(wxMediaEvent& event);
    void OnSize(wxSizeEvent& event);
    // Hands a mouse event of this window or the player's to the parent.
    void PassMouse(wxMouseEvent& event);
    void BindMouse(wxWindow& window);

    wxMediaCtrl* m_player = nullptr; // a child window, deleted with DeletePlayer
    PlayerState m_state = PlayerState::NoGraph;
};

// The native frame size of a video file; 0 x 0 when it cannot be opened
// or holds no video. The window is not used: the size is read from the
// file without showing anything.
CSize GetVideoFrameSize(wxWindow* window, const CString& path);
