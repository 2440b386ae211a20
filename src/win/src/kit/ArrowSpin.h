// A small pair of up and down arrows that steps a number, for edits that
// need a spin beside them. The native spin button of GTK needs far more
// room than a dialog template gives it.
#pragma once

#include <wx/panel.h>
#include <wx/spinbutt.h>

// Sends wxEVT_SPIN (a wxSpinEvent with the new position) to its parent on
// each step. Written in templates as a wxPanel with subclass="CArrowSpin".
class CArrowSpin : public wxPanel {
public:
    CArrowSpin();

    void SetRange(int minimum, int maximum);
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    void SetValue(int value);
    int GetValue() const { return m_value; }
    // One step up (+1) or down (-1), kept in the range; sends the event
    // when the value changed.
    void Step(int delta);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    int m_min = 0;
    int m_max = 100;
    int m_value = 0;

    wxDECLARE_DYNAMIC_CLASS(CArrowSpin);
};
