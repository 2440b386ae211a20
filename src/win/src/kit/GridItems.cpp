/*
 * Gives the cells their values, their drawing and their part in editing. A value is a kind with a
 * text or a number beside it, and text is drawn and measured through GetText(). In a text cell,
 * editing runs from OnBeginEdit, which may refill the choices, to OnEndEdit, which sends the
 * edited event; a picked option closes the editor shortly after the pick. A cell without a grid
 * skips these steps.
 */
#include "kit/GridItems.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/grid.h>
#include <wx/weakref.h>

#include "Geometry.h"
#include "foundation/StringHelpers.h"
#include "kit/DataGridCtrl.h"
#include "kit/GridItemTable.h"
#include "kit/StyledText.h"

wxDEFINE_EVENT(VM_EVT_GRID_CELL_EDITED, wxCommandEvent);

CString CGridItem::GetText() const
{
    switch (m_kind) {
    case GridValueKind::Text: return m_text;
    case GridValueKind::Integer: return IntToStr(m_number);
    case GridValueKind::Boolean: return m_number ? "Y" : "N";
    // The cast undoes the signed storage: 0x80000000 is held as a negative number but reads
    // 2147483648.
    case GridValueKind::Colour: return UIntToString(static_cast<uint32_t>(m_number));
    case GridValueKind::None: break;
    }
    return CString();
}

void CGridItem::SetText(const CString& text)
{
    m_kind = GridValueKind::Text;
    m_text = text;
}

void CGridItem::SetInteger(int value)
{
    m_kind = GridValueKind::Integer;
    m_number = value;
}

void CGridItem::SetBool(bool value)
{
    m_kind = GridValueKind::Boolean;
    m_number = value ? 1 : 0;
}

void CGridItem::SetColourValue(uint32_t colour)
{
    m_kind = GridValueKind::Colour;
    m_number = static_cast<int>(colour);
}

int CGridItem::GetRowIndex() const
{
    return m_row ? m_row->index : -1;
}

void CGridItem::DrawTextValue(wxDC& dc, const wxRect& rect, int verticalAlign) const
{
    const CString text = GetText();
    if (text.IsEmpty())
        return;
    int align = wxALIGN_LEFT;
    if (verticalAlign == GRID_VALIGN_TOP)
        align |= wxALIGN_TOP;
    else if (verticalAlign == GRID_VALIGN_CENTRE)
        align |= wxALIGN_CENTRE_VERTICAL;
    else
        align |= wxALIGN_BOTTOM;
    wxRect inner = rect;
    inner.Deflate(2, 1);
    // Clipping to the whole cell cuts long text at its border instead of letting it run into the
    // next cell.
    wxDCClipper clip(dc, rect);
    dc.DrawLabel(wxString::FromUTF8(text.c_str()), inner, align);
}

