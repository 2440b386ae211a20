// One sheet that shows every fill, hatch, tile, frame, rotation and blend
// of the shape renderers, compared with the committed reference picture.
// Run with VM_UPDATE_REFERENCE=1 to write the reference anew (and look at it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "RenderTestUtil.h"
#include "common/TestHome.h"
#include "scenery/CarImage.h"
#include "scenery/Renderer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCell = 80;
constexpr int kCols = 8;
constexpr int kRows = 5;

// A 16 × 12 picture: white key, a red and a blue half and a yellow dot.
wxImage SheetPicture()
{
    wxImage img = MakePicture(16, 12, RGB(255, 255, 255), CRect(1, 1, 8, 11), RGB(220, 30, 30));
    img.SetRGB(wxRect(8, 1, 7, 10), 30, 30, 220);
    img.SetRGB(wxRect(3, 3, 3, 3), 250, 220, 0);
    return img;
}

ObjStyle Solid(COLORREF fill, int lineKind = 0, COLORREF line = 0, int width = 0)
{
    ObjStyle s;
    s.fill.kind = 1;
    s.fill.color = fill;
    s.line.kind = lineKind;
    s.line.color = line;
    s.lineWidth = width;
    return s;
}

CRect CellRect(int col, int row, int margin = 12)
{
    return CRect(col * kCell + margin, row * kCell + margin, (col + 1) * kCell - margin,
                 (row + 1) * kCell - margin);
}

