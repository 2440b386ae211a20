#include "app/MainFrame.h"

#include <wx/docview.h>
#include <wx/menu.h>

#include "MessageBox.h"
#include "doc/UndoCommands.h"

wxBEGIN_EVENT_TABLE(CMainFrame, wxDocMDIParentFrame)
    EVT_MENU(wxID_EXIT, CMainFrame::OnExit)
    EVT_MENU(wxID_ABOUT, CMainFrame::OnAbout)
    EVT_UPDATE_UI(ID_EDIT_UNDO, CMainFrame::OnUpdateNoDocument)
    EVT_UPDATE_UI(ID_EDIT_REDO, CMainFrame::OnUpdateNoDocument)
wxEND_EVENT_TABLE()

CMainFrame::CMainFrame(wxDocManager* manager)
    : wxDocMDIParentFrame(manager, nullptr, wxID_ANY, "Velmorantis", wxDefaultPosition,
                          wxSize(1024, 720))
{
    // The document manager answers New, Open, Close, Save and Save As; the
    // active document answers Undo and Redo.
    auto* file = new wxMenu;
    file->Append(wxID_NEW, "&New\tCtrl+N");
    file->Append(wxID_OPEN, "&Open...\tCtrl+O");
    file->Append(wxID_CLOSE, "&Close");
    file->Append(wxID_SAVE, "&Save\tCtrl+S");
    file->Append(wxID_SAVEAS, "Save &As...");
    file->AppendSeparator();
    file->Append(wxID_EXIT, "E&xit");
    if (manager)
        manager->FileHistoryUseMenu(file);
    auto* edit = new wxMenu;
    AppendUndoRedoItems(*edit);
    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, "&About Velmorantis...");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(help, "&Help");
    SetMenuBar(bar);
    CreateStatusBar();
    SetStatusText("Ready");
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::OnExit(wxCommandEvent&)
{
    Close();
}

void CMainFrame::OnAbout(wxCommandEvent&)
{
    AfxMessageBox("Velmorantis\nModel railroad layout design and operation.", MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::OnUpdateNoDocument(wxUpdateUIEvent& event)
{
    event.Enable(false);
}
