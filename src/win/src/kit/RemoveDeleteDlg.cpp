/*
 * Asks whether to remove an item or also delete its two image files, and answers with a button id;
 * the deleting itself is left to the caller. Both texts are composed in the constructor, before
 * the controls exist, and OnInitDialog puts them into the dialog.
 */
#include "kit/RemoveDeleteDlg.h"

#include "foundation/ResourceStrings.h"

CRemoveDeleteDlg::CRemoveDeleteDlg(const CString& itemName, const CString& firstImage,
                                   const CString& secondImage, bool disableDelete, wxWindow* parent)
    : CDialog(IDD_REMOVE_DELETE, parent), m_removeText(RemoveText(itemName)),
      m_deleteText(DeleteText(firstImage, secondImage)), m_disableDelete(disableDelete)
{
    Bind(wxEVT_BUTTON, &CRemoveDeleteDlg::OnDelete, this, IDDELETE);
}

CString CRemoveDeleteDlg::RemoveText(const CString& itemName)
{
    CString text;
    // The name is an argument, not part of the format, so a percent sign in it is shown unchanged.
    text.Format(LoadResString(40322, "Choose Remove to remove '%s' from the collection."),
                itemName.c_str());
    return text;
}

CString CRemoveDeleteDlg::DeleteText(const CString& firstImage, const CString& secondImage)
{
    CString text;
    text.Format(
        LoadResString(40323, "Choose Delete to remove and permanently delete image files\n%s\n%s"),
        firstImage.c_str(), secondImage.c_str());
    return text;
}

bool CRemoveDeleteDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_REMOVE_TEXT, m_removeText);
    SetDlgItemText(IDC_DELETE_TEXT, m_deleteText);
    if (m_disableDelete)
        EnableDlgItem(IDDELETE, false);
    return true;
}

void CRemoveDeleteDlg::OnDelete(wxCommandEvent&)
{
    EndDialog(IDDELETE);
}
