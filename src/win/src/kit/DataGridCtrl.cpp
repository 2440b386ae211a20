/*
 * A grid that sorts its rows by clicked columns, scales its fonts, spreads its columns over the
 * client width and keeps their widths in the profile. m_baseWidths holds the unstretched widths:
 * spreading starts from them, and they are what is saved and loaded. That array and
 * m_headerImageOfCol run parallel to the columns, so columns should be added and cleared through
 * the methods here. ApplyGridSettings has to run before header pictures can appear, since it makes
 * the image lists. A label click updates m_sortKeys, and SortByColumn reorders the rows by them.
 */
#include "kit/DataGridCtrl.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>

#include "Profile.h"
#include "foundation/CLocaleScope.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/BitmapResources.h"
#include "kit/PropertySheet.h"

namespace {

constexpr int kRowImageCount = 25;
constexpr int kHeaderImageCount = 2;

// A strip of images on magenta with a check mark at one of them, for when
// no picture of that number is registered.
wxBitmap MakeCheckStrip(int width, int height, int count, int checkAt)
{
    wxBitmap strip(width * count, height, 24);
    {
        // The DC must be gone before the strip is used, as a bitmap still selected into a DC can't
        // be relied on elsewhere; hence the inner block.
        wxMemoryDC dc(strip);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        dc.SetPen(wxPen(wxColour(0, 0, 0), 2));
        const int x = checkAt * width;
        // For a 16 by 16 image the tick runs from (3, 8) through (6, 12) to (12, 4), counted from
        // that image's left edge.
        const wxPoint tick[] = {{x + width / 5, height / 2},
                                {x + width * 2 / 5, height * 3 / 4},
                                {x + width * 4 / 5, height / 4}};
        dc.DrawLines(3, tick);
    }
    return strip;
}

std::unique_ptr<wxImageList> MakeImageList(int resource, int width, int height, int count,
                                           int checkAt)
{
    RegisterBitmapResourceMaker(resource, [=] { return MakeCheckStrip(width, height, count, checkAt); });
    const wxBitmap strip = GetBitmapResource(resource);
    auto list = std::make_unique<wxImageList>(width, height, true, count);
    if (strip.IsOk())
        list->Add(strip, wxColour(255, 0, 255));
    return list;
}

// The number a text holds in full (blanks may follow); false for any other text.
bool ParseWholeNumber(const CString& text, double& value)
{
    const char* s = text.c_str();
    if (!*s)
        return false;
    CLocaleScope cLocale;
    char* end = nullptr;
    errno = 0;
    // Tried as a long first. "12.5" stops at the point, and a number too big for a long sets
    // errno; both go on to strtod below. "12kg" fails both ways.
    const long asLong = std::strtol(s, &end, 10);
    auto onlyBlanks = [](const char* p) {
        while (*p == ' ' || *p == '\t')
            ++p;
        return *p == '\0';
    };
    if (end != s && onlyBlanks(end) && errno == 0) {
        value = static_cast<double>(asLong);
        return true;
    }
    end = nullptr;
    const double asDouble = std::strtod(s, &end);
    if (end != s && onlyBlanks(end)) {
        value = asDouble;
        return true;
    }
    return false;
}

} // namespace

CDataGridCtrl::CDataGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : CEasyInputGridCtrl(parent, id, pos, size), m_baseFont(GetDefaultCellFont())
{
    Bind(wxEVT_GRID_COL_SORT, &CDataGridCtrl::OnColSort, this);
    Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &CDataGridCtrl::OnLabelClick, this);
    Bind(wxEVT_SIZE, &CDataGridCtrl::OnSize, this);
    Bind(wxEVT_GRID_COL_SIZE, &CDataGridCtrl::OnColSized, this);
}

CDataGridCtrl::~CDataGridCtrl() = default;

void CDataGridCtrl::ApplyGridSettings()
{
    // The setting is in tenths: 15 gives 1.5, and 0 is raised to 0.5.
    m_fontScale = std::clamp(GetSettingInt(SettingNo::DataGridFontScale) / 10.0, 0.5, 4.0);
    m_multipleSort = GetSettings()[SettingNo::EnableMultipleSort].value == "1";
    // Scaled from the font kept at construction, not from the current one, so repeated calls don't
    // compound.
    wxFont font = m_baseFont;
    font.SetFractionalPointSize(m_baseFont.GetFractionalPointSize() * m_fontScale);
    SetDefaultCellFont(font);
    SetLabelFont(font.Bold());
    {
        wxClientDC dc(this);
        dc.SetFont(font);
        SetDefaultRowSize(dc.GetCharHeight() + 8, true);
        SetColLabelSize(dc.GetCharHeight() + 8);
    }
    SetRowLabelSize(0);
    EnableDragGridSize(false);
    SetCellHighlightPenWidth(1);
    // Made once, at fixed sizes that don't follow the font scale.
    if (!m_rowImages) {
        m_rowImages = MakeImageList(IDB_GRID_ROW_IMAGES, 16, 16, kRowImageCount, kGridCheckImage);
        m_headerImages =
            MakeImageList(IDB_GRID_HEADER_IMAGES, 12, 12, kHeaderImageCount, kGridHeaderCheckImage);
    }
}

