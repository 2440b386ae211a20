// The program's document manager: the open dialog goes through the program's
// file pickers (which tests answer) and a layout opened by the program
// itself (a script, a layout link, a chooser) stays off the recent-file list.
#pragma once

#include <wx/docview.h>

class CKZMDocManager : public wxDocManager {
public:
    // Initialised here rather than by the base, so that the recent-file
    // list below is the one made.
    CKZMDocManager() : wxDocManager(0, false) { Initialize(); }

    // The recent-file list holds eight files.
    wxFileHistory* OnCreateFileHistory() override;

    wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path,
                                      long flags, bool save = false) override;
    void AddFileToHistory(const wxString& file) override;
};

// The open dialog's filter.
extern const char* const kOpenFileFilter;

// Registers the layout template (and the pictures that open as new layouts).
void RegisterLayoutTemplates(wxDocManager& manager);
