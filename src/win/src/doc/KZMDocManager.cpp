/*
 * Puts the opening, closing and finding of layout documents on top of wxWidgets' document manager.
 * Paths chosen in the open dialog, and link partners that are not open yet, pass through
 * CreateDocument, which sends module files elsewhere and finishes the title, window and path of a
 * layout. The look-ups walk the manager's open documents and return null when nothing matches, so
 * callers have to test the result. Shared state is the last chosen layout path, the waybill window
 * pointer and the document-open flags; code that sets a flag around an open puts it back
 * afterwards, because AddFileToHistory reads the flags during the open.
 */
#include "doc/KZMDocManager.h"

#include <filesystem>
#include <system_error>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filehistory.h>
#include <wx/prntbase.h>

#include "ProgramName.h"
#include "doc/Backups.h"
#include "doc/DocWalk.h"
#include "doc/Heartbeat.h"
#include "doc/KZMDoc.h"
#include "doc/LayoutDocTemplate.h"
#include "doc/ShellServices.h"
#include "foundation/AppStrings.h"
#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ModelessMgr.h"
#include "kit/WinUtils.h"
#include "kit/WindowPos.h"
#include "track/Layout.h"
#include "track/LayoutLinks.h"
#include "track/Track.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"

namespace fs = std::filesystem;

namespace {

// The string is built at the first call, so it is ready whenever another file's code asks for it.
// The open dialog and SetLastLayoutPath both write it.
CString& LastLayoutPathRef()
{
    static CString path;
    return path;
}

DocWalk OpenDocuments()
{
    return DocWalk(wxDocManager::GetDocumentManager());
}

// The document's file is a backup. A backup's name carries a mark of its
// layout's folder, so its own backup has another name: its folder tells.
bool IsBackupFile(CKZMDoc& doc)
{
    const CString path = doc.GetDocumentPath();
    // A document without a file has an empty path and cannot be a backup; going on would compare
    // meaningless folders.
    if (path.IsEmpty())
        return false;
    if (path.CompareNoCase(doc.GetBackupPath()) == 0)
        return true;
    const CString folder = GetBackupFolderPath();
    if (folder.IsEmpty())
        return false;
    // With an error_code these calls report trouble without throwing. Canonical forms make two
    // spellings of one folder compare equal: "/data/x/../Backups" becomes "/data/Backups" when no
    // symbolic link is involved.
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(fs::path(path.c_str()).parent_path(), ec);
    const fs::path b = fs::weakly_canonical(fs::path(folder.c_str()), ec);
    return CString(a.string().c_str()).CompareNoCase(CString(b.string().c_str())) == 0;
}

wxWindow* FrameOf(CKZMDoc* doc)
{
    // Null is accepted at each step, so callers can pass a look-up's result unchecked and test
    // only the window.
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    return view ? view->GetFrame() : nullptr;
}

} // namespace

const CString kOpenFileFilter =
    CString("Readable files|*.kzm;*.bmp;*.jpg;*.gif;*.png|") + kProgramName +
    " (*.kzm)|*.kzm|Bitmap (*.bmp)|*.bmp|"
    "Jpeg (*.jpg)|*.jpg|Gif (*.gif)|*.gif|Png (*.png)|*.png|All files (*.*)|*.*||";

void RegisterLayoutTemplates(wxDocManager& manager, wxClassInfo* frameClass)
{
    // The templates attach themselves to the manager as they are constructed, which then owns
    // them; that is why the results of new are dropped. The layout template has to be registered
    // first, because FindTemplateForPath falls back on the first one in the list. The invisible
    // picture template is not offered as a choice but still matches by file name.
    new CLayoutDocTemplate(&manager, wxString(kProgramName) + " layout", AppStrings::FilterLayouts,
                           "", "kzm", "Layout", "Layout View", CLASSINFO(CKZMDoc),
                           CLASSINFO(CKZMView), frameClass);
    // A picture opened with File Open becomes the background of a new layout.
    new CLayoutDocTemplate(&manager, "Picture", "*.bmp;*.jpg;*.jpeg;*.gif;*.png", "", "kzm",
                           "Layout", "Layout View", CLASSINFO(CKZMDoc), CLASSINFO(CKZMView),
                           frameClass, wxTEMPLATE_INVISIBLE);
}

