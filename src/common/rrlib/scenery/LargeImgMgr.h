// The large images of one train, in train order, for drawing the whole
// train (the train bar, the train menu) or filling a list of thumbnails.
// CLargeImgMgrEx holds side views, CLargeTopImgMgrEx top views. Painted
// images come from the manager's cache; the others are the manager's own
// until the next train is loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/image.h>

#include "Geometry.h"
#include "scenery/LCICache.h"
#include "scenery/LargeCarImage.h"

class DrawSurface;
class Train;

// Thumbnails of one cell size, each with the colour that is transparent in it.
struct LargeImageList {
    int cellWidth = 0;
    int cellHeight = 0;
    std::vector<wxImage> images;
    std::vector<COLORREF> maskColours;

    // Index of the added picture.
    int Add(const wxImage& image, COLORREF mask);
};

class CLargeImgMgrEx {
public:
    CLargeImgMgrEx() = default;
    CLargeImgMgrEx(const CLargeImgMgrEx&) = delete;
    CLargeImgMgrEx& operator=(const CLargeImgMgrEx&) = delete;
    virtual ~CLargeImgMgrEx() = default;

    virtual bool IsTopView() const { return false; }

    // The images of the train's cars with the load flags; the overlay is
    // placed with overlay mode 2, or 1 for a car with a load.
    void LoadTrain(const Train& train, uint32_t flags) { LoadTrainImages(train, flags); }
    void LoadTrainImages(const Train& train, uint32_t flags);
    // Deletes the images the cache does not hold and empties the list.
    void ReleaseImages();
    // A grey line along the bottom, then the cars from the right edge
    // leftwards at the manager's scale; their widths go to widths when given.
    void DrawTrain(DrawSurface& surface, const CRect& rect, std::vector<int>* widths);
    // One cell per image with a picture (its index stored in the car type,
    // -1 for one without); halve shrinks the cells while wider than 40.
    void BuildImageList(LargeImageList& list, bool withOverlay, bool halve);

    // Full rectangle times the scale; 0 × 0 for a bad index.
    CSize GetImageSize(int index) const;
    int GetTrainWidth(bool scaled) const;
    int GetMaxHeight(bool withOverlay) const;
    int GetMaxWidth() const;
    // Scale := (available − margin) ÷ the largest full height (0.25 without).
    void SetScaleToFit(int available, int margin);
    bool HasOverlay(int index) const;
    void ClearCache() { m_cache.Clear(); }

    int GetCount() const { return static_cast<int>(m_images.size()); }
    LargeCarImage* GetImage(int index) const;
    const CLCICache& GetCache() const { return m_cache; }

    double scale = 1.0;
    int32_t overlayMode = 1;
    bool smallText = false;

protected:
    // A new image of the view for the car.
    virtual std::unique_ptr<LargeCarImage> MakeImage(const Car& car) const;

    std::vector<LargeCarImage*> m_images; // train order
    std::vector<std::unique_ptr<LargeCarImage>> m_owned; // those the cache does not hold
    CLCICache m_cache;
};

class CLargeTopImgMgrEx : public CLargeImgMgrEx {
public:
    bool IsTopView() const override { return true; }

protected:
    std::unique_ptr<LargeCarImage> MakeImage(const Car& car) const override;
};
