// The modeless dialogs and sheets of one owner window (a layout view):
// one open instance per dialog template and per sheet caption, found again
// by a second command, hidden and shown with the owner's frame and closed
// with the owner. The manager borrows the windows; they delete themselves.
#pragma once

#include <vector>

#include <wx/weakref.h>

#include "CString.h"

class wxCommandEvent;
class wxDialog;
class wxWindow;
class CModelessDialog;
class CModelessPropertySheet;

class ModelessMgr {
public:
    // Listens on owner for the closing notice of its modeless windows and
    // forgets each one that closes.
    explicit ModelessMgr(wxWindow* owner);
    virtual ~ModelessMgr();
    ModelessMgr(const ModelessMgr&) = delete;
    ModelessMgr& operator=(const ModelessMgr&) = delete;

    // Takes a newly constructed dialog (no window yet): when one of its
    // template is registered, deletes the new object and answers the
    // registered one, else makes its window and registers it. Null, with
    // the object deleted, when its template cannot be made.
    wxDialog* OpenDialog(CModelessDialog* dialog);
    // The same for a sheet, keyed by its caption: the same text ignoring
    // case, never a part of it.
    wxDialog* OpenSheet(CModelessPropertySheet* sheet);

    wxDialog* FindDialog(int templateId) const;
    wxDialog* FindSheet(const CString& caption) const;

    // Takes the window out of the list and destroys it.
    void Remove(wxDialog* window);
    // Takes it out of the list only.
    void Forget(wxDialog* window);
    // Destroys every registered window, then empties the list.
    void CloseAll();
    void ShowWindowOf(wxDialog* window, bool show);
    void ShowAll(bool show);

    int GetCount() const { return static_cast<int>(m_windows.size()); }
    int IndexOf(const wxDialog* window) const;
    int IndexOfDialog(int templateId) const;
    int IndexOfSheet(const CString& caption) const;

private:
    wxDialog* Register(wxDialog* window, int index, int templateId);
    void OnModelessClosed(wxCommandEvent& event);

    wxWindow* m_owner;
    // Weak: a window destroyed without its notice leaves no dangling entry.
    std::vector<wxWeakRef<wxDialog>> m_windows;
};
