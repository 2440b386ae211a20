// The layout document's lifecycle: a new layout, a layout file or a picture
// opened as a new layout, the preparations after opening, closing and the
// one-time deferred start.
#include "doc/KZMDoc.h"
#include "script/TScriptMgr.h"

#include <wx/log.h>

#include "MessageBox.h"
#include "doc/AnyLayoutFile.h"
#include "doc/DocCommands.h"
#include "doc/DocServices.h"
#include "doc/RunCommands.h"
#include "doc/UndoCommands.h"
#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/WindowPaint.h"
#include "ops/AdvOpsMgr.h"
#include "ops/StationLocationBuilder.h"
#include "scenery/BitmapUtil.h"
#include "trains/CarMgrEx.h"
#include "trains/Trains.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"

wxIMPLEMENT_DYNAMIC_CLASS(CKZMDoc, wxDocument);

wxBEGIN_EVENT_TABLE(CKZMDoc, wxDocument)
    EVT_MENU(ID_DEFERRED_START, CKZMDoc::OnDeferredStartCommand)
    EVT_MENU(ID_EDIT_UNDO, CKZMDoc::OnEditUndo)
    EVT_MENU(174, CKZMDoc::OnRefresh)
    EVT_MENU(ID_EDIT_REDO, CKZMDoc::OnEditRedo)
    EVT_UPDATE_UI(ID_EDIT_UNDO, CKZMDoc::OnUpdateEditUndo)
    EVT_UPDATE_UI(ID_EDIT_REDO, CKZMDoc::OnUpdateEditRedo)
wxEND_EVENT_TABLE()

namespace {

DocServices g_defaultServices;
DocServices* g_services = nullptr;

void SetBoolSetting(int n, bool on)
{
    GetSettings().SetBool(n, on);
}

} // namespace

DocServices& GetDocServices()
{
    return g_services ? *g_services : g_defaultServices;
}

DocServices* SetDocServices(DocServices* services)
{
    DocServices* old = g_services;
    g_services = services;
    return old;
}

DocOpenFlags& GetDocOpenFlags()
{
    static DocOpenFlags flags;
    return flags;
}

bool IsOpeningInBackground()
{
    const DocOpenFlags& flags = GetDocOpenFlags();
    return flags.thumbnailOnly || flags.openingHidden;
}

bool IsDocumentOpening()
{
    return GetDocOpenFlags().documentOpening || IsOpeningInBackground();
}

namespace {

// Marks a document's opening until its end, or until the opened layout is
// handed to the windows (whichever comes first); an opening inside another
// leaves the outer one marked.
class OpeningMark {
public:
    OpeningMark() : m_was(GetDocOpenFlags().documentOpening) { GetDocOpenFlags().documentOpening = true; }
    ~OpeningMark() { End(); }
    OpeningMark(const OpeningMark&) = delete;
    OpeningMark& operator=(const OpeningMark&) = delete;
    void End()
    {
        if (m_ended)
            return;
        m_ended = true;
        GetDocOpenFlags().documentOpening = m_was;
    }

private:
    bool m_was;
    bool m_ended = false;
};

} // namespace

CKZMDoc::CKZMDoc() : m_taskMgr(std::make_unique<CTaskMgr>())
{
    BindDocCommands(*this);
}

CKZMDoc::~CKZMDoc()
{
    if (GetCurrentLayout() == &m_layout)
        SetCurrentLayout(nullptr);
}

void CKZMDoc::SetImportReader(std::unique_ptr<SectLayout> reader)
{
    m_importReader = std::move(reader);
}

CKZMView* CKZMDoc::GetFirstView() const
{
    return dynamic_cast<CKZMView*>(wxDocument::GetFirstView());
}

uint32_t CKZMDoc::GetViewFlags() const
{
    const CKZMView* view = GetFirstView();
    return view ? view->displayFlags : m_viewFlags;
}

void CKZMDoc::SetViewFlags(uint32_t flags)
{
    m_viewFlags = flags;
    if (CKZMView* view = GetFirstView())
        view->displayFlags = flags;
}

void CKZMDoc::UpdateTitle()
{
    const CString& name = m_layout.GetName();
    if (!name.IsEmpty())
        SetTitle(wxString::FromUTF8(name.c_str()));
    RefreshFrameLabels();
}

void CKZMDoc::RefreshFrameLabels()
{
    const wxString label = GetUserReadableName() + (IsModified() ? "*" : "");
    for (wxView* view : GetViewsVector())
        if (wxWindow* frame = view->GetFrame(); frame && frame->GetLabel() != label)
            frame->SetLabel(label);
}

