// The rendered top view of one car, cached on the car until its label,
// load or type changes. Car drawing fills it; a copied car renders its own,
// so the cache is never copied.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct CarTopImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels; // row by row
};

class CarTopImageCache {
public:
    CarTopImageCache() = default;
    CarTopImageCache(const CarTopImageCache&) {}
    CarTopImageCache& operator=(const CarTopImageCache& other)
    {
        if (this != &other)
            m_image.reset();
        return *this;
    }
    CarTopImageCache(CarTopImageCache&&) noexcept = default;
    CarTopImageCache& operator=(CarTopImageCache&&) noexcept = default;

    // Null until a drawing stores one.
    CarTopImage* Get() const { return m_image.get(); }
    void Set(std::unique_ptr<CarTopImage> image) { m_image = std::move(image); }
    void Discard() { m_image.reset(); }

private:
    std::unique_ptr<CarTopImage> m_image;
};
