// The layout note windows. The note window (NoteWndEx) shows one note
// scenery object: its shape and fill scaled into the window, its text on
// top in the note's font, colours and alignment. The user moves and sizes
// it, edits the text in place, toggles the frame and automatic fitting, and
// hides it; its look, size and fitting travel with the layout's "Notes"
// section. The note box (NoteBoxWnd, NoteBox.h) is a note window that may
// close itself after some seconds. There is one of each for the whole
// program; closing only hides them.
//
// The toolkit window is a tool frame made by Create and destroyed by
// DestroyWindow (the Framed command makes it again); the note window object
// outlives it and keeps the note.
#pragma once

#include <memory>
#include <vector>

#include <wx/gdicmn.h>

#include "CString.h"
#include "Geometry.h"

class CKZMDoc;
class CKZMView;
class CStyledEdit;
class Layout;
class NoteBoxWnd;
class NoteFrame;
class QXElement;
class ScnObj;
class ScnObjList;
class ScnObjStyle;
class wxDC;
class wxFont;
class wxFrame;
class wxKeyEvent;
class wxWindow;

// The commands of the note windows' popup, the document's change notice
// they answer, and the id of the in-place editor.
enum : int {
    ID_NOTE_HIDE = 33549,
    ID_NOTE_FRAMED = 33416,
    ID_NOTE_AUTOFIT = 33564,
    ID_NOTE_AUTOHIDE = 33602,
    ID_NOTE_PROPERTIES = 33418,
    ID_NOTE_CHANGED = 188,
    ID_NOTE_EDITOR = 1001,
};

// The size of a note window whose setting is empty, and its place when no
// layout view is on the screen (else it goes to the view's top-right corner).
inline constexpr const char* kDefaultNoteRect = "100,100,400,500";

// The note text as shown: surrounding quotes dropped (doubled quotes made
// single), every backslash-n pair a line break.
CString ConvertNoteText(const CString& text);

// What the note windows ask of the scenery properties sheet, which is built
// elsewhere; the default does nothing.
class NoteServices {
public:
    virtual ~NoteServices() = default;
    // Opens the view's "Scenery Properties" sheet, or brings up the open
    // one, on the objects.
    virtual void OpenSceneryProperties(CKZMView& /*view*/, ScnObjList& /*objects*/) {}
    // The single object that the view's open sheet shows; null when it is
    // not open or shows none or several.
    virtual const ScnObj* GetSceneryPropertiesObject(CKZMView& /*view*/) { return nullptr; }
};
NoteServices& GetNoteServices();
// Answers the services replaced (null for the default).
NoteServices* SetNoteServices(NoteServices* services);

class NoteWndEx {
public:
    NoteWndEx();
    virtual ~NoteWndEx();
    NoteWndEx(const NoteWndEx&) = delete;
    NoteWndEx& operator=(const NoteWndEx&) = delete;

    // --- the own operations
    virtual bool HasAutoHide() const { return false; }
    // Fits and places the window, then shows it without taking the focus;
    // the window is made first (under the main window) when there is none.
    virtual void Show(bool startTimer);
    virtual void Hide();
    virtual bool IsAutoHide() const { return false; }
    // Makes the (hidden) window; the first call also makes the note object
    // in the saved rectangle. False when the toolkit refuses.
    virtual bool Create(wxWindow* parent);
    // The saved screen rectangle (when none is saved: the default size at the
    // top-right corner of the layout's view).
    virtual CRect GetSavedRect() const;
    virtual void SaveRect(const CRect& r);
    virtual bool IsAutoFit() const;
    virtual void SetAutoFit(bool on);
    void DestroyWindow();

