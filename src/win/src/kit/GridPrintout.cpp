/*
 * Prints a grid's columns as a table, scaled to the page and split into pages by row count. The
 * columns are those shown when the printout is made. OnPreparePrinting must run before the page
 * range is asked for or a page drawn, since it sets the rows per page that both rest on.
 */
#include "kit/GridPrintout.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/grid.h>

namespace {

constexpr int kMarginDivisor = 20; // a twentieth of the page on each side
constexpr int kCellPadding = 4;

} // namespace

CGridPrintout::CGridPrintout(wxGrid& grid) : wxPrintout("Grid"), m_grid(grid)
{
    for (int col = 0; col < grid.GetNumberCols(); ++col)
        if (grid.IsColShown(col))
            m_columns.push_back(col);
}

int CGridPrintout::LineHeight(wxDC& dc) const
{
    return dc.GetCharHeight() + 2 * kCellPadding;
}

// One line of each page goes to the titles. A height of 900 with lines of 20 holds 45, so 44 rows;
// 100 rows then need 3 pages, rounded up. The lower limits keep the division valid on a tiny page
// and give an empty grid one page of titles.
void CGridPrintout::Paginate(wxDC& dc, int pageHeight)
{
    dc.SetFont(m_grid.GetDefaultCellFont());
    const int line = LineHeight(dc);
    // The title line repeats at the top of every page.
    m_rowsPerPage = std::max(1, pageHeight / line - 1);
    const int rows = m_grid.GetNumberRows();
    m_pages = std::max(1, (rows + m_rowsPerPage - 1) / m_rowsPerPage);
}

void CGridPrintout::OnPreparePrinting()
{
    wxDC* dc = GetDC();
    if (!dc)
        return;
    int w = 0, h = 0;
    dc->GetSize(&w, &h);
    // The same margins as in OnPrintPage, or the rows counted here would not fit the area drawn
    // there.
    Paginate(*dc, h - 2 * (h / kMarginDivisor));
}

void CGridPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = m_pages;
    *pageFrom = 1;
    *pageTo = m_pages;
}

bool CGridPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc)
        return false;
    int w = 0, h = 0;
    dc->GetSize(&w, &h);
    const int mx = w / kMarginDivisor, my = h / kMarginDivisor;
    DrawPage(*dc, page, wxRect(mx, my, w - 2 * mx, h - 2 * my));
    return true;
}

void CGridPrintout::DrawPage(wxDC& dc, int page, const wxRect& area)
{
    dc.SetFont(m_grid.GetDefaultCellFont());
    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(*wxBLACK);
    int total = 0;
    for (int col : m_columns)
        total += m_grid.GetColSize(col);
    // Columns are shrunk to fit but not stretched: 1200 wide on an area of 900 gives 0.75, so a
    // column of 200 prints 150 wide.
    const double scale = total > area.width && total > 0 ? double(area.width) / total : 1.0;
    const int line = LineHeight(dc);
    const int first = (page - 1) * m_rowsPerPage;
    const int last = std::min(m_grid.GetNumberRows(), first + m_rowsPerPage);
    // Line -1 is the title line.
    for (int r = first - 1; r < last; ++r) {
        const int y = area.y + (r - first + 1) * line;
        int x = area.x;
        for (int col : m_columns) {
            const int width = static_cast<int>(m_grid.GetColSize(col) * scale);
            const wxString text = r < first ? m_grid.GetColLabelValue(col) : m_grid.GetCellValue(r, col);
            const wxRect cell(x, y, width, line);
            dc.SetClippingRegion(cell);
            dc.DrawText(text, x + kCellPadding, y + kCellPadding);
            dc.DestroyClippingRegion();
            dc.DrawLine(x, y + line, x + width, y + line);
            x += width;
        }
    }
}

bool PrintGrid(wxGrid& grid)
{
    wxPrinter printer;
    CGridPrintout printout(grid);
    return printer.Print(&grid, &printout, true);
}