wxDocTemplate* CKZMDocManager::SelectDocumentPath(wxDocTemplate**, int noTemplates,
                                                  wxString& path, long, bool save)
{
    // Null tells the base CreateDocument that no template was picked, so it stops there without an
    // error. Saving does not use this route: DoSave in the document asks for its own name.
    if (save || noTemplates <= 0)
        return nullptr;
    IFolderBrowser* browser = GetFolderBrowser();
    if (!browser)
        return nullptr;
    // The dialog's starting point is the first of these that is not empty: the active document's
    // file, the folder of the most recent file, the Layouts folder. A new, unsaved active layout
    // has an empty path and so falls through to the second.
    CString initial;
    if (CKZMDoc* active = GetShellServices().GetActiveDoc())
        initial = active->GetDocumentPath();
    if (initial.IsEmpty())
        initial = GetRecentLayoutPattern();
    if (initial.IsEmpty())
        initial = GetLayoutsFolder() + "/*.kzm";
    // Every file chosen is opened here, in the dialog's order; the caller
    // opens nothing itself.
    for (const CString& chosen : browser->AskFileNames(kOpenFileFilter, ".kzm", initial.c_str())) {
        // Remembered before the open is tried, so the path stays even if the file fails to open.
        // The wxDOC_SILENT flag makes the base find the template by path; without it the base
        // would ask the user about the type.
        LastLayoutPathRef() = chosen;
        path = wxString::FromUTF8(chosen.c_str());
        CreateDocument(path, wxDOC_SILENT);
    }
    return nullptr;
}

wxDocTemplate* CKZMDocManager::FindTemplateForPath(const wxString& path)
{
    // A file of no known kind goes to the layout document, which says
    // what is wrong with it.
    if (wxDocTemplate* t = wxDocManager::FindTemplateForPath(path))
        return t;
    // The first template is the layout one because of the order in RegisterLayoutTemplates. With
    // none registered the result is null and nothing opens.
    return m_templates.GetCount() > 0 ? static_cast<wxDocTemplate*>(m_templates.GetFirst()->GetData())
                                      : nullptr;
}

wxDocument* CKZMDocManager::CreateDocument(const wxString& path, long flags)
{
    const CString p(path.utf8_string());
    // The path is only looked at for existing files; a new document has none worth testing.
    // Callers must expect null here even though the module file was handed on.
    if (!(flags & wxDOC_NEW) && StrEndsWith(p, ".mdef", true)) {
        GetShellServices().OpenModuleFile(p);
        return nullptr;
    }
    wxDocument* made = wxDocManager::CreateDocument(path, flags);
    auto* doc = dynamic_cast<CKZMDoc*>(made);
    // The cast also gives null when the base opened nothing, so a failed open leaves here. New
    // documents skip the steps below, which concern a file on disk.
    if (!doc || (flags & wxDOC_NEW))
        return made;
    // A layout the program opened for itself is shown once the user opens
    // it. A layout window is a plain child window of the main window's
    // tabs: the frame's own Show would wait for a window manager to map it.
    if (wxWindow* frame = FrameOf(doc); frame && !frame->IsShown() && !(flags & kDocWindowHidden)) {
        frame->wxWindow::Show(true);
        frame->Raise();
    }
    // Has to run before the backup branch: UpdateTitle works from the document's file name, which
    // that branch clears.
    doc->UpdateTitle();
    // Saving a layout opened from its backup asks for a name rather than
    // writing over the backup.
    if (IsBackupFile(*doc)) {
        // Both calls matter. With the saved mark off, Save hands DoSave an empty path, which
        // brings up the dialog; with the name empty, the dialog proposes a folder and the layout's
        // name instead of the backup's path.
        doc->SetFilename(wxString());
        doc->SetDocumentSaved(false);
    }
    return made;
}

wxPreviewFrame* CKZMDocManager::CreatePreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent,
                                                  const wxString& title)
{
    wxPreviewFrame* frame = wxDocManager::CreatePreviewFrame(preview, parent, title);
    if (!frame)
        return frame;
    KeepLayoutThroughFramingSizes(*frame);
    // The frame is centred over the main window after this, as tall as
    // the page.
    KeepWholeOnDisplayWhenShown(*frame);
    return frame;
}

bool CKZMDocManager::SaveAllModified()
{
    // The suspender lives until the method returns, so the tick is held across all prompts and
    // released on the cancelled path too. Documents saved before a cancel stay saved, and those
    // after it are not asked about.
    TickSuspender suspended;
    for (DocWalk docs(this); CKZMDoc* doc = docs.Next();)
        if (!doc->OnSaveModified())
            return false;
    return true;
}

