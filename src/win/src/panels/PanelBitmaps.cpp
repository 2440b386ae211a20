/*
 * Paints the pictures of the Control Bar and the control panels in code and hands them out with
 * their background cut away. Registration ties picture numbers to painter functions; a request
 * looks in a cache first, and on a miss fetches the bitmap by number, cleans its edges and masks
 * out the magenta. Most painters start from a magenta ground, so what they leave unpainted turns
 * transparent. Lamps, held keys and pressed frames have the sizes of the places drawn for them in
 * the back pictures, so the two must be changed together.
 */
#include "panels/PanelBitmaps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "kit/BitmapResources.h"
#include "panels/BarModel.h"

namespace {

// The key colour. Only an exact match is cut, and a painter using it for a visible part would lose
// that part.
const wxColour kMagenta(255, 0, 255);

// A picture of the size, magenta all over, drawn on by the painter.
wxBitmap PaintPicture(int width, int height, const std::function<void(wxDC&)>& paint)
{
    // At 24 bits there is no alpha channel; transparency comes from the key colour alone.
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kMagenta));
    dc.Clear();
    paint(dc);
    // The bitmap has to leave the DC before it can be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Smoothed edges drawn over the magenta key carry some of it, which no mask
// cuts: each edge pixel takes the colour of the plate beside it when it holds
// at least half of that colour, and becomes key otherwise, so that the mask
// leaves no pink at rounded corners.
wxImage ClearKeyEdges(const wxImage& source)
{
    // The first pass sorts the pixels into kinds, the second recolours the edge ones. Colours are
    // read from the source and written to the copy, so a pixel already changed cannot sway its
    // neighbours.
    const int w = source.GetWidth(), h = source.GetHeight();
    wxImage image = source.Copy();
    const unsigned char* rgb = source.GetData();
    unsigned char* out = image.GetData();
    const auto at = [w](int x, int y) { return static_cast<size_t>(y) * w + x; };
    const auto isKey = [&](int x, int y) {
        const unsigned char* c = rgb + 3 * at(x, y);
        return c[0] == 255 && c[1] == 0 && c[2] == 255;
    };
    // Only pixels that lean to the key can hold some of it.
    const auto leansToKey = [&](size_t i) {
        // Red and blue must both exceed green by more than 40: a half blend of the plate 80, 80,
        // 110 with the key, about 167, 40, 182, does so; a plain grey does not.
        const unsigned char* c = rgb + 3 * i;
        return c[0] > c[1] + 40 && c[2] > c[1] + 40;
    };
    // 0 key, 1 edge (within two pixels of the key or of the picture's
    // border, where shapes may touch it), 2 inside.
    std::vector<unsigned char> kind(static_cast<size_t>(w) * h, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (isKey(x, y)) {
                kind[at(x, y)] = 0;
                continue;
            }
            // Looks at 5 by 5 pixels; the break leaves the inner loop and the changed kind ends
            // the outer one. A neighbour outside the picture counts only for a pixel that leans to
            // the key, so plain colours painted up to the border are not taken for edges on its
            // account.
            for (int dy = -2; dy <= 2 && kind[at(x, y)] == 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    const bool outside = nx < 0 || ny < 0 || nx >= w || ny >= h;
                    if ((outside && leansToKey(at(x, y))) || (!outside && isKey(nx, ny))) {
                        kind[at(x, y)] = 1;
                        break;
                    }
                }
        }
    const double key[3] = {255, 0, 255};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = at(x, y);
            // An edge pixel that does not lean to the key, such as a grey outline, keeps its drawn
            // colour.
            if (kind[i] != 1 || !leansToKey(i))
                continue;
            // The plate's colour: the inside pixels around this one.
            double plate[3] = {0, 0, 0};
            int n = 0;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || kind[at(nx, ny)] != 2)
                        continue;
                    for (int c = 0; c < 3; ++c)
                        plate[c] += rgb[3 * at(nx, ny) + c];
                    ++n;
                }
            // With no inside pixel in the 7 by 7 around it, there is no plate colour to go by, and
            // the pixel is cut away.
            if (n == 0) {
                std::copy(key, key + 3, out + 3 * i);
                continue;
            }
            // The pixel = a * plate + (1 - a) * key, in the least-squares sense.
            double num = 0, den = 0;
            // Projects the pixel onto the line from key to plate. The half blend 167, 40, 182 lies
            // -88, 40, -73 from the key, and the plate 80, 80, 110 lies -175, 80, -145 from it.
            // That makes num 29185, den 58050 and a about 0.503, so the pixel becomes plate.
            for (int c = 0; c < 3; ++c) {
                plate[c] /= n;
                num += (rgb[3 * i + c] - key[c]) * (plate[c] - key[c]);
                den += (plate[c] - key[c]) * (plate[c] - key[c]);
            }
            const double a = den > 0 ? std::clamp(num / den, 0.0, 1.0) : 1.0;
            // A pixel that is practically all plate stays as drawn, with its small differences of
            // shade.
            if (a >= 0.98)
                continue;
            // Below one half the pixel becomes the exact key, which is what the mask matches; from
            // one half up it becomes the rounded plate colour.
            for (int c = 0; c < 3; ++c)
                out[3 * i + c] =
                    static_cast<unsigned char>(a < 0.5 ? key[c] : std::lround(plate[c]));
        }
    return image;
}

