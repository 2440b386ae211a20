// The layout document: one open layout with everything that belongs to its
// window: the model, the background picture, the modules, the saved view
// placement, its script variables and notes, and the undo stack. It reads
// and writes the ".kzm" file with the document's own sections, writes its
// periodic backups, and runs the one-time deferred start after the first
// drawing.
//
//   KZMDoc.cpp          construction, new, open, close, deferred start
//   KZMDocFile.cpp      the file: text, sections, layout ids
//   KZMDocSave.cpp      Save, Save As, the save prompt, backups
//   KZMDocUndo.cpp      the undo stack and the Undo and Redo commands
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
#include "doc/Backups.h"
#include "doc/NoteSection.h"
#include "foundation/StringMatrix.h"
#include "foundation/WindowPlacement.h"
#include "modules/ModuleManager.h"
#include "script/ScrVariableMgr.h"
#include "track/Layout.h"

class CKZMView;
class QXElement;
class CTask;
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

class CKZMDoc : public wxDocument, public IBackupDocument, public IStatusText {
public:
    CKZMDoc();
    ~CKZMDoc() override;

    Layout& GetLayout() { return m_layout; }
    const Layout& GetLayout() const { return m_layout; }
    CModuleManager& GetModules() { return m_modules; }
    WinPlacement& GetPlacement() { return m_placement; }
    ScrVariableMgr& GetVariables() { return m_variables; }
    NoteSection& GetNotes() { return m_notes; }
    // The document's own undo stack, made and destroyed with it.
    CTaskMgr& GetTaskMgr() const { return *m_taskMgr; }
    const wxImage& GetBackground() const { return m_background; }
    bool HasBackground() const { return !m_noBackground; }
    bool IsBackgroundChanged() const { return m_backgroundChanged; }
    void SetBackgroundChanged(bool on) { m_backgroundChanged = on; }
    bool IsOpenedByProgram() const { return m_openedByProgram; }
    bool IsStarted() const { return m_started; }
    bool HasLabelledTracks() const { return m_hasLabelledTracks; }
    // What opening the layout found missing (car collections and types):
    // name, value and note rows, kept for the missing-content alert.
    const TextTable& GetMissingContent() const { return m_missingContent; }
    CDocBackups& GetBackups() { return m_backups; }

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
    // "File saved at %s: %s" with the time of day, at once.
    void ShowSavedStatus(const CString& path);
    // A true flag marks a change made outside the undo stack, which only a
    // save clears; false marks the saved state.
    void Modify(bool modified) override;

    // --- backups (KZMDocSave.cpp)
    // About every 100 ms from the heartbeat: the backup when it is due.
    void AutoSaveIfDue() { m_backups.AutoSaveIfDue(); }
    // The same for every open document; nothing while the open checks or a
    // save prompt run.
    static void AutoSaveOpenDocuments();
    bool WriteBackup() { return m_backups.WriteBackup(); }
    // Writes the document to the path; its path, title, layout path and
    // modified flag stay as they were.
    bool SaveCopyAs(const CString& path) { return m_backups.SaveCopyAs(path); }
    CString GetBackupPath() const { return m_backups.GetBackupPath(); }
    void ResetSaveTimer() { m_backups.ResetSaveTimer(); }
    // --- IBackupDocument, IStatusText
    Layout* GetBackupLayout() override { return &m_layout; }
    CString GetDocumentPath() const override;
    std::string ComposeBackupText(const CString& path) override;
    IStatusText& GetStatusText() override { return *this; }
    void ShowInfoText(const CString& text, bool now) override;

    // --- undo (KZMDocUndo.cpp)
    // Takes an edit that has made its change: on the stack it goes, and the
    // document is modified. Null is ignored.
    void PushTask(std::unique_ptr<CTask> task);
    // The Undo and Redo commands; false when there was nothing to play.
    bool UndoTask();
    bool RedoTask();

protected:
    bool DoOpenDocument(const wxString& path) override;
    bool DoSaveDocument(const wxString& path) override;

private:
    void OnDeferredStartCommand(wxCommandEvent&);
    void OnEditUndo(wxCommandEvent&);
    void OnEditRedo(wxCommandEvent&);
    void OnUpdateEditUndo(wxUpdateUIEvent& event);
    void OnUpdateEditRedo(wxUpdateUIEvent& event);
    // After an undo or redo: modified unless back at the saved state.
    void AfterUndoOrRedo();
    void PrepareOpenedLayout(bool backgroundLoaded, bool layoutFile);
    bool LoadBackground(const CString& path);
    // Writes the picture over its file when it was changed in the program.
    bool WriteBackgroundImage();
    void ReadSections(QXElement& root, const CString& path);
    CString NumberedPath(const CString& path) const;

    CModuleManager m_modules;
    WinPlacement m_placement;
    Layout m_layout;
    wxImage m_background;
    bool m_noBackground = true;
    // Destroyed before the layout its tasks refer to.
    std::unique_ptr<CTaskMgr> m_taskMgr;
    bool m_changedOutsideUndo = false;
    bool m_backgroundChanged = false;
    bool m_hasLabelledTracks = false;
    CDocBackups m_backups{*this};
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
