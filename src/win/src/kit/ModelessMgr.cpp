/*
 * Turns each request to open a window into one live window per key: a lookup by template id or
 * caption comes first, and Register then either drops the new object for the registered one or
 * makes its window and appends it. Entries leave through the owner's closing notice or through the
 * removing calls. The list holds weak references, so an entry whose window died reads as null and
 * matches no lookup.
 */
#include "kit/ModelessMgr.h"

#include <wx/dialog.h>

#include "kit/FontableDialog.h"
#include "kit/FontablePropSheet.h"
#include "kit/KitEvents.h"

ModelessMgr::ModelessMgr(wxWindow* owner) : m_owner(owner)
{
    // With a null owner no closing notice arrives here.
    if (m_owner)
        m_owner->Bind(VM_EVT_MODELESS_CLOSED, &ModelessMgr::OnModelessClosed, this);
}

ModelessMgr::~ModelessMgr()
{
    // The owner may outlive the manager, so the handler must go. The registered windows are left
    // open; destroying them takes CloseAll.
    if (m_owner)
        m_owner->Unbind(VM_EVT_MODELESS_CLOSED, &ModelessMgr::OnModelessClosed, this);
}

void ModelessMgr::OnModelessClosed(wxCommandEvent& event)
{
    // The client data must have been stored as a wxWindow pointer. Anything but a dialog casts to
    // null, which Forget ignores.
    if (auto* window = static_cast<wxWindow*>(event.GetClientData()))
        Forget(dynamic_cast<wxDialog*>(window));
    event.Skip();
}

wxDialog* ModelessMgr::OpenDialog(CModelessDialog* dialog)
{
    if (!dialog)
        return nullptr;
    return Register(dialog, IndexOfDialog(dialog->GetTemplateId()), dialog->GetTemplateId());
}

wxDialog* ModelessMgr::OpenSheet(CModelessPropertySheet* sheet)
{
    if (!sheet)
        return nullptr;
    return Register(sheet, IndexOfSheet(sheet->GetCaption()), 0);
}

wxDialog* ModelessMgr::Register(wxDialog* window, int index, int templateId)
{
    if (index != -1) {
        delete window; // never made: a plain delete ends it
        return m_windows[index].get();
    }
    bool made = false;
    // OpenSheet passes 0, which is how the two kinds are told apart for the casts. A dialog's
    // template id must therefore be above 0.
    if (templateId > 0)
        made = static_cast<CModelessDialog*>(window)->CreateModeless();
    else
        made = static_cast<CModelessPropertySheet*>(window)->Create(m_owner);
    if (!made) {
        delete window;
        return nullptr;
    }
    m_windows.emplace_back(window);
    return window;
}

wxDialog* ModelessMgr::FindDialog(int templateId) const
{
    const int i = IndexOfDialog(templateId);
    return i < 0 ? nullptr : m_windows[i].get();
}

wxDialog* ModelessMgr::FindSheet(const CString& caption) const
{
    const int i = IndexOfSheet(caption);
    return i < 0 ? nullptr : m_windows[i].get();
}

int ModelessMgr::IndexOf(const wxDialog* window) const
{
    if (!window)
        return -1;
    for (size_t i = 0; i < m_windows.size(); ++i)
        if (m_windows[i].get() == window)
            return static_cast<int>(i);
    return -1;
}

int ModelessMgr::IndexOfDialog(int templateId) const
{
    for (size_t i = 0; i < m_windows.size(); ++i)
        if (auto* d = dynamic_cast<CModelessDialog*>(m_windows[i].get()))
            if (d->GetTemplateId() == templateId)
                return static_cast<int>(i);
    return -1;
}

int ModelessMgr::IndexOfSheet(const CString& caption) const
{
    for (size_t i = 0; i < m_windows.size(); ++i)
        if (auto* s = dynamic_cast<CModelessPropertySheet*>(m_windows[i].get()))
            if (s->GetCaption().CompareNoCase(caption) == 0)
                return static_cast<int>(i);
    return -1;
}

void ModelessMgr::Remove(wxDialog* window)
{
    const int i = IndexOf(window);
    if (i < 0)
        return;
    // Taken out before Destroy, so a closing notice finds nothing left to forget. The match above
    // also proves that the window still exists, as a dead one's entry reads null.
    m_windows.erase(m_windows.begin() + i);
    if (window->GetHandle() && !window->IsBeingDeleted())
        window->Destroy();
}

void ModelessMgr::Forget(wxDialog* window)
{
    const int i = IndexOf(window);
    if (i >= 0)
        m_windows.erase(m_windows.begin() + i);
}

void ModelessMgr::CloseAll()
{
    // Closing sheets tell the owner, which forgets them: work on a copy.
    const auto windows = m_windows;
    for (const auto& w : windows)
        if (wxDialog* window = w.get())
            if (window->GetHandle() && !window->IsBeingDeleted())
                window->Destroy();
    m_windows.clear();
}

void ModelessMgr::ShowWindowOf(wxDialog* window, bool show)
{
    // The lookup stands first because only a registered pointer may be followed.
    if (IndexOf(window) >= 0 && window->GetHandle() && !window->IsBeingDeleted())
        window->Show(show);
}

void ModelessMgr::ShowAll(bool show)
{
    const auto windows = m_windows;
    for (const auto& w : windows)
        ShowWindowOf(w.get(), show);
}