void CDataGridCtrl::MarkParentPageModified()
{
    if (auto* page = dynamic_cast<CPropertyPage*>(GetParent()))
        page->SetModified(true);
}

void CDataGridCtrl::OnEditorKeyDown(int vk)
{
    // Typing marks the page, and so do the arrow and paging keys, which share that range.
    if (vk == 8 || (vk >= 32 && vk <= 255))
        MarkParentPageModified();
}

int CDataGridCtrl::InsertColumnAtEnd(const CString& title, int width, int headerImage)
{
    AppendCols(1);
    const int col = GetNumberCols() - 1;
    // A column with a picture gets an empty label, so that no text lies beneath the picture.
    GetItems().SetColumnLabel(col, headerImage >= 0 ? CString() : title);
    SetColSize(col, width);
    m_headerImageOfCol.resize(col + 1, -1);
    m_headerImageOfCol[col] = headerImage;
    m_baseWidths.resize(col + 1, width);
    m_baseWidths[col] = width;
    return col;
}

void CDataGridCtrl::ClearGridColumns()
{
    if (GetNumberCols() > 0)
        DeleteCols(0, GetNumberCols());
    m_headerImageOfCol.clear();
    m_baseWidths.clear();
    // Sort keys are column numbers and would point at unrelated columns once new ones are added.
    ForgetSort();
}

void CDataGridCtrl::ForgetSort()
{
    m_sortKeys.clear();
    UnsetSortingColumn();
}

void CDataGridCtrl::DrawColLabel(wxDC& dc, int col)
{
    wxGrid::DrawColLabel(dc, col);
    if (IsSortingBy(col)) {
        // The drawn header shows no order of its own: a small arrow at the right.
        const int x = GetColLeft(col) + GetColWidth(col) - 10, y = GetColLabelSize() / 2;
        const bool up = IsSortOrderAscending();
        // With x 90 and y 12, ascending gives (86, 14), (94, 14) and the tip (90, 9), which points
        // up.
        const wxPoint arrow[] = {{x - 4, up ? y + 2 : y - 2}, {x + 4, up ? y + 2 : y - 2},
                                 {x, up ? y - 3 : y + 3}};
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(GetLabelTextColour()));
        dc.DrawPolygon(3, arrow);
    }
    const int image = col < static_cast<int>(m_headerImageOfCol.size()) ? m_headerImageOfCol[col] : -1;
    if (image < 0 || !m_headerImages)
        return;
    int w = 0, h = 0;
    m_headerImages->GetSize(image, w, h);
    const int x = GetColLeft(col) + (GetColWidth(col) - w) / 2;
    const int y = (GetColLabelSize() - h) / 2;
    m_headerImages->Draw(image, dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
}

// Two numbers compare by value, so "9" comes before "10"; if either text isn't a number, both
// compare as text without regard to case.
int CDataGridCtrl::CompareCellTexts(const CString& a, const CString& b)
{
    double x = 0, y = 0;
    if (ParseWholeNumber(a, x) && ParseWholeNumber(b, y))
        return x < y ? -1 : (x > y ? 1 : 0);
    return a.CompareNoCase(b);
}

// A row too short for the column, or with a null cell there, counts as having an empty text.
int CDataGridCtrl::CompareRows(const CGridRow& a, const CGridRow& b, int col) const
{
    const auto text = [col](const CGridRow& r) {
        return col >= 0 && col < static_cast<int>(r.cells.size()) && r.cells[col]
                   ? r.cells[col]->GetText()
                   : CString();
    };
    return CompareCellTexts(text(a), text(b));
}

void CDataGridCtrl::SortByColumn(int col, bool ascending, bool add)
{
    if (col < 0 || col >= GetNumberCols())
        return;
    if (!(add && m_multipleSort))
        m_sortKeys.clear();
    auto same = std::find_if(m_sortKeys.begin(), m_sortKeys.end(),
                             [col](const std::pair<int, bool>& k) { return k.first == col; });
    // A column that is a key already keeps its rank and only takes the new direction, so no column
    // occurs twice.
    if (same != m_sortKeys.end())
        same->second = ascending;
    else
        m_sortKeys.emplace_back(col, ascending);
    // Closing the editor stores its text in the cell being edited; after the sort another row
    // could stand in that place.
    if (IsCellEditControlEnabled())
        DisableCellEditControl();
    const int cursorRow = GetGridCursorRow();
    // Held by pointer because the row's number may change in the sort; its index afterwards tells
    // where the cursor has to go.
    const CGridRow* kept = GetItems().GetRow(cursorRow);
    GetItems().SortRows([this](const CGridRow& a, const CGridRow& b) {
        // Groups come first and ignore the direction. With keys (2, up) and (0, down), rows equal
        // in column 2 are ordered by column 0 with the sign turned.
        if (const int g = CompareGroups(a, b))
            return g;
        for (const auto& [c, up] : m_sortKeys)
            if (const int d = CompareRows(a, b, c))
                return up ? d : -d;
        return 0;
    });
    if (kept && cursorRow >= 0)
        SetGridCursor(kept->index, std::max(0, GetGridCursorCol()));
    // The grid marks one sorting column, so the leading key gets the arrow. The list holds at
    // least the key set above, so front is valid.
    SetSortingColumn(m_sortKeys.front().first, m_sortKeys.front().second);
    ForceRefresh();
}

