// Gathers the lines and arcs of one drawing layer and strokes them through
// the graphics context's own path: pieces that join end to end become one
// polyline, points that stay on one straight line within a fraction of a
// pixel are left out, and one pen is made per look. The order of drawing
// between looks is kept where it can show: looks of one opaque colour (a
// roadbed's round and flat ends, say) are gathered side by side, since one
// colour laid over itself looks the same in either order; any other new
// look first strokes what was gathered before it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Geometry.h"

class wxBitmap;
class wxDC;
class wxGraphicsPath;

// How a gathered stroke looks; width in logical units.
struct StrokeLook {
    COLORREF colour = 0;
    uint8_t alpha = 255;
    double width = 1;
    bool flatCaps = false;
    const wxBitmap* picture = nullptr; // repeated along the stroke when given

    bool operator==(const StrokeLook&) const = default;
};

class StrokeBatch {
public:
    // With level of detail, drawings that ask may merge what lies closer
    // together than the eye can tell apart at the context's zoom.
    explicit StrokeBatch(wxDC& dc, bool levelOfDetail = false);
    StrokeBatch(const StrokeBatch&) = delete;
    StrokeBatch& operator=(const StrokeBatch&) = delete;
    // Strokes what is left.
    ~StrokeBatch();

    // The batch opened on this context by this thread and still alive, or
    // null: piece drawings add to it when the network drawing opened one.
    static StrokeBatch* Open(const wxDC& dc);

    bool LevelOfDetail() const { return m_levelOfDetail; }
    // Device pixels per logical unit along x.
    double PixelsPerUnit() const { return m_pixelsPerUnit; }

    void AddLine(const StrokeLook& look, const CPoint& a, const CPoint& b);
    // The arc of the square's circle counter-clockwise on the screen from the
    // ray through `from` to the ray through `to`, as DrawPlainArc draws it.
    void AddArc(const StrokeLook& look, const CRect& square, const CPoint& from, const CPoint& to);
    // Strokes what was gathered; needed before the context's clip changes.
    void Flush();

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    // The elements of all the chains of a group lie in one list, each
    // linked to the next of its chain: a drawing of ties makes a chain of
    // one element for every tie, and one list is filled in order where a
    // list for every chain would be fetched from all over the memory.
    struct Element {
        CPoint to;             // where the element ends (as the caller gave it)
        uint32_t next = kNone; // the chain's next element
        int32_t arc = -1;      // the arc in the group's arcs; a line when none
    };
    struct Arc {
        double xc = 0, yc = 0; // centre, radius and angles (radians)
        double radius = 0;
        double a0 = 0, a1 = 0;
        bool clockwise = false; // run backwards
    };
    // A point left out of a chain's last line element, linked to the one
    // left out before it.
    struct Dropped {
        CPoint at;
        uint32_t next = kNone;
    };
    // A few words only, written as a whole: a tie's chain is made and never
    // looked at again until it is stroked.
    struct Chain {
        CPoint start;
        uint32_t first = kNone, last = kNone; // its elements
        CPoint lastFrom;                      // where the last element starts
        uint32_t dropped = kNone;             // in the group's dropped points
        // Every dropped point lies exactly on the last line element.
        bool droppedOnLine = true;
    };
    // Chains by the point they end at: one open table of slots, since a
    // drawing adds and takes an end for nearly every piece and tie, and a
    // node a time would cost more than the look-up.
    class EndMap {
    public:
        // The chain ending at (x, y), taken off the map; false when none.
        bool Take(int x, int y, size_t& chain);
        // The chain now ends at (x, y), in place of any other there.
        void Put(int x, int y, size_t chain);
        // Empty again, with its slots kept for the next drawing.
        void Clear();

    private:
        struct Slot {
            int x = 0, y = 0;
            uint32_t chain = 0;
        };
        // Which of 32 slots are in use, apart from the slots: the ends of
        // ties, which no other line meets, fill a table far larger than the
        // caches, and most look-ups and puts then find their slot free from
        // these few bytes alone.
        struct UseBits {
            uint32_t generation = 0; // the bits count when the map's own
            uint32_t bits = 0;
        };
        bool Used(size_t i) const
        {
            const UseBits& u = m_use[i / 32];
            return u.generation == m_generation && (u.bits >> (i % 32) & 1u);
        }
        void SetUsed(size_t i, bool used);
        // The top bits of the product, which both coordinates reach.
        size_t Home(int x, int y) const
        {
            const uint64_t v = uint64_t(uint32_t(x)) << 32 | uint32_t(y);
            return static_cast<size_t>((v * 0x9E3779B97F4A7C15ull) >> m_shift);
        }
        void Grow();
        std::vector<Slot> m_slots;
        std::vector<UseBits> m_use; // one for every 32 slots
        size_t m_count = 0;
        uint32_t m_generation = 1;
        int m_shift = 64;
    };
    // What is gathered under one look.
    struct Group {
        StrokeLook look;
        // Emptied after each stroke with their room kept, so that a
        // drawing of many pieces and ties does not make its tables anew.
        std::vector<Chain> chains;
        std::vector<Element> elements;
        std::vector<Arc> arcs;
        std::vector<Dropped> dropped;
        EndMap ends; // chain by its current end point
        // The end of the chain extended last, not yet in `ends`: pieces come
        // mostly one after the other along a line, and the next one then
        // goes on from there without a look-up.
        bool hasLastEnd = false;
        CPoint lastEnd{};
        size_t lastChain = 0;
    };

    void Use(const StrokeLook& look);
    // Groups stroked already, emptied, for the batches this thread opens next.
    static std::vector<Group>& SpareGroups();
    // The chain that ends at a or at b, taken off the ends, with the point it
    // goes on to; else a new chain from a toward b.
    Chain& ChainFor(const CPoint& a, const CPoint& b, CPoint& next);
    void Extend(Chain& c);
    void AppendLine(Chain& c, const CPoint& to);
    // An element to the point as the chain's last; arc as Element's.
    void Link(Chain& c, const CPoint& to, int32_t arc);
    void StrokeOnContext(const Group& g);
    static void AddToPath(const Group& g, wxGraphicsPath& path);
    void StrokeOnDC(const Group& g);

    wxDC& m_dc;
    bool m_levelOfDetail;
    double m_pixelsPerUnit = 1;
    double m_tolerance = 0; // logical units a dropped point may lie off its line
    std::vector<Group> m_groups; // in the order their looks came
    Group* m_current = nullptr;
    StrokeBatch* m_outer = nullptr;
    const wxDC* m_outerDC = nullptr;
};

// The batch open on the context, or one of its own that strokes when this
// goes: a drawing routine gathers into the caller's batch when there is one.
class OpenOrOwnBatch {
public:
    explicit OpenOrOwnBatch(wxDC& dc);
    OpenOrOwnBatch(const OpenOrOwnBatch&) = delete;
    OpenOrOwnBatch& operator=(const OpenOrOwnBatch&) = delete;
    StrokeBatch& operator*() const { return *m_batch; }
    StrokeBatch* operator->() const { return m_batch; }

private:
    std::optional<StrokeBatch> m_own;
    StrokeBatch* m_batch = nullptr;
};
