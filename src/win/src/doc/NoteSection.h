// The "Notes" section of a layout document: the note window's look, size and
// automatic fitting. Each document keeps its own, so that a save writes the
// notes read with that document and never those of another one. The note
// object is kept as the element it was read from until the note window
// itself is built; its text is never stored.
#pragma once

#include <memory>

#include "CString.h"

class QXElement;

class NoteSection {
public:
    // Written only when the document has notes (read from its file or set).
    bool Exists() const { return m_exists; }
    bool GetAutoFit() const { return m_autoFit; }
    void SetAutoFit(bool on) { m_autoFit = on; m_exists = true; }
    const CString& GetWindowRect() const { return m_wndRect; }
    void SetWindowRect(const CString& text) { m_wndRect = text; m_exists = true; }
    const QXElement* GetNoteObject() const { return m_object.get(); }

    // The children of "Notes", applied in order: the last object and the
    // last "wndrect" win.
    void ReadXml(const QXElement& notes);
    // Fills the "Notes" element the document made.
    void WriteXml(QXElement& notes) const;
    void Clear();

private:
    bool m_exists = false;
    bool m_autoFit = false;
    CString m_wndRect;
    std::shared_ptr<const QXElement> m_object;
};