// Wood: a warm brown with long grain lines that wander a little.
wxBitmap WoodTexture()
{
    // Made without PaintPicture: the loops set all pixels, row by row and three bytes each, so
    // there is no key colour to mask.
    const int w = 1500, h = 1115;
    wxImage image(w, h);
    unsigned char* p = image.GetData();
    // The wander, sin(0.004 x + 0.011 y), comes from per-column and per-row
    // tables (the sine of a sum): every window that shows a bar makes this
    // picture, and half its sines are saved.
    std::vector<double> sinX(w), cosX(w), sideX(w), sinY(h), cosY(h);
    for (int x = 0; x < w; ++x) {
        sinX[x] = std::sin(x * 0.004);
        cosX[x] = std::cos(x * 0.004);
        sideX[x] = std::sin(x * 0.021) * 1.5;
    }
    for (int y = 0; y < h; ++y) {
        sinY[y] = std::sin(y * 0.011);
        cosY[y] = std::cos(y * 0.011);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double wave = (sinX[x] * cosY[y] + cosX[x] * sinY[y]) * 6.0 + sideX[x];
            // The wave shifts the grain by at most 7.5 pixels. The two sines weigh half each, so
            // shade stays within -14 to 14 and the channels within 136 to 164, 88 to 108 and 45 to
            // 59, and no byte wraps.
            const double grain = std::sin((y + wave) * 0.9) * 0.5 + std::sin((y + wave) * 0.23) * 0.5;
            const int shade = static_cast<int>(grain * 14.0);
            *p++ = static_cast<unsigned char>(150 + shade);
            *p++ = static_cast<unsigned char>(98 + shade * 3 / 4);
            *p++ = static_cast<unsigned char>(52 + shade / 2);
        }
    }
    return wxBitmap(image, 24);
}

// Leaves a ring one pixel wide in the key colour: at 57 by 40 the plate covers columns 1 to 55 and
// rows 1 to 38. A light line near the top makes the plate look raised, a dark one pressed.
void PlateButton(wxDC& dc, int w, int h, const wxColour& face, bool pressed)
{
    dc.SetPen(wxPen(wxColour(40, 40, 40)));
    dc.SetBrush(wxBrush(face));
    dc.DrawRoundedRectangle(1, 1, w - 2, h - 2, 4);
    dc.SetPen(wxPen(pressed ? wxColour(30, 30, 30) : wxColour(235, 235, 235)));
    dc.DrawLine(4, 3, w - 4, 3);
}

// The rocker: an arrow to the right (forward), or to the left (reverse) in yellow.
wxBitmap Rocker(bool reversed)
{
    return PaintPicture(57, 40, [reversed](wxDC& dc) {
        PlateButton(dc, 57, 40, reversed ? wxColour(70, 60, 20) : wxColour(35, 55, 35), reversed);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(reversed ? wxColour(255, 220, 0) : wxColour(120, 230, 120)));
        // The left arrow is the right one mirrored by 57 - x: 12 becomes 45, 34 becomes 23 and 46
        // becomes 11. A change to one needs the same change in the other.
        const wxPoint right[] = {{12, 15}, {34, 15}, {34, 9}, {46, 20}, {34, 31}, {34, 25}, {12, 25}};
        const wxPoint left[] = {{45, 15}, {23, 15}, {23, 9}, {11, 20}, {23, 31}, {23, 25}, {45, 25}};
        dc.DrawPolygon(7, reversed ? left : right);
    });
}