bool CKZMDocManager::TryBefore(wxEvent& event)
{
    const int id = event.GetId();
    ShellServices& shell = GetShellServices();
    // True ends the handling of the event. When NewLayout returns false, the command carries on to
    // the base manager and makes a document there.
    if (id == wxID_NEW && event.GetEventType() == wxEVT_MENU && shell.NewLayout())
        return true;
    const bool inTick = IsTickRunning() || shell.GetSteppedDoc();
    if (!inTick || event.GetEventType() != wxEVT_MENU || (id != wxID_CLOSE && id != wxID_CLOSE_ALL))
        return wxDocManager::TryBefore(event);
    // The tick may be stepping the very document: it closes once the tick is over.
    const wxWeakRef<wxDocument> doc(GetCurrentDocument());
    shell.RunOutsideTick([this, doc, id] {
        if (id == wxID_CLOSE_ALL)
            CloseDocuments(false);
        else if (doc)
            CloseDocument(doc.get(), false);
    });
    return true;
}

wxFileHistory* CKZMDocManager::OnCreateFileHistory()
{
    return new wxFileHistory(8);
}

void CKZMDocManager::AddFileToHistory(const wxString& file)
{
    // A picture opened as a new layout is no layout file to reopen.
    const CString path(file.utf8_string());
    const bool layoutFile = path.GetLength() >= 4 && path.Right(4).CompareNoCase(".kzm") == 0;
    // OpenLinkedLayoutDoc raises openingByProgram around its open, and the base manager calls this
    // method during that open; this is how link partners stay off the list.
    const DocOpenFlags& flags = GetDocOpenFlags();
    if (flags.openingByProgram || flags.thumbnailOnly || !layoutFile)
        return;
    wxDocManager::AddFileToHistory(file);
}

const CString& GetLastLayoutPath()
{
    return LastLayoutPathRef();
}

void SetLastLayoutPath(const CString& path)
{
    LastLayoutPathRef() = path;
}

CString GetRecentLayoutPattern()
{
    wxDocManager* mgr = wxDocManager::GetDocumentManager();
    wxFileHistory* history = mgr ? mgr->GetFileHistory() : nullptr;
    if (!history || history->GetCount() == 0 || history->GetHistoryFile(0).empty())
        return CString();
    CString folder = GetPathFolder(CString(history->GetHistoryFile(0).utf8_string()));
    if (!folder.IsEmpty() && !StrEndsWith(folder, "/"))
        folder += "/";
    return folder + "*.kzm";
}

CString GetLayoutsFolder()
{
    return GetAppDataFolder() + "/Layouts";
}

// --- look-ups

CKZMDoc* FindDocOfLayout(const Layout* layout)
{
    // Layouts are compared by address, not by name or content, so a null layout matches no
    // document.
    for (DocWalk docs = OpenDocuments(); CKZMDoc* doc = docs.Next();)
        if (&doc->GetLayout() == layout)
            return doc;
    return nullptr;
}

CKZMDoc* FindDocOfTrain(const Train* train)
{
    if (!train || !train->GetOwner())
        return nullptr;
    return FindDocOfLayout(train->GetOwner()->GetLayout());
}

CKZMDoc* FindDocByPath(const CString& path)
{
    if (IsSelfLinkName(path))
        return GetShellServices().GetActiveDoc();
    // Unsaved documents report an empty path as well; without this test an empty argument would
    // match the first of them.
    if (path.IsEmpty())
        return nullptr;
    for (DocWalk docs = OpenDocuments(); CKZMDoc* doc = docs.Next();)
        if (doc->GetDocumentPath().CompareNoCase(path) == 0)
            return doc;
    return nullptr;
}

// --- linked layouts

