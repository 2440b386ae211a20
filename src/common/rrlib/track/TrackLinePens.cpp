#include "track/TrackLinePens.h"

#include <wx/dc.h>
#include <wx/graphics.h>

namespace {

thread_local TrackLinePens* t_openTrackLinePens = nullptr;
thread_local const wxDC* t_openTrackLinePensDC = nullptr;

} // namespace

TrackLinePens::TrackLinePens(wxDC& dc) : m_dc(dc), m_saved(dc.GetPen()), m_outer(t_openTrackLinePens)
{
    t_openTrackLinePens = this;
    t_openTrackLinePensDC = &dc;
}

TrackLinePens::~TrackLinePens()
{
    Flush();
    if (m_changed)
        m_dc.SetPen(m_saved);
    t_openTrackLinePens = m_outer;
    t_openTrackLinePensDC = m_outer ? &m_outer->m_dc : nullptr;
}

TrackLinePens* TrackLinePens::Open(const wxDC& dc)
{
    return t_openTrackLinePensDC == &dc ? t_openTrackLinePens : nullptr;
}

void TrackLinePens::Use(const wxPen& pen)
{
    // Setting a pen on a graphics context makes a new one of its own each
    // time; the context's pen is asked, since a piece may set one itself.
    if (m_dc.GetPen() == pen)
        return;
    Flush();
    m_dc.SetPen(pen);
    m_changed = true;
}

void TrackLinePens::AddLine(const wxPen& pen, const CPoint& a, const CPoint& b)
{
    Use(pen);
    // Only an opaque solid pen looks the same where its lines overlap.
    const bool gathered = m_dc.GetGraphicsContext() && m_dc.GetLogicalFunction() == wxCOPY &&
                          pen.GetStyle() == wxPENSTYLE_SOLID && pen.GetColour().Alpha() == wxALPHA_OPAQUE;
    if (!gathered) {
        Flush();
        m_dc.DrawLine(a.x, a.y, b.x, b.y);
        return;
    }
    // Strokes of a few dozen lines: one of thousands makes the stroker
    // build and free a polygon too large to stay in the cache.
    constexpr size_t kLinesPerStroke = 32;
    if (m_begins.size() >= kLinesPerStroke)
        Flush();
    m_begins.emplace_back(a.x, a.y);
    m_ends.emplace_back(b.x, b.y);
    m_dc.CalcBoundingBox(a.x, a.y);
    m_dc.CalcBoundingBox(b.x, b.y);
}

void TrackLinePens::Flush()
{
    if (m_begins.empty())
        return;
    if (wxGraphicsContext* gc = m_dc.GetGraphicsContext())
        gc->StrokeLines(m_begins.size(), m_begins.data(), m_ends.data());
    m_begins.clear();
    m_ends.clear();
}
