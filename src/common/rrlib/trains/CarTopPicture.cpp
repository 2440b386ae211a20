// The turned view takes the car's large top picture: its type's top view
// (or the generic one), paint job and enlargement applied, with the load
// laid over it when the car is loaded.
#include "trains/CarTopPicture.h"

#include "scenery/LargeCarImage.h"
#include "trains/Car.h"

bool MakeCarTopPicture(const Car& car, wxImage& picture, COLORREF& key)
{
    LargeCarTopImage large(&car);
    large.Load(0);
    if (!large.image.IsOk())
        return false;
    const bool loaded = car.IsLoaded() && !car.GetLoadName().IsEmpty();
    if (loaded)
        large.PlaceLoadOverlay(false);
    large.RenderToImage(picture, loaded, 0, 0, true);
    key = large.keyColour;
    return picture.IsOk();
}
