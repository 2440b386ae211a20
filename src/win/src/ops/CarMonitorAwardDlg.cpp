/*
 * Announces a completed switchlist in a modeless window that repeats a video over a painted
 * landscape. OpenAward replaces a hidden older award and creates the new one; OnInitDialog puts
 * the player in place and starts a one-shot timer, which leads to OnPlayVideo. That method picks
 * the video, fits the player to its shape and starts it, and the player's notifications call it
 * again. Because closing only hides the window, the ways of hiding it here first stop both the
 * timer and the player.
 */
#include "ops/CarMonitorAwardDlg.h"

#include <filesystem>

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "kit/CommandIds.h"
#include "foundation/RectMapping.h"
#include "kit/PopupTracking.h"
#include "kit/VidCtrl.h"
#include "ops/AdvOpsMgr.h"
#include "ops/AwardFlag.h"
#include "ops/VidCacher.h"
#include "track/Layout.h"

namespace {

constexpr int kAwardMinWidth = 360;
constexpr int kAwardMinHeight = 240;
const wxColour kAwardTitleInk(128, 0, 255);

// Holds the current award without owning it; the reference lets callers replace or clear the
// pointer.
CCarMonitorAwardDlg*& OpenAwardWindow()
{
    static CCarMonitorAwardDlg* open = nullptr;
    return open;
}

CRect AwardRectOf(const wxRect& r)
{
    // Turns position and size into edges: x 20, y 60, 320 wide and 200 high becomes 20, 60, 340,
    // 260.
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

// The background picture: an evening sky over a green field with a line
// of track, drawn to the window's size.
void DrawAwardBackground(wxDC& dc, const wxSize& size)
{
    // For a height of 300 the horizon lies at 200 and the track's middle at 250. The bed then
    // starts at 244, the ties at 242, and the rails run at 246 and 254. Later shapes cover earlier
    // ones, so the rails must come last.
    const int horizon = size.y * 2 / 3;
    dc.GradientFillLinear(wxRect(0, 0, size.x, horizon), wxColour(70, 110, 190), wxColour(250, 200, 130),
                          wxSOUTH);
    dc.GradientFillLinear(wxRect(0, horizon, size.x, size.y - horizon), wxColour(90, 140, 60),
                          wxColour(40, 80, 30), wxSOUTH);
    const int bed = horizon + (size.y - horizon) / 2;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(110, 100, 90)));
    dc.DrawRectangle(0, bed - 6, size.x, 12);
    dc.SetBrush(wxBrush(wxColour(90, 60, 40)));
    for (int x = 4; x < size.x; x += 14)
        dc.DrawRectangle(x, bed - 8, 6, 16);
    dc.SetPen(wxPen(wxColour(200, 200, 210), 2));
    dc.DrawLine(0, bed - 4, size.x, bed - 4);
    dc.DrawLine(0, bed + 4, size.x, bed + 4);
}

} // namespace

CString MakeAwardText()
{
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    // Without an active document or an operations manager the text is empty.
    AdvOpsMgr* ops = doc ? doc->GetLayout().GetAdvOpsMgr() : nullptr;
    if (!ops)
        return CString();
    CString text;
    text.Format("You have successfully completed Switchlist %d.\nCars delivered = %d",
                ops->GetEngine().nSwitchlistNo, ops->GetEngine().nStillToSpot);
    return text;
}

// The text is made once, at construction, so it keeps the numbers of that moment even if the
// operations state moves on while the window is open. A null cacher selects the shared one.
CCarMonitorAwardDlg::CCarMonitorAwardDlg(wxWindow* parent, CVidCacherEx* cacher)
    : CPositionedDialog(IDD, parent), m_cacher(cacher ? cacher : &GetVidCacher()),
      m_awardText(MakeAwardText()), m_playTimer(this, kPlayTimerId)
{
}

CCarMonitorAwardDlg::~CCarMonitorAwardDlg()
{
    // The player is a child window and is destroyed later, by the base classes, so it can still be
    // stopped here.
    m_playTimer.Stop();
    if (m_video && m_video->IsPlaying())
        m_video->Stop();
    if (OpenAwardWindow() == this)
        OpenAwardWindow() = nullptr;
}

CCarMonitorAwardDlg* CCarMonitorAwardDlg::GetOpen()
{
    return OpenAwardWindow();
}

void CCarMonitorAwardDlg::HideOpen()
{
    // The window is hidden but stays registered; the next OpenAward finds and replaces it.
    if (CCarMonitorAwardDlg* open = OpenAwardWindow(); open && open->IsShown()) {
        open->KillPlayTimer();
        open->StopVideo();
        open->Hide();
    }
}

