#include "kit/InplaceEdit.h"

#include "kit/KitEvents.h"

namespace {
// One text for every in-place edit, as hosts expect.
CString& SharedText()
{
    static CString text;
    return text;
}
} // namespace

CInplaceEdit::CInplaceEdit() = default;

const CString& CInplaceEdit::LastText()
{
    return SharedText();
}

bool CInplaceEdit::Create(long style, const wxRect& rect, wxWindow* parent, int id,
                          wxWindow* notify)
{
    if (!wxTextCtrl::Create(parent, id, wxString(), rect.GetPosition(), rect.GetSize(),
                            style | wxTE_PROCESS_ENTER))
        return false;
    m_notify = notify;
    Bind(wxEVT_KILL_FOCUS, &CInplaceEdit::OnKillFocus, this);
    Bind(wxEVT_KEY_DOWN, &CInplaceEdit::OnKeyDown, this);
    return true;
}

wxWindow* CInplaceEdit::Target() const
{
    return m_notify ? m_notify.get() : GetParent();
}

void CInplaceEdit::Commit()
{
    if (m_closing)
        return;
    const CString text(GetValue().ToUTF8().data());
    if (text.IsEmpty())
        return;
    // Closing first: the host may move the focus while it handles the text,
    // and that second focus loss must not hand the text on again.
    m_closing = true;
    SharedText() = text;
    wxWindow* target = Target();
    if (target && !target->IsBeingDeleted()) {
        wxCommandEvent notice(VM_EVT_INPLACE_EDIT_TEXT, GetId());
        notice.SetEventObject(this);
        notice.SetString(GetValue());
        notice.SetClientData(&SharedText());
        notice.StopPropagation(); // meant for the host alone
        target->GetEventHandler()->ProcessEvent(notice);
    }
    Close();
}

void CInplaceEdit::Close()
{
    m_closing = true;
    // Destroyed after the event that asked for it has been handled.
    CallAfter([this] {
        if (!IsBeingDeleted())
            Destroy();
    });
}

void CInplaceEdit::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    Commit();
}

void CInplaceEdit::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: Commit(); return;
    case WXK_ESCAPE:
        ChangeValue(wxString());
        Close();
        return;
    case WXK_UP:
    case WXK_DOWN:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_DOWN:
        // The list or grid below moves its selection; the edit then loses
        // the focus and hands its text on.
        if (wxWindow* owner = GetParent()) {
            owner->SetFocus();
            wxKeyEvent forwarded(event);
            forwarded.SetEventObject(owner);
            forwarded.SetId(owner->GetId());
            owner->GetEventHandler()->ProcessEvent(forwarded);
        }
        break;
    default: break;
    }
    event.Skip();
}
