#include "app/KZMApp.h"

#include <ctime>
#include <exception>
#include <typeinfo>
#include <utility>

#include <wx/cmdline.h>
#include <wx/filehistory.h>
#include <wx/image.h>
#include <wx/mdi.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "ProgramName.h"
#include "foundation/AppServices.h"
#include "foundation/Clipboard.h"
#include "foundation/FileRefs.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "MessageBox.h"
#include <set>

#include "foundation/TraceLog.h"
#include "Profile.h"
#include "Services.h"
#include "app/AppContentServices.h"
#include "app/AppDevCommands.h"
#include "app/AppDevTools.h"
#include "app/AppOpsUiServices.h"
#include "app/AppPropsServices.h"
#include "app/DriveCopy.h"
#include "app/FrameMessages.h"
#include "app/AppModelServices.h"
#include "app/AppRunServices.h"
#include "app/AppShellServices.h"
#include "app/AppTickServices.h"
#include "app/AppImportServices.h"
#include "app/AppLayoutCommandServices.h"
#include "app/AppPanelServices.h"
#include "app/AppNewDialogs.h"
#include "app/AppOpsWindows.h"
#include "app/AppScriptServices.h"
#include "app/AppTrainOpsServices.h"
#include "app/AppViewCommands.h"
#include "app/AppViewServices.h"
#include "app/AppWindowServices.h"
#include "app/HelpCommands.h"
#include "app/IdlePace.h"
#include "app/AppObjects.h"
#include "app/AppStartupServices.h"
#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "app/SoundMgr.h"
#include "app/StatBar.h"
#include "app/StartupRules.h"
#include "content/CarCollAlert.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "doc/LayoutCommands.h"
#include "kit/CommandIds.h"
#include "ops/AdvOpsMgr.h"
#include "script/ScriptExecutor.h"
#include "script/SubroutineManager.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "trains/Trains.h"
#include "track/Layout.h"
#include "view/JxnBar.h"
#include "view/MapViewBar.h"
#include "view/KZMView.h"
#include "kit/WxClipboard.h"
#include "kit/WxFolderBrowser.h"
#include "kit/WxMessageBox.h"
#include "kit/WindowPaint.h"
#include "kit/WxTracePump.h"
#include "scenery/ScnObjStyle.h"
#include "trains/AarCodes.h"
#include "trains/CarKinds.h"
#include "trains/LoadManager.h"
#include "view/tools/ToolBox.h"

namespace {

const char* const kRecentFileSection = "Recent File List";

CString RecentFileKey(int i)
{
    return "File" + IntToStr(i + 1);
}

// The next switchlist, sent when a layout opens on a finished one.
constexpr int ID_NEXT_SWITCHLIST_AT_START = 33047;
constexpr const char* kOpsStartRoutine = "ao_init";

// Whether "call ao_init" finds something to run: a procedure, or a
// subroutine as the layout's own scripts look for one.
bool HasOpsStartRoutine(CKZMDoc& doc)
{
    const TScript probe(&doc.GetLayout().GetScripts());
    return theProcManager.FindByName(kOpsStartRoutine) || probe.SubroutineFileExists(kOpsStartRoutine);
}

} // namespace

CKZMApp* GetKZMApp()
{
    return dynamic_cast<CKZMApp*>(wxTheApp);
}

ActiveDocSource PickActiveDocSource(const ActiveDocQuery& query)
{
    if (query.backgroundOpen)
        return ActiveDocSource::FirstDoc;
    if (!query.hasMainWindow || !query.hasActiveChild)
        return ActiveDocSource::None;
    if (query.childMinimised && !query.admitMinimised)
        return ActiveDocSource::None;
    return ActiveDocSource::ActiveChild;
}

