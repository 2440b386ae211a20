// A check-list box whose entries beginning with "$" are headings: such an
// entry is drawn as a light green bar framed in dark green, its text
// (without the "$") centred on it in dark green, and it never takes a check.
//
// The toolkit's check list cannot be drawn by its owner under GTK, so this
// box draws its rows itself: a check box and the text, or the heading bar.
// Its members follow wxCheckListBox, so the check-list helpers of
// ListCtrlUtils.h work on either.
#pragma once

#include <vector>

#include <wx/colour.h>
#include <wx/vlbox.h>

class CStyledCheckListBox : public wxVListBox {
public:
    // style takes wxLB_MULTIPLE for a multiple selection.
    CStyledCheckListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0);

    // Answers the new entry's index.
    int Append(const wxString& text);
    void Clear();
    unsigned GetCount() const { return static_cast<unsigned>(m_texts.size()); }
    wxString GetString(unsigned n) const;
    bool IsHeading(unsigned n) const;
    bool IsChecked(unsigned n) const;
    // A heading or an index past the entries stays unchecked.
    void Check(unsigned n, bool check = true);
    // The selected entries in ascending order; answers their count.
    int GetSelections(wxArrayInt& selections) const;

    // Where the check box of a row is drawn, in client coordinates.
    wxRect CheckBoxRect(const wxRect& row) const;

    static wxString HeadingText(const wxString& text);
    static wxColour HeadingFill() { return wxColour(0x80, 0xFF, 0x80); }
    static wxColour HeadingInk() { return wxColour(0x00, 0x40, 0x00); }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDouble(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // A user's toggle: the check turns over and the box tells its parent.
    void Toggle(unsigned n);
    // The row under a point in client coordinates, or -1.
    int RowAt(const wxPoint& point) const;

    std::vector<wxString> m_texts;
    std::vector<bool> m_checked;
};
