// The overview map pane over the shipped sample layout: its markers and
// their hit areas, the legend, the tooltips and the destination arrow,
// dragging the view box and centring the view, the settings dialog, and
// its place in the main frame.
#include <gtest/gtest.h>

#include <set>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "app/FrameMessages.h"
#include "doc/FrameTestSupport.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "ops/OpsRows.h"
#include "ops/TrackLocn.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Trains.h"
#include "view/MapSettingsDlg.h"
#include "view/MapViewBar.h"
#include "ui/ScreenGrab.h"
#include "view/ViewServices.h"

namespace doctest {
namespace {

constexpr int kW = 400;
constexpr int kH = 300; // the 2:1 sample fills 400 x 200, from y = 50 on

COLORREF PixelAt(const wxImage& image, const wxPoint& p)
{
    return RGB(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
}

class MapPaneTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        holder = new wxFrame(nullptr, wxID_ANY, "map", wxPoint(-3000, -3000), wxSize(500, 400));
        bar = new MapViewBar(holder, wxID_ANY, [this] { return doc; });
        bar->SetSize(0, 0, kW, kH);
    }
    void TearDown() override
    {
        holder->Destroy();
        Pump();
        ViewTest::TearDown();
    }
    CKZMView* Sample()
    {
        CKZMView* view = OpenSample();
        doc = view ? view->GetKZMDoc() : nullptr;
        return view;
    }
    wxImage Picture()
    {
        wxBitmap bitmap(kW, kH, 24);
        {
            wxMemoryDC dc(bitmap);
            bar->Draw(dc);
        }
        return bitmap.ConvertToImage();
    }
    wxPoint PixelOf(const CPoint& pt) const { return bar->GetMapping().ToDevice(pt); }
    size_t CarsMatching(const char* filter)
    {
        std::set<Car*> cars;
        doc->GetLayout().GetTrains().CollectCarsMatching(cars, filter);
        return cars.size();
    }
    Car* FirstCar() { return doc->GetLayout().GetTrains().FindCarById(1); }

