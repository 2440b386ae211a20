// The application object: start-up, the main window and shutdown.
#pragma once

#include <memory>

#include <wx/app.h>
#include <wx/weakref.h>

#include "CString.h"
#include "app/MainFrame.h"
#include "trains/CarMgrEx.h"

class CWxMessageBoxService;
class CWxClipboardService;
class CWxFolderBrowser;
class CWxTracePump;
class CAppModelServices;
class ModelServices;
class CKZMDocManager;
class CAppDocServices;
class CKZMDoc;
class LoadManager;

class CKZMApp : public wxApp {
public:
    CKZMApp();
    ~CKZMApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    CMainFrame* MainFrame() const { return m_frame; }
    // The data folder given on the command line, if any (used for this run).
    const CString& DataFolder() const { return m_dataFolder; }
    // The document named on the command line, if any.
    const CString& StartDocument() const { return m_startDocument; }
    CKZMDocManager* DocManager() const { return m_docManager; }
    // The program's car collections, registered as the program-wide manager.
    CarMgrEx& CarManager() { return m_carMgr; }
    // The active layout document, or null.
    CKZMDoc* GetActiveDoc() const;

private:
    // Unregisters what start-up registered (also after a failed start, which
    // gets no OnExit).
    void ReleaseServices();
    // Deletes the load manager and saves its recent list.
    void SaveLoadManager();

    wxWeakRef<CMainFrame> m_frame; // cleared when the frame is destroyed
    CarMgrEx m_carMgr;
    std::unique_ptr<CWxMessageBoxService> m_messageBoxes;
    std::unique_ptr<CWxClipboardService> m_clipboard;
    std::unique_ptr<CWxFolderBrowser> m_folderBrowser;
    std::unique_ptr<CWxTracePump> m_tracePump;
    std::unique_ptr<CAppModelServices> m_modelServices;
    ModelServices* m_previousModelServices = nullptr; // put back at exit
    CKZMDocManager* m_docManager = nullptr; // deleted at exit
    std::unique_ptr<CAppDocServices> m_docServices;
    std::unique_ptr<LoadManager> m_loadManager; // made before the code table is read
    CString m_dataFolder;
    CString m_startDocument;
};

// The running application object (null before start-up).
CKZMApp* GetKZMApp();