// A small square button with a symbol; disabled ones are grey.
enum class Symbol { Uncouple, Horn, Load, LoadEmpty };

// The coordinates are laid out for the 34 by 32 button; FullPanelBack reuses them by moving the
// origin. Load and LoadEmpty share one rectangle, filled or in outline.
void DrawSymbol(wxDC& dc, Symbol symbol, const wxColour& ink)
{
    dc.SetPen(wxPen(ink, 2));
    dc.SetBrush(wxBrush(ink));
    switch (symbol) {
    case Symbol::Uncouple:
        // Two couplers pulled apart.
        dc.DrawRectangle(6, 13, 8, 6);
        dc.DrawRectangle(20, 13, 8, 6);
        dc.DrawLine(16, 8, 16, 24);
        break;
    case Symbol::Horn: {
        const wxPoint bell[] = {{7, 13}, {13, 13}, {25, 6}, {25, 26}, {13, 19}, {7, 19}};
        dc.DrawPolygon(6, bell);
        break;
    }
    case Symbol::Load:
        dc.DrawRectangle(7, 10, 20, 13);
        break;
    case Symbol::LoadEmpty:
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(7, 10, 20, 13);
        break;
    }
}

wxBitmap SmallButton(Symbol symbol, int state)
{
    // state: 0 normal, 1 pressed, 2 disabled
    return PaintPicture(34, 32, [symbol, state](wxDC& dc) {
        // Held down, the plate sinks: a dark face and the symbol pushed in
        // by a pixel, so a button held (the horn) is seen to be held.
        const wxColour face = state == 2 ? wxColour(120, 120, 120)
                              : state == 1 ? wxColour(30, 30, 45)
                                           : wxColour(80, 80, 110);
        PlateButton(dc, 34, 32, face, state == 1);
        if (state == 1)
            dc.SetDeviceOrigin(1, 1);
        DrawSymbol(dc, symbol, state == 2 ? wxColour(170, 170, 170) : wxColour(250, 250, 250));
    });
}

// The slider's metal panel, 530 × 41: lamp sockets and keys at both ends,
// a groove between them.
wxBitmap SliderBack()
{
    // The gradient fills the whole panel, so nothing is left to the key. The right-hand parts are
    // measured from 530 to mirror the left: one lamp socket starts 9 pixels in, the other runs
    // from 493 and ends 9 pixels short of the edge.
    return PaintPicture(530, 41, [](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(60, 60, 60)));
        dc.GradientFillLinear(wxRect(0, 0, 530, 41), wxColour(205, 208, 212), wxColour(130, 134, 140),
                              wxSOUTH);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, 530, 41);
        dc.SetBrush(wxBrush(wxColour(90, 20, 20)));
        dc.DrawEllipse(9, 7, 28, 28);
        dc.SetBrush(wxBrush(wxColour(20, 70, 20)));
        dc.DrawEllipse(530 - 37, 7, 28, 28);
        dc.SetBrush(wxBrush(wxColour(175, 178, 182)));
        dc.DrawRectangle(41, 6, 29, 29);
        dc.DrawRectangle(530 - 70, 6, 29, 29);
        dc.SetPen(wxPen(wxColour(20, 20, 20), 3));
        // The signs sit where HeldKey draws them in its own 29 by 29 picture: the key's corner 41,
        // 6 plus 7, 14 gives 48, 20. A held key laid over its place therefore does not shift its
        // sign.
        dc.DrawLine(48, 20, 63, 20);
        dc.DrawLine(530 - 63, 20, 530 - 48, 20);
        dc.DrawLine(530 - 56, 13, 530 - 56, 28);
        dc.SetPen(wxPen(wxColour(50, 50, 50)));
        dc.SetBrush(wxBrush(wxColour(70, 70, 70)));
        dc.DrawRectangle(84, 18, 530 - 168, 5);
    });
}