void DrawSheet(DrawSurface& s, CarImage& picture, const CString& linePicture)
{
    RectRenderer rect;
    EllipseRenderer ellipse;
    PolyRenderer poly;
    auto draw = [&](Renderer& r, const CRect& box, const ObjStyle& style,
                    const RotationList* rot = nullptr, CarImage* image = nullptr,
                    bool mask = false) {
        r.Setup(box, RotatedCorners(box, rot), style, rot);
        r.SetImage(image, mask);
        r.Render(s, rot, nullptr);
    };

    // Row 0: the six hatches over a fill, a solid fill, an ellipse.
    for (int h = 0; h < 6; ++h) {
        ObjStyle st = Solid(RGB(200, 230, 200));
        st.fill.kind = 2;
        st.fill.hatch = RGB(0, 90, 0);
        st.fill.hatchType = h;
        draw(rect, CellRect(h, 0), st);
    }
    draw(rect, CellRect(6, 0), Solid(RGB(90, 140, 220)));
    draw(ellipse, CellRect(7, 0), Solid(RGB(240, 170, 40)));

    // Row 1: frames: solid, hatched and picture lines; ellipse frame; thick
    // frame only; a frame that falls below a pixel.
    draw(rect, CellRect(0, 1), Solid(RGB(255, 255, 200), 1, RGB(0, 0, 0), 6));
    ObjStyle hatchLine = Solid(RGB(255, 255, 200), 2, RGB(255, 200, 200), 10);
    hatchLine.line.hatch = RGB(160, 0, 0);
    hatchLine.line.hatchType = 5;
    draw(rect, CellRect(1, 1), hatchLine);
    ObjStyle picLine = Solid(RGB(255, 255, 200), 3, 0, 10);
    picLine.line.bitmap = linePicture;
    draw(rect, CellRect(2, 1), picLine);
    draw(ellipse, CellRect(3, 1), Solid(RGB(200, 220, 255), 1, RGB(0, 0, 160), 5));
    ObjStyle frameOnly;
    frameOnly.line.kind = 1;
    frameOnly.line.color = RGB(120, 0, 120);
    frameOnly.lineWidth = 12;
    draw(ellipse, CellRect(4, 1), frameOnly);
    draw(rect, CellRect(5, 1), Solid(RGB(230, 230, 230), 1, RGB(0, 0, 0), 1));
    // A triangle and an open polyline with a smooth vertex and its guides.
    poly.Setup(CellRect(6, 1), RotatedCorners(CellRect(6, 1), nullptr),
               Solid(RGB(150, 210, 150), 1, RGB(0, 100, 0), 4), nullptr);
    const CRect t = CellRect(6, 1);
    poly.SetPoints({{t.left, t.bottom}, {(t.left + t.right) / 2, t.top}, {t.right, t.bottom}}, true,
                   nullptr, false, nullptr);
    poly.Render(s, nullptr, nullptr);
    const CRect u = CellRect(7, 1);
    const std::set<int> smooth{1};
    poly.Setup(u, {}, Solid(0, 1, RGB(60, 60, 60), 6), nullptr);
    poly.SetPoints({{u.left, u.bottom}, {u.left + 10, u.top}, {u.right, u.top + 20}}, false,
                   &smooth, true, nullptr);
    poly.Render(s, nullptr, nullptr);

    // Row 2: picture fills: stretched with flips 0 … 3, masked, tiled,
    // tiled and mirrored, a smooth polygon with a picture.
    for (int f = 0; f < 4; ++f) {
        ObjStyle st = Solid(RGB(0, 0, 0));
        st.fill.kind = 3;
        st.fill.flip = f;
        draw(rect, CellRect(f, 2), st, nullptr, &picture, false);
    }
    ObjStyle pic = Solid(RGB(0, 0, 0));
    pic.fill.kind = 3;
    draw(rect, CellRect(4, 2), pic, nullptr, &picture, true);
    pic.fill.tiled = true;
    draw(rect, CellRect(5, 2, 4), pic, nullptr, &picture, false);
    pic.fill.flip = 3;
    draw(ellipse, CellRect(6, 2, 4), pic, nullptr, &picture, false);
    pic.fill.tiled = false;
    pic.fill.flip = 0;
    const CRect v = CellRect(7, 2, 6);
    const std::set<int> round{0, 2};
    poly.Setup(v, RotatedCorners(v, nullptr), pic, nullptr);
    poly.SetPoints({{v.left, v.top}, {v.right, v.top}, {v.right, v.bottom}, {v.left, v.bottom}},
                   true, &round, false, nullptr);
    poly.SetImage(&picture, false);
    poly.Render(s, nullptr, nullptr);

    // Row 3: rotations: rectangles at 15, 45 and 90 degrees, an ellipse,
    // a framed rectangle turned twice, a turned picture and a turned tile.
    const double angles[] = {15, 45, 90};
    for (int i = 0; i < 3; ++i) {
        const CRect b = CellRect(i, 3, 20);
        const RotationList rot{{angles[i], b.CenterPoint()}};
        draw(rect, CRect(b.left - 10, b.top, b.right + 10, b.bottom), Solid(RGB(220, 100, 100)),
             &rot);
    }
    {
        const CRect b = CellRect(3, 3, 16);
        const RotationList rot{{30, b.CenterPoint()}};
        draw(ellipse, CRect(b.left - 8, b.top + 8, b.right + 8, b.bottom - 8),
             Solid(RGB(100, 100, 220), 1, RGB(0, 0, 0), 3), &rot);
    }
    {
        const CRect b = CellRect(4, 3, 18);
        const RotationList rot{{20, b.CenterPoint()}, {25, CPoint(b.left, b.top)}};
        draw(rect, b, Solid(RGB(250, 250, 150), 1, RGB(90, 60, 0), 5), &rot);
    }
    {
        const CRect b = CellRect(5, 3, 16);
        const RotationList rot{{-30, b.CenterPoint()}};
        ObjStyle st = Solid(RGB(0, 0, 0));
        st.fill.kind = 3;
        draw(rect, b, st, &rot, &picture, true);
        st.fill.tiled = true;
        const CRect c = CellRect(6, 3, 14);
        const RotationList rot2{{40, c.CenterPoint()}};
        draw(rect, c, st, &rot2, &picture, false);
    }
    {
        const CRect b = CellRect(7, 3, 14);
        const RotationList rot{{60, b.CenterPoint()}};
        ObjStyle st = Solid(RGB(180, 240, 180), 1, RGB(0, 120, 0), 3);
        st.fill.kind = 2;
        st.fill.hatch = RGB(0, 120, 0);
        st.fill.hatchType = 3;
        draw(ellipse, b, st, &rot);
    }

    // Row 4: blends over a striped background: 0, 64, 128, 192, 254, 255,
    // a translucent framed polygon and a translucent picture.
    for (int c = 0; c < kCols; ++c) {
        const CRect cell(c * kCell, 4 * kCell, (c + 1) * kCell, 5 * kCell);
        for (int k = 0; k < 4; ++k)
            s.FillRect(CRect(cell.left, cell.top + 20 * k, cell.right, cell.top + 20 * k + 10),
                       RGB(40, 40, 40));
    }
    const int blends[] = {0, 64, 128, 192, 254, 255};
    for (int i = 0; i < 6; ++i) {
        ObjStyle st = Solid(RGB(230, 40, 40), 1, RGB(0, 0, 0), 2);
        st.fill.transparency = blends[i];
        draw(rect, CellRect(i, 4), st);
    }
    {
        const CRect b = CellRect(6, 4, 8);
        ObjStyle st = Solid(RGB(40, 40, 230), 1, RGB(0, 0, 0), 6);
        st.fill.transparency = 128;
        poly.Setup(b, RotatedCorners(b, nullptr), st, nullptr);
        poly.SetPoints({{b.left, b.bottom},
                        {b.left + 20, b.top},
                        {b.right, b.top + 10},
                        {b.right - 10, b.bottom}},
                       true, nullptr, false, nullptr);
        poly.Render(s, nullptr, nullptr);
    }
    {
        const CRect b = CellRect(7, 4, 10);
        const RotationList rot{{20, b.CenterPoint()}};
        ObjStyle st = Solid(RGB(0, 0, 0));
        st.fill.kind = 3;
        st.fill.transparency = 100;
        draw(rect, b, st, &rot, &picture, true);
    }
}

