// The dialog painted with a picture: its shape from the picture, its
// background, labels over it, dragging by the client area.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "kit/BitmapDialog.h"
#include "kit/BitmapResources.h"
#include "ui/UiTestSupport.h"
#include "ui/WidgetRender.h"

using uitest::Pump;

namespace {

// The transparent colour in the shape tests. No picture here uses it for a pixel that is meant to
// stay, so a column missing from a region can only come from the colour match or from lying
// outside the picture.
constexpr COLORREF kCut = RGB(255, 0, 255);

// A picture of one colour with, where given, columns [from, to) of the
// first row in another.
wxImage Picture(int w, int h, COLORREF color, int from = 0, int to = 0, COLORREF band = 0)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), GetRValue(color), GetGValue(color), GetBValue(color));
    // The band is half-open like Range(): from 10 to 20 paints columns 10 to 19. With both left at
    // 0 the picture stays one plain colour.
    if (to > from)
        image.SetRGB(wxRect(from, 0, to - from, 1), GetRValue(band), GetGValue(band),
                     GetBValue(band));
    return image;
}

// The columns of row y, over [from, to), that the region holds.
std::vector<int> RowInRegion(const wxRegion& region, int y, int from, int to)
{
    std::vector<int> xs;
    // Probes pixel by pixel in the region's own coordinates, which are the window's, so callers
    // add the client origin to x and y first.
    for (int x = from; x < to; ++x)
        if (region.Contains(x, y) == wxInRegion)
            xs.push_back(x);
    return xs;
}

std::vector<int> Range(int from, int to)
{
    std::vector<int> v;
    for (int x = from; x < to; ++x)
        v.push_back(x);
    return v;
}

// Holds the one dialog of a test, made by Make() or assigned by the test itself, and removes it
// afterwards, also when an assertion ended the test early.
class BitmapDialog : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A dialog whose native window was never created has no handle and is deleted directly.
        // Destroy() on a top-level window only queues the deletion, so the Pump() below gives the
        // event loop a turn before the next test.
        if (dialog) {
            if (dialog->GetHandle())
                dialog->Destroy();
            else
                delete dialog;
        }
        Pump();
    }
    // Call it once per test: a second call would overwrite the pointer, and TearDown() would miss
    // the first dialog. The dialog is created but not shown.
    CBitmapDialog& Make(const BitmapSource& source = BitmapSource(), wxSize client = wxSize(80, 50))
    {
        dialog = new CBitmapDialog(nullptr, source);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns
        // a reference.
        EXPECT_TRUE(dialog->CreateWithoutTemplate(nullptr, client));
        dialog->Move(40, 40);
        return *dialog;
    }
    CBitmapDialog* dialog = nullptr;
};

} // namespace

TEST(BitmapShape, RunsOfOpaquePixelsOverTheCoveredClientArea)
{
    // The client area spans columns 5 to 54 and rows 20 to 34, which leaves 5 columns of frame on
    // either side.
    const wxRect window(0, 0, 60, 40), client(5, 20, 50, 15);
    // First row transparent except pixels 10 to 19; the picture is
    // smaller than the client area.
    const wxImage picture = Picture(30, 3, kCut, 10, 20, RGB(0, 0, 0));
    const wxRegion region = BitmapShapeRegion(picture, kCut, window, client);
    // Picture columns 10 to 19 land on window columns 15 to 24. GetRight() is the last column
    // inside, hence the + 1 for a half-open range.
    EXPECT_EQ(RowInRegion(region, client.y, client.x, client.GetRight() + 1), Range(client.x + 10, client.x + 20));
    EXPECT_TRUE(RowInRegion(region, client.y + 1, client.x, client.GetRight() + 1).empty());
    // The frame and caption outside the client area stay.
    EXPECT_EQ(region.Contains(1, 1), wxInRegion);
    EXPECT_EQ(region.Contains(2, client.y + 5), wxInRegion);

    // An opaque picture covers only its own size of the client area.
    const wxRegion solid = BitmapShapeRegion(Picture(30, 3, RGB(1, 2, 3)), kCut, window, client);
    // Row 22 shows the picture's last row: 5 columns of left frame, 30 of picture and 5 of right
    // frame. The 20 client columns right of the picture are cut.
    EXPECT_EQ(RowInRegion(solid, client.y + 2, 0, window.width).size(), 5u + 30u + 5u);
    EXPECT_EQ(solid.Contains(client.x + 10, client.y + 3), wxOutRegion);
}

TEST_F(BitmapDialog, ShapeFollowsThePictureOnlyWhenSwitchedOn)
{
    // As large as the client area Make() gives by default, so the picture's size cuts nothing and
    // only the colour does.
    const wxBitmap picture(Picture(80, 50, kCut, 10, 20, RGB(0, 0, 200)));
    BitmapSource source;
    source.bitmap = &picture;
    CBitmapDialog& d = Make(source);
    ASSERT_TRUE(d.HasBackground());
    const wxSize size = d.GetSize();
    const wxPoint client = d.GetClientAreaOrigin();

    // A picture alone does not shape the window; the region is still the full rectangle.
    EXPECT_EQ(d.GetShapeRegion().GetBox(), wxRect(wxPoint(0, 0), size));
    d.SetTransparentColor(kCut);
    d.SetShapeFromBitmap(true);
    EXPECT_EQ(RowInRegion(d.GetShapeRegion(), client.y, client.x, client.x + 80), Range(client.x + 10, client.x + 20));
    EXPECT_EQ(d.GetShapeRegion().Contains(client.x + 40, client.y + 30), wxOutRegion);

    // Without a picture the whole window is there again.
    d.ReleaseBackground();
    d.SetShapeFromBitmap(true);
    EXPECT_EQ(d.GetShapeRegion().GetBox(), wxRect(wxPoint(0, 0), size));
}

