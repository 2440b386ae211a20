// The read-only grid of the current layout's cars, one car-report row per
// car, with the car's picture in its image cells. Pictures are drawn from a
// cache keyed by how the car looks and the size it is drawn at, so a paint
// only blits; a car that changes its type, load, paint or direction gets a
// new picture.
#pragma once

#include <cstdint>
#include <unordered_map>

#include <wx/bitmap.h>

#include "Geometry.h"
#include "ops/RRDataGridCtrl.h"
#include "scenery/LCICache.h"

class Car;
class LargeCarImage;

class CCarlistGridCtrlEx : public CRRDataGridCtrl {
public:
    CCarlistGridCtrlEx(wxWindow* parent, wxWindowID id = wxID_ANY,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    // The current layout's car reports; null without a current layout.
    IObjManager* GetManager() override;
    uint32_t GetGridOptions() const override
    {
        return GRIDOPT_READ_ONLY | GRIDOPT_CAR_ROWS | GRIDOPT_NO_ID_COLUMN;
    }
    int GetGridNumber() const override { return 2; }
    int GetStateIndex() const override { return 2; }
};

// The rectangle centred on the cell whose sides are an eighth of the image's.
CRect CarImageTargetRect(const CRect& cell, const CSize& image);
// Draws the car of a car-report or switchlist row into its image cell, and
// a red frame while the row is the target of a car-type drag. The cell
// keeps the picture from its first paint after each fill: later paints
// read nothing of the model.
void DrawCarImageCell(CGridItem& cell, int userWord, wxDC& dc, int left, int top, int right,
                      int bottom);

// Pictures of cars scaled for their cells, kept while the car looks the
// same. UI thread only.
class CCarCellPictures {
public:
    struct Picture {
        wxBitmap bitmap; // with its key colour masked; invalid when the car has none
        CSize imageSize; // the large image's size, before scaling
    };
    // The picture of the car as it looks now; made when missing or stale.
    const Picture& Get(const Car& car);
    void Clear() { m_entries.clear(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Pictures made since the start (a measure for tests and benchmarks).
    int GetMadeCount() const { return m_made; }

private:
    struct Entry {
        LCICacheEntry key;
        Picture picture;
    };
    static Picture Make(const Car& car);

    std::unordered_map<int, Entry> m_entries; // by car number
    int m_made = 0;
};
CCarCellPictures& GetCarCellPictures();
