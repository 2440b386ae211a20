/*
 * Draws the strip that holds the program icon, quick buttons, frame title and one tab per open
 * layout window, and turns clicks on it into commands or window activation. LayOut gives each
 * element a rectangle, which painting and hit testing then share, so it must run after any change
 * to buttons, tabs or size. Idle time drives the upkeep: OnIdle compares the tabs with the frame's
 * MDI children and repaints only when the list, a title or the active child differs.
 */
#include "app/CaptionBar.h"

#include <wx/dcbuffer.h>
#include <wx/docmdi.h>
#include <wx/control.h>
#include <wx/mdi.h>

#include "app/CommandImages.h"
#include "app/MainFrame.h"

namespace {

constexpr int kGap = 4;
constexpr int kTabWidth = 150;

} // namespace

CCustomCaptionBar::CCustomCaptionBar(CMainFrame& frame, wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, kHeight), wxFULL_REPAINT_ON_RESIZE),
      m_frame(frame)
{
    SetName("CaptionBar");
    // Its layout tabs answer Ctrl+Tab; Tab passes over it.
    DisableFocusFromKeyboard();
    // The buffered paint DC in OnPaint requires this style; the background is then no longer
    // erased separately, so OnPaint has to fill the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(-1, kHeight));
    Bind(wxEVT_PAINT, &CCustomCaptionBar::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CCustomCaptionBar::OnLeftDown, this);
    Bind(wxEVT_RIGHT_UP, &CCustomCaptionBar::OnRightUp, this);
    Bind(wxEVT_MOTION, &CCustomCaptionBar::OnMotion, this);
    Bind(wxEVT_IDLE, &CCustomCaptionBar::OnIdle, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        LayOut();
        e.Skip();
    });
    UpdateTabs();
    // UpdateTabs returns before its own LayOut while the frame has no children, so this call
    // places the icon, buttons and title.
    LayOut();
}

void CCustomCaptionBar::AddQatButton(const QatButton& button)
{
    // Inserted at the front: adding A, B, then C shows C, B, A from left to right.
    m_buttons.insert(m_buttons.begin(), button);
    LayOut();
    Refresh();
}

// Builds a fresh list from the client window's children and swaps it in only when it differs, so
// that calling this on every idle event causes no constant repainting. True means that the strip
// was laid out again and a repaint requested.
bool CCustomCaptionBar::UpdateTabs()
{
    std::vector<Tab> now;
    if (wxWindow* client = m_frame.GetClientWindow())
        for (wxWindow* child : client->GetChildren())
            if (auto* frame = dynamic_cast<wxMDIChildFrame*>(child))
                now.push_back(Tab{frame, frame->GetTitle(), wxRect()});
    bool same = now.size() == m_tabs.size();
    // Testing "same" first ends the loop before m_tabs is indexed when the counts differ.
    for (size_t i = 0; same && i < now.size(); ++i)
        same = now[i].child == m_tabs[i].child && now[i].title == m_tabs[i].title;
    if (same)
        return false;
    m_tabs = std::move(now);
    LayOut();
    Refresh();
    return true;
}

// Places everything from left to right with x as the running edge. GetRight is the last pixel
// inside a rectangle, hence the + 1 before each gap. Tabs advance by 152 pixels, so if the first
// starts at 300 the second starts at 452; they are not shrunk to fit the window.
void CCustomCaptionBar::LayOut()
{
    // The client height can still be 0 before the window is first sized.
    const int h = GetClientSize().y > 0 ? GetClientSize().y : kHeight;
    const int top = (h - kButtonSize) / 2;
    int x = kGap;
    m_iconRect = wxRect(x, top, kButtonSize, kButtonSize);
    x = m_iconRect.GetRight() + 1 + kGap;
    for (QatButton& b : m_buttons) {
        b.rect = wxRect(x, top, kButtonSize, kButtonSize);
        x += kButtonSize + 2;
    }
    x += kGap;
    const wxString title = m_frame.GetTitle();
    // OnPaint draws the title in bold, so it is measured in bold too; the normal font's width
    // could let the text run into the first tab.
    const wxFont bold = GetFont().Bold();
    int titleWidth = 0;
    GetTextExtent(title, &titleWidth, nullptr, nullptr, nullptr, &bold);
    m_titleRect = wxRect(x, 0, titleWidth + 2 * kGap, h);
    x = m_titleRect.GetRight() + 1 + 2 * kGap;
    m_tabsLeft = x;
    for (Tab& t : m_tabs) {
        t.rect = wxRect(x, 3, kTabWidth, h - 3);
        x += kTabWidth + 2;
    }
}

wxRect CCustomCaptionBar::GetElementArea() const
{
    // In a window narrower than m_tabsLeft the area becomes empty instead of getting a negative
    // width.
    const int right = std::max(m_tabsLeft, GetClientSize().x);
    return wxRect(m_tabsLeft, 0, right - m_tabsLeft, GetClientSize().y);
}

bool CCustomCaptionBar::IsQatMenuClick(const wxPoint& point) const
{
    // Everything left of the tabs counts: the icon, the buttons, the title and the gaps between
    // them.
    return point.x < GetElementArea().GetLeft();
}

