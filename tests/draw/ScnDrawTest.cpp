// Scenery objects drawn into off-screen pictures: shapes in their styles,
// hidden objects, text placement and its font, vertex marks and numbers,
// fill pictures, groups, a transfer table drawn by its scenery object, and
// the scenery grid. One layout unit is one pixel unless a test zooms.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "common/TestHome.h"
#include "draw/RenderTestUtil.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextRoutines.h"
#include "scenery/CarImage.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "track/Xfertable.h"

namespace scn_draw_test {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFill = RGB(0, 160, 0);
constexpr COLORREF kFrame = RGB(0, 0, 200);

CRect BoxOf(const wxImage& img, COLORREF c, int tol = 60)
{
    return BoxOfColour(img, c, tol);
}

bool AllWhite(const wxImage& img)
{
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (!Near(PixelAt(img, x, y), kWhite, 8))
                return false;
    return true;
}

class ScnDrawTest : public ::testing::Test {
protected:
    Tracks& tracks() { return layout.GetTracks(); }

    // A green object with a blue frame 6 wide, in the scenery list.
    ScnObj* Add(const CRect& r, int kind = SCN_RECT)
    {
        ScnObj* s = ScnObj::ScnObjInRect(&tracks(), r, kind);
        ScnObjStyle& st = s->GetStyle();
        st.fill.kind = PAINT_SOLID;
        st.fill.color = kFill;
        st.line.kind = PAINT_SOLID;
        st.line.color = kFrame;
        st.lineWidth = 6;
        st.txtcolor = 0;
        tracks().GetScenery().Add(s);
        s->ResolveLinks();
        return s;
    }

    wxImage Draw(CObj& obj, int w = 300, int h = 300)
    {
        return DrawOnDc(w, h, [&](wxDC& dc) { obj.Draw(dc); });
    }

