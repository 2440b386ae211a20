/*
 * Draws the whole layout into an off-screen 24-bit bitmap and hands it back as an image, or writes
 * it to a file. A save works out the pixel size, may switch to plain drawing values, renders and
 * then stores. Rendering paints from back to front: white, the layout's fill colour, the
 * background picture in pixel coordinates, then the layout and trains in layout units under a user
 * scale. The layout's own display-flags word steers the drawing and is shared with the views, so
 * it is saved before a render and put back after it. Object previews are separate and fit a list's
 * extent into a rectangle.
 */
#include "view/LayoutImage.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/log.h>

#include "MessageBox.h"
#include "foundation/ImageHelpers.h"
#include "foundation/RectMapping.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/CObjList.h"
#include "scenery/DCState.h"
#include "scenery/DrawUtil.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "trains/CarClipShapes.h"
#include "trains/Trains.h"
#include "view/DisplayFlags.h"

namespace {

// Cairo surfaces end at 32767 pixels a side; the area limit keeps a picture
// within a few hundred megabytes.
constexpr int kMaxImageSide = 32767;
// A picture of 16384 x 16384 pixels reaches this limit exactly and is still accepted.
int64_t g_pixelLimit = int64_t(1) << 28;

constexpr int kCannotCreateImage = 40525;
constexpr int kCannotSaveImage = 40526;

bool WithinLimit(int width, int height)
{
    // Both tests matter: 32767 x 8192 is 268,427,264 pixels and passes, while 32767 x 8193 has
    // legal sides but is over the area limit. A zero or negative side is refused before wxWidgets
    // sees it.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           int64_t(width) * height <= g_pixelLimit;
}

bool MakeBitmap(int width, int height, wxBitmap& bmp)
{
    if (!WithinLimit(width, height))
        return false;
    wxLogNull quiet; // a refused size is retried smaller
    return bmp.Create(width, height, 24) && bmp.IsOk();
}

// The whole picture scaled onto the rectangle; false when the scaled copy
// cannot be had.
bool StretchPicture(wxDC& dc, const wxImage& picture, const CRect& target)
{
    // Scaling allocates the full target size, whatever part of it falls inside the bitmap, so the
    // target has to meet the same limits as the picture itself.
    if (!WithinLimit(target.Width(), target.Height()))
        return false;
    wxLogNull quiet;
    const wxImage scaled = picture.Scale(target.Width(), target.Height(), wxIMAGE_QUALITY_HIGH);
    if (!scaled.IsOk())
        return false;
    dc.DrawBitmap(wxBitmap(scaled), target.left, target.top);
    return true;
}

CRect LayoutExtent(const Layout& layout)
{
    // At least one unit each way, as the scale is found by dividing by these sides.
    return CRect(0, 0, std::max(layout.GetWidth(), 1), std::max(layout.GetHeight(), 1));
}

CRect PlacementRect(const Layout& layout)
{
    const CPoint o = layout.GetBackgroundOrigin();
    const CSize s = layout.GetBackgroundSize();
    return CRect(o.x, o.y, o.x + s.cx, o.y + s.cy);
}

} // namespace

int64_t SetExportPixelLimit(int64_t pixels)
{
    // The value is taken as it comes; with zero or less, each size is refused and rendering ends
    // in its error message.
    const int64_t old = g_pixelLimit;
    g_pixelLimit = pixels;
    return old;
}

void DrawLayoutWithFlags(Layout& layout, uint32_t flags, wxDC& dc, const CRect* clip,
                         bool junctionPane, const CString& caption, bool exporting)
{
    // The old word is not put back here. A caller that shares the layout with a view must save it
    // first, as RenderLayoutToImage does.
    layout.SetDisplayFlags(flags);
    LayoutDrawOptions options = PlainLayoutOptions(flags, exporting);
    options.tracks.nextSwitch = junctionPane;
    // No tool runs here: the marks follow the JunctionActions setting alone.
    options.tracks.actionRings = true;
    options.caption = caption;
    layout.Draw(dc, clip, options);
}

void DrawTrainsInRect(Layout& layout, wxDC& dc, const CRect& rect, uint32_t flags)
{
    // Car numbers on tops are read from the layout's copy of the flags.
    const uint32_t saved = layout.GetDisplayFlags();
    // Only the car-number bit comes from the caller, the others stay the layout's: 0x46 in the
    // layout and 0x210 passed in give 0x246 while the trains are drawn.
    layout.SetDisplayFlags((saved & ~VF_CAR_IDS) | (flags & VF_CAR_IDS));
    // The cars record their hiding shapes afresh.
    GetCarClipShapes().ClearClipShapes();
    layout.GetTrains().Draw(dc, &rect);
    layout.SetDisplayFlags(saved);
}