void CKZMDoc::SetPathName(const CString& path, bool addToRecent)
{
    SetFilename(wxString::FromUTF8(path.c_str()), true);
    if (addToRecent && !m_openedByProgram && GetDocumentManager())
        GetDocumentManager()->AddFileToHistory(wxString::FromUTF8(path.c_str()));
}

bool CKZMDoc::DeleteContents()
{
    // The tasks refer to the layout's objects: they go first, each freeing
    // what it owns while the objects it points at still exist.
    m_taskMgr = std::make_unique<CTaskMgr>();
    m_layout.Clear(true);
    return true;
}

// --- new

bool CKZMDoc::OnNewDocument()
{
    if (GetDocumentManager() && !wxDocument::OnNewDocument())
        return false;
    Settings& settings = GetSettings();
    // A size setting of 0 means its default: a layout is never made empty.
    int width = settings.GetInt(SettingNo::SizeTotalX);
    int height = settings.GetInt(SettingNo::SizeTotalY);
    if (width <= 0)
        width = StrToInt(settings[SettingNo::SizeTotalX].defaultValue);
    if (height <= 0)
        height = StrToInt(settings[SettingNo::SizeTotalY].defaultValue);
    m_layout.SetWidth(width);
    m_layout.SetHeight(height);
    m_layout.SetScale(settings.GetInt(SettingNo::Scale));
    if (GetDocOpenFlags().starterTracks && m_layout.GetScale() == 1) {
        m_layout.AddStarterTracks();
        GetDocServices().PostMainCommand(174);
    }
    uint32_t flags = 0x4053;
    if (settings.GetBool(SettingNo::ShowRoadbed))
        flags |= VF_ROADBED;
    if (settings.GetBool(SettingNo::ShowTies))
        flags |= VF_TIES;
    if (settings.GetBool(SettingNo::ShowTrackLabels))
        flags |= VF_TRACK_LABELS;
    SetViewFlags(flags);
    ResolveLayoutDefaultCollection(ActiveDefaultCollName, m_layout, nullptr, false);
    UpdateTitle();
    SetCurrentLayout(&m_layout);
    if (CKZMView* view = GetFirstView()) {
        view->allowBackgroundRendering = false;
        view->OnInitialUpdate();
        // Its tab is sized now that its first zoom is set.
        if (view->GetFrame())
            SizeNewTabs(*view->GetFrame());
    }
    return true;
}

// --- open

