// Row functions over report-view list controls and check-list boxes, and
// the browse history.
#include <gtest/gtest.h>

#include <functional>

#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/panel.h>

#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "kit/BrowseStack.h"
#include "kit/ListCtrlUtils.h"
#include "kit/ScreenPixel.h"
#include "kit/StyledCheckListBox.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

using Texts = std::vector<CString>;
using uitest::Pump;

namespace {

// List() and Box() find the controls by these ids through the frame, so the two must differ.
constexpr int kListId = 1365;
constexpr int kBoxId = 1366;

// A frame holding a three-column multiple-selection list and a check-list box.
class ListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Lists", wxPoint(20, 20), wxSize(420, 320));
        m_panel = new wxPanel(m_frame);
        // Without wxLC_SINGLE_SEL a report list allows several selected rows, which the selection
        // tests need.
        m_list = new wxListCtrl(m_panel, kListId, wxPoint(0, 0), wxSize(400, 150), wxLC_REPORT);
        for (const char* title : {"Name", "Kind", "Note"})
            m_list->AppendColumn(title, wxLIST_FORMAT_LEFT, 80);
        // In this plain check-list box the "$" has no effect: the entry can be checked like the
        // others. CStyledCheckListBox, tested further down, treats it as a heading.
        const wxString entries[] = {"$Heading", "alpha", "beta", "gamma"};
        m_box = new wxCheckListBox(m_panel, kBoxId, wxPoint(0, 160), wxSize(200, 120), 4, entries,
                                   wxLB_EXTENDED);
        // The frame has to be shown, because the selection helpers report nothing for a list that
        // isn't visible.
        m_frame->Show();
        Pump(5);
    }
    void TearDown() override
    {
        // Takes the panel and both controls with it, so none of the pointers may be used
        // afterwards.
        m_frame->Destroy();
        Pump(5);
    }

    wxListCtrl* List() { return dynamic_cast<wxListCtrl*>(m_frame->FindWindow(kListId)); }
    wxCheckListBox* Box() { return dynamic_cast<wxCheckListBox*>(m_frame->FindWindow(kBoxId)); }
    // Appends rows "row0", "row1" and so on. On an empty list row i carries the data 100 + i, so a
    // test can tell an item's data from its index.
    void Fill(int rows)
    {
        for (int i = 0; i < rows; ++i)
            AddListRow(List(), {"row" + IntToStr(i), "k", "n"}, 100 + i);
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    wxListCtrl* m_list = nullptr;
    wxCheckListBox* m_box = nullptr;
};

} // namespace

