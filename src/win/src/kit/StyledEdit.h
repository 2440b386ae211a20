// The multi-line editor a note window opens over itself: the note's text
// in its own colours, font and alignment, vertically centred.
#pragma once

#include <wx/font.h>
#include <wx/textctrl.h>

#include "CString.h"
#include "Geometry.h"
#include "kit/Dialog.h"

struct EditStyle {
    enum Align : int { Left = 0, Centre = 1, Right = 2 };

    EditStyle() = default;
    EditStyle(const CString& text, COLORREF background, COLORREF textColor, const CString& fontSpec,
              int align, int marginX, int marginY)
        : text(text), background(background), textColor(textColor), fontSpec(fontSpec),
          align(align), marginX(marginX), marginY(marginY)
    {}

    CString text;
    COLORREF background = 0xFFFFFF;
    COLORREF textColor = 0;
    CString fontSpec = "120,700,0,0,Arial"; // height in tenths of a point
    int align = Centre;                     // any other value is left
    int marginX = 8;
    int marginY = 6;
};

// Enter makes a line break here, so it does not close a dialog around it.
class CStyledEdit : public wxTextCtrl, public IWantsDialogKeys {
public:
    CStyledEdit() = default;

    // Creates the visible editor over the rectangle (parent's client
    // coordinates) with the style's text, focused, caret at the start.
    bool CreateStyled(const CRect& rect, wxWindow* parent, int id, const EditStyle& style);

    const EditStyle& GetStyle() const { return m_style; }
    const wxFont& GetStyleFont() const { return m_font; }
    // The rectangle that centres the text vertically, in the coordinates
    // of the rectangle the editor was created over; the editor covers it.
    const CRect& GetTextRect() const { return m_textRect; }

private:
    EditStyle m_style;
    wxFont m_font;
    CRect m_textRect;
};