    ScopedTestHome home;
    Layout layout;
};

TEST_F(ScnDrawTest, ShapesInTheirStyles)
{
    ScnObj* rect = Add(CRect(50, 50, 250, 150));
    wxImage img = Draw(*rect);
    EXPECT_TRUE(PixelIs(img, 150, 100, kFill));
    EXPECT_TRUE(PixelIs(img, 50, 100, kFrame)); // the frame is centred on the edge
    EXPECT_TRUE(PixelIs(img, 150, 52, kFrame));
    EXPECT_TRUE(PixelIs(img, 40, 100, kWhite));

    ScnObj* ellipse = Add(CRect(50, 50, 250, 150), SCN_ELLIPSE);
    img = Draw(*ellipse);
    EXPECT_TRUE(PixelIs(img, 150, 100, kFill));
    EXPECT_TRUE(PixelIs(img, 56, 56, kWhite)); // outside the curve, inside the box

    // Turned a quarter: the tall outline, not the wide one.
    rect->SetRotation(90);
    rect->ResolveLinks();
    img = Draw(*rect);
    EXPECT_TRUE(PixelIs(img, 150, 30, kFill));
    EXPECT_TRUE(PixelIs(img, 70, 100, kWhite));
}

// Hidden objects draw nothing, not even their text or selection marks; an
// object whose paints are both none draws only its text.
TEST_F(ScnDrawTest, HiddenAndPaintlessObjects)
{
    ScnObj* s = Add(CRect(50, 50, 250, 150));
    s->SetText("Hello");
    s->Select();
    s->flags |= 0x4000;
    EXPECT_TRUE(AllWhite(Draw(*s)));

    s->flags &= ~0x4000;
    s->Deselect();
    s->GetStyle().ClearPaints();
    s->GetStyle().txtcolor = RGB(200, 0, 0);
    const wxImage img = Draw(*s);
    EXPECT_TRUE(PixelIs(img, 52, 100, kWhite));
    EXPECT_TRUE(BoxOf(img, kFill).IsRectEmpty());
    const CRect text = BoxOf(img, RGB(200, 0, 0), 90);
    ASSERT_FALSE(text.IsRectEmpty());
    EXPECT_NEAR(text.CenterPoint().x, 150, 4);
    EXPECT_NEAR(text.CenterPoint().y, 100, 30);
}

// A one-line text sits at the centre, or against the left or right side;
// a block wraps its words within the width and stands centred.
TEST_F(ScnDrawTest, TextPlacement)
{
    ScnObj* s = Add(CRect(20, 100, 280, 200));
    s->GetStyle().ClearPaints();
    s->SetFontSpec("100,400,0,0,Arial,RRU=24");
    s->SetText("MMM");
    const COLORREF black = RGB(0, 0, 0);
    struct Case {
        int align;
        int left, right; // expected ends of the dark pixels, -1 for "don't care"
    } cases[] = {{0, 20, -1}, {2, -1, 280}};
    for (const Case& c : cases) {
        s->GetStyle().align = c.align;
        const CRect box = BoxOf(Draw(*s), black, 100);
        ASSERT_FALSE(box.IsRectEmpty()) << c.align;
        if (c.left >= 0) {
            EXPECT_NEAR(box.left, c.left, 4) << c.align;
        }
        if (c.right >= 0) {
            EXPECT_NEAR(box.right, c.right, 4) << c.align;
        }
        EXPECT_NEAR(box.CenterPoint().y, 150, 8) << c.align;
    }

    s->GetStyle().align = 1;
    s->SetText("MMMM MMMM MMMM MMMM MMMM MMMM");
    const CRect one = BoxOf(Draw(*s), black, 100);
    s->GetStyle().wrap = true;
    const CRect block = BoxOf(Draw(*s), black, 100);
    EXPECT_GT(one.Width(), 260); // past the sides on one line
    EXPECT_LE(block.Width(), 262);
    EXPECT_GT(block.Height(), 2 * one.Height());
    EXPECT_NEAR(block.CenterPoint().y, 150, 8);
    EXPECT_NEAR(block.CenterPoint().x, 150, 8);
}

// Text turns with the object when its style says so, about the centre.
TEST_F(ScnDrawTest, TextTurnsWithTheObject)
{
    ScnObj* s = Add(CRect(50, 120, 250, 180));
    s->GetStyle().ClearPaints();
    s->SetFontSpec("100,400,0,0,Arial,RRU=24");
    s->SetText("MMMMMMMM");
    s->SetRotation(90);
    s->ResolveLinks();
    const COLORREF black = RGB(0, 0, 0);
    struct Case {
        bool turn;
        bool tall;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        s->GetStyle().turnText = c.turn;
        const CRect box = BoxOf(Draw(*s), black, 100);
        ASSERT_FALSE(box.IsRectEmpty()) << c.turn;
        EXPECT_EQ(box.Height() > box.Width(), c.tall) << c.turn;
        EXPECT_NEAR(box.CenterPoint().x, 150, 6) << c.turn;
        EXPECT_NEAR(box.CenterPoint().y, 150, 6) << c.turn;
    }
}

// Backslash-n: visible on one line, a break in a block, gone in a preview.
TEST_F(ScnDrawTest, BackslashNInTheThreeForms)
{
    ScnObj* s = Add(CRect(0, 100, 300, 200));
    s->GetStyle().ClearPaints();
    s->SetFontSpec("100,400,0,0,Arial,RRU=30");
    s->SetText("AB\\nCD");
    const COLORREF black = RGB(0, 0, 0);
    const CRect line = BoxOf(Draw(*s), black, 100);
    s->GetStyle().wrap = true;
    const CRect block = BoxOf(Draw(*s), black, 100);
    s->flags |= 0x8000000;
    const CRect preview = BoxOf(Draw(*s), black, 100);
    EXPECT_GT(block.Height(), line.Height() * 3 / 2);
    EXPECT_LT(block.Width(), line.Width() * 2 / 3);
    // "ABCD" on one line: no wider than with the backslash and n between.
    EXPECT_LT(preview.Width(), line.Width());
    EXPECT_LT(preview.Height(), block.Height() * 3 / 4);
}

TEST_F(ScnDrawTest, OlderFontTextConvertedOnFirstUse)
{
    ScnObj* s = Add(CRect(0, 0, 200, 200));
    EXPECT_EQ(s->GetStyle().font, CString("120,700,0,0,Arial"));
    s->SetText("X");
    Draw(*s);
    EXPECT_EQ(s->GetStyle().font, CString("120,700,0,0,Arial,RRU=200"));
    // A preview leaves an older text as it is.
    s->SetFontSpec("90,400,0,0,Arial");
    s->flags |= 0x8000000;
    Draw(*s);
    EXPECT_EQ(s->GetStyle().font, CString("90,400,0,0,Arial"));
}

// Selected: a yellow mark ringed in red on every corner and side middle.
TEST_F(ScnDrawTest, VertexMarksOfSelected)
{
    ScnObj* s = Add(CRect(50, 50, 250, 150));
    s->GetStyle().ClearPaints();
    const wxImage plain = Draw(*s);
    s->Select();
    const wxImage marked = Draw(*s);
    const COLORREF yellow = RGB(255, 255, 0);
    for (const CPoint& p : {CPoint(50, 50), CPoint(150, 50), CPoint(250, 150), CPoint(50, 100)}) {
        EXPECT_TRUE(PixelIs(marked, p.x, p.y, yellow, 40)) << p.x << "," << p.y;
        EXPECT_TRUE(PixelIs(plain, p.x, p.y, kWhite)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(BoxOf(marked, RGB(255, 0, 0), 40).IsRectEmpty());
    EXPECT_TRUE(PixelIs(marked, 150, 100, kWhite));
}

TEST_F(ScnDrawTest, NumberCentredInItsColour)
{
    GetSettings().SetColor(SettingNo::SceneryNumsColor, RGB(200, 0, 0));
    ScnObj* s = Add(CRect(50, 50, 250, 150));
    s->id = 88;
    const wxFont font(wxFontInfo(20));
    const wxImage img = DrawOnDc(300, 200, [&](wxDC& dc) { s->DrawNumber(dc, font); });
    const CRect box = BoxOf(img, RGB(200, 0, 0), 90);
    ASSERT_FALSE(box.IsRectEmpty());
    EXPECT_NEAR(box.CenterPoint().x, 150, 3);
    EXPECT_NEAR(box.CenterPoint().y, 100, 6);
}

TEST_F(ScnDrawTest, TextRectangle)
{
    ScnObj* s = Add(CRect(0, 0, 400, 100));
    wxBitmap bmp(10, 10, 24);
    wxMemoryDC dc(bmp);
    int lineHeight = -1;
    EXPECT_EQ(s->CalcTextRect(dc, lineHeight), CRect(0, 0, 400, 100));

    s->SetFontSpec("100,400,0,0,Arial,RRU=40");
    s->SetText("MMMMMMMMMM");
    const CRect one = s->CalcTextRect(dc, lineHeight);
    EXPECT_NEAR(lineHeight, 40, 6);
    EXPECT_EQ(one.Height(), lineHeight + 6);
    EXPECT_NEAR(one.CenterPoint().x, 200, 1);
    EXPECT_NEAR(one.CenterPoint().y, 50, 1);
    // A margin of one average character each side.
    const int textWidth = one.Width() * 10 / 12;
    EXPECT_NEAR(one.Width(), textWidth + 2 * textWidth / 10, 2);

    // Two explicit lines are twice as high; wrapping that changes nothing
    // keeps the margins, wrapping that breaks drops them and takes the width.
    s->SetText("MM\\nMM");
    EXPECT_NEAR(s->CalcTextRect(dc, lineHeight).Height(), 2 * 40 + 6, 12);
    s->GetStyle().wrap = true;
    s->SetText("MMMMMMM MMMMMMM MMMMMMM MMMMMMM");
    const CRect wrapped = s->CalcTextRect(dc, lineHeight);
    EXPECT_EQ(wrapped.Width(), 400);
    EXPECT_GT(wrapped.Height(), lineHeight + 6);
}

// A picture fill is stretched over the shape; a picture that does not load
// leaves the shape drawn without it and says which file failed.
TEST_F(ScnDrawTest, FillPicture)
{
    const wxString file = wxFileName(wxString(home.Dir().string()), "pic.png").GetFullPath();
    // A red left half and a blue right half (the key colour is the
    // top-left pixel, so it is given a third colour).
    wxImage pic = MakePicture(20, 10, RGB(255, 0, 0), CRect(10, 0, 20, 10), RGB(0, 0, 255));
    pic.SetRGB(0, 0, 1, 2, 3);
    ASSERT_TRUE(pic.SaveFile(file, wxBITMAP_TYPE_PNG));

    ScnObj* s = Add(CRect(50, 50, 250, 150));
    s->GetStyle().lineWidth = 0;
    s->SetFillPicture(CString(file.utf8_str()));
    ASSERT_TRUE(s->HasBitmapFill());
    const wxImage img = Draw(*s);
    EXPECT_TRUE(PixelIs(img, 100, 100, RGB(255, 0, 0), 20));
    EXPECT_TRUE(PixelIs(img, 200, 100, RGB(0, 0, 255), 20));
    ASSERT_NE(s->LoadFillHolder(), nullptr);
    EXPECT_TRUE(s->LoadFillHolder()->HasBitmap());

    NoteLastText("");
    s->SetFillPicture("/nowhere/gone.png");
    const wxImage without = Draw(*s);
    EXPECT_TRUE(PixelIs(without, 150, 100, kFill));
    EXPECT_TRUE(StrContains(GetLastNotedText(), "FAIL TO LOAD /nowhere/gone.png"));

    s->ReplaceMissingPicture();
    EXPECT_FALSE(s->HasBitmapFill());
    EXPECT_EQ(s->GetStyle().fill.color, COLORREF(0xFFFFFF));
    EXPECT_EQ(s->GetStyle().line.color, COLORREF(0xC0C0C0));
    EXPECT_EQ(s->GetStyle().lineWidth, 1);
    EXPECT_EQ(s->LoadFillHolder(), nullptr);
}

TEST_F(ScnDrawTest, GroupDrawsItsMembers)
{
    auto* group = new GroupObj(&tracks());
    group->GetStyle().ClearPaints();
    ScnObj* a = Add(CRect(20, 20, 80, 80));
    ScnObj* b = Add(CRect(150, 150, 250, 250));
    for (ScnObj* m : {a, b}) {
        tracks().GetScenery().Remove(m);
        group->GetMembers().Add(m);
    }
    group->RecomputeRect();
    tracks().GetScenery().Add(group);
    wxImage img = Draw(*group);
    EXPECT_TRUE(PixelIs(img, 50, 50, kFill));
    EXPECT_TRUE(PixelIs(img, 200, 200, kFill));
    EXPECT_TRUE(PixelIs(img, 120, 120, kWhite));
    group->flags |= 0x4000;
    EXPECT_TRUE(AllWhite(Draw(*group)));
}

// The pit's scenery object draws the table over itself: guide rails in its
// frame colour and, without a bridge picture, the grey bridge.
TEST_F(ScnDrawTest, TransferTableDrawnByItsPit)
{
    ScnObj* pit = Add(CRect(20, 20, 280, 180));
    pit->GetStyle().lineWidth = 2;
    Xfertable* table = pit->ConvertToXfertable(nullptr);
    ASSERT_NE(table, nullptr);
    table->SetRailCount(3);
    table->SetBridgeWidth(40);
    table->ResolveLinks();
    const wxImage img = Draw(*pit);
    // Rails at a quarter, a half and three quarters of the height.
    int rails = 0;
    for (int y = 22; y < 178; ++y)
        if (Near(PixelAt(img, 30, y), kFrame, 60))
            ++rails;
    EXPECT_GE(rails, 3);
    const std::array<CPoint, 4> bridge = table->GetBridgeOutline();
    const CPoint mid((bridge[0].x + bridge[2].x) / 2, (bridge[0].y + bridge[2].y) / 2);
    EXPECT_TRUE(PixelIs(img, mid.x + 10, mid.y + 10, RGB(0xE6, 0xE6, 0xE6), 6));
    EXPECT_TRUE(PixelIs(img, 60, 40, kFill));
}

// Dots, not lines; spaced out to 4 pixels at least when zoomed far out.
TEST_F(ScnDrawTest, SceneryGridDots)
{
    layout.SetWidth(40000);
    layout.SetHeight(40000);
    const COLORREF grid = RGB(0, 0, 0);
    GetSettings().SetColor(SettingNo::SceneryGridColor, grid);
    GetSettings().SetDouble(SettingNo::SceneryGridSize, 100.0);
    auto draw = [&](double zoom) {
        wxBitmap bmp(200, 200, 24);
        {
            wxMemoryDC dc(bmp);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetUserScale(zoom, zoom);
            layout.DrawSceneryGrid(dc, CRect(0, 0, 40000, 40000));
        }
        return bmp.ConvertToImage();
    };
    const wxImage near = draw(0.1); // 10 pixels apart
    EXPECT_TRUE(PixelIs(near, 100, 100, grid, 60));
    EXPECT_TRUE(PixelIs(near, 105, 100, kWhite, 60));
    EXPECT_TRUE(PixelIs(near, 100, 105, kWhite, 60));
    const wxImage far = draw(0.015); // 1.5 pixels apart: doubled to 6
    EXPECT_TRUE(PixelIs(far, 48, 48, grid, 80));
    EXPECT_TRUE(PixelIs(far, 51, 51, kWhite, 60));
}

// In the network drawing foreground scenery lies under the track, scenery
// marked on top over it; a group on top draws its members once.
TEST_F(ScnDrawTest, NetworkDrawsOnTopSceneryLast)
{
    layout.SetWidth(3000);
    layout.SetHeight(3000);
    Tracks& t = tracks();
    const int a = t.GetJxnList().GetAt(t.NewJxn(100, 1000, 0))->id;
    const int b = t.GetJxnList().GetAt(t.NewJxn(2900, 1000, 0))->id;
    t.NewTrack(a, b, false);
    t.ResolveAllLinks();
    t.RebuildAllJxnLinks();
    ScnObj* under = Add(CRect(400, 800, 1000, 1200));
    under->GetStyle().lineWidth = 0;
    ScnObj* over = Add(CRect(1400, 800, 2000, 1200));
    over->GetStyle().lineWidth = 0;
    over->SetOnTop(true);
    auto draw = [&] {
        return DrawOnDc(300, 300, [&](wxDC& dc) {
            dc.SetUserScale(0.1, 0.1);
            layout.Draw(dc, nullptr, {.tracks = TrackDrawOptions::ViewDefaults()});
        });
    };
    wxImage img = draw();
    // A rail runs along y = 96, over the roadbed and ties.
    ASSERT_FALSE(PixelIs(img, 20, 96, kWhite, 30));
    EXPECT_FALSE(PixelIs(img, 70, 96, kFill, 30)); // the rail over the scenery
    EXPECT_TRUE(PixelIs(img, 70, 92, kFill));
    EXPECT_TRUE(PixelIs(img, 170, 96, kFill)); // the scenery over the rail

    // Half see-through: drawn twice it would come out darker.
    over->SetOnTop(false);
    over->GetStyle().fill.transparency = 128;
    tracks().GetScenery().Remove(over);
    auto* group = new GroupObj(&t);
    group->GetStyle().ClearPaints();
    group->GetMembers().Add(over);
    group->GetMembers().SetParentOfAll(group);
    group->RecomputeRect();
    group->SetOnTop(true);
    tracks().GetScenery().Add(group);
    group->ResolveLinks();
    img = draw();
    const COLORREF once = RGB(127, 207, 127);
    EXPECT_TRUE(PixelIs(img, 170, 85, once, 12));
}

} // namespace

} // namespace scn_draw_test
