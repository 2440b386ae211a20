// The layout document: one open layout with everything that belongs to its
// window: the model, the background picture, the modules, the saved view
// placement, its script variables and notes, and the undo stack. It reads
// and writes the ".kzm" file with the document's own sections, and runs the
// one-time deferred start after the first drawing.
//
//   KZMDoc.cpp          construction, new, open, close, deferred start
//   KZMDocFile.cpp      the file: text, sections, layout ids
//   KZMDocSave.cpp      Save, Save As, the save prompt
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <wx/docview.h>
#include <wx/image.h>

#include "CString.h"
#include "doc/NoteSection.h"
#include "foundation/StringMatrix.h"
#include "foundation/WindowPlacement.h"
#include "modules/ModuleManager.h"
#include "script/ScrVariableMgr.h"
#include "track/Layout.h"

class CKZMView;
class QXElement;
class CTaskMgr;

// Command ids the document answers.
enum : int {
    ID_DEFERRED_START = 33607,
};

// Program-wide opening flags (owned by the opening code of the shell).
struct DocOpenFlags {
    bool openingByProgram = false; // a script, a layout link or a chooser opens it
    bool thumbnailOnly = false;    // opened only to draw a chooser thumbnail
    bool openChecksInProgress = false; // the heartbeat stands still meanwhile
    bool layoutLinkOpening = true; // false while a layout link opens its target
    bool starterTracks = false;    // the New Layout dialog's choice
};
DocOpenFlags& GetDocOpenFlags();

// The text of a layout file that does not parse, raised as std::runtime_error.
// kLayoutFormatError (track/Layout.h) is the text of a layout file that does not parse.

class CKZMDoc : public wxDocument {
public:
    CKZMDoc();
    ~CKZMDoc() override;

    Layout& GetLayout() { return m_layout; }
    const Layout& GetLayout() const { return m_layout; }
    CModuleManager& GetModules() { return m_modules; }
    WinPlacement& GetPlacement() { return m_placement; }
    ScrVariableMgr& GetVariables() { return m_variables; }
    NoteSection& GetNotes() { return m_notes; }
    // Null until the undo framework gives the document its stack.
    CTaskMgr* GetTaskMgr() const { return m_taskMgr.get(); }
    void SetTaskMgr(std::shared_ptr<CTaskMgr> stack) { m_taskMgr = std::move(stack); }
    const wxImage& GetBackground() const { return m_background; }
    bool HasBackground() const { return !m_noBackground; }
    bool IsBackgroundChanged() const { return m_backgroundChanged; }
    void SetBackgroundChanged(bool on) { m_backgroundChanged = on; }
    bool IsOpenedByProgram() const { return m_openedByProgram; }
    bool IsStarted() const { return m_started; }
    bool HasLabelledTracks() const { return m_hasLabelledTracks; }
    time_t GetLastSaveTime() const { return m_lastSaveTime; }
    void SetLastSaveTime(time_t t) { m_lastSaveTime = t; }
    // What opening the layout found missing (car collections and types):
    // name, value and note rows, kept for the missing-content alert.
    const TextTable& GetMissingContent() const { return m_missingContent; }

    // The first view, or null.
    CKZMView* GetFirstView() const;
    // The first view's display flags, or the document's own while it has none.
    uint32_t GetViewFlags() const;
    void SetViewFlags(uint32_t flags);

    // --- the file (KZMDocFile.cpp)
    // Reads a layout file into this freshly made document. Raises
    // std::runtime_error(kLayoutFormatError) for a text that does not parse,
    // before anything reaches the model.
    void ReadDocumentFile(const CString& path);
    // The whole text the document writes.
    std::string ComposeDocumentText(const CString& path);
    // Writes the file through a temporary file beside it; the old file
    // stays whole when anything fails. The reason goes to `error`.
    bool WriteDocumentFile(const CString& path, std::error_code* error = nullptr);
    // A copy of the document in another file (backups): the document's
    // path, title and modified flag stay as they are.
    bool WriteCopyTo(const CString& path, std::error_code* error = nullptr);

    // An id that no open document's layout uses: the name's first two
    // characters in upper case with 1 to 98, else with "00".
    static CString MakeLayoutId(const CString& layoutName);
    // Whether an open document other than the one of `skip` has the id.
    static bool IsLayoutIdInUse(const CString& id, const Layout* skip);
    // Every open layout document, in the manager's order.
    static std::vector<CKZMDoc*> GetOpenDocuments();
    // Asks to give a fresh id when another open layout has the same one and
    // this one has linked tracks.
    void CheckDuplicateLayoutId();

    // --- lifecycle (KZMDoc.cpp)
    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& path) override;
    bool OnSaveDocument(const wxString& path) override;
    bool OnCloseDocument() override;
    bool DeleteContents() override;
    // The framework's path; the recent-file list only for a layout the user opened.
    void SetPathName(const CString& path, bool addToRecent);
    // Runs once, after the first drawing of the view.
    void DeferredStart();
    // Turns the layout and its picture a quarter turn; the picture counts
    // as changed, so that the next save writes it turned.
    void RotateLayoutQuarter(bool clockwise);
    // The title from the layout's name.
    void UpdateTitle();

    // --- saving (KZMDocSave.cpp)
    bool Save() override;
    bool SaveAs() override;
    bool OnSaveModified() override;
    // Save with a path, or Save As without one.
    bool DoSave(const CString& path, bool replace);

protected:
    bool DoOpenDocument(const wxString& path) override;
    bool DoSaveDocument(const wxString& path) override;

private:
    void OnDeferredStartCommand(wxCommandEvent&);
    void PrepareOpenedLayout(bool backgroundLoaded, bool layoutFile);
    bool LoadBackground(const CString& path);
    // Writes the picture over its file when it was changed in the program.
    bool WriteBackgroundImage();
    void ReadSections(QXElement& root, const CString& path);
    void ShowSaved(const CString& path);
    CString NumberedPath(const CString& path) const;

    CModuleManager m_modules;
    WinPlacement m_placement;
    Layout m_layout;
    wxImage m_background;
    bool m_noBackground = true;
    std::shared_ptr<CTaskMgr> m_taskMgr;
    bool m_backgroundChanged = false;
    bool m_hasLabelledTracks = false;
    time_t m_lastSaveTime = 0;
    bool m_openedByProgram = false;
    bool m_trackReveal = false;
    bool m_started = false;
    bool m_openedAsLayout = false;
    ScrVariableMgr m_variables;
    TextTable m_missingContent;
    NoteSection m_notes;
    // The view's state while the document has no view.
    uint32_t m_viewFlags = 0x53;
    // Set by a failed write so that Save and Save As can report it.
    std::error_code m_lastWriteError;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CKZMDoc);
    wxDECLARE_EVENT_TABLE();
};
