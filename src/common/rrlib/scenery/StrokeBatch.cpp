#include "scenery/StrokeBatch.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "scenery/DrawSurface.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"

namespace {

// Each thread draws into its own contexts: the open batches form one stack per thread.
thread_local StrokeBatch* t_open = nullptr;
thread_local const wxDC* t_openDC = nullptr;

// Dropped points stay within a quarter pixel of the line drawn instead.
constexpr double kTolerancePixels = 0.25;
// Below this many pixels to a layout unit a view is a far one.
constexpr double kCoarseStrokePixelsPerUnit = 0.1;

wxColour LookColour(const StrokeLook& look)
{
    const wxColour c = ToWxColour(look.colour);
    return wxColour(c.Red(), c.Green(), c.Blue(), look.alpha);
}

// Whether points lie within a distance of the line through a and b (of a
// when they meet). The line's length is taken once for all the points a
// long straight run has dropped.
class NearLine {
public:
    NearLine(const CPoint& a, const CPoint& b, double tolerance)
        : m_a(a), m_dx(b.x - a.x), m_dy(b.y - a.y), m_tolerance(tolerance)
    {
        const double len = std::hypot(m_dx, m_dy);
        m_degenerate = len < 1e-9;
        m_limit = tolerance * len;
    }
    bool Holds(const CPoint& p) const
    {
        if (m_degenerate)
            return std::hypot(p.x - m_a.x, p.y - m_a.y) <= m_tolerance;
        return std::abs((p.x - m_a.x) * m_dy - (p.y - m_a.y) * m_dx) <= m_limit;
    }

private:
    CPoint m_a;
    double m_dx, m_dy, m_tolerance, m_limit = 0;
    bool m_degenerate = false;
};

} // namespace

StrokeBatch::StrokeBatch(wxDC& dc, bool levelOfDetail)
    : m_dc(dc), m_levelOfDetail(levelOfDetail), m_outer(t_open)
{
    m_pixelsPerUnit = DevicePixelsPerUnit(dc);
    m_tolerance = m_pixelsPerUnit > 0 ? kTolerancePixels / m_pixelsPerUnit : 0;
    m_outerDC = t_openDC;
    t_open = this;
    t_openDC = &dc;
}

StrokeBatch::~StrokeBatch()
{
    Flush();
    t_open = m_outer;
    t_openDC = m_outerDC;
}

StrokeBatch* StrokeBatch::Open(const wxDC& dc)
{
    return t_openDC == &dc ? t_open : nullptr;
}

namespace {

// Strokes of these two looks cover the same pixels with the same shades
// whichever is laid first.
bool OrderFree(const StrokeLook& a, const StrokeLook& b)
{
    return a.colour == b.colour && a.alpha == 255 && b.alpha == 255 && !a.picture && !b.picture;
}

} // namespace

bool StrokeBatch::EndMap::Take(int x, int y, size_t& chain)
{
    if (m_count == 0)
        return false;
    const size_t mask = m_slots.size() - 1;
    size_t i = Home(x, y);
    while (Used(i) && !(m_slots[i].x == x && m_slots[i].y == y))
        i = (i + 1) & mask;
    if (!Used(i))
        return false;
    chain = m_slots[i].chain;
    // Later slots of the run whose home lies at or before the gap move back
    // into it, so that no look-up stops short of them.
    size_t gap = i;
    for (size_t j = (i + 1) & mask; Used(j); j = (j + 1) & mask) {
        const size_t home = Home(m_slots[j].x, m_slots[j].y);
        if (((j - home) & mask) >= ((j - gap) & mask)) {
            m_slots[gap] = m_slots[j];
            gap = j;
        }
    }
    SetUsed(gap, false);
    --m_count;
    return true;
}

void StrokeBatch::EndMap::Put(int x, int y, size_t chain)
{
    if ((m_count + 1) * 2 > m_slots.size())
        Grow();
    const size_t mask = m_slots.size() - 1;
    size_t i = Home(x, y);
    for (; Used(i); i = (i + 1) & mask)
        if (m_slots[i].x == x && m_slots[i].y == y) {
            m_slots[i].chain = static_cast<uint32_t>(chain);
            return;
        }
    m_slots[i] = Slot{x, y, static_cast<uint32_t>(chain)};
    SetUsed(i, true);
    ++m_count;
}

