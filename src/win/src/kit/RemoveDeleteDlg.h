// The question, when a type is taken out of a collection, whether only to
// remove it or also to delete its image files.
#pragma once

#include "CString.h"
#include "kit/Dialog.h"

inline constexpr int IDD_REMOVE_DELETE = 431;
inline constexpr int IDC_REMOVE_DELETE_ICON = 436;
inline constexpr int IDC_REMOVE_TEXT = 1331;
inline constexpr int IDC_DELETE_TEXT = 1332;

class CRemoveDeleteDlg : public CDialog {
public:
    // The modal run answers the button's id: Remove, Delete or IDCANCEL.
    enum : int { IDREMOVE = 1, IDDELETE = 3 };

    // firstImage and secondImage are the paths that Delete removes;
    // disableDelete leaves only Remove and Cancel.
    CRemoveDeleteDlg(const CString& itemName, const CString& firstImage, const CString& secondImage,
                     bool disableDelete, wxWindow* parent = nullptr);

    bool OnInitDialog() override;

    // "Choose Remove to remove '%s' from the collection." with the name.
    static CString RemoveText(const CString& itemName);
    // The delete text with the two paths on lines of their own.
    static CString DeleteText(const CString& firstImage, const CString& secondImage);

private:
    void OnDelete(wxCommandEvent& event);

    CString m_removeText;
    CString m_deleteText;
    bool m_disableDelete;
};
