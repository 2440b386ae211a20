// The pictures of loads: by load name, for a car type's load and for the
// load a car carries.
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"
#include "trains/LoadManager.h"

CString GetCartypeImagePath(const CartypeEx* type, bool side)
{
    if (!type)
        return CString();
    return side ? type->GetSideImage().path : type->GetTopImage().path;
}

CString GetLoadImagePathByName(const CString& name, bool side)
{
    // An unknown name gives a null type, which becomes an empty path.
    return GetCartypeImagePath(FindLoadCartype(name), side);
}

CString GetCartypeLoadImagePath(CartypeEx* type, bool side)
{
    if (!type)
        return CString();
    return GetLoadImagePathByName(type->GetLoad(), side);
}

CString GetCarLoadImagePath(const Car& car, bool side)
{
    // The name on the car wins as soon as such a load exists, even one without a picture: its
    // empty path is returned and the type's load is not tried.
    if (const CartypeEx* load = FindLoadCartype(car.GetLoadName()))
        return GetCartypeImagePath(load, side);
    // An unlinked car passes null and so ends with an empty path.
    return GetCartypeLoadImagePath(car.IsLinked() ? car.GetCartype() : nullptr, side);
}

CString GetGenericLoadImagePath()
{
    return AddTrailingBackslash(GetAppDataFolder()) + "Cartypes/Loads/generic/bars_red_t.bmp";
}