void StrokeBatch::EndMap::SetUsed(size_t i, bool used)
{
    UseBits& u = m_use[i / 32];
    if (u.generation != m_generation)
        u = UseBits{m_generation, 0};
    if (used)
        u.bits |= 1u << (i % 32);
    else
        u.bits &= ~(1u << (i % 32));
}

void StrokeBatch::EndMap::Clear()
{
    if (m_count == 0)
        return;
    m_count = 0;
    // A slot is in use while its bits have the map's generation: a new one
    // empties them all at once.
    if (++m_generation != 0)
        return;
    for (UseBits& u : m_use)
        u = UseBits{};
    m_generation = 1;
}

void StrokeBatch::EndMap::Grow()
{
    std::vector<Slot> old = std::move(m_slots);
    std::vector<UseBits> oldUse = std::move(m_use);
    const uint32_t oldGeneration = m_generation;
    m_slots.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    m_use.assign(m_slots.size() / 32, UseBits{});
    m_generation = 1;
    m_shift = 64;
    for (size_t n = m_slots.size(); n > 1; n >>= 1)
        --m_shift;
    m_count = 0;
    for (size_t i = 0; i < old.size(); ++i) {
        const UseBits& u = oldUse[i / 32];
        if (u.generation == oldGeneration && (u.bits >> (i % 32) & 1u))
            Put(old[i].x, old[i].y, old[i].chain);
    }
}

void StrokeBatch::Use(const StrokeLook& look)
{
    if (m_current && m_current->look == look)
        return;
    for (Group& g : m_groups)
        if (g.look == look) {
            m_current = &g;
            return;
        }
    if (!m_groups.empty() && !OrderFree(m_groups.front().look, look))
        Flush();
    std::vector<Group>& spare = SpareGroups();
    if (spare.empty()) {
        m_current = &m_groups.emplace_back();
    } else {
        // The room a look had in the last drawing fits it best: the ties'
        // room handed to a roadbed and the roadbed's to the ties would have
        // the ties' tables made anew at every drawing.
        for (Group& g : spare)
            if (g.look == look) {
                std::swap(g, spare.back());
                break;
            }
        m_current = &m_groups.emplace_back(std::move(spare.back()));
        spare.pop_back();
    }
    m_current->look = look;
}

std::vector<StrokeBatch::Group>& StrokeBatch::SpareGroups()
{
    thread_local std::vector<Group> spare;
    return spare;
}

StrokeBatch::Chain& StrokeBatch::ChainFor(const CPoint& a, const CPoint& b, CPoint& next)
{
    Group& g = *m_current;
    if (g.hasLastEnd) {
        g.hasLastEnd = false;
        // Where the last chain ends, `ends` would give that chain for a.
        if (a == g.lastEnd) {
            next = b;
            return g.chains[g.lastChain];
        }
        g.ends.Put(g.lastEnd.x, g.lastEnd.y, g.lastChain);
    }
    for (const auto& [from, to] : {std::pair(a, b), std::pair(b, a)}) {
        size_t i = 0;
        if (g.ends.Take(from.x, from.y, i)) {
            next = to;
            return g.chains[i];
        }
    }
    Chain& c = g.chains.emplace_back();
    c.start = a;
    next = b;
    return c;
}

void StrokeBatch::Extend(Chain& c)
{
    Group& g = *m_current;
    const CPoint& end = c.last == kNone ? c.start : g.elements[c.last].to;
    const size_t i = static_cast<size_t>(&c - g.chains.data());
    if (g.hasLastEnd)
        g.ends.Put(g.lastEnd.x, g.lastEnd.y, g.lastChain);
    g.hasLastEnd = true;
    g.lastEnd = end;
    g.lastChain = i;
}

void StrokeBatch::Link(Chain& c, const CPoint& to, int32_t arc)
{
    std::vector<Element>& els = m_current->elements;
    const auto at = static_cast<uint32_t>(els.size());
    if (c.last == kNone) {
        c.first = at;
        c.lastFrom = c.start;
    } else {
        els[c.last].next = at;
        c.lastFrom = els[c.last].to;
    }
    c.last = at;
    els.push_back(Element{to, kNone, arc});
}

