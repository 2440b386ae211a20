/*
 * Runs the wx folder and file dialogs and returns the chosen paths as UTF-8. The result is empty
 * when the user cancels or when the call comes from a thread other than the main one, where wx
 * dialogs may not be used. The file dialogs share ToWxFilter for the filter list and DialogStart
 * for the starting folder and name. Null strings are taken as empty ones.
 */
#include "kit/WxFolderBrowser.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/thread.h>

namespace {

// Null before the application object exists; the dialogs then open without a parent.
wxWindow* MainWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

// "Desc|*.x|All Files (*.*)|*.*||" -> the same without the closing bars,
// with "*.*" made "*" (GTK takes "*.*" literally and hides names without a dot).
wxString ToWxFilter(const char* filter)
{
    wxString f = wxString::FromUTF8(filter ? filter : "");
    while (f.EndsWith("|"))
        f.RemoveLast();
    // Searching with the bar in front changes the pattern and leaves the "(*.*)" of the
    // description as it is.
    f.Replace("|*.*", "|*");
    return f;
}

// Where a file dialog starts: the folder and name of the initial path, a
// wildcard name standing for "no name yet".
struct DialogStart {
    explicit DialogStart(const char* initialName)
    {
        wxString initial = wxString::FromUTF8(initialName ? initialName : "");
        // Where the backslash is no path separator, wxFileName would take the whole path for a
        // name. With slashes, "maps\a.txt" gives folder "maps" and name "a.txt", while
        // "maps\*.txt" gives the same folder and an empty name.
        initial.Replace("\\", "/");
        const wxFileName start(initial);
        folder = start.GetPath();
        name = start.GetFullName().Contains("*") ? wxString() : start.GetFullName();
    }
    wxString folder;
    wxString name;
};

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
    const DialogStart start(initialName);
    const long style = open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    wxFileDialog dlg(MainWindow(), open ? _("Open") : _("Save As"), start.folder, start.name,
                     ToWxFilter(filter), style);
    // The index counts from 0 and the dialog starts on the first filter, so 0 needs no call.
    if (filterIndex > 0)
        dlg.SetFilterIndex(filterIndex);
    if (dlg.ShowModal() != wxID_OK)
        return CString();
    wxString path = dlg.GetPath();
    const wxString ext = wxString::FromUTF8(defaultExtension ? defaultExtension : "");
    // Only a name to save under is completed: "plan" becomes "plan.txt" whether the default
    // extension is "txt" or ".txt", and "plan.bak" stays.
    if (!open && !ext.IsEmpty() && wxFileName(path).GetExt().IsEmpty())
        path += ext.StartsWith(".") ? ext : "." + ext;
    return CString(path.ToStdString(wxConvUTF8));
}

// The default extension has no use here, since only files that exist can be chosen.
std::vector<CString> CWxFolderBrowser::AskFileNames(const char* filter, const char*,
                                                    const char* initialName)
{
    std::vector<CString> out;
    if (!wxThread::IsMain())
        return out;
    const DialogStart start(initialName);
    wxFileDialog dlg(MainWindow(), _("Open"), start.folder, start.name, ToWxFilter(filter),
                     wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (dlg.ShowModal() != wxID_OK)
        return out;
    wxArrayString paths;
    dlg.GetPaths(paths);
    for (const wxString& p : paths)
        out.emplace_back(p.ToStdString(wxConvUTF8));
    return out;
}
