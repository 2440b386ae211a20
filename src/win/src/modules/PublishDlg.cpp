/*
 * Fills a dialog from the open layout, checks the chosen output and publishes it on OK. RunChecks
 * is the hub: dialog start, leaving the folder or file field, browsing and OnOK pass through it,
 * and it leaves its results in m_findings, which OnOK hands to PublishLayout. The controls hold
 * the user's input, so RunChecks and OnOK read them afresh through ReadTarget instead of keeping a
 * copy.
 */
#include "modules/PublishDlg.h"

#include <wx/utils.h>

#include "doc/KZMDoc.h"
#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "MessageBox.h"
#include "track/Layout.h"
#include "view/ViewServices.h"

namespace {
constexpr int kPublishTemplate = 383;
constexpr int kPublishHelpTopic = 23;
} // namespace

CPublishDlg::CPublishDlg(CKZMDoc& doc, wxWindow* parent) : CPublishDlgBase(kPublishTemplate, parent), m_doc(doc) {}

void CPublishDlgBase::BindOutputControls()
{
    for (int id : {1221, 1215})
        if (wxWindow* w = FindWindow(id))
            w->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
                e.Skip();
                // Deferred until the focus change is over, because the checks rewrite the file
                // field and may disable the Publish button.
                CallAfter([this] { RunChecks(); });
            });
    if (wxWindow* browse = FindWindow(1058))
        browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            IFolderBrowser* browser = GetFolderBrowser();
            const CString chosen =
                browser ? browser->BrowseForFolder("Output Folder", GetDlgItemText(1221).c_str()) : CString();
            if (!chosen.IsEmpty())
                SetDlgItemText(1221, chosen);
            RunChecks();
        });
}

void CPublishDlgBase::BindHelpButton(int topic)
{
    if (wxWindow* help = FindWindow(9))
        help->Bind(wxEVT_BUTTON, [topic](wxCommandEvent&) { GetViewServices().ShowHelpTopic(topic); });
}

bool CPublishDlg::OnInitDialog()
{
    const bool ok = CDialog::OnInitDialog();
    ::Layout& layout = m_doc.GetLayout();
    // The fields must be filled before RunChecks below, which reads the folder and file back from
    // them.
    SetDlgItemText(1221, GetSettings()[SettingNo::PublishOutputDir].value);
    SetDlgItemText(1222, layout.GetName());
    SetDlgItemText(1206, layout.FormatSize(true));
    SetDlgItemText(1220, m_doc.GetDocumentPath());
    SetDlgItemText(1215, NormalizePublishFileName(FileNameOf(m_doc.GetDocumentPath())));
    SetDlgItemText(1218, layout.GetDescription());
    BindOutputControls();
    BindHelpButton(kPublishHelpTopic);
    RunChecks();
    return ok;
}

PublishTarget CPublishDlg::ReadTarget()
{
    return {GetDlgItemText(1221), GetDlgItemText(1215), GetDlgItemText(1222), GetDlgItemText(1218)};
}

void CPublishDlg::RunChecks()
{
    PublishTarget target = ReadTarget();
    if (wxWindow* publish = FindWindow(1))
        publish->Enable(!target.folder.IsEmpty() && IsFolder(target.folder));
    // The normalised name goes back into its field, so the later ReadTarget in OnOK yields the
    // name that was checked here.
    target.file = NormalizePublishFileName(target.file);
    SetDlgItemText(1215, target.file);
    m_findings = CheckLayoutForPublishing(m_doc, target);
    SetDlgItemText(1243, m_findings.NotesText());
}

void CPublishDlg::ShowPublishError(const CString& text)
{
    // The first 20 characters name the remembered answer, so two messages that begin alike share
    // one.
    AppMessageBox(text, MB_OK | MB_ICONERROR | MB_DONT_SHOW_AGAIN, 0, text.Left(20).c_str());
}

void CPublishDlg::OnOK()
{
    // The check queued by a lost focus may not have run yet, so it is repeated before the target
    // is read.
    RunChecks();
    const PublishTarget target = ReadTarget();
    // Stored before the questions: the folder is remembered even when the user then declines or
    // publishing fails.
    GetSettings()[SettingNo::PublishOutputDir].value = target.folder;
    if (!m_doc.HasBackground() &&
        AppMessageBox("This layout has no background image.  Are you sure you want to publish it?",
                      MB_YESNO | MB_ICONQUESTION | MB_DONT_ASK_AGAIN, 0, "PublishNoBackground") != IDYES)
        return;
    const CString out = PublishOutputPath(target);
    if (IsExistingFile(out) && AppMessageBox("OK to overwrite?", MB_YESNO | MB_ICONQUESTION | MB_DONT_ASK_AGAIN, 0,
                                             "PublishOverwrite") != IDYES)
        return;
    CString error;
    bool done = false;
    {
        // The inner block ends the busy cursor before a message box opens.
        wxBusyCursor wait;
        done = PublishLayout(m_doc, target, m_findings, error);
    }
    if (!done) {
        ShowPublishError(error);
        return;
    }
    AppMessageBox("Layout published: " + out, MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}
