// The Loco View's car pictures: see CarBmapHandler.h.
#include "panels/CarBmapHandler.h"

#include <filesystem>
#include <vector>

#include <cairo.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>

#include "Profile.h"
#include "foundation/FileRefs.h"
#include "foundation/SafeFileNames.h"
#include "foundation/Settings.h"
#include "scenery/BitmapUtil.h"
#include "scenery/CarImage.h"
#include "scenery/GeomUtil.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "trains/Car.h"
#include "trains/CarClipShapes.h"
#include "trains/CartypeEx.h"
#include "trains/LocoViewCamera.h"
#include "trains/TrainSnapshots.h"
#include "trains/Trains.h"

namespace fs = std::filesystem;

namespace {

constexpr char kLocoCacheFolderName[] = "VL_CartopPngs";
constexpr char kOutlineCarName[] = "top_outline.png";
constexpr char kOutlineEngineName[] = "top_outline_eng.png";

// The error_code overload keeps a file system failure from throwing; the answer is then false, the
// same as for a missing file.
bool CarPictureFileExists(const CString& path)
{
    std::error_code ec;
    return !path.IsEmpty() && fs::exists(fs::path(path.c_str()), ec);
}

CString CarPictureFileName(const CString& path)
{
    return CString(fs::path(path.c_str()).filename().string());
}

// Which pixels of a car picture may still be drawn.
class CarPictureMask {
public:
    // One byte per pixel, row after row, all open at the start. Exclude only ever closes pixels,
    // so a StretchCopy made between two Exclude calls sees the shapes closed so far and not the
    // later ones. The cast to size_t comes before the multiplication so that the product is not
    // formed in int.
    CarPictureMask(int w, int h) : m_w(w), m_h(h), m_open(size_t(w) * h, 1) {}
    void Exclude(const ShapeRegion& region)
    {
        const CRect b = region.GetBounds();
        // The bounds are widened by a pixel on each side and cut to the picture, so shapes that
        // reach past the car are harmless to the index. A pixel closes when its centre, at +0.5,
        // lies in the region.
        for (int y = std::max(0, b.top - 1); y < std::min(m_h, b.bottom + 1); ++y)
            for (int x = std::max(0, b.left - 1); x < std::min(m_w, b.right + 1); ++x)
                if (region.Contains(x + 0.5, y + 0.5))
                    m_open[size_t(y) * m_w + x] = 0;
    }
    // The whole picture stretched over the target where it is still open.
    void StretchCopy(const SurfacePicture& from, SurfacePicture& to) const
    {
        if (!from.IsOk() || !to.IsOk())
            return;
        // Cairo may hold pending drawing, so both surfaces are flushed before their bytes are
        // touched directly, and the target is marked dirty afterwards.
        cairo_surface_flush(from.Get());
        cairo_surface_flush(to.Get());
        const auto* src = cairo_image_surface_get_data(from.Get());
        auto* dst = cairo_image_surface_get_data(to.Get());
        const int ss = cairo_image_surface_get_stride(from.Get());
        const int ds = cairo_image_surface_get_stride(to.Get());
        for (int y = 0; y < m_h; ++y) {
            // Each target pixel takes one source pixel, without blending: with 100 source rows and
            // 40 target rows, row 39 reads row 97. Closed pixels keep what the target already
            // held. The target must be at least as large as the mask.
            const int sy = std::min(from.Height() - 1, y * from.Height() / m_h);
            const auto* srow = reinterpret_cast<const uint32_t*>(src + size_t(sy) * ss);
            auto* drow = reinterpret_cast<uint32_t*>(dst + size_t(y) * ds);
            for (int x = 0; x < m_w; ++x)
                if (m_open[size_t(y) * m_w + x])
                    drow[x] = srow[std::min(from.Width() - 1, x * from.Width() / m_w)];
        }
        cairo_surface_mark_dirty(to.Get());
    }

private:
    int m_w, m_h;
    std::vector<uint8_t> m_open;
};

ShapeRegion CarPolygonRegion(const std::vector<CPoint>& points)
{
    ShapeRegion region;
    ShapeOutline outline;
    outline.rule = ShapeOutline::Rule::EvenOdd;
    outline.AddPolygon(points);
    if (!outline.IsEmpty())
        region.figures.push_back(std::move(outline));
    return region;
}

} // namespace

