// The operations grids on a layout: zoom to and properties of the tracks a
// cell's label names, of a location and of a row's car and train, and the
// car's waybill, each chosen from the grid's context menu.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/frame.h>

#include "app/KZMAppServices.h"
#include "doc/DocTestFixture.h"
#include "doc/OpsUiServices.h"
#include "doc/TrainOpsServices.h"
#include "kit/ModalRun.h"
#include "ops/CarReportMgr.h"
#include "ops/OpsGridMenu.h"
#include "ops/OpsGridTestSupport.h"
#include "ops/TrackLocn.h"
#include "track/RRObj.h"
#include "track/TrackFixtures.h"
#include "track/Tracks.h"
#include "trains/Train.h"
#include "view/ViewCommandServices.h"

using namespace doctest;

namespace {

using opsgridtest::RowsGrid;

class CarRows : public ObjManager<CarReport> {};

// The commands sent to the main window.
struct MainCommands : DocServices {
    MainCommands() : previous(SetDocServices(this)) {}
    ~MainCommands() override { SetDocServices(previous); }
    void SendMainCommand(int command) override { sent.push_back(command); }
    std::vector<int> sent;
    DocServices* previous;
};

// Records what reaches the windows not built here.
struct Windows : ViewCommandServices, OpsUiServices, TrainOpsServices {
    Windows()
        : prevView(SetViewCommandServices(this)), prevOps(SetOpsUiServices(this)),
          prevTrain(SetTrainOpsServices(this))
    {
    }
    ~Windows() override
    {
        SetViewCommandServices(prevView);
        SetOpsUiServices(prevOps);
        SetTrainOpsServices(prevTrain);
    }
    void OpenObjectProperties(CKZMView&, RRObj& object, ObjectPropsDialog dialog) override
    {
        properties.push_back(object.id);
        trackDialog = dialog == ObjectPropsDialog::Track;
    }
    bool IsWaybillWindowVisible() override { return waybillVisible; }
    void ShowWaybill() override { ++waybills; }
    void OpenPropertySheet(CKZMDoc&, int page) override { sheetPages.push_back(page); }

    std::vector<int> properties;
    bool trackDialog = false;
    bool waybillVisible = false;
    int waybills = 0;
    std::vector<int> sheetPages;
    ViewCommandServices* prevView;
    OpsUiServices* prevOps;
    TrainOpsServices* prevTrain;
};

class OpsGridDocTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // As a user would: only an item the menu shows enabled can be chosen.
        m_previousTracker = SetPopupTracker([this](wxMenu& menu, wxWindow&, const wxPoint&) {
            wxMenuItem* item = m_choose ? menu.FindItem(UiIdForCommand(m_choose)) : nullptr;
            return item && item->IsEnabled() ? item->GetId() : -1;
        });
        m_doc = OpenActive("Grid");
        ASSERT_NE(m_doc, nullptr);
        Layout& layout = m_doc->GetLayout();
        layout.SetWidth(20000);
        layout.SetHeight(20000);
        m_view = m_doc->GetFirstView();
        ASSERT_NE(m_view, nullptr);
        m_view->SetZoom(0.01f);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Grid", wxPoint(40, 40), wxSize(500, 300));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        Pump();
        SetPopupTracker(m_previousTracker);
        DocTest::TearDown();
    }
    RowsGrid& MakeGrid(IObjManager& manager, int stateIndex = 3)
    {
        m_grid = new RowsGrid(m_frame, &manager, 0, stateIndex);
        m_frame->Show();
        m_grid->Reload(true);
        Pump();
        return *m_grid;
    }
    int Col(const char* title) { return opsgridtest::ColumnOf(*m_grid, title); }
    // Chooses the command from the menu of a right click on the cell.
    void Choose(int command, int row, int col)
    {
        m_choose = command;
        m_grid->ShowContextMenu(opsgridtest::CellWindowPoint(*m_grid, row, col));
        m_choose = 0;
        Pump();
    }
    Track& TrackAt(int index)
    {
        return *dynamic_cast<Track*>(m_doc->GetLayout().GetTracks().GetTrackList().GetObjAt(index));
    }

    CKZMDoc* m_doc = nullptr;
    CKZMView* m_view = nullptr;
    wxFrame* m_frame = nullptr;
    RowsGrid* m_grid = nullptr;
    int m_choose = 0;
    PopupTracker m_previousTracker;
    Windows windows;
};

} // namespace

