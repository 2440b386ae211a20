// The clip of a tunnel-track region: drawing only outside the frame, or
// only inside it.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "common/TestHome.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

// A layout with one frame of tunnel tracks around 10..50.
void AddFrame(Layout& layout)
{
    Tracks& t = layout.GetTracks();
    const CPoint pts[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    int c[4];
    // NewJxn gives a position in the junction list, while the tracks are made from ids, so each id
    // is read out of the list here.
    for (int k = 0; k < 4; ++k)
        c[k] = t.GetJxnList().GetAt(t.NewJxn(pts[k].x, pts[k].y, 0))->id;
    // The modulo closes the ring: for k = 3 the track runs from c[3] back to c[0].
    for (int k = 0; k < 4; ++k) {
        CObj* track = t.GetTrackList().GetAt(t.NewTrack(c[k], c[(k + 1) % 4], false));
        track->flags |= RRF_TUNNEL;
        track->ResolveLinks();
    }
    t.RebuildAllJxnLinks();
    layout.GroupFlaggedTracks();
}

void Fill(wxDC& dc, const wxColour& colour)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(0, 0, 80, 80);
}

} // namespace

TEST(TunnelClip, OutsideThenInsideTheFrame)
{
    ScopedTestHome home;
    Layout layout;
    AddFrame(layout);
    ASSERT_EQ(layout.GetTrackGroups().size(), 1u);
    const TrackGroup& g = layout.GetTrackGroups()[0];
    wxBitmap bmp(80, 80, 24);
    {
        // The inner block ends the memory DC before ConvertToImage reads the bitmap, which
        // wxWidgets wants out of a DC first.
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // A clip already set stays: nothing right of x 70 is painted.
        dc.SetClippingRegion(0, 0, 70, 80);
        g.ApplyClip(dc, layout.GetTracks(), TrackGroup::CLIP_OUTSIDE);
        Fill(dc, *wxRED);
        // No reset comes between the two clips, so blue at (30, 30) shows that the second replaces
        // the first, while (5, 5) keeps its red.
        g.ApplyClip(dc, layout.GetTracks(), TrackGroup::CLIP_INSIDE);
        Fill(dc, *wxBLUE);
        dc.DestroyClippingRegion();
    }
    const wxImage img = bmp.ConvertToImage();
    auto rgb = [&img](int x, int y) {
        return (img.GetRed(x, y) << 16) | (img.GetGreen(x, y) << 8) | img.GetBlue(x, y);
    };
    EXPECT_EQ(rgb(30, 30), 0x0000FF);
    EXPECT_EQ(rgb(5, 5), 0xFF0000);
    EXPECT_EQ(rgb(60, 30), 0xFF0000);
    // This white is from Clear, which ran before the clip of width 70 was set.
    EXPECT_EQ(rgb(75, 30), 0xFFFFFF);
}