wxBitmap SliderThumb()
{
    return PaintPicture(10, 40, [](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(30, 30, 30)));
        dc.SetBrush(wxBrush(wxColour(230, 230, 230)));
        // Rows 0, 1, 38 and 39 keep the key colour, so the thumb shows 36 of its 40 pixels.
        dc.DrawRectangle(0, 2, 10, 36);
        dc.SetPen(wxPen(wxColour(120, 120, 120)));
        dc.DrawLine(5, 6, 5, 34);
    });
}

wxBitmap HeldKey(bool plus)
{
    return PaintPicture(29, 29, [plus](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(40, 40, 40)));
        dc.SetBrush(wxBrush(wxColour(120, 124, 130)));
        dc.DrawRectangle(0, 0, 29, 29);
        dc.SetPen(wxPen(wxColour(10, 10, 10), 3));
        dc.DrawLine(7, 14, 22, 14);
        if (plus)
            dc.DrawLine(14, 7, 14, 22);
    });
}

// The size is that of the lamp sockets in SliderBack; the small white ellipse is a glint.
wxBitmap Lamp(const wxColour& colour)
{
    return PaintPicture(28, 28, [colour](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(30, 30, 30)));
        dc.SetBrush(wxBrush(colour));
        dc.DrawEllipse(0, 0, 28, 28);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(255, 255, 255)));
        dc.DrawEllipse(7, 6, 6, 5);
    });
}

// The car strip's menu button: a small down arrow.
wxBitmap MenuArrow()
{
    return PaintPicture(9, 5, [](wxDC& dc) {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        const wxPoint arrow[] = {{0, 0}, {8, 0}, {4, 4}};
        dc.DrawPolygon(3, arrow);
    });
}

// --- the control panels

enum class PanelGlyph { Shrink, Enlarge, Close };

// A small key of the panel's plate with its glyph and its name beneath.
void PanelKey(wxDC& dc, const wxRect& r, PanelGlyph glyph, const char* name)
{
    const wxColour ink(230, 230, 210);
    dc.SetPen(wxPen(wxColour(15, 15, 15)));
    dc.SetBrush(wxBrush(wxColour(80, 80, 90)));
    dc.DrawRoundedRectangle(r, 3);
    dc.SetPen(wxPen(ink, 2));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The glyph keeps 5 pixels inside the key: for the key at 41, 236 and 18 pixels wide it runs
    // from 46, 241 to 53, 248. DrawLine leaves out its end point, hence the extra pixel at the
    // line ends.
    const int l = r.x + 5, t = r.y + 5, rr = r.GetRight() - 5, b = r.GetBottom() - 5;
    switch (glyph) {
    case PanelGlyph::Shrink: dc.DrawLine(l, b, rr + 1, b); break;
    case PanelGlyph::Enlarge: dc.DrawRectangle(l, t, rr - l + 1, b - t + 1); break;
    case PanelGlyph::Close:
        dc.DrawLine(l, t, rr + 1, b + 1);
        dc.DrawLine(rr, t, l - 1, b + 1);
        break;
    }
    dc.SetTextForeground(ink);
    dc.SetFont(wxFontInfo(wxSize(0, 8)).Family(wxFONTFAMILY_SWISS));
    dc.DrawLabel(name, wxRect(r.x - 10, r.GetBottom() + 2, r.width + 20, 10), wxALIGN_CENTRE_HORIZONTAL);
}

// The lit reverse key: the key's own plate in yellow, its name kept on it.
wxBitmap ReverseLamp()
{
    // The size, the corners and the centred name match the reverse key that FullPanelBack draws at
    // 21, 168.
    return PaintPicture(53, 35, [](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(15, 15, 15)));
        dc.SetBrush(wxBrush(wxColour(255, 220, 0)));
        dc.DrawRoundedRectangle(0, 0, 53, 35, 4);
        dc.SetTextForeground(wxColour(40, 30, 0));
        dc.SetFont(wxFontInfo(wxSize(0, 10)).Family(wxFONTFAMILY_SWISS).Bold());
        dc.DrawLabel("REV", wxRect(0, 0, 53, 35), wxALIGN_CENTRE);
    });
}