// An image alone is centred; beside text it stands 2 pixels from the left. In a cell at x 100, 60
// wide, a 16 pixel image goes to 122 alone, or to 102 with the text's rectangle starting at 120,
// 40 wide.
void CGridItem::Draw(wxDC& dc, const wxRect& rect, bool /*selected*/)
{
    wxRect textRect = rect;
    if (m_image >= 0) {
        auto* grid = dynamic_cast<CDataGridCtrl*>(m_grid);
        if (wxImageList* images = grid ? grid->GetRowImages() : nullptr) {
            int w = 0, h = 0;
            images->GetSize(m_image, w, h);
            const bool alone = GetText().IsEmpty();
            const int x = alone ? rect.x + (rect.width - w) / 2 : rect.x + 2;
            images->Draw(m_image, dc, x, rect.y + (rect.height - h) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
            textRect.x += w + 4;
            textRect.width -= w + 4;
        }
    }
    DrawTextValue(dc, textRect, GRID_VALIGN_CENTRE);
}

wxSize CGridItem::GetBestSize(wxDC& dc) const
{
    const wxSize text = dc.GetMultiLineTextExtent(wxString::FromUTF8(GetText().c_str()));
    return wxSize(text.x + 6, text.y + 4);
}

CVertTextGridItem::CVertTextGridItem(const CString& text, int verticalAlign)
    : m_align(verticalAlign)
{
    SetText(text);
}

void CVertTextGridItem::OnBeginEdit()
{
    if (!IsOptionCell())
        return;
    if (auto* grid = dynamic_cast<CDataGridCtrl*>(GetGrid()))
        grid->RebuildOptionList(*this);
}

// The event is handled before ProcessEvent returns, so the cell pointer in it is good for the
// handler's run. It gives no ownership, and a handler that keeps it risks a stale pointer once the
// cell is replaced.
void CVertTextGridItem::OnEndEdit()
{
    wxGrid* grid = GetGrid();
    if (!grid)
        return;
    wxCommandEvent edited(VM_EVT_GRID_CELL_EDITED, grid->GetId());
    edited.SetEventObject(grid);
    edited.SetClientData(this);
    grid->GetEventHandler()->ProcessEvent(edited);
}

void CVertTextGridItem::OnOptionPicked()
{
    auto* grid = dynamic_cast<CDataGridCtrl*>(GetGrid());
    if (!grid)
        return;
    grid->MarkParentPageModified();
    // The pick comes from inside the list's own event: the editor closes after it.
    wxWeakRef<CDataGridCtrl> alive(grid);
    // By the time this runs the grid may be destroyed, which turns the weak reference null, or the
    // editor may have closed another way; hence both checks.
    grid->CallAfter([alive] {
        if (alive && alive->IsCellEditControlEnabled())
            alive->EndInplaceEdit(0);
    });
}

void CVertTextGridItem::Draw(wxDC& dc, const wxRect& rect, bool selected)
{
    if (GetImage() >= 0) {
        CGridItem::Draw(dc, rect, selected);
        return;
    }
    DrawTextValue(dc, rect, m_align);
}

void CMultiLineTextItem::Draw(wxDC& dc, const wxRect& rect, bool /*selected*/)
{
    const CString text = GetText();
    if (text.IsEmpty())
        return;
    wxRect inner = rect;
    inner.Deflate(1);
    const std::vector<wxString> lines = WrapTextLines(dc, wxString::FromUTF8(text.c_str()), inner.width);
    const int lineHeight = dc.GetCharHeight();
    const int total = lineHeight * static_cast<int>(lines.size());
    // With 58 pixels inside and lines of 13, 3 lines take 39: centred they start 9 down, at the
    // bottom 19 down. 6 lines take 78, which would start at -10, so the maximum below pulls them
    // to the top.
    int y = inner.y;
    if (GetVerticalAlign() == GRID_VALIGN_CENTRE)
        y += (inner.height - total) / 2;
    else if (GetVerticalAlign() == GRID_VALIGN_BOTTOM)
        y += inner.height - total;
    // Text that does not fit starts at the top, as word-break does.
    y = std::max(y, inner.y);
    wxDCClipper clip(dc, inner);
    for (const wxString& line : lines) {
        dc.DrawText(line, inner.x, y);
        y += lineHeight;
    }
}

wxSize CMultiLineTextItem::GetBestSize(wxDC& dc) const
{
    return CGridItem::GetBestSize(dc);
}

CColorItem::CColorItem(uint32_t colour)
{
    SetColourValue(colour);
}

// A cell 80 by 40 at the origin has its centre at 40, 20 and its swatch at 25, 15.
wxRect CColorItem::SwatchRect(const wxRect& cell)
{
    const int cx = cell.x + cell.width / 2;
    const int cy = cell.y + cell.height / 2;
    return wxRect(cx - 15, cy - 5, 30, 20);
}

void CColorItem::Draw(wxDC& dc, const wxRect& rect, bool /*selected*/)
{
    const uint32_t c = GetColourValue();
    if (c == 0)
        return;
    wxDCClipper clip(dc, rect);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(GetRValue(c), GetGValue(c), GetBValue(c))));
    dc.DrawRectangle(SwatchRect(rect));
}

CCallbackImageGridItem::CCallbackImageGridItem(int userWord, CellDrawFunction draw)
    : m_userWord(userWord), m_draw(draw)
{
    SetEditable(false);
}

void CCallbackImageGridItem::Draw(wxDC& dc, const wxRect& rect, bool /*selected*/)
{
    if (!m_draw)
        return;
    // GetRight() and GetBottom() name the last pixel inside, so 1 is added to pass exclusive
    // edges: x 10 and width 50 give 10 and 60.
    wxDCClipper clip(dc, rect);
    m_draw(*this, m_userWord, dc, rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1,
           rect.GetBottom() + 1);
}
