// The program's main window.
#pragma once

#include <wx/frame.h>

class CMainFrame : public wxFrame {
public:
    CMainFrame();

private:
    void OnExit(wxCommandEvent&);
    void OnAbout(wxCommandEvent&);
    wxDECLARE_EVENT_TABLE();
};
