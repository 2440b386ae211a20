#include "scenery/TieMaker.h"

#include <cmath>

#include <wx/dc.h>

#include "foundation/Settings.h"
#include "scenery/GeomUtil.h"
#include "scenery/RoadStyle.h"
#include "track/Layout.h"
#include "track/Track.h"

TieMaker::TieMaker(Layout* layout) : m_layout(layout)
{
    if (layout) {
        const RoadStyle& s = layout->GetTracks().GetRoadStyles().GetStyle(0);
        m_defaultSpacing = s.tspc;
        m_defaultLength = s.tlen;
    }
}

void TieMaker::DrawTrackTies(const Track& piece, wxDC& dc) const
{
    // A style of its own (number above 1) shows or hides the ties; the
    // default styles leave it to the caller's ties option.
    const RoadStyle& style = piece.GetRoadStyle();
    if (piece.StyleForcesOff(SettingNo::ShowTies))
        return;
    const wxPen* pen = piece.GetTiePen();
    if (!pen)
        return;
    const double length = piece.GetLength();
    if (length < 1 || !piece.GetJxnAtEnd(0) || !piece.GetJxnAtEnd(1))
        return;
    // A style without spacing or length takes the layout's default style's;
    // a spacing below one unit would never finish a long piece.
    double spacing = style.tspc > 0 ? style.tspc : m_defaultSpacing;
    const double half = (style.tlen > 0 ? style.tlen : m_defaultLength) / 2.0;
    if (spacing < 1)
        spacing = 1;
    if (half <= 0)
        return;

    wxDCPenChanger changer(dc, *pen);
    for (double d = spacing / 2.0; d < length; d += spacing) {
        const CPoint at = piece.GetPointAt(d);
        const CSize dir = piece.GetDirectionVector(d);
        const double n = std::sqrt(static_cast<double>(dir.cx) * dir.cx + static_cast<double>(dir.cy) * dir.cy);
        if (n < 1e-9)
            continue;
        // Across the piece: the direction turned a quarter.
        const double ux = -dir.cy / n * half;
        const double uy = dir.cx / n * half;
        dc.DrawLine(RoundHalfAway(at.x + ux), RoundHalfAway(at.y + uy), RoundHalfAway(at.x - ux),
                    RoundHalfAway(at.y - uy));
    }
}
