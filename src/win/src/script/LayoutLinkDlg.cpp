/*
 * Runs the dialog that edits a track's link, a pair of target document and link ID. The target is
 * held twice: m_document is the path or "Self Link" that gets stored, m_documentText is what the
 * box displays. The link comes in through the constructor or InitFromView, OnInitDialog fills the
 * controls, and WriteControls and ReadControls carry the texts between members and controls. OnOK
 * turns the displayed text back into a target, checks the pair, and sets it on the track when
 * there is one. Without a track the caller reads the result from the getters.
 */
#include "script/LayoutLinkDlg.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "MessageBox.h"
#include "doc/KZMDoc.h"
#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/WxText.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"

namespace {

constexpr int kLayoutLinkHelpTopic = 28;
constexpr int kLayoutLinksChangedCommand = 174;
constexpr const char* kLinkLayoutsFolder = "Layouts";

// A text that begins with "Self" and ends with "Link", as the self-link
// entry reads with or without the layout's name.
bool IsSelfLinkDisplay(const CString& text)
{
    return StrStartsWith(text, "Self", true) && StrEndsWith(text, "Link", true);
}

// Paths that differ only in case count as one target, so a layout that is both open and linked to
// gets a single entry, in the spelling added first.
bool LinkChoicesHavePath(const std::vector<CString>& list, const CString& path)
{
    for (const CString& have : list)
        if (have.CompareNoCase(path) == 0)
            return true;
    return false;
}

// The first capital letter no track of the layout uses as its link ID.
CString UnusedLinkLetter(Layout& layout)
{
    // With A and C in use the result is B. Case is ignored, so a track whose ID is "a" takes A as
    // well. With all 26 letters in use the result falls back to A.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const CString id(letter, 1);
        bool used = false;
        for (CObj* obj : layout.GetTracks().GetTrackList().Items()) {
            const auto* track = dynamic_cast<Track*>(obj);
            if (track && track->HasLink() && track->GetLinkTrackRef().CompareNoCase(id) == 0) {
                used = true;
                break;
            }
        }
        if (!used)
            return id;
    }
    return "A";
}

} // namespace

CString LayoutLinkDisplayText(const CString& document, const CKZMDoc& layoutDoc)
{
    // Neither an empty text nor a self link is a path, so both must bypass the path conversion
    // below.
    if (document.IsEmpty() || IsSelfLinkDisplay(document))
        return document;
    return MakeStoredPathPreferBase(document, layoutDoc.GetDocumentPath(), kLinkLayoutsFolder);
}

CLayoutLinkDlg::CLayoutLinkDlg(CKZMDoc& layoutDoc, const CString& documentText,
                               const CString& idText, wxWindow* parent)
    : CPositionedDialog(IDD_LAYOUT_LINK, parent), m_layoutDoc(layoutDoc)
{
    // An ID of "--" cannot be edited as one value. The flag keeps the ID box disabled and keeps
    // ReadControls from replacing m_linkId, so "--" reaches the caller unchanged unless Unlink
    // empties it.
    m_idEditable = idText != "--";
    m_document = documentText;
    m_documentText = documentText == "--" ? CString(kMultipleLinkText)
                                          : LayoutLinkDisplayText(documentText, layoutDoc);
    m_linkId = idText;
}

CLayoutLinkDlg::CLayoutLinkDlg(CKZMDoc& layoutDoc, wxWindow* parent)
    : CPositionedDialog(IDD_LAYOUT_LINK, parent), m_layoutDoc(layoutDoc)
{}

void CLayoutLinkDlg::InitFromView(Track& track, CKZMView& /*view*/)
{
    m_track = &track;
    m_idEditable = true;
    m_linkId = track.HasLink() ? track.GetLinkTrackRef() : CString();
    m_document = track.HasLink() ? track.GetLinkLayoutName() : CString();
    if (!m_document.IsEmpty() && !IsSelfLinkDisplay(m_document)) {
        // A stored reference opens as the file it names, wherever it is.
        const CString found = LocateFile(FromStoredPath(m_document), m_layoutDoc.GetDocumentPath(),
                                         kLinkLayoutsFolder, true);
        if (!found.IsEmpty())
            m_document = found;
    }
    m_documentText = LayoutLinkDisplayText(m_document, m_layoutDoc);
    // This covers an unlinked track and also a link whose ID is empty. An existing ID is kept.
    if (m_linkId.IsEmpty())
        m_linkId = UnusedLinkLetter(m_layoutDoc.GetLayout());
}

