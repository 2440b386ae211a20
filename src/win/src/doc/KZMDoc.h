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
//   KZMDocBackground.cpp the background picture and the scenery pictures
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <wx/docview.h>
#include <wx/image.h>

#include "CString.h"
#include "doc/Backups.h"
#include "modules/ModuleManager.h"
#include "doc/NoteSection.h"
#include "foundation/StringMatrix.h"
#include "foundation/WindowPlacement.h"
#include "script/ScrVariableMgr.h"
#include "track/Layout.h"
#include "trains/RandomSwitcher.h"

class SectLayout;
class CKZMView;
class QXElement;
class ScnObjList;
class PolyObj;
class ScnObj;
class Car;
class CarCollectionEx;
class TScript;
class Train;
class Trains;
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
    bool openingHidden = false;    // the program opens a layout it does not show
    bool documentOpening = false;  // a layout document is being read and prepared
};
DocOpenFlags& GetDocOpenFlags();
// A layout opens where the user sees no window of it: for a thumbnail, or
// for another part of the program.
bool IsOpeningInBackground();
// Some layout is being opened: its own reading, or one in the background.
// Meanwhile no train couples or crashes and the recorder records nothing.
bool IsDocumentOpening();

// The car of the label (or number) becomes the selected one, its train takes
// the name when given and runs forward, and the main window shows the active
// engine; false when no car has the label.
bool MakeActiveEngine(Trains& trains, const CString& label, const CString& trainName);

// The text of a layout file that does not parse, raised as std::runtime_error.
// kLayoutFormatError (track/Layout.h) is the text of a layout file that does not parse.

// --- background and scenery pictures (KZMDocBackground.cpp)
// The candidate when it names an existing file, else the opened path with
// ".jpg", ".jpeg" or ".png" for its extension (the first that exists);
// empty when none.
CString ResolveBackgroundFile(const CString& candidate, const CString& openingPath);
// The size with the same proportions within 15 x 1024 x 1024 pixels.
CSize LimitPictureArea(int width, int height);
// A Save dialog for the picture's new name, proposing the document path
// with the picture's extension; empty when cancelled.
CString AskBackgroundSaveName(const CString& documentPath, const CString& pictureName);
// Reading: every bitmap fill of the list is looked up beside the layout and
// under the Scenery and Layouts folders; one found elsewhere is reloaded
// from there, one not found is marked (flag 1) and reported once in the
// table (when given). Writing: every such name is made a full path, which
// the file then stores relative to the Scenery folder.
void ResolveSceneryImages(const CString& layoutPath, bool writing, TextTable* missing,
                          ScnObjList& scenery);
// The objects marked by a reading above lose their pictures for a plain white box.
void ClearMissingSceneryImages(ScnObjList& scenery);
// Where the scenery picture dialog starts and which filter it shows
// (0-based): the Scenery folder with every readable kind, or the current
// picture's folder with the filter of its extension.
struct SceneryImageDialogStart {
    CString initialName;
    int filterIndex = 0;
};
SceneryImageDialogStart SceneryImageDialogFor(const CString& currentPath);
extern const char* const kSceneryImageFilter;
// The Open dialog for a scenery picture; empty when cancelled.
CString BrowseForSceneryImage(const CString& currentPath);
// The decal files missing from the paint jobs of every car of the layout.
void CollectMissingDecals(Layout& layout, TextTable& missing);
// The path ends with ".kzm", ignoring case.
bool IsLayoutPath(const CString& path);

// What the heartbeat keeps for each layout: its own count of passes toward
// the work of about every 100 ms, and the random switch thrower of this
// layout, made on first use and gone with the document.
struct DocTickState {
    int paceCounter = 0;
    std::unique_ptr<RandomSwitcher> randomSwitcher;
};

class CKZMDoc : public wxDocument, public IBackupDocument, public IStatusText {
public:
    CKZMDoc();
    ~CKZMDoc() override;

    Layout& GetLayout() { return m_layout; }
    const Layout& GetLayout() const { return m_layout; }
    CModuleManager& GetModules() { return m_modules; }
    WinPlacement& GetPlacement() { return m_placement; }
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
    DocTickState& GetTickState() { return m_tickState; }
    // While set, the view marks the selected car; the main frame's car-mark
    // timer clears it.
    bool IsCarMarkerOn() const { return m_carMarker; }
    void SetCarMarker(bool on) { m_carMarker = on; }
    // The reader of the export this layout was imported from, kept until
    // the document goes; null for any other layout.
    SectLayout* GetImportReader() const { return m_importReader.get(); }
    void SetImportReader(std::unique_ptr<SectLayout> reader);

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
    // The variables this layout's save writes: those of its file, and those
    // set while its scripts ran (or, outside a script, while it was the
    // active layout). Opening another layout never changes them.
    const ScrVariableMgr& GetOwnVariables() const { return m_ownVariables; }
    // The program table's store hook: the assignment (value null: removal)
    // goes to the layout whose script made it, else the stepped or active one.
    static void NoteScriptVariableStored(const CString& name, const CString* value);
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
    // The given title: unchanged when it ends with ")", else "%s (%s)" with
    // the document's file name; the path when empty.
    void UpdateTitle(const CString& text);
    // The windows' captions: the title, with "*" while the layout has
    // unsaved changes. Every change of the title or of the flag ends here.
    void RefreshFrameLabels();