void StrokeBatch::AppendLine(Chain& c, const CPoint& to)
{
    if (c.last != kNone && m_current->elements[c.last].arc < 0) {
        Element& last = m_current->elements[c.last];
        // The corner at the last end goes when it and every point dropped
        // before it lie on the line from the corner before on to the new end.
        const CPoint& from = c.lastFrom;
        const CPoint& corner = last.to;
        const double ax = corner.x - from.x, ay = corner.y - from.y;
        const double bx = to.x - corner.x, by = to.y - corner.y;
        bool straight = ax * bx + ay * by > 0;
        // A new end exactly in line leaves the line where it was: the points
        // dropped exactly on it need no look (a long straight run would
        // otherwise look at all of them for every piece).
        const bool exact = straight && ax * by - ay * bx == 0;
        if (straight && !(exact && c.droppedOnLine)) {
            const NearLine line(from, to, m_tolerance);
            straight = line.Holds(corner);
            const std::vector<Dropped>& dropped = m_current->dropped;
            for (uint32_t i = c.dropped; straight && i != kNone; i = dropped[i].next)
                straight = line.Holds(dropped[i].at);
        }
        if (straight) {
            std::vector<Dropped>& dropped = m_current->dropped;
            dropped.push_back(Dropped{corner, c.dropped});
            c.dropped = static_cast<uint32_t>(dropped.size() - 1);
            c.droppedOnLine = c.droppedOnLine && exact;
            last.to = to;
            return;
        }
    }
    c.dropped = kNone;
    c.droppedOnLine = true;
    Link(c, to, -1);
}

void StrokeBatch::AddLine(const StrokeLook& look, const CPoint& a, const CPoint& b)
{
    Use(look);
    CPoint next;
    Chain& c = ChainFor(a, b, next);
    AppendLine(c, next);
    Extend(c);
}

void StrokeBatch::AddArc(const StrokeLook& look, const CRect& square, const CPoint& from,
                         const CPoint& to)
{
    const PlainArc arc = GetPlainArc(square, from, to);
    if (!arc.ok)
        return;
    if (arc.line) {
        AddLine(look, arc.start, arc.end);
        return;
    }
    Use(look);
    // The circle and angles the context's own arc drawing takes from the
    // rounded ends and centre: the radius cut to whole units.
    const CPoint& o = arc.centre;
    Arc a;
    a.xc = o.x;
    a.yc = o.y;
    a.radius = static_cast<int>(std::hypot(arc.start.x - o.x, arc.start.y - o.y));
    if (arc.start == arc.end) {
        a.a0 = 0;
        a.a1 = -kTwoPi;
    } else {
        a.a0 = std::atan2(double(arc.start.y - o.y), double(arc.start.x - o.x));
        a.a1 = std::atan2(double(arc.end.y - o.y), double(arc.end.x - o.x));
    }
    CPoint next;
    Chain& c = ChainFor(from, to, next);
    if (next == from) { // reached from its far end: run it backwards
        std::swap(a.a0, a.a1);
        a.clockwise = true;
    }
    std::vector<Arc>& arcs = m_current->arcs;
    arcs.push_back(a);
    c.dropped = kNone;
    c.droppedOnLine = true;
    Link(c, next, static_cast<int32_t>(arcs.size() - 1));
    Extend(c);
}

void StrokeBatch::Flush()
{
    const bool onContext = m_dc.GetGraphicsContext() != nullptr;
    for (const Group& g : m_groups) {
        if (g.chains.empty())
            continue;
        if (onContext)
            StrokeOnContext(g);
        else
            StrokeOnDC(g);
    }
    std::vector<Group>& spare = SpareGroups();
    // A few looks are open at a time; more room than that is not kept.
    constexpr size_t kSpareGroups = 16;
    // Nor the room of a drawing far larger than a screen's.
    constexpr size_t kSpareChains = size_t(1) << 16;
    for (Group& g : m_groups) {
        if (spare.size() >= kSpareGroups)
            break;
        if (std::max({g.chains.capacity(), g.elements.capacity(), g.dropped.capacity()}) >
            kSpareChains)
            continue;
        g.chains.clear();
        g.elements.clear();
        g.arcs.clear();
        g.dropped.clear();
        g.ends.Clear();
        g.hasLastEnd = false;
        spare.push_back(std::move(g));
    }
    m_groups.clear();
    m_current = nullptr;
}

