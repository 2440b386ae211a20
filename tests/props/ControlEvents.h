// Picks in a page's or dialog's controls as the user makes them: the
// control's value, then the event it sends; and what a control shows.
#pragma once

#include <type_traits>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textentry.h>

#include "CString.h"
#include "kit/WxText.h"

namespace propstest {

template <class Control>
void SendControlEvent(wxWindow& parent, int id, wxEventType type, int value)
{
    auto* control = dynamic_cast<Control*>(parent.FindWindow(id));
    ASSERT_TRUE(control) << id;
    if constexpr (std::is_same_v<Control, wxChoice>)
        control->SetSelection(value);
    else
        control->SetValue(value != 0);
    wxCommandEvent event(type, id);
    event.SetEventObject(control);
    event.SetInt(value);
    control->GetEventHandler()->ProcessEvent(event);
}

inline void ChooseItem(wxWindow& parent, int id, int index)
{
    SendControlEvent<wxChoice>(parent, id, wxEVT_CHOICE, index);
}
inline void TickBox(wxWindow& parent, int id, bool on)
{
    SendControlEvent<wxCheckBox>(parent, id, wxEVT_CHECKBOX, on ? 1 : 0);
}
inline void PickRadio(wxWindow& parent, int id)
{
    SendControlEvent<wxRadioButton>(parent, id, wxEVT_RADIOBUTTON, 1);
}

// An edit's text, a list's chosen entry, else the control's label.
inline CString Text(wxWindow& dialog, int id)
{
    wxWindow* w = dialog.FindWindow(id);
    if (auto* entry = dynamic_cast<wxTextEntry*>(w))
        return FromWx(entry->GetValue());
    if (auto* list = dynamic_cast<wxChoice*>(w))
        return FromWx(list->GetStringSelection());
    return w ? FromWx(w->GetLabel()) : CString("<none>");
}

inline bool Enabled(wxWindow& dialog, int id)
{
    wxWindow* w = dialog.FindWindow(id);
    return w && w->IsEnabled();
}

} // namespace propstest