// --- the cache folder and file names

CString CarBmapHandler::GetCacheFolderPath()
{
    return GetCacheSubfolder(kLocoCacheFolderName);
}

// A picture in the app data folder's Cartypes goes before the one in the install folder, which is
// tried only when the first is missing.
CString CarBmapHandler::GetOutlineImagePath(bool engine)
{
    const char* name = engine ? kOutlineEngineName : kOutlineCarName;
    CString path = GetAppDataFolder() + "/Cartypes/" + name;
    if (!CarPictureFileExists(path))
        path = GetInstallFolder() + "/" + name;
    return CarPictureFileExists(path) ? path : CString();
}

void CarBmapHandler::DeleteComposedCacheFiles()
{
    const CString folder = GetCacheFolderPath();
    if (folder.IsEmpty())
        return;
    // Composed names join the picture's base name and the load with "_", so files without an
    // underscore stay.
    for (const char* mask : {"/*_*.png", "/*_*.bmp"})
        DeleteFilesInFolder((folder + mask).c_str());
}

// Draws a copy of the car lying on its side, turns it upright and saves it twice. For "box.bmp"
// with load "coal" the files are "box_coal.bmp" and "box_coal.png"; the PNG path is returned.
CString CarBmapHandler::MakeLoadedTopImage(const Car& car, const CString& picture,
                                           const CString& folder)
{
    const fs::path source(picture.c_str());
    // The load name comes from layout and collection files: made safe, it
    // can only name a file inside the folder.
    const CString load = MakeSafeFileName(car.GetLoadName());
    if (load.IsEmpty())
        return CString();
    CString name;
    name.Format("%s_%s", source.stem().string().c_str(), load.c_str());
    const CString path = SafePathBelow(folder, name + CString(source.extension().string()));
    const CString png = SafePathBelow(folder, name + ".png");
    if (path.IsEmpty() || png.IsEmpty())
        return CString();
    // The PNG is written last, so finding it means that the work is done and the drawing is
    // skipped.
    if (CarPictureFileExists(png))
        return png;

    // Silences wxWidgets' log messages until the function returns; a failed load or save shows up
    // just as an empty path.
    wxLogNull quiet;
    wxImage type;
    if (!type.LoadFile(wxString::FromUTF8(picture.c_str())) || !type.IsOk())
        return CString();
    // The type picture's top left pixel gives the key colour. The composed picture is cleared to
    // it, so the parts the car does not cover keep the key.
    const wxColour key(type.GetRed(0, 0), type.GetGreen(0, 0), type.GetBlue(0, 0));
    const int length = car.GetLength(), width = car.GetWidth();
    if (length <= 0 || width <= 0)
        return CString();
    // The flag and the load are changed on a copy, so the caller's car stays as it is.
    Car copy = car;
    copy.flags &= ~CARF_LABEL_ON_TOP;
    CString loadName = car.GetLoadName();
    // A load named "MT", in upper or lower case, counts as no load, and the copy is then drawn
    // unloaded.
    if (loadName.CompareNoCase("MT") == 0)
        loadName.Empty();
    copy.SetLoad(car.IsLoaded() && !loadName.IsEmpty(), loadName);
    wxBitmap bitmap(length, width, 24);
    if (!bitmap.IsOk())
        return CString();
    {
        // The bitmap is taken out of the DC before ConvertToImage reads it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(key));
        dc.Clear();
        copy.DrawInRect(dc, CRect(0, 0, length, width), false);
        dc.SelectObject(wxNullBitmap);
    }
    wxImage composed = bitmap.ConvertToImage();
    // Read before the turn, because a right-angle turn brings another corner's pixel to (0, 0).
    const wxColour corner(composed.GetRed(0, 0), composed.GetGreen(0, 0), composed.GetBlue(0, 0));
    // Upright, front at the top, and the key colour in the corner again.
    RotateImageRightAngle(composed, false);
    composed.SetRGB(0, 0, corner.Red(), corner.Green(), corner.Blue());
    // The first file keeps the source's extension, and the PNG is then made from that file. For a
    // ".png" source both paths are the same.
    if (!composed.SaveFile(wxString::FromUTF8(path.c_str())))
        return CString();
    if (!SaveImageAsPng(path, png, true))
        return CString();
    return png;
}

