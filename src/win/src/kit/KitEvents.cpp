/*
 * Defines the kit's two event types and delivers the closing notice synchronously, with the
 * closing window as both event object and client data.
 */
#include "kit/KitEvents.h"

#include <wx/window.h>

wxDEFINE_EVENT(VM_EVT_MODELESS_CLOSED, wxCommandEvent);
wxDEFINE_EVENT(VM_EVT_INPLACE_EDIT_TEXT, wxCommandEvent);

void NotifyModelessClosed(wxWindow* owner, wxWindow* closing)
{
    // An owner already being destroyed gets no notice.
    if (!owner || owner->IsBeingDeleted())
        return;
    wxCommandEvent event(VM_EVT_MODELESS_CLOSED, closing ? closing->GetId() : wxID_ANY);
    event.SetEventObject(closing);
    event.SetClientData(closing);
    event.StopPropagation(); // meant for the owner alone
    owner->GetEventHandler()->ProcessEvent(event);
}