bool CLayoutLinkDlg::OnInitDialog()
{
    // The other open layouts, then the targets this layout links to.
    m_choices.clear();
    for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments()) {
        const CString path = doc->GetDocumentPath();
        // An open layout that has no path yet cannot be linked to, as the link stores a path.
        if (doc != &m_layoutDoc && !path.IsEmpty() && !LinkChoicesHavePath(m_choices, path))
            m_choices.push_back(path);
    }
    const CString ownPath = m_layoutDoc.GetDocumentPath();
    for (CObj* obj : m_layoutDoc.GetLayout().GetTracks().GetTrackList().Items()) {
        const auto* track = dynamic_cast<Track*>(obj);
        if (!track || !track->HasLink())
            continue;
        const CString name = track->GetLinkLayoutName();
        if (name.IsEmpty() || IsSelfLinkDisplay(name))
            continue;
        CString path = LocateFile(FromStoredPath(name), ownPath, kLinkLayoutsFolder, true);
        // A target that cannot be located is still offered under its stored path, so the list does
        // not hide a link the layout has.
        if (path.IsEmpty())
            path = FromStoredPath(name);
        if (!LinkChoicesHavePath(m_choices, path))
            m_choices.push_back(path);
    }
    // Entries go in the order of m_choices, with the self link last. OnChooseEntry relies on this:
    // with two paths, indexes 0 and 1 are paths and 2 is the self link. A change to the order here
    // must be made there too.
    if (auto* box = GetDlgItemAs<wxComboBox>(IDC_LINK_DOCUMENT)) {
        for (const CString& path : m_choices)
            box->Append(ToWx(FileNameOf(FromStoredPath(path))));
        CString self(kSelfLinkText);
        if (!ownPath.IsEmpty())
            self.Format("%s (%s)", kSelfLinkText, FileNameOf(ownPath).c_str());
        box->Append(ToWx(self));
        box->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { OnChooseEntry(e.GetSelection()); });
        box->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
            e.Skip();
            if (!m_filling)
                UpdateUnlink();
        });
    }
    if (wxWindow* id = GetDlgItem(IDC_LINK_ID))
        id->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
            e.Skip();
            if (!m_filling)
                UpdateUnlink();
        });
    // One handler serves all buttons. It skips the events it does not know, so that OK and Cancel
    // still reach the base class.
    Bind(wxEVT_BUTTON, &CLayoutLinkDlg::OnButtonClicked, this);

    m_resizer.AddItem(this, IDC_LINK_DOCUMENT, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP);
    m_resizer.AddItem(this, IDC_LINK_BROWSE, ANCHOR_RIGHT | ANCHOR_TOP);
    const int cornerIds[] = {IDOK, IDCANCEL, IDC_LINK_UNLINK, IDC_LINK_HELP};
    for (int id : cornerIds)
        m_resizer.AddItem(this, id, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);
    SetMinTrackSizeFromControl(this, IDC_LINK_MIN_SIZE);

    ShowDlgItem(IDC_LINK_MULTIPLE, !m_idEditable);
    EnableDlgItem(IDC_LINK_ID, m_idEditable);
    WriteControls();
    return CPositionedDialog::OnInitDialog();
}

void CLayoutLinkDlg::WriteControls()
{
    // The flag silences the text handlers while both boxes are filled. UpdateUnlink then runs
    // once, when both hold their new texts, instead of judging a half-filled dialog.
    m_filling = true;
    if (auto* box = GetDlgItemAs<wxComboBox>(IDC_LINK_DOCUMENT))
        box->ChangeValue(ToWx(m_documentText));
    if (auto* id = GetDlgItemAs<wxTextCtrl>(IDC_LINK_ID))
        id->ChangeValue(ToWx(m_linkId));
    m_filling = false;
    UpdateUnlink();
}

void CLayoutLinkDlg::ReadControls()
{
    m_documentText = GetDlgItemText(IDC_LINK_DOCUMENT);
    m_documentText.Trim();
    // A disabled ID box is not read back, so m_linkId keeps "--", or the empty text OnUnlink gave
    // it.
    if (m_idEditable) {
        m_linkId = GetDlgItemText(IDC_LINK_ID);
        m_linkId.Trim();
    }
}

void CLayoutLinkDlg::UpdateUnlink()
{
    // m_document counts too: clearing both boxes by hand leaves the old target in it until OK, and
    // Unlink stays available meanwhile.
    const bool any = !GetDlgItemText(IDC_LINK_DOCUMENT).IsEmpty() ||
                     !GetDlgItemText(IDC_LINK_ID).IsEmpty() || !m_document.IsEmpty();
    EnableDlgItem(IDC_LINK_UNLINK, any);
}

