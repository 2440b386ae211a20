/*
 * Checks how a window placement record is written to XML, read back and applied to a view.
 * FakeView stands in for the real view: it supplies zoom, centre and frame placement and records
 * what it is told to do. WriteXml takes zoom and centre from the view and the placement from the
 * record or, on request, from the frame. ReadXml fills the record, and Apply passes it to the
 * view, where a fit takes the place of the saved zoom.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/QXElement.h"
#include "foundation/WindowPlacement.h"

namespace {

class FakeView : public PlacementView {
public:
    float zoom = 1.0f;
    CPoint centre{4800, 2400};
    std::optional<FramePlacement> frame;   // what the frame reports
    std::optional<FramePlacement> applied; // what was set on the frame
    int fits = 0;
    // Empty until ZoomBy is called, so a test can tell "not called" from any factor.
    std::optional<float> zoomByFactor;
    std::optional<CPoint> zoomByCentre;

    float GetZoom() const override { return zoom; }
    CPoint GetClientCentre() const override { return centre; }
    bool ZoomBy(const CPoint* c, float factor) override
    {
        zoomByFactor = factor;
        if (c)
            zoomByCentre = *c;
        zoom *= factor;
        return true;
    }
    bool ZoomToFit() override { ++fits; return true; }
    // Answers false until a test supplies a frame.
    bool GetFramePlacement(FramePlacement& p) const override
    {
        if (!frame)
            return false;
        p = *frame;
        return true;
    }
    bool SetFramePlacement(const FramePlacement& p) override { applied = p; return true; }
};

// Uses EXPECT because the ASSERT macros need a function returning void.
QXElement Parse(const char* xml)
{
    QXElement e;
    EXPECT_TRUE(e.ParseString(xml)) << xml;
    return e;
}

} // namespace

TEST(WinPlacement, FreshRecordWritesTheZeroedPlacement)
{
    WinPlacement wp;
    FakeView view;
    view.zoom = 0.25f;
    QXElement out;
    // The last two arguments are the fit flag and whether to take the placement from the frame.
    wp.WriteXml(out, view, 18954, false, false);
    EXPECT_EQ(out.ToXmlString(),
              "<winview length=\"44\" flags=\"0\" showcmd=\"0\" minpos=\"x:0,y:0\" maxpos=\"x:0,y:0\" "
              "normpos=\"l:0,t:0,r:0,b:0\" zoom=\"0.25\" ctr=\"x:4800,y:2400\" vtype=\"18954\"></winview>");

    view.zoom = 0.1f;
    wp.WriteXml(out, view, -1, true, false);
    // The float 0.1f is slightly more than 0.1, and its widened value is written to eleven places.
    EXPECT_EQ(out.GetAttr("zoom"), "0.10000000149");
    EXPECT_EQ(out.GetAttr("vtype"), "-1");
    EXPECT_EQ(out.GetAttr("fit"), "1");
    // Nine attributes plus "fit", which the first write left out because it was off. Writing into
    // the same element again replaces the values and adds no duplicates.
    EXPECT_EQ(out.m_attrs.size(), 10u);
}

TEST(WinPlacement, TakeFromFrameKeepsTheStoredLengthAndLeavesTheRecord)
{
    WinPlacement wp;
    int32_t bits = 0;
    // Length 40 differs from the frame's 44, which makes visible whose length is written.
    const QXElement el = Parse("<winview length=\"40\" showcmd=\"1\"/>");
    wp.ReadXml(&el, bits);
    FakeView view;
    FramePlacement frame;
    frame.length = 44;
    frame.flags = 2;
    frame.showCmd = 3;
    frame.minPosition = CPoint(-1, -1);
    frame.normalPosition = CRect(10, 20, 800, 600);
    view.frame = frame;

    QXElement out;
    wp.WriteXml(out, view, 0, false, true);
    EXPECT_EQ(out.GetAttr("length"), "40");
    EXPECT_EQ(out.GetAttr("flags"), "2");
    EXPECT_EQ(out.GetAttr("showcmd"), "3");
    EXPECT_EQ(out.GetAttr("minpos"), "x:-1,y:-1");
    EXPECT_EQ(out.GetAttr("normpos"), "l:10,t:20,r:800,b:600");
    // The frame's values go into the XML alone; the record keeps the 1 it read.
    EXPECT_EQ(wp.m_placement.showCmd, 1u);

    // Without the flag the stored placement goes back unchanged.
    wp.WriteXml(out, view, 0, false, false);
    EXPECT_EQ(out.GetAttr("length"), "40");
    EXPECT_EQ(out.GetAttr("showcmd"), "1");
}

TEST(WinPlacement, ReadsLeniently)
{
    WinPlacement wp;
    int32_t bits = 7;
    // Names match in any case. A missing coordinate counts as 0, so "x:5" gives (5,0). Negative
    // left and top values of the normal rectangle become 0 without moving the other edges, while
    // the minimum position keeps its -1. The fraction of 18954.9 is cut off, not rounded.
    const QXElement el = Parse("<WinView LENGTH=\"44\" flags=\"2\" showcmd=\"3\" minpos=\"x:-1,y:-1\" "
                      "maxpos=\"x:5\" NormPos=\"l:-8,t:-8,r:1000,b:700\" ZOOM=\"0.5\" "
                      "ctr=\"x:10,y:20\" vtype=\"18954.9\" fit=\"1\"/>");
    wp.ReadXml(&el, bits);
    EXPECT_EQ(wp.m_placement.length, 44u);
    EXPECT_EQ(wp.m_placement.flags, 2u);
    EXPECT_EQ(wp.m_placement.showCmd, 3u);
    EXPECT_EQ(wp.m_placement.minPosition, CPoint(-1, -1));
    EXPECT_EQ(wp.m_placement.maxPosition, CPoint(5, 0));
    EXPECT_EQ(wp.m_placement.normalPosition, CRect(0, 0, 1000, 700));
    EXPECT_DOUBLE_EQ(wp.m_zoom, 0.5);
    EXPECT_EQ(wp.m_centre, CPoint(10, 20));
    EXPECT_EQ(wp.m_displayBits, 18954);
    EXPECT_EQ(bits, 18954);
    EXPECT_TRUE(wp.m_fit);

    struct Case { const char* xml; bool fit; double zoom; CRect normal; };
    // The record still holds the values read above, so these rows also show that a missing
    // attribute resets its field: even the length becomes 0. Of the fit texts tried, "1" switches
    // it on, but "true" and "01" do not.
    const Case cases[] = {
        {"<winview fit=\"true\" zoom=\"\"/>", false, 0.0, CRect()},
        {"<winview fit=\"01\" zoom=\"abc\" normpos=\"l:5\"/>", false, 0.0, CRect(5, 0, 0, 0)},
        {"<winview/>", false, 0.0, CRect()},
    };
    for (const Case& c : cases) {
        const QXElement e = Parse(c.xml);
        wp.ReadXml(&e, bits);
        EXPECT_EQ(wp.m_fit, c.fit) << c.xml;
        EXPECT_EQ(wp.m_zoom, c.zoom) << c.xml;
        EXPECT_EQ(wp.m_placement.normalPosition, c.normal) << c.xml;
        EXPECT_EQ(wp.m_placement.length, 0u) << c.xml;
        EXPECT_EQ(bits, 0) << c.xml;
    }

    // A missing element only clears the zoom.
    wp.m_zoom = 2.0;
    // Different values in the record and the output variable, so copying one to the other would be
    // noticed.
    wp.m_displayBits = 5;
    bits = 9;
    wp.ReadXml(nullptr, bits);
    EXPECT_EQ(wp.m_zoom, 0.0);
    EXPECT_EQ(wp.m_displayBits, 5);
    EXPECT_EQ(bits, 9);
}

TEST(WinPlacement, WrittenRecordReadsBack)
{
    WinPlacement wp;
    wp.m_placement.flags = 1;
    wp.m_placement.showCmd = 3;
    wp.m_placement.maxPosition = CPoint(-8, -8);
    wp.m_placement.normalPosition = CRect(22, 22, 1302, 830);
    FakeView view;
    // 0.75 is exact in binary, so it survives the way through text unchanged.
    view.zoom = 0.75f;
    QXElement out;
    wp.WriteXml(out, view, 0x4812, true, false);

    QXElement back;
    ASSERT_TRUE(back.ParseString(out.ToXmlString()));
    // A fresh record, so what is compared can come from the XML alone.
    WinPlacement read;
    int32_t bits = 0;
    read.ReadXml(&back, bits);
    EXPECT_EQ(bits, 0x4812);
    EXPECT_TRUE(read.m_fit);
    EXPECT_DOUBLE_EQ(read.m_zoom, 0.75);
    EXPECT_EQ(read.m_centre, view.centre);
    EXPECT_EQ(read.m_placement.maxPosition, CPoint(-8, -8));
    EXPECT_EQ(read.m_placement.normalPosition, CRect(22, 22, 1302, 830));
}

TEST(WinPlacement, ApplyRestoresFitOrZoomAndCentre)
{
    WinPlacement wp;
    wp.m_placement.normalPosition = CRect(1, 2, 3, 4);
    wp.m_zoom = 0.5;
    wp.m_centre = CPoint(100, 200);

    FakeView view;
    view.zoom = 2.0f;
    wp.Apply(view);
    ASSERT_TRUE(view.applied);
    EXPECT_EQ(view.applied->normalPosition, CRect(1, 2, 3, 4));
    ASSERT_TRUE(view.zoomByFactor);
    // ZoomBy takes a factor, not a target: from 2.0 to the saved 0.5 it is 0.5 / 2.0 = 0.25.
    EXPECT_FLOAT_EQ(*view.zoomByFactor, 0.25f);
    EXPECT_EQ(*view.zoomByCentre, CPoint(100, 200));
    EXPECT_FLOAT_EQ(view.zoom, 0.5f);
    EXPECT_EQ(view.fits, 0);

    FakeView fitView;
    wp.m_fit = true;
    wp.Apply(fitView);
    EXPECT_EQ(fitView.fits, 1);
    // With fit set the saved zoom of 0.5 is ignored.
    EXPECT_FALSE(fitView.zoomByFactor);

    // No saved zoom (or a tiny one), or a view without a zoom yet: left alone.
    wp.m_fit = false;
    for (double z : {0.0, 0.001}) {
        FakeView v;
        wp.m_zoom = z;
        wp.Apply(v);
        EXPECT_FALSE(v.zoomByFactor) << z;
        // The placement is still applied when the zoom is skipped.
        EXPECT_TRUE(v.applied) << z;
    }
    FakeView unzoomed;
    // A current zoom of 0 cannot serve as divisor for the factor.
    unzoomed.zoom = 0.0f;
    wp.m_zoom = 1.0;
    wp.Apply(unzoomed);
    EXPECT_FALSE(unzoomed.zoomByFactor);

    // A placement record of another size is not handed to the frame.
    FakeView other;
    wp.m_placement.length = 40;
    wp.Apply(other);
    EXPECT_FALSE(other.applied);
}
