#include "app/MainFrame.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "MessageBox.h"

wxBEGIN_EVENT_TABLE(CMainFrame, wxFrame)
    EVT_MENU(wxID_EXIT, CMainFrame::OnExit)
    EVT_MENU(wxID_ABOUT, CMainFrame::OnAbout)
wxEND_EVENT_TABLE()

CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, "Velmorantis", wxDefaultPosition, wxSize(1024, 720))
{
    auto* file = new wxMenu;
    file->Append(wxID_EXIT, "E&xit");
    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, "&About Velmorantis...");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(help, "&Help");
    SetMenuBar(bar);
    CreateStatusBar();
    SetStatusText("Ready");
}

void CMainFrame::OnExit(wxCommandEvent&)
{
    Close();
}

void CMainFrame::OnAbout(wxCommandEvent&)
{
    AfxMessageBox("Velmorantis\nModel railroad layout design and operation.", MB_OK | MB_ICONINFORMATION);
}
