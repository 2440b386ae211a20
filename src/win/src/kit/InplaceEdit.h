// An edit laid over a list or grid cell: it hands its text to its host
// (VM_EVT_INPLACE_EDIT_TEXT, KitEvents.h) when it loses the focus or Enter
// is pressed, and closes. Escape closes it without a word to the host.
#pragma once

#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "CString.h"
#include "kit/Dialog.h"

class CInplaceEdit : public wxTextCtrl, public IWantsDialogKeys {
public:
    CInplaceEdit();

    // Makes the edit over rect in parent. notify (null: the parent) receives
    // the text. The object is made with new and deletes itself once its
    // window is destroyed, which it does itself after handing the text on.
    bool Create(long style, const wxRect& rect, wxWindow* parent, int id,
                wxWindow* notify = nullptr);

    // The text the last in-place edit handed on; the host may read it here
    // while it handles the notice.
    static const CString& LastText();
    // A close has been asked for: nothing more goes to the host.
    bool IsClosing() const { return m_closing; }

private:
    wxWindow* Target() const;
    // Hands a non-empty text to the host once, then closes.
    void Commit();
    void Close();
    void OnKillFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    wxWeakRef<wxWindow> m_notify;
    bool m_closing = false;
};