// The full panel: a rounded plate with the dial's knob, the lamp and digit
// windows; magenta outside the plate cuts the window's shape.
wxBitmap FullPanelBack(bool minimal)
{
    const int w = minimal ? 170 : 233, h = minimal ? 93 : 283;
    return PaintPicture(w, h, [minimal, w, h](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(20, 30, 20), 2));
        dc.SetBrush(wxBrush(wxColour(46, 72, 52)));
        dc.DrawRoundedRectangle(1, 1, w - 2, h - 2, 18);
        // The knob: the dial control's middle on the fitted panel.
        const wxPoint centre = minimal ? wxPoint(84, 42) : wxPoint(115, 128);
        dc.SetPen(wxPen(wxColour(15, 15, 15), 2));
        dc.SetBrush(wxBrush(wxColour(150, 150, 155)));
        dc.DrawCircle(centre, 38);
        dc.SetBrush(wxBrush(wxColour(110, 110, 115)));
        dc.DrawCircle(centre, 26);
        dc.SetPen(wxPen(wxColour(220, 220, 200)));
        // Draws fifteen ticks. As y grows downwards, the angles run clockwise on the screen, from
        // just left of the bottom over the left, top and right to just below the right, and the
        // lower right stays open. At 180 degrees the full panel's tick goes from 75, 128 to 70,
        // 128.
        for (int a = 100; a <= 380; a += 20) {
            const double r = a * M_PI / 180.0;
            dc.DrawLine(centre.x + static_cast<int>(40 * std::cos(r)), centre.y + static_cast<int>(40 * std::sin(r)),
                        centre.x + static_cast<int>(45 * std::cos(r)), centre.y + static_cast<int>(45 * std::sin(r)));
        }
        dc.SetBrush(wxBrush(wxColour(60, 20, 20)));
        dc.SetPen(wxPen(wxColour(15, 15, 15)));
        if (minimal) {
            // On the small panel the lamp socket lies in the middle of the knob, and the return
            // below leaves out the digits and the reverse, horn and uncouple keys.
            dc.DrawEllipse(74, 31, 22, 20);
            PanelKey(dc, wxRect(9, 33, 18, 18), PanelGlyph::Enlarge, "FULL");
            PanelKey(dc, wxRect(143, 33, 18, 18), PanelGlyph::Close, "CLOSE");
            return;
        }
        // The places match their overlays: 22 by 20 like the stop lamp here, and further down 30
        // by 29 like the pressed horn and uncouple frames, 13 by 12 and 11 by 12 like the lock and
        // yard lamps.
        dc.DrawEllipse(105, 176, 22, 20);                 // stop lamp socket
        dc.SetBrush(wxBrush(wxColour(25, 25, 25)));
        dc.DrawRectangle(160, 181, 48, 22);               // the digits' window
        dc.SetBrush(wxBrush(wxColour(80, 80, 90)));
        dc.DrawRoundedRectangle(21, 168, 53, 35, 4);      // reverse
        for (const wxRect& r : {wxRect(12, 52, 30, 29), wxRect(189, 52, 30, 29)})
            dc.DrawRoundedRectangle(r, 4);                // horn, uncouple
        // The symbols are those of the Control Bar's horn and uncouple keys.
        dc.SetDeviceOrigin(10, 50);
        // The symbol is made for 34 by 32 and the key is 30 by 29, so the origin lies 2 pixels
        // left of and above the key's corner at 12, 52 to centre it.
        DrawSymbol(dc, Symbol::Horn, wxColour(230, 230, 210));
        dc.SetDeviceOrigin(187, 50);
        DrawSymbol(dc, Symbol::Uncouple, wxColour(230, 230, 210));
        // Back to the panel's own coordinates, or all that follows would land shifted.
        dc.SetDeviceOrigin(0, 0);
        PanelKey(dc, wxRect(41, 236, 18, 18), PanelGlyph::Shrink, "MIN");
        PanelKey(dc, wxRect(174, 236, 18, 18), PanelGlyph::Close, "CLOSE");
        // Lock and yard mode: sockets the lamps light, named underneath.
        dc.SetPen(wxPen(wxColour(15, 15, 15)));
        dc.SetBrush(wxBrush(wxColour(30, 30, 30)));
        dc.DrawEllipse(181, 11, 13, 12);
        dc.DrawEllipse(196, 11, 11, 12);
        dc.SetTextForeground(wxColour(230, 230, 210));
        dc.SetFont(wxFontInfo(wxSize(0, 8)).Family(wxFONTFAMILY_SWISS));
        dc.DrawLabel("L", wxRect(181, 23, 13, 9), wxALIGN_CENTRE_HORIZONTAL);
        dc.DrawLabel("Y", wxRect(196, 23, 11, 9), wxALIGN_CENTRE_HORIZONTAL);
        dc.SetFont(wxFontInfo(wxSize(0, 10)).Family(wxFONTFAMILY_SWISS));
        dc.DrawLabel("REV", wxRect(21, 168, 53, 35), wxALIGN_CENTRE);
        dc.DrawText("MPH", 175, 205);
    });
}