    // --- operations for the view and the editing commands (KZMDocOps.cpp,
    // KZMDocTrackOps.cpp, KZMDocScnOps.cpp)
    // Clears every highlight, then highlights the track (or junction) of the
    // number, optionally zooming onto it; true when found.
    bool HighlightObject(bool track, int number, bool scroll, bool noMark);
    // The same without clearing the others; -1 clears them all.
    bool AddHighlight(bool track, int number, bool scroll, bool noMark);
    // The first view shows its tracks for a while (a tool that draws track).
    void BeginTrackReveal();
    void EndTrackReveal();
    // Before deleting the selected tracks: the trains on them go as a task
    // of their own after asking; false when the user declines.
    bool ConfirmDeleteTrainsOnTracks();
    // Before deleting selected junctions with actions; false when declined.
    bool ConfirmDeleteJunctionActions();
    // The object of that number and model type, selected alone and deleted
    // as one undo step once the trains standing on it may go; false when
    // there is no such object or the user keeps the trains.
    bool DeleteObjectAlone(int number, int typeCode);
    // The two questions and their effects apart, so that Delete asks both
    // before it changes anything: the trains on the selected tracks, and
    // the selected junctions that have actions (empty when none).
    bool AskDeleteTrainsOnTracks(std::set<Train*>& trains);
    bool AskDeleteJunctionActions(std::set<int>& junctions);
    void DeleteTrainsOnTracks(const std::set<Train*>& trains);
    void DisconnectJunctionActions(const std::set<int>& junctions);
    // The selected polyline and the lines of its style touching its ends
    // become one line (no undo); false when nothing was joined.
    bool JoinPolylines();
    // Rotates (kind 0, degrees in b) or mirrors (kind 1, horizontal when a
    // is 1) the selected network as one undo task.
    void TransformTrackSelection(int kind, double a, double b);
    // Command 281 after opening: the track check when "AutoTrackCheck" is on.
    void AutoTrackCheck();
    // The scenery object under the current tool (or carrying the transfer
    // table under it), or null.
    ScnObj* GetContextSceneryObject() const;
    // With the scenery tool current: the polyline and vertex under the point.
    PolyObj* FindPolygonVertexAt(const CPoint& point, int& vertex, bool& isEnd);
    // An open "Scenery Properties" sheet shows the current selection.
    void RefreshSceneryProperties();

    // --- the background picture (KZMDocBackground.cpp)
    // Loads the picture, which becomes the file a changed picture is written
    // back to; an empty name drops the picture. True when it loaded.
    bool LoadBackgroundImage(const CString& name);
    // A picture opened as a new layout: its name and size make the layout,
    // whose path is the picture's with ".kzm" (numbered when that exists).
    void SetupLayoutFromPicture(const CString& picturePath);
    // Places the picture over the layout while it has no placement.
    void FitBackgroundToImage();
    // The layout's scenery drawn into a new background picture, or over the
    // existing one; the picture then covers the whole layout and the first
    // view shows it. False when no picture could be made.
    bool DrawSceneryToNewBackground();
    bool DrawSceneryOntoBackground();
    // The layout drawn at most 6000 pixels wide, made on first use (the cab
    // view draws over it); null when it cannot be drawn.
    const wxImage* CreateBackgroundBitmap();
    void DeleteBackgroundBitmap() { m_backgroundBitmap.reset(); }
    bool HasBackgroundBitmap() const { return m_backgroundBitmap != nullptr; }
    // The file the picture was loaded from or last written to; empty for a
    // picture made in the program.
    const CString& GetBackgroundFile() const { return m_backgroundFile; }
    // Replaces the picture with one made in the program (it has no file yet).
    void SetBackgroundPicture(const wxImage& picture);
    // On saving to the document path: a changed picture is written over its
    // own file after asking, any other target only under a name the user
    // gives. False stops the save.
    bool WriteBackgroundImage(const CString& documentPath);

    // --- saving (KZMDocSave.cpp)
    bool Save() override;
    bool SaveAs() override;
    // A path the document was given but has not written yet (an import's
    // file beside its export): Save asks before replacing a file that has
    // appeared there since.
    void SetFileNotYetWritten(bool on) { m_fileNotYetWritten = on; }
    bool OnSaveModified() override;
    // Save with a path, or Save As without one.
    bool DoSave(const CString& path, bool replace);
    // "File saved at %s: %s" with the time of day, at once.
    void ShowSavedStatus(const CString& path);
    // A true flag marks a change made outside the undo stack, which only a
    // save clears; false marks the saved state.
    void Modify(bool modified) override;
    // Puts back the flag a step that changes nothing lasting (choosing a
    // tool) may have set; an unchanged flag is left alone, so undoing can
    // still reach the saved state.
    void KeepModified(bool wasModified)
    {
        if (IsModified() != wasModified)
            Modify(wasModified);
    }

