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
class DocWalk;
class Layout;
class Train;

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

    // --- the tick (KZMAppTick.cpp)
    // The active document; a minimised one only when allowed.
    CKZMDoc* GetActiveDocument(bool allowMinimised) const;
    // One tick over every open layout document.
    void OnTick();
    // The tick's pass over the documents of the walk, with `active` as the
    // active one.
    void TickDocuments(DocWalk& docs, CKZMDoc* active);
    // The document being stepped; null outside the tick.
    CKZMDoc* GetSteppedDoc() const { return m_steppedDoc; }
    // Keeps the locomotive chuff in step with the active layout's selected train.
    void UpdateChuffSound(Train* selected);
    // A train reached a layout link: the partner layout is opened or found
    // and the train handed over.
    void HandOverLinkedTrain(Layout& layout, int trainNumber);
    // The rear of a train passed a link: its two halves are brought in step.
    void RefreshLinkedTrain(Layout& layout, int trainNumber);
    // A module definition: loaded into the active layout when it is empty,
    // else into a new blank one, and the Module Manager shown.
    void OpenModuleFile(const CString& path);
    // Set while File New makes a blank layout without asking about it.
    bool IsQuietNew() const { return m_quietNew; }

private:
    void StepDocument(CKZMDoc& doc, bool active, int paceLimit);
    CKZMDoc* m_steppedDoc = nullptr;
    bool m_quietNew = false;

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

// The layout has a train of that number with exactly one car.
bool TrainHasSingleCar(const Layout& layout, int trainNumber);
