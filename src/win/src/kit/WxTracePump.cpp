/*
 * Waits for a key by running a nested event loop with this object installed as a global event
 * filter. FilterEvent sees events before their handlers do, stores the first key press as a
 * virtual key code and ends the loop.
 */
#include "kit/WxTracePump.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include "kit/KeyMap.h"
#include "kit/WinUtils.h"

int CWxTracePump::WaitForKeyDown()
{
    // A wait already running is not nested; the second caller gets 0 at once.
    if (!wxTheApp || m_loop)
        return 0;
    m_key = 0;
    wxEvtHandler::AddFilter(this);
    wxGUIEventLoop loop;
    m_loop = &loop;
    loop.Run();
    m_loop = nullptr;
    wxEvtHandler::RemoveFilter(this);
    return m_key;
}

int CWxTracePump::FilterEvent(wxEvent& event)
{
    if (m_loop && event.GetEventType() == wxEVT_KEY_DOWN) {
        m_key = WxKeyToVirtualKey(static_cast<wxKeyEvent&>(event).GetKeyCode());
        m_loop->Exit();
        // Keeps the key from also reaching the focused window.
        return Event_Processed;
    }
    return Event_Skip;
}

void CWxTracePump::DispatchPending(unsigned lowest, unsigned highest)
{
    PumpMessagesInRange(lowest, highest, false);
}

void CWxTracePump::PrepareViewDC(wxView*)
{
    // Views prepare their own device contexts when they draw.
}
