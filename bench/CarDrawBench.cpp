// One frame of 500 cars on the view: cars keeping their heading, which blit
// their cached turned pictures, against cars that all change heading every
// frame, between two headings, each kept as a turned picture of its heading
// step. The counter reports the turned pictures made per frame (near 0 for
// both once the first frames made them; a heading not kept yet makes one).
#include <benchmark/benchmark.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "BenchNetwork.h"
#include "foundation/Settings.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/CarTopImage.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

constexpr int kCars = 500;
constexpr int kRows = 25;
constexpr int kPerRow = kCars / kRows;
constexpr int kCarSpacing = 600;
constexpr int kRowSpacing = 400;

// Rows of cars on straight tracks, each row with a twin track at a slant
// from the same start so that a car can be put on either heading.
struct CarField {
    Layout layout;
    std::vector<int> straight, slanted;
    Train* train = nullptr;

    CarField()
    {
        // Unlinked cars show the shipped generic top picture.
        GetSettings()[SettingNo::DataDirectory6].value = VM_SOURCE_DIR "/data";
        Tracks& t = layout.GetTracks();
        const int length = kPerRow * kCarSpacing + 1000;
        for (int r = 0; r < kRows; ++r) {
            const int y = 500 + r * kRowSpacing;
            const int a = t.GetJxnList().GetAt(t.NewJxn(200, y, 0))->id;
            const int b = t.GetJxnList().GetAt(t.NewJxn(200 + length, y, 0))->id;
            const int c = t.GetJxnList().GetAt(t.NewJxn(200 + length, y + 300, 0))->id;
            straight.push_back(t.GetTrackList().GetAt(t.NewTrack(a, b, false))->id);
            slanted.push_back(t.GetTrackList().GetAt(t.NewTrack(a, c, false))->id);
        }
        for (CObj* o : t.GetTrackList().Items())
            o->ResolveLinks();
        t.RebuildAllJxnLinks();
        train = new Train(&layout.GetTrains());
        layout.GetTrains().AddTrain(train);
        for (int i = 0; i < kCars; ++i) {
            Car car = Car::CarOfKind(train, 8);
            car.SetLength(500);
            car.SetWidth(130);
            train->AddCar(car);
        }
        Place(false, 0);
    }

    // Every car on its row's straight or slanted track, moved along by shift.
    void Place(bool slant, int shift)
    {
        std::vector<Car>& cars = train->GetCars();
        for (int i = 0; i < kCars; ++i) {
            const int row = i / kPerRow;
            TrkPos pos;
            pos.TrkPosOnTrack(&layout.GetTracks(), (slant ? slanted : straight)[row],
                              500 + (i % kPerRow) * kCarSpacing + shift, false);
            cars[i].SetPosition(pos, false);
        }
    }

    int Renders()
    {
        int n = 0;
        for (Car& c : train->GetCars())
            if (CarTopImage* image = c.GetTopImageCache().Get())
                n += image->GetBlitter().GetRenderCount();
        return n;
    }
};

void RunFrames(benchmark::State& state, bool turning)
{
    CarField field;
    const double zoom = 1600.0 / (kPerRow * kCarSpacing + 1400);
    wxBitmap bmp(1600, static_cast<int>((kRows * kRowSpacing + 1000) * zoom), 24);
    wxMemoryDC dc(bmp);
    dc.SetUserScale(zoom, zoom);
    field.layout.GetTrains().Draw(dc, nullptr); // makes the pictures
    const int before = field.Renders();
    int frames = 0;
    for (auto _ : state) {
        ++frames;
        field.Place(turning && (frames % 2) == 1, frames % 50);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        field.layout.GetTrains().Draw(dc, nullptr);
    }
    state.counters["cars"] = kCars;
    state.counters["turned_pictures_per_frame"] =
        frames ? static_cast<double>(field.Renders() - before) / frames : 0.0;
}

void BM_CarsSteadyHeading(benchmark::State& state)
{
    RunFrames(state, false);
}
BENCHMARK(BM_CarsSteadyHeading)->Unit(benchmark::kMillisecond);

void BM_CarsTurning(benchmark::State& state)
{
    RunFrames(state, true);
}
BENCHMARK(BM_CarsTurning)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithToolkit(argc, argv);
}
