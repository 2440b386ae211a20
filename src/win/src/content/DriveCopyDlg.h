// The "VL Drive Copy" dialog: the folder into which the whole content drive
// is to be copied, with the space the copy needs and the space free on the
// file system that would hold it. It only chooses; the main frame's command
// checks the folder and copies.
#pragma once

#include "CString.h"
#include "kit/FontableDialog.h"

inline constexpr int IDD_DRIVE_COPY = 1033;
inline constexpr int IDC_DRIVE_COPY_FOLDER = 1179;
inline constexpr int IDC_DRIVE_COPY_BROWSE = 1058;
inline constexpr int IDC_DRIVE_COPY_INTRO = 1759;
inline constexpr int IDC_DRIVE_COPY_STEPS = 1760;
inline constexpr int IDC_DRIVE_COPY_AVAILABLE_ON = 1762;
inline constexpr int IDC_DRIVE_COPY_REQUIRED = 1763;
inline constexpr int IDC_DRIVE_COPY_AVAILABLE = 1764;

class DriveCopyDlg : public CPositionedDialog {
public:
    explicit DriveCopyDlg(wxWindow* parent);

    CString GetPositionKey() const override { return "VDSettings_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    // The destination as entered.
    const CString& GetFolder() const { return m_folder; }
    // The mount point and free space shown for the destination.
    void UpdateSpace();
    const CString& GetAvailableLabel() const { return m_availableLabel; }
    const CString& GetAvailableText() const { return m_available; }

private:
    void UpdateControls();
    void OnBrowse();

    CString m_folder;
    CString m_description;
    CString m_instructions;
    CString m_required;
    CString m_available;
    CString m_availableLabel;
};
