/*
 * Keeps one layout's notes apart from the single note window that the layouts share. g_shown ties
 * the two together: ReadXml and a save taken from the window point it at this section, while Clear
 * and the destructor withdraw it. While the section is shown, the getters read the program
 * settings and WriteXml asks the window; otherwise both use the members. Before another section's
 * notes enter the window, TakeFromWindow copies the present ones back through Keep.
 */
#include "doc/NoteSection.h"

#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "view/NoteWnd.h"

namespace {

// The section whose notes the note window shows; null when none does.
NoteSection* g_shown = nullptr;

} // namespace

NoteSection::~NoteSection()
{
    // g_shown doesn't own the section, so a pointer left behind would make the next ReadXml call
    // TakeFromWindow on a destroyed object.
    if (g_shown == this)
        g_shown = nullptr;
}

bool NoteSection::IsShown() const
{
    return g_shown == this && GetNoteWindow(false);
}

bool NoteSection::WritesFromWindow() const
{
    const NoteWndEx* window = GetNoteWindow(false);
    if (!window)
        return false;
    // Notes that never belonged to a layout go with a layout that has none
    // of its own; those of a closed layout stay with it.
    return g_shown == this || (!g_shown && !m_exists && !window->HoldsDocumentNotes());
}

bool NoteSection::Exists() const
{
    return m_exists || WritesFromWindow();
}

bool NoteSection::GetAutoFit() const
{
    return IsShown() ? GetSettings().GetBool(SettingNo::NoteWndAutoFit) : m_autoFit;
}

void NoteSection::SetAutoFit(bool on)
{
    // Both copies are written, so GetAutoFit gives the same answer whether or not the section is
    // shown.
    m_autoFit = on;
    m_exists = true;
    if (IsShown())
        GetSettings().SetBool(SettingNo::NoteWndAutoFit, on);
}

CString NoteSection::GetWindowRect() const
{
    return IsShown() ? GetSettings()[SettingNo::NoteWndRect].value : m_wndRect;
}

void NoteSection::SetWindowRect(const CString& text)
{
    m_wndRect = text;
    m_exists = true;
    if (IsShown())
        GetSettings()[SettingNo::NoteWndRect].value = text;
}

void NoteSection::Keep(const QXElement& notes)
{
    // What the notes leave out stays as it was: a missing or empty "autofit" doesn't reset
    // m_autoFit. Any child not named "wndrect" is taken for the note object.
    for (const QXElement* note : notes.m_children) {
        if (!note)
            continue;
        const CString autofit = note->GetAttr("autofit");
        if (!autofit.IsEmpty())
            m_autoFit = autofit.CompareNoCase("1") == 0;
        for (const QXElement* child : note->m_children) {
            if (!child)
                continue;
            if (child->GetName().CompareNoCase("wndrect") == 0)
                m_wndRect = child->GetText();
            else
                m_object = std::make_shared<QXElement>(*child);
        }
    }
}

void NoteSection::TakeFromWindow()
{
    NoteWndEx* window = GetNoteWindow(false);
    if (!window)
        return;
    QXElement notes("Notes", "");
    window->WriteXml(notes, m_docPath);
    Keep(notes);
    m_exists = true;
}

void NoteSection::ReadXml(const QXElement& notes, const CString& docPath)
{
    // Has to come before window->ReadXml, which gives the window the new notes. Reading into the
    // section already shown skips it, as its notes are being replaced anyway.
    if (g_shown && g_shown != this)
        g_shown->TakeFromWindow();
    m_exists = true;
    m_docPath = docPath;
    Keep(notes);
    NoteWndEx* window = GetNoteWindow(true);
    window->ReadXml(notes, docPath);
    window->SetHoldsDocumentNotes(true);
    g_shown = this;
}

void NoteSection::WriteXml(QXElement& notes, const CString& docPath)
{
    if (WritesFromWindow()) {
        // Claims notes that had no layout yet, so that a later save of another layout finds
        // g_shown set and doesn't take them too.
        g_shown = this;
        m_docPath = docPath;
        NoteWndEx* window = GetNoteWindow(false);
        window->SetHoldsDocumentNotes(true);
        window->WriteXml(notes, docPath);
        return;
    }
    QXElement* note = notes.AddNewChild("note");
    note->AddAttr("autofit", m_autoFit ? "1" : "0");
    if (m_object)
        note->AddChildCopy(*m_object);
    note->AddNewChild("wndrect", m_wndRect);
}

void NoteSection::Clear()
{
    // The window's document mark stays set, so the emptied section doesn't adopt the old notes
    // through WritesFromWindow.
    if (g_shown == this)
        g_shown = nullptr;
    m_exists = false;
    m_autoFit = false;
    m_wndRect.Empty();
    m_docPath.Empty();
    m_object.reset();
}
