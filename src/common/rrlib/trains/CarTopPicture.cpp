// The top picture of a car type, or the generic one when the type has none.
// The pictures lie along their length with the front end at the right;
// the turned view wants them upright.
#include "trains/CarTopPicture.h"

#include <mutex>

#include "scenery/CarImage.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"

namespace {

// The generic picture is decoded once for every car without its own; the
// Loco View renderer draws cars from its own thread.
bool GenericTopPicture(wxImage& picture, COLORREF& key)
{
    static std::mutex lock;
    static CarImage generic;
    static bool tried = false;
    std::lock_guard<std::mutex> hold(lock);
    if (!tried) {
        tried = true;
        generic.Load(GetGenericTopImagePath(), false, false);
    }
    if (!generic.HasBitmap())
        return false;
    picture = generic.GetBitmap().Copy();
    key = generic.keyColour;
    return true;
}

} // namespace

bool MakeCarTopPicture(const Car& car, wxImage& picture, COLORREF& key)
{
    bool found = false;
    if (car.IsLinked()) {
        CarImage& top = car.GetCartype()->GetTopImage();
        if (!top.HasBitmap() && !top.missing && !top.path.IsEmpty())
            top.Reload();
        if (top.HasBitmap()) {
            picture = top.GetBitmap().Copy();
            key = top.keyColour;
            found = true;
        }
    }
    if (!found && !GenericTopPicture(picture, key))
        return false;
    if (picture.GetWidth() > picture.GetHeight())
        picture = picture.Rotate90(false); // the right end, the front, to the top
    return picture.IsOk();
}
