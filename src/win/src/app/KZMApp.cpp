#include "app/KZMApp.h"

#include <wx/cmdline.h>
#include <wx/image.h>
#include <wx/statusbr.h>

#include "foundation/AppServices.h"
#include "foundation/Clipboard.h"
#include "foundation/FileRefs.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "MessageBox.h"
#include "foundation/TraceLog.h"
#include "Profile.h"
#include "app/AppModelServices.h"
#include "app/MainFrame.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "kit/WxClipboard.h"
#include "kit/WxFolderBrowser.h"
#include "kit/WxMessageBox.h"
#include "kit/WxTracePump.h"
#include "trains/AarCodes.h"
#include "trains/CarKinds.h"
#include "trains/LoadManager.h"

CKZMApp* GetKZMApp()
{
    return dynamic_cast<CKZMApp*>(wxTheApp);
}

// The document's requests that the shell can answer so far.
class CAppDocServices : public DocServices {
public:
    explicit CAppDocServices(CKZMApp& app) : m_app(app) {}
    void ShowStatusInformation(const CString& text, bool now) override
    {
        if (CMainFrame* frame = m_app.MainFrame()) {
            frame->SetStatusText(wxString::FromUTF8(text.c_str()));
            if (wxStatusBar* bar = frame->GetStatusBar(); bar && now)
                bar->Update();
        }
    }
    void PostMainCommand(int commandId) override
    {
        if (CMainFrame* frame = m_app.MainFrame())
            wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, commandId));
    }

private:
    CKZMApp& m_app;
};

CKZMApp::CKZMApp() = default;
CKZMApp::~CKZMApp() = default;

void CKZMApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    wxApp::OnInitCmdLine(parser);
    parser.AddOption("d", "data", "data folder to use", wxCMD_LINE_VAL_STRING);
    parser.AddParam("layout", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool CKZMApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    wxString v;
    if (parser.Found("data", &v))
        m_dataFolder = CString(v.utf8_string());
    if (parser.GetParamCount() > 0)
        m_startDocument = CString(parser.GetParam(0).utf8_string());
    return wxApp::OnCmdLineParsed(parser);
}

bool CKZMApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    SetAppName("Velmorantis");
    if (!m_dataFolder.IsEmpty()) {
        // The folder named on the command line serves this run only.
        SettingEntry& data = GetSettings()[SettingNo::DataDirectory6];
        data.value = m_dataFolder;
        data.temporary = true;
    }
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
    LoadCarKindDefaults();
    // The catalogue is not read as a whole yet: the recent loads bring
    // their own two entries.
    GetSettings()[SettingNo::MaxMruLength].Load();
    GetSettings()[SettingNo::LoadMRUList].Load();
    m_loadManager = std::make_unique<LoadManager>();
    // Nothing runs without the code table; its reader has said what is wrong.
    if (!GetAarTypesManager() && !CreateAarTypesManager()) {
        SaveLoadManager();
        ReleaseServices();
        return false;
    }
    GetAarTypesManager()->OnStartup(CString());
    // Until the content library fills it from its chooser tree, the
    // manager knows the collection files of the data folder.
    SetCarMgr(&m_carMgr);
    LoadCollectionsFromDataFolder(m_carMgr);

    m_docManager = new CKZMDocManager;
    RegisterLayoutTemplates(*m_docManager);
    m_docServices = std::make_unique<CAppDocServices>(*this);
    SetDocServices(m_docServices.get());

    m_frame = new CMainFrame(m_docManager);
    SetTopWindow(m_frame);
    m_frame->Show();
    m_frame->StartHeartbeat();
    if (!m_startDocument.IsEmpty())
        m_docManager->CreateDocument(wxString::FromUTF8(m_startDocument.c_str()), wxDOC_SILENT);
    return true;
}

CKZMDoc* CKZMApp::GetActiveDoc() const
{
    return m_docManager ? dynamic_cast<CKZMDoc*>(m_docManager->GetCurrentDocument()) : nullptr;
}

int CKZMApp::OnExit()
{
    if (m_docServices && &GetDocServices() == m_docServices.get())
        SetDocServices(nullptr);
    delete m_docManager;
    m_docManager = nullptr;
    ReleaseServices();
    DeleteAarTypesManager();
    SaveLoadManager();
    SaveCarKindDefaults();
    ProfileStore::Close();
    return wxApp::OnExit();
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
    if (&GetModelServices() == m_modelServices.get())
        SetModelServices(m_previousModelServices);
    if (GetCarMgr() == &m_carMgr)
        SetCarMgr(nullptr);
}
