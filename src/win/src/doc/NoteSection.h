// The "Notes" section of a layout document: the note window's look, size and
// automatic fitting. The note window is one for the whole program and shows
// the notes of the document read last; each document keeps its own section
// as well, so that a save writes the notes read with that document and never
// those of another one. While a document's notes are the ones the window
// shows, the window holds them and a save writes them from there; otherwise
// the section writes them as it keeps them. The note text is never stored.
#pragma once

#include <memory>

#include "CString.h"

class QXElement;

class NoteSection {
public:
    NoteSection() = default;
    ~NoteSection();
    NoteSection(const NoteSection&) = delete;
    NoteSection& operator=(const NoteSection&) = delete;

    // Written only when the document has notes (read from its file, set, or
    // the note window's when it holds no other document's).
    bool Exists() const;
    bool GetAutoFit() const;
    void SetAutoFit(bool on);
    CString GetWindowRect() const;
    void SetWindowRect(const CString& text);
    // The note object as this section keeps it (null when none); while the
    // window shows these notes, its object is the live one.
    const QXElement* GetNoteObject() const { return m_object.get(); }
    // The note window shows this document's notes.
    bool IsShown() const;

    // The children of "Notes", applied in order: the last object and the
    // last "wndrect" win. The note window (made when there is none) takes
    // them, after the notes it showed went back to their own section.
    void ReadXml(const QXElement& notes, const CString& docPath);
    // Fills the "Notes" element the document made.
    void WriteXml(QXElement& notes, const CString& docPath);
    void Clear();

private:
    // The window's present notes become this section's own copy.
    void TakeFromWindow();
    void Keep(const QXElement& notes);
    bool WritesFromWindow() const;

    bool m_exists = false;
    bool m_autoFit = false;
    CString m_wndRect;
    CString m_docPath;
    std::shared_ptr<const QXElement> m_object;
};
