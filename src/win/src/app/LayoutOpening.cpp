// The commands that bring a layout into a window other than through File
// Open: New, the layout list and its web page, Restore Backup, Revert to
// Saved and the import of an exported XML layout; and the opening of a
// layout by path for other parts of the program.
#include "app/LayoutOpening.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/utils.h>

#include "ProgramName.h"
#include "app/AppWindowServices.h"
#include "app/KZMApp.h"
#include "doc/AnyLayoutFile.h"
#include "doc/Backups.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "foundation/FileUtil.h"
#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/ShellOps.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"
#include "kit/ProgressDlg.h"
#include "track/Layout.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"

namespace fs = std::filesystem;

namespace {

// The document the last of the calls made that was not open before, else
// the active one.
CKZMDoc* NewestDocument(const std::vector<CKZMDoc*>& before, CKZMDoc* active)
{
    const std::vector<CKZMDoc*> now = CKZMDoc::GetOpenDocuments();
    for (auto doc = now.rbegin(); doc != now.rend(); ++doc)
        if (std::find(before.begin(), before.end(), *doc) == before.end())
            return *doc;
    return active;
}

// Destroys the picker's window when the command is done with it.
struct PickerWindow {
    ILayoutPicker* picker;
    ~PickerWindow()
    {
        if (picker)
            picker->GetDialog().Destroy();
    }
};

} // namespace

// --- what the layout list starts on and remembers

CString LayoutListSelection(const CString& activePath, const CString& lastPath,
                            const CString& initFolder, const CString& layoutsFolder)
{
    if (!activePath.IsEmpty())
        return activePath;
    if (!lastPath.IsEmpty())
        return lastPath;
    const CString name = initFolder.IsEmpty() ? CString(kSampleLayoutFolder) : initFolder;
    const CString folder = FullPath(layoutsFolder + "/" + name);
    return FindFirstFileOfType(folder, "kzm", true);
}

CString LayoutFolderSetting(const CString& layoutsFolder, const CString& layoutPath)
{
    const CString relative = MakeRelativePath(AddTrailingBackslash(layoutsFolder), layoutPath);
    // A layout of the layouts folder itself has no folder part; its own
    // name would name no folder.
    if (relative.Find('/') < 0)
        return kSampleLayoutFolder;
    return GetFolderPart(relative);
}

// --- opening by path

CKZMDoc* OpenLayoutFile(const CString& path, bool* alreadyOpen)
{
    if (alreadyOpen)
        *alreadyOpen = false;
    CKZMApp* app = GetKZMApp();
    wxDocManager* manager = app ? app->DocManager() : nullptr;
    if (!manager || !app->GetLayoutTemplate())
        return nullptr;
    DocOpenFlags& flags = GetDocOpenFlags();
    const bool byProgram = flags.openingByProgram;
    flags.openingByProgram = true;
    CString trimmed = path;
    const bool none = trimmed.Trim(" \t\r\n").IsEmpty();
    CKZMDoc* doc = none ? nullptr : FindDocByPath(path);
    if (doc) {
        if (alreadyOpen)
            *alreadyOpen = true;
    } else {
        const long openFlags = kDocWindowHidden | (none ? wxDOC_NEW : wxDOC_SILENT);
        const bool hidden = flags.openingHidden;
        flags.openingHidden = true;
        doc = dynamic_cast<CKZMDoc*>(manager->CreateDocument(
            none ? wxString() : wxString::FromUTF8(path.c_str()), openFlags));
        if (doc) {
            for (wxView* view : doc->GetViewsVector())
                if (auto* layoutView = dynamic_cast<CKZMView*>(view))
                    layoutView->OnInitialUpdate();
            if (none)
                doc->Modify(true);
        }
        flags.openingHidden = hidden;
    }
    flags.openingByProgram = byProgram;
    return doc;
}

CString NoPictureNote(const CString& picturePath)
{
    return "No background picture was found for this layout, so it has none. It was looked for "
           "at:\n" +
           picturePath;
}

CString PromptImportFile(const CString& extension)
{
    return AskFileName(extension, true, nullptr);
}

// --- the commands

void CKZMApp::BindLayoutCommands()
{
    struct Entry {
        int id;
        void (CKZMApp::*run)();
        bool (CKZMApp::*rule)() const;
    };
    const Entry entries[] = {
        {ID_OPEN_LAYOUT, &CKZMApp::OnOpenLayout, nullptr},
        {ID_DOWNLOAD_LAYOUT, &CKZMApp::OnDownloadLayout, nullptr},
        {ID_RESTORE_BACKUP, &CKZMApp::OnRestoreBackup, &CKZMApp::CanRestoreBackup},
        {ID_REVERT_TO_SAVED, &CKZMApp::OnRevertToSaved, &CKZMApp::CanRevertToSaved},
        {ID_IMPORT_ANYRAIL, &CKZMApp::OnImportAnyRail, nullptr},
    };
    for (const Entry& e : entries) {
        Bind(wxEVT_MENU, [this, run = e.run](wxCommandEvent&) { (this->*run)(); }, e.id);
        Bind(wxEVT_UPDATE_UI,
             [this, rule = e.rule](wxUpdateUIEvent& u) { u.Enable(!rule || (this->*rule)()); }, e.id);
    }
}

