// The program's main window: the parent of the layout documents' child frames.
#pragma once

#include <wx/docmdi.h>

class wxDocManager;

class CMainFrame : public wxDocMDIParentFrame {
public:
    explicit CMainFrame(wxDocManager* manager);

private:
    void OnExit(wxCommandEvent&);
    void OnAbout(wxCommandEvent&);
    wxDECLARE_EVENT_TABLE();
};
