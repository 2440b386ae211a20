// The colour picker control of the colour chooser in its five kinds, and
// the RGB/HLS conversions it works in (hue, luminance and saturation all
// in 0..1).
#pragma once

#include <vector>

#include <wx/event.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "Geometry.h"

struct Hls {
    double h = 0;
    double l = 0;
    double s = 0;
};
Hls ColorToHls(COLORREF color);
COLORREF HlsToColor(double h, double l, double s);
inline COLORREF HlsToColor(const Hls& v)
{
    return HlsToColor(v.h, v.l, v.s);
}

// A unit value as a byte: the integer part of x * 255 + 0.5, at most 255.
int UnitToByte(double x);
// A byte as a unit value: (b + 0.5) / 255, at most 1.
double ByteToUnit(int b);

enum class ColorPickerKind : int {
    Swatch = 0,       // the new colour over the starting colour
    LuminanceBar = 1, // luminance from light (top) to dark for one hue and saturation
    ColorField = 2,   // hue across, saturation from full (top) to none
    Hexagon = 3,      // a hexagon of colour cells, white in the middle
    Grey = 4,         // a row of grey cells from white to black
};

// A click (press or drag) picked a colour; the id is the control's.
wxDECLARE_EVENT(VM_EVT_COLOR_PICKED, wxCommandEvent);
// A double click in the control.
wxDECLARE_EVENT(VM_EVT_COLOR_DCLICK, wxCommandEvent);

// Written in templates as a wxPanel with subclass="CColorPickerCtrl".
class CColorPickerCtrl : public wxPanel {
public:
    struct Cell {
        wxPoint centre;
        COLORREF color = 0;
        Hls hls;
    };

    CColorPickerCtrl();

    void SetType(ColorPickerKind kind);
    ColorPickerKind GetType() const { return m_kind; }

    // The colour: the swatch's new colour, the selected cell's, or the
    // conversion of the field's or bar's hue, luminance and saturation.
    COLORREF GetColor() const;
    void SetColor(COLORREF color);
    void SetOriginalColor(COLORREF color);
    COLORREF GetOriginalColor() const { return m_original; }

    // Selects the cell of exactly that colour; none when there is none.
    void SelectCellHexagon(int r, int g, int b);
    // The selected cell's index in GetCells(), -1 for none.
    int GetSelectedCell() const { return m_selected; }

    double GetHue() const { return m_hls.h; }
    double GetLuminance() const { return m_hls.l; }
    double GetSaturation() const { return m_hls.s; }
    void SetHue(double h);
    void SetLuminance(double l);
    void SetSaturation(double s);
    void SetHls(const Hls& hls);

    // The width of the luminance bar's marker, at most three quarters of
    // the control's width.
    void SetLuminanceBarWidth(int pixels);
    int GetLuminanceBarWidth() const;

    // The cells of the hexagon and grey kinds for the current size.
    const std::vector<Cell>& GetCells() const;
    // Where a click picks that value: a cell's centre, or the field's or
    // bar's point of the current values.
    wxPoint PointOfCell(int index) const;
    wxPoint PointOfValues() const;

protected:
    // Cells and pictures are cached for one size.
    void DropCache();

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void PickAt(const wxPoint& pt);
    void Notify(const wxEventType& type);
    void BuildCells() const;
    int HitCell(const wxPoint& pt) const;
    int CellRadius() const;
    int BarRight() const;

    ColorPickerKind m_kind = ColorPickerKind::Swatch;
    COLORREF m_color = 0;
    COLORREF m_original = 0;
    Hls m_hls;
    int m_selected = -1;
    int m_markerWidth = 8;
    mutable std::vector<Cell> m_cells;
    mutable int m_cellRadius = 0;
    mutable wxSize m_cachedSize;
    mutable wxImage m_field;

    wxDECLARE_DYNAMIC_CLASS(CColorPickerCtrl);
};

// The picker that rebuilds its cells whenever it is resized.
class ResizingColorPickerCtrl : public CColorPickerCtrl {
public:
    ResizingColorPickerCtrl();

private:
    wxDECLARE_DYNAMIC_CLASS(ResizingColorPickerCtrl);
};