bool RenderLayoutToImage(int width, int height, Layout& layout, const wxImage* background,
                         uint32_t flags, wxImage& out, bool cabView)
{
    const CRect extent = LayoutExtent(layout);
    wxBitmap bmp;
    CRect fitted;
    bool made = false;
    // Width and height shrink in place, so the scale set further down fits the bitmap really made.
    // A refused 4000 x 3000 is followed by 3000 x 2250, 2250 x 1687 and 1687 x 1265.
    for (int attempt = 0; attempt < 4 && !made; ++attempt) {
        fitted = FitRectKeepAspect(extent, CRect(0, 0, width, height));
        made = MakeBitmap(width, height, bmp);
        if (!made) {
            width = width * 3 / 4;
            height = height * 3 / 4;
        }
    }
    if (!made) {
        AppMessageBox(LoadResString(kCannotCreateImage, "Cannot create export image"),
                      MB_OK | MB_ICONERROR);
        return false;
    }

    // White shows wherever the fitted rectangle leaves part of the bitmap uncovered. The pen has
    // the fill's colour so that the rectangle gets no visible outline.
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxColour fill = ToWxColour(layout.GetFillColor());
    dc.SetPen(wxPen(fill));
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(fitted.left, fitted.top, fitted.Width(), fitted.Height());

    // This has to come before the user scale is set, because the target rectangle is already in
    // bitmap pixels.
    if (background && background->IsOk() && (flags & VF_BACKGROUND)) {
        // Halved until a stretch succeeds; an empty rectangle ends it without
        // the picture.
        CRect target = MapRectBetween(PlacementRect(layout), extent, fitted);
        while (!target.IsRectEmpty() && !StretchPicture(dc, *background, target))
            target = CRect(0, 0, target.Width() / 2, target.Height() / 2);
    }

    // The layout spans the whole picture, whatever its aspect.
    dc.SetUserScale(double(width) / extent.Width(), double(height) / extent.Height());
    // The views copy their own flags into the layout again as they draw; a
    // picture leaves the layout's as they were.
    const uint32_t layoutFlags = layout.GetDisplayFlags();
    // The cab view needs its own track options, so it sets the flags word and draws directly
    // instead of going through DrawLayoutWithFlags.
    if (cabView) {
        layout.SetDisplayFlags(flags);
        LayoutDrawOptions options = PlainLayoutOptions(flags, false);
        options.tracks.routeMarks = true;
        options.tracks.actionRings = false;
        options.tracks.fullTables = false;
        layout.Draw(dc, nullptr, options);
    } else {
        DrawLayoutWithFlags(layout, flags, dc, nullptr, false, CString(), true);
    }
    if (flags & VF_TRAINS) {
        // A picture shows the layout, not what the user has selected in it.
        Trains& trains = layout.GetTrains();
        const bool marks = trains.AreMarksOn();
        trains.SetMarksOn(false);
        DrawTrainsInRect(layout, dc, extent, flags);
        trains.SetMarksOn(marks);
    }
    layout.SetDisplayFlags(layoutFlags);
    dc.SetUserScale(1.0, 1.0);
    // The bitmap must be out of the memory context before it is converted, as wxWidgets does not
    // allow other use of it while it is selected.
    dc.SelectObject(wxNullBitmap);

    wxLogNull quiet;
    out = bmp.ConvertToImage();
    if (!out.IsOk()) {
        AppMessageBox(LoadResString(kCannotCreateImage, "Cannot create export image"),
                      MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

CSize LayoutImageSize(int layoutWidth, int layoutHeight, int percent)
{
    // The division by 6 comes first and drops up to 5 units: 6005 units at 50 percent give 1000,
    // then 50 * 1000 * 4 / 100 = 2000 pixels. The product is 64-bit so that it cannot overflow
    // before the clamp. Each side is clamped on its own, so a very large percentage can change the
    // proportions; a side of 0 is later refused by WithinLimit.
    const auto side = [percent](int units) {
        const int64_t v = int64_t(percent) * (units / 6) * 4 / 100;
        return static_cast<int>(std::clamp<int64_t>(v, 0, kMaxImageSide));
    };
    return CSize(side(layoutWidth), side(layoutHeight));
}

namespace {

// The plain-picture values, put back whatever way the save ends.
class PlainPictureScope {
public:
    PlainPictureScope(Layout& layout, uint32_t& viewFlags)
        : m_style(layout.GetTracks().GetRoadStyles().GetStyle(0)), m_flags(viewFlags),
          m_oldColour(m_style.trkcol), m_oldWidth(m_style.trkwid),
          m_oldLabels(GetSettings()[SettingNo::TrackLabelParams].value), m_oldFlags(viewFlags)
    {
        m_style.trkcol = 0;
        m_style.trkwid = 1.0;
        GetSettings()[SettingNo::TrackLabelParams].value = "0";
        // 0x46 has the background bit 0x4 but not the train bit 0x10, so a plain picture shows no
        // trains.
        m_flags = kPlainPictureFlags;
    }
    ~PlainPictureScope()
    {
        m_style.trkcol = m_oldColour;
        m_style.trkwid = m_oldWidth;
        GetSettings()[SettingNo::TrackLabelParams].value = m_oldLabels;
        m_flags = m_oldFlags;
    }
    PlainPictureScope(const PlainPictureScope&) = delete;
    PlainPictureScope& operator=(const PlainPictureScope&) = delete;

    // Track lines, the background picture and both scenery layers.
    static constexpr uint32_t kPlainPictureFlags = 0x46;

private:
    // The references must stay declared before the saved values: members are initialised in this
    // order, and the old colour and width are read through m_style. The layout and the caller's
    // flags word must outlive the scope.
    RoadStyle& m_style;
    uint32_t& m_flags;
    COLORREF m_oldColour;
    double m_oldWidth;
    CString m_oldLabels;
    uint32_t m_oldFlags;
};

} // namespace

bool SaveLayoutImage(const CString& path, int percent, Layout& layout, const wxImage* background,
                     uint32_t& viewFlags, bool plain)
{
    // Held by pointer because the scope is optional. It has to exist before viewFlags is passed on
    // below, since the renderer takes the word by value, and it lives until the function returns.
    std::unique_ptr<PlainPictureScope> scope;
    if (plain)
        scope = std::make_unique<PlainPictureScope>(layout, viewFlags);
    const CSize size = LayoutImageSize(layout.GetWidth(), layout.GetHeight(), percent);
    wxImage picture;
    // Nothing is written when rendering fails. The user then sees the renderer's message followed
    // by the one below.
    const bool saved =
        RenderLayoutToImage(size.cx, size.cy, layout, background, viewFlags, picture) &&
        SaveImageByExtension(picture, path);
    if (!saved)
        AppMessageBox(LoadResString(kCannotSaveImage, "Failed to save export image file"),
                      MB_OK | MB_ICONERROR);
    return saved;
}

void DrawObjListPreview(wxDC& dc, CObjList& objects, const wxRect& rect, bool margins)
{
    {
        DCStateSaver state(dc);
        // No outline: a pen's corners would leave grey pixels at the edge.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(rect);
    }
    wxRect inner = rect;
    if (margins)
        inner.Deflate(12, 10);
    CRect extent;
    objects.GetExtent(extent);
    // An empty list, or margins that use up the rectangle, leaves just the white area.
    if (extent.IsRectEmpty() || inner.width <= 0 || inner.height <= 0)
        return;
    // The smaller ratio lets both sides fit: an extent of 400 x 100 in 200 x 100 pixels gives
    // min(0.5, 1.0) = 0.5, so the objects are 50 pixels high and start 25 below the top.
    const double scale = std::min(double(inner.width) / extent.Width(), double(inner.height) / extent.Height());
    double oldX = 1.0, oldY = 1.0;
    dc.GetUserScale(&oldX, &oldY);
    const wxPoint oldLogical = dc.GetLogicalOrigin();
    const wxPoint oldDevice = dc.GetDeviceOrigin();
    // Clipped while the caller's scale still holds, because rect is in the caller's coordinates.
    wxDCClipper clip(dc, rect);
    dc.SetUserScale(scale, scale);
    // The extent's top left corner becomes the logical origin and lands on the device origin,
    // which is moved in by half of the space left over on each axis.
    dc.SetLogicalOrigin(extent.left, extent.top);
    dc.SetDeviceOrigin(inner.x + static_cast<int>(std::lround((inner.width - extent.Width() * scale) / 2)),
                       inner.y + static_cast<int>(std::lround((inner.height - extent.Height() * scale) / 2)));
    {
        DCStateSaver state(dc);
        // Marked while drawn, so an object can tell a preview from the layout.
        objects.SetFlagsAll(SCNF_PREVIEW, true);
        for (CObj* obj : objects.Items())
            if (obj)
                obj->Draw(dc);
        // Cleared on the whole list, whatever the objects carried before the preview.
        objects.SetFlagsAll(SCNF_PREVIEW, false);
    }
    dc.SetUserScale(oldX, oldY);
    dc.SetLogicalOrigin(oldLogical.x, oldLogical.y);
    dc.SetDeviceOrigin(oldDevice.x, oldDevice.y);
}
