// The tools of the data grids: the printout's pages and the field chooser
// that shows and hides columns.
#include <gtest/gtest.h>

#include <wx/checklst.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/grid.h>

#include "kit/GridFieldChooser.h"
#include "kit/GridPrintout.h"
#include "ui/UiTestSupport.h"

using uitest::Pump;

namespace {

// Gives each test a shown grid of 60 rows and 3 columns, with column B hidden from the start. The
// tests rely on these numbers: the row count decides the printed pages, and the hidden column is
// the chooser's one unchecked entry.
class GridToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Grid", wxPoint(20, 20), wxSize(400, 300));
        m_grid = new wxGrid(m_frame, wxID_ANY);
        m_grid->CreateGrid(60, 3);
        m_grid->SetColLabelValue(0, "A");
        m_grid->SetColLabelValue(1, "B");
        m_grid->SetColLabelValue(2, "C");
        for (int r = 0; r < 60; ++r)
            for (int c = 0; c < 3; ++c)
                m_grid->SetCellValue(r, c, wxString::Format("%d-%d", r, c));
        m_grid->HideCol(1);
        m_frame->Show();
        Pump(5);
    }
    void TearDown() override
    {
        // The grid is a child of the frame and goes with it. A top-level window is deleted later,
        // from the event loop, hence the pump.
        m_frame->Destroy();
        Pump(5);
    }
    wxFrame* m_frame = nullptr;
    wxGrid* m_grid = nullptr;
};

// The share of the band's pixels that are not white.
double InkIn(const wxImage& image, int top, int bottom)
{
    // Red alone is tested, so light greys pass as white. The band must lie within the image and
    // have bottom greater than top, because the result is divided by its area.
    long ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 200)
                ++ink;
    return double(ink) / (double(image.GetWidth()) * (bottom - top));
}

} // namespace

TEST_F(GridToolsTest, PrintoutSpreadsTheRowsOverPagesUnderTheTitles)
{
    CGridPrintout printout(*m_grid);
    wxBitmap bitmap(300, 400, 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(m_grid->GetDefaultCellFont());
    const int line = dc.GetCharHeight() + 8;
    // Ten lines a page: the titles and nine rows.
    printout.Paginate(dc, line * 10);
    // 60 rows at nine a page fill six pages (54 rows) and leave six rows for page 7.
    EXPECT_EQ(printout.GetPageCount(), 7);
    EXPECT_TRUE(printout.HasPage(7));
    EXPECT_FALSE(printout.HasPage(8));

    // The last page holds the titles and the six rows left, nothing below.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    printout.DrawPage(dc, 7, wxRect(0, 0, 300, 400));
    // The bitmap must be released from the device context before it is read as an image.
    dc.SelectObject(wxNullBitmap);
    const wxImage page = bitmap.ConvertToImage();
    EXPECT_GT(InkIn(page, 0, line), 0.0);
    EXPECT_GT(InkIn(page, 6 * line, 7 * line), 0.0);
    EXPECT_EQ(InkIn(page, 7 * line + 2, 400), 0.0);
}

TEST_F(GridToolsTest, FieldChooserShowsAndHidesColumns)
{
    auto* chooser = new CGridFieldChooser(*m_grid);
    chooser->Show();
    Pump(5);
    wxCheckListBox& list = chooser->GetList();
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetString(2), "C");
    EXPECT_TRUE(list.IsChecked(0));
    EXPECT_FALSE(list.IsChecked(1));
    // Check() sends no event of its own, so the one a user's click would cause is sent by hand.
    auto toggle = [&list](int item, bool on) {
        list.Check(item, on);
        wxCommandEvent event(wxEVT_CHECKLISTBOX, list.GetId());
        event.SetInt(item);
        event.SetEventObject(&list);
        list.GetEventHandler()->ProcessEvent(event);
    };
    toggle(1, true);
    EXPECT_TRUE(m_grid->IsColShown(1));
    toggle(0, false);
    EXPECT_FALSE(m_grid->IsColShown(0));
    chooser->Destroy();
}
