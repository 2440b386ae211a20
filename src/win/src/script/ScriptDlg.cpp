/*
 * Implements the script editor dialog and the links between open editors, the script engine and
 * the recorder. The dialog holds a script number, its own copy of the text and a map between
 * offsets in that text and positions in the control. WriteControl and ReadControl carry text
 * between copy and control, while SaveTextToScript passes it on to the script, which is compiled,
 * and tells the listener. Closing only hides the window, and showing it loads the script again;
 * the window really goes when its document does. The end of the file tracks the current script and
 * finds the window that takes inserted text.
 */
#include "script/ScriptDlg.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "doc/ShellServices.h"
#include "doc/TrainOpsServices.h"
#include "foundation/StringHelpers.h"
#include "kit/ColorButton.h"
#include "kit/CommandIds.h"
#include "kit/DlgItemResizer.h"
#include "kit/ScriptFont.h"
#include "kit/WxText.h"
#include "MessageBox.h"
#include "script/JxnPropsDlg.h"
#include "script/ScriptEvaluator.h"
#include "script/ScriptRecorder.h"
#include "script/ScriptTextEdit.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"

namespace {

constexpr int kScriptEditorHelpTopic = 57;
constexpr int kScriptCentralRefreshCommand = 33024;

// The listener is made on first use and is empty until SetScriptChangedListener fills it, so it
// has to be tested before each call.
ScriptChangedListener& ScriptChangedHook()
{
    static ScriptChangedListener listener;
    return listener;
}

// The toolkit shows UTF-8 text; other bytes are shown one character each,
// as the offset table counts them.
wxString ToControlString(const CString& text)
{
    wxString shown = ToWx(text);
    // An empty result from a text that is not empty is the sign that the conversion failed.
    if (shown.empty() && !text.IsEmpty())
        shown = wxString(text.c_str(), wxConvISO8859_1);
    return shown;
}

wxRect ScreenRectOf(const CRect& r)
{
    return wxRect(r.left, r.top, r.Width(), r.Height());
}

} // namespace

void SetScriptChangedListener(ScriptChangedListener listener)
{
    ScriptChangedHook() = std::move(listener);
}

// One rectangle shared by all editors, empty until the first of them is closed. OnInitDialog reads
// it and RememberPlace writes it.
CRect& CScriptDlg::LastEditorRect()
{
    static CRect rect;
    return rect;
}

CScriptDlg::CScriptDlg(Train& train, wxWindow* parent)
    : ScDlgBase(IDD_SCRIPT_EDITOR, parent), m_watch(*this)
{
    TScript* script = train.HasScript() ? train.GetScript() : nullptr;
    // The document is the one that holds the train, which need not be the active one.
    CKZMDoc* doc = FindDocOfTrain(&train);
    Init(doc, script ? script->number : 0);
}

CScriptDlg::CScriptDlg(int scriptNumber, wxWindow* parent)
    : ScDlgBase(IDD_SCRIPT_EDITOR, parent), m_watch(*this)
{
    Init(GetShellServices().GetActiveDoc(), scriptNumber);
}

// Shared by both constructors; a script number of 0 stands for no script. The captions are only
// prepared here and OnInitDialog puts them into the controls. The number of scripts is looked at
// just this once, so the stars do not follow scripts added or removed later.
void CScriptDlg::Init(CKZMDoc* doc, int scriptNumber)
{
    m_doc = doc;
    // Registers for the document's destruction; the destructor must take the node out again while
    // the document still lives.
    if (doc)
        doc->AddNode(&m_watch);
    m_scriptNumber = scriptNumber;
    const bool several = doc && doc->GetLayout().GetScripts().GetCount() >= 2;
    const char* star = several ? "*" : "";
    m_playCaption = CString("Play") + star;
    m_stopCaption = CString("Stop") + star;
    m_recordCaption = CString("Record") + star;
    m_noteText = several ? "* This script only.\n  For all, use toolbar" : "";
    Bind(wxEVT_BUTTON, &CScriptDlg::OnButtonClicked, this);
    Bind(wxEVT_SHOW, &CScriptDlg::OnShowWindow, this);
    Bind(wxEVT_ACTIVATE, &CScriptDlg::OnActivate, this);
    Bind(EVT_SCRIPT_FONT_CHANGED, [this](wxCommandEvent&) { ApplyScriptFont(); });
}

