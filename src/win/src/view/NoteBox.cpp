#include "view/NoteBox.h"

#include <cmath>

#include <wx/frame.h>
#include <wx/timer.h>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "scenery/ScnObj.h"

namespace {

constexpr int kVkEscape = 27;

// The auto-hide timer hands its tick to the box.
class NoteBoxTimer : public wxTimer {
public:
    explicit NoteBoxTimer(NoteBoxWnd& box) : m_box(box) {}
    void Notify() override { m_box.OnTimer(); }

private:
    NoteBoxWnd& m_box;
};

} // namespace

NoteBoxWnd::NoteBoxWnd() : m_timer(std::make_unique<NoteBoxTimer>(*this))
{
    // "seconds,framed"
    const CString params = GetSettings()[SettingNo::NoteBoxParams].value;
    const int comma = params.Find(',');
    m_autoHideSeconds = StrToInt(comma < 0 ? params : params.Left(comma));
    m_framed = comma >= 0 && params.Mid(comma + 1) == "1";
}

NoteBoxWnd::~NoteBoxWnd()
{
    SaveSettings();
    KillTimer();
}

void NoteBoxWnd::SaveSettings()
{
    // Before the box is first made there is no style of its own to keep.
    if (m_note)
        m_note->GetStyle().SaveToSetting(SettingNo::NoteBoxStyle);
    CString params;
    params.Format("%d,%d", m_autoHideSeconds, m_framed ? 1 : 0);
    GetSettings()[SettingNo::NoteBoxParams].value = params;
}

bool NoteBoxWnd::Create(wxWindow* parent)
{
    if (!NoteWndEx::Create(parent))
        return false;
    ScnObjStyle style;
    style.LoadFromSetting(SettingNo::NoteBoxStyle);
    GetNoteStyle().CopyFrom(style);
    return true;
}

CRect NoteBoxWnd::GetSavedRect() const
{
    return LoadRectSetting(SettingNo::NoteBoxRect);
}

void NoteBoxWnd::SaveRect(const CRect& r)
{
    SaveRectSetting(SettingNo::NoteBoxRect, r);
}

// The box's style has no flag of its own for fitting; its word-wrap flag
// (a note box always wraps its text) stands for it.
bool NoteBoxWnd::IsAutoFit() const
{
    return m_note && m_note->GetStyle().wrap;
}

void NoteBoxWnd::SetAutoFit(bool on)
{
    GetNoteStyle().wrap = on;
    SaveSettings();
    const CRect r = CalcAutoFitRect(true);
    if (wxFrame* wnd = GetWindow())
        wnd->SetSize(r.left, r.top, r.Width(), r.Height());
    Show(false);
}

void NoteBoxWnd::Show(bool startTimer)
{
    if (!GetWindow())
        Create(GetParentForCreate());
    wxFrame* wnd = GetWindow();
    if (!wnd)
        return;
    if (!wnd->IsShown())
        wnd->ShowWithoutActivating();
    RedrawNow();
    if (startTimer && IsAutoHide())
        StartTimer();
}

void NoteBoxWnd::Hide()
{
    NoteWndEx::Hide();
    KillTimer();
}

void NoteBoxWnd::StartTimer()
{
    m_timerId = kTimerId;
    m_timer->Start(m_autoHideSeconds * 1000, wxTIMER_CONTINUOUS);
}

void NoteBoxWnd::KillTimer()
{
    if (m_timer)
        m_timer->Stop();
    m_timerId = -1;
}

void NoteBoxWnd::OnTimer()
{
    KillTimer();
    if (wxFrame* wnd = GetWindow())
        wnd->Close();
}

void NoteBoxWnd::OnLButtonDown(const wxPoint& client, const wxPoint& screen)
{
    KillTimer();
    NoteWndEx::OnLButtonDown(client, screen);
}

void NoteBoxWnd::OnRButtonDown(const wxPoint& screen)
{
    KillTimer();
    NoteWndEx::OnRButtonDown(screen);
}

void NoteBoxWnd::OnLButtonUp(const wxPoint& screen)
{
    // A click closes the box; a drag only moves it.
    const double d = std::hypot(screen.x - m_pressPoint.x, screen.y - m_pressPoint.y);
    if (std::lround(d) < 3)
        PostClose();
    NoteWndEx::OnLButtonUp(screen);
}

bool NoteBoxWnd::PreTranslateKey(int virtualKey)
{
    if (virtualKey != kVkEscape)
        return false;
    PostClose();
    return true;
}

void NoteBoxWnd::OnCommand(int id)
{
    if (id == ID_NOTE_AUTOHIDE) {
        // Off keeps the seconds as a negative number for the next time on.
        if (m_autoHideSeconds > 0)
            m_autoHideSeconds = -m_autoHideSeconds;
        else
            m_autoHideSeconds = m_autoHideSeconds < 0 ? -m_autoHideSeconds : kDefaultSeconds;
        SaveSettings();
        if (IsAutoHide())
            StartTimer();
        return;
    }
    if (id == ID_NOTE_CHANGED) {
        TakeSheetValues();
        SaveSettings();
        Show(false);
        return;
    }
    NoteWndEx::OnCommand(id);
}