void CKZMApp::OnFileNew()
{
    GetDocOpenFlags().starterTracks = false;
    if (!m_docManager)
        return;
    if (!QuietNew) {
        // Without its window a new layout takes the settings as they are.
        if (wxDialog* dialog = GetAppWindowServices().NewNewLayoutDialog(MainFrame())) {
            // The dialog kit's dialogs end with their own OK code (IDOK).
            const int result = RunModal(*dialog);
            const bool ok = result == dialog->GetAffirmativeId();
            dialog->Destroy();
            if (!ok)
                return;
            SendMainCommand(ID_TOOL_STRAIGHT);
        }
    }
    m_docManager->CreateNewDocument();
}

void CKZMApp::OnOpenLayout()
{
    CKZMDoc* active = GetActiveDoc();
    const CString selection =
        LayoutListSelection(active ? active->GetDocumentPath() : CString(), GetLastLayoutPath(),
                            GetSettings()[SettingNo::InitLayoutFolder].value, GetLayoutsFolder());
    PickerWindow window{GetAppWindowServices().NewLayoutPicker(MainFrame(), 0, selection)};
    if (!window.picker) {
        ShowNotAvailable("The layout list");
        return;
    }
    if (!OpenPickedLayouts(*window.picker))
        return;
    CKZMDoc* opened = GetActiveDoc();
    const CString path = opened ? opened->GetDocumentPath() : CString();
    if (path.IsEmpty())
        return;
    SetLastLayoutPath(path);
    GetSettings()[SettingNo::InitLayoutFolder].value = LayoutFolderSetting(GetLayoutsFolder(), path);
}

void CKZMApp::OnDownloadLayout()
{
    PickerWindow window{GetAppWindowServices().NewLayoutPicker(MainFrame(), 1, CString())};
    if (!window.picker)
        return;
    OpenPickedLayouts(*window.picker);
}

bool CKZMApp::OpenPickedLayouts(ILayoutPicker& picker)
{
    if (RunModal(picker.GetDialog()) != wxID_OK)
        return false;
    for (const CString& path : picker.GetPickedPaths()) {
        if (m_docManager)
            m_docManager->CreateDocument(wxString::FromUTF8(path.c_str()), wxDOC_SILENT);
        if (CKZMDoc* doc = GetActiveDoc())
            doc->UpdateTitle();
    }
    return true;
}

// --- recovery

bool CKZMApp::CanRestoreBackup() const
{
    const CString folder = GetBackupFolderPath();
    return !folder.IsEmpty() && IsFolder(folder);
}

void CKZMApp::OnRestoreBackup()
{
    IFolderBrowser* browser = GetFolderBrowser();
    if (!browser || !m_docManager)
        return;
    const CString filter = CString(kProgramName) + " (*.kzm)|*.kzm|" +
                           LoadResString(40430, "All files (*.*)|*.*") + "|";
    const CString initial = GetBackupFolderPath() + "/*.kzm";
    const CString chosen = browser->AskFileName(filter, ".kzm", initial, true);
    if (chosen.IsEmpty())
        return;
    auto* doc = dynamic_cast<CKZMDoc*>(
        m_docManager->CreateDocument(wxString::FromUTF8(chosen.c_str()), wxDOC_SILENT));
    if (!doc)
        return;
    // Untitled, so that no save can write over the backup.
    doc->SetFilename(wxString());
    doc->SetDocumentSaved(false);
    PostMainCommand(wxID_SAVEAS);
}

bool CKZMApp::CanRevertToSaved() const
{
    CKZMDoc* doc = GetActiveDoc();
    return doc && IsExistingFile(doc->GetDocumentPath());
}

void CKZMApp::OnRevertToSaved()
{
    // The layout closes and opens again: never under the tick stepping it.
    RunOutsideTick([this] {
        if (CKZMDoc* doc = GetActiveDoc())
            RevertDocument(*doc);
    });
}

void CKZMApp::RevertDocument(CKZMDoc& doc)
{
    const CString path = doc.GetDocumentPath();
    if (!IsExistingFile(path) || !m_docManager)
        return;
    // The changes are given up: closing asks nothing.
    doc.Modify(false);
    m_docManager->CloseDocument(&doc, true);
    m_docManager->CreateDocument(wxString::FromUTF8(path.c_str()), wxDOC_SILENT);
    PostMainCommand(ID_REFRESH);
}