CCarMonitorAwardDlg* CCarMonitorAwardDlg::OpenAward(wxWindow* parent)
{
    if (SuppressAwardDialog)
        return nullptr;
    // A visible award is left alone, and the null result tells the caller that no new one was
    // opened.
    if (CCarMonitorAwardDlg* open = OpenAwardWindow()) {
        if (open->IsShown())
            return nullptr;
        // A hidden award of an earlier switchlist goes for the new one.
        OpenAwardWindow() = nullptr;
        // The toolkit may delete a top-level window later, when it is idle. With the pointer
        // already cleared, that late destructor no longer matches it and cannot wipe out the new
        // award's registration.
        open->Destroy();
    }
    auto* award = new CCarMonitorAwardDlg(parent);
    if (!award->CreateWindow()) {
        delete award;
        return nullptr;
    }
    award->Show();
    return award;
}

bool CCarMonitorAwardDlg::CreateWindow()
{
    if (!CreateModeless())
        return false;
    // "New Switchlist" and the close box hide it.
    SetSelfDeleting(false);
    OpenAwardWindow() = this;
    return true;
}

bool CCarMonitorAwardDlg::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();
    // The buffered paint context in OnPaint needs this style, which also keeps the system from
    // erasing the background first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_titleCtrl = dynamic_cast<wxStaticText*>(FindWindow(IDC_TITLE));
    m_textCtrl = dynamic_cast<wxStaticText*>(FindWindow(IDC_TEXT));
    m_titleFont = wxFont(wxFontInfo(wxSize(0, 16)).FaceName("Arial").Bold());
    if (m_titleCtrl) {
        m_titleCtrl->SetFont(m_titleFont);
        m_titleCtrl->SetForegroundColour(kAwardTitleInk);
    }
    if (m_textCtrl) {
        CString shown = m_awardText;
        m_textCtrl->SetLabelText(wxString::FromUTF8(shown.c_str()));
    }
    // The video takes the place of its template control.
    wxRect videoRect(20, 60, 320, 200);
    // The rectangle is read before the placeholder is destroyed, and the player then takes over
    // its id. Without a placeholder the default rectangle above applies.
    if (wxWindow* place = FindWindow(IDC_VIDEO)) {
        videoRect = place->GetRect();
        place->Destroy();
    }
    m_video = new CVidCtrl;
    // When the player cannot be created the pointer goes back to null, and the dialog still opens
    // with its texts.
    if (m_video->Create(this, videoRect)) {
        m_video->SetId(IDC_VIDEO);
    } else {
        delete m_video;
        m_video = nullptr;
    }
    m_resizer.AddItem(m_video, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDC_TEXT, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP);
    m_resizer.AddItem(this, IDC_TITLE, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP);
    m_resizer.AddItem(this, IDOK, ANCHOR_RIGHT | ANCHOR_TOP);
    SetMinSize(wxSize(kAwardMinWidth, kAwardMinHeight));

    Bind(wxEVT_PAINT, &CCarMonitorAwardDlg::OnPaint, this);
    Bind(wxEVT_SIZE, &CCarMonitorAwardDlg::OnSize, this);
    Bind(wxEVT_TIMER, &CCarMonitorAwardDlg::OnPlayTimer, this, kPlayTimerId);
    Bind(wxEVT_RIGHT_DOWN, &CCarMonitorAwardDlg::OnRightDown, this);
    // The player's end (or any of its reports) starts the same video again.
    Bind(VM_EVT_VIDEO_NOTIFY, [this](wxCommandEvent&) { CallAfter([this] { OnPlayVideo(); }); });
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowVideo(false); }, ID_HIDE_VIDEO);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowVideo(true); }, ID_SHOW_VIDEO);
    // Fires once; repeats come from the player's notifications, not from this timer.
    m_playTimer.StartOnce(kPlayDelayMs);
    return true;
}

void CCarMonitorAwardDlg::OnPaint(wxPaintEvent& /*event*/)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    DrawAwardBackground(dc, size);
    // The white box behind the texts reaches from the title to the text's end.
    if (m_titleCtrl && m_textCtrl) {
        // The box also takes in the OK button when there is one. Inflating adds 8 pixels left and
        // right and 6 above and below, so 200 by 50 becomes 216 by 62.
        wxRect box = m_titleCtrl->GetRect().Union(m_textCtrl->GetRect());
        if (wxWindow* button = FindWindow(IDOK))
            box.Union(button->GetRect());
        box.Inflate(8, 6);
        dc.SetPen(wxPen(wxColour(160, 160, 160)));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRoundedRectangle(box, 6);
    }
}

void CCarMonitorAwardDlg::OnSize(wxSizeEvent& event)
{
    event.Skip();
    m_resizer.Resize(this);
    if (!m_videoPath.IsEmpty())
        FitVideoToControl();
    // The whole picture is drawn to the client size, so a resize must repaint all of it, not just
    // the newly exposed strip.
    Refresh(false);
}

