// Drawing the trains: each car whose bounds meet the area being painted.
#include <wx/dc.h>

#include "track/LayoutDrawLock.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

// Touching counts, as for the network's pieces.
bool CarBoundsMeet(const CRect& bounds, const CRect* clip)
{
    if (!clip)
        return true;
    CRect c = *clip;
    c.NormalizeRect();
    return !bounds.IsRectEmpty() && bounds.left <= c.right && bounds.right >= c.left &&
           bounds.top <= c.bottom && bounds.bottom >= c.top;
}

namespace {

// Cars read from a file have no outline until they are first placed.
void PlaceNewCars(Train& train)
{
    for (Car& car : train.GetCars()) {
        const CarOutline& o = car.GetCarOutline();
        if (o.dir.x == 0 && o.dir.y == 0 && !car.IsCrashed())
            car.UpdateBounds();
    }
}

} // namespace

void Train::Draw(wxDC& dc, const CRect* clip)
{
    for (Car& car : m_cars)
        if (CarBoundsMeet(car.rect, clip))
            car.Draw(dc, false);
}

void Trains::Draw(wxDC& dc, const CRect* clip)
{
    // Cars are placed and clipped along the network, which an edit may be
    // changing on another thread.
    LayoutDrawLock lock;
    if (!lock.IsHeld())
        return;
    for (int i = 0; i < GetCount(); ++i) {
        Train* train = GetTrainAt(i);
        if (!train || (train->flags & TRNF_EMPTIED))
            continue;
        PlaceNewCars(*train);
        CRect bounds;
        train->GetBounds(bounds);
        if (CarBoundsMeet(bounds, clip))
            train->Draw(dc, clip);
    }
}
