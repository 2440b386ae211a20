#include "kit/WxFolderBrowser.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/thread.h>

namespace {

wxWindow* MainWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

// "Desc|*.x|All Files (*.*)|*.*||" -> the same without the closing bars,
// with "*.*" made "*" (GTK takes "*.*" literally and hides names without a dot).
wxString ToWxFilter(const char* filter)
{
    wxString f = wxString::FromUTF8(filter ? filter : "");
    while (f.EndsWith("|"))
        f.RemoveLast();
    f.Replace("|*.*", "|*");
    return f;
}

} // namespace

CString CWxFolderBrowser::BrowseForFolder(const char* title, const char* startFolder)
{
    if (!wxThread::IsMain())
        return CString();
    wxString start = wxString::FromUTF8(startFolder ? startFolder : "");
    start.Replace("\\", "/");
    wxDirDialog dlg(MainWindow(), wxString::FromUTF8(title ? title : ""), start,
                    wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK)
        return CString();
    return CString(dlg.GetPath().ToStdString(wxConvUTF8));
}

CString CWxFolderBrowser::AskFileName(const char* filter, const char* defaultExtension,
                                      const char* initialName, bool open)
{
    return AskFileNameInFilter(filter, defaultExtension, initialName, open, 0);
}

CString CWxFolderBrowser::AskFileNameInFilter(const char* filter, const char* defaultExtension,
                                              const char* initialName, bool open, int filterIndex)
{
    if (!wxThread::IsMain())
        return CString();
    wxString initial = wxString::FromUTF8(initialName ? initialName : "");
    initial.Replace("\\", "/");
    const wxFileName start(initial);
    // A wildcard stands for "no name yet".
    const wxString name = start.GetFullName().Contains("*") ? wxString() : start.GetFullName();
    const long style = open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    wxFileDialog dlg(MainWindow(), open ? _("Open") : _("Save As"), start.GetPath(), name, ToWxFilter(filter),
                     style);
    if (filterIndex > 0)
        dlg.SetFilterIndex(filterIndex);
    if (dlg.ShowModal() != wxID_OK)
        return CString();
    wxString path = dlg.GetPath();
    const wxString ext = wxString::FromUTF8(defaultExtension ? defaultExtension : "");
    if (!open && !ext.IsEmpty() && wxFileName(path).GetExt().IsEmpty())
        path += ext.StartsWith(".") ? ext : "." + ext;
    return CString(path.ToStdString(wxConvUTF8));
}