// The document's requests that the shell can answer so far.
class CAppDocServices : public DocServices {
public:
    explicit CAppDocServices(CKZMApp& app) : m_app(app) {}
    void ShowStatusInformation(const CString& text, bool now) override
    {
        ShowOnStatusBar(text, now);
    }
    void PostMainCommand(int commandId) override { m_app.PostMainCommand(commandId); }
    void SendMainCommand(int commandId) override { m_app.SendMainCommand(commandId); }
    void ShowModuleManager(CKZMDoc& doc) override { RunModuleManager(doc); }
    bool AskNewLocation(TrackLocn& row, const std::set<RRObj*>& tracks, bool editMode) override
    {
        return RunNewLocationDialog(row, tracks, editMode);
    }
    void ConnectToWeb() override { m_app.ConnectToWeb(false); }
    bool ConfirmMissingContent(CKZMDoc& doc, TextTable& missing, bool& sceneryInstalled) override
    {
        // Rows that name nothing to fetch or convert need no question.
        MissingContentLists lists;
        lists.Collect(missing);
        if (lists.collections.empty() && lists.scenery.empty() && lists.decals.empty())
            return true;
        CCarCollAlert alert(missing, &doc);
        const int result = alert.DoModal();
        sceneryInstalled = alert.IsSceneryInstalled();
        return result != IDCANCEL;
    }
    void ShowCarMonitor(bool on) override { ShowPanelBarCarMonitor(on); }
    void StartOperations(CKZMDoc& doc) override
    {
        Layout& layout = doc.GetLayout();
        // The layout's own start-up routine runs when it has one; a layout
        // without one would otherwise show a script error at every opening.
        if (HasOpsStartRoutine(doc))
            layout.GetScripts().RunImmediateNow("call ao_init", ExecuteStatement);
        AdvOpsMgr* ops = layout.GetAdvOpsMgr();
        if (ops && ops->GetEngine().nSwitchlistNo > 0) {
            // A finished switchlist is followed by the next one.
            std::set<Car*> unspotted;
            layout.GetTrains().CollectCarsMatching(unspotted, "unspotted");
            if (unspotted.empty())
                m_app.SendMainCommand(ID_NEXT_SWITCHLIST_AT_START);
        }
        m_app.PostMainCommand(ID_TOOL_RUN);
        // The layout may ask for Zor Edeveru, on its first page, when it
        // opens in one window; an open sheet stays as it is.
        if (!ops || !ops->GetShowOnOpen() || doc.GetViews().GetCount() > 1)
            return;
        if (const wxDialog* open = m_app.ShowOpsCentral(); open && open->IsShown())
            return;
        m_app.OpsCentralLastPage = -1;
        m_app.PostMainCommand(ID_OPS_CENTRAL);
    }
    // The layout's master script; the heartbeat steps it from then on. What
    // it may do outside the layout asks first, as for every script.
    bool HasStartupScript(CKZMDoc& doc) override
    {
        return doc.GetLayout().GetScripts().FindStartupScript() != nullptr;
    }
    void StartStartupScript(CKZMDoc& doc) override
    {
        doc.GetLayout().GetScripts().StartStartupScript();
    }
    CModelessDialog* NewLayoutCheck(CKZMDoc& doc, CKZMView& view) override
    {
        return NewAppLayoutCheck(doc, view);
    }
    void DocumentClosing(CKZMDoc& doc) override
    {
        ForgetLayoutCheckDocument(doc);
        GetCtlPanelMgr().LayoutClosing(doc.GetLayout());
        if (JxnBar* bar = m_app.MainFrame() ? m_app.MainFrame()->GetJxnBar() : nullptr)
            if (bar->GetLayout() == &doc.GetLayout())
                bar->SetLayout(nullptr);
        // The map's picture may be of this layout even while it shows another.
        if (MapViewBar* map = m_app.MainFrame() ? m_app.MainFrame()->GetMapViewBar() : nullptr)
            map->SetLayout(nullptr);
        // The next layout's operations sheet opens on its first page.
        m_app.OpsCentralLastPage = -1;
        // The car monitor and the status line count the cars of the layout
        // that is active once this one is gone.
        PostFrameMessage(FrameMessage::RefreshStatus, 0);
    }

private:
    CKZMApp& m_app;
};

wxBEGIN_EVENT_TABLE(CKZMApp, wxApp)
    EVT_MENU(ID_FILE_MRU_FIRST, CKZMApp::OnOpenFirstRecent)
    EVT_MENU(ID_STOP_ALL, CKZMApp::OnStopAllCommand)
    EVT_MENU(ID_START_ALL, CKZMApp::OnStartAllCommand)
    EVT_MENU(ID_REWIND_ALL, CKZMApp::OnRewindAllCommand)
    EVT_UPDATE_UI(ID_STOP_ALL, CKZMApp::OnUpdateStopAll)
    EVT_UPDATE_UI(ID_START_ALL, CKZMApp::OnUpdateStartAll)
    EVT_UPDATE_UI(ID_REWIND_ALL, CKZMApp::OnUpdateRewindAll)
