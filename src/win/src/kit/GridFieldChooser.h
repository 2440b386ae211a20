// The field chooser of a data grid: a small floating window that lists the
// grid's columns, each with a check box; clearing one hides the column,
// setting it shows the column again.
#pragma once

#include <wx/minifram.h>

class wxCheckListBox;
class wxCommandEvent;
class wxGrid;

class CGridFieldChooser : public wxMiniFrame {
public:
    // Floats beside the grid's top-level window; the grid must outlive it
    // (it closes the chooser when it goes).
    explicit CGridFieldChooser(wxGrid& grid);

    wxCheckListBox& GetList() const { return *m_list; }
    // The list follows the grid's columns again.
    void Reload();

private:
    void OnToggled(wxCommandEvent& event);

    wxGrid& m_grid;
    wxCheckListBox* m_list;
};
