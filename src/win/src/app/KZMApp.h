// The application object: start-up, the main window and shutdown.
#pragma once

#include <memory>

#include <wx/app.h>

#include "CString.h"

class CMainFrame;
class CWxMessageBoxService;

class CKZMApp : public wxApp {
public:
    CKZMApp();
    ~CKZMApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    CMainFrame* MainFrame() const { return m_frame; }
    // The shipped data folder given on the command line, if any.
    const CString& DataFolder() const { return m_dataFolder; }
    // The document named on the command line, if any.
    const CString& StartDocument() const { return m_startDocument; }

private:
    CMainFrame* m_frame = nullptr;
    std::unique_ptr<CWxMessageBoxService> m_messageBoxes;
    CString m_dataFolder;
    CString m_startDocument;
};

// The running application object (null before start-up).
CKZMApp* GetKZMApp();
