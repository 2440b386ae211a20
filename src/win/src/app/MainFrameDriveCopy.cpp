// The main frame's "VL Drive..." command: it asks for the folder and starts
// the one worker thread the frame runs, which copies the content drive.
#include <wx/event.h>

#include "app/DriveCopy.h"
#include "app/MainFrame.h"
#include "kit/CommandIds.h"

void CMainFrame::BindDriveCopy()
{
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnDriveCopy(); }, ID_VL_DRIVE);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateDriveCopy, this, ID_VL_DRIVE);
}

void CMainFrame::OnUpdateDriveCopy(wxUpdateUIEvent& event)
{
    // One copy at a time: a second one would write into the same folders.
    event.Enable(IsPortableDrivePresent() && !(m_driveCopy && m_driveCopy->IsRunning()));
}

void CMainFrame::OnDriveCopy()
{
    if (m_driveCopy && m_driveCopy->IsRunning())
        return;
    DriveCopyJob job;
    if (PrepareDriveCopy(this, job))
        StartDriveCopyThread(job);
}

bool CMainFrame::StartDriveCopyThread(const DriveCopyJob& job)
{
    if (!m_driveCopy)
        m_driveCopy = std::make_unique<DriveCopyWorker>();
    return m_driveCopy->Start(job);
}