TEST_F(OpsGridDocTest, TrackLabelCommandsActOnTheTracksOfTheClickedCell)
{
    TrackAt(0).tag = "Yard";
    TrackAt(1).tag = "yard";
    TrackLocnMgr locations;
    locations.AddColumn("Track", 80, COLDEF_TRACK_LABEL, nullptr, CString());
    locations.AddColumn("Location", 80, COLDEF_LOCATION, nullptr, CString());
    TrackLocn yard = TrackLocn::MakeFromValues("North", "Yard", 1);
    TrackLocn bare = TrackLocn::MakeFromValues("South", "", 2);
    locations.Append(yard);
    locations.Append(bare);
    RowsGrid& grid = MakeGrid(locations);

    Choose(ID_GRID_ZOOM_TO_TRACK, 0, Col("Track"));
    EXPECT_EQ(grid.GetClickedColumnTitle(), "Track");
    for (int i : {0, 1}) {
        EXPECT_TRUE(TrackAt(i).IsSelected()) << i;
        EXPECT_TRUE(TrackAt(i).HasFlags(RRF_HILITE)) << i;
    }
    EXPECT_GT(m_view->GetZoomFactor(), 0.01f);
    CRect both;
    TrackAt(0).GetBounds(both);
    EXPECT_TRUE(m_view->GetVisibleRect().PtInRect(both.CenterPoint()));

    // A location whose Track field is empty zooms nowhere and leaves the marks.
    m_view->SetZoom(0.01f);
    Choose(ID_GRID_ZOOM_TO_LOCATION, 1, Col("Location"));
    EXPECT_FLOAT_EQ(m_view->GetZoomFactor(), 0.01f);
    EXPECT_TRUE(TrackAt(0).HasFlags(RRF_HILITE));

    m_doc->GetLayout().GetTracks().DeselectAll();
    Choose(ID_GRID_TRACK_PROPERTIES, 0, Col("Track"));
    EXPECT_TRUE(TrackAt(0).IsSelected());
    EXPECT_TRUE(TrackAt(1).IsSelected());
    ASSERT_EQ(windows.properties.size(), 1u);
    EXPECT_TRUE(windows.trackDialog);

    // Location Properties opens the layout view's location dialog.
    ScriptedDialogs dialogs;
    Choose(ID_GRID_LOCATION_PROPERTIES, 0, Col("Location"));
    EXPECT_EQ(dialogs.Shown().size(), 1u);
}

TEST_F(OpsGridDocTest, CarCommandsReachTheRowsCarAndItsTrain)
{
    Layout& layout = m_doc->GetLayout();
    const int track = layout.GetTracks().GetTrackList().GetObjAt(0)->id;
    Train* train = AddTrainOfCars(layout, 50, {51, 52}, track, 600);
    Car& car = train->GetCars()[1];
    CarRows cars;
    cars.AddColumn("Car", 80, COLDEF_CAR, nullptr, CString());
    cars.AddColumn("Train", 80, COLDEF_TRAIN, nullptr, CString());
    CarReport report;
    report.id = 1;
    report.layout = &layout;
    report.carNumber = car.id;
    cars.Append(report);
    MakeGrid(cars, 2);

    Choose(ID_GRID_ZOOM_TO_CAR, 0, Col("Car"));
    EXPECT_EQ(layout.GetTrains().GetSelectedCar(), &car);
    EXPECT_GT(m_view->GetZoomFactor(), 0.01f);

    Choose(ID_GRID_CAR_PROPERTIES, 0, Col("Car"));
    Choose(ID_GRID_TRAIN_PROPERTIES, 0, Col("Train"));
    EXPECT_EQ(windows.sheetPages, (std::vector<int>{0, 2}));

    // The waybill window opens when hidden, then shows the car's waybill.
    layout.GetTrains().SelectCar(nullptr);
    {
        MainCommands main;
        // (The menu offers it only on a layout with operations data.)
        m_grid->RunCommand(ID_GRID_SHOW_WAYBILL);
        EXPECT_EQ(main.sent, (std::vector<int>{174, ID_GRID_SHOW_WAYBILL}));
        // Shown already, and the car selected: only the waybill follows.
        windows.waybillVisible = true;
        m_grid->RunCommand(ID_GRID_SHOW_WAYBILL);
        EXPECT_EQ(main.sent.size(), 2u);
    }
    EXPECT_EQ(layout.GetTrains().GetSelectedCar(), &car);
    EXPECT_EQ(windows.waybills, 2);
}
