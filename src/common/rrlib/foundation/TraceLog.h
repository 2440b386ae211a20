// A developer's diagnostic log: lines written to one file, optionally
// prefixed with the time and the milliseconds since the previous line, so
// that the steps of an operation can be timed. Closed until opened; while
// closed every line is dropped. Meant for the user-interface thread.
#pragma once

#include <string>

#include "CString.h"
#include "Geometry.h"

class wxView;

// Opens (creates or empties) the log; a timed log starts with "Start".
// When the file cannot be opened the log stays closed.
void TraceOpen(const char* path, bool timed);
void TraceLine(const char* text);
// Formats into 4096 characters at most (longer results are cut).
void TraceF(const char* format, ...) VM_PRINTF_FMT(1, 2);
void TraceStdString(const std::string& text);
void TraceRule();
// The current local time as a line.
void TraceTime();
void TraceClose();
bool TraceIsOpen();

// "Label:  \tLT(l,t) RB(r,b)\t\t[w x h]"; no prefix for an empty label.
CString RectText(const CRect& rect, const char* label);

// The message-loop side of the waits below, registered by the user interface.
class TraceMessagePump {
public:
    virtual ~TraceMessagePump() = default;
    // Removes the next key-down event from the queue and answers its
    // virtual-key code.
    virtual int WaitForKeyDown() = 0;
    // Dispatches every queued event in the range until none is left.
    virtual void DispatchPending(unsigned lowest, unsigned highest) = 0;
    // Gives the view a client device context through its preparation.
    virtual void PrepareViewDC(wxView* view) = 0;
};
// Null unregisters.
void SetTraceMessagePump(TraceMessagePump* pump);

void PrepareViewDC(wxView* view);
// False when the next key pressed is Escape; false also when no user
// interface is there to deliver a key, so that no wait can hang.
bool WaitForKeyNotEscape();
int DispatchPendingMessages(unsigned lowest, unsigned highest);