void CCustomCaptionBar::SetLook(const FrameLook& look)
{
    m_look = look;
    Refresh();
}

// The pointer aims into m_buttons and holds only until that vector changes.
const CCustomCaptionBar::QatButton* CCustomCaptionBar::ButtonAt(const wxPoint& point) const
{
    for (const QatButton& b : m_buttons)
        if (b.rect.Contains(point))
            return &b;
    return nullptr;
}

const CCustomCaptionBar::Tab* CCustomCaptionBar::TabAt(const wxPoint& point) const
{
    for (const Tab& t : m_tabs)
        if (t.rect.Contains(point))
            return &t;
    return nullptr;
}

void CCustomCaptionBar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const FramePalette& p = m_look.palette;
    const wxRect all(GetClientSize());
    if (m_look.gradientCaptions)
        dc.GradientFillLinear(all, ToWxColour(p.captionGradient), ToWxColour(p.caption), wxSOUTH);
    else {
        dc.SetBackground(wxBrush(ToWxColour(p.caption)));
        dc.Clear();
    }
    // The program's icon: a small locomotive wheel.
    dc.SetPen(wxPen(ToWxColour(p.captionText), 2));
    dc.SetBrush(wxBrush(ToWxColour(p.accent)));
    dc.DrawCircle(m_iconRect.GetLeft() + m_iconRect.width / 2,
                  m_iconRect.GetTop() + m_iconRect.height / 2, m_iconRect.width / 2 - 2);
    for (const QatButton& b : m_buttons) {
        const wxBitmap bitmap = b.icon.GetBitmap(wxSize(kButtonSize - 4, kButtonSize - 4));
        if (bitmap.IsOk())
            dc.DrawBitmap(bitmap, b.rect.GetLeft() + 2, b.rect.GetTop() + 2, true);
    }
    dc.SetFont(GetFont().Bold());
    dc.SetTextForeground(ToWxColour(p.captionText));
    const wxString title = m_frame.GetTitle();
    const int ty = (all.height - dc.GetTextExtent(title).y) / 2;
    dc.DrawText(title, m_titleRect.GetLeft() + kGap, ty);
    dc.SetFont(GetFont());
    const wxWindow* active = m_frame.GetActiveChild();
    // OnIdle compares this with the active child to see whether the highlight is out of date.
    m_paintedActive = active;
    for (const Tab& t : m_tabs) {
        const bool on = t.child == active;
        dc.SetPen(wxPen(ToWxColour(p.border)));
        dc.SetBrush(wxBrush(ToWxColour(on ? p.accent : p.bar)));
        dc.DrawRectangle(t.rect);
        dc.SetTextForeground(on ? *wxBLACK : wxColour(60, 60, 60));
        // A 150-pixel tab leaves 142 for its text, 4 pixels free on each side; longer titles end
        // in an ellipsis.
        dc.DrawText(wxControl::Ellipsize(t.title, dc, wxELLIPSIZE_END, t.rect.width - 8),
                    t.rect.GetLeft() + 4, t.rect.GetTop() + (t.rect.height - dc.GetCharHeight()) / 2);
    }
}

void CCustomCaptionBar::OnLeftDown(wxMouseEvent& event)
{
    if (const QatButton* b = ButtonAt(event.GetPosition())) {
        // As the menu item of the command would send it.
        wxCommandEvent command(wxEVT_MENU, UiIdForStockCommand(b->command));
        command.SetEventObject(this);
        // The command's handler runs inside this call, so neither the button pointer nor the strip
        // is used after it.
        m_frame.ProcessWindowEvent(command);
        return;
    }
    if (const Tab* t = TabAt(event.GetPosition())) {
        if (auto* child = dynamic_cast<wxMDIChildFrame*>(t->child))
            child->Activate();
        Refresh();
        return;
    }
    event.Skip();
}

void CCustomCaptionBar::OnRightUp(wxMouseEvent& event)
{
    event.Skip();
    // On the release, so that the release does not close the menu again;
    // and after this handler: choosing an item builds this strip anew.
    if (IsQatMenuClick(event.GetPosition())) {
        // The frame's pointer is copied so that the delayed call does not depend on this strip
        // still existing.
        CMainFrame* frame = &m_frame;
        frame->CallAfter([frame] { frame->ShowQatMenu(); });
    }
}

void CCustomCaptionBar::OnMotion(wxMouseEvent& event)
{
    const QatButton* b = ButtonAt(event.GetPosition());
    const wxString tip = b ? b->tip : wxString();
    // Motion events arrive in a stream, so the tip is set only when it changes; away from the
    // buttons it becomes empty.
    if (GetToolTipText() != tip)
        SetToolTip(tip);
    event.Skip();
}

void CCustomCaptionBar::OnIdle(wxIdleEvent& event)
{
    // The highlight follows the active layout window however it became
    // active (its own tab, a click in the layout, the Window menu).
    if (!UpdateTabs() && m_frame.GetActiveChild() != m_paintedActive)
        Refresh();
    event.Skip();
}