CScriptDlg::~CScriptDlg()
{
    // With the document gone the reference is null and there is nothing left to undo. The script's
    // editor pointer is cleared only when it still names this dialog, since another editor may
    // have taken the script over.
    if (CKZMDoc* doc = m_doc.get()) {
        doc->RemoveNode(&m_watch);
        if (TScript* script = GetScript(); script && script->editor == this)
            script->SetEditorWindow(nullptr);
    }
}

void CScriptDlg::DocWatch::OnObjectDestroy()
{
    // The layout goes with the document, and so does the editor; the weak
    // reference to the document clears itself.
    m_owner.DestroyEditor();
}

bool CScriptDlg::Create(wxWindow* parent)
{
    return CDialog::Create(IDD_SCRIPT_EDITOR, parent);
}

::Layout* CScriptDlg::GetLayout() const
{
    CKZMDoc* doc = m_doc.get();
    return doc ? &doc->GetLayout() : nullptr;
}

// The script is looked up by number on each call, because it can be removed while the editor is
// open, for instance by applying an empty text. Callers must test for null, and must call again
// after anything that applies text instead of keeping the old pointer.
TScript* CScriptDlg::GetScript() const
{
    ::Layout* layout = GetLayout();
    if (!layout || m_scriptNumber == 0)
        return nullptr;
    TScriptMgr& scripts = layout->GetScripts();
    const int index = scripts.FindIndexById(m_scriptNumber);
    return index >= 0 && index < scripts.GetCount() ? scripts.GetAt(index) : nullptr;
}

CScriptTextEdit* CScriptDlg::GetEdit() const
{
    return GetDlgItemAs<CScriptTextEdit>(IDC_SCRIPT_TEXT);
}

bool CScriptDlg::OnInitDialog()
{
    m_resizer.AddItem(this, IDC_SCRIPT_TEXT, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    for (int id : {IDC_SCRIPT_PLAY, IDC_SCRIPT_STOP, IDC_SCRIPT_REWIND, IDC_SCRIPT_RECORD,
                   IDC_SCRIPT_PLAY_CAPTION, IDC_SCRIPT_STOP_CAPTION, IDC_SCRIPT_REWIND_CAPTION,
                   IDC_SCRIPT_RECORD_CAPTION})
        m_resizer.AddItem(this, id, ANCHOR_RIGHT | ANCHOR_TOP);
    const int cornerIds[] = {IDC_SCRIPT_NOTE, IDC_SCRIPT_HELP, IDOK, IDCANCEL, IDC_SCRIPT_APPLY};
    for (int id : cornerIds)
        m_resizer.AddItem(this, id, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);

    const std::pair<int, int> bitmaps[] = {{IDC_SCRIPT_PLAY, IDB_SCRIPT_PLAY},
                                           {IDC_SCRIPT_STOP, IDB_SCRIPT_STOP},
                                           {IDC_SCRIPT_REWIND, IDB_SCRIPT_REWIND},
                                           {IDC_SCRIPT_RECORD, IDB_SCRIPT_RECORD}};
    for (const auto& [control, bitmap] : bitmaps)
        if (auto* button = GetDlgItemAs<CImageButton>(control))
            button->SetBitmapIds(bitmap);
    SetDlgItemText(IDC_SCRIPT_PLAY_CAPTION, m_playCaption);
    SetDlgItemText(IDC_SCRIPT_STOP_CAPTION, m_stopCaption);
    SetDlgItemText(IDC_SCRIPT_RECORD_CAPTION, m_recordCaption);
    SetDlgItemText(IDC_SCRIPT_NOTE, m_noteText);

    if (wxWindow* marker = FindWindow(IDC_SCRIPT_MIN_SIZE)) {
        const wxRect r = marker->GetRect();
        // The marker's lower right corner gives the smallest client area. GetRight is the last
        // column inside, hence the + 1: a marker at x 10 and 300 wide ends at 309 and asks for a
        // client width of 310.
        SetMinSize(ClientToWindowSize(wxSize(r.GetRight() + 1, r.GetBottom() + 1)));
    }
    if (!LastEditorRect().IsRectEmpty())
        SetSize(ScreenRectOf(LastEditorRect()));
    else
        SetFirstSize();
    if (CScriptTextEdit* edit = GetEdit()) {
        edit->SetInsertionPointEnd();
        edit->ShowPosition(edit->GetLastPosition());
        edit->SetFocus();
    }
    EnableButtons();
    return true;
}

// The template's size shows a few short lines only: a first editor shows
// a screenful of script, 72 columns by 24 lines of the script font, as far
// as the screen has room. Later ones open where the last was left.
void CScriptDlg::SetFirstSize()
{
    CScriptTextEdit* edit = GetEdit();
    if (!edit)
        return;
    // The font is handed to the measurement explicitly, because ApplyScriptFont gives it to the
    // control only when the dialog is shown.
    const wxFont font = GetScriptFont();
    int width = 0, height = 0;
    edit->GetTextExtent(wxString('M', 72), &width, &height, nullptr, nullptr, &font);
    // The text's margins and a scroll bar each way.
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, edit);
    const wxSize wanted(width + 2 * scrollBar, height * 24 + 2 * scrollBar);
    wxSize size = GetSize();
    // The window grows by what the edit lacks, as the edit is anchored to all four sides: an edit
    // 300 wide that should be 620 adds 320. An edit that is already large enough is not shrunk.
    size.x += std::max(0, wanted.x - edit->GetSize().x);
    size.y += std::max(0, wanted.y - edit->GetSize().y);
    const wxRect area = wxDisplay(GetParent() ? GetParent() : this).GetClientArea();
    // Nine tenths of the screen is the upper limit. The minimum size is applied afterwards, so it
    // wins if the two conflict.
    size.DecTo(wxSize(area.width * 9 / 10, area.height * 9 / 10));
    size.IncTo(GetMinSize());
    SetSize(size);
    CentreOnParent();
    // Wholly on the screen, however the parent lies.
    wxRect r = GetRect();
    // On an area from 0 to 1920 a window 600 wide may start at 1320 at most. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow; a window
    // wider than the area then starts at its left edge.
    r.x = std::clamp(r.x, area.x, std::max(area.x, area.GetRight() + 1 - r.width));
    r.y = std::clamp(r.y, area.y, std::max(area.y, area.GetBottom() + 1 - r.height));
    Move(r.GetPosition());
}

