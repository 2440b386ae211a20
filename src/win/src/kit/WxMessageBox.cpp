#include "ProgramName.h"
#include "kit/WxMessageBox.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/richmsgdlg.h>
#include <wx/settings.h>
#include <wx/thread.h>

namespace {

// A readable measure for a box's text, in average characters.
constexpr int kMeasureChars = 60;

// The text with each paragraph broken at spaces into lines no wider than
// the measure in the box's font; a word longer than that keeps its line.
wxString WrapToMeasure(const wxString& text, wxWindow* near)
{
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const wxDisplay display = near ? wxDisplay(near) : wxDisplay();
    const int measure = std::min(kMeasureChars * dc.GetCharWidth(), display.GetClientArea().width / 2);
    wxString out;
    const wxArrayString paragraphs = wxSplit(text, '\n', '\0');
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        if (p > 0)
            out += '\n';
        wxString line;
        bool lineHasWord = false;
        for (const wxString& word : wxSplit(paragraphs[p], ' ', '\0')) {
            const wxString longer = line.empty() && !lineHasWord ? word : line + ' ' + word;
            if (lineHasWord && !word.empty() && dc.GetTextExtent(longer).x > measure) {
                out += line.Trim() + '\n';
                line = word;
            } else {
                line = longer;
            }
            lineHasWord = lineHasWord || !word.empty();
        }
        out += line;
    }
    return out;
}

long StyleFor(unsigned type)
{
    long style = 0;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: style = wxOK | wxCANCEL; break;
    case MB_YESNOCANCEL: style = wxYES_NO | wxCANCEL; break;
    case MB_YESNO: style = wxYES_NO; break;
    // Abort/retry/ignore and retry/cancel map onto three and two buttons
    // whose labels are set below.
    case MB_ABORTRETRYIGNORE: style = wxYES_NO | wxCANCEL; break;
    case MB_RETRYCANCEL: style = wxOK | wxCANCEL; break;
    default: style = wxOK; break;
    }
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: style |= wxICON_ERROR; break;
    case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
    case MB_ICONWARNING: style |= wxICON_WARNING; break;
    case MB_ICONINFORMATION: style |= wxICON_INFORMATION; break;
    default: break;
    }
    if ((type & MB_DEFMASK) == MB_DEFBUTTON2)
        style |= (style & wxYES_NO) ? wxNO_DEFAULT : wxCANCEL_DEFAULT;
    return style;
}

int ButtonFor(unsigned type, int wxAnswer)
{
    const unsigned kind = type & MB_TYPEMASK;
    switch (wxAnswer) {
    case wxID_OK: return kind == MB_RETRYCANCEL ? IDRETRY : IDOK;
    case wxID_YES: return kind == MB_ABORTRETRYIGNORE ? IDABORT : IDYES;
    case wxID_NO: return kind == MB_ABORTRETRYIGNORE ? IDRETRY : IDNO;
    case wxID_CANCEL: return kind == MB_ABORTRETRYIGNORE ? IDIGNORE : IDCANCEL;
    default: return IDCANCEL;
    }
}

} // namespace

MessageBoxAnswer CWxMessageBoxService::Show(const MessageBoxRequest& request)
{
    // No dialogs off the UI thread: such callers get the default answer.
    if (!wxThread::IsMain())
        return {DefaultButton(request.type), false};
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // The box lays its text out one line per line break, as wide as the
    // longest: a long paragraph is wrapped first, to a measure a reader
    // follows and never wider than half the screen.
    wxRichMessageDialog dlg(parent, WrapToMeasure(wxString::FromUTF8(request.text.c_str()), parent),
                            wxString::FromUTF8(request.caption.IsEmpty() ? kProgramName : request.caption.c_str()),
                            StyleFor(request.type));
    const unsigned kind = request.type & MB_TYPEMASK;
    if (kind == MB_ABORTRETRYIGNORE)
        dlg.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
    else if (kind == MB_RETRYCANCEL)
        dlg.SetOKCancelLabels("&Retry", "Cancel");
    if (!request.checkText.IsEmpty())
        dlg.ShowCheckBox(wxString::FromUTF8(request.checkText.c_str()));
    const int answer = dlg.ShowModal();
    return {ButtonFor(request.type, answer), dlg.IsCheckBoxChecked()};
}