// --- pictures of the cars

Car* CarBmapHandler::FindCar(const LocoViewCar& e) const
{
    return m_layout ? m_layout->GetTrains().FindCarById(e.number) : nullptr;
}

// Tries the sources in order: the outline when asked for, the picture composed with the load, then
// the converted type picture. A failed composition falls through to the type picture, so a loaded
// car still shows.
CString CarBmapHandler::GetImagePath(const LocoViewCar& e, bool outline)
{
    Car* car = FindCar(e);
    if (!car)
        return CString();
    if (outline)
        return GetOutlineImagePath(car->IsEngine());
    CartypeEx* type = car->GetCartype();
    if (!type)
        return CString();
    const CString t = type->TopImageRef().path;
    if (t.IsEmpty())
        return CString();
    if (!car->IsClosed() && car->IsLoaded() && !car->GetLoadName().IsEmpty() &&
        !type->IsClosedCar()) {
        const CString folder = GetCacheFolderPath();
        const CString composed = folder.IsEmpty() ? CString() : MakeLoadedTopImage(*car, t, folder);
        if (!composed.IsEmpty())
            return composed;
    }
    const std::string key(t.c_str());
    if (const auto it = m_topFiles.find(key); it != m_topFiles.end())
        return it->second;
    const CString file = ConvertToCartopPng(t);
    // Only a successful conversion is remembered; an empty result is tried again at the next call.
    // Composed paths stay out of this map because they depend on the car's load, not just on the
    // type picture.
    if (!file.IsEmpty())
        m_topFiles.emplace(key, file);
    return file;
}

SurfacePicture CarBmapHandler::LoadUpright(const CString& path)
{
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(path.c_str())) || !image.IsOk())
        return SurfacePicture();
    // Type pictures lie with their front to the right.
    if (image.GetWidth() > image.GetHeight())
        RotateImageRightAngle(image, false);
    return SurfacePicture(image, std::nullopt);
}

const SurfacePicture* CarBmapHandler::GetBitmap(const LocoViewCar& e, bool outline)
{
    const CString path = GetImagePath(e, outline);
    if (path.IsEmpty())
        return nullptr;
    // The key is the file name without its folder, so paths ending in the same name share one kept
    // picture.
    const std::string key(CarPictureFileName(path).c_str());
    auto it = m_bitmaps.find(key);
    if (it != m_bitmaps.end())
        return &it->second;
    SurfacePicture picture = LoadUpright(path);
    if (!picture.IsOk())
        return nullptr; // not remembered: tried again next time
    // Adding to a std::map does not move its other entries, so pointers handed out earlier stay
    // valid.
    return &m_bitmaps.emplace(key, std::move(picture)).first->second;
}

bool CarBmapHandler::UsesOutlineImage(const LocoViewCar& e)
{
    // A two-point shape overrides the track's display mode: such a car may show partly as an
    // outline and partly in full, which MakeClippedCarBitmap puts together.
    for (const ClipData& shape : GetCarClipShapes().FindByKey(e.number))
        if (shape.kind == ClipKind::TwoPoints)
            return false;
    if (!m_layout)
        return false;
    const Track* track = m_layout->GetTracks().FindTrack(e.pos.GetTrackNumber());
    return track && track->GetDisplayMode() != 0;
}

// The result points either into m_bitmaps or at `temporary`, so the caller must keep `temporary`
// alive and unchanged while it draws.
const SurfacePicture* CarBmapHandler::PictureFor(const LocoViewCar& e, bool flipOnReverse,
                                                 bool reversing, SurfacePicture& temporary)
{
    if (e.flags & CARF_CROSSING_LINK)
        return nullptr;
    if (UsesOutlineImage(e))
        return GetBitmap(e, true);
    const CString path = GetImagePath(e, false);
    temporary = MakeClippedCarBitmap(path, e, flipOnReverse, reversing);
    // Not ok also covers the ordinary case of a car without hiding shapes, which then gets its
    // kept plain picture.
    if (temporary.IsOk())
        return &temporary;
    return GetBitmap(e, false);
}

