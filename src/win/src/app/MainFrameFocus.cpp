// Keyboard moves between the parts of the main window: F6 to the next
// docked pane (Shift+F6 back), Ctrl+Tab to the next layout (Ctrl+Shift+Tab
// back). Tab itself moves through the controls as the toolkit does.
#include <vector>

#include <wx/aui/framemanager.h>

#include "app/CaptionBar.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/KZMDoc.h"
#include "view/KZMView.h"
#include "view/ZoomView.h"

namespace {

// The first control inside the window that takes the keys, the innermost
// one first, so that a bar's button gets them rather than the bar.
wxWindow* FocusTargetIn(wxWindow& window)
{
    if (!window.IsShownOnScreen() || !window.IsEnabled())
        return nullptr;
    for (wxWindow* child : window.GetChildren())
        if (!child->IsTopLevel())
            if (wxWindow* target = FocusTargetIn(*child))
                return target;
    return window.AcceptsFocus() ? &window : nullptr;
}

bool IsInside(const wxWindow& outer, const wxWindow* window)
{
    for (; window; window = window->GetParent())
        if (window == &outer)
            return true;
    return false;
}

wxWindow* ActiveLayoutCanvas()
{
    CKZMApp* app = GetKZMApp();
    CKZMDoc* doc = app ? app->GetActiveDoc() : nullptr;
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    return view ? view->GetCanvas() : nullptr;
}

} // namespace

void CMainFrame::BindFocusKeys()
{
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int modifiers = event.GetModifiers();
        if (event.GetKeyCode() == WXK_F6 && (modifiers == wxMOD_NONE || modifiers == wxMOD_SHIFT)) {
            FocusNextPane(modifiers == wxMOD_NONE);
            return;
        }
        if (event.GetKeyCode() == WXK_TAB &&
            (modifiers == wxMOD_CONTROL || modifiers == (wxMOD_CONTROL | wxMOD_SHIFT))) {
            ActivateNextLayout(modifiers == wxMOD_CONTROL);
            return;
        }
        event.Skip();
    });
}

void CMainFrame::FocusNextPane(bool forward)
{
    // The layouts' place first, then the docked panes as the frame holds them.
    std::vector<wxWindow*> panes;
    if (GetClientWindow())
        panes.push_back(GetClientWindow());
    wxAuiPaneInfoArray& all = m_aui.GetAllPanes();
    for (size_t i = 0; i < all.GetCount(); ++i)
        if (const wxAuiPaneInfo& pane = all.Item(i); pane.window && pane.window != GetClientWindow() &&
            pane.window != static_cast<wxWindow*>(m_captionBar) && pane.IsShown() && pane.IsDocked() &&
            !pane.IsToolbar() && pane.window->IsShownOnScreen())
            panes.push_back(pane.window);
    if (panes.empty())
        return;
    const wxWindow* focus = wxWindow::FindFocus();
    int current = -1;
    for (size_t i = 0; i < panes.size() && current < 0; ++i)
        if (IsInside(*panes[i], focus))
            current = static_cast<int>(i);
    const int count = static_cast<int>(panes.size());
    for (int step = 1; step <= count; ++step) {
        const int next = ((current < 0 ? (forward ? -1 : 0) : current) + (forward ? step : -step) + count) % count;
        wxWindow* target = panes[static_cast<size_t>(next)] == GetClientWindow()
                               ? ActiveLayoutCanvas()
                               : FocusTargetIn(*panes[static_cast<size_t>(next)]);
        if (target && target != focus) {
            target->SetFocus();
            return;
        }
    }
}

void CMainFrame::ActivateNextLayout(bool forward)
{
    if (forward)
        ActivateNext();
    else
        ActivatePrevious();
    // The newly shown layout takes the keys once the toolkit has switched.
    CallAfter([] {
        if (wxWindow* canvas = ActiveLayoutCanvas())
            canvas->SetFocus();
    });
}
