// The program's document manager: the open dialog goes through the program's
// file pickers (which tests answer), offers every readable kind and opens
// all the files chosen; a module definition opens in the Module Manager; a
// layout opened from its backup takes no path; and a layout opened by the
// program itself (a script, a layout link, a chooser) stays off the
// recent-file list. Also the look-ups of open documents and windows.
#pragma once

#include <wx/docview.h>

#include "CString.h"

class CKZMDoc;
class Layout;
class Train;
class wxWindow;
struct LayoutLink;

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
    // A ".mdef" path goes to the Module Manager (null); an opened document
    // takes its title from its layout, and no path when it was its backup.
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;
    wxDocTemplate* FindTemplateForPath(const wxString& path) override;
    // Asks about every modified document with the tick held; false when
    // one of them was cancelled.
    bool SaveAllModified();
    // File > Print Preview's frame, laid out only at the sizes it takes.
    wxPreviewFrame* CreatePreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent,
                                       const wxString& title) override;

protected:
    // File New goes to the application, which may ask first. Close
    // commands that come from inside the tick wait until it is over.
    bool TryBefore(wxEvent& event) override;
};

// The layout chosen last in the open dialog or the layout list.
const CString& GetLastLayoutPath();
void SetLastLayoutPath(const CString& path);
// The folder of the most recent file with "*.kzm"; empty without one.
CString GetRecentLayoutPattern();
// The data folder's Layouts folder.
CString GetLayoutsFolder();

// --- look-ups of open documents (over a copy of the list)
CKZMDoc* FindDocOfLayout(const Layout* layout);
CKZMDoc* FindDocOfTrain(const Train* train);
// A self-link name means the active document; else the document of that
// file path, ignoring case.
CKZMDoc* FindDocByPath(const CString& path);

// --- linked layouts
// The layout links' open-partner routine: opens or finds the partner of the
// record; false when the flag is set or there is no partner.
bool OpenLinkedLayout(LayoutLink& link, int flag);
// The partner document of the record (opened when it is not), which
// becomes the record's partner layout; null when it cannot be opened.
CKZMDoc* OpenLinkedLayoutDoc(LayoutLink& link);
// Brings the two halves of a train crossing a link in step.
void SyncLinkPartner(Train* train);
// The train's cars not crossing a layout link.
int CountCarsNotCrossing(const Train& train);

// --- modeless windows by key ("WAYBILL", "Script Central" ...)
wxWindow* FindNamedWindow(const CString& key);
bool IsNamedWindowVisible(const CString& key);
// The program-wide waybill window, null when none is open.
wxWindow*& WaybillWindow();

// The open dialog's filter.
extern const CString kOpenFileFilter;

// Registers the layout template (and the pictures that open as new layouts),
// whose documents open in windows of the frame class.
void RegisterLayoutTemplates(wxDocManager& manager, wxClassInfo* frameClass);