// --- the text

void CScriptDlg::WriteControl()
{
    // The map is built first, because the control is given the map's version of the text and
    // positions are later translated through the same map. ChangeValue, unlike SetValue, sends no
    // text event.
    m_map.Build(m_text);
    if (CScriptTextEdit* edit = GetEdit()) {
        edit->ChangeValue(ToControlString(m_map.GetControlText()));
        edit->SetInsertionPointEnd();
    }
}

void CScriptDlg::ReadControl()
{
    CScriptTextEdit* edit = GetEdit();
    if (!edit)
        return;
    // Untouched, the text keeps its stored line breaks, whatever they are:
    // a script read with bare line feeds is not changed by showing it.
    const CString shown = FromWx(edit->GetValue());
    if (shown == m_map.GetControlText())
        return;
    m_text = ScriptTextMap::ToModelText(shown);
    // The map has to follow every change of m_text, or the offsets used for highlighting would
    // point into the former text.
    m_map.Build(m_text);
}

// Changes the editor's copy and the control only; the script itself gets the text with the next
// SaveTextToScript.
void CScriptDlg::SetScriptText(const CString& text)
{
    m_text = text;
    WriteControl();
    if (CScriptTextEdit* edit = GetEdit())
        edit->ShowPosition(edit->GetLastPosition());
}

void CScriptDlg::AppendText(const CString& text)
{
    CScriptTextEdit* edit = GetEdit();
    if (!edit)
        return;
    edit->SetInsertionPointEnd();
    InsertText(text);
}

// Both positions are 0 when there is no edit control, and the result is then null.
CScriptTextEdit* CScriptDlg::GetEditSelection(long& from, long& to) const
{
    from = 0;
    to = 0;
    CScriptTextEdit* edit = GetEdit();
    if (edit)
        edit->GetSelection(&from, &to);
    return edit;
}

void CScriptDlg::InsertText(const CString& text)
{
    long from = 0;
    long to = 0;
    CScriptTextEdit* edit = GetEditSelection(from, to);
    if (!edit)
        return;
    // The text goes through a map of its own, so that it enters the control with the same line
    // breaks as the rest. m_text is not touched; ReadControl picks the change up later.
    const wxString shown = ToControlString(ScriptTextMap(text).GetControlText());
    edit->Replace(from, to, shown);
    // The caret ends behind the new text: replacing 10 to 14 with five characters leaves it at 15.
    edit->SetInsertionPoint(from + static_cast<long>(shown.length()));
}

