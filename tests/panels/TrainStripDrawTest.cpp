// The car strip of a long train: what a scroll brings into view is drawn as
// a strip opened there would draw it, and cars alike read their picture once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "foundation/StringHelpers.h"
#include "panels/ControlBarFixture.h"
#include "panels/TrainBarCtrl.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace trainstripdrawtest {

using controlbarfixture::ControlBarTest;

class TrainStripDrawTest : public ControlBarTest {
protected:
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        uitest::Settle(50);
        ControlBarTest::TearDown();
    }
    // A strip of its own, as wide as a bar's.
    CTrainBarCtrl* NewStrip()
    {
        if (!frame) {
            frame = new wxFrame(nullptr, wxID_ANY, "strips", wxDefaultPosition, wxSize(500, 300));
            frame->Show();
        }
        auto* strip = new CTrainBarCtrl;
        strip->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(420, 90));
        return strip;
    }
    // The sample's freight cars over and over, each a car of its own.
    Train LongTrain(int count)
    {
        Trains& trains = doc->GetLayout().GetTrains();
        Train made(&trains);
        for (int i = 0; i < count; ++i) {
            Car car = *train->GetCar(i % train->GetCarCount());
            car.id = trains.NewCarId();
            car.SetLabel(CString("LONG ") + IntToStr(i));
            made.AddCar(car);
        }
        return made;
    }
    static wxImage Drawn(CTrainBarCtrl& strip)
    {
        const wxSize size = strip.GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            strip.PaintStrip(dc);
        }
        return bitmap.ConvertToImage();
    }
    // A scaled picture's colours round by a level or two by where in the
    // drawn part it stands.
    static bool SameImage(const wxImage& a, const wxImage& b)
    {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData(),
                          [](unsigned char p, unsigned char q) { return std::abs(p - q) <= 4; });
    }
    wxFrame* frame = nullptr;
};

TEST_F(TrainStripDrawTest, ScrollingShowsWhatAStripOpenedThereShows)
{
    ASSERT_GT(train->GetCarCount(), 0);
    const Train longTrain = LongTrain(120);
    CTrainBarCtrl* scrolled = NewStrip();
    scrolled->SetTrain(&longTrain);
    ASSERT_GT(scrolled->GetScrollPos(), 0);
    const wxImage opened = Drawn(*scrolled);
    // Page by page to the far left, drawn at each step, against a strip
    // that went there without being drawn on the way.
    int pages = 0;
    while (scrolled->GetScrollPos() > 0) {
        scrolled->ScrollByPage(-1);
        ++pages;
        const wxImage seen = Drawn(*scrolled);
        CTrainBarCtrl* direct = NewStrip();
        direct->SetTrain(&longTrain);
        for (int i = 0; i < pages; ++i)
            direct->ScrollByPage(-1);
        ASSERT_EQ(direct->GetScrollPos(), scrolled->GetScrollPos());
        EXPECT_TRUE(SameImage(seen, Drawn(*direct))) << "page " << pages;
        direct->Destroy();
    }
    ASSERT_GT(pages, 3);
    // The far left of the train shows cars too, not only the background.
    const wxImage left = Drawn(*scrolled);
    const unsigned char* back = left.GetData(); // the top left corner
    bool carSeen = false;
    for (int x = 60; x < left.GetWidth() && !carSeen; ++x)
        for (int y = 0; y < left.GetHeight() - 16 && !carSeen; ++y)
            carSeen = !std::equal(back, back + 3, left.GetData() + 3 * (y * left.GetWidth() + x));
    EXPECT_TRUE(carSeen);
    // And back at the right end it looks as when it opened.
    scrolled->ScrollToTrainEnd();
    EXPECT_TRUE(SameImage(Drawn(*scrolled), opened));
}

TEST_F(TrainStripDrawTest, CarsAlikeReadTheirPictureOnce)
{
    ASSERT_GT(train->GetCarCount(), 0);
    struct Case {
        const char* paintJob;
        bool readEach; // a paint job may carry the car's own number
    };
    const Case cases[] = {{"", false}, {"road=VM", true}};
    for (const Case& c : cases) {
        Trains& trains = doc->GetLayout().GetTrains();
        Train alike(&trains);
        for (int i = 0; i < 30; ++i) {
            Car car = *train->GetCar(0);
            car.id = trains.NewCarId();
            car.SetPaintJob(c.paintJob, false);
            alike.AddCar(car);
        }
        CTrainBarCtrl* strip = NewStrip();
        strip->SetTrain(&alike);
        EXPECT_EQ(strip->GetPicturesRead(), c.readEach ? 30 : 1) << c.paintJob;
        EXPECT_EQ(strip->GetCarCount(), 30);
        strip->Destroy();
    }
}

// A train shorter than the strip is drawn once: later paints (a refresh
// hands the bar the same train again) use the drawn strip as it is.
TEST_F(TrainStripDrawTest, AShortTrainIsDrawnOnceForManyPaints)
{
    ASSERT_GT(train->GetCarCount(), 0);
    Trains& trains = doc->GetLayout().GetTrains();
    Train shortTrain(&trains);
    shortTrain.AddCar(*train->GetCar(0));
    CTrainBarCtrl* strip = NewStrip();
    strip->SetTrain(&shortTrain);
    const wxImage first = Drawn(*strip);
    const wxBitmap drawn = strip->GetDrawnStrip();
    ASSERT_TRUE(drawn.IsOk());
    strip->SetTrain(&shortTrain);
    const wxImage again = Drawn(*strip);
    EXPECT_TRUE(strip->GetDrawnStrip().IsSameAs(drawn));
    EXPECT_TRUE(SameImage(first, again));
    strip->Destroy();
}

} // namespace trainstripdrawtest
