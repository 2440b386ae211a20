// The modal "Layout Link" dialog: the two texts of a track's link to a
// track of another layout (or of its own, "Self Link"): the target document
// and the link ID. From the view it edits one track; from the track
// properties it edits the values of the selected tracks, "--" standing for
// values that differ among them, and the caller reads the result.
#pragma once

#include <vector>

#include "CString.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"

class CKZMDoc;
class CKZMView;
class Track;
class wxCommandEvent;

enum : int {
    IDD_LAYOUT_LINK = 139,
    IDC_LINK_MIN_SIZE = 1627,
    IDC_LINK_DOCUMENT = 1145,
    IDC_LINK_BROWSE = 1058,
    IDC_LINK_ID = 1148,
    IDC_LINK_MULTIPLE = 1718,
    IDC_LINK_UNLINK = 3,
    IDC_LINK_HELP = 9,
};

inline constexpr const char* kSelfLinkText = "Self Link";
inline constexpr const char* kMultipleLinkText = "<multiple selection>";
inline constexpr const char* kLayoutLinkFilter = "Velmorantis (*.kzm)|*.kzm|All files (*.*)|*.*|";

// What the document box shows for a stored target: empty for none, a self
// link unchanged, else the path as the layout stores it (beside the layout
// file when it can, else below the "Layouts" folder, else absolute).
CString LayoutLinkDisplayText(const CString& document, const CKZMDoc& layoutDoc);

class CLayoutLinkDlg : public CPositionedDialog {
public:
    // The tracks of the properties sheet: "--" marks a value that differs.
    CLayoutLinkDlg(CKZMDoc& layoutDoc, const CString& documentText, const CString& idText,
                   wxWindow* parent);
    // The view's track, through InitFromView.
    CLayoutLinkDlg(CKZMDoc& layoutDoc, wxWindow* parent);

    // The track's link; a track without an ID is offered an unused letter.
    void InitFromView(Track& track, CKZMView& view);

    CString GetPositionKey() const override { return "LayoutLink_Dialog"; }
    bool OnInitDialog() override;
    void OnOK() override;

    // After OK: "Self Link", a file path, "--" or empty.
    const CString& GetDocument() const { return m_document; }
    const CString& GetLinkId() const { return m_linkId; }
    const CString& GetDocumentText() const { return m_documentText; }
    bool IsIdEditable() const { return m_idEditable; }
    // The paths behind the document box's entries, the self link not among them.
    const std::vector<CString>& GetDocumentChoices() const { return m_choices; }

    void OnBrowse();
    void OnUnlink();
    // The entry of that index of the document box was chosen.
    void OnChooseEntry(int index);

private:
    void ReadControls();
    void WriteControls();
    void UpdateUnlink();
    void OnButtonClicked(wxCommandEvent& event);

    CKZMDoc& m_layoutDoc;
    Track* m_track = nullptr;
    CString m_document;
    CString m_documentText;
    CString m_linkId;
    bool m_idEditable = true;
    std::vector<CString> m_choices;
    bool m_filling = false;
    CDlgItemResizer m_resizer;
};