void CDataGridCtrl::OnLabelClick(wxGridEvent& event)
{
    // A click on a column's label sorts by it (Shift or Ctrl: as a further key).
    const int col = event.GetCol();
    if (col < 0 || event.GetRow() >= 0) {
        event.Skip();
        return;
    }
    // The column with the arrow turns round; any other starts ascending.
    const bool ascending = IsSortingBy(col) ? !IsSortOrderAscending() : true;
    SortByColumn(col, ascending, event.ControlDown() || event.ShiftDown());
}

void CDataGridCtrl::OnColSort(wxGridEvent& event)
{
    // The press on the label has sorted already; the toolkit's own request
    // that follows the release would turn the order round again.
    event.Veto();
}

void CDataGridCtrl::SetColumnAutoSize(bool on)
{
    m_autoSize = on;
    if (on) {
        ApplyColumnAutoSize();
    } else {
        BeginBatch();
        for (int c = 0; c < GetNumberCols() && c < static_cast<int>(m_baseWidths.size()); ++c)
            if (IsColShown(c))
                SetColSize(c, m_baseWidths[c]);
        EndBatch();
    }
}

void CDataGridCtrl::ApplyColumnAutoSize()
{
    if (!m_autoSize || GetNumberCols() == 0)
        return;
    const int client = GetClientSize().x - GetRowLabelSize();
    // Hidden columns neither count towards the total nor change their width.
    int total = 0;
    for (int c = 0; c < GetNumberCols() && c < static_cast<int>(m_baseWidths.size()); ++c)
        if (IsColShown(c))
            total += std::max(1, m_baseWidths[c]);
    if (client <= 0 || total <= 0)
        return;
    // Keeps OnColSized from taking stretched widths for base widths while this runs.
    m_spreading = true;
    BeginBatch();
    int used = 0, last = -1;
    for (int c = 0; c < GetNumberCols() && c < static_cast<int>(m_baseWidths.size()); ++c) {
        if (!IsColShown(c))
            continue;
        // Base widths 100, 50 and 50 in a client width of 301 give 150, 75 and 75; the missing
        // pixel then makes the last column 76.
        const int w = std::max(1, m_baseWidths[c]) * client / total;
        SetColSize(c, w);
        used += w;
        last = c;
    }
    // Rounding leaves a few pixels: the last column takes them.
    if (last >= 0)
        SetColSize(last, GetColSize(last) + client - used);
    EndBatch();
    m_spreading = false;
}

void CDataGridCtrl::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Deferred so that the grid's own handling of the size event is done first.
    // ApplyColumnAutoSize tests the flag again, as it may have been turned off by then.
    if (m_autoSize)
        CallAfter([this] { ApplyColumnAutoSize(); });
}

void CDataGridCtrl::OnColSized(wxGridSizeEvent& event)
{
    event.Skip();
    const int col = event.GetRowOrCol();
    if (m_spreading || col < 0 || col >= static_cast<int>(m_baseWidths.size()))
        return;
    // A dragged width becomes the base width, so it is saved and decides the column's share in the
    // next spread.
    m_baseWidths[col] = GetColSize(col);
}

CString CDataGridCtrl::GridStateSection(int index)
{
    CString section;
    section.Format("Toolbar Settings 5\\DataGrid-%d", index);
    return section;
}

void CDataGridCtrl::SaveGridState(int index)
{
    const CString section = GridStateSection(index);
    CString widths;
    for (int w : m_baseWidths)
        widths += (widths.IsEmpty() ? "" : ",") + IntToStr(w);
    ProfileStore::Batch batch;
    WriteProfileString(section, "Widths", widths);
    WriteProfileInt(section, "IsAutoSize", m_autoSize ? 1 : 0);
}

bool CDataGridCtrl::LoadGridState(int index)
{
    const CString section = GridStateSection(index);
    // SaveGridState writes this entry each time, so its absence means nothing was saved, and the
    // grid stays as it is.
    if (!ProfileHasEntry(section, "IsAutoSize"))
        return false;
    const CString widths = GetProfileString(section, "Widths", "");
    int pos = 0, col = 0;
    for (CString w = widths.Tokenize(",", pos); !w.IsEmpty() && col < GetNumberCols();
         w = widths.Tokenize(",", pos), ++col) {
        const int width = StrToInt(w);
        // A bad width skips its column but still counts it: "100,0,80" leaves column 1 alone and
        // gives 80 to column 2.
        if (width <= 0 || col >= static_cast<int>(m_baseWidths.size()))
            continue;
        m_baseWidths[col] = width;
        if (IsColShown(col))
            SetColSize(col, width);
    }
    // Comes last, because it works from the base widths just loaded, whether it spreads them or
    // applies them as they are.
    SetColumnAutoSize(GetProfileInt(section, "IsAutoSize", 0) != 0);
    return true;
}
