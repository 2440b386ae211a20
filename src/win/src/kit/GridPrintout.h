// Printing a data grid: the shown columns with their titles over each page,
// the rows' texts below, as many rows a page as fit, the columns scaled
// down to the page width when they are wider.
#pragma once

#include <vector>

#include <wx/print.h>

class wxGrid;

class CGridPrintout : public wxPrintout {
public:
    // The grid must outlive the printout.
    explicit CGridPrintout(wxGrid& grid);

    void OnPreparePrinting() override;
    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page >= 1 && page <= m_pages; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    // Lays the rows out on pages of that many device pixels high.
    void Paginate(wxDC& dc, int pageHeight);
    // Draws the page (from 1) into the rectangle, in device pixels.
    void DrawPage(wxDC& dc, int page, const wxRect& area);
    int GetPageCount() const { return m_pages; }

private:
    int LineHeight(wxDC& dc) const;

    wxGrid& m_grid;
    std::vector<int> m_columns; // the shown ones
    int m_rowsPerPage = 1;
    int m_pages = 1;
};

// The print dialog, then the grid printed; false when cancelled or failed.
bool PrintGrid(wxGrid& grid);
