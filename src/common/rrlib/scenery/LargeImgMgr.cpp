/*
 * Keeps one image per car of a train, in train order, and serves drawing, thumbnails and measuring
 * from that list. LoadTrainImages must run first; the other methods walk what it left and treat an
 * empty list as size 0 or fall back to a default. The list holds plain pointers: the image behind
 * each is owned either by the cache or by m_owned. The top view manager shares all of this and
 * differs only in IsTopView and MakeImage, which have to agree because the first picks the cache
 * entry and the second builds it.
 */
#include "scenery/LargeImgMgr.h"

#include <algorithm>
#include <cmath>

#include "scenery/DrawSurface.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"
#include "trains/Train.h"

int LargeImageList::Add(const wxImage& image, COLORREF mask)
{
    // The two vectors run in parallel, so one index serves both picture and mask colour.
    images.push_back(image);
    maskColours.push_back(mask);
    return static_cast<int>(images.size()) - 1;
}

std::unique_ptr<LargeCarImage> CLargeImgMgrEx::MakeImage(const Car& car) const
{
    return std::make_unique<LargeCarImage>(&car);
}

std::unique_ptr<LargeCarImage> CLargeTopImgMgrEx::MakeImage(const Car& car) const
{
    return std::make_unique<LargeCarTopImage>(&car);
}

void CLargeImgMgrEx::ReleaseImages()
{
    // The pointers go first, as some of them point into m_owned; cached images outlive this call.
    m_images.clear();
    m_owned.clear();
}

void CLargeImgMgrEx::LoadTrainImages(const Train& train, uint32_t flags)
{
    ReleaseImages();
    const bool top = IsTopView();
    for (const Car& car : train.GetCars()) {
        // Looked up before anything is built, for tops as for sides, so that
        // loading the same train again reuses what was painted.
        LargeCarImage* img = m_cache.Find(car, top);
        if (!img) {
            std::unique_ptr<LargeCarImage> made = MakeImage(car);
            // The flags reach only images built here; one found in the cache comes back as it was
            // painted.
            made->Load(flags);
            // The pointer is taken before Add, which may take over ownership. When Add returns
            // false the image stays in made and moves to m_owned, so the pointer holds either way.
            img = made.get();
            if (!m_cache.Add(car, made))
                m_owned.push_back(std::move(made));
        }
        if (overlayMode == 2 || (overlayMode == 1 && img->HasLoad()))
            img->PlaceLoadOverlay(false);
        m_images.push_back(img);
    }
}

LargeCarImage* CLargeImgMgrEx::GetImage(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_images[static_cast<size_t>(index)];
}

void CLargeImgMgrEx::DrawTrain(DrawSurface& surface, const CRect& rect, std::vector<int>* widths)
{
    surface.FillRect(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), 0x808080);
    int x = rect.right;
    for (LargeCarImage* img : m_images) {
        // Each width is rounded by itself, so the sum can differ from GetTrainWidth: two cars of
        // 102 at scale 0.25 take 26 each, 52 in all, against 51 there.
        const int w = static_cast<int>(std::lround(img->GetFullRect().Width() * scale));
        const bool keptSmall = img->smallText;
        // The image may be shared through the cache, so the manager's text setting is lent for one
        // drawing and then put back.
        img->smallText = smallText;
        img->DrawAt(surface, rect, x, scale);
        img->smallText = keptSmall;
        if (widths)
            widths->push_back(w);
        x -= w;
    }
}

void CLargeImgMgrEx::BuildImageList(LargeImageList& list, bool withOverlay, bool halve)
{
    int w = 0, h = 0;
    for (const LargeCarImage* img : m_images) {
        w = std::max(w, img->GetImageRect().Width());
        // The height includes the overlay although the width is that of the picture alone.
        h = std::max(h, img->GetFullRect().Height());
    }
    if (w == 0)
        w = 32;
    h = std::max(h, 32);
    if (halve) {
        // Both sides are halved together to keep the proportions: 150 × 60 becomes 75 × 30, then
        // 37 × 15. The minimum height of 32 applies only before this.
        while (w > 40) {
            w /= 2;
            h /= 2;
        }
    }
    list = LargeImageList();
    list.cellWidth = w;
    list.cellHeight = h;
    for (LargeCarImage* img : m_images) {
        CartypeEx* type = img->GetCartype();
        if (!img->image.IsOk()) {
            if (type)
                type->thumbIndex = -1;
            continue;
        }
        const bool keptSmall = img->smallText, keptTransparent = img->transparentTextBackground;
        img->smallText = true;
        img->transparentTextBackground = false;
        wxImage cell;
        img->RenderToImage(cell, withOverlay, w, h, halve);
        img->smallText = keptSmall;
        img->transparentTextBackground = keptTransparent;
        const int index = list.Add(cell, img->keyColour);
        // Cars of one type share this field, so the last of them in the train decides the index.
        if (type)
            type->thumbIndex = index;
    }
}

CSize CLargeImgMgrEx::GetImageSize(int index) const
{
    const LargeCarImage* img = GetImage(index);
    if (!img)
        return CSize(0, 0);
    const CRect full = img->GetFullRect();
    if (scale == 1.0)
        return CSize(full.Width(), full.Height());
    return CSize(static_cast<int>(std::lround(full.Width() * scale)),
                 static_cast<int>(std::lround(full.Height() * scale)));
}

int CLargeImgMgrEx::GetTrainWidth(bool scaled) const
{
    int sum = 0;
    for (const LargeCarImage* img : m_images)
        sum += img->GetFullRect().Width();
    // The sum is scaled once at the end, so rounding errors do not add up from car to car.
    return scaled ? static_cast<int>(std::lround(sum * scale)) : sum;
}

int CLargeImgMgrEx::GetMaxHeight(bool withOverlay) const
{
    int h = 0;
    for (const LargeCarImage* img : m_images)
        h = std::max(h, withOverlay ? img->GetFullRect().Height() : img->GetImageRect().Height());
    return h;
}

int CLargeImgMgrEx::GetMaxWidth() const
{
    int w = 0;
    for (const LargeCarImage* img : m_images)
        w = std::max(w, img->GetImageRect().Width());
    return w;
}

void CLargeImgMgrEx::SetScaleToFit(int available, int margin)
{
    // The height with overlay is used so that the tallest load still fits: 100 available, margin
    // 20 and height 160 give a scale of 0.5.
    const int h = GetMaxHeight(true);
    scale = h == 0 ? 0.25 : double(available - margin) / h;
}

bool CLargeImgMgrEx::HasOverlay(int index) const
{
    const LargeCarImage* img = GetImage(index);
    return img && img->HasOverlay();
}
