/*
 * Edits a working copy of one folder's name, filter, path and contents mode, and writes it back to
 * the caller's folder on OK. The constructor fills the copy and DoDataExchange carries it between
 * members and controls. OnModeChanged and OnBrowse read the controls first, so text typed since
 * the last exchange is kept. The folder is held by reference and the tree by pointer, so both must
 * outlive the dialog; the tree may be null.
 */
#include "content/FaveItemPropsDlg.h"

#include <wx/imaglist.h>
#include <wx/statbmp.h>
#include <wx/treectrl.h>

#include "content/FavItemsList.h"
#include "foundation/ResourceStrings.h"
#include "foundation/ShellOps.h"
#include "view/ViewServices.h"

namespace {
constexpr int kFolderPropsHelpTopic = 24;
constexpr int kFolderPropsMinSizeFrame = 1753;
constexpr int kAutomaticFolderImage = 6;
constexpr int kDirectoryTitle = 40561;
} // namespace

CFaveItemPropsDlg::CFaveItemPropsDlg(FavItem& folder, wxTreeCtrl* tree, bool fixedContents)
    : CPositionedDialog(IDD_FAVE_ITEM_PROPS, tree), m_name(folder.name), m_filter(folder.rule),
      m_path(folder.path), m_folder(folder), m_tree(tree), m_fixedContents(fixedContents)
{
    // A folder without the disk flag still opens as automatic when its parent reports one.
    const bool automatic =
        (folder.IsFolder() && (folder.flags & FAVF_DISK)) || (folder.parent && folder.parent->HasDiskFlag());
    m_mode = automatic ? 1 : 0;
}

void CFaveItemPropsDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_FAVE_NAME, m_name);
    DDX_Text(dx, IDC_FAVE_FILTER, m_filter);
    DDX_Text(dx, IDC_FAVE_PATH, m_path);
    DDX_Radio(dx, IDC_FAVE_MANUAL, m_mode);
}

bool CFaveItemPropsDlg::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();
    for (int id : {IDC_FAVE_NAME, IDC_FAVE_CONTENTS, IDC_FAVE_FILTER, IDC_FAVE_PATH, IDC_FAVE_MANUAL,
                   IDC_FAVE_AUTOMATIC})
        m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_RIGHT);
    for (int id : {IDC_FAVE_BROWSE, 9, int(IDOK), int(IDCANCEL)})
        m_resizer.AddItem(this, id, ANCHOR_RIGHT);
    m_resizer.ResizeOnSize(this);
    SetMinTrackSizeFromControl(this, kFolderPropsMinSizeFrame);
    if (m_fixedContents)
        for (int id : {IDC_FAVE_BROWSE, IDC_FAVE_MANUAL, IDC_FAVE_AUTOMATIC, IDC_FAVE_PATH, IDC_FAVE_FILTER})
            EnableDlgItem(id, false);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnModeChanged(); }, IDC_FAVE_MANUAL);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnModeChanged(); }, IDC_FAVE_AUTOMATIC);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, IDC_FAVE_BROWSE);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetViewServices().ShowHelpTopic(kFolderPropsHelpTopic); }, 9);
    // Called directly because the radio events come only from a click; it has to follow the base
    // OnInitDialog, as it reads the controls.
    OnModeChanged();
    return true;
}

void CFaveItemPropsDlg::OnModeChanged()
{
    UpdateData(true);
    // An automatic folder's path and filter stay editable even where its
    // mode is fixed.
    const bool automatic = m_mode == 1;
    for (int id : {IDC_FAVE_PATH, IDC_FAVE_FILTER, IDC_FAVE_BROWSE})
        EnableDlgItem(id, automatic);
    auto* icon = GetDlgItemAs<wxStaticBitmap>(IDC_FAVE_ICON);
    wxImageList* images = m_tree ? m_tree->GetImageList() : nullptr;
    const int image = automatic ? kAutomaticFolderImage : 0;
    // Image 6 needs a list of at least seven images; with a shorter list or no tree the icon stays
    // as it was.
    if (icon && images && image < images->GetImageCount())
        icon->SetBitmap(images->GetBitmap(image));
}

void CFaveItemPropsDlg::OnBrowse()
{
    UpdateData(true);
    const CString chosen = BrowseForFolder(LoadResString(kDirectoryTitle, "Directory").c_str(), m_path.c_str());
    if (chosen.IsEmpty())
        return;
    m_path = chosen;
    // This refreshes every field, not just the path, which is why the controls were read before
    // browsing.
    UpdateData(false);
}

void CFaveItemPropsDlg::OnOK()
{
    // A failed exchange leaves the dialog open and the folder untouched.
    if (!UpdateData(true))
        return;
    m_folder.name = m_name;
    m_folder.rule = m_filter;
    m_folder.path = m_path;
    // Flag and image change together, and the other flag bits are kept.
    if (m_mode == 1) {
        m_folder.flags |= FAVF_DISK;
        m_folder.image = kAutomaticFolderImage;
    } else {
        m_folder.flags &= ~FAVF_DISK;
        m_folder.image = 0;
    }
    CPositionedDialog::OnOK();
}