    CKZMDoc* doc = nullptr;
    wxFrame* holder = nullptr;
    MapViewBar* bar = nullptr;
    ScopedSetting stored{SettingNo::MapViewSettings, "show=4095 "};
};

TEST_F(MapPaneTest, WithoutADocumentThePaneIsTheWindowFill)
{
    ScopedSetting fill(SettingNo::WindowFillColor, "8421504"); // 0x808080
    const wxImage image = Picture();
    EXPECT_EQ(PixelAt(image, wxPoint(5, 5)), COLORREF(0x808080));
    EXPECT_EQ(PixelAt(image, wxPoint(kW / 2, kH / 2)), COLORREF(0x808080));
    EXPECT_EQ(bar->GetLayout(), nullptr);
}

TEST_F(MapPaneTest, MarkersFollowTheShowBitsAndLeaveTheirHitAreas)
{
    ASSERT_TRUE(Sample());
    const wxImage image = Picture();
    ASSERT_EQ(bar->GetLayout(), &doc->GetLayout());
    const size_t cars = CarsMatching("spotted") + CarsMatching("unspotted") + CarsMatching("engine");
    ASSERT_GT(cars, 0u);
    // The active job's engine has a marker of its own over its engine one.
    EXPECT_EQ(bar->GetCarHits().size(), cars + 1);
    // Two industries, two class yards and the staging, each marked at its
    // label point in the colour of its kind; the sound-only places are not.
    ASSERT_EQ(bar->GetLocationHits().size(), 5u);
    const COLORREF industry = bar->GetMapSettings().markerColors[MM_INDUSTRIES];
    for (const MapHitRecord& hit : bar->GetLocationHits()) {
        EXPECT_EQ(hit.rect.CenterPoint(), doc->GetLayout().GetTracks().GetLabelPoint(hit.text))
            << hit.text.c_str();
        const int kind = doc->GetLayout().GetTrackLocnMgr()->GetKindOfLabel(hit.text);
        EXPECT_EQ(PixelAt(image, PixelOf(hit.rect.CenterPoint()) + wxPoint(0, 2)),
                  bar->GetMapSettings().markerColors[MM_INDUSTRIES + kind - TLK_INDUSTRY])
            << hit.text.c_str();
    }
    // Outside the layout the pane is light grey; the border is silver.
    const wxRect fitted = bar->GetMapping().ToDevice(
        CRect(0, 0, doc->GetLayout().GetWidth(), doc->GetLayout().GetHeight()));
    const wxRect& area = bar->GetPaneLayout().map;
    ASSERT_TRUE(area.Contains(fitted));
    // The layout keeps its shape in the map's part: a margin beside or
    // above it.
    const bool beside = fitted.x - area.x > 2;
    ASSERT_TRUE(beside || fitted.y - area.y > 2);
    const wxPoint margin = beside
                               ? wxPoint((area.x + fitted.x) / 2, fitted.y + fitted.height / 2)
                               : wxPoint(fitted.x + fitted.width / 2, (area.y + fitted.y) / 2);
    EXPECT_EQ(PixelAt(image, margin), RGB(230, 230, 230));
    EXPECT_EQ(PixelAt(image, wxPoint(fitted.x + fitted.width / 2, fitted.y)), RGB(192, 192, 192));

    // The sample's location kinds and every car kind off: no markers, no
    // hit areas.
    for (int id : {ID_MAP_INDUSTRIES, ID_MAP_CLASS_YARDS, ID_MAP_STAGING, ID_MAP_SPOTTED,
                   ID_MAP_UNSPOTTED, ID_MAP_ENGINES})
        bar->RunCommand(id);
    EXPECT_FALSE(bar->HasLayoutPicture()); // hidden, yet the picture is dropped
    const wxImage bare = Picture();
    EXPECT_TRUE(bar->GetCarHits().empty());
    EXPECT_TRUE(bar->GetLocationHits().empty());
    EXPECT_NE(PixelAt(bare, PixelOf(doc->GetLayout().GetTracks().GetLabelPoint("Siding")) +
                                wxPoint(0, 2)),
              industry);
}

TEST_F(MapPaneTest, TheLegendNeedsACarOrLocationKindShown)
{
    ASSERT_TRUE(Sample());
    const MapSettings& colors = bar->GetMapSettings();
    struct Case {
        uint32_t show;
        COLORREF expected;
    };
    const Case cases[] = {
        {MSB_ALL, colors.markerColors[MM_LINKED_TRACKS]}, // linked tracks at the bottom, even with none
        {MSB_LEGEND | MSB_SPOTTED, colors.markerColors[MM_SPOTTED_CARS]},
        {MSB_LEGEND | MSB_STAGING | MSB_XO_RESERVED, colors.markerColors[MM_XO_RESERVED]},
        {MSB_LEGEND | MSB_XO_RESERVED | MSB_LINKED_TRACKS, RGB(230, 230, 230)},
        {MSB_ALL & ~MSB_LEGEND, RGB(230, 230, 230)},
    };
    for (const Case& c : cases) {
        GetSettings()[SettingNo::MapViewSettings].value.Format("show=%d ", int(c.show));
        bar->LoadSettings();
        const wxImage image = Picture();
        const MapPaneLayout& pane = bar->GetPaneLayout();
        if (c.expected == RGB(230, 230, 230)) {
            // No legend: the map has the whole pane.
            EXPECT_TRUE(pane.entries.empty()) << c.show;
            EXPECT_EQ(pane.map, wxRect(0, 0, kW, kH)) << c.show;
            continue;
        }
        ASSERT_FALSE(pane.entries.empty()) << c.show;
        // The lowest entry's swatch.
        const wxRect& swatch = pane.entries.front().swatchRect;
        EXPECT_EQ(PixelAt(image, swatch.GetPosition() + swatch.GetSize() / 2), c.expected) << c.show;
    }
}

struct IndustryTips : ViewServices {
    IndustryTips() : previous(SetViewServices(this)) {}
    ~IndustryTips() override { SetViewServices(previous); }
    CString IndustryTooltip(const SRDef& industry) override { return "SR " + industry.GetName(); }
    ViewServices* previous;
};

TEST_F(MapPaneTest, LocationTipsNameTheKindOrTheLinkOrTheIndustry)
{
    ASSERT_TRUE(Sample());
    Layout& layout = doc->GetLayout();
    layout.GetTrackLocnMgr()->FindByName("Main")->kind = TLK_INDUSTRY;
    SRDef main;
    main.industry = "MAIN"; // an industry row is named by its industry
    layout.GetSRDefMgr()->Append(main);
    IndustryTips tips;
    struct Case {
        const char* text;
        const char* tip;
    };
    const Case cases[] = {
        {"l:Far Layout/12", "Linked track Far Layout/12"},
        {"engine house", "engine house: sound only"},
        {"Yard 2", "Yard 2: class yard"},
        {"Main", "SR MAIN"}, // an industry with its own row
        {"Siding", "SR Siding"},
        {"Nowhere", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocationTipText(layout, c.text), CString(c.tip)) << c.text;
}

TEST_F(MapPaneTest, HoveringShowsTipsAndTheArrowToAnUnspottedCarsDestination)
{
    ASSERT_TRUE(Sample());
    Car* car = FirstCar();
    ASSERT_TRUE(car);
    car->SetDest("Yard 3");
    ASSERT_FALSE(car->IsSpotted());
    Picture();
    const wxPoint onCar = PixelOf(car->GetPos().GetPoint());
    bar->OnMouseMove(onCar);
    EXPECT_EQ(bar->GetTipText(), car->GetDescription());
    const CPoint from = car->GetPos().GetPoint();
    const CPoint dest = doc->GetLayout().GetTracks().GetLabelPoint("Yard 3");
    EXPECT_EQ(bar->GetArrowStart(), from);
    // The tip stops 3 arrow widths (2 pixels each) short of the label's point.
    const double shortBy = 3 * 2 / bar->GetMapping().scaleX;
    const CPoint tip = bar->GetArrowEnd();
    EXPECT_NEAR(std::hypot(tip.x - dest.x, tip.y - dest.y), shortBy, 2);
    EXPECT_NEAR(std::hypot(tip.x - from.x, tip.y - from.y) + shortBy,
                std::hypot(dest.x - from.x, dest.y - from.y), 2);

    // Off the markers: no tip, the arrow goes.
    bar->OnMouseMove(wxPoint(2, 2));
    EXPECT_EQ(bar->GetTipText(), CString());
    EXPECT_EQ(bar->GetArrowEnd(), CPoint(0, 0));

    const CPoint siding = doc->GetLayout().GetTracks().GetLabelPoint("Siding");
    bar->OnMouseMove(PixelOf(siding));
    // The sample's industry rows give their own tips.
    EXPECT_TRUE(StrStartsWith(bar->GetTipText(), "Industry Siding", false)) << bar->GetTipText().c_str();

    // "~" has no place to point at.
    car->SetDest("~");
    bar->OnMouseMove(onCar);
    EXPECT_EQ(bar->GetArrowEnd(), CPoint(0, 0));

    // Tips and arrows off: hovering changes nothing.
    const CString lastTip = bar->GetTipText();
    bar->RunCommand(ID_MAP_TOOLTIPS);
    bar->RunCommand(ID_MAP_DEST_ARROWS);
    car->SetDest("Yard 3");
    Picture();
    bar->OnMouseMove(PixelOf(siding));
    EXPECT_EQ(bar->GetTipText(), lastTip);
    bar->OnMouseMove(onCar);
    EXPECT_EQ(bar->GetArrowEnd(), CPoint(0, 0));
}

TEST_F(MapPaneTest, DraggingTheViewBoxScrollsTheViewToWhereItIsDropped)
{
    CKZMView* view = Sample();
    ASSERT_TRUE(view);
    view->SetZoom(view->GetZoom() * 4);
    view->ScrollToPixels(wxPoint(0, 0));
    Picture();
    const CRect before = view->GetVisibleRect();
    ASSERT_LT(before.Width(), doc->GetLayout().GetWidth() / 2);

    // Outside the box nothing is dragged.
    bar->OnLeftDown(PixelOf(before.BottomRight()) + wxPoint(20, 20));
    EXPECT_FALSE(bar->IsDragging());

    const wxPoint press = PixelOf(before.CenterPoint());
    bar->OnLeftDown(press);
    ASSERT_TRUE(bar->IsDragging());
    bar->OnMouseMove(press + wxPoint(10, 5));
    bar->OnMouseMove(press + wxPoint(30, 15));
    bar->OnLeftUp();
    EXPECT_FALSE(bar->IsDragging());
    const CRect after = view->GetVisibleRect();
    // One map pixel and one view pixel of rounding at most.
    const double scale = bar->GetMapping().scaleX;
    const double slack = 1 / scale + 1 / view->GetZoom() + 1;
    EXPECT_NEAR(after.left - before.left, 30 / scale, slack);
    EXPECT_NEAR(after.top - before.top, 15 / scale, slack);
}

TEST_F(MapPaneTest, ZoomToCursorCentresTheViewThereWithoutZoomingOut)
{
    CKZMView* view = Sample();
    ASSERT_TRUE(view);
    view->SetZoom(view->GetZoom() * 3);
    const float zoom = view->GetZoom();
    Picture();
    const CPoint target(doc->GetLayout().GetWidth() / 2 + 700, doc->GetLayout().GetHeight() / 2);
    bar->SetContextPoint(PixelOf(target));
    ASSERT_TRUE(bar->RunCommand(ID_MAP_ZOOM_TO_CURSOR));
    const CPoint centre = view->GetVisibleRect().CenterPoint();
    const double slack = 1 / bar->GetMapping().scaleX + 2 / view->GetZoom();
    EXPECT_NEAR(centre.x, target.x, slack);
    EXPECT_NEAR(centre.y, target.y, slack);
    EXPECT_GE(view->GetZoom(), zoom * 0.999f);
}

TEST_F(MapPaneTest, TheSettingsDialogEditsThePanesValuesOnOkOnly)
{
    ASSERT_TRUE(Sample());
    Picture();
    ScriptedDialogs dialogs;
    auto typeWidth = [](const char* width, int button) {
        return [width, button](wxDialog& d) {
            auto& map = dynamic_cast<CMapSettingsDlg&>(d);
            map.SetDlgItemText(IDC_MS_BOX_WIDTH, width);
            uitest::ClickButton(map, button);
        };
    };
    dialogs.Answer(typeWidth("9", IDCANCEL));
    ASSERT_TRUE(bar->RunCommand(ID_MAP_SETTINGS));
    EXPECT_EQ(bar->GetMapSettings().viewBoxThickness, 3);
    EXPECT_TRUE(bar->HasLayoutPicture());

    dialogs.Answer(typeWidth("5", IDOK));
    ASSERT_TRUE(bar->RunCommand(ID_MAP_SETTINGS));
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Shown()[1].title, "Map View Settings");
    EXPECT_EQ(bar->GetMapSettings().viewBoxThickness, 5);
    EXPECT_FALSE(bar->HasLayoutPicture());
}

TEST_F(MapPaneTest, TheFramesMapPaneTakesItsMessageAndForgetsAClosedLayout)
{
    CMainFrame* frame = GetKZMApp()->MainFrame();
    auto* pane = dynamic_cast<MapViewBar*>(frame->GetPaneWindow(ID_PANE_MAP));
    ASSERT_TRUE(pane);
    ASSERT_EQ(frame->GetMapViewBar(), pane);
    ASSERT_TRUE(Sample());
    frame->ShowPane(pane, true);
    // The pane's first paint takes the layout in front.
    ASSERT_TRUE(uitest::SettleUntil([&] { return pane->GetLayout() == &doc->GetLayout(); }));
    ASSERT_EQ(pane->GetLocationHits().size(), 5u);
    // A repaint keeps the picture; a rebuild draws the locations anew.
    doc->GetLayout().GetTrackLocnMgr()->Clear();
    SendFrameMessage(FrameMessage::MapRefresh, 1);
    uitest::Settle(100); // a short while for a redraw that must not come
    EXPECT_EQ(pane->GetLocationHits().size(), 5u);
    SendFrameMessage(FrameMessage::MapRefresh, 2);
    EXPECT_TRUE(uitest::SettleUntil([&] { return pane->GetLocationHits().empty(); }));

    doc->Modify(false);
    ASSERT_TRUE(Manager().CloseDocument(doc));
    doc = nullptr;
    Pump();
    EXPECT_EQ(pane->GetLayout(), nullptr);
    frame->ShowPane(pane, false);
}

} // namespace
} // namespace doctest
