/*
 * Fills a check list with one entry per grid column, so that an entry's position is the column's
 * index, and shows or hides the column when its box is toggled. The grid holds the state; Reload()
 * reads it afresh.
 */
#include "kit/GridFieldChooser.h"

#include <wx/checklst.h>
#include <wx/grid.h>
#include <wx/sizer.h>

CGridFieldChooser::CGridFieldChooser(wxGrid& grid)
    : wxMiniFrame(wxGetTopLevelParent(&grid), wxID_ANY, "Field Chooser", wxDefaultPosition,
                  wxSize(160, 220), wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW |
                                        wxFRAME_FLOAT_ON_PARENT),
      m_grid(grid)
{
    m_list = new wxCheckListBox(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);
    m_list->Bind(wxEVT_CHECKLISTBOX, &CGridFieldChooser::OnToggled, this);
    Reload();
}

void CGridFieldChooser::Reload()
{
    m_list->Clear();
    for (int col = 0; col < m_grid.GetNumberCols(); ++col) {
        m_list->Append(m_grid.GetColLabelValue(col));
        m_list->Check(static_cast<unsigned>(col), m_grid.IsColShown(col));
    }
}

void CGridFieldChooser::OnToggled(wxCommandEvent& event)
{
    const int col = event.GetInt();
    // Checked against the grid's present count, since columns may have gone after the last
    // Reload().
    if (col < 0 || col >= m_grid.GetNumberCols())
        return;
    if (m_list->IsChecked(static_cast<unsigned>(col)))
        m_grid.ShowCol(col);
    else
        m_grid.HideCol(col);
}
