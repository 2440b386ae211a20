/*
 * Draws and operates a list whose rows are either a check box with text or a heading bar. Texts
 * and checks lie in two parallel vectors, and the base list is told their length, so one index
 * means the same row in all three. Mouse and keyboard both end in Toggle, which sends a check
 * event, while Check changes the state silently. Drawing and hit testing share CheckBoxRect, so a
 * press counts exactly where the box is painted.
 */
#include "kit/StyledCheckListBox.h"

#include <algorithm>

#include <wx/checklst.h>
#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace {

constexpr int kMargin = 2; // around the check box and the text

} // namespace

CStyledCheckListBox::CStyledCheckListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                         const wxSize& size, long style)
    : wxVListBox(parent, id, pos, size, style)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
    // Handlers bound here run before the base class's event table, so the list's own selection
    // code sees an event only if they skip it.
    Bind(wxEVT_LEFT_DOWN, &CStyledCheckListBox::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CStyledCheckListBox::OnLeftDouble, this);
    Bind(wxEVT_KEY_DOWN, &CStyledCheckListBox::OnKeyDown, this);
}

int CStyledCheckListBox::Append(const wxString& text)
{
    // Both vectors grow before the list learns of the new row, because drawing indexes them
    // without a range check.
    m_texts.push_back(text);
    m_checked.push_back(false);
    SetItemCount(m_texts.size());
    Refresh();
    return static_cast<int>(m_texts.size()) - 1;
}

void CStyledCheckListBox::Clear()
{
    m_texts.clear();
    m_checked.clear();
    // Qualified, since the plain name would call this method again.
    wxVListBox::Clear();
}

wxString CStyledCheckListBox::GetString(unsigned n) const
{
    return n < m_texts.size() ? m_texts[n] : wxString();
}

bool CStyledCheckListBox::IsHeading(unsigned n) const
{
    return n < m_texts.size() && m_texts[n].StartsWith("$");
}

bool CStyledCheckListBox::IsChecked(unsigned n) const
{
    return n < m_checked.size() && m_checked[n];
}

void CStyledCheckListBox::Check(unsigned n, bool check)
{
    // A heading shows no check box, so it may hold no hidden check either.
    if (n >= m_checked.size() || IsHeading(n) || m_checked[n] == check)
        return;
    m_checked[n] = check;
    RefreshRow(n);
}

int CStyledCheckListBox::GetSelections(wxArrayInt& selections) const
{
    selections.clear();
    // The base list keeps its two modes apart: a multiple selection is walked with a cookie, and
    // GetSelection may be asked only in single mode.
    if (HasMultipleSelection()) {
        unsigned long cookie = 0;
        for (int n = GetFirstSelected(cookie); n != wxNOT_FOUND; n = GetNextSelected(cookie))
            selections.push_back(n);
    } else if (GetSelection() != wxNOT_FOUND) {
        selections.push_back(GetSelection());
    }
    std::sort(selections.begin(), selections.end());
    return static_cast<int>(selections.size());
}

wxString CStyledCheckListBox::HeadingText(const wxString& text)
{
    return text.StartsWith("$") ? text.Mid(1) : text;
}

wxRect CStyledCheckListBox::CheckBoxRect(const wxRect& row) const
{
    const wxSize box =
        wxRendererNative::Get().GetCheckBoxSize(const_cast<CStyledCheckListBox*>(this));
    // Centred in the row's height: a box 16 high in a row of 24 starts 4 pixels below the row's
    // top.
    return wxRect(row.x + kMargin, row.y + (row.height - box.y) / 2, box.x, box.y);
}

wxCoord CStyledCheckListBox::OnMeasureItem(size_t) const
{
    const wxSize box =
        wxRendererNative::Get().GetCheckBoxSize(const_cast<CStyledCheckListBox*>(this));
    // Headings get the same height as other rows. A box of 16 and a character height of 19 give 19
    // + 4 = 23.
    return std::max(box.y, GetCharHeight()) + 2 * kMargin;
}

void CStyledCheckListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    wxDCClipper clip(dc, rect);
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (IsHeading(static_cast<unsigned>(n))) {
        // The bar covers the whole row, the selection and the check box too.
        dc.SetBrush(wxBrush(HeadingFill()));
        dc.SetPen(wxPen(HeadingInk()));
        dc.DrawRectangle(rect);
        const wxString text = HeadingText(m_texts[n]);
        const wxSize extent = dc.GetTextExtent(text);
        dc.SetTextForeground(HeadingInk());
        dc.DrawText(text, rect.x + (rect.width - extent.x) / 2,
                    rect.y + (rect.height - extent.y) / 2);
        return;
    }
    auto* self = const_cast<CStyledCheckListBox*>(this);
    const wxRect box = CheckBoxRect(rect);
    int flags = m_checked[n] ? wxCONTROL_CHECKED : 0;
    if (!IsEnabled())
        flags |= wxCONTROL_DISABLED;
    wxRendererNative::Get().DrawCheckBox(self, dc, box, flags);
    const bool selected = IsSelected(n);
    // The base list has already painted the selection's background, so a selected row takes the
    // highlight's text colour, even when the box is disabled.
    dc.SetTextForeground(selected      ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                         : IsEnabled() ? GetForegroundColour()
                                       : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    // GetRight is the last pixel inside the box, hence the 1. In a row starting at 0, a box 16
    // wide ends at 17 and the text starts at 22.
    const int x = box.GetRight() + 1 + 2 * kMargin;
    dc.DrawText(m_texts[n], x, rect.y + (rect.height - dc.GetCharHeight()) / 2);
}

int CStyledCheckListBox::RowAt(const wxPoint& point) const
{
    const int row = VirtualHitTest(point.y);
    return row >= 0 && static_cast<size_t>(row) < m_texts.size() ? row : -1;
}

void CStyledCheckListBox::Toggle(unsigned n)
{
    if (n >= m_checked.size() || IsHeading(n))
        return;
    // Turned over before the event goes out, so a handler that asks IsChecked gets the new state.
    m_checked[n] = !m_checked[n];
    RefreshRow(n);
    wxCommandEvent changed(wxEVT_CHECKLISTBOX, GetId());
    changed.SetEventObject(this);
    changed.SetInt(static_cast<int>(n));
    ProcessWindowEvent(changed);
}

void CStyledCheckListBox::OnLeftDown(wxMouseEvent& event)
{
    // A press on the check box turns it over; the list still selects the row.
    const int row = RowAt(event.GetPosition());
    // The row is tested first, so that -1 is never passed on as a row number.
    if (row >= 0 && CheckBoxRect(GetItemRect(row)).Contains(event.GetPosition()))
        Toggle(static_cast<unsigned>(row));
    event.Skip();
}

void CStyledCheckListBox::OnLeftDouble(wxMouseEvent& event)
{
    // The second press of a quick pair arrives as a double click.
    OnLeftDown(event);
}

void CStyledCheckListBox::OnKeyDown(wxKeyEvent& event)
{
    // Space with a modifier is left to the base list. Plain space is not skipped, so the list does
    // not act on it as well.
    if (event.GetKeyCode() != WXK_SPACE || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    // Space turns over the check of the current row, as the toolkit's list does.
    for (unsigned n = 0; n < GetCount(); ++n)
        if (IsCurrent(n)) {
            Toggle(n);
            break;
        }
}