// --- the highlight

void CScriptDlg::ShowStatement(const ScrStatement* statement)
{
    // The two marker statements are known by their address and have to be sorted out before
    // textOffset is used as a place in the text. Null and ScrNoStatement remove the mark;
    // ScrEndStatement puts the caret behind the last character.
    if (!statement || statement == &ScrNoStatement) {
        ClearStatementMark();
        return;
    }
    CScriptTextEdit* edit = GetEdit();
    if (!edit)
        return;
    if (statement == &ScrEndStatement) {
        const long end = edit->GetLastPosition();
        edit->SetSelection(end, end);
        edit->ShowPosition(end);
        return;
    }
    // The statement has no place in the text, so the present selection stays.
    if (statement->textOffset == -1)
        return;
    const long start = m_map.StatementStart(statement->textOffset);
    // The mark ends with the line or after kScriptHighlightChars characters, whichever comes
    // first.
    const long end = std::min(m_map.LineEndAt(start), start + kScriptHighlightChars);
    edit->SetSelection(start, end);
    // The line's start, not its far end, is what the user reads.
    edit->ShowPosition(start);
    edit->Refresh();
}

// Unlike ShowStatement this takes the focus and selects the line to its end, however long it is. A
// negative offset does nothing.
void CScriptDlg::SelectTextLine(int textOffset)
{
    CScriptTextEdit* edit = GetEdit();
    if (!edit || textOffset < 0)
        return;
    const long start = m_map.StatementStart(textOffset);
    edit->SetFocus();
    edit->SetSelection(start, m_map.LineEndAt(start));
    edit->ShowPosition(start);
    edit->Refresh();
}

// Returns true only when some fault keeps the script from compiling. Lesser faults are listed as
// well but give false, so OnPlay still starts the script and OnOK still closes the editor.
bool CScriptDlg::ShowCompileFaults()
{
    TScript* script = GetScript();
    if (!script)
        return false;
    std::vector<CScript::CompileFault> faults = script->ListCompileFaults();
    // When the list is empty, a fault with a line number left in lastFault is reported in its
    // place.
    if (faults.empty() && script->lastFault.line > 0)
        faults.push_back(script->lastFault);
    if (faults.empty())
        return false;
    const bool stops = std::any_of(faults.begin(), faults.end(),
                                   [](const CScript::CompileFault& f) { return f.stopsCompiling; });
    // The lines are found in the script's own text, which the apply before
    // made the same as the one shown.
    SelectTextLine(faults.front().offset);
    CString message = stops ? "The script cannot run until these lines are put right:\n"
                            : "These lines of the script cannot do what they say:\n";
    for (const CScript::CompileFault& fault : faults) {
        CString line;
        line.Format("\nLine %d: %s", fault.line, fault.message.c_str());
        message += line;
    }
    AppMessageBox(message.c_str(), MB_OK | MB_ICONWARNING);
    // The box took the focus: the line stays chosen for the user's fix.
    SelectTextLine(faults.front().offset);
    return stops;
}

void CScriptDlg::ClearStatementMark()
{
    long from = 0;
    long to = 0;
    CScriptTextEdit* edit = GetEditSelection(from, to);
    if (!edit)
        return;
    // Collapses the selection to its end: a mark from 20 to 35 leaves the caret at 35 and the text
    // unchanged.
    edit->SetSelection(to, to);
    edit->ShowPosition(to);
    edit->Refresh();
}

// --- applying and loading

bool CScriptDlg::ApplyScriptText(TScriptMgr& manager, TScript& script, const CString& newText,
                                 CKZMDoc* doc)
{
    // A changed text marks the document as modified and goes on to be compiled. An unchanged one
    // ends here if the script already has statements; without statements it has yet to be
    // compiled.
    if (newText != script.text && doc)
        doc->Modify(true);
    else if (!script.statements.empty())
        return false;
    if (!newText.IsEmpty()) {
        script.CompileText(newText, false);
        return true;
    }
    // The reference to the script must not be used after this, and the result false keeps the
    // caller from registering it as edited.
    manager.RemoveScript(script.number);
    return false;
}

