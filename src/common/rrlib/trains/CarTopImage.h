// The turned top view of one car, cached on the car until its label, load,
// type or paint job changes. PlgBlttr turns the picture onto the car's
// outline and keeps the turned picture of the last direction, so that a car
// running straight costs one plain blit a frame. A copied car renders its
// own, so the cache is never copied.
#pragma once

#include <array>
#include <memory>

#include "Geometry.h"
#include "scenery/DrawSurface.h"

class Car;

class PlgBlttr {
public:
    virtual ~PlgBlttr() = default;

    // The picture onto the parallelogram of the three points (upper-left,
    // upper-right, lower-left). With "PaintCacheTops" on, the turned picture
    // of the car's direction is made once and then stretched onto the
    // parallelogram's box; otherwise the picture is turned straight onto
    // the surface.
    void Draw(DrawSurface& surface, const std::array<CPoint, 3>& dest,
              const SurfacePicture& picture, const Car& car);
    // The cached picture: the parallelogram's box at pixelsPerUnit (one
    // pixel per layout unit at most), clear where the car is not.
    void Render(const std::array<CPoint, 3>& dest, const SurfacePicture& picture,
                double pixelsPerUnit);

    // How many turned pictures were made; a car running straight makes one.
    int GetRenderCount() const { return m_renders; }

private:
    CPoint m_dir; // the outline direction the cached picture was made for
    CSize m_boxSize;
    double m_pixelsPerUnit = 0;
    std::unique_ptr<SurfacePicture> m_turned;
    int m_renders = 0;
};

class CarTopImage {
public:
    // Made from the car's top picture with its key colour transparent;
    // without a picture, HasPicture is false and Draw draws nothing.
    explicit CarTopImage(const Car& car);
    virtual ~CarTopImage() = default;
    CarTopImage(const CarTopImage&) = delete;
    CarTopImage& operator=(const CarTopImage&) = delete;

    bool HasPicture() const { return m_picture && m_picture->IsOk(); }
    // Onto the outline's corners 0 to 3 (0 and 1 the front end): the
    // picture's top edge along the front end, its height along the car.
    void Draw(DrawSurface& surface, const std::array<CPoint, 4>& corners, const Car& car);
    const PlgBlttr& GetBlitter() const { return m_blitter; }

private:
    // The mask is the picture's alpha: clear on its key colour.
    std::unique_ptr<SurfacePicture> m_picture;
    PlgBlttr m_blitter;
};

// The holder in a car: null until a drawing makes one; a copy starts empty.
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

    CarTopImage* Get() const { return m_image.get(); }
    void Set(std::unique_ptr<CarTopImage> image) { m_image = std::move(image); }
    void Discard() { m_image.reset(); }

private:
    std::unique_ptr<CarTopImage> m_image;
};
