#include "script/OutputCapture.h"

#include <vector>

#include <wx/textctrl.h>
#include <wx/weakref.h>

namespace {

struct Capture {
    CString* buffer;
    // A window closed during the run takes no more text.
    wxWeakRef<wxTextCtrl> edit;
};

// The innermost capture last.
std::vector<Capture>& Captures()
{
    static std::vector<Capture> captures;
    return captures;
}

} // namespace

COutputCapture::COutputCapture(CString& buffer, wxTextCtrl* edit)
{
    Captures().push_back({&buffer, edit});
}

COutputCapture::~COutputCapture()
{
    Captures().pop_back();
}

bool IsOutputCaptured()
{
    return !Captures().empty();
}

bool CaptureOutput(const CString& text)
{
    if (Captures().empty())
        return false;
    const Capture& capture = Captures().back();
    *capture.buffer += text + "\n";
    AppendToEditWindow(text + "\r\n", capture.edit.get());
    return true;
}

void AppendToEditWindow(const CString& text, wxTextCtrl* edit)
{
    if (!edit)
        return;
    CString shown = text;
    // The control counts a line break as one character.
    shown.Replace("\r\n", "\n");
    edit->SetInsertionPointEnd();
    edit->WriteText(wxString::FromUTF8(shown.c_str()));
    edit->ShowPosition(edit->GetLastPosition());
}