CKZMDoc* OpenLinkedLayoutDoc(LayoutLink& link)
{
    // The active document, the train's own document and the selection are read before the open,
    // which can change which document is active.
    CKZMDoc* previous = GetShellServices().GetActiveDoc();
    const wxWeakRef<CKZMDoc> first(FindDocByPath(link.ownPath));
    const Train* train = link.GetFirstTrain();
    const bool trainSelected =
        train && link.layoutA && train == link.layoutA->GetTrains().GetSelectedTrain();
    // Cleared first so that each failing return leaves it null; OpenLinkedLayout takes that as the
    // sign of failure.
    link.layoutB = nullptr;

    CKZMDoc* partner = FindDocByPath(link.partnerPath);
    if (!partner) {
        wxDocManager* mgr = wxDocManager::GetDocumentManager();
        if (!mgr)
            return nullptr;
        DocOpenFlags& flags = GetDocOpenFlags();
        // The earlier value is kept and put back instead of plain false, so an open nested in
        // another program-made open does not end the outer one's state.
        const bool byProgram = flags.openingByProgram;
        flags.openingByProgram = true;
        partner = dynamic_cast<CKZMDoc*>(
            mgr->CreateDocument(wxString::FromUTF8(link.partnerPath.c_str()), wxDOC_SILENT));
        flags.openingByProgram = byProgram;
        if (!partner)
            return nullptr;
    }
    link.layoutB = &partner->GetLayout();

    // The window of the selected train comes to the top; otherwise the
    // user stays where they were.
    wxWindow* top = (previous == first.get() || !first) && trainSelected ? FrameOf(partner)
                                                                          : FrameOf(previous);
    // Say the user is in layout A and the selected train there links to B: B's window is raised.
    // If the user is working in C, C's window is raised again, because opening B may have covered
    // it. When A's own document is not open, the selected train alone decides.
    if (top)
        top->Raise();
    return partner;
}

bool OpenLinkedLayout(LayoutLink& link, int flag)
{
    if (flag != 0 || link.partnerPath.IsEmpty())
        return false;
    // Held weakly because the document could go away while the partner opens; its view is only
    // asked for afterwards.
    const wxWeakRef<CKZMDoc> previous(GetShellServices().GetActiveDoc());
    DocOpenFlags& flags = GetDocOpenFlags();
    flags.layoutLinkOpening = false;
    CKZMDoc* partner = OpenLinkedLayoutDoc(link);
    flags.layoutLinkOpening = true;
    if (!link.layoutB)
        return false;
    // A partner drawn at the plain scale is shown at the zoom of the layout
    // the train comes from.
    CKZMView* partnerView = partner ? partner->GetFirstView() : nullptr;
    CKZMView* previousView = previous ? previous->GetFirstView() : nullptr;
    // The factor is the ratio of the two zooms: with 4 in the previous view and 2 in the partner,
    // ZoomBy gets 2. The zero test guards the division, and a layout linked to itself is left
    // alone since both views are the same.
    if (link.layoutB->GetDrawScaleFactor() == 1.0 && previousView && partnerView &&
        partnerView != previousView && partnerView->GetZoom() != 0)
        partnerView->ZoomBy(nullptr, previousView->GetZoom() / partnerView->GetZoom());
    return true;
}

int CountCarsNotCrossing(const Train& train)
{
    int count = 0;
    // Tests one bit, so other flags on a car do not matter. Five cars of which two carry the
    // crossing bit give 3; a result of 0 means no car is clear of the link.
    for (const Car& car : train.GetCars())
        if (!(car.flags & CARF_CROSSING_LINK))
            ++count;
    return count;
}

void SyncLinkPartner(Train* train)
{
    if (!train || !train->GetOwner())
        return;
    LayoutLinks& links = GetLayoutLinks();
    const int index = links.FindLink(train->GetOwner()->GetLayout(), train->id);
    LayoutLink* link = links.GetAt(index);
    // A train that takes part in no link ends here, so callers may pass any train that has an
    // owner.
    if (!link)
        return;
    const Train* first = link->GetFirstTrain();
    // Layout A is only redrawn while the link's first train still has a car off the link, and only
    // if its document and view are open. The hand-off below runs either way.
    if (first && CountCarsNotCrossing(*first) > 0)
        if (CKZMDoc* doc = FindDocOfLayout(link->layoutA))
            if (CKZMView* view = doc->GetFirstView())
                view->InvalidateAll(false);
    bool toA = false;
    links.FinishHandOff(index, toA);
}

// --- modeless windows

wxWindow*& WaybillWindow()
{
    // Returned by reference so that the code opening the window can store it here. The pointer
    // must be set back to null when the window is destroyed, or FindNamedWindow would hand out a
    // dead one.
    static wxWindow* window = nullptr;
    return window;
}

wxWindow* FindNamedWindow(const CString& key)
{
    if (key.CompareNoCase("WAYBILL") == 0)
        return WaybillWindow();
    // Other keys are looked up in the active document's first view only, so the same key can give
    // another window, or null, once a different layout becomes active.
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    ModelessMgr* modeless = view ? view->GetModelessMgr() : nullptr;
    return modeless ? modeless->FindSheet(key) : nullptr;
}

bool IsNamedWindowVisible(const CString& key)
{
    const wxWindow* window = FindNamedWindow(key);
    return window && window->IsShown();
}
