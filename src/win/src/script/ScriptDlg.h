// The script editor: a modeless window on one train or master script of a
// layout. It applies its text (which compiles it), starts, stops and
// rewinds the script, records into it, and follows its execution with the
// running statement highlighted. One window per script, kept once made:
// closing hides it.
#pragma once

#include <functional>

#include <wx/tracker.h>
#include <wx/weakref.h>

#include "Geometry.h"
#include "kit/DlgItemResizer.h"
#include "script/ScDlgBase.h"
#include "script/ScriptTextMap.h"
#include "view/ViewCommandServices.h"

class CKZMDoc;
class CScriptTextEdit;
class Layout;
class TScript;
class TScriptMgr;
class Train;

enum : int {
    IDD_SCRIPT_EDITOR = 351,
    IDC_SCRIPT_MIN_SIZE = 1627,
    IDC_SCRIPT_TEXT = 1210,
    // The buttons of the commands 33018, 33017, 33019 and 33022, by their
    // window ids (UiIdForCommand).
    IDC_SCRIPT_PLAY = 7018,
    IDC_SCRIPT_STOP = 7017,
    IDC_SCRIPT_REWIND = 7019,
    IDC_SCRIPT_RECORD = 7022,
    IDC_SCRIPT_PLAY_CAPTION = 1228,
    IDC_SCRIPT_STOP_CAPTION = 1229,
    IDC_SCRIPT_REWIND_CAPTION = 1230,
    IDC_SCRIPT_RECORD_CAPTION = 1231,
    IDC_SCRIPT_NOTE = 1235,
    IDC_SCRIPT_HELP = 9,
    IDC_SCRIPT_APPLY = 4,
    // Bitmaps of the four image buttons.
    IDB_SCRIPT_PLAY = 363,
    IDB_SCRIPT_STOP = 366,
    IDB_SCRIPT_REWIND = 367,
    IDB_SCRIPT_RECORD = 375,
};

// A highlight covers at most this many characters of its line.
constexpr int kScriptHighlightChars = 48;

class CScriptDlg : public ScDlgBase {
public:
    // The train's script (none when the train has no script with text).
    CScriptDlg(Train& train, wxWindow* parent);
    // The script of that number in the active document's layout.
    CScriptDlg(int scriptNumber, wxWindow* parent);
    ~CScriptDlg() override;
    CScriptDlg(const CScriptDlg&) = delete;
    CScriptDlg& operator=(const CScriptDlg&) = delete;

    // Makes the window from its template, hidden.
    bool Create(wxWindow* parent);

    // --- what the engine asks of it
    void ShowStatement(const ScrStatement* statement) override;
    void ClearStatementMark() override;
    void SetScriptText(const CString& text) override;
    CString GetScriptText() const override { return m_text; }
    void AppendText(const CString& text) override;
    void InsertText(const CString& text) override;

    // The script, found again in the layout's manager; null when gone.
    TScript* GetScript() const;
    int GetScriptNumber() const { return m_scriptNumber; }
    ::Layout* GetLayout() const;
    CScriptTextEdit* GetEdit() const;
    // The edit with its selection (0, 0 without the edit).
    CScriptTextEdit* GetEditSelection(long& from, long& to) const;
    const CString& GetPlayCaption() const { return m_playCaption; }
    const CString& GetStopCaption() const { return m_stopCaption; }
    const CString& GetRecordCaption() const { return m_recordCaption; }
    const CString& GetNoteText() const { return m_noteText; }
    // The table between the exchanged text and the control's positions.
    const ScriptTextMap& GetTextMap() const { return m_map; }

    // Reads the control into the exchanged text.
    void ReadControl();
    // ApplyText: the control's text goes to the script.
    void ApplyText() { SaveTextToScript(CString()); }
    // An empty text means the exchanged one.
    void SaveTextToScript(const CString& newText);
    // The text becomes the script's: compiled when it changed or the script
    // has no statements yet, the script removed when it is empty. True when
    // it was compiled.
    static bool ApplyScriptText(TScriptMgr& manager, TScript& script, const CString& newText,
                                CKZMDoc* doc);
    // The script's text, its editor mark and its current statement.
    void LoadScript();
    // The value is a control position (asOffset) or a statement index.
    void SetNextStatement(int value, bool asOffset);
    // Another window changed the script: its text is shown.
    void NotifyScriptChanged(TScript& script);
    void ApplyScriptFont();
    void EnableButtons();
    // When lines of the script's text are wrong: the first chosen in the
    // text and every one listed in a message box; true when one of them
    // stops the script from compiling.
    bool ShowCompileFaults();
    // Selects the whole text line at that stored offset.
    void SelectTextLine(int textOffset);

    // --- the buttons
    void OnPlay();
    void OnStop();
    void OnRewind();
    void OnRecord();
    void OnApply();
    void OnOK() override;
    void OnCancel() override;

    bool OnInitDialog() override;
    // Hides the window and keeps the object: opening the editor again shows it.
    bool Destroy() override;
    // The window really goes (its document closes).
    void DestroyEditor();

    // Where the last script editor was closed (screen), empty at start.
    static CRect& LastEditorRect();

private:
    // Watches the document: its editors go with it.
    class DocWatch : public wxTrackerNode {
    public:
        explicit DocWatch(CScriptDlg& owner) : m_owner(owner) {}
        void OnObjectDestroy() override;

    private:
        CScriptDlg& m_owner;
    };

    void Init(CKZMDoc* doc, int scriptNumber);
    void WriteControl();
    void RememberPlace();
    void SetFirstSize();
    void RefreshScriptCentral();
    void PostRecorderChanged();
    void OnButtonClicked(wxCommandEvent& event);
    void OnShowWindow(wxShowEvent& event);
    void OnActivate(wxActivateEvent& event);

    CString m_text;
    ScriptTextMap m_map;
    CDlgItemResizer m_resizer;
    wxWeakRef<CKZMDoc> m_doc;
    DocWatch m_watch;
    int m_scriptNumber = 0;
    CString m_playCaption;
    CString m_stopCaption;
    CString m_recordCaption;
    CString m_noteText;
};

// Another window that shows a script hears of a text applied here (the
// sender is the editor); Script Central installs it.
using ScriptChangedListener = std::function<void(wxWindow* sender, TScript& script)>;
void SetScriptChangedListener(ScriptChangedListener listener);

// The program's current script: the selected train's (null: none). Found
// again in its layout while a document holds that layout.
void SetCurrentUiScript(TScript* script);
TScript* GetCurrentUiScript();

// The visible top-level window titled "Script Central", "Junction Action"
// or "Script Editor" (ignoring case), the first found; null when none.
wxWindow* FindScriptTextWindow(ScriptWindowKind* kind);
// The text goes to that window's editor at its caret (a window that shows
// a script); nothing without one.
void InsertTextInScriptWindow(ScriptWindowKind kind, const CString& text);

// The engine's highlight and the recorder's text reach the editor windows.
void InstallScriptEditorHooks();
// Every visible editor of the layout's scripts shows its current statement.
void ShowScriptEditorStatements(Layout& layout);
