// The turned top view of one car, cached on the car until its label, load,
// type or paint job changes. PlgBlttr turns the picture onto the car's
// outline and keeps the turned pictures of the last two headings, each for
// a step of headings too small to see, so that a car running straight or
// round a curve mostly costs one plain blit a frame. A copied car renders
// its own, so the cache is never copied.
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
    // of the car's heading is made once and then laid onto the surface;
    // otherwise the picture is turned straight onto the surface.
    void Draw(DrawSurface& surface, const std::array<CPoint, 3>& dest,
              const SurfacePicture& picture, const Car& car);

    // How many turned pictures were made; a car running straight makes one.
    int GetRenderCount() const { return m_renders; }

    // Headings closer than this many radians share one turned picture: the
    // corners of a car whose half diagonal spans the pixels move a quarter
    // of a pixel at most.
    static double HeadingStep(double halfDiagonalPixels);

private:
    // One turned picture: the parallelogram at a heading step, at
    // pixelsPerUnit (one pixel per layout unit at most), clear where the car
    // is not, with the parallelogram's centre at (centreX, centreY) units
    // from its top-left corner.
    struct Turned {
        long long heading = 0;
        int steps = 0; // heading steps in a full turn
        double pixelsPerUnit = 0;
        CSize sides;   // the parallelogram's two sides, rounded
        bool mirrored = false;
        std::unique_ptr<SurfacePicture> picture;
        double centreX = 0, centreY = 0;
    };

    // The picture shrunk to the size it shows at pixelsPerUnit on the
    // parallelogram, made once per zoom; the picture itself where it shows
    // at about its own size or larger. A picture many times its shown size
    // costs many source pixels averaged for every pixel a turn draws; this
    // one costs four.
    const SurfacePicture& ShownSizePicture(const std::array<CPoint, 3>& dest,
                                           const SurfacePicture& picture, double pixelsPerUnit);
    // Into the entry, the turned picture of the parallelogram (upper-left
    // corner and the two sides from it) for a surface with that transform.
    void Render(Turned& turned, const double ul[2], const double u[2], const double v[2],
                const SurfacePicture& shown, const Affine& toDevice);

    // The last two headings' pictures, the latest first: a car rocking
    // across a step, or between two tracks, finds both.
    std::array<Turned, 2> m_turned;
    std::unique_ptr<SurfacePicture> m_shown; // ShownSizePicture's, of m_shownFrom
    const SurfacePicture* m_shownFrom = nullptr;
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
