/*
 * Draws the shell's pictures in code and loads from disk just the car pictures of the splash
 * train. The first GetShellArtwork call registers one maker for each picture number with the
 * bitmap resources; a maker runs its drawing function through Drawn, which supplies a memory
 * bitmap of the right size. PaintShellBackground fetches a picture by number and lays it over the
 * background colour, while PlaceCentred sizes and centres the window around it.
 */
#include "app/ShellArtwork.h"

#include <filesystem>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include "foundation/Settings.h"
#include "kit/BitmapResources.h"

namespace {

// A side picture of the shipped standard cars, its key colour (the
// top-left pixel) transparent; invalid when the data folder lacks it.
wxImage StandardCarPicture(const char* name)
{
    const std::filesystem::path file = std::filesystem::path(GetAppDataFolder().str()) /
                                       "Cartypes" / "Defaults" / "Standard" / name;
    std::error_code ec;
    wxImage image;
    if (!std::filesystem::is_regular_file(file, ec) ||
        !image.LoadFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_ANY))
        return wxImage();
    image.SetMaskColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
    return image;
}

void DrawFrame(wxDC& dc, const wxSize& size)
{
    dc.SetBackground(wxBrush(ShellBackgroundColour()));
    dc.Clear();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(ShellTextColour(), 2));
    // An inset of 5 takes 10 off the width and height, and one of 9 takes 18, so both frames keep
    // the same margin on opposite sides.
    dc.DrawRoundedRectangle(5, 5, size.x - 10, size.y - 10, 8);
    dc.SetPen(wxPen(wxColour(205, 170, 120), 1));
    dc.DrawRoundedRectangle(9, 9, size.x - 18, size.y - 18, 6);
}

// Ties and two rails from x0 to x1 with the rail heads at y.
void DrawTrack(wxDC& dc, int x0, int x1, int y)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(140, 100, 60)));
    // Ties are 5 wide and start every 9 pixels, which leaves gaps of 4. The rails are drawn
    // afterwards so that they lie on top.
    for (int x = x0; x < x1; x += 9)
        dc.DrawRectangle(x, y, 5, 6);
    dc.SetPen(wxPen(wxColour(90, 90, 90), 2));
    dc.DrawLine(x0, y + 1, x1, y + 1);
}

// A picture of the size drawn by the function.
template <class Draw>
wxBitmap Drawn(const wxSize& size, Draw draw)
{
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    draw(dc, size);
    // The bitmap must leave the memory DC before it is handed out, as a bitmap still selected into
    // a DC may not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void DrawSplashPicture(wxDC& dc, const wxSize& size)
{
    DrawFrame(dc, size);
    const int rail = 262;
    DrawTrack(dc, 20, size.x - 20, rail);
    int x = 30;
    for (const char* car : {"Steam.png", "Tender.png", "Pullman.png"}) {
        const wxImage picture = StandardCarPicture(car);
        if (!picture.IsOk())
            continue;
        // The last row of the picture falls on the rail: one 40 high starts at 262 - 40 + 1 = 223
        // and ends at row 262. A picture that could not be loaded leaves no gap, since x moves on
        // only after drawing.
        dc.DrawBitmap(wxBitmap(picture), x, rail - picture.GetHeight() + 1, true);
        x += picture.GetWidth();
    }
}

void DrawAboutPicture(wxDC& dc, const wxSize& size)
{
    DrawFrame(dc, size);
    DrawTrack(dc, 30, size.x - 30, 72);
    dc.SetPen(wxPen(wxColour(205, 170, 120), 1));
    dc.DrawLine(24, 240, size.x - 24, 240);
}

void DrawEditionMark(wxDC& dc, const wxSize& size)
{
    dc.SetBackground(wxBrush(wxColour(20, 40, 110)));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    // At 60 x 36 the white bar covers rows 12 to 23 and the red one rows 15 to 20, so a white edge
    // of 3 pixels stays on either side. White has to be drawn first.
    dc.DrawRectangle(0, size.y / 2 - 6, size.x, 12);
    dc.DrawRectangle(size.x / 2 - 6, 0, 12, size.y);
    dc.SetBrush(wxBrush(wxColour(200, 20, 40)));
    dc.DrawRectangle(0, size.y / 2 - 3, size.x, 6);
    dc.DrawRectangle(size.x / 2 - 3, 0, 6, size.y);
}

} // namespace

wxColour ShellBackgroundColour()
{
    return wxColour(255, 255, 220);
}

wxColour ShellTextColour()
{
    return wxColour(102, 51, 0);
}

wxBitmap GetShellArtwork(int id)
{
    // The initialiser of a local static runs once, so later calls do not register the makers
    // again.
    static const bool registered = [] {
        RegisterBitmapResourceMaker(kSplashPictureId,
                                    [] { return Drawn(wxSize(372, 302), DrawSplashPicture); });
        RegisterBitmapResourceMaker(kAboutPictureId,
                                    [] { return Drawn(wxSize(480, 340), DrawAboutPicture); });
        RegisterBitmapResourceMaker(kEditionMarkId,
                                    [] { return Drawn(wxSize(60, 36), DrawEditionMark); });
        return true;
    }();
    (void)registered;
    if (id != kSplashPictureId && id != kAboutPictureId && id != kEditionMarkId)
        return wxBitmap();
    return GetBitmapResource(id);
}

void PlaceCentred(wxTopLevelWindow& window, const wxSize& size)
{
    // The size is captured by value because the caller's object may be gone when the show handler
    // runs; the window can be a reference because the handler is bound to that same window.
    auto place = [&window, size] {
        window.SetSize(size);
        window.Centre(wxBOTH);
    };
    place();
    window.Bind(wxEVT_SHOW, [&window, place](wxShowEvent& event) {
        event.Skip();
        // CallAfter puts the placing off until the show event has been handled.
        if (event.IsShown())
            window.CallAfter(place);
    });
}

void PaintShellBackground(wxWindow& window, int pictureId)
{
    // wxPaintDC may be made only while a paint event is handled, so call this from nowhere else.
    wxPaintDC dc(&window);
    dc.SetBackground(wxBrush(ShellBackgroundColour()));
    dc.Clear();
    const wxBitmap picture = GetShellArtwork(pictureId);
    if (picture.IsOk())
        dc.DrawBitmap(picture, 0, 0);
}