    // --- the note
    // Nothing without a note object.
    void SetNoteText(const CString& text);
    // Empty without a note object; converted: as shown (ConvertNoteText).
    CString GetNoteText(bool converted) const;
    // The note object's style, else a program-wide default.
    ScnObjStyle& GetNoteStyle();
    ScnObj* GetNoteObject() const { return m_note; }
    // The rectangle the window should have: the saved one, or with
    // automatic fitting and a text the saved top-left corner and width
    // with the height the text needs. With apply a differing rectangle is
    // saved.
    CRect CalcAutoFitRect(bool apply);
    // The "Notes" section (Notes made by the document): reading replaces
    // the note object and sets the rectangle and fitting settings; writing
    // stores the object with a blank text, the fitting and the rectangle.
    void ReadXml(const QXElement& notes, const CString& docPath);
    void WriteXml(QXElement& notes, const CString& docPath);
    // The notes shown came from (or went into) a layout document; such
    // notes are never saved with another layout.
    bool HoldsDocumentNotes() const { return m_documentNotes; }
    void SetHoldsDocumentNotes(bool on) { m_documentNotes = on; }

    // --- the window
    wxFrame* GetWindow() const;
    bool IsVisible() const;
    bool IsFramed() const { return m_framed; }
    bool IsEditing() const { return m_editing; }
    bool IsDragging() const { return m_dragging; }
    CStyledEdit* GetEditor() const { return m_editor; }
    // The window's screen rectangle (empty without a window).
    CRect GetWindowRect() const;
    // Asks the window to close, after the event being handled.
    void PostClose();
    // The window is going (destroyed by its owner or by the toolkit).
    void ForgetWindow(NoteFrame* wnd);

    // --- what the window hands on
    virtual void OnLButtonDown(const wxPoint& client, const wxPoint& screen);
    void OnMouseMove(const wxPoint& screen);
    virtual void OnLButtonUp(const wxPoint& screen);
    void OnCaptureEnded();
    // True when the move cursor was set.
    bool OnSetCursor(const wxPoint& screen);
    void OnDoubleClick();
    virtual void OnRButtonDown(const wxPoint& screen);
    void OnSized();
    // Hides the window (it stays) and tells the scripts a note closed.
    void OnClose();
    void OnPaint(wxDC& dc);
    // A key press before anything else sees it; true when it is used up.
    virtual bool PreTranslateKey(int /*virtualKey*/) { return false; }
    // Keys drive the layout while a note has the focus; false when there
    // is no view to take them.
    bool PassKeyToView(wxKeyEvent& event);
    virtual void OnCommand(int id);
    virtual void OnTimer() {}
    void OnEditChanged();
    void EndEditing();
    // The popup's entries with their check marks, for the menu and tests.
    struct PopupItem {
        int id;
        const char* text;
        bool checked;
    };
    std::vector<PopupItem> GetPopupItems() const;

protected:
    // A rectangle setting ("top,left,bottom,right"; the default place when empty).
    static CRect LoadRectSetting(int entry);
    static void SaveRectSetting(int entry, const CRect& r);
    // The note object's values copied from the sheet's, when it shows this note.
    bool TakeSheetValues();
    // The object in the rectangle, kind note, no line.
    void MakeNoteObject(const CRect& r);
    void ReplaceNoteObject(ScnObj* obj);
    wxFont* GetNoteFont();
    // The parent of the last Create, else the main window.
    wxWindow* GetParentForCreate() const;
    void RedrawNow();
    void OpenProperties();

    wxWindow* m_parent = nullptr;
    bool m_framed = false;
    CStyledEdit* m_editor = nullptr; // a child of the window, while editing
    std::unique_ptr<wxFont> m_font;
    CString m_fontText;
    bool m_dragging = false;
    wxPoint m_dragStart;  // client
    wxPoint m_pressPoint; // screen
    CRect m_pressRect;
    bool m_editing = false;
    // Owns the note object (in its scenery list); never drawn or saved.
    std::unique_ptr<Layout> m_layout;
    ScnObj* m_note = nullptr;
    NoteFrame* m_wnd = nullptr;
    bool m_documentNotes = false;
};

// The program-wide note window and note box; with create they are made on
// first use (without their windows), else null when there is none.
NoteWndEx* GetNoteWindow(bool create);
NoteBoxWnd* GetNoteBoxWindow(bool create);
// Both closed and deleted (at the end of the program).
void CloseNoteWindows();
// The document's change notice (command 188) to each one that is visible.
void ForwardChangeToNoteWindows();
