// Saving the layout document: Save, Save As with the layout extension and
// numbered names for read-only layouts, the save prompt on closing, the
// modified flag, and what the backups need of the document.
#include <cstdio>

#include <wx/image.h>

#include "MessageBox.h"
#include "ProgramName.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "undo/TaskMgr.h"
#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"

namespace {

// The folder of the last Save As target, for the next one (program-wide).
CString& LastSaveAsPath()
{
    // Written only after a Save As has succeeded, so a cancelled dialog does not move the folder
    // proposed next time.
    static CString path;
    return path;
}

bool HasLayoutExtension(const CString& path)
{
    // The length is tested first, and case is ignored: "YARD.KZM" counts. A bare ".kzm" passes
    // too, which is why DoSave checks for an empty base name.
    return path.GetLength() >= 4 && path.Right(4).CompareNoCase(".kzm") == 0;
}

CString LayoutsFolder()
{
    return GetAppDataFolder() + "/Layouts";
}

} // namespace

bool CKZMDoc::OnSaveDocument(const wxString& path)
{
    // The picture is written first; if that fails, the layout file is not touched. The base method
    // then calls DoSaveDocument and, on success, takes over the path and clears the modified mark
    // through Modify(false).
    if (!WriteBackgroundImage(CString(path.utf8_string())))
        return false;
    if (!wxDocument::OnSaveDocument(path))
        return false;
    m_fileNotYetWritten = false;
    return true;
}

bool CKZMDoc::DoSaveDocument(const wxString& wxPath)
{
    const CString path(wxPath.utf8_string());
    std::error_code ec;
    if (WriteDocumentFile(path, &ec))
        return true;
    CString text;
    text.Format("Failed to save %s: %s.\n\nThe file on disk was left as it was.", path.c_str(),
                ec.message().c_str());
    AppMessageBox(text, MB_OK | MB_ICONERROR);
    return false;
}

void CKZMDoc::ShowSavedStatus(const CString& path)
{
    ::ShowSavedStatus(*this, path);
}

void CKZMDoc::Modify(bool modified)
{
    // Marking as changed sets the outside-undo flag. Clearing also makes the task manager's
    // present position the saved one, so the two agree. Code that should touch neither calls
    // SetModifiedState.
    if (modified) {
        m_changedOutsideUndo = true;
    } else {
        m_changedOutsideUndo = false;
        m_taskMgr->MarkSaved();
    }
    SetModifiedState(modified);
}

void CKZMDoc::SetModifiedState(bool modified)
{
    // The running trains mark the layout changed at every tick: the labels
    // are only built again when the mark changes.
    const bool changed = modified != IsModified();
    // The base method is named outright: a plain Modify call would land in the override above,
    // which calls back here without end. The comparison with IsModified has to come before it.
    wxDocument::Modify(modified);
    if (changed)
        RefreshFrameLabels();
}

// --- backups

CString CKZMDoc::GetDocumentPath() const
{
    // A new document's name ("unnamed1") is no file.
    const CString path(GetFilename().utf8_string());
    // The test is for a slash: "unnamed1" gives an empty path, "/maps/Yard.kzm" is returned whole.
    return path.Find('/') < 0 ? CString() : path;
}

std::string CKZMDoc::ComposeBackupText(const CString& path)
{
    return ComposeDocumentText(path);
}

void CKZMDoc::ShowInfoText(const CString& text, bool now)
{
    GetDocServices().ShowStatusInformation(text, now);
}

