// Small helpers of the renderer tests: a white canvas behind a memory DC,
// pictures made in code, and pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "Geometry.h"
#include "scenery/DrawSurface.h"

// Draws on a white width × height canvas whose logical units are `scale`
// per pixel (a layout zoomed out), and hands back the pixels.
inline wxImage DrawOnCanvas(int width, int height, const std::function<void(DrawSurface&)>& draw,
                            double unitsPerPixel = 1.0)
{
    wxBitmap bmp(width, height, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetUserScale(1.0 / unitsPerPixel, 1.0 / unitsPerPixel);
        DrawSurface surface(dc);
        EXPECT_TRUE(surface.IsOk());
        draw(surface);
    }
    return bmp.ConvertToImage();
}

// Draws straight on a plain DC over a white width × height canvas.
inline wxImage DrawOnDc(int width, int height, const std::function<void(wxDC&)>& draw)
{
    wxBitmap bmp(width, height, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    return bmp.ConvertToImage();
}

inline COLORREF PixelAt(const wxImage& img, int x, int y)
{
    return RGB(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
}

// Each channel within the tolerance.
inline bool Near(COLORREF a, COLORREF b, int tol = 3)
{
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tol &&
           std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tol &&
           std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tol;
}

inline ::testing::AssertionResult PixelIs(const wxImage& img, int x, int y, COLORREF want,
                                          int tol = 3)
{
    const COLORREF got = PixelAt(img, x, y);
    if (Near(got, want, tol))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is RGB(" << int(GetRValue(got)) << ", "
           << int(GetGValue(got)) << ", " << int(GetBValue(got)) << "), want RGB("
           << int(GetRValue(want)) << ", " << int(GetGValue(want)) << ", " << int(GetBValue(want))
           << ")";
}

// A picture of the size in one colour with a block of another colour.
inline wxImage MakePicture(int w, int h, COLORREF background, const CRect& block, COLORREF c)
{
    wxImage img(w, h, false);
    img.SetRGB(wxRect(0, 0, w, h), GetRValue(background), GetGValue(background),
               GetBValue(background));
    if (!block.IsRectEmpty())
        img.SetRGB(wxRect(block.left, block.top, block.Width(), block.Height()), GetRValue(c),
                   GetGValue(c), GetBValue(c));
    return img;
}

// The box of the pixels within the tolerance of the colour; empty when
// there are none.
inline CRect BoxOfColour(const wxImage& img, COLORREF c, int tol)
{
    CRect box;
    bool any = false;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (Near(PixelAt(img, x, y), c, tol)) {
                if (!any)
                    box = CRect(x, y, x + 1, y + 1);
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
                any = true;
            }
    return box;
}
