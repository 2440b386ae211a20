// Drawing one tile of the layout at the view's scale: the window colour
// outside the layout, the background picture (or the fill colour) inside it,
// then the layout's cached layers. The same routine serves the
// user-interface thread (into a tile bitmap) and the pre-render worker (into
// an image it owns), so a scene holds only values both may read.
#pragma once

#include <memory>
#include <mutex>

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "Geometry.h"
#include "view/PlateHost.h"
#include "view/ViewMapping.h"

// Where the background picture lies on the layout.
struct BackgroundPlacement {
    int layoutWidth = 0, layoutHeight = 0;   // layout units
    int pictureWidth = 0, pictureHeight = 0; // pixels; 0 without a picture
    CPoint origin;                           // layout units
    CSize size;                              // layout units; empty: the whole layout

    // True when the picture covers the placement rectangle only, not the
    // whole layout.
    bool IsCustom() const;
    // Where the picture is stretched to.
    CRect Destination() const;
};

// The background picture, shared by the cache and its worker. The drawable
// form is made once, under BackgroundPictureLock, by whichever thread needs
// it first.
class BackgroundPicture {
public:
    // Keeps its own copy of the pixels: nothing is shared with the caller.
    explicit BackgroundPicture(const wxImage& image);
    ~BackgroundPicture();
    const wxImage& GetImage() const { return m_image; }
    // Stretches the whole picture onto the device rectangle of gc; call with
    // BackgroundPictureLock held.
    void StretchOnto(wxGraphicsContext& gc, const wxRect& device);

private:
    wxImage m_image;
    wxGraphicsBitmap m_drawable;
};

// Taken around every stretch of a background picture into a tile.
std::mutex& BackgroundPictureLock();

// Everything a tile's drawing reads besides the layout the layer draws.
struct TileScene {
    PlateDrawFn layer;                              // the cached layers
    std::shared_ptr<BackgroundPicture> background;  // none without a picture
    COLORREF fillColor = RGB(255, 255, 255);        // inside the layout
    COLORREF windowFillColor = RGB(255, 255, 192);  // outside the layout
    BackgroundPlacement placement;
    bool useBackgroundImage = true;                 // display flag 0x4
};

// The tile grid: where tile (0, 0) starts and how large a tile is.
struct TileGeometry {
    CPoint origin;                  // layout units
    int tileWidth = 1, tileHeight = 1; // layout units

    CRect TileRect(int column, int row) const;
    // The column (or row) holding the layout coordinate; floor division, so
    // a tile's left or top edge belongs to it on both sides of the origin.
    int ColumnOf(int x) const;
    int RowOf(int y) const;
    // A tile's image size at the mapping's scale, one pixel more than its
    // extent so that neighbours overlap rather than leave a gap.
    wxSize PixelSize(const ViewMapping& mapping, const CRect& tileRect) const;
};

// Draws the part r (layout units) of the tile tileRect onto dc, whose pixel
// (0, 0) shows the tile's top-left point at mapping's scale and which is
// pixels large. The caller holds the drawing lock.
void RenderTileContent(wxDC& dc, const wxSize& pixels, const TileScene& scene,
                       const ViewMapping& mapping, const CRect& tileRect, const CRect& r);
