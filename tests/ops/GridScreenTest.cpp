// A managed grid on the display driven as a user drives it: a cell edited by
// typing, Enter on the last row giving a new manager row that takes what is
// typed, and a click on a header sorting numerically; the result compared
// with a stored picture. VM_WRITE_VIEW_PICTURES=<folder> writes it anew.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "GridTestSupport.h"
#include "ui/PictureCompare.h"
#include "ui/ScreenGrab.h"

namespace grid_screen_test {

using namespace gridtest;

namespace {

// Keys and clicks through the display, each given time to arrive.
class Driver {
public:
    void ClickAt(wxWindow& target, const wxPoint& client)
    {
        EXPECT_TRUE(uitest::WaitUntilPlaced(target)) << "the window never settled on the screen";
        m_sim.MouseMove(target.ClientToScreen(client));
        uitest::Settle(60);
        m_sim.MouseClick();
        uitest::Settle(120);
    }
    void Key(int key)
    {
        m_sim.Char(key);
        uitest::Settle(120);
    }
    void Type(const char* text)
    {
        m_sim.Text(text);
        uitest::Settle(150);
    }

private:
    wxUIActionSimulator m_sim;
};

} // namespace

TEST_F(GridFixture, TypingEnterAndAHeaderClickOnTheDisplay)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    TextRows rows;
    rows.AddColumn("Name", 150, 0, nullptr, CString());
    rows.AddColumn("Length", 90, 0, nullptr, CString());
    AddTextRow(rows, 1, {{"Name", "Mill"}, {"Length", "10"}});
    AddTextRow(rows, 2, {{"Name", "Depot"}, {"Length", "9"}});
    AddTextRow(rows, 3, {{"Name", "Pier"}, {"Length", "2.5"}});
    TestGrid& g = MakeGrid(&rows);
    g.SetColumnAutoSize(false);
    frame->Raise();
    uitest::Settle(200);
    Driver drive;
    auto cellCentre = [&](int row, int col) {
        const wxRect r = g.CellToRect(row, col);
        return g.CalcScrolledPosition(r.GetPosition()) + wxPoint(r.width / 2, r.height / 2);
    };

    // The first name: selected, edited with F2, replaced by typing, Enter.
    drive.ClickAt(*g.GetGridWindow(), cellCentre(0, 1));
    ASSERT_EQ(g.GetGridCursorRow(), 0);
    drive.Key(WXK_F2);
    ASSERT_TRUE(uitest::SettleUntil([&] { return g.IsCellEditControlShown(); }));
    drive.Key(WXK_END);
    for (int i = 0; i < 4; ++i)
        drive.Key(WXK_BACK);
    drive.Type("Sawmill");
    drive.Key(WXK_RETURN);
    EXPECT_EQ(rows.FindById(1)->GetField("Name"), "Sawmill");
    EXPECT_EQ(g.GetGridCursorRow(), 1) << "Enter moves down and edits there";
    EXPECT_TRUE(g.IsCellEditControlShown());

    // Enter on the last row: a new manager row, which takes the typing.
    drive.Key(WXK_RETURN);
    drive.Key(WXK_RETURN);
    ASSERT_EQ(rows.GetCount(), 4);
    ASSERT_EQ(g.GetNumberRows(), 4);
    EXPECT_EQ(g.GetGridCursorRow(), 3);
    drive.Type("Yard");
    drive.Key(WXK_TAB);
    drive.Type("7");
    drive.Key(WXK_TAB);
    EXPECT_EQ(rows.FindById(4)->GetField("Name"), "Yard");
    EXPECT_EQ(rows.FindById(4)->GetField("Length"), "7");
    if (g.IsCellEditControlEnabled())
        drive.Key(WXK_ESCAPE);

    // The Length header: numbers by value.
    const wxRect length = g.CellToRect(0, 2);
    const wxPoint header(g.CalcScrolledPosition(length.GetPosition()).x + length.width / 2,
                         g.GetColLabelSize() / 2);
    drive.ClickAt(*g.GetGridColLabelWindow(), header);
    ASSERT_TRUE(uitest::SettleUntil([&] { return g.IsSortingBy(2); }));
    const char* lengths[] = {"2.5", "7", "9", "10"};
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(Text(r, 2), lengths[r]) << r;
    g.SetGridCursor(0, 0);
    g.ClearSelection();
    frame->SetFocus();
    uitest::ComparePictureWithFixture(uitest::Shot(g), "grid_edited_sorted");
}

} // namespace grid_screen_test
