// The view's side of a running tick: repainting only where trains moved,
// and following the selected train.
#include "view/KZMView.h"

#include <algorithm>

#include "foundation/Settings.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

void CKZMView::InvalidateMovedTrains()
{
    Layout* layout = GetLayout();
    if (!layout || !GetCanvas() || !(displayFlags & VF_TRAINS))
        return;
    // Outlines and car numbers reach a few pixels past the cars.
    const int margin = static_cast<int>(PixelsToLayout(4)) + 1;
    Trains& trains = layout->GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i) {
        const Train* train = trains.GetTrainAt(i);
        if (!train || !(train->flags & TRNF_MOVED))
            continue;
        for (CRect r : {train->GetPrevBounds(), train->GetCarsBounds()}) {
            if (r.IsRectEmpty())
                continue;
            r.InflateRect(margin, margin);
            InvalidateLayoutRect(r);
        }
    }
}

void CKZMView::KeepTrainInView(Train& train)
{
    if (!autoFollow || !GetCanvas() || train.GetCarCount() == 0)
        return;
    const Car* car = nullptr;
    if (GetSettings().GetBool(SettingNo::FollowSelectedCar)) {
        const Trains* owner = train.GetOwner();
        const Car* selected = owner ? owner->GetSelectedCar() : nullptr;
        for (const Car& c : train.GetCars())
            if (&c == selected)
                car = selected;
    }
    if (!car)
        car = train.GetCar(train.GetFrontCarIndex());
    if (!car || car->rect.IsRectEmpty())
        return;
    // The car may come within an eighth of the window of its edge.
    CRect inner = GetVisibleRect();
    inner.DeflateRect(inner.Width() / 8, inner.Height() / 8);
    const CRect& r = car->rect;
    if (r.left >= inner.left && r.right <= inner.right && r.top >= inner.top &&
        r.bottom <= inner.bottom)
        return;
    CenterOnLogicalPoint(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}
