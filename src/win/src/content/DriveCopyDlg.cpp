#include "content/DriveCopyDlg.h"

#include "foundation/AppStrings.h"
#include "foundation/Filename.h"
#include "foundation/ShellOps.h"

namespace {

// The destination chosen with Go last; it fills the next run.
CString g_lastDriveCopyFolder;

} // namespace

DriveCopyDlg::DriveCopyDlg(wxWindow* parent)
    : CPositionedDialog(IDD_DRIVE_COPY, parent), m_folder(g_lastDriveCopyFolder),
      m_description(AppStrings::DriveCopyIntro), m_instructions(AppStrings::DriveCopySteps), m_required("2.5 GB")
{
    UpdateSpace();
}

void DriveCopyDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_DRIVE_COPY_FOLDER, m_folder);
    DDX_Text(dx, IDC_DRIVE_COPY_INTRO, m_description);
    DDX_Text(dx, IDC_DRIVE_COPY_STEPS, m_instructions);
    DDX_Text(dx, IDC_DRIVE_COPY_REQUIRED, m_required);
    DDX_Text(dx, IDC_DRIVE_COPY_AVAILABLE, m_available);
    DDX_Text(dx, IDC_DRIVE_COPY_AVAILABLE_ON, m_availableLabel);
}

bool DriveCopyDlg::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, IDC_DRIVE_COPY_BROWSE);
    // The free space follows every keystroke.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        m_folder = GetDlgItemText(IDC_DRIVE_COPY_FOLDER);
        UpdateControls();
    }, IDC_DRIVE_COPY_FOLDER);
    UpdateControls();
    if (wxWindow* first = FindWindow(IDC_DRIVE_COPY_FOLDER))
        first->SetFocus();
    return true;
}

void DriveCopyDlg::UpdateSpace()
{
    // No drive letters here: the file system that would hold the folder,
    // the root one while no folder is given.
    const CString mountPoint = FindMountPoint(m_folder.IsEmpty() ? "/" : m_folder.c_str());
    m_availableLabel.Format("Available on %s", mountPoint.c_str());
    m_available.Format("%0.1f GB", GetFreeDiskSpaceGB(mountPoint.c_str()));
}

void DriveCopyDlg::UpdateControls()
{
    EnableDlgItem(IDC_DRIVE_COPY_FOLDER, true);
    EnableDlgItem(IDOK, !m_folder.IsEmpty());
    UpdateSpace();
    // Only the texts: rewriting the folder box would move its caret.
    SetDlgItemText(IDC_DRIVE_COPY_REQUIRED, m_required);
    SetDlgItemText(IDC_DRIVE_COPY_AVAILABLE, m_available);
    SetDlgItemText(IDC_DRIVE_COPY_AVAILABLE_ON, m_availableLabel);
}

void DriveCopyDlg::OnBrowse()
{
    m_folder = GetDlgItemText(IDC_DRIVE_COPY_FOLDER);
    const CString chosen = BrowseForFolder("Browse to destination folder", m_folder.c_str());
    if (!chosen.IsEmpty() && IsFolder(chosen)) {
        m_folder = chosen;
        SetDlgItemText(IDC_DRIVE_COPY_FOLDER, m_folder);
    }
    UpdateControls();
}

void DriveCopyDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    g_lastDriveCopyFolder = m_folder;
    CPositionedDialog::OnOK();
}
