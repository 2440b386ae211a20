// The car list grid over 2,000 cars of the shipped car types: refilling
// every row from the car reports (RefreshRows), and painting one screen of
// car picture cells, once with the cell pictures made (every paint after
// the first) and once with them made afresh each time, as a paint would
// cost without the cache. The counter reports the pictures made per paint.
// Run it under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "BenchNetwork.h"
#include "foundation/Settings.h"
#include "ops/CarReportMgr.h"
#include "ops/CarlistGridCtrl.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

constexpr int kCars = 2000;

struct CarGrid : GridServices {
    Layout layout;
    CarCollectionEx standard;
    wxFrame* frame = nullptr;
    CCarlistGridCtrlEx* grid = nullptr;

    CarGrid()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        GetSettings()[SettingNo::DataDirectory6].value = VM_SOURCE_DIR "/data";
        standard.ReadFile(VM_SOURCE_DIR "/data/Cartypes/Defaults/Standard.xml", nullptr);
        auto* train = new Train(&layout.GetTrains());
        layout.GetTrains().AddTrain(train);
        const char* types[] = {"Boxcar", "Hopper", "Reefer", "Gondola", "Tankcar", "Flatcar"};
        for (int i = 0; i < kCars; ++i) {
            Car car;
            car.id = i + 1;
            car.SetCollectionAndType(&standard, standard.FindCartypeIndex(types[i % 6]));
            train->AddCar(car);
        }
        layout.GetCarReportMgr()->OnLayoutChanged(CRC_TRAINS_CHANGED, nullptr);
        SetGridServices(this);
        frame = new wxFrame(nullptr, wxID_ANY, "Cars", wxPoint(0, 0), wxSize(900, 700));
        grid = new CCarlistGridCtrlEx(frame);
        frame->Show();
        frame->SendSizeEvent();
        grid->RefreshAll();
        grid->SetColSize(kImageColumn, 160);
    }
    ~CarGrid() override
    {
        SetGridServices(nullptr);
        frame->Destroy();
    }
    Layout* GetCurrentLayout() override { return &layout; }

    // The car report's picture follows the car label.
    static constexpr int kImageColumn = 1;

    // Every picture cell that fits in the grid's window, drawn as the grid draws it.
    void PaintScreen(wxDC& dc)
    {
        const int visible = grid->GetGridWindow()->GetClientSize().y / grid->GetRowSize(0);
        for (int r = 0; r < visible && r < grid->GetNumberRows(); ++r) {
            wxGridCellAttr* attr = grid->GetItems().GetAttr(r, kImageColumn, wxGridCellAttr::Any);
            wxGridCellRenderer* renderer = attr->GetRenderer(grid, r, kImageColumn);
            renderer->Draw(*grid, *attr, dc, grid->CellToRect(r, kImageColumn), r, kImageColumn, false);
            renderer->DecRef();
            attr->DecRef();
        }
    }
};

CarGrid& Grid()
{
    static CarGrid* grid = new CarGrid;
    return *grid;
}

void BM_RefreshRows(benchmark::State& state)
{
    CarGrid& g = Grid();
    for (auto _ : state)
        g.grid->RefreshRows();
    state.counters["rows"] = g.grid->GetNumberRows();
}
BENCHMARK(BM_RefreshRows)->Unit(benchmark::kMillisecond);

void PaintCells(benchmark::State& state, bool cached)
{
    CarGrid& g = Grid();
    const wxSize size = g.grid->GetGridWindow()->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    g.PaintScreen(dc);
    const int before = GetCarCellPictures().GetMadeCount();
    for (auto _ : state) {
        if (!cached) {
            GetCarCellPictures().Clear();
            for (int r = 0; r < g.grid->GetNumberRows(); ++r)
                if (auto* cell = dynamic_cast<CCallbackImageGridItem*>(g.grid->GetItem(r, CarGrid::kImageColumn)))
                    cell->ForgetPicture();
        }
        g.PaintScreen(dc);
    }
    state.counters["pictures_made_per_paint"] = benchmark::Counter(
        static_cast<double>(GetCarCellPictures().GetMadeCount() - before) / state.iterations());
}

void BM_PaintCarCellsCached(benchmark::State& state)
{
    PaintCells(state, true);
}
BENCHMARK(BM_PaintCarCellsCached)->Unit(benchmark::kMicrosecond);

void BM_PaintCarCellsRemade(benchmark::State& state)
{
    PaintCells(state, false);
}
BENCHMARK(BM_PaintCarCellsRemade)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksWithToolkit(argc, argv);
}
