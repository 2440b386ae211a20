/*
 * Draws the cars' pictures into grid cells and keeps the scaled bitmaps they come from. On a
 * cell's first paint DrawCarImageCell finds the row's car, asks the shared CCarCellPictures for
 * its picture and stores that in the cell; later paints draw from the cell alone. The cache makes
 * a picture again when the key built from the car no longer matches the stored one. Creating a
 * grid here hands the drawer to CarReportMgr.
 */
#include "ops/CarlistGridCtrl.h"

#include <wx/dc.h>

#include "ops/CarReportMgr.h"
#include "ops/OpsRows.h"
#include "scenery/LargeCarImage.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"

CCarlistGridCtrlEx::CCarlistGridCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size)
    : CRRDataGridCtrl(parent, id, pos, size)
{
    CarReportMgr::SetCarImageDrawer(&DrawCarImageCell);
}

IObjManager* CCarlistGridCtrlEx::GetManager()
{
    ::Layout* layout = GetGridServices().GetCurrentLayout();
    return layout ? layout->GetCarReportMgr() : nullptr;
}

CRect CarImageTargetRect(const CRect& cell, const CSize& image)
{
    // Division drops the remainder: an image 205 wide gives w = 25. With the centre at x = 60,
    // left is 48 and right is 73. Adding w to the left edge, rather than w / 2 to the centre,
    // keeps the odd pixel.
    const CPoint centre = cell.CenterPoint();
    const int w = image.cx / 8, h = image.cy / 8;
    return CRect(centre.x - w / 2, centre.y - h / 2, centre.x - w / 2 + w, centre.y - h / 2 + h);
}

CCarCellPictures::Picture CCarCellPictures::Make(const Car& car)
{
    Picture picture;
    LargeCarImage image(&car);
    image.Load(0);
    if (!image.image.IsOk())
        return picture;
    const CartypeEx* type = car.GetCartype();
    // A closed car hides its load.
    const bool showLoad = image.HasLoad() && !(type && type->IsClosedLoadable());
    if (showLoad)
        image.PlaceLoadOverlay(false);
    const CRect full = showLoad ? image.GetFullRect() : image.GetImageRect();
    picture.imageSize = CSize(full.Width(), full.Height());
    const int w = full.Width() / 8, h = full.Height() / 8;
    // A side under 8 pixels scales to 0. The size is then returned with an invalid bitmap, which
    // the painter skips.
    if (w <= 0 || h <= 0)
        return picture;
    wxImage scaled;
    image.RenderToImage(scaled, showLoad, w, h, true);
    if (!scaled.IsOk())
        return picture;
    scaled.SetMaskColour(GetRValue(image.keyColour), GetGValue(image.keyColour),
                         GetBValue(image.keyColour));
    picture.bitmap = wxBitmap(scaled);
    return picture;
}

const CCarCellPictures::Picture& CCarCellPictures::Get(const Car& car)
{
    // The key is built on each call, since comparing it is how a changed look is noticed.
    LCICacheEntry key = CLCICache::KeyOf(car, false);
    auto found = m_entries.find(car.GetId());
    if (found != m_entries.end() && CLCICache::SameKey(found->second.key, key))
        return found->second.picture;
    ++m_made;
    // A stale entry is overwritten in place. References into an unordered_map survive rehashing,
    // so a returned picture stays valid while other cars are added, until Clear.
    Entry& entry = m_entries[car.GetId()];
    entry.key = std::move(key);
    entry.picture = Make(car);
    return entry.picture;
}

CCarCellPictures& GetCarCellPictures()
{
    static CCarCellPictures pictures;
    return pictures;
}

void DrawCarImageCell(CGridItem& cell, int userWord, wxDC& dc, int left, int top, int right,
                      int bottom)
{
    auto* grid = dynamic_cast<CManagedGridCtrl*>(cell.GetGrid());
    auto* image = dynamic_cast<CCallbackImageGridItem*>(&cell);
    if (!grid || !image || image->GetObjectNumber() < 1)
        return;
    if (!image->GetPicture()) {
        // The first paint since the fill: the car as it looks now.
        ManagedObj* row = grid->GetRowById(userWord);
        if (!row || !(dynamic_cast<CarReport*>(row) || dynamic_cast<AOSwRow*>(row)))
            return;
        const Car* car = dynamic_cast<const Car*>(row->GetModelObject());
        if (!car)
            return;
        const CCarCellPictures::Picture& made = GetCarCellPictures().Get(*car);
        // A car without an image stores an invalid bitmap here, so the cell counts as filled and
        // the lookup isn't repeated on each paint.
        image->SetPicture(std::make_shared<const wxBitmap>(made.bitmap),
                          wxSize(made.imageSize.cx, made.imageSize.cy));
    }
    const CRect rect(left, top, right, bottom);
    const wxBitmap& picture = *image->GetPicture();
    if (picture.IsOk()) {
        const wxSize size = image->GetPictureSize();
        const CRect target = CarImageTargetRect(rect, CSize(size.x, size.y));
        dc.DrawBitmap(picture, target.left, target.top, true);
    }
    const int rowIndex = cell.GetRowIndex();
    if (rowIndex >= 0 && rowIndex == grid->GetPendingRow()) {
        // A frame of filled sides, as a brush frames: crisp on any context.
        const wxRect frame(left + 1, top + 1, right - left - 2, bottom - top - 2);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxRED_BRUSH);
        dc.DrawRectangle(frame.x, frame.y, frame.width, 1);
        // GetBottom and GetRight give the last pixel inside the rectangle, so these strips stay
        // within the frame: x = 1 and width 98 put the right one at 98.
        dc.DrawRectangle(frame.x, frame.GetBottom(), frame.width, 1);
        dc.DrawRectangle(frame.x, frame.y, 1, frame.height);
        dc.DrawRectangle(frame.GetRight(), frame.y, 1, frame.height);
    }
}
