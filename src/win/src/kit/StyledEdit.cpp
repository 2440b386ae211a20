#include "kit/StyledEdit.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "kit/DataExchange.h"
#include "kit/StyledText.h"
#include "scenery/DrawUtil.h"

bool CStyledEdit::CreateStyled(const CRect& rect, wxWindow* parent, int id, const EditStyle& style)
{
    m_style = style;
    long align = wxTE_LEFT;
    if (style.align == EditStyle::Centre)
        align = wxTE_CENTRE;
    else if (style.align == EditStyle::Right)
        align = wxTE_RIGHT;
    if (!Create(parent, id, wxString(), wxPoint(rect.left, rect.top),
                wxSize(rect.Width(), rect.Height()),
                wxTE_MULTILINE | wxTE_PROCESS_ENTER | wxBORDER_NONE | align))
        return false;
    // The colours answer what the Windows edit asked its parent for.
    SetBackgroundColour(ToWxColour(style.background));
    SetForegroundColour(ToWxColour(style.textColor));

    COLORREF specColor = 0;
    CreateFontFromSpec(m_font, style.fontSpec, specColor, false);
    if (m_font.IsOk())
        SetFont(m_font);
    ChangeValue(wxString::FromUTF8(TextToControl(style.text).c_str()));

    // Centre the text vertically. GTK's text view has no formatting
    // rectangle, so the editor itself takes the centred rectangle; the note
    // behind it has the same colours.
    wxClientDC dc(this);
    if (m_font.IsOk())
        dc.SetFont(m_font);
    m_textRect = CenterTextRect(dc, style.text, CRect(0, 0, rect.Width(), rect.Height()), 8);
    const int top = std::max(0, m_textRect.top);
    const int height =
        std::min(rect.Height() - top, std::max(m_textRect.Height(), dc.GetCharHeight()));
    SetSize(rect.left + m_textRect.left, rect.top + top, m_textRect.Width(), height);

    Show();
    SetFocus();
    SetSelection(0, 0);
    ShowPosition(0);
    return true;
}