// --- the import

void CKZMApp::OnImportAnyRail()
{
    std::unique_ptr<SectLayout> reader = GetImportServices().NewAnyLayoutFile();
    if (!reader)
        return; // no reader registered: only in a program started without its services
    const CString exportPath = PromptImportFile(".xml");
    if (exportPath.IsEmpty())
        return;
    const CString picture = ChangePathExtension(exportPath, ".jpg");
    const CString foundPicture = FindExistingPath(picture);
    wxBusyCursor wait;
    // Read before any window is made: an export that cannot be used
    // leaves everything as it was.
    CString problem;
    if (!reader->ReadFile(exportPath, problem)) {
        AppMessageBox(problem.IsEmpty() ? "Cannot read " + exportPath : problem,
                      MB_OK | MB_ICONERROR);
        return;
    }
    CKZMDoc* doc = GetImportTargetDoc(foundPicture);
    if (!doc)
        return;
    // The layout is named after the export, so that the window keeps that
    // name when a save retitles it from the layout's name.
    const CString name = CFilename(exportPath).GetBaseName();
    doc->GetLayout().SetName(name);
    doc->UpdateTitle(name);
    // A later Save writes the layout beside the export; a layout already
    // there is only replaced after the Save As dialog has asked.
    const CString target = ChangePathExtension(exportPath, ".kzm");
    doc->SetPathName(target, false);
    doc->SetDocumentSaved(!IsExistingFile(target));
    doc->SetFileNotYetWritten(true);
    Layout& layout = doc->GetLayout();
    layout.SetScale(reader->GuessScaleFromGauge());
    SectLayout& kept = *reader;
    doc->SetImportReader(std::move(reader));

    auto progress = std::make_unique<CProgressDlg>();
    const bool shown = progress->Create();
    std::unique_ptr<wxWindowDisabler> othersDisabled;
    if (shown) {
        progress->Centre();
        // The table's text is filled, never used as a printf format.
        CString text = LoadResString(40487, "Converting %s file");
        text.Replace("%s", "AnyRail");
        progress->SetMessage(text);
        progress->SetRange(100);
        // The progress lets events run: nothing may close the layout meanwhile.
        othersDisabled = std::make_unique<wxWindowDisabler>(progress.get());
    }
    kept.BuildTracks(layout.GetTracks(),
                     [&](int percent) { return !shown || progress->StepTo(percent); });
    othersDisabled.reset();
    // Off the screen at once: its window is only deleted when events next
    // run, which would leave it over the note below.
    if (shown)
        progress->Hide();
    progress.reset();
    // Converted in memory only: closing asks to save it.
    doc->Modify(true);
    FinishImportedLayout(*doc, false);
    // What the conversion had to leave out and a missing picture, said once
    // for the whole file with the layout in view.
    CString notes = kept.GetImportNotes();
    const int icon = notes.IsEmpty() ? MB_ICONINFORMATION : MB_ICONWARNING;
    if (foundPicture.IsEmpty()) {
        if (!notes.IsEmpty())
            notes += "\n\n";
        notes += NoPictureNote(picture);
    }
    if (!notes.IsEmpty())
        AppMessageBox(notes, MB_OK | icon);
}

CKZMDoc* CKZMApp::GetImportTargetDoc(const CString& picturePath)
{
    if (!m_docManager)
        return nullptr;
    const std::vector<CKZMDoc*> before = CKZMDoc::GetOpenDocuments();
    CKZMDoc* doc = nullptr;
    if (IsExistingFile(picturePath)) {
        doc = dynamic_cast<CKZMDoc*>(
            m_docManager->CreateDocument(wxString::FromUTF8(picturePath.c_str()), wxDOC_SILENT));
    } else if (CKZMDoc* active = GetActiveDoc(); active && !active->GetLayout().HasTracks(true)) {
        doc = active;
    } else {
        QuietNew = true;
        SendMainCommand(wxID_NEW);
        QuietNew = false;
        doc = NewestDocument(before, GetActiveDoc());
    }
    if (!doc)
        AppMessageBox(LoadResString(40486, "Error creating document window"), MB_OK | MB_ICONERROR);
    return doc;
}

void CKZMApp::FinishImportedLayout(CKZMDoc& doc, bool scaleContents)
{
    CKZMView* view = doc.GetFirstView();
    if (view)
        view->displayFlags |= VF_TRACK_LINES;
    GetSettings().SetBool(SettingNo::ShowTrackLine, true);
    doc.GetLayout().ResetDefaultRoadStyle();
    if (!view)
        return;
    view->OnInitialUpdate();
    view->ZoomToFit();
    view->ApplyLayoutSize(scaleContents);
}