// An empty argument means the editor's own text, not an empty script. ReadControl comes first, so
// that m_text includes what was typed last.
void CScriptDlg::SaveTextToScript(const CString& newText)
{
    ReadControl();
    const CString applied = newText.IsEmpty() ? m_text : newText;
    TScript* script = GetScript();
    if (!script || !script->GetOwner())
        return;
    // The listener hears only of a text that was really compiled, not of an unchanged or a removed
    // script.
    if (ApplyScriptText(*script->GetOwner(), *script, applied, m_doc.get())) {
        script->SetEditorWindow(this);
        if (ScriptChangedHook())
            ScriptChangedHook()(this, *script);
    }
    // The script is gone when an empty text removed it.
    if (TScript* kept = GetScript()) {
        const wxRect r = GetScreenRect();
        // CRect's right and bottom lie just outside, while wxRect's are the last pixels inside: a
        // window at 100 and 400 wide ends at 499 and is stored with 500.
        kept->editorRect = CRect(r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1);
    }
}

// Replaces whatever the editor holds with the script's stored text, so edits not yet saved are
// lost. Without a script the editor is left empty.
void CScriptDlg::LoadScript()
{
    m_text.Empty();
    TScript* script = GetScript();
    if (!script) {
        WriteControl();
        return;
    }
    m_text = script->text;
    // Makes this dialog the script's editor window, which is how the engine's notifier and the
    // recorder's hooks find it.
    script->SetEditorWindow(this);
    WriteControl();
    if (script->statements.empty())
        script->CompileText(CString(), false);
    // The statement is copied into a local, which lives long enough because ShowStatement does not
    // keep the pointer. If there is none to copy, null clears the mark.
    ScrStatement current;
    ShowStatement(script->CopyCurrentStatement(current) ? &current : nullptr);
}

// The value is a position in the control when asOffset is true, otherwise an index into the
// statements. The text is applied first, so that the search runs over statements compiled from
// what the user sees. An index outside 0 to size - 1 leaves the current statement as it was.
void CScriptDlg::SetNextStatement(int value, bool asOffset)
{
    ApplyText();
    TScript* script = GetScript();
    if (!script)
        return;
    const int index = asOffset ? script->FindStatementAtOffset(m_map.ToModel(value)) : value;
    if (index < 0 || index >= static_cast<int>(script->statements.size()))
        return;
    script->current = index;
    ShowStatement(&script->statements[static_cast<size_t>(index)]);
}

// For changes made elsewhere: the script's text replaces the one shown, including edits not yet
// saved. Scripts with another number are ignored.
void CScriptDlg::NotifyScriptChanged(TScript& script)
{
    if (script.number != m_scriptNumber)
        return;
    m_text = script.text;
    WriteControl();
}

void CScriptDlg::ApplyScriptFont()
{
    if (CScriptTextEdit* edit = GetEdit()) {
        edit->SetFont(GetScriptFont());
        edit->Refresh();
    }
}

void CScriptDlg::EnableButtons()
{
    for (int id : {IDC_SCRIPT_PLAY, IDC_SCRIPT_STOP, IDC_SCRIPT_REWIND, IDC_SCRIPT_RECORD})
        if (wxWindow* button = FindWindow(id))
            button->Enable();
}

// --- commands

void CScriptDlg::RefreshScriptCentral()
{
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view)
        return;
    // The command is processed at once by the document's first view, so the refresh is done when
    // this returns. Without an active document or a view nothing happens.
    wxCommandEvent refresh(wxEVT_MENU, kScriptCentralRefreshCommand);
    view->ProcessEvent(refresh);
}