wxEND_EVENT_TABLE()

CKZMApp::CKZMApp()
{
    BindCommands();
}

CKZMApp::~CKZMApp() = default;

void CKZMApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    wxApp::OnInitCmdLine(parser);
    parser.AddOption("d", "data", "data folder to use", wxCMD_LINE_VAL_STRING);
    parser.AddSwitch("", "developer", "offer the developer's Debug Dialog (Ctrl+Alt+Shift+D)");
    parser.AddParam("layout", wxCMD_LINE_VAL_STRING,
                    wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

bool CKZMApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    m_dataFolder.Empty();
    m_startDocument.Empty();
    wxString v;
    if (parser.Found("data", &v))
        m_dataFolder = CString(v.utf8_string());
    m_developer = parser.Found("developer");
    // "/RESTART" reads as a parameter here; it is a switch, not a file.
    std::vector<CString> params;
    for (size_t i = 0; i < parser.GetParamCount(); ++i)
        params.emplace_back(parser.GetParam(i).utf8_string());
    m_restart = HasRestartSwitch(params);
    for (const CString& p : params) {
        if (p.CompareNoCase("/RESTART") != 0) {
            m_startDocument = p;
            break;
        }
    }
    return wxApp::OnCmdLineParsed(parser);
}

// --- errors that reach the event loop

namespace {

// The current exception's own text, for the report.
CString DescribeAppException()
{
    if (!std::current_exception())
        return "an unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

constexpr const char* kAppGoesOn = "The rest of the command was not done; the program goes on.";

void ReportAppException(const char* outcome)
{
    CString text;
    text.Format("The command stopped with an error: %s.\n\n%s",
                DescribeAppException().c_str(), outcome);
    // The report must not throw in its turn, out of the handler that caught it.
    try {
        AppMessageBox(text, MB_OK | MB_ICONERROR);
    } catch (...) {
    }
}

} // namespace

void CKZMApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                               wxEvent& event) const
{
    // What a timer's or a paint's handler sends on its way is part of it.
    QuietHandlerScope quiet(event);
    try {
        wxApp::CallEventHandler(handler, functor, event);
    } catch (...) {
        ReportAppException(kAppGoesOn);
    }
}

bool CKZMApp::OnExceptionInMainLoop()
{
    ReportAppException(kAppGoesOn);
    return true;
}

void CKZMApp::OnUnhandledException()
{
    ReportAppException("The program has to close.");
}

