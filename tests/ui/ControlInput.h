// Driving a dialog's controls as a user does, with the real mouse and
// keyboard: a click on a radio button or check box, a text typed into a
// combo box's edit field. Each waits until its effect is seen.
#pragma once

#include <wx/combobox.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "ui/ScreenGrab.h"

namespace uitest {

// Clicks near the control's left edge (a radio button's or check box's
// mark) once it is on screen; true once `done` holds.
template <class Done>
bool ClickControl(wxWindow& control, Done done)
{
    if (!SettleUntil([&] { return control.IsShownOnScreen(); }))
        return false;
    const wxRect r = control.GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(wxPoint(r.x + 8, r.y + r.height / 2));
    sim.MouseClick();
    return SettleUntil(done);
}

// Clicks into the combo box's edit field and types the text over what it
// shows; true once the field holds the text.
inline bool TypeInto(wxComboBox& combo, const char* text)
{
    if (!SettleUntil([&] { return combo.IsShownOnScreen(); }))
        return false;
    const wxRect r = combo.GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(wxPoint(r.x + 10, r.y + r.height / 2));
    sim.MouseClick();
    if (!SettleUntil([&] {
            wxWindow* focus = wxWindow::FindFocus();
            return focus && (focus == &combo || combo.IsDescendant(focus));
        }))
        return false;
    // The keys come after the click's release, which would undo a
    // selection made here.
    sim.Char('a', wxMOD_CONTROL);
    sim.Text(text);
    return SettleUntil([&] { return combo.GetValue() == text; });
}

// Picks the entry as the toolkit reports a choice from the drop-down list.
inline void PickEntry(wxComboBox& combo, int index)
{
    combo.SetSelection(index);
    wxCommandEvent picked(wxEVT_COMBOBOX, combo.GetId());
    picked.SetEventObject(&combo);
    picked.SetInt(index);
    picked.SetString(combo.GetString(index));
    combo.GetEventHandler()->ProcessEvent(picked);
}

} // namespace uitest
