// Shape renderers and picture routines at layout scale: one frame of 1,000
// rotated, translucent, picture-filled polygons into a 1600 × 1000 image,
// and the quarter turn of a 1001 × 7000 picture (two rotation bands).
#include <benchmark/benchmark.h>

#include <wx/image.h>
#include <wx/init.h>

#include "scenery/BitmapUtil.h"
#include "scenery/CarImage.h"
#include "scenery/DrawSurface.h"
#include "scenery/Renderer.h"

namespace {

// A picture holder with a picture made in memory, as a loaded one would be.
class BenchPicture : public CarImage {
public:
    BenchPicture()
    {
        wxImage img(64, 48, false);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                img.SetRGB(x, y, 4 * x, 5 * y, 128);
        img.SetRGB(0, 0, 255, 255, 255);
        CopyImageTo(img, m_bitmap);
        width = 64;
        height = 48;
        keyColour = RGB(255, 255, 255);
    }
};

void BM_TranslucentPictureFilledPolygons(benchmark::State& state)
{
    wxInitializer init;
    BenchPicture picture;
    cairo_surface_t* target = CreateImageSurface(1600, 1000, RGB(255, 255, 255));
    PolyRenderer poly;
    ObjStyle style;
    style.fill.kind = 3;
    style.fill.transparency = 100;
    style.line.kind = 1;
    style.lineWidth = 3;
    for (auto _ : state) {
        DrawSurface s(target);
        for (int i = 0; i < 1000; ++i) {
            const int x = (i * 53) % 1520, y = (i * 97) % 920;
            const CRect box(x, y, x + 80, y + 60);
            const std::vector<CPoint> pts{
                {x, y + 10}, {x + 70, y}, {x + 80, y + 60}, {x + 5, y + 50}};
            const RotationList rot{{static_cast<double>(i % 360), box.CenterPoint()}};
            poly.Setup(box, RotatedCorners(box, &rot), style, &rot);
            poly.SetPoints(pts, true, nullptr, false, nullptr);
            poly.SetImage(&picture, true);
            poly.Render(s, &rot, nullptr);
        }
    }
    DestroyImageSurface(target);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TranslucentPictureFilledPolygons)->Unit(benchmark::kMillisecond);

void BM_RotateImageRightAngle(benchmark::State& state)
{
    wxInitializer init;
    wxImage img(1001, 7000, true);
    for (auto _ : state) {
        RotateImageRightAngle(img, true);
        benchmark::DoNotOptimize(img.GetData());
    }
}
BENCHMARK(BM_RotateImageRightAngle)->Unit(benchmark::kMillisecond);

} // namespace