bool CKZMApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    // OLE, the control container, COM, DDE, file-type registration and the
    // automation server are Windows services: not on this system.
    wxBusyCursor wait;
    SeedRand15(static_cast<uint32_t>(std::time(nullptr)));
    SetAppName(kProgramName);
    SetVendorName(kProgramName);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    m_messageBoxes = std::make_unique<CWxMessageBoxService>();
    // A test may have installed its own answers before start-up.
    if (!GetMessageBoxService())
        SetMessageBoxService(m_messageBoxes.get());
    // The services through which the model reaches the user interface.
    MarkUiThread();
    m_clipboard = std::make_unique<CWxClipboardService>();
    SetClipboardService(m_clipboard.get());
    m_folderBrowser = std::make_unique<CWxFolderBrowser>();
    SetFolderBrowser(m_folderBrowser.get());
    m_tracePump = std::make_unique<CWxTracePump>();
    SetTraceMessagePump(m_tracePump.get());
    m_modelServices = std::make_unique<CAppModelServices>(*this);
    m_previousModelServices = SetModelServices(m_modelServices.get());
    SetShellServices(&AppShellServices());
    m_toolBox = std::make_unique<ToolBox>();
    AppStartupServices& steps = GetAppStartupServices();

    // The settings catalogue, and the copy Save Preferences compares with.
    // Values set for this run only before start-up outlive the load.
    Settings& settings = GetSettings();
    std::vector<std::pair<int, CString>> runOnly;
    for (int i = 0; i < settings.size(); ++i)
        if (settings[i].temporary)
            runOnly.emplace_back(i, settings[i].value);
    settings.LoadAll();
    for (const auto& [n, value] : runOnly)
        settings[n].value = value;
    m_savedSettings = settings;
    UpgradeCarLabelFontSetting();
    if (!m_dataFolder.IsEmpty()) {
        // The folder named on the command line serves this run only.
        SettingEntry& data = settings[SettingNo::DataDirectory6];
        data.value = m_dataFolder;
        data.temporary = true;
    }
    SetBackgroundOpen(false);

    const bool splash = settings.GetBool(SettingNo::ShowSplashScreen) && steps.CreateSplash();
    if (splash)
        steps.SetSplashOpensStartDocument(false);

    LoadCarKindDefaults();
    SetCarMgr(&m_carMgr);
    m_loadManager = std::make_unique<LoadManager>();
    ApplyInstalledVersionRules(settings);
    auto fail = [this, &steps] {
        steps.DeleteSplash();
        DeleteAarTypesManager();
        SaveLoadManager();
        ReleaseServices();
        return false;
    };
    // Nothing runs without the code table; its reader has said what is wrong.
    if (!GetAarTypesManager() && !CreateAarTypesManager())
        return fail();
    GetAarTypesManager()->OnStartup(CString());
    steps.PrepareContentFiles();

    steps.SetSplashStatus("Establishing web connection");
    if (!steps.ConnectToWeb())
        return fail();
    steps.SetSplashStatus("Loading chooser data");
    if (!steps.LoadChooserData())
        return fail();
    steps.SetSplashStatus("Initializing default cars");
    steps.LoadChuffSounds();
    steps.InitModuleSettings(settings[SettingNo::ModMgrSettings].value);
    steps.SetUpScripting();

    steps.SetSplashStatus("Creating window");
    m_docManager = new CKZMDocManager;
    RegisterLayoutTemplates(*m_docManager, CLASSINFO(CChildFrame));
    m_docServices = std::make_unique<CAppDocServices>(*this);
    SetDocServices(m_docServices.get());
    m_viewServices = std::make_unique<CAppViewServices>();
    m_previousViewServices = SetViewServices(m_viewServices.get());
    SetViewCommandServices(m_viewServices.get());
    RegisterDialogHelp();
    m_runServices = std::make_unique<CAppRunServices>();
    m_previousRunServices = SetRunCommandServices(m_runServices.get());
    SetTrainOpsServices(&AppTrainOpsServices());
    RegisterPropsServices();
    RegisterOpsUiServices();
    SetImportServices(&AppImportServices());
    SetLayoutCommandServices(&AppLayoutCommandServices());
    RegisterContentServices(*this);
    RegisterOpsWindowServices();
    RegisterPanelServices();
    RegisterDevCommandHost();
    RegisterDevMenuSource();
    RegisterScriptServices();
    RegisterDriveCopyServices();
    SetTickServices(&AppTickServices());

    m_frame = new CMainFrame(m_docManager);
    SetTopWindow(m_frame);
    if (m_developer)
        EnableDeveloperCommand(*m_frame);
    // After the frame, whose File menu then shows the files read.
    LoadRecentFiles();
    if (settings.GetBool(SettingNo::TbarAuto))
        steps.ApplyTbarAuto(*m_frame);
    steps.StartSounds();
    LoadDefaultScnStyles();
    theWorkingScnStyle = GetDefaultScnStyle(false);
    if (theStatBar)
        theStatBar->ShowInformation(0, CString());
    m_frame->RestorePlacement();
    SizeBeforeFirstShow(*m_frame);
    m_frame->Show();
    m_frame->Update();
    steps.CollectMenuCommands(*m_frame);
    steps.ResetControlPanels();
    steps.StartHeartbeat(*m_frame);

    const bool fileNamed = !m_startDocument.IsEmpty();
    if (splash)
        steps.SetSplashOpensStartDocument(!fileNamed);
    if (settings.GetBool(SettingNo::CheckForUpdates))
        steps.CheckSubroutineUpdates();
    // A file that does not open does not stop the start.
    if (fileNamed)
        m_docManager->CreateDocument(wxString::FromUTF8(m_startDocument.c_str()), wxDOC_SILENT);
    OpenStartDocument(splash);
    // Every run starts with the random switch thrower off.
    settings.SetBool(SettingNo::RandomSwitch, false);
    QuietNew = false;
    if (settings.GetBool(SettingNo::CheckForUpdates))
        steps.OfferNewVersion();
    settings[SettingNo::InstalledVer].value = GetVersionText();
    steps.ShuffleVideos();
    return true;
}

