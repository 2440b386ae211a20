// The frame's caption strip: the program's icon and title, a button for
// every shown quick-access item, and one tab per open layout window. A right
// click left of the tabs opens the quick-access menu.
#pragma once

#include <vector>

#include <wx/bmpbndl.h>
#include <wx/colour.h>
#include <wx/window.h>

#include "app/FrameStyles.h"

class CMainFrame;

inline wxColour ToWxColour(COLORREF c)
{
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

class CCustomCaptionBar : public wxWindow {
public:
    static constexpr int kHeight = 30;
    static constexpr int kButtonSize = 24;

    struct QatButton {
        int command = 0;
        wxBitmapBundle icon;
        wxString tip;         // the tool tip
        wxString description; // the status text
        wxRect rect;
    };
    struct Tab {
        wxWindow* child = nullptr; // the layout's window, borrowed
        wxString title;
        wxRect rect;
    };

    CCustomCaptionBar(CMainFrame& frame, wxWindow* parent);

    // Puts a button in front of the others: buttons added from the last item
    // to the first stand in list order.
    void AddQatButton(const QatButton& button);
    const std::vector<QatButton>& GetQatButtons() const { return m_buttons; }
    // The tabs as the frame's layout windows stand now.
    const std::vector<Tab>& GetTabs() const { return m_tabs; }
    // Reads the layout windows again; true when the tabs changed.
    bool UpdateTabs();
    // Where the tabs lie; a right click at or right of its left edge is theirs.
    wxRect GetElementArea() const;
    bool IsQatMenuClick(const wxPoint& point) const;
    void SetLook(const FrameLook& look);
    const FrameLook& GetLook() const { return m_look; }
    // The button or tab at the point; null for none.
    const QatButton* ButtonAt(const wxPoint& point) const;
    const Tab* TabAt(const wxPoint& point) const;

private:
    void LayOut();
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnIdle(wxIdleEvent& event);

    CMainFrame& m_frame;
    std::vector<QatButton> m_buttons;
    std::vector<Tab> m_tabs;
    wxRect m_iconRect;
    wxRect m_titleRect;
    int m_tabsLeft = 0;
    // The layout window whose tab the last paint showed as active.
    const wxWindow* m_paintedActive = nullptr;
    FrameLook m_look;
};