wxBitmap PanelLamp(int w, int h, const wxColour& colour)
{
    return PaintPicture(w, h, [w, h, colour](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(15, 15, 15)));
        dc.SetBrush(wxBrush(colour));
        dc.DrawEllipse(0, 0, w, h);
    });
}

wxBitmap PanelDigit(int digit)
{
    return PaintPicture(11, 16, [digit](wxDC& dc) {
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        // The black covers the whole picture, so a digit laid over another hides it completely.
        dc.DrawRectangle(0, 0, 11, 16);
        dc.SetTextForeground(wxColour(255, 60, 40));
        dc.SetFont(wxFontInfo(wxSize(0, 14)).Family(wxFONTFAMILY_MODERN).Bold());
        dc.DrawLabel(wxString::Format("%d", digit), wxRect(0, 0, 11, 16), wxALIGN_CENTRE);
    });
}

wxBitmap PanelPointer()
{
    return PaintPicture(26, 24, [](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(20, 20, 20)));
        dc.SetBrush(wxBrush(wxColour(255, 210, 0)));
        dc.DrawCircle(13, 12, 8);
    });
}

// Only a white frame: the inside stays in the key colour, so the key drawn beneath shows through.
wxBitmap PressedLook(int w, int h)
{
    return PaintPicture(w, h, [w, h](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(255, 255, 255), 2));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRoundedRectangle(1, 1, w - 2, h - 2, 3);
    });
}

} // namespace