void CScriptDlg::PostRecorderChanged()
{
    // The event is queued, so the main window handles it after the present handler has returned.
    // wxQueueEvent takes ownership of the event, which must therefore not be deleted here.
    if (wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
        wxQueueEvent(main, new wxCommandEvent(wxEVT_MENU, ID_RECORDER_CHANGED));
}

void CScriptDlg::OnPlay()
{
    TScript* script = GetScript();
    if (script && script->GetKind() == SCR_KIND_MASTER) {
        script->current = 0;
        if (!script->Compile())
            ShowCompileFaults();
    } else {
        ApplyText();
        // A text that does not compile is not started: its lines are shown.
        if (ShowCompileFaults()) {
            EnableButtons();
            return;
        }
        if (::Layout* layout = GetLayout())
            layout->GetScripts().StartScripts(m_scriptNumber);
    }
    EnableButtons();
    PostRecorderChanged();
}

void CScriptDlg::OnStop()
{
    if (::Layout* layout = GetLayout())
        layout->GetScripts().StopScripts(m_scriptNumber);
    EnableButtons();
    PostRecorderChanged();
}

void CScriptDlg::OnRewind()
{
    ApplyText();
    GetTrainOpsServices().RewindAll();
    EnableButtons();
}

void CScriptDlg::OnRecord()
{
    CScriptRecorder& recorder = GetScriptRecorder();
    // The target is named before the recorder starts. The recorded lines then come back through
    // the first hook set in InstallScriptEditorHooks, as long as this editor is shown.
    recorder.SetTarget(GetScript());
    recorder.Start();
    PostRecorderChanged();
}

void CScriptDlg::OnApply()
{
    ApplyText();
    // Refreshed before the faults are shown: the message box holds up this handler, and Script
    // Central should already have the new text by then.
    RefreshScriptCentral();
    ShowCompileFaults();
}

void CScriptDlg::OnOK()
{
    ApplyText();
    RefreshScriptCentral();
    // The editor stays open on the line to put right.
    if (ShowCompileFaults())
        return;
    RememberPlace();
    EndDialog(IDOK);
}

// Putting m_text back into the control matters because losing the activation saves a shown editor
// (OnActivate); that save then finds the control unchanged. Edits that an earlier save or
// ReadControl took into m_text are not undone.
void CScriptDlg::OnCancel()
{
    // Edits since the last exchange are dropped.
    WriteControl();
    RememberPlace();
    EndDialog(IDCANCEL);
}

void CScriptDlg::OnButtonClicked(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case IDC_SCRIPT_PLAY: OnPlay(); break;
    case IDC_SCRIPT_STOP: OnStop(); break;
    case IDC_SCRIPT_REWIND: OnRewind(); break;
    case IDC_SCRIPT_RECORD: OnRecord(); break;
    case IDC_SCRIPT_APPLY: OnApply(); break;
    case IDC_SCRIPT_HELP: GetViewServices().ShowHelpTopic(kScriptEditorHelpTopic); break;
    // OK and Cancel arrive here too; skipping them lets the dialog's own handling go on to them.
    default: event.Skip(); break;
    }
}

void CScriptDlg::OnShowWindow(wxShowEvent& event)
{
    event.Skip();
    // Hiding needs nothing more. Each showing loads the script afresh, so a dialog that was only
    // hidden comes back with the script's present text.
    if (!event.IsShown())
        return;
    ApplyScriptFont();
    LoadScript();
    EnableButtons();
}

void CScriptDlg::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (event.GetActive()) {
        TScript* script = GetScript();
        ::Layout* layout = GetLayout();
        // A script that belongs to a train brings that train along: activating the editor selects
        // it and sets it in the panels.
        Train* train = script && layout ? layout->GetScripts().GetTrainOfScript(script) : nullptr;
        if (train) {
            layout->GetTrains().SelectTrain(train, true);
            GetTrainOpsServices().SetPanelsTrain(train);
        }
        return;
    }
    // Moving to another window is enough to store and compile the text. A hidden editor is left
    // out, so closing does not save a second time.
    if (IsShown())
        SaveTextToScript(CString());
    EnableButtons();
}

// --- closing

void CScriptDlg::RememberPlace()
{
    const wxRect r = GetScreenRect();
    LastEditorRect() = CRect(r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1);
}

// Overrides the usual destruction: the window is only hidden and the object lives on, so a script
// may still point to it as its editor.
bool CScriptDlg::Destroy()
{
    RememberPlace();
    Hide();
    return true;
}

void CScriptDlg::DestroyEditor()
{
    // Names the wxDialog version on purpose, as the override above would only hide the window. The
    // destructor then detaches the dialog from the script.
    wxDialog::Destroy();
}

// --- the engine's side