bool CKZMDoc::DoOpenDocument(const wxString& path)
{
    try {
        ReadDocumentFile(CString(path.utf8_string()));
    } catch (const std::exception& e) {
        AppMessageBox(e.what(), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

bool CKZMDoc::OnOpenDocument(const wxString& wxPath)
{
    const CString path(wxPath.utf8_string());
    DocServices& services = GetDocServices();
    DocOpenFlags& flags = GetDocOpenFlags();
    // Messages asked on the way let the heartbeat run: the trains it steps
    // (this layout's with their stored speeds, and every other's) neither
    // couple nor crash, and a recording takes nothing of the opening.
    OpeningMark opening;
    services.ShowStatusInformation("Opening " + path);
    m_openedByProgram = flags.openingByProgram;
    const bool skipPreparation = m_openedByProgram && flags.thumbnailOnly;
    SetCurrentLayout(&m_layout);

    const bool layoutFile = StrEndsWith(path, ".kzm", true);
    CString candidate;
    CString documentPath = path;
    if (layoutFile) {
        if (!DoOpenDocument(wxPath))
            return false;
        // Before the checks: a fresh id they give must be kept by a save.
        Modify(false);
        CheckDuplicateLayoutId();
        // A layout with stations and no operations data has its stations
        // turned into locations; the change is the user's to save. A layout
        // read only for its picture is left as stored.
        if (!skipPreparation && StationLocationBuilder().Run(m_layout))
            Modify(true);
        m_openedAsLayout = true;
        // Without a name of its own the layout takes the picture of its name
        // beside it (the reader's own guess only when there is none).
        const bool named = !m_layout.GetBackgroundName().IsEmpty();
        candidate = ResolveBackgroundFile(named ? m_layout.GetBackgroundPath() : CString(), path);
        if (candidate.IsEmpty())
            candidate = m_layout.GetBackgroundPath();
        else if (!named)
            m_layout.SetBackgroundPath(candidate);
    } else {
        candidate = path;
    }

    const CString failedBackground = "Failed to load background file ";
    CString backgroundMessage;
    bool backgroundLoaded = false;
    if (!candidate.IsEmpty()) {
        backgroundLoaded = LoadBackgroundImage(candidate);
        if (!backgroundLoaded) {
            backgroundMessage = failedBackground + candidate;
        } else if (!layoutFile) {
            SetupLayoutFromPicture(candidate);
            documentPath = CString(GetFilename().utf8_string());
            SetBoolSetting(SettingNo::LockGridDrag, false);
        }
    } else if (!layoutFile) {
        backgroundMessage = failedBackground + candidate;
    } else if (!m_layout.GetBackgroundName().IsEmpty()) {
        // Named, but neither there nor as a picture of the layout's name
        // beside it: the user is told which file went missing.
        backgroundMessage = failedBackground + FromStoredPath(m_layout.GetBackgroundName());
    }
    if (!layoutFile && !backgroundLoaded) {
        if (!backgroundMessage.IsEmpty())
            AppMessageBox(backgroundMessage, MB_OK | MB_ICONERROR);
        return false; // neither a layout nor a picture: nothing to open
    }
    if (backgroundLoaded)
        FitBackgroundToImage();
    m_layout.GetTrains().InvalidateEngineCaches();
    m_missingContent.ClearRows();
    ResolveLayoutDefaultCollection(ActiveDefaultCollName, m_layout, &m_missingContent, false);

    // The path is set before the checks, so that a later save goes to the
    // layout file (or the new name beside the picture).
    SetFilename(wxString::FromUTF8(documentPath.c_str()), true);
    SetDocumentSaved(layoutFile);

    if (!skipPreparation) {
        services.ShowStatusInformation("Preparing layout");
        m_layout.GetTrains().ResolveCarTypes(&m_missingContent);
        m_layout.GetScripts().GetRewindPoint().CaptureOnOpen();
        // Links are not stored: each engine-bound script finds its train again.
        m_layout.GetScripts().BindTrainScripts(m_layout.GetTrains());
        if (layoutFile) {
            ResolveSceneryImages(path, false, &m_missingContent, m_layout.GetTracks().GetScenery());
            CollectMissingDecals(m_layout, m_missingContent);
        }
        if (!m_openedByProgram && !flags.thumbnailOnly && m_missingContent.GetRowCount() > 0) {
            bool sceneryInstalled = false;
            if (!services.ConfirmMissingContent(*this, m_missingContent, sceneryInstalled))
                return false;
            if (sceneryInstalled && layoutFile)
                ResolveSceneryImages(path, false, nullptr, m_layout.GetTracks().GetScenery());
        }
        std::vector<CString> problems;
        if (!m_openedByProgram && flags.layoutLinkOpening) {
            flags.openChecksInProgress = true;
            if (m_layout.FixDuplicateNumbers()) {
                problems.push_back("Duplicate IDs found and fixed: keep changes by saving layout");
                Modify(true);
            }
            if (!problems.empty()) {
                CString text = "Missing Cars or Scenery\n";
                for (const CString& p : problems)
                    text += "\n" + p;
                if (AppMessageBox(text, MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL) {
                    flags.openChecksInProgress = false;
                    return false;
                }
            }
            flags.openChecksInProgress = false;
        }
        if (!m_openedByProgram)
            PrepareOpenedLayout(backgroundLoaded, layoutFile);
    }

    m_hasLabelledTracks = m_layout.GetTracks().HasLabelledTracks();
    if (!m_openedByProgram) {
        // The layout keeps its scenery drawn into the picture under it.
        if (m_layout.GetSceneryToBackground()) {
            if (HasBackground())
                DrawSceneryOntoBackground();
            else
                DrawSceneryToNewBackground();
        }
        if (!backgroundMessage.IsEmpty() && !flags.thumbnailOnly)
            AppMessageBox(backgroundMessage, MB_OK | MB_ICONWARNING);
        // A layout's first numbered copy is always the user's own to change.
        if (StrEndsWith(path, "_1.kzm", true))
            m_layout.SetReadOnly(false);
    }
    opening.End();
    UpdateTitle();
    UpdateAllViews();
    return true;
}

CString CKZMDoc::NumberedPath(const CString& path) const
{
    const CString numbered = MakeNumberedFileName(path, true);
    return numbered.IsEmpty() ? path : numbered;
}

void CKZMDoc::PrepareOpenedLayout(bool backgroundLoaded, bool layoutFile)
{
    if (layoutFile && m_layout.GetTrains().GetCount() > 0)
        m_layout.GetTrains().ApplySpeeds();
    uint32_t flags;
    const bool noPlacement = m_placement.m_zoom < 0.001;
    if (noPlacement) {
        flags = 2 + 2 * (backgroundLoaded ? 1 : 0);
        if (!layoutFile)
            flags |= VF_GRID;
        flags |= 0x4050;
    } else {
        flags = static_cast<uint32_t>(m_placement.m_displayBits);
    }
    SetViewFlags(flags);
    Settings& settings = GetSettings();
    settings.SetBool(SettingNo::ShowRoadbed, (flags & VF_ROADBED) != 0);
    settings.SetBool(SettingNo::ShowTies, (flags & VF_TIES) != 0);
    settings.SetBool(SettingNo::ShowTrackLabels, (flags & VF_TRACK_LABELS) != 0);
    settings.SetBool(SettingNo::ShowRails, (flags & VF_RAILS) != 0);
    settings.SetBool(SettingNo::ShowTrackLine, (flags & VF_TRACK_LINES) != 0);
    // The first road style follows the view, so that activating the view
    // (which copies the style back) keeps the flags just read.
    RoadStyleMgr& styles = m_layout.GetTracks().GetRoadStyles();
    if (styles.HasStyles())
        GetViewTrackDrawFlags(flags, styles.GetStyle(0));
    if ((flags & VF_CAR_IDS) && !(m_layout.GetTrains().GetCarLabelState(2) & 0xFF))
        m_layout.GetTrains().ShowCarLabels(2, true);
    if (CKZMView* view = GetFirstView()) {
        view->OnInitialUpdate();
        if (noPlacement)
            view->ZoomToFit();
        else
            m_placement.Apply(*view);
        // Its tab is sized now that its first zoom and place are set.
        if (view->GetFrame())
            SizeNewTabs(*view->GetFrame());
    }
}

// --- close

bool CKZMDoc::OnCloseDocument()
{
    if (GetCurrentLayout() == &m_layout)
        SetCurrentLayout(nullptr);
    GetDocServices().DocumentClosing(*this);
    const bool ok = wxDocument::OnCloseDocument();
    GetDocServices().ShowStatusInformation(CString());
    return ok;
}

// --- the deferred start

void CKZMDoc::OnDeferredStartCommand(wxCommandEvent&)
{
    DeferredStart();
}

void CKZMDoc::DeferredStart()
{
    if (m_started)
        return;
    m_started = true;
    if (CKZMView* view = GetFirstView())
        view->noDeferredStart = true;
    wxBusyCursor busy;
    DocServices& services = GetDocServices();
    services.ShowStatusInformation("Connecting to web...");
    services.ConnectToWeb();
    if (m_layout.HasAdvOps()) {
        services.ShowStatusInformation("Preparing ops...");
        const bool wasModified = IsModified();
        services.StartOperations(*this);
        if (!wasModified)
            Modify(false);
        services.ShowCarMonitor(true);
        // The layout may ask to open on its current job's engine.
        if (const AdvOpsMgr* ops = m_layout.GetAdvOpsMgr(); ops && ops->GetZoomOnOpen())
            if (Car* engine = FindActiveEngine(*this))
                ShowCar(*engine);
    } else {
        services.ShowCarMonitor(false);
    }
    if (services.HasStartupScript(*this)) {
        services.ShowStatusInformation("Preparing scripts...");
        services.StartStartupScript(*this);
    }
    services.ShowStatusInformation("Ready");
}

// --- whole-layout changes

void CKZMDoc::RotateLayoutQuarter(bool clockwise)
{
    if (!m_noBackground && m_background.IsOk()) {
        RotateImageRightAngle(m_background, clockwise);
        // The turned placement must never be saved with the unturned picture.
        m_backgroundChanged = true;
    }
    const CPoint origin = m_layout.GetBackgroundOrigin();
    const CSize size = m_layout.GetBackgroundSize();
    const CPoint turned = clockwise
                              ? CPoint(m_layout.GetHeight() - origin.y - size.cy, origin.x)
                              : CPoint(origin.y, m_layout.GetWidth() - origin.x - size.cx);
    m_layout.SetBackgroundOrigin(turned);
    m_layout.SetBackgroundSize(CSize(size.cy, size.cx));
    // Turned about the origin and moved back into the layout, whose width
    // and height change places.
    m_layout.GetTracks().RotateAll(!clockwise, true, CPoint(0, 0));
    m_layout.SetZoom(1.0);
    Modify(true);
    GetDocServices().ShowStatusInformation(CString());
    GetDocServices().PostMainCommand(174);
}
