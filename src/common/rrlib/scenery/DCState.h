// The drawing state of a device context that a drawing routine changes and
// must give back: pen, brush, font, text colours and background mode.
#pragma once

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

// Pen, brush, font, text colours and background mode as the caller left them.
class DCStateSaver {
public:
    explicit DCStateSaver(wxDC& dc)
        : m_dc(dc), m_pen(dc.GetPen()), m_brush(dc.GetBrush()), m_font(dc.GetFont()),
          m_text(dc.GetTextForeground()), m_back(dc.GetTextBackground()),
          m_mode(dc.GetBackgroundMode())
    {}
    ~DCStateSaver()
    {
        m_dc.SetPen(m_pen.IsOk() ? m_pen : wxNullPen);
        m_dc.SetBrush(m_brush.IsOk() ? m_brush : wxNullBrush);
        m_dc.SetFont(m_font.IsOk() ? m_font : wxNullFont);
        m_dc.SetTextForeground(m_text);
        m_dc.SetTextBackground(m_back);
        m_dc.SetBackgroundMode(m_mode);
    }
    DCStateSaver(const DCStateSaver&) = delete;
    DCStateSaver& operator=(const DCStateSaver&) = delete;

private:
    wxDC& m_dc;
    wxPen m_pen;
    wxBrush m_brush;
    wxFont m_font;
    wxColour m_text;
    wxColour m_back;
    int m_mode;
};