namespace {

void NotifyScriptEditor(wxWindow* editor, const CScript& /*script*/, const ScrStatement* statement)
{
    // A null editor or one of another class fails the cast and is ignored. Hidden editors are
    // skipped; they get their mark from LoadScript when shown again.
    auto* dialog = dynamic_cast<ScDlgBase*>(editor);
    if (dialog && dialog->IsShown())
        dialog->ShowStatement(statement);
}

// A hidden editor counts as none, because Destroy leaves it alive and the script may still point
// to it.
CScriptDlg* ShownEditorOf(CScript& script)
{
    auto* dialog = dynamic_cast<CScriptDlg*>(script.editor);
    return dialog && dialog->IsShown() ? dialog : nullptr;
}

} // namespace

// Connects the engine and the recorder with the editors. Both recorder hooks answer false when the
// script has no shown editor; the recorder then knows that its text was not inserted, or that
// there is no editor text to read.
void InstallScriptEditorHooks()
{
    SetScriptEditorNotifier(NotifyScriptEditor);
    GetScriptRecorder().SetEditorHooks(
        [](CScript& script, const CString& text) {
            CScriptDlg* dialog = ShownEditorOf(script);
            if (dialog)
                dialog->InsertText(text);
            return dialog != nullptr;
        },
        [](CScript& script, CString& text) {
            CScriptDlg* dialog = ShownEditorOf(script);
            if (!dialog)
                return false;
            // The recorded lines are in the control, not yet exchanged.
            dialog->ReadControl();
            text = dialog->GetScriptText();
            return true;
        });
}

// Marks the current statement in each shown editor of the layout; scripts without one are passed
// over.
void ShowScriptEditorStatements(Layout& layout)
{
    TScriptMgr& scripts = layout.GetScripts();
    for (int i = 0; i < scripts.GetCount(); ++i)
        if (TScript* script = scripts.GetAt(i))
            if (CScriptDlg* dialog = ShownEditorOf(*script))
                dialog->ShowStatement(&script->PeekCurrentStatement());
}

// --- the current script and the windows that take script text

namespace {

// Holds a layout and a number instead of a script pointer, so that it can outlast the script and
// its document.
struct CurrentUiScript {
    const Layout* layout = nullptr; // compared only, never followed while stale
    int number = 0;
};

CurrentUiScript& CurrentScriptSlot()
{
    static CurrentUiScript slot;
    return slot;
}

} // namespace

void SetCurrentUiScript(TScript* script)
{
    CurrentUiScript& slot = CurrentScriptSlot();
    slot.layout = script ? script->GetLayout() : nullptr;
    slot.number = script ? script->number : 0;
}

TScript* GetCurrentUiScript()
{
    const CurrentUiScript& slot = CurrentScriptSlot();
    // The stored layout is only compared with those of the open documents. If its document has
    // been closed none is found, and the result is null although the slot is still filled.
    CKZMDoc* doc = slot.layout ? FindDocOfLayout(slot.layout) : nullptr;
    return doc ? doc->GetLayout().GetScripts().FindById(slot.number) : nullptr;
}

// Returns the first shown top-level window whose title is in the table. The order of the window
// list decides, not that of the table. A null kind is allowed; otherwise it is set in either case,
// to None when nothing is found.
wxWindow* FindScriptTextWindow(ScriptWindowKind* kind)
{
    const std::pair<const char*, ScriptWindowKind> titles[] = {
        {"Script Central", ScriptWindowKind::ScriptCentral},
        {"Junction Action", ScriptWindowKind::JxnAction},
        {"Script Editor", ScriptWindowKind::ScriptEditor}};
    for (wxWindow* window : wxTopLevelWindows) {
        if (!window || !window->IsShown() || window->IsBeingDeleted())
            continue;
        const wxString title = window->GetLabel();
        // The whole title has to match, without regard to case: "script editor" is found, "Script
        // Editor 2" is not.
        for (const auto& [text, found] : titles)
            if (title.IsSameAs(text, false)) {
                if (kind)
                    *kind = found;
                return window;
            }
    }
    if (kind)
        *kind = ScriptWindowKind::None;
    return nullptr;
}

void InsertTextInScriptWindow(ScriptWindowKind kind, const CString& text)
{
    ScriptWindowKind found = ScriptWindowKind::None;
    wxWindow* window = FindScriptTextWindow(&found);
    // The text is dropped unless the window found is of the kind asked for; no further windows are
    // tried.
    if (!window || found != kind)
        return;
    if (auto* shows = dynamic_cast<ScDlgBase*>(window))
        shows->InsertText(text);
    else if (auto* action = dynamic_cast<CJxnPropsDlg*>(window))
        action->InsertText(text);
}
