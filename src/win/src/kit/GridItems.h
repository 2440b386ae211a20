// The cells of the program's data grids. wxGrid keeps its cells as values
// of a table; these grids keep one cell object per cell instead, so that a
// cell can carry its own value kind, editability, image, option list and
// drawing. CGridItem is the plain cell; the subclasses are the text,
// multi-line, colour and callback-image cells of the operations grids.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/event.h>
#include <wx/gdicmn.h>

#include "CString.h"
#include "foundation/ManagedObj.h"

class wxBitmap;
class wxDC;
class wxGrid;
class CGridItemTable;
struct CGridRow;

// A cell's value; None until one is given (not even an empty text).
enum class GridValueKind { None, Text, Integer, Boolean, Colour };

// Vertical alignments of text cells.
enum : int { GRID_VALIGN_TOP = 1, GRID_VALIGN_CENTRE = 2, GRID_VALIGN_BOTTOM = 4 };

class CGridItem {
public:
    CGridItem() = default;
    CGridItem(const CGridItem&) = delete;
    CGridItem& operator=(const CGridItem&) = delete;
    virtual ~CGridItem() = default;

    GridValueKind GetValueKind() const { return m_kind; }
    bool HasValue() const { return m_kind != GridValueKind::None; }
    // The value as text: integers in decimal, booleans "Y" or "N", colours
    // in decimal; no value gives an empty text.
    CString GetText() const;
    void SetText(const CString& text);
    void SetInteger(int value);
    void SetBool(bool value);
    void SetColourValue(uint32_t colour);
    int GetInteger() const { return m_number; }
    uint32_t GetColourValue() const { return static_cast<uint32_t>(m_number); }

    bool IsEditable() const { return m_editable; }
    void SetEditable(bool editable) { m_editable = editable; }
    // Index in the grid's row image list; -1 for none.
    int GetImage() const { return m_image; }
    void SetImage(int image) { m_image = image; }

    // Choices of an option cell, in the order given.
    bool IsOptionCell() const { return m_optionCell; }
    void SetOptionCell(bool on) { m_optionCell = on; }
    const std::vector<CString>& GetOptions() const { return m_options; }
    void SetOptions(std::vector<CString> options) { m_options = std::move(options); }

    // Where the cell sits; set by the table that holds it.
    wxGrid* GetGrid() const { return m_grid; }
    CGridRow* GetRow() const { return m_row; }
    // -1 when the cell is in no row.
    int GetRowIndex() const;
    int GetColumn() const { return m_column; }

    // --- hooks of the grid
    // In-place editing is about to start on the cell.
    virtual void OnBeginEdit() {}
    // In-place editing of the cell has ended (the value is stored).
    virtual void OnEndEdit() {}
    // A value was picked from the cell's drop-down list.
    virtual void OnOptionPicked() {}
    // Draws the cell's content over its background.
    virtual void Draw(wxDC& dc, const wxRect& rect, bool selected);
    virtual wxSize GetBestSize(wxDC& dc) const;
    // Multi-line cells edit with a wrapping editor.
    virtual bool IsMultiLine() const { return false; }
    // A first cell that spans its row covers the row's other cells.
    virtual bool SpansRow() const { return false; }

protected:
    // The text, aligned as the cell asks, within the rectangle.
    void DrawTextValue(wxDC& dc, const wxRect& rect, int verticalAlign) const;

private:
    friend class CGridItemTable;
    GridValueKind m_kind = GridValueKind::None;
    CString m_text;
    int m_number = 0;
    bool m_editable = true;
    bool m_optionCell = false;
    int m_image = -1;
    std::vector<CString> m_options;
    wxGrid* m_grid = nullptr;
    CGridRow* m_row = nullptr;
    int m_column = -1;
};

// Private message 0x823D: a cell's editing has ended; the event's client
// data is the cell.
inline constexpr int WM_GRID_CELL_EDITED = 0x823D;
wxDECLARE_EVENT(VM_EVT_GRID_CELL_EDITED, wxCommandEvent);

class CVertTextGridItem : public CGridItem {
public:
    CVertTextGridItem(const CString& text, int verticalAlign);
    int GetVerticalAlign() const { return m_align; }

    // Option columns rebuild their choices before the editor opens.
    void OnBeginEdit() override;
    // Tells the grid (message 0x823D).
    void OnEndEdit() override;
    // The owning page is modified; editing ends at once.
    void OnOptionPicked() override;
    void Draw(wxDC& dc, const wxRect& rect, bool selected) override;

private:
    int m_align;
};

// Word-wrapped text inside the cell shrunk by a pixel on each side.
class CMultiLineTextItem : public CVertTextGridItem {
public:
    using CVertTextGridItem::CVertTextGridItem;
    void Draw(wxDC& dc, const wxRect& rect, bool selected) override;
    wxSize GetBestSize(wxDC& dc) const override;
    bool IsMultiLine() const override { return true; }
};

// A swatch of the cell's colour; 0 draws nothing.
class CColorItem : public CGridItem {
public:
    explicit CColorItem(uint32_t colour);
    void Draw(wxDC& dc, const wxRect& rect, bool selected) override;
    // The swatch: 30 by 20, centred across, its top 5 pixels above the centre.
    static wxRect SwatchRect(const wxRect& cell);
};

// A cell drawn by a function with the row id as its user word; never edited.
class CCallbackImageGridItem : public CGridItem {
public:
    CCallbackImageGridItem(int userWord, CellDrawFunction draw);
    int GetUserWord() const { return m_userWord; }
    void SetUserWord(int word) { m_userWord = word; }
    // The number of the model object the cell pictures (0: none), kept
    // with the cell when it is filled.
    int GetObjectNumber() const { return m_objectNumber; }
    void SetObjectNumber(int number) { m_objectNumber = number; }
    // The picture the draw function made for the cell, kept until the cell
    // is filled again, so that a paint looks nothing up; null for none.
    const wxBitmap* GetPicture() const { return m_picture.get(); }
    wxSize GetPictureSize() const { return m_pictureSize; }
    void SetPicture(std::shared_ptr<const wxBitmap> picture, const wxSize& size)
    {
        m_picture = std::move(picture);
        m_pictureSize = size;
    }
    void ForgetPicture() { m_picture.reset(); }
    void Draw(wxDC& dc, const wxRect& rect, bool selected) override;

private:
    int m_userWord;
    int m_objectNumber = 0;
    std::shared_ptr<const wxBitmap> m_picture;
    wxSize m_pictureSize;
    CellDrawFunction m_draw;
};
