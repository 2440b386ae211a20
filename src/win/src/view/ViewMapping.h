// How the layout units of a view land on its pixels: one scale per axis and
// the pixel where the layout point (0, 0) lies. The zooming view computes it
// from its zoom, scroll position and client size; the tile cache, the tools
// and the panes convert through it, and any device context takes it with
// Apply.
#pragma once

#include <cmath>

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "Geometry.h"

struct ViewMapping {
    double scaleX = 1.0; // pixels per layout unit
    double scaleY = 1.0;
    wxPoint origin;      // the pixel of layout point (0, 0)

    void Apply(wxDC& dc) const
    {
        dc.SetMapMode(wxMM_TEXT);
        dc.SetUserScale(scaleX, scaleY);
        dc.SetLogicalOrigin(0, 0);
        dc.SetDeviceOrigin(origin.x, origin.y);
    }
    wxPoint ToDevice(const CPoint& p) const
    {
        return {origin.x + static_cast<int>(std::lround(p.x * scaleX)),
                origin.y + static_cast<int>(std::lround(p.y * scaleY))};
    }
    CPoint ToLogical(const wxPoint& p) const
    {
        return {static_cast<int>(std::floor((p.x - origin.x) / scaleX)),
                static_cast<int>(std::floor((p.y - origin.y) / scaleY))};
    }
    // The pixels a layout rectangle covers, and the layout rectangle that
    // covers a pixel rectangle whole.
    wxRect ToDevice(const CRect& r) const
    {
        const wxPoint a = ToDevice(r.TopLeft());
        const wxPoint b = ToDevice(r.BottomRight());
        return {a, b - wxPoint(1, 1)};
    }
    CRect ToLogical(const wxRect& r) const
    {
        const CPoint a = ToLogical(r.GetTopLeft());
        const wxPoint end(r.x + r.width, r.y + r.height);
        return {a.x, a.y, static_cast<int>(std::ceil((end.x - origin.x) / scaleX)),
                static_cast<int>(std::ceil((end.y - origin.y) / scaleY))};
    }
    // The same scale with the layout point p on pixel (0, 0): the mapping of
    // an off-screen image that holds the area from p on.
    ViewMapping At(const CPoint& p) const
    {
        ViewMapping m = *this;
        m.origin = wxPoint(-static_cast<int>(std::lround(p.x * scaleX)),
                           -static_cast<int>(std::lround(p.y * scaleY)));
        return m;
    }
};

// Puts a context in plain client pixels for as long as it lives.
class DevicePixels {
public:
    explicit DevicePixels(wxDC& dc) : m_dc(dc)
    {
        dc.GetUserScale(&m_sx, &m_sy);
        m_logical = dc.GetLogicalOrigin();
        m_device = dc.GetDeviceOrigin();
        m_mode = dc.GetMapMode();
        ViewMapping{}.Apply(dc);
    }
    ~DevicePixels()
    {
        m_dc.SetMapMode(m_mode);
        m_dc.SetUserScale(m_sx, m_sy);
        m_dc.SetLogicalOrigin(m_logical.x, m_logical.y);
        m_dc.SetDeviceOrigin(m_device.x, m_device.y);
    }
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;

private:
    wxDC& m_dc;
    double m_sx = 1, m_sy = 1;
    wxPoint m_logical, m_device;
    wxMappingMode m_mode;
};
