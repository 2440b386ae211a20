// The program's main window: the parent of the layout documents' child
// frames, with the File, Edit and Help menus, the status bar, and for now
// the timer that lets open documents write their periodic backups.
#pragma once

#include <wx/docmdi.h>
#include <wx/timer.h>

class wxDocManager;

class CMainFrame : public wxDocMDIParentFrame {
public:
    // How often the documents are asked whether a backup is due.
    static constexpr int kBackupCheckMs = 100;

    explicit CMainFrame(wxDocManager* manager);
    ~CMainFrame() override;

    // The heartbeat, once it runs, asks the documents itself and stops this.
    void StopBackupTimer() { m_backupTimer.Stop(); }
    bool IsBackupTimerRunning() const { return m_backupTimer.IsRunning(); }

private:
    void OnExit(wxCommandEvent&);
    void OnAbout(wxCommandEvent&);
    void OnBackupTimer(wxTimerEvent&);
    // Undo and Redo without a document to answer them.
    void OnUpdateNoDocument(wxUpdateUIEvent& event);

    wxTimer m_backupTimer;

    wxDECLARE_EVENT_TABLE();
};