TEST_F(ListFixture, RowsAreAddedWithTextsDataAndPlaceholders)
{
    wxListCtrl* list = List();
    Fill(4);
    // -1 stands for the row's own index; texts past the columns are dropped.
    EXPECT_EQ(AddListRow(list, {"five", "k5", "n5", "extra", "more"}, -1), 4);
    EXPECT_EQ(list->GetItemData(4), 4u);
    EXPECT_EQ(GetListRowTexts(list, 4), (Texts{"five", "k5", "n5"}));

    // The odd start value shows that the helper writes the data in both cases: 101 for row 1, and
    // 0 for row 9, which doesn't exist.
    int data = -7;
    EXPECT_EQ(GetListItemText(list, 1, 2, &data), "n");
    EXPECT_EQ(data, 101);
    EXPECT_EQ(GetListItemText(list, 9, 0, &data), "");
    EXPECT_EQ(data, 0);
    EXPECT_EQ(GetListItemText(list, 1, 5), "");

    // Inserting past the end lands at the end; data -1 is the index given.
    EXPECT_EQ(InsertListRow(list, 99, {"last"}), 5);
    EXPECT_EQ(list->GetItemData(5), 5u);
    EXPECT_EQ(InsertListRow(list, 0, {"first", "f"}, 42), 0);
    EXPECT_EQ(GetListRowTexts(list, 0), (Texts{"first", "f", ""}));
    EXPECT_EQ(FindListItemByData(list, 42), 0);
    // Data 103 was given to row 3; the row just inserted at the top moved it to 4.
    EXPECT_EQ(FindListItemByData(list, 103), 4);
    EXPECT_EQ(FindListItemByData(list, -5), -1);

    // "DUM" leaves a column as it is: empty on a new row, kept on an old one.
    const int row = AddListRowColumns(list, "cols", "c1", "dum", "c3");
    EXPECT_EQ(GetListRowTexts(list, row), (Texts{"cols", "c1", ""}));
    SetListRowColumns(list, row, "cols2", "d1", "c2");
    SetListRowColumns(list, row, "cols3", "e1", "DUM");
    EXPECT_EQ(GetListRowTexts(list, row), (Texts{"cols3", "e1", "c2"}));

    // Row 1 is the former "row0" with data 100. Passing -1 replaces that data with the row's own
    // index, 1.
    SetListRowTexts(list, 1, {"again", "a1", "a2"}, -1);
    EXPECT_EQ(GetListRowTexts(list, 1), (Texts{"again", "a1", "a2"}));
    EXPECT_EQ(list->GetItemData(1), 1u);
    SetListRowTexts(list, 50, {"nowhere"}); // no such row: nothing happens

    // Eight rows by now, so -1, 8 and 11 are all outside the list and must delete nothing.
    const int count = list->GetItemCount();
    for (int index : {-1, count, count + 3})
        DeleteListItem(list, index);
    EXPECT_EQ(list->GetItemCount(), count);
    // Removes "first", which moves "again" up to row 0.
    DeleteListItem(list, 0);
    EXPECT_EQ(list->GetItemCount(), count - 1);
    EXPECT_EQ(GetListItemText(list, 0, 0), "again");

    // Long texts are cut to 255 characters, never inside a character.
    wxString longText;
    // Each of these characters takes two bytes in UTF-8. A cut at 255 bytes would split one in
    // half; the expected result is 255 whole characters, or 510 bytes.
    for (int i = 0; i < 300; ++i)
        longText += wxString::FromUTF8("\xc3\xa9");
    list->SetItem(0, 1, longText);
    const CString cut = GetListItemText(list, 0, 1);
    EXPECT_EQ(wxString::FromUTF8(cut.c_str()).length(), 255u);

    TextTable table;
    // Returns the number of rows copied; a table row holds the same texts as GetListRowTexts gives
    // for that list row.
    EXPECT_EQ(ListToTextTable(table, list), list->GetItemCount());
    EXPECT_EQ(table.GetRow(1), GetListRowTexts(list, 1));
    EXPECT_EQ(GetListColumnCount(list), 3);
    // One width is changed so that the result shows the columns in order; the others keep the 80
    // from the fixture.
    list->SetColumnWidth(1, 120);
    EXPECT_EQ(GetListColumnWidths(list), (std::vector<int>{80, 120, 80}));
}

TEST_F(ListFixture, SelectionFollowsVisibilityAndIndexChecks)
{
    wxListCtrl* list = List();
    EXPECT_FALSE(ListHasItems(list));
    Fill(30);
    EXPECT_TRUE(ListHasItems(list));
    EXPECT_FALSE(ListHasSelection(list));
    EXPECT_EQ(GetFirstSelectedListItem(list), -1);

    int selectedEvents = 0;
    list->Bind(wxEVT_LIST_ITEM_SELECTED, [&](wxListEvent&) { ++selectedEvents; });
    // With 30 rows the last index is 29, so these lie just outside on both sides.
    for (int index : {-1, 30, 31})
        SelectListItem(list, index);
    EXPECT_TRUE(GetSelectedListItems(list).empty());

    SelectListItem(list, 25);
    SelectListItem(list, 3);
    // Row 25 was selected first, yet the result comes in row order. The second selection adds to
    // the first instead of replacing it.
    EXPECT_EQ(GetSelectedListItems(list), (std::vector<int>{3, 25}));
    EXPECT_EQ(GetSelectedListTexts(list, 0), (Texts{"row3", "row25"}));
    EXPECT_EQ(GetFirstSelectedListItem(list), 3);
    // One event for each row selected; the three indexes outside the list sent none.
    EXPECT_EQ(selectedEvents, 2);

    // The whole text must match, with case ignored: "ROW7" finds "row7" but not "row17" or
    // "row27", and "row", a mere beginning of every text, finds nothing.
    SelectListItemByText(list, "ROW7");
    SelectListItemByText(list, "row");
    EXPECT_EQ(GetSelectedListItems(list), (std::vector<int>{3, 7, 25}));

    // A disabled or hidden list (or one inside a hidden panel) has none.
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    // Each function brings its condition about when given true and takes it back when given false,
    // so the cases don't affect one another.
    const Case cases[] = {
        {"disabled", [&](bool on) { list->Enable(!on); }},
        {"hidden", [&](bool on) { list->Show(!on); }},
        {"panel hidden", [&](bool on) { m_panel->Show(!on); }},
    };
    for (const Case& c : cases) {
        c.set(true);
        EXPECT_TRUE(GetSelectedListItems(list).empty()) << c.what;
        EXPECT_FALSE(ListHasSelection(list)) << c.what;
        c.set(false);
        // The three rows are back once the list is usable again: the selection was left out of the
        // answer, not cleared.
        EXPECT_EQ(GetSelectedListItems(list).size(), 3u) << c.what;
    }

    ClearListSelection(list);
    EXPECT_FALSE(ListHasSelection(list));
    // Returns the number of rows selected.
    EXPECT_EQ(SelectAllListItems(list), 30);
    EXPECT_EQ(GetSelectedListItems(list).size(), 30u);
}