void CKZMApp::OpenStartDocument(bool splashShown)
{
    const Settings& s = GetSettings();
    const StartDocumentPlan plan =
        PlanStartDocument(splashShown, m_restart, s.GetBool(SettingNo::ShowLastLayout),
                          s.GetBool(SettingNo::ShowOpenDlg), !m_startDocument.IsEmpty());
    if (plan.openFirstRecent)
        SendMainCommand(ID_FILE_MRU_FIRST);
    if (plan.openLayoutList)
        SendMainCommand(ID_OPEN_LAYOUT);
}

int CKZMApp::OnExit()
{
    AppStartupServices& steps = GetAppStartupServices();
    steps.SaveFavourites();
    steps.CloseNoteWindows();
    SaveLoadManager();
    SaveDefaultScnStyles();
    steps.CloseInternetSession();
    GetSettings().SaveAll();
    SaveCarKindDefaults();
    DeleteAarTypesManager();
    steps.DeleteSplash();
    steps.DeleteLayoutPicker();
    steps.DeleteSceneryDownloadTemp();

    SaveRecentFiles();
    if (m_docServices && &GetDocServices() == m_docServices.get())
        SetDocServices(nullptr);
    delete m_docManager;
    m_docManager = nullptr;
    // After the views, which the tools may still be working in.
    m_toolBox.reset();
    // After the layouts, whose closing stops their sounds.
    theSoundMgr.Close();
    ReleaseServices();
    ProfileStore::Close();
    const int rc = wxApp::OnExit();
    // Last: every step above may still read a setting, and a catalogue
    // freed earlier would come back with its defaults.
    FreeSettings();
    return rc;
}

void CKZMApp::SaveLoadManager()
{
    if (!m_loadManager)
        return;
    m_loadManager.reset(); // puts the recent loads into their setting
    GetSettings()[SettingNo::LoadMRUList].Save();
}

void CKZMApp::ReleaseServices()
{
    if (GetMessageBoxService() == m_messageBoxes.get())
        SetMessageBoxService(nullptr);
    SetClipboardService(nullptr);
    SetFolderBrowser(nullptr);
    SetTraceMessagePump(nullptr);
    UnregisterDialogHelp();
    if (&GetModelServices() == m_modelServices.get())
        SetModelServices(m_previousModelServices);
    if (m_viewServices && &GetViewServices() == m_viewServices.get())
        SetViewServices(m_previousViewServices);
    if (m_viewServices && &GetViewCommandServices() == m_viewServices.get())
        SetViewCommandServices(nullptr);
    if (m_runServices && &GetRunCommandServices() == m_runServices.get())
        SetRunCommandServices(m_previousRunServices);
    if (GetCarMgr() == &m_carMgr)
        SetCarMgr(nullptr);
    if (GetWebCarMgr() == &m_webCarMgr)
        SetWebCarMgr(nullptr);
    if (&GetTrainOpsServices() == &AppTrainOpsServices())
        SetTrainOpsServices(nullptr);
    UnregisterPropsServices();
    UnregisterOpsUiServices();
    if (&GetImportServices() == &AppImportServices())
        SetImportServices(nullptr);
    if (&GetLayoutCommandServices() == &AppLayoutCommandServices())
        SetLayoutCommandServices(nullptr);
    UnregisterContentServices();
    ReleaseOpsWindowServices();
    ReleasePanelServices();
    ReleaseDevCommandHost();
    ReleaseDevMenuSource();
    if (&GetTickServices() == &AppTickServices())
        SetTickServices(nullptr);
    if (&GetShellServices() == &AppShellServices())
        SetShellServices(nullptr);
}

// --- the recent-file list

