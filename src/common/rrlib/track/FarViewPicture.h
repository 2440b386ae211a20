// The ground of a far view (background scenery, roadbed and ties, scenery,
// rails) kept as one picture of the whole layout per zoom. A far view of a
// large layout lays tens of thousands of small shapes; kept, it costs one
// copy while only the view's offset or what is drawn over it changes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Geometry.h"

class wxDC;
class wxSize;
typedef struct _cairo_surface cairo_surface_t;

class FarViewPicture {
public:
    FarViewPicture() = default;
    FarViewPicture(const FarViewPicture&) = delete;
    FarViewPicture& operator=(const FarViewPicture&) = delete;
    ~FarViewPicture();

    // Lays the picture kept for the key at the context's scale, made first
    // by `draw` (a context mapped like dc, of the picture's size in pixels,
    // drawing the whole extent in logical units) when there is none. At another place within a device
    // pixel the picture is laid there by interpolation. False, with nothing
    // drawn, when the context has no cairo behind it or the extent would
    // take more than kMaxPixels on the device.
    bool Draw(wxDC& dc, const std::string& key, const std::function<CRect()>& extent,
              const std::function<void(wxDC&, const wxSize&)>& draw);

    // Drops the pictures kept.
    void Clear();
    // How many pictures were made, for tests.
    int MadeCount() const { return m_made; }

    static constexpr double kMaxPixels = 4.0 * 1024 * 1024;
    static constexpr int kMaxSide = 4096;

private:
    struct Entry {
        std::string key;
        double xx = 0, yx = 0, xy = 0, yy = 0, x0 = 0, y0 = 0; // logical -> picture pixel
        cairo_surface_t* surface = nullptr;
        uint64_t lastUse = 0;
    };
    // A main view and an overview map at their own zooms each keep theirs.
    Entry m_entries[2];
    uint64_t m_uses = 0;
    int m_made = 0;
};
