/*
 * Turns the window system's activate, iconize and maximize events into calls of OnMDIActivate and
 * OnSysCommand. Both reach the modeless windows through the layout view's ModelessMgr and share
 * the m_minimised flag by way of IsMinimised. The event handlers skip their events, so the base
 * classes still act on them.
 */
#include "app/ChildFrame.h"

#include "kit/ModelessMgr.h"
#include "track/Layout.h"
#include "trains/CarMgrEx.h"
#include "view/KZMView.h"

wxIMPLEMENT_DYNAMIC_CLASS(CChildFrame, wxDocMDIChildFrame);

wxBEGIN_EVENT_TABLE(CChildFrame, wxDocMDIChildFrame)
    EVT_ACTIVATE(CChildFrame::OnActivate)
    EVT_ICONIZE(CChildFrame::OnIconize)
    EVT_MAXIMIZE(CChildFrame::OnMaximize)
wxEND_EVENT_TABLE()

bool IsDrawingEvent(const wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    return type == wxEVT_PAINT || type == wxEVT_NC_PAINT || type == wxEVT_ERASE_BACKGROUND;
}

bool CChildFrame::TryBefore(wxEvent& event)
{
    // Naming the grandparent's TryBefore leaves out wxDocMDIChildFrame's own step, which offers an
    // event to the documents and views first.
    if (IsDrawingEvent(event))
        return wxMDIChildFrame::TryBefore(event);
    return wxDocMDIChildFrame::TryBefore(event);
}

CKZMView* CChildFrame::LayoutView() const
{
    return dynamic_cast<CKZMView*>(GetView());
}

void CChildFrame::OnMDIActivate(bool activating)
{
    CKZMView* view = LayoutView();
    // The windows of a minimised frame were hidden on purpose, so an activation must not bring
    // them back; restoring does that.
    if (!view || IsMinimised())
        return;
    if (ModelessMgr* modeless = view->GetModelessMgr())
        modeless->ShowAll(activating);
    if (::Layout* layout = view->GetLayout(); activating && layout)
        ResolveLayoutDefaultCollection(ActiveDefaultCollName, *layout, nullptr, false);
}

void CChildFrame::OnSysCommand(SysCommand command)
{
    CKZMView* view = LayoutView();
    ModelessMgr* modeless = view ? view->GetModelessMgr() : nullptr;
    switch (command) {
    case SysCommand::Minimize:
        if (modeless)
            modeless->ShowAll(false);
        m_minimised = true;
        break;
    case SysCommand::Maximize:
    case SysCommand::Restore:
        // Asked before m_minimised is cleared below; afterwards the flag could no longer tell that
        // there are windows to show again.
        if (modeless && IsMinimised())
            modeless->ShowAll(true);
        m_minimised = false;
        break;
    }
}

void CChildFrame::OnActivate(wxActivateEvent& event)
{
    OnMDIActivate(event.GetActive());
    event.Skip(); // the document frame activates its view
}

void CChildFrame::OnIconize(wxIconizeEvent& event)
{
    OnSysCommand(event.IsIconized() ? SysCommand::Minimize : SysCommand::Restore);
    event.Skip();
}

void CChildFrame::OnMaximize(wxMaximizeEvent& event)
{
    OnSysCommand(SysCommand::Maximize);
    event.Skip();
}