void CCarMonitorAwardDlg::OnPlayTimer(wxTimerEvent& /*event*/)
{
    KillPlayTimer();
    CallAfter([this] { OnPlayVideo(); });
}

// Reached through CallAfter from both the timer and the player's notification, so the player is
// not stopped and restarted inside its own event.
void CCarMonitorAwardDlg::OnPlayVideo()
{
    wxBusyCursor wait;
    if (!m_video)
        return;
    if (m_video->IsPlaying())
        m_video->Stop();
    // The cacher is asked only while no path is known, and is advanced right after. Replays
    // therefore keep the same video. If the cacher has none, the player is hidden and a later call
    // asks again.
    if (m_videoPath.IsEmpty()) {
        m_videoPath = m_cacher->GetCurrentVideoPath();
        m_cacher->Advance();
        if (m_videoPath.IsEmpty()) {
            m_video->Hide();
            return;
        }
    }
    // The error code keeps a missing or unreadable path from throwing; it simply does not count as
    // a regular file. Symbolic links are not followed and are refused as well.
    std::error_code ec;
    // Only a whole file has its name: a download in progress is "<name>.part".
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(m_videoPath.c_str(), ec))) {
        m_video->Hide();
        return;
    }
    FitVideoToControl();
    m_video->PlayFile(m_videoPath);
    ++m_plays;
}

void CCarMonitorAwardDlg::FitVideoToControl()
{
    if (!m_video || m_videoPath.IsEmpty())
        return;
    // Reading the size opens the file: once per video.
    if (m_frameSizePath != m_videoPath) {
        m_frameSize = GetVideoFrameSize(m_video, m_videoPath);
        m_frameSizePath = m_videoPath;
    }
    const CSize frame = m_frameSize;
    // Without a positive width and height there is no shape to fit, and the player keeps its
    // present place.
    if (frame.cx <= 0 || frame.cy <= 0)
        return;
    // The box the resizer gives the video, not its last fitted place.
    m_resizer.Resize(this);
    const CRect box = AwardRectOf(m_video->GetRect());
    const CRect fitted = FitRectKeepAspect(CRect(0, 0, frame.cx, frame.cy), box);
    m_video->SetSize(fitted.left, fitted.top, fitted.Width(), fitted.Height());
}

void CCarMonitorAwardDlg::StopVideo()
{
    if (m_video && m_video->IsPlaying())
        m_video->Stop();
}

void CCarMonitorAwardDlg::KillPlayTimer()
{
    m_playTimer.Stop();
}

// Changes visibility only: a hidden video goes on playing, and a replay does not show it again.
void CCarMonitorAwardDlg::ShowVideo(bool show)
{
    if (m_video)
        m_video->Show(show);
}

void CCarMonitorAwardDlg::ShowVideoPopup(const wxPoint& at)
{
    const bool visible = m_video && m_video->IsShown();
    wxMenu menu("Video Popup");
    // Menus carry the toolkit's ids; the chosen one comes back as the command.
    menu.Append(UiIdForCommand(ID_HIDE_VIDEO), "Hide Video");
    menu.Append(UiIdForCommand(ID_SHOW_VIDEO), "Show Video");
    // Exactly one of the two entries is enabled, depending on whether the player is shown now.
    menu.Enable(UiIdForCommand(ID_HIDE_VIDEO), visible);
    menu.Enable(UiIdForCommand(ID_SHOW_VIDEO), !visible);
    // The mouse event gives client coordinates, while the popup is placed in screen coordinates.
    const wxPoint screen = ClientToScreen(at);
    TrackPopupAndSend(menu, screen.x, screen.y, this);
}

void CCarMonitorAwardDlg::OnRightDown(wxMouseEvent& event)
{
    ShowVideoPopup(event.GetPosition());
}

void CCarMonitorAwardDlg::OnOK()
{
    // The timer goes first, so it cannot start the video again after it has been stopped. Unlike
    // the other ways out, this one also posts the command for the next switchlist.
    KillPlayTimer();
    StopVideo();
    GetDocServices().PostMainCommand(ID_NEXT_SWITCHLIST_CMD);
    CPositionedDialog::OnOK();
}

void CCarMonitorAwardDlg::OnCancel()
{
    KillPlayTimer();
    StopVideo();
    CPositionedDialog::OnCancel();
}

void CCarMonitorAwardDlg::OnClose()
{
    // The window outlives its closing, so a pending timer or a running video would otherwise carry
    // on unseen.
    KillPlayTimer();
    StopVideo();
    CPositionedDialog::OnClose();
}