    // --- backups (KZMDocSave.cpp)
    // About every 100 ms from the heartbeat: the backup when it is due.
    void AutoSaveIfDue() { m_backups.AutoSaveIfDue(); }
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
    // The Refresh command (174): the cars re-spaced, the indexes rebuilt and
    // every view drawn afresh from the model.
    void Refresh();

    // --- trains and cars (KZMDocTrainOps.cpp)
    Train* GetSelectedTrain() const;
    Car* GetSelectedCar() const;
    // The selected train's target speed; 0 without one.
    double GetSelectedTrainSpeed() const;
    // The selected train and its linked partner run at the speed; false
    // without a selected train.
    bool SetSelectedTrainSpeed(double speed, bool updatePanel);
    // A default car of the built-in kind, or a car of the collection's type,
    // added to the selected train; with undo it is one step, pushed only
    // when the car went in. The car's index, -1 when none was added.
    int AddCarOfKind(int kind, bool undo);
    int AddCarToTrain(CarCollectionEx* collection, int typeIndex, bool undo);
    // A new train (with a locomotive when asked) as one undo step.
    Train* AddNewTrain(bool withEngine, bool announce);
    // A new small train: locomotive, tender for a steam one, hopper,
    // gondola, boxcar and caboose, all one undo step; no car selected.
    Train* OnNewTrain();
    // A loadable car loaded (1) or emptied (0); -1 lets this car decide
    // (loaded when empty). Answers the state for the cars that follow.
    int ToggleCarLoaded(Car& car, int state);
    // The car loaded with the named load as one undo step; the name joins
    // the recent loads. With announce the trains' windows follow.
    void ChangeCarLoad(Car& car, const CString& loadName, bool announce);
    // The same on the selected car, announced; nothing without a car or name.
    void SetLoadByName(const CString& loadName);
    // Moves the selected train's uncoupling pin and selects the car there.
    void SetUncouplePin(int index);
    // Cars i and j change places and the train is laid on the track again;
    // false when there is nothing to swap.
    bool SwapCars(Train& train, int i, int j);
    void ShowCar(Car& car);
    // The car's index in its train; -1 for null or a car of no train.
    int GetCarIndex(const Car* car) const;
    void OpenCarProperties(Car& car);
    void OpenTrainProperties(Train& train);
    // The common refresh after any change to trains.
    void TrainsChanged(bool updatePanel);
    // The script recorder's buttons: 0 Record, 1 Stop, 2 Play, 3 Rewind.
    bool GetScriptCommandState(int kind);
    void RunScriptCommand(int kind);
    // A recording that holds no statements leaves the script manager; true
    // when it was removed.
    bool DropEmptyRecording(TScript* script);
    // The train at the index becomes the selected one.
    void SelectTrain(int index);

protected:
    bool DoOpenDocument(const wxString& path) override;
    bool DoSaveDocument(const wxString& path) override;

private:
    void OnDeferredStartCommand(wxCommandEvent&);
    void OnEditUndo(wxCommandEvent&);
    void OnRefresh(wxCommandEvent&) { Refresh(); }
    void OnEditRedo(wxCommandEvent&);
    void OnUpdateEditUndo(wxUpdateUIEvent& event);
    void OnUpdateEditRedo(wxUpdateUIEvent& event);
    // After an undo or redo: modified unless back at the saved state.
    void AfterUndoOrRedo();
    // The framework's flag, and the captions that show it.
    void SetModifiedState(bool modified);
    void PrepareOpenedLayout(bool backgroundLoaded, bool layoutFile);
    bool WriteBackgroundTo(const CString& target);
    void ReadSections(QXElement& root, const CString& path);
    CString NumberedPath(const CString& path) const;
    int AddCarToSelectedTrain(const std::function<int(Train&)>& add, bool undo);

    CModuleManager m_modules;
    WinPlacement m_placement;
    Layout m_layout;
    wxImage m_background;
    bool m_noBackground = true;
    CString m_backgroundFile;
    std::unique_ptr<wxImage> m_backgroundBitmap;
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
    TextTable m_missingContent;
    NoteSection m_notes;
    ScrVariableMgr m_ownVariables;
    DocTickState m_tickState;
    bool m_carMarker = false;
    std::unique_ptr<SectLayout> m_importReader;
    bool m_fileNotYetWritten = false;
    // The view's state while the document has no view.
    uint32_t m_viewFlags = 0x53;
    // Set by a failed write so that Save and Save As can report it.
    std::error_code m_lastWriteError;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CKZMDoc);
    wxDECLARE_EVENT_TABLE();
};