TEST_F(ListFixture, ListCheckBoxesCopyToTheSelection)
{
    wxListCtrl* list = List();
    // The call returns false where the list control can't show check boxes, and the rest of the
    // test would then mean nothing.
    ASSERT_TRUE(list->EnableCheckBoxes());
    Fill(5);
    list->CheckItem(1, true);
    list->CheckItem(4, true);
    EXPECT_EQ(GetCheckedListItems(list), (std::vector<int>{1, 4}));
    SelectListItem(list, 0);
    SelectListItem(list, 2);
    // Row 1 is the source and is checked, so the selected rows 0 and 2 become checked. Row 4 is
    // neither source nor selected and keeps its check.
    CopyCheckToSelected(list, 1);
    EXPECT_EQ(GetCheckedListItems(list), (std::vector<int>{0, 1, 2, 4}));
    // Row 3 is unchecked, so the same two rows lose their checks again; an unchecked source copies
    // its state too.
    CopyCheckToSelected(list, 3);
    EXPECT_EQ(GetCheckedListItems(list), (std::vector<int>{1, 4}));
}

TEST_F(ListFixture, CheckListBoxEntries)
{
    wxCheckListBox* box = Box();
    // Bits 1 and 3 check "alpha" and "gamma"; bits 4 and 5 have no entry and are ignored.
    SetBoxChecksFromBits(box, {false, true, false, true, true, true}); // longer than the box
    Texts checked;
    GetCheckedBoxTexts(box, checked);
    EXPECT_EQ(checked, (Texts{"alpha", "gamma"}));

    // The vector's size sets how many entries are read: two bits give "$Heading" and "alpha", and
    // the vector doesn't grow to four. Starting with true shows that the first bit is really
    // overwritten.
    std::vector<bool> bits(2, true);
    GetBoxChecksAsBits(box, bits);
    EXPECT_EQ(bits, (std::vector<bool>{false, true}));

    // The list replaces the old checks instead of adding to them: "alpha" and "gamma" lose theirs.
    // Case counts here, unlike in SelectListItemByText, so "GAMMA" doesn't match "gamma".
    CheckBoxEntriesByText(box, {"beta", "GAMMA", "$Heading"});
    checked.clear();
    GetCheckedBoxTexts(box, checked);
    EXPECT_EQ(checked, (Texts{"$Heading", "beta"}));

    // In a multiple-selection box SetSelection adds to the selection, so entries 2 and 3 are both
    // selected afterwards.
    box->SetSelection(3);
    box->SetSelection(2);
    // The entry already present shows that the helper appends to the vector without clearing it.
    // The texts follow in box order, not in the order of selection.
    Texts selected{"kept"};
    GetSelectedBoxTexts(box, selected);
    EXPECT_EQ(selected, (Texts{"kept", "beta", "gamma"}));
    // Clears the check of "beta"; "gamma" had none. "$Heading" isn't selected and so stays
    // checked.
    CheckSelectedBoxEntries(box, false);
    checked.clear();
    GetCheckedBoxTexts(box, checked);
    EXPECT_EQ(checked, (Texts{"$Heading"}));
}

namespace {

// Compares exactly, without tolerance, so the blended pixels at the edges of smoothed text don't
// count. The point must lie inside the image.
bool Is(const wxImage& image, const wxPoint& at, const wxColour& colour)
{
    return image.GetRed(at.x, at.y) == colour.Red() && image.GetGreen(at.x, at.y) == colour.Green() &&
           image.GetBlue(at.x, at.y) == colour.Blue();
}

// How many pixels of the row are drawn in the colour, and the mean column
// of those away from the row's edge.
std::pair<int, double> ColourInRow(const wxImage& image, const wxRect& row, const wxColour& colour)
{
    int count = 0;
    double columns = 0;
    // GetBottom() and GetRight() are the last pixels inside the rectangle, so stopping before them
    // skips the one-pixel frame: a row with y 0 and height 20 is read from 1 to 18.
    for (int y = row.y + 1; y < row.GetBottom(); ++y)
        for (int x = row.x + 1; x < row.GetRight(); ++x)
            if (Is(image, {x, y}, colour)) {
                ++count;
                columns += x;
            }
    // With no matching pixel the mean is given as 0, which avoids dividing by zero.
    return {count, count ? columns / count : 0.0};
}

} // namespace

