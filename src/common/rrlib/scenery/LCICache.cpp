/*
 * Keeps painted large car images in a vector and finds them by a linear search on how the car
 * looks now. Add and Find both build a fresh key with KeyOf and compare it through SameKey, so a
 * car whose load or paint job changed stops matching, while its old entry stays until Clear.
 * Images sit behind unique_ptr, so a pointer from Find survives later Adds but not Clear.
 */
#include "scenery/LCICache.h"

#include <algorithm>

#include "scenery/LargeCarImage.h"
#include "trains/Car.h"

LCICacheEntry CLCICache::KeyOf(const Car& car, bool top)
{
    LCICacheEntry e;
    e.carNumber = car.GetId();
    e.top = top;
    e.typeKey = car.GetCollectionName() + "|" + car.GetCarTypeName();
    e.loaded = car.IsLoaded();
    e.loadName = car.GetLoadName();
    e.paintJob = car.GetPaintJob(false);
    e.topPaintJob = car.GetPaintJob(true);
    e.backwards = (car.GetFlags() & CARF_BACKWARDS) != 0;
    return e;
}

bool CLCICache::SameKey(const LCICacheEntry& a, const LCICacheEntry& b)
{
    // Both paint jobs count whichever view is held, so a new top paint job also makes a side image
    // miss.
    return a.carNumber == b.carNumber && a.top == b.top && a.backwards == b.backwards &&
           a.loaded == b.loaded && a.typeKey.CompareNoCase(b.typeKey) == 0 &&
           a.loadName.CompareNoCase(b.loadName) == 0 &&
           a.paintJob.CompareNoCase(b.paintJob) == 0 &&
           a.topPaintJob.CompareNoCase(b.topPaintJob) == 0;
}

bool CLCICache::Add(const Car& car, std::unique_ptr<LargeCarImage>& image)
{
    if (!image)
        return false;
    const bool top = image->IsTopView();
    if (!car.HasPaintJob(top))
        return false;
    LCICacheEntry e = KeyOf(car, top);
    if (std::any_of(m_entries.begin(), m_entries.end(),
                    [&](const LCICacheEntry& o) { return SameKey(o, e); }))
        return false;
    e.image = std::move(image);
    m_entries.push_back(std::move(e));
    return true;
}

LargeCarImage* CLCICache::Find(const Car& car, bool top)
{
    if (!car.HasPaintJob(top))
        return nullptr;
    const LCICacheEntry key = KeyOf(car, top);
    for (LCICacheEntry& e : m_entries) {
        if (SameKey(e, key)) {
            // The entry may have been added for another Car object that looks the same; SetCar
            // swaps only the pointer, so nothing is painted again.
            e.image->SetCar(&car);
            return e.image.get();
        }
    }
    return nullptr;
}

bool CLCICache::Contains(const LargeCarImage* image) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const LCICacheEntry& e) { return e.image.get() == image; });
}
