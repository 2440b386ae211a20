// The cache of painted large car images: painting a side picture 8 times
// enlarged is slow, so an image is kept for reuse as long as the car looks
// the same. An image is found again only for the same car number, view,
// type, load state, paint jobs and direction; a car without a paint job for
// the view is never cached. The cache owns what it holds. UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CString.h"
#include "scenery/LargeCarImage.h"

class Car;

struct LCICacheEntry {
    int32_t carNumber = 0;
    bool top = false;
    CString typeKey;      // collection and type name
    bool loaded = false;
    CString loadName;
    CString paintJob;     // the side paint job
    CString topPaintJob;
    bool backwards = false;
    std::unique_ptr<LargeCarImage> image;
};

class CLCICache {
public:
    // Takes the image when the car has a paint job for the image's view and
    // no equal entry is held; false (the caller keeps it) otherwise.
    bool Add(const Car& car, std::unique_ptr<LargeCarImage>& image);
    // The image for the car as it now looks, rebound to the car; null when none.
    LargeCarImage* Find(const Car& car, bool top);
    bool Contains(const LargeCarImage* image) const;
    // Deletes every cached image.
    void Clear() { m_entries.clear(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }

    // How the car looks for the view (the entry without an image), and
    // whether two such keys look the same.
    static LCICacheEntry KeyOf(const Car& car, bool top);
    static bool SameKey(const LCICacheEntry& a, const LCICacheEntry& b);

private:
    std::vector<LCICacheEntry> m_entries;
};