// Hands over painters rather than pictures. A repeated call returns at once, so GetPanelBitmap can
// call it whenever its cache misses.
void RegisterPanelBitmaps()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterBitmapResourceMaker(IDB_BAR_WOOD, WoodTexture);
    RegisterBitmapResourceMaker(IDB_REVERSE_NORMAL, [] { return Rocker(false); });
    RegisterBitmapResourceMaker(IDB_REVERSE_PRESSED, [] { return Rocker(true); });
    RegisterBitmapResourceMaker(IDB_SLIDER_BACK, SliderBack);
    RegisterBitmapResourceMaker(IDB_SLIDER_THUMB, SliderThumb);
    RegisterBitmapResourceMaker(IDB_SLIDER_PLUS_HELD, [] { return HeldKey(true); });
    RegisterBitmapResourceMaker(IDB_SLIDER_MINUS_HELD, [] { return HeldKey(false); });
    RegisterBitmapResourceMaker(IDB_LAMP_GREEN, [] { return Lamp(wxColour(60, 255, 60)); });
    RegisterBitmapResourceMaker(IDB_LAMP_RED, [] { return Lamp(wxColour(255, 40, 40)); });
    RegisterBitmapResourceMaker(IDB_LAMP_AMBER, [] { return Lamp(wxColour(255, 190, 0)); });
    RegisterBitmapResourceMaker(IDB_LAMP_AMBER_OFF, [] { return Lamp(wxColour(110, 80, 10)); });
    const struct {
        Symbol symbol;
        int normal, pressed, disabled;
    } small[] = {
        {Symbol::Uncouple, IDB_UNCOUPLE_NORMAL, IDB_UNCOUPLE_PRESSED, IDB_UNCOUPLE_DISABLED},
        {Symbol::Horn, IDB_HORN_NORMAL, IDB_HORN_PRESSED, IDB_HORN_DISABLED},
        {Symbol::Load, IDB_LOAD_NORMAL, IDB_LOAD_PRESSED, IDB_LOAD_DISABLED},
    };
    for (const auto& s : small) {
        // The lambdas capture this copy by value, as they may run after the loop is over.
        const Symbol symbol = s.symbol;
        RegisterBitmapResourceMaker(s.normal, [symbol] { return SmallButton(symbol, 0); });
        RegisterBitmapResourceMaker(s.pressed, [symbol] { return SmallButton(symbol, 1); });
        RegisterBitmapResourceMaker(s.disabled, [symbol] { return SmallButton(symbol, 2); });
    }
    RegisterBitmapResourceMaker(IDB_LOAD_EMPTY, [] { return SmallButton(Symbol::LoadEmpty, 0); });
    RegisterBitmapResourceMaker(IDB_LOAD_EMPTY_PRESSED, [] { return SmallButton(Symbol::LoadEmpty, 1); });
    RegisterBitmapResourceMaker(IDB_STRIP_MENU_ARROW, MenuArrow);
    RegisterBitmapResourceMaker(IDB_CP_BACK, [] { return FullPanelBack(false); });
    RegisterBitmapResourceMaker(IDB_CP_MIN_BACK, [] { return FullPanelBack(true); });
    RegisterBitmapResourceMaker(IDB_CP_REVERSE_LAMP, ReverseLamp);
    RegisterBitmapResourceMaker(IDB_CP_STOP_LAMP, [] { return PanelLamp(22, 20, wxColour(255, 30, 30)); });
    RegisterBitmapResourceMaker(IDB_CP_MIN_STOP_LAMP, [] { return PanelLamp(22, 20, wxColour(255, 30, 30)); });
    // The patch is filled with the full panel's plate colour, 46, 72, 52, so it blends in when
    // laid on that plate and hides what is under it.
    RegisterBitmapResourceMaker(IDB_CP_KMH, [] {
        return PaintPicture(20, 14, [](wxDC& dc) {
            dc.SetBrush(wxBrush(wxColour(46, 72, 52)));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(0, 0, 20, 14);
            dc.SetTextForeground(wxColour(230, 230, 210));
            dc.SetFont(wxFontInfo(wxSize(0, 9)).Family(wxFONTFAMILY_SWISS));
            dc.DrawText("km/h", 0, 1);
        });
    });
    // The digit numbers must run on without a gap from IDB_CP_DIGIT_0, in the order 0 to 9.
    for (int d = 0; d < 10; ++d)
        RegisterBitmapResourceMaker(IDB_CP_DIGIT_0 + d, [d] { return PanelDigit(d); });
    RegisterBitmapResourceMaker(IDB_CP_LOCK_LAMP, [] { return PanelLamp(13, 12, wxColour(255, 140, 0)); });
    RegisterBitmapResourceMaker(IDB_CP_YARD_LAMP, [] { return PanelLamp(11, 12, wxColour(80, 200, 255)); });
    RegisterBitmapResourceMaker(IDB_CP_POINTER, PanelPointer);
    for (int id : {IDB_CP_PRESSED_HORN, IDB_CP_PRESSED_UNCOUPLE})
        RegisterBitmapResourceMaker(id, [] { return PressedLook(30, 29); });
    // The switch and close keys are smaller.
    for (int id : {IDB_CP_PRESSED_SWITCH, IDB_CP_PRESSED_CLOSE, IDB_CP_PRESSED_SWITCH_MIN})
        RegisterBitmapResourceMaker(id, [] { return PressedLook(18, 18); });
}

// The first request for a number pays for the edge pass and the mask; later ones get the cached
// bitmap, whose data is shared because wxBitmap is reference counted.
wxBitmap GetPanelBitmap(int id)
{
    // Masked once: buttons draw their pictures at every paint.
    static std::map<int, wxBitmap> masked;
    auto it = masked.find(id);
    if (it != masked.end())
        return it->second;
    RegisterPanelBitmaps();
    wxBitmap bitmap = GetBitmapResource(id);
    // The wood has no key colour, so it is spared the pixel passes and gets no mask.
    if (bitmap.IsOk() && id != IDB_BAR_WOOD) {
        wxImage image = bitmap.ConvertToImage();
        // Drops a mask the conversion may have carried over, so that the one set below is the only
        // one.
        image.SetMask(false);
        bitmap = wxBitmap(ClearKeyEdges(image), 24);
        // The bitmap owns the new mask. The colour must match exactly, which is why ClearKeyEdges
        // runs first.
        bitmap.SetMask(new wxMask(bitmap, kMagenta));
    }
    // A bitmap that is not ok is kept as well, so its number is not tried again.
    masked[id] = bitmap;
    return bitmap;
}
