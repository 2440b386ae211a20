#include "kit/VidCtrl.h"

#include <filesystem>
#include <system_error>

#include <wx/mediactrl.h>

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

wxDEFINE_EVENT(VM_EVT_VIDEO_NOTIFY, wxCommandEvent);

namespace {

// What GStreamer finds in a file without playing it.
struct VideoProbe {
    bool opened = false;
    CSize size;
};

VideoProbe ProbeVideo(const CString& path)
{
    VideoProbe probe;
    if (path.IsEmpty() || !gst_init_check(nullptr, nullptr, nullptr))
        return probe;
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    // A broken file is given up after a few seconds rather than hanging the window.
    GstDiscoverer* discoverer = uri ? gst_discoverer_new(5 * GST_SECOND, &error) : nullptr;
    GstDiscovererInfo* info =
        discoverer ? gst_discoverer_discover_uri(discoverer, uri, &error) : nullptr;
    if (info && gst_discoverer_info_get_result(info) == GST_DISCOVERER_OK) {
        probe.opened = true;
        GList* videos = gst_discoverer_info_get_video_streams(info);
        if (videos) {
            auto* video = GST_DISCOVERER_VIDEO_INFO(videos->data);
            probe.size = CSize(static_cast<int>(gst_discoverer_video_info_get_width(video)),
                               static_cast<int>(gst_discoverer_video_info_get_height(video)));
        }
        gst_discoverer_stream_info_list_free(videos);
    }
    if (info)
        g_object_unref(info);
    if (discoverer)
        g_object_unref(discoverer);
    g_free(uri);
    g_clear_error(&error);
    return probe;
}

} // namespace

CVidCtrl::CVidCtrl() = default;

CVidCtrl::~CVidCtrl()
{
    DeletePlayer();
}

bool CVidCtrl::Create(wxWindow* parent, const wxRect& rect)
{
    if (!wxWindow::Create(parent, kControlId, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE,
                          "Video"))
        return false;
    Bind(wxEVT_SIZE, &CVidCtrl::OnSize, this);
    BindMouse(*this);
    Show();
    return true;
}

void CVidCtrl::BindMouse(wxWindow& window)
{
    for (const auto& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
          wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
        window.Bind(type, &CVidCtrl::PassMouse, this);
}

void CVidCtrl::PassMouse(wxMouseEvent& event)
{
    auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    wxWindow* below = GetParent();
    if (!source || !below)
        return;
    wxMouseEvent passed(event);
    passed.SetPosition(below->ScreenToClient(source->ClientToScreen(event.GetPosition())));
    passed.SetEventObject(below);
    passed.SetId(below->GetId());
    below->GetEventHandler()->ProcessEvent(passed);
}

void CVidCtrl::DeletePlayer()
{
    if (!m_player)
        return;
    if (IsPlaying())
        Stop();
    wxMediaCtrl* player = m_player;
    m_player = nullptr;
    m_state = PlayerState::NoGraph;
    // Its queued events go with it.
    player->Destroy();
}

void CVidCtrl::PlayFile(const CString& path)
{
    if (IsPlaying())
        Stop();
    DeletePlayer();
    std::error_code ec;
    if (path.IsEmpty() || !std::filesystem::is_regular_file(path.c_str(), ec))
        return;
    auto* player = new wxMediaCtrl;
    if (!player->Create(this, wxID_ANY, wxEmptyString, wxPoint(0, 0), GetClientSize(),
                        wxBORDER_NONE, wxMEDIABACKEND_GSTREAMER)) {
        delete player;
        return;
    }
    m_player = player;
    m_state = PlayerState::NoGraph;
    BindMouse(*player);
    player->Bind(wxEVT_MEDIA_FINISHED, &CVidCtrl::OnFinished, this);
    player->Bind(wxEVT_MEDIA_STOP, &CVidCtrl::OnPlayerStopped, this);
    // Opening first, as the player builds its graph, tells a file it cannot
    // play before anything is shown.
    if (!ProbeVideo(path).opened || !player->Load(wxString::FromUTF8(path.c_str())))
        return;
    Refresh(false);
    player->SetSize(GetClientSize());
    // The player opens the file in the background and starts once it has.
    player->Bind(wxEVT_MEDIA_LOADED, [this](wxMediaEvent&) {
        if (m_player && m_state == PlayerState::Running)
            m_player->Play();
    });
    m_state = PlayerState::Running;
}

int CVidCtrl::Stop()
{
    if (!m_player)
        return 0;
    if (m_state != PlayerState::Running && m_state != PlayerState::Paused)
        return VFW_E_WRONG_STATE;
    m_player->Stop();
    m_state = PlayerState::Stopped;
    return 0;
}

bool CVidCtrl::IsPlaying() const
{
    return m_player && m_state == PlayerState::Running;
}

void CVidCtrl::OnPlayerStopped(wxMediaEvent& /*event*/)
{
    // The player stops by itself at the end and after an error; an error
    // ends the video without telling the parent.
    if (m_state == PlayerState::Running)
        m_state = PlayerState::Stopped;
}

void CVidCtrl::OnFinished(wxMediaEvent& /*event*/)
{
    // Only the current player's events arrive: a deleted one takes its own along.
    Stop();
    m_state = PlayerState::Stopped;
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent ended(VM_EVT_VIDEO_NOTIFY, GetId());
        ended.SetEventObject(this);
        ended.SetInt(VideoComplete);
        parent->GetEventHandler()->ProcessEvent(ended);
    }
}

void CVidCtrl::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (m_player)
        m_player->SetSize(GetClientSize());
}

CSize GetVideoFrameSize(wxWindow* /*window*/, const CString& path)
{
    return ProbeVideo(path).size;
}
