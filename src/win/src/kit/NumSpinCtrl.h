// A spin button whose buddy edit box holds a real number: each click steps
// the number by a real step between a real minimum and maximum, and the box
// shows it with a chosen number of decimals or in the shortest form.
//
// The value lives in the buddy's text; the spin's integer position
// (0..position count) only mirrors it. The base's GetValue and SetValue
// keep that position, so the real value has its own accessors.
//
// The native button only reports a click while its position can still
// move, so it is given one position of room beyond each end, and the
// position is put back where the value stands after every click or edit.
//
// Made by code (the constructor or Create) or from a dialog template as a
// wxSpinButton with subclass="CNumSpinCtrl"; in the latter case SetBuddy
// applies the range.
#pragma once

#include <wx/spinbutt.h>

#include "CString.h"

class wxTextCtrl;

class CNumSpinCtrl : public wxSpinButton {
public:
    // Numbers are written and read with a decimal point, as in files.
    static constexpr char kDecimalPoint = '.';
    static constexpr int kMaxPositions = 32767;

    CNumSpinCtrl();
    CNumSpinCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxSP_VERTICAL | wxSP_ARROW_KEYS);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxSP_VERTICAL | wxSP_ARROW_KEYS);

    // The edit box that holds the value (borrowed; null for none). Applies
    // the range and step again, and puts the spin right beside the box, as
    // high as the box, wherever the box moves or grows to.
    void SetBuddy(wxTextCtrl* buddy);
    wxTextCtrl* GetBuddy() const { return m_buddy; }

    // With a step of 0 only the three are stored; otherwise the position
    // count becomes |(maximum - minimum) / step| (at most kMaxPositions), the
    // spin's range 0..count, and the position follows the buddy's value.
    void SetRangeAndStep(double minimum, double maximum, double step);
    void GetRangeAndStep(double& minimum, double& maximum, double& step) const;
    int GetPositionCount() const { return m_count; }
    // The mirror's range, 0..position count.
    int GetMin() const override { return 0; }
    int GetMax() const override { return m_count; }

    // -1: the shortest form.
    void SetDecimals(int decimals) { m_decimals = decimals; }
    int GetDecimals() const { return m_decimals; }
    // A printf format for one double that replaces the decimals (empty: none).
    // False, and no format, when the text is not such a format.
    bool SetFormat(const CString& format);
    // Whether trailing zeros of the decimals are dropped (they are at first).
    void SetTrimTrailingZeros(bool trim) { m_trim = trim; }

    // The buddy's text read as a number (its leading numeric part; 0 when it
    // does not begin with one, or without a buddy).
    double GetRealValue() const;
    // Shows the value and sets the position from it.
    void SetRealValue(double value);
    // Sets the buddy's text to the value in the custom format, else in
    // FormatValue's form. Nothing without a buddy.
    void SetValueText(double value);
    // Nothing when minimum equals maximum; else the position 0..count that
    // the value stands at (clamped).
    void SetPosFromValue(double value);
    // The value with the decimals set ("%g" for -1); exponent notation where
    // "%g" uses it; with trimming, no trailing zeros or decimal point.
    CString FormatValue(double value) const;

private:
    void Init();
    void OnSpin(wxSpinEvent& event);
    void OnBuddyText(wxCommandEvent& event);
    void SyncPosLater();
    void SyncPos();
    void PlaceBesideBuddy();
    void MakeCompact();
    static void OnStyleUpdated(struct _GtkWidget* widget, void* self);

    double m_min = 0;
    double m_max = 100;
    double m_step = 1;
    int m_count = 100;
    int m_decimals = -1;
    CString m_format;
    bool m_trim = true;
    wxTextCtrl* m_buddy = nullptr;
    bool m_compact = false;

    wxDECLARE_DYNAMIC_CLASS(CNumSpinCtrl);
};