void CLayoutLinkDlg::OnButtonClicked(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case IDC_LINK_BROWSE: OnBrowse(); break;
    case IDC_LINK_UNLINK: OnUnlink(); break;
    case IDC_LINK_HELP: GetViewServices().ShowHelpTopic(kLayoutLinkHelpTopic); break;
    default: event.Skip(); break;
    }
}

void CLayoutLinkDlg::OnChooseEntry(int index)
{
    if (index < 0)
        return;
    if (index < static_cast<int>(m_choices.size())) {
        m_document = m_choices[index];
        m_documentText = LayoutLinkDisplayText(m_document, m_layoutDoc);
    } else {
        m_document = kSelfLinkText;
        m_documentText = kSelfLinkText;
    }
    // WriteControls refills both boxes from the members, so an ID typed since the last read must
    // be fetched first or it would be lost.
    if (m_idEditable)
        m_linkId = GetDlgItemText(IDC_LINK_ID);
    // The box shows the entry's name until the handler returns: the text
    // goes in after it.
    CallAfter([this] { WriteControls(); });
    WriteControls();
}

void CLayoutLinkDlg::OnBrowse()
{
    // Reads the typed ID before WriteControls rewrites the box. When the browser is cancelled the
    // controls are not touched, so the typed texts stay.
    ReadControls();
    IFolderBrowser* browser = GetFolderBrowser();
    if (!browser)
        return;
    const CString chosen = browser->AskFileName(kLayoutLinkFilter, ".kzm", m_document, true);
    if (chosen.IsEmpty())
        return;
    m_document = chosen;
    m_documentText = LayoutLinkDisplayText(m_document, m_layoutDoc);
    WriteControls();
}

void CLayoutLinkDlg::OnUnlink()
{
    m_linkId.Empty();
    m_document.Empty();
    m_documentText.Empty();
    WriteControls();
}

void CLayoutLinkDlg::OnOK()
{
    ReadControls();
    if (m_documentText.IsEmpty()) {
        m_document.Empty();
    } else if (StrStartsWith(m_documentText, kSelfLinkText, true)) {
        // The test looks at the beginning only, because the list entry may read "Self Link
        // (Yard.kzm)", which does not end with "Link". The layout's name is dropped and the plain
        // text stored.
        m_document = kSelfLinkText;
    } else if (m_document == "--" && m_documentText == kMultipleLinkText) {
        // The tracks keep their different documents.
    } else {
        // Names from case-blind file systems are found whatever their case.
        const CString typed = FromStoredPath(m_documentText);
        // The displayed text is resolved again even if nobody edited it. A file that is found
        // gives the target; otherwise an absolute path is taken as typed, and a relative one is
        // joined to the folder of this layout when it has a path.
        const CString found = LocateFile(typed, m_layoutDoc.GetDocumentPath(), kLinkLayoutsFolder, true);
        if (!found.IsEmpty())
            m_document = found;
        else if (IsAbsolutePath(typed) || m_layoutDoc.GetDocumentPath().IsEmpty())
            m_document = typed;
        else
            m_document = CFilename::CFilenameFromParts(GetPathFolder(m_layoutDoc.GetDocumentPath()),
                                                       typed)
                             .GetPath();
    }
    // Empty, "--" and self links name no single file, so they skip the check for existence. A
    // failed check returns before the base class is called, which leaves the dialog open.
    if (!m_document.IsEmpty() && m_document != "--" && !IsSelfLinkDisplay(m_document) &&
        FindExistingPath(m_document).IsEmpty()) {
        AfxMessageBox(CString("Linked file does not exist: ") + m_document);
        return;
    }
    // Both empty means no link, both filled means a link. With an ID of "--", clearing only the
    // document text fails here because "--" is not empty, while Unlink empties both and passes.
    if (m_linkId.IsEmpty() != m_document.IsEmpty()) {
        AfxMessageBox("Invalid link: both document and ID fields must be filled");
        return;
    }
    if (m_track)
        m_track->SetLink(m_linkId, m_document);
    // The event is queued, not handled at once, so the command runs after this handler is done.
    // wxQueueEvent takes ownership of the event, so it must not be deleted here.
    if (wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
        wxQueueEvent(main, new wxCommandEvent(wxEVT_MENU, UiIdForCommand(kLayoutLinksChangedCommand)));
    CPositionedDialog::OnOK();
}
