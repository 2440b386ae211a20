// The message-loop side of the developer trace log's waits.
#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>

#include "foundation/TraceLog.h"

class wxEventLoopBase;

// Serves as its own event filter during a wait: m_loop is set only while the nested loop runs, and
// m_key carries the key code from the filter back to the waiting call.
class CWxTracePump : public TraceMessagePump, public wxEventFilter {
public:
    int WaitForKeyDown() override;
    void DispatchPending(unsigned lowest, unsigned highest) override;
    void PrepareViewDC(wxView* view) override;
    int FilterEvent(wxEvent& event) override;

private:
    wxEventLoopBase* m_loop = nullptr;
    int m_key = 0;
};
