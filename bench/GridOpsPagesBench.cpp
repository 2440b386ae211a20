// The operations pages' grids at size. Goals: the Industries grid of
// 10,000 rows fills (RefreshRows) in at most 100 ms (median); scrolling a
// grid a page at a time paints from what the grid holds, with no reads of
// the model per paint ("model_reads_per_paint" 0), for a grid of 10,000
// text rows and for the car grid's picture cells once each car has been
// pictured. Reads are counted in the rows and the manager. "x_goal" is the
// measured figure over its goal, below 1 when the goal is met.
// Run it under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "BenchNetwork.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "ops/AdvOpsMgr.h"
#include "ops/CarReportMgr.h"
#include "ops/OpsGrids.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

constexpr int kRows = 10000;
constexpr int kCars = 400;

// One running total for the rows and managers of both counted grids. It is not reset, so a
// measurement takes the difference of two readings, as ScrollPages does.
long g_modelReads = 0;

// Rows and managers that count every read the grid makes of them.
struct CountedTextRow : OpsTextRow {
    CString GetField(const CString& column) const override
    {
        ++g_modelReads;
        return OpsTextRow::GetField(column);
    }
};

// The object behind the row is counted as well as the field texts, so that a paint reaching for
// the car itself shows up in the figure too.
struct CountedCarRow : CarReport {
    CString GetField(const CString& column) const override
    {
        ++g_modelReads;
        return CarReport::GetField(column);
    }
    CObj* GetModelObject() const override
    {
        ++g_modelReads;
        return CarReport::GetModelObject();
    }
};

// Lookups count apart from field reads: finding a row and then reading one of its fields adds at
// least 2. The figure is therefore meant for telling none from some. Each override names its base
// class in the call, which bypasses the virtual dispatch; without that it would call itself
// without end.
template <class Row> struct CountedRows : ObjManager<Row> {
    ManagedObj* FindById(int id) override
    {
        ++g_modelReads;
        return ObjManager<Row>::FindById(id);
    }
    int FindIndexById(int id) const override
    {
        ++g_modelReads;
        return ObjManager<Row>::FindIndexById(id);
    }
    ManagedObj& GetAt(int index) override
    {
        ++g_modelReads;
        return ObjManager<Row>::GetAt(index);
    }
    const ManagedObj& GetAt(int index) const override
    {
        ++g_modelReads;
        return ObjManager<Row>::GetAt(index);
    }
};

// The manager is borrowed, not owned, and must outlive the grid's use of it.
class CountedGrid : public CRRDataGridCtrl {
public:
    CountedGrid(wxWindow* parent, IObjManager* manager, uint32_t options)
        : CRRDataGridCtrl(parent, wxID_ANY, wxPoint(0, 0), wxSize(900, 700)), m_manager(manager),
          m_options(options)
    {
    }
    IObjManager* GetManager() override { return m_manager; }
    uint32_t GetGridOptions() const override { return m_options; }
    int GetStateIndex() const override { return 9; }

private:
    IObjManager* m_manager;
    uint32_t m_options;
};

struct Grids : GridServices {
    Layout layout;
    CarCollectionEx standard;
    wxFrame* frame = nullptr;
    CSRDefGridCtrl* industries = nullptr;
    CountedRows<CountedTextRow> textRows;
    CountedGrid* textGrid = nullptr;
    CountedRows<CountedCarRow> carRows;
    CountedGrid* carGrid = nullptr;

    Grids()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        GetSettings()[SettingNo::DataDirectory6].value = VM_SOURCE_DIR "/data";
        SetGridServices(this);
        frame = new wxFrame(nullptr, wxID_ANY, "Grids", wxPoint(0, 0), wxSize(920, 740));

        // These rows go into the layout's own manager, which is not wrapped in CountedRows: the
        // Industries grid is timed, and its reads are not counted.
        SRDefMgr& rows = layout.GetAdvOpsMgr()->GetSRDefMgr();
        for (int i = 1; i <= kRows; ++i) {
            SRDef row;
            row.id = i;
            // The names repeat after 300 rows: rows 1 and 301 are both "Ind1", so each name serves
            // 33 or 34 of the 10,000 rows.
            row.industry = CString("Ind") + IntToStr(i % 300);
            row.aar = i % 2 ? "XM" : "HT";
            row.staging = "Staging";
            row.viaIn = "East Yard";
            row.viaOut = "West Yard";
            rows.Append(row);
        }
        // The ids were assigned by hand in the loop, so the id set is rebuilt once after the last
        // append and before the grid loads the rows.
        rows.RebuildIdSet();
        industries = new CSRDefGridCtrl(frame, 1242, wxPoint(0, 0), wxSize(900, 700));
        industries->Reload(true);

        for (const char* column : {"Name", "Track", "Load", "Staging", "ViaIn", "ViaOut", "Note"})
            textRows.AddColumn(column, 80, 0, nullptr, CString());
        for (int i = 1; i <= kRows; ++i) {
            CountedTextRow row;
            row.id = i;
            row.SetField("Name", CString("Row ") + IntToStr(i));
            // Only Name differs in every row. The other texts come round every 97 rows: rows 1 and
            // 98 both have "Track1".
            for (const char* column : {"Track", "Load", "Staging", "ViaIn", "ViaOut", "Note"})
                row.SetField(column, CString(column) + IntToStr(i % 97));
            textRows.Append(row);
        }
        textRows.RebuildIdSet();
        textGrid = new CountedGrid(frame, &textRows, 0);
        textGrid->Reload(true);