// Entries beginning with "$" are green bars with their text centred and no
// check box; they take no check from a click, Space, or the helpers, while
// the other rows check as a check list does.
TEST(StyledCheckListBox, HeadingsAreBarsThatTakeNoCheck)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Styled", wxPoint(40, 40), wxSize(260, 200));
    auto* box = new CStyledCheckListBox(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLB_MULTIPLE);
    for (const char* text : {"$Freight", "boxcar", "$Passenger", "coach"})
        box->Append(text);
    // Collects the row number of each check event, in order; the later checks compare the whole
    // sequence.
    std::vector<int> toggled;
    box->Bind(wxEVT_CHECKLISTBOX, [&](wxCommandEvent& e) { toggled.push_back(e.GetInt()); });
    frame->Show();
    // The pictures below are taken from the screen, so the box must really be on it first.
    ASSERT_TRUE(uitest::SettleUntil([&] { return box->IsShownOnScreen(); }));

    // Repaints and lets the drawing finish before reading the screen. The picture starts at the
    // client area's origin, so rectangles from GetItemRect and CheckBoxRect can be used on it
    // unchanged.
    const auto grab = [&] {
        box->Refresh();
        uitest::Settle();
        return GrabScreenRect(wxRect(box->ClientToScreen(wxPoint(0, 0)), box->GetClientSize()));
    };
    const wxImage before = grab();
    ASSERT_TRUE(before.IsOk());
    for (unsigned n = 0; n < 4; ++n) {
        const wxRect row = box->GetItemRect(n);
        const wxRect check = box->CheckBoxRect(row);
        const wxPoint checkMiddle(check.x + check.width / 2, check.y + check.height / 2);
        const auto [fill, fillColumn] = ColourInRow(before, row, CStyledCheckListBox::HeadingFill());
        const auto [ink, inkColumn] = ColourInRow(before, row, CStyledCheckListBox::HeadingInk());
        if (box->IsHeading(n)) {
            // Framed in dark green, filled light green over the check box,
            // the text in dark green about the middle of the row.
            EXPECT_TRUE(Is(before, row.GetTopLeft(), CStyledCheckListBox::HeadingInk())) << n;
            EXPECT_TRUE(Is(before, row.GetBottomRight(), CStyledCheckListBox::HeadingInk())) << n;
            EXPECT_TRUE(Is(before, checkMiddle, CStyledCheckListBox::HeadingFill())) << n;
            // The fill must cover more than half of the row; the text and the frame take up the
            // rest.
            EXPECT_GT(fill, row.width * row.height / 2) << n;
            EXPECT_GT(ink, 10) << n;
            // The mean column of the text's pixels is a measure of its centre; 8 pixels are
            // allowed because letters don't spread their ink evenly.
            EXPECT_NEAR(inkColumn, row.x + row.width / 2.0, 8) << n;
        } else {
            // Neither heading colour may appear in an ordinary row, not even in a single pixel.
            EXPECT_EQ(fill, 0) << n;
            EXPECT_EQ(ink, 0) << n;
        }
    }

    // A press on the check box place of every row.
    for (unsigned n = 0; n < 4; ++n) {
        const wxRect check = box->CheckBoxRect(box->GetItemRect(n));
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(wxPoint(check.x + check.width / 2, check.y + check.height / 2));
        press.SetLeftDown(true);
        press.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(press);
    }
    // Rows 0 and 2 are the headings: the press neither checks them nor sends an event.
    EXPECT_EQ(toggled, (std::vector<int>{1, 3}));
    for (unsigned n = 0; n < 4; ++n)
        EXPECT_EQ(box->IsChecked(n), !box->IsHeading(n)) << n;
    // The checks show where the boxes are, and the bars stay as they were.
    const wxImage after = grab();
    for (unsigned n = 0; n < 4; ++n) {
        const wxRect check = box->CheckBoxRect(box->GetItemRect(n));
        // Pixels must differ exactly where a check was set: in rows 1 and 3, and not in the bars.
        EXPECT_EQ(uitest::DifferingPixels(before.GetSubImage(check), after.GetSubImage(check)) > 0,
                  !box->IsHeading(n))
            << n;
    }

    // Space on a heading does nothing; on a row it turns the check over.
    const auto space = [&](int current) {
        // Space acts on the current row, so the selection is moved there before the key is sent.
        box->SetSelection(current);
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_SPACE;
        key.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(key);
    };
    space(2);
    EXPECT_FALSE(box->IsChecked(2));
    // The press above had checked this row, so Space takes the check off and adds a third event;
    // the heading before it added none.
    space(3);
    EXPECT_FALSE(box->IsChecked(3));
    EXPECT_EQ(toggled, (std::vector<int>{1, 3, 3}));

    // The box itself refuses the check, so code that calls Check() directly can't mark a heading
    // either.
    box->Check(0);
    EXPECT_FALSE(box->IsChecked(0));
    // The heading is named but takes no check, while "coach" does.
    CheckBoxEntriesByText(box, {"$Freight", "coach"});
    Texts checked;
    GetCheckedBoxTexts(box, checked);
    EXPECT_EQ(checked, (Texts{"coach"}));
    // The Space presses left rows selected; without this they would be changed along with rows 0
    // and 1.
    box->DeselectAll();
    box->Select(0);
    box->Select(1);
    CheckSelectedBoxEntries(box, true);
    checked.clear();
    GetCheckedBoxTexts(box, checked);
    // Of the selected rows "boxcar" gains a check and the heading doesn't; "coach" keeps the one
    // it had.
    EXPECT_EQ(checked, (Texts{"boxcar", "coach"}));
    uitest::SaveScreenshot(grab(), "styled-check-list");
    frame->Destroy();
    Pump(5);
}