TEST_F(BitmapDialog, BackgroundsFromResourcesAndFiles)
{
    const int kId = 31977;
    // The three pictures differ in width, 12, 14 and 16, so the width tells which source was
    // loaded.
    RegisterBitmapResource(kId, wxBitmap(Picture(12, 8, RGB(9, 9, 9))));
    RegisterNamedBitmapResource("PanelBack", wxBitmap(Picture(14, 6, RGB(9, 9, 9))));
    // CreateTempFileName() also creates the file without the suffix, so two files are removed at
    // the end.
    const wxString file = wxFileName::CreateTempFileName("bmpdlg") + ".bmp";
    ASSERT_TRUE(Picture(16, 5, RGB(9, 9, 9)).SaveFile(file, wxBITMAP_TYPE_BMP));

    CBitmapDialog& d = Make();
    EXPECT_FALSE(d.HasBackground());
    EXPECT_TRUE(d.LoadBackground(kId));
    EXPECT_EQ(d.GetBackground()->GetWidth(), 12);
    // The lookup ignores case: the picture was registered as "PanelBack".
    EXPECT_TRUE(d.LoadBackgroundNamed("panelback", CString()));
    EXPECT_EQ(d.GetBackground()->GetWidth(), 14);
    EXPECT_TRUE(d.LoadBackgroundNamed(CString(), CString(file.ToUTF8().data())));
    EXPECT_EQ(d.GetBackground()->GetWidth(), 16);

    // A failed load leaves no background rather than the previous one.
    EXPECT_FALSE(d.LoadBackground(kId + 1));
    EXPECT_FALSE(d.HasBackground());
    EXPECT_FALSE(d.LoadBackgroundNamed(CString(), "/nonexistent/panel.bmp"));
    EXPECT_FALSE(d.LoadBackgroundNamed("NoSuchName", CString()));
    wxRemoveFile(file);
    wxRemoveFile(file.BeforeLast('.'));
}

TEST_F(BitmapDialog, LabelsShowThePictureAndTrackBarsKeepTheirBackground)
{
    const COLORREF back = RGB(0, 160, 0);
    const wxBitmap picture(Picture(200, 120, back));
    BitmapSource source;
    source.bitmap = &picture;
    dialog = new CBitmapDialog(nullptr, source);
    // Created through the base class instead of Make(), so that the label and slider already exist
    // when OnInitDialog() is called by hand below.
    ASSERT_TRUE(dialog->wxDialog::Create(nullptr, wxID_ANY, "panel"));
    dialog->SetClientSize(200, 120);
    auto* label = new wxStaticText(dialog, wxID_ANY, "i", wxPoint(10, 10), wxSize(60, 20));
    auto* slider = new wxSlider(dialog, wxID_ANY, 5, 0, 10, wxPoint(10, 60), wxSize(150, 40));
    dialog->OnInitDialog();
    dialog->Move(40, 40);
    dialog->Show();
    Pump(30);
    const wxImage shot = uitest::RenderWindow(*dialog);
    uitest::SaveScreenshot(shot, "bitmap-dialog");
    const wxPoint origin = dialog->GetClientAreaOrigin();
    auto isBack = [&](wxPoint p) {
        // Control positions are relative to the client area, the rendered image to the whole
        // window.
        p += origin;
        return shot.GetRed(p.x, p.y) == GetRValue(back) && shot.GetGreen(p.x, p.y) == GetGValue(back) &&
               shot.GetBlue(p.x, p.y) == GetBValue(back);
    };
    EXPECT_TRUE(isBack(wxPoint(195, 5)));
    // The single "i" is far narrower than the 60 pixel label, so this point shows background and
    // no text.
    EXPECT_TRUE(isBack(label->GetPosition() + wxPoint(50, 15)));
    EXPECT_FALSE(isBack(slider->GetPosition() + wxPoint(2, 2)));

    // With the labels drawn opaquely the label has its own background too.
    dialog->SetTransparentControls(false);
    dialog->Refresh();
    Pump(30);
    const wxImage opaque = uitest::RenderWindow(*dialog);
    const wxPoint p = origin + label->GetPosition() + wxPoint(50, 15);
    // One differing channel is enough, since the picture's colour has green 160 and red 0.
    EXPECT_FALSE(opaque.GetGreen(p.x, p.y) == GetGValue(back) && opaque.GetRed(p.x, p.y) == 0);
}

TEST_F(BitmapDialog, ClientAreaDragsTheWindowOnlyWhenAsked)
{
    CBitmapDialog& d = Make();
    d.Show();
    Pump();
    // Sends the events straight to the dialog, without a real pointer. The motion event must carry
    // the pressed left button itself, as nothing else tells the handler that a drag is going on.
    auto drag = [&d](wxPoint from, wxPoint to) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(from);
        down.m_leftDown = true;
        d.ProcessWindowEvent(down);
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(to);
        move.m_leftDown = true;
        d.ProcessWindowEvent(move);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(to);
        d.ProcessWindowEvent(up);
        Pump();
    };
    const wxPoint start = d.GetPosition();
    drag(wxPoint(10, 10), wxPoint(30, 25));
    EXPECT_EQ(d.GetPosition(), start);

    d.SetDragByClientArea(true);
    drag(wxPoint(10, 10), wxPoint(30, 25));
    // The window moves by the pointer's way: 30 - 10 = 20 across and 25 - 10 = 15 down.
    EXPECT_EQ(d.GetPosition(), start + wxPoint(20, 15));
    // A capture kept after the button is released would go on directing all mouse input to this
    // dialog.
    EXPECT_FALSE(d.HasCapture());
}