bool CKZMDoc::DoSave(const CString& givenPath, bool replace)
{
    // Reports success without writing anything, so a document opened just for its thumbnail cannot
    // change its file.
    if (GetDocOpenFlags().thumbnailOnly)
        return true;
    CString path = givenPath;
    if (!path.IsEmpty()) {
        // A layout made from "/pics/hill.bmp" gets the name "/pics/hill.kzm" and an empty path,
        // which leads into the dialog below. The name set here is only a proposal; Save and SaveAs
        // put the old one back on failure.
        if (!HasLayoutExtension(path) || m_layout.IsReadOnly()) {
            // A read-only layout is never written over: its copy gets a number.
            CString renamed = HasLayoutExtension(path) ? path : StripExtension(path) + ".kzm";
            if (m_layout.IsReadOnly())
                renamed = NumberedPath(renamed);
            SetFilename(wxString::FromUTF8(renamed.c_str()));
            path.Empty();
        }
    }
    const bool saveAs = path.IsEmpty();
    if (saveAs) {
        CString proposed(GetFilename().utf8_string());
        // Without a folder in the name, the proposal is built from the last Save As folder, or the
        // Layouts folder the first time, plus the layout's name.
        if (proposed.IsEmpty() || proposed.Find('/') < 0) {
            const CString folder = LastSaveAsPath().IsEmpty()
                                       ? LayoutsFolder()
                                       : CString(CFilename(LastSaveAsPath()).GetFolder());
            proposed = folder + "/" + m_layout.GetName() + ".kzm";
        }
        if (!HasLayoutExtension(proposed))
            proposed = StripExtension(proposed) + ".kzm";
        if (CFilename(proposed).GetBaseName().IsEmpty()) {
            CFilename f(proposed);
            f.SetNameExt((m_layout.GetName() + ".kzm").c_str());
            proposed = f.GetPath();
        }
        IFolderBrowser* browser = GetFolderBrowser();
        const CString filter = CString(kProgramName) + " (*.kzm)|*.kzm|All files (*.*)|*.*||";
        // Without a file picker the path stays empty and counts as a cancel.
        path = browser ? browser->AskFileName(filter, ".kzm", proposed.c_str(), false) : CString();
        if (path.IsEmpty())
            return false; // cancelled
        // The extension is added, not exchanged: "yard.v2" is saved as "yard.v2.kzm".
        if (!HasLayoutExtension(path))
            path += ".kzm";
    }
    (void)replace;
    if (!OnSaveDocument(wxString::FromUTF8(path.c_str())))
        return false;
    // A plain save of a known path leaves the remembered folder and the recent-file list alone.
    if (saveAs) {
        LastSaveAsPath() = path;
        if (GetDocumentManager())
            GetDocumentManager()->AddFileToHistory(wxString::FromUTF8(path.c_str()));
    }
    return true;
}

bool CKZMDoc::Save()
{
    if (AlreadySaved())
        return true;
    const wxString before = GetFilename();
    // An empty path is the signal for DoSave to ask for a name; a document not marked as saved
    // takes that way.
    CString path = GetDocumentSaved() ? CString(before.utf8_string()) : CString();
    // Protects a file that already stands at the proposed path. OnSaveDocument clears the flag
    // after the first successful write, so later saves go straight to the file.
    if (m_fileNotYetWritten && IsExistingFile(path))
        path.Empty(); // not this layout's file: Save As asks
    if (!DoSave(path, true)) {
        // DoSave may have put a proposed name into the document before it failed or was cancelled.
        SetFilename(before);
        return false;
    }
    UpdateTitle();
    ShowSavedStatus(CString(GetFilename().utf8_string()));
    return true;
}

bool CKZMDoc::SaveAs()
{
    const wxString before = GetFilename();
    // Gives the dialog a numbered name to propose, so a read-only layout's own file is not the
    // default target.
    if (m_layout.IsReadOnly() && !before.empty())
        SetFilename(wxString::FromUTF8(NumberedPath(CString(before.utf8_string())).c_str()));
    if (!DoSave(CString(), true)) {
        // Cancelled or failed: the document keeps the path it had.
        SetFilename(before);
        return false;
    }
    UpdateTitle();
    ShowSavedStatus(CString(GetFilename().utf8_string()));
    return true;
}

bool CKZMDoc::OnSaveModified()
{
    if (!IsModified())
        return true;
    const wxString kept = GetFilename();
    const CString path(kept.utf8_string());
    // A new layout or an opened picture loses its name for now, so SaveAs proposes the layout's
    // name. The path variable keeps the old value, which later decides between Save and SaveAs.
    if (!HasLayoutExtension(path))
        SetFilename(wxString());
    // Inside Save All the tick stays held after this prompt too.
    DocOpenFlags& flags = GetDocOpenFlags();
    const bool wasHeld = flags.openChecksInProgress;
    flags.openChecksInProgress = true;
    CString question;
    question.Format("Do you want to save changes to %s?",
                    CString(GetUserReadableName().utf8_string()).c_str());
    const int answer = AppMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
    bool ok = true;
    if (answer == IDCANCEL) {
        ok = false;
    } else if (answer == IDYES) {
        ok = HasLayoutExtension(path) ? Save() : SaveAs();
    } else {
        // Answering no drops the modified mark, so the next check does not ask about the same
        // changes again.
        Modify(false);
    }
    flags.openChecksInProgress = wasHeld;
    // After no, cancel or a failed save the name is still empty and the old one returns. A
    // successful SaveAs has set a new name, which must stay.
    if (GetFilename().empty())
        SetFilename(kept);
    return ok;
}