TEST(BrowseStack, RecordsVisitsAndNavigates)
{
    CBrowseStack stack;
    std::vector<BrowseContext> shown;
    // The callback changes page and item as the sheet would; none of it may
    // be recorded.
    const auto show = [&](int page, int item) {
        shown.push_back({page, item});
        // Were this push recorded during Go, it would cut off the forward history that the test
        // relies on next.
        stack.Push(page);
        stack.SetCurrentItem(item);
    };

    // On an empty stack Go doesn't call the callback, and the position stays at -1.
    stack.Go(show, true);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(stack.GetPosition(), -1);
    stack.SetCurrentItem(4); // nothing current: page 0
    EXPECT_EQ(stack.GetEntries(), (std::vector<BrowseContext>{{0, 4}}));
    stack.Clear();

    for (int page : {0, 1, 2})
        stack.Push(page);
    EXPECT_TRUE(stack.CanGoBack());
    EXPECT_FALSE(stack.CanGoForward());
    // True goes back and false goes forward. From page 2 the two steps show pages 1 and 0; an item
    // of -1 marks a visit to the page itself.
    stack.Go(show, true);
    stack.Go(show, true);
    EXPECT_EQ(shown, (std::vector<BrowseContext>{{1, -1}, {0, -1}}));
    EXPECT_FALSE(stack.CanGoBack());
    EXPECT_TRUE(stack.CanGoForward());
    stack.Go(show, true); // at the first entry: nothing
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(stack.GetPosition(), 0);

    // The position is 0, so pages 1 and 2 are dropped and page 3 follows page 0.
    stack.Push(3); // the forward history goes
    EXPECT_EQ(stack.GetEntries(), (std::vector<BrowseContext>{{0, -1}, {3, -1}}));
    EXPECT_EQ(stack.GetPosition(), 1);

    stack.Clear();
    stack.Push(2);
    stack.SetCurrentItem(5); // the page visit becomes the item's
    EXPECT_EQ(stack.GetEntries(), (std::vector<BrowseContext>{{2, 5}}));
    // The current entry already has an item, so this one gets an entry of its own, unlike item 5,
    // which filled in the bare page visit.
    stack.SetCurrentItem(6);
    stack.Record(4, 1);
    EXPECT_EQ(stack.GetEntries(), (std::vector<BrowseContext>{{2, 5}, {2, 6}, {4, 1}}));
    // One step back and one forward return to the last entry, and the count of three shows that
    // the callback's changes weren't recorded.
    stack.Go(show, true);
    stack.Go(show, false);
    EXPECT_EQ(stack.GetPosition(), 2);
    EXPECT_EQ(stack.GetEntries().size(), 3u);
    // Both calls must give the same object, since the program shares one history.
    EXPECT_EQ(&TheBrowseStack(), &TheBrowseStack());
}