void StrokeBatch::StrokeOnContext(const Group& g)
{
    const StrokeLook& look = g.look;
    wxGraphicsContext* gc = m_dc.GetGraphicsContext();
    wxGraphicsPenInfo info(LookColour(look), look.width);
    info.Cap(look.flatCaps ? wxCAP_BUTT : wxCAP_ROUND).Join(wxJOIN_ROUND);
    if (look.picture)
        info.Stipple(*look.picture);
    gc->SetPen(gc->CreatePen(info));
    auto* cr = static_cast<cairo_t*>(gc->GetNativeContext());
    // In a far view the edges of a stroke are shaded in fewer steps and its
    // curves flattened to a quarter pixel, as small shapes are: a shade at
    // an edge pixel, for a few per cent of the view.
    const bool coarse = cr && m_levelOfDetail && m_pixelsPerUnit < kCoarseStrokePixelsPerUnit &&
                        cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE;
    if (coarse) {
        cairo_save(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
        cairo_set_tolerance(cr, DrawSurface::kCoarseTolerancePixels);
    }
    wxGraphicsPath path = gc->CreatePath();
    // Lines go straight onto the context's own path, which the stroke of an
    // empty path then strokes with the pen as it would the path's copy: a
    // path of its own would be made, copied out and laid on again. Arcs
    // stay on the path, which flattens them at its own scale; so does a
    // path the pen shifts by half a pixel.
    if (cr && g.arcs.empty() && !gc->ShouldOffset()) {
        for (const Chain& c : g.chains) {
            cairo_move_to(cr, c.start.x, c.start.y);
            for (uint32_t i = c.first; i != kNone; i = g.elements[i].next)
                cairo_line_to(cr, g.elements[i].to.x, g.elements[i].to.y);
        }
    } else {
        AddToPath(g, path);
    }
    gc->StrokePath(path);
    if (coarse)
        cairo_restore(cr);
    gc->SetPen(m_dc.GetPen()); // the dc's own pen for whatever it draws next
}

void StrokeBatch::AddToPath(const Group& g, wxGraphicsPath& path)
{
    for (const Chain& c : g.chains) {
        path.MoveToPoint(c.start.x, c.start.y);
        for (uint32_t i = c.first; i != kNone; i = g.elements[i].next) {
            const Element& e = g.elements[i];
            if (e.arc < 0) {
                path.AddLineToPoint(e.to.x, e.to.y);
                continue;
            }
            const Arc& a = g.arcs[static_cast<size_t>(e.arc)];
            // Counter-clockwise on the screen is the negative direction of
            // the y-down context; a lone arc starts its own figure.
            if (i == c.first)
                path.MoveToPoint(a.xc + a.radius * std::cos(a.a0),
                                 a.yc + a.radius * std::sin(a.a0));
            path.AddArc(a.xc, a.yc, a.radius, a.a0, a.a1, a.clockwise);
        }
    }
}

void StrokeBatch::StrokeOnDC(const Group& g)
{
    const StrokeLook& look = g.look;
    wxPen pen(LookColour(look), std::max(1, static_cast<int>(look.width)), wxPENSTYLE_SOLID);
    pen.SetCap(look.flatCaps ? wxCAP_BUTT : wxCAP_ROUND);
    wxDCPenChanger changer(m_dc, pen);
    wxDCBrushChanger brush(m_dc, *wxTRANSPARENT_BRUSH);
    std::vector<wxPoint> run;
    auto flushRun = [&] {
        if (run.size() > 1)
            m_dc.DrawLines(static_cast<int>(run.size()), run.data());
        run.clear();
    };
    for (const Chain& c : g.chains) {
        run.assign(1, wxPoint(c.start.x, c.start.y));
        for (uint32_t i = c.first; i != kNone; i = g.elements[i].next) {
            const Element& e = g.elements[i];
            if (e.arc < 0) {
                run.emplace_back(e.to.x, e.to.y);
                continue;
            }
            flushRun();
            const Arc& a = g.arcs[static_cast<size_t>(e.arc)];
            const double from = a.clockwise ? a.a1 : a.a0, to = a.clockwise ? a.a0 : a.a1;
            m_dc.DrawArc(RoundHalfAway(a.xc + a.radius * std::cos(from)),
                         RoundHalfAway(a.yc + a.radius * std::sin(from)),
                         RoundHalfAway(a.xc + a.radius * std::cos(to)),
                         RoundHalfAway(a.yc + a.radius * std::sin(to)), RoundHalfAway(a.xc),
                         RoundHalfAway(a.yc));
            run.assign(1, wxPoint(e.to.x, e.to.y));
        }
        flushRun();
    }
}

OpenOrOwnBatch::OpenOrOwnBatch(wxDC& dc) : m_batch(StrokeBatch::Open(dc))
{
    if (!m_batch)
        m_batch = &m_own.emplace(dc);
}
