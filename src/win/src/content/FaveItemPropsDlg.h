// The "Folder Properties" dialog of a chooser tree folder: its name, whether
// it is arranged by hand or shows the files of a disk folder, and that
// folder's path and filter. The folder changes only on OK.
#pragma once

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"

class FavItem;
class wxTreeCtrl;

inline constexpr int IDD_FAVE_ITEM_PROPS = 382;
inline constexpr int IDC_FAVE_NAME = 1243;
inline constexpr int IDC_FAVE_MANUAL = 1219;
inline constexpr int IDC_FAVE_AUTOMATIC = 1198;
inline constexpr int IDC_FAVE_PATH = 1246;
inline constexpr int IDC_FAVE_FILTER = 1242;
inline constexpr int IDC_FAVE_BROWSE = 5;
inline constexpr int IDC_FAVE_CONTENTS = 1207;
inline constexpr int IDC_FAVE_ICON = 1245;

class CFaveItemPropsDlg : public CPositionedDialog {
public:
    // fixedContents (car, scenery and sound choosers): the contents mode
    // cannot change. The tree lends its images for the icon.
    CFaveItemPropsDlg(FavItem& folder, wxTreeCtrl* tree, bool fixedContents);

    CString GetPositionKey() const override { return "TreeItemProps_Dialog"; }
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    CString m_name;
    CString m_filter;
    CString m_path;
    int m_mode = 0; // 0 manual, 1 automatic

private:
    void OnModeChanged();
    void OnBrowse();

    FavItem& m_folder;
    wxTreeCtrl* m_tree;
    bool m_fixedContents;
    CDlgItemResizer m_resizer;
};