void CKZMApp::LoadRecentFiles()
{
    wxFileHistory* history = m_docManager ? m_docManager->GetFileHistory() : nullptr;
    if (!history)
        return;
    // Each file added goes to the front: the oldest first.
    for (int i = kRecentFileCount - 1; i >= 0; --i) {
        const CString path = GetProfileString(kRecentFileSection, RecentFileKey(i));
        if (!path.IsEmpty())
            history->AddFileToHistory(wxString::FromUTF8(path.c_str()));
    }
}

void CKZMApp::SaveRecentFiles()
{
    wxFileHistory* history = m_docManager ? m_docManager->GetFileHistory() : nullptr;
    if (!history)
        return;
    ProfileStore::Batch batch;
    DeleteProfileEntry(kRecentFileSection, nullptr);
    const int count = static_cast<int>(history->GetCount());
    for (int i = 0; i < count && i < kRecentFileCount; ++i)
        WriteProfileString(kRecentFileSection, RecentFileKey(i),
                           history->GetHistoryFile(static_cast<size_t>(i)).utf8_string().c_str());
}

void CKZMApp::OnOpenFirstRecent(wxCommandEvent&)
{
    wxFileHistory* history = m_docManager ? m_docManager->GetFileHistory() : nullptr;
    if (!history || history->GetCount() == 0)
        return;
    const wxString path = history->GetHistoryFile(0);
    if (!m_docManager->CreateDocument(path, wxDOC_SILENT)) {
        // A file that no longer opens leaves the list; it may have moved.
        if (history->GetCount() > 0 && history->GetHistoryFile(0) == path)
            history->RemoveFileFromHistory(0);
    }
}

// --- the main window

void CKZMApp::SendMainCommand(int commandId)
{
    if (CMainFrame* frame = m_frame) {
        wxCommandEvent event(wxEVT_MENU, commandId);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
}

void CKZMApp::PostMainCommand(int commandId, int argument)
{
    if (CMainFrame* frame = m_frame) {
        auto* event = new wxCommandEvent(wxEVT_MENU, commandId);
        event->SetInt(argument);
        wxQueueEvent(frame, event);
    }
}

// --- the open documents

wxDocTemplate* CKZMApp::GetLayoutTemplate() const
{
    if (!m_docManager)
        return nullptr;
    wxList& templates = m_docManager->GetTemplates();
    return templates.IsEmpty() ? nullptr : static_cast<wxDocTemplate*>(templates.GetFirst()->GetData());
}

DocWalk CKZMApp::WalkDocs() const
{
    return DocWalk(m_docManager);
}

CKZMDoc* CKZMApp::GetFirstDoc() const
{
    return WalkDocs().Next();
}

bool CKZMApp::IsBackgroundOpen() const
{
    return GetDocOpenFlags().thumbnailOnly;
}

void CKZMApp::SetBackgroundOpen(bool on)
{
    GetDocOpenFlags().thumbnailOnly = on;
}

namespace {

// Every tick asks for it: the program's own layout window and document,
// known by their exact kinds, spare the casts across the toolkit's classes.
CKZMDoc* DocOfChild(wxMDIChildFrame* active)
{
    wxDocument* document = nullptr;
    if (active && typeid(*active) == typeid(CChildFrame))
        document = static_cast<CChildFrame*>(active)->GetDocument();
    else if (auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(active))
        document = child->GetDocument();
    if (document && typeid(*document) == typeid(CKZMDoc))
        return static_cast<CKZMDoc*>(document);
    return dynamic_cast<CKZMDoc*>(document);
}

} // namespace

CKZMDoc* CKZMApp::GetActiveDoc(bool admitMinimised) const
{
    wxMDIChildFrame* active = m_frame ? m_frame->GetActiveChild() : nullptr;
    ActiveDocQuery query;
    query.backgroundOpen = IsBackgroundOpen();
    query.hasMainWindow = m_frame != nullptr;
    query.hasActiveChild = active != nullptr;
    query.childMinimised = active && active->IsIconized();
    query.admitMinimised = admitMinimised;
    switch (PickActiveDocSource(query)) {
    case ActiveDocSource::FirstDoc:
        return GetFirstDoc();
    case ActiveDocSource::ActiveChild:
        return DocOfChild(active);
    case ActiveDocSource::None:
        break;
    }
    return nullptr;
}
