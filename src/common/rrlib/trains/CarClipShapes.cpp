/*
 * Keeps a mutex-guarded list of shapes, each tagged with an int key, that some code fills and
 * other code queries. The typed adders build a complete ClipData first and hand it to Add, which
 * holds the lock only for the append. Each lock lasts for one call, so two calls in a row, such as
 * HasKey and then FindByKey, can see different contents.
 */
#include "trains/CarClipShapes.h"

#include <algorithm>

void ClipDataList::ClearClipShapes()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_shapes.clear();
}

void ClipDataList::KeepOnlyKeys(std::vector<int32_t> keys)
{
    // The vector is the call's own copy, so it is sorted before the lock is taken; the binary
    // search below needs that order. An empty key list removes every shape.
    std::sort(keys.begin(), keys.end());
    std::lock_guard<std::mutex> hold(m_lock);
    std::erase_if(m_shapes, [&keys](const ClipData& shape) {
        return !std::binary_search(keys.begin(), keys.end(), shape.key);
    });
}

void ClipDataList::Add(ClipData&& shape)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_shapes.push_back(std::move(shape));
}

void ClipDataList::AddPolygon(const CPoint* points, int count, int32_t key)
{
    if (!points || count < 1)
        return;
    ClipData shape;
    shape.kind = ClipKind::Polygon;
    shape.points.assign(points, points + count);
    shape.key = key;
    Add(std::move(shape));
}

void ClipDataList::AddTwoPoints(const CPoint& a, const CPoint& b, int32_t key, int32_t valueA,
                                int32_t valueB)
{
    ClipData shape;
    shape.kind = ClipKind::TwoPoints;
    shape.points = {a, b};
    shape.key = key;
    shape.valueA = valueA;
    shape.valueB = valueB;
    Add(std::move(shape));
}

void ClipDataList::AddRegion(const ShapeRegion& region, int32_t key)
{
    ClipData shape;
    shape.kind = ClipKind::Region;
    shape.key = key;
    // The region is copied into a shared const object, so the caller may change or destroy its own
    // afterwards.
    shape.region = std::make_shared<const ShapeRegion>(region);
    Add(std::move(shape));
}

std::vector<ClipData> ClipDataList::FindByKey(int32_t key) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<ClipData> found;
    for (const ClipData& shape : m_shapes)
        if (shape.key == key)
            found.push_back(shape);
    return found;
}

bool ClipDataList::HasKey(int32_t key) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return std::any_of(m_shapes.begin(), m_shapes.end(),
                       [key](const ClipData& shape) { return shape.key == key; });
}

size_t ClipDataList::GetCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_shapes.size();
}

ClipDataList& GetCarClipShapes()
{
    static ClipDataList list;
    return list;
}