// Closes the hidden pixels in a mask, then copies the plain picture through what is left open. The
// path is just tested for being empty; the pixels come from GetBitmap.
SurfacePicture CarBmapHandler::MakeClippedCarBitmap(const CString& path, const LocoViewCar& e,
                                                    bool flipOnReverse, bool reversing)
{
    const std::vector<ClipData> shapes = GetCarClipShapes().FindByKey(e.number);
    if (shapes.empty() || path.IsEmpty() || !FindCar(e))
        return SurfacePicture();
    // The loop below may add the outline picture to m_bitmaps; this pointer survives that, as a
    // std::map leaves its entries in place.
    const SurfacePicture* picture = GetBitmap(e, false);
    const int w = e.width, h = e.length;
    if (!picture || w <= 0 || h <= 0)
        return SurfacePicture();
    SurfacePicture out(w, h);
    if (!out.IsOk())
        return SurfacePicture();
    const bool flip = flipOnReverse && reversing;
    double angle = e.heading;
    if (IsCarImageTurned(e, reversing, flipOnReverse))
        angle = AddDegrees(angle, 180);
    // Layout points into picture points: about the car's middle, turned
    // upright, then from the picture's corner.
    auto toPicture = [&](const CPoint& p) {
        // The car's middle lands in the middle of the picture: for a width of 20 and a length of
        // 100, e.centre becomes (10, 50).
        const CPoint q = RotatePoint(CPoint(p.x - e.centre.x, p.y - e.centre.y), angle, CPoint(0, 0));
        return CPoint(q.x + w / 2, q.y + h / 2);
    };
    CarPictureMask mask(w, h);
    for (const ClipData& shape : shapes) {
        switch (shape.kind) {
        case ClipKind::TwoPoints: {
            if (shape.points.size() < 2)
                break;
            // The outline is copied before this shape closes its part. The final copy overwrites
            // only open pixels, so the closed part goes on showing the outline and the rest gets
            // the full picture.
            if (shape.valueA == 1 || shape.valueB == 1)
                if (const SurfacePicture* outline = GetBitmap(e, true))
                    mask.StretchCopy(*outline, out);
            CPoint p0 = toPicture(shape.points[0]), p1 = toPicture(shape.points[1]);
            // With the left point first, the four corners below run round the area without the
            // sides crossing.
            if (p1.x < p0.x)
                std::swap(p0, p1);
            // Closes the part above the line, towards the picture's top, and the other branch the
            // part below. With w 20, h 100 and a line from (0, 40) to (20, 40), that is rows 0 to
            // 39, or else 40 to 99. Flipping lets a value of 1 at the opposite end choose the part
            // as well. When both tests hold, the first wins.
            if (shape.valueB == 0 || (flip && shape.valueA == 1))
                mask.Exclude(CarPolygonRegion({p0, CPoint(0, 0), CPoint(w, 0), p1}));
            else if (shape.valueA == 0 || (flip && shape.valueB == 1))
                mask.Exclude(CarPolygonRegion({p0, CPoint(0, h), CPoint(w, h), p1}));
            break;
        }
        case ClipKind::Polygon: {
            std::vector<CPoint> pts;
            // At most the first four points are used.
            for (size_t i = 0; i < shape.points.size() && i < 4; ++i)
                pts.push_back(toPicture(shape.points[i]));
            mask.Exclude(CarPolygonRegion(pts));
            break;
        }
        case ClipKind::Region: {
            if (!shape.HasRegion())
                break;
            // Transform changes the region in place, so it works on a copy.
            ShapeRegion region = *shape.region;
            Affine move;
            move.x0 = -e.centre.x;
            move.y0 = -e.centre.y;
            Affine place;
            place.x0 = w / 2;
            place.y0 = h / 2;
            // The same steps as toPicture in one transform: the car's middle to the origin, the
            // turn, then the origin to the picture's middle.
            region.Transform(place.After(Affine::Rotation(angle, 0, 0).After(move)));
            mask.Exclude(region);
            break;
        }
        default: break;
        }
    }
    // Comes after all shapes have been excluded, as pixels copied earlier would not be taken back.
    mask.StretchCopy(*picture, out);
    return out;
}