        standard.ReadFile(VM_SOURCE_DIR "/data/Cartypes/Defaults/Standard.xml", nullptr);
        auto* train = new Train(&layout.GetTrains());
        layout.GetTrains().AddTrain(train);
        const char* types[] = {"Boxcar", "Hopper", "Reefer", "Gondola", "Tankcar", "Flatcar"};
        for (int i = 0; i < kCars; ++i) {
            Car car;
            // Ids run from 1 to 400, matching the id and carNumber of the counted rows made below.
            car.id = i + 1;
            car.SetCollectionAndType(&standard, standard.FindCartypeIndex(types[i % 6]));
            train->AddCar(car);
        }
        CarReportMgr::SetCarImageDrawer(&DrawCarImageCell);
        // The counted rows take over the car report's own column definitions, so this grid has the
        // report's columns while its rows are read through the counter.
        for (const ColDef& c : layout.GetCarReportMgr()->GetColList())
            carRows.GetColList().push_back(c);
        for (int i = 1; i <= kCars; ++i) {
            CountedCarRow row;
            row.id = i;
            row.carNumber = i;
            row.layout = &layout;
            carRows.Append(row);
        }
        carRows.RebuildIdSet();
        carGrid = new CountedGrid(frame, &carRows, 19);
        carGrid->Reload(true);
        carGrid->SetColSize(1, 160);

        // The three grids lie on top of one another in the frame. That does not disturb the
        // measurements, since pages are painted into a bitmap and not onto the screen.
        frame->Show();
        frame->SendSizeEvent();
    }
    ~Grids() override
    {
        SetGridServices(nullptr);
        frame->Destroy();
    }
    Layout* GetCurrentLayout() override { return &layout; }
};

Grids& TheGrids()
{
    // Built on the first call, which each benchmark makes before its timed loop, so the filling
    // above stays out of the times. The object is never deleted, so its windows are not torn down
    // during static destruction at exit.
    static Grids* grids = new Grids;
    return *grids;
}

void BM_FillIndustriesTenThousandRows(benchmark::State& state)
{
    Grids& g = TheGrids();
    for (auto _ : state)
        g.industries->RefreshRows();
    state.counters["rows"] = g.industries->GetNumberRows();
    // The rate divides iterations times 0.1 s by the measured time, and the inversion turns that
    // into time per fill over the goal: 10 fills in 0.6 s give 1 / 0.6, inverted 0.6.
    state.counters["x_goal"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.1,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillIndustriesTenThousandRows)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One page of the grid scrolled to, painted as the grid paints its window.
void PaintPage(wxGrid& grid, wxDC& dc, int page)
{
    const wxSize client = grid.GetGridWindow()->GetClientSize();
    // The lower bounds of 1 keep the divisions and the remainder below from dividing by zero when
    // a row has no height or the window is shorter than one row.
    const int rowHeight = std::max(1, grid.GetRowSize(0));
    const int perPage = std::max(1, client.y / rowHeight);
    const int pages = std::max(1, grid.GetNumberRows() / perPage);
    // Pages wrap round: with 30 rows a page, 10,000 rows make 333 pages, and page 334 goes to row
    // 30 again.
    grid.MakeCellVisible((page % pages) * perPage, 0);
    // Asked after the scrolling, because the exposed cells depend on where the grid now stands.
    const wxGridCellCoordsArray cells =
        grid.CalcCellsExposed(wxRegion(0, 0, client.x, client.y));
    grid.DrawGridCellArea(dc, cells);
}

void ScrollPages(benchmark::State& state, wxGrid& grid, int pages)
{
    const wxSize size = grid.GetGridWindow()->GetClientSize();
    wxBitmap bitmap(std::max(1, size.x), std::max(1, size.y), 24);
    wxMemoryDC dc(bitmap);
    // The first time round pictures each car once.
    for (int p = 0; p < pages; ++p)
        PaintPage(grid, dc, p);
    // Read after the warming round, so that neither the loading of the grids nor the first
    // painting of these pages counts. The timed loop then goes through the same page numbers
    // again.
    const long before = g_modelReads;
    int page = 0;
    for (auto _ : state)
        PaintPage(grid, dc, page++ % pages);
    state.counters["model_reads_per_paint"] =
        benchmark::Counter(static_cast<double>(g_modelReads - before) / state.iterations());
}

void BM_ScrollTenThousandTextRows(benchmark::State& state)
{
    Grids& g = TheGrids();
    ScrollPages(state, *g.textGrid, 200);
}
BENCHMARK(BM_ScrollTenThousandTextRows)->Unit(benchmark::kMicrosecond);

void BM_ScrollCarPictures(benchmark::State& state)
{
    Grids& g = TheGrids();
    // 400 rows make at most 400 pages, so 1,000 steps wrap round and reach each page at least
    // twice in the warming round.
    ScrollPages(state, *g.carGrid, 1000);
}
BENCHMARK(BM_ScrollCarPictures)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Called before the toolkit starts and before the Grids constructor changes the settings.
    UseBenchHome();
    return RunBenchmarksWithToolkit(argc, argv);
}
