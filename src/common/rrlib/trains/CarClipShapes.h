// The hiding shapes of the cars the layout view drew last: for each car
// drawn partly hidden (under a tunnel frame, scenery drawn over the trains,
// an elevated track, or across a change of display), the shapes that hid
// it, in layout units and tagged with the car's number. The cab view reads
// them to cut the same parts out of its car pictures. One list serves the
// whole program; the view empties it before it draws the trains.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Geometry.h"
#include "scenery/DrawSurface.h"

enum class ClipKind : int32_t { Empty = 0, Polygon = 1, TwoPoints = 2, Region = 3 };

// One hiding shape. Copies share the region, which lives as long as any
// copy holds it, so a copy handed out stays valid after the list is emptied.
struct ClipData {
    ClipKind kind = ClipKind::Empty;
    std::vector<CPoint> points;
    int32_t key = 0; // the car's number
    // A line across the car (kind 2): the display modes of its front and
    // back parts (0 shown, 1 outline, 2 hidden).
    int32_t valueA = 0;
    int32_t valueB = 0;
    std::shared_ptr<const ShapeRegion> region; // kind 3; null when none

    bool HasRegion() const { return region && !region->IsEmpty(); }
};

// Safe to use from any thread: readers get copies.
class ClipDataList {
public:
    void ClearClipShapes();
    // Empties the list but for the shapes of the keys given.
    void KeepOnlyKeys(std::vector<int32_t> keys);
    // The first count points (nothing for a count below 1).
    void AddPolygon(const CPoint* points, int count, int32_t key);
    void AddTwoPoints(const CPoint& a, const CPoint& b, int32_t key, int32_t valueA,
                      int32_t valueB);
    void AddRegion(const ShapeRegion& region, int32_t key);
    // Copies of the shapes of the key, in the order they were added.
    std::vector<ClipData> FindByKey(int32_t key) const;
    bool HasKey(int32_t key) const;
    size_t GetCount() const;

private:
    void Add(ClipData&& shape);

    mutable std::mutex m_lock;
    std::vector<ClipData> m_shapes;
};

// The program's one list.
ClipDataList& GetCarClipShapes();
