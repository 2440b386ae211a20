// The capture of the program's output: while an operations tool runs a
// batch, every text meant for the user (script output, station events,
// errors, the engine's reports, whatever their kind) goes into the tool's
// buffer, and into its edit window when it gives one, instead of the
// schedule window.
#pragma once

#include "CString.h"

class wxTextCtrl;

// For its lifetime the output goes to the buffer (each text followed by
// "\n") and, when given, to the end of the edit window (each text a line of
// its own) while that window lives. A capture set inside another one
// replaces it until it ends.
class COutputCapture {
public:
    explicit COutputCapture(CString& buffer, wxTextCtrl* edit = nullptr);
    ~COutputCapture();
    COutputCapture(const COutputCapture&) = delete;
    COutputCapture& operator=(const COutputCapture&) = delete;
};

// True when a capture is set.
bool IsOutputCaptured();
// The text to the capture when one is set; false (and nothing done) when
// none is.
bool CaptureOutput(const CString& text);
// The text at the end of the edit window, the end scrolled into view;
// nothing without a window.
void AppendToEditWindow(const CString& text, wxTextCtrl* edit);
