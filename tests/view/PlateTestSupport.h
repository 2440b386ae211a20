// A small host for the tile cache: a fixed client size, a mapping the test
// scrolls, and the commands the cache sent.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "common/WaitBound.h"
#include "view/PlateHost.h"

struct FakePlateHost : PlateHost {
    ViewMapping mapping{0.5, 0.5, wxPoint(0, 0)};
    wxSize client{200, 150};
    CSize layout{1000, 800};
    bool allow = true;
    std::vector<int> commands;
    int overviewRepaints = 0;
    int editsNoted = 0;

    ViewMapping GetMapping() const override { return mapping; }
    wxSize GetClientSize() const override { return client; }
    CSize GetLayoutSize() const override { return layout; }
    void PostCommand(int id) override { commands.push_back(id); }
    void RepaintOverviewMap() override { ++overviewRepaints; }
    void NoteLayoutEdited() override { ++editsNoted; }
    bool AllowsBackgroundRendering() const override { return allow; }
    int Count(int id) const
    {
        int n = 0;
        for (int c : commands)
            n += c == id;
        return n;
    }
};

// Runs what worker threads queued for the UI thread until done() or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, int ms = uitest::kWaitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline void PumpPending()
{
    wxTheApp->ProcessPendingEvents();
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline Rgb PixelOf(const wxImage& img, int x, int y)
{
    return {img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)};
}

inline Rgb RgbOf(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// Fills the layout rectangle r with colour c on a context with the view's mapping.
inline void FillLogical(wxDC& dc, const CRect& r, const wxColour& c)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(c));
    dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}