// The share of pixels whose channels differ by more than the tolerance.
double DifferingShare(const wxImage& a, const wxImage& b, int tol)
{
    long diff = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (!Near(PixelAt(a, x, y), PixelAt(b, x, y), tol))
                ++diff;
    return static_cast<double>(diff) / (static_cast<double>(a.GetWidth()) * a.GetHeight());
}

} // namespace

TEST(TestSheet, MatchesTheReferencePicture)
{
    ScopedTestHome home;
    const fs::path picFile = home.Dir() / "sheet.png";
    ASSERT_TRUE(SheetPicture().SaveFile(wxString::FromUTF8(picFile.string()), wxBITMAP_TYPE_PNG));
    wxImage stripes = MakePicture(6, 6, RGB(250, 160, 0), CRect(0, 0, 3, 6), RGB(60, 0, 120));
    const fs::path lineFile = home.Dir() / "line.png";
    ASSERT_TRUE(stripes.SaveFile(wxString::FromUTF8(lineFile.string()), wxBITMAP_TYPE_PNG));
    CarImage picture;
    ASSERT_TRUE(picture.Load(CString(picFile.string()), false, true));

    cairo_surface_t* target = CreateImageSurface(kCols * kCell, kRows * kCell, RGB(255, 255, 255));
    ASSERT_NE(target, nullptr);
    {
        DrawSurface s(target);
        DrawSheet(s, picture, CString(lineFile.string()));
    }
    const wxImage sheet = SurfaceToImage(target);
    DestroyImageSurface(target);

    const fs::path reference = fs::path(VM_FIXTURES_DIR) / "draw" / "test-sheet.png";
    if (const char* update = std::getenv("VM_UPDATE_REFERENCE"); update && *update == '1') {
        fs::create_directories(reference.parent_path());
        ASSERT_TRUE(sheet.SaveFile(wxString::FromUTF8(reference.string()), wxBITMAP_TYPE_PNG));
    }
    wxImage expected;
    ASSERT_TRUE(expected.LoadFile(wxString::FromUTF8(reference.string()), wxBITMAP_TYPE_PNG))
        << reference;
    ASSERT_EQ(expected.GetWidth(), sheet.GetWidth());
    ASSERT_EQ(expected.GetHeight(), sheet.GetHeight());
    // Antialiasing may differ a little between cairo versions; shapes may not.
    EXPECT_LT(DifferingShare(sheet, expected, 24), 0.005);

    // A few pixels the sheet must show whatever the reference says.
    EXPECT_TRUE(PixelIs(sheet, 6 * kCell + 40, 40, RGB(90, 140, 220)));            // solid
    EXPECT_TRUE(PixelIs(sheet, 0 * kCell + 40, 4 * kCell + 15, RGB(230, 40, 40))); // opaque blend 0
    EXPECT_TRUE(PixelIs(sheet, 5 * kCell + 40, 4 * kCell + 15, RGB(230, 40, 40))); // 255 opaque too
    // 128 over white: half way.
    EXPECT_TRUE(PixelIs(sheet, 2 * kCell + 40, 4 * kCell + 15, RGB(242, 148, 148), 4));
}
