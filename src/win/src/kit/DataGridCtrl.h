// The presentation of the data grids: the font scale and multiple-column
// sort from the settings, the row and header image lists, numeric sorting
// by a click on a header, the column auto-size with its saved state, and
// the owning property page marked modified when the user types.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <wx/imaglist.h>

#include "CString.h"
#include "kit/EasyInputGridCtrl.h"

// Bitmaps of the grids' image lists.
inline constexpr int IDB_GRID_ROW_IMAGES = 466;
inline constexpr int IDB_GRID_HEADER_IMAGES = 467;
// Images of those lists the grids use.
inline constexpr int kGridCheckImage = 2;
inline constexpr int kGridHeaderCheckImage = 1;

class CDataGridCtrl : public CEasyInputGridCtrl {
public:
    CDataGridCtrl(wxWindow* parent, wxWindowID id = wxID_ANY,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CDataGridCtrl() override;

    // Font scale (setting 319 ÷ 10, within 0.5 to 4), multiple sort
    // (setting 235) and, the first time, the image lists.
    virtual void ApplyGridSettings();
    // When the parent window is a property page: its Apply button comes on.
    void MarkParentPageModified();

    // A column at the end: title, width in pixels, header image (-1 none).
    int InsertColumnAtEnd(const CString& title, int width, int headerImage);
    void ClearGridColumns();

    double GetFontScale() const { return m_fontScale; }
    bool IsMultipleSort() const { return m_multipleSort; }
    wxImageList* GetRowImages() const { return m_rowImages.get(); }
    wxImageList* GetHeaderImages() const { return m_headerImages.get(); }

    // --- sorting
    // How two cells compare: numbers by value when both texts are numbers
    // in full, any other pair as texts (ignoring case).
    static int CompareCellTexts(const CString& a, const CString& b);
    // Sorts by the column (added to the present keys when multiple sort is
    // on and `add` is true); rows keep their order where the keys tie.
    void SortByColumn(int col, bool ascending, bool add);
    const std::vector<std::pair<int, bool>>& GetSortKeys() const { return m_sortKeys; }

    // --- columns stretched to the client width
    void SetColumnAutoSize(bool on);
    bool IsColumnAutoSize() const { return m_autoSize; }
    // Re-spreads the column widths now.
    void ApplyColumnAutoSize();
    // The grid's state under its index: column widths and "IsAutoSize".
    void SaveGridState(int index);
    // False when nothing was saved under the index.
    bool LoadGridState(int index);
    static CString GridStateSection(int index);

    // An option cell's edit begins: a grid whose columns name their options
    // rebuilds the cell's choices; the plain grid keeps them.
    virtual void RebuildOptionList(CGridItem& /*cell*/) {}

protected:
    // Row comparison of the sort: negative when a goes first.
    virtual int CompareRows(const CGridRow& a, const CGridRow& b, int col) const;
    // Rows of a grouped grid stay under their group whatever the sort's
    // direction: negative when a's group goes first, 0 within one group.
    virtual int CompareGroups(const CGridRow& /*a*/, const CGridRow& /*b*/) const { return 0; }
    void OnEditorKeyDown(int virtualKey) override;
    // Rows made afresh come in their own order: no column is sorted.
    void ForgetSort();
    void DrawColLabel(wxDC& dc, int col) override;
    // The widths columns have before auto-size spreads them.
    std::vector<int> m_baseWidths;

private:
    void OnColSort(wxGridEvent& event);
    void OnLabelClick(wxGridEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnColSized(wxGridSizeEvent& event);

    std::unique_ptr<wxImageList> m_rowImages;
    std::unique_ptr<wxImageList> m_headerImages;
    std::vector<int> m_headerImageOfCol;
    std::vector<std::pair<int, bool>> m_sortKeys; // column, ascending
    double m_fontScale = 1.2;
    bool m_multipleSort = false;
    bool m_autoSize = false;
    bool m_spreading = false;
    wxFont m_baseFont;
};
