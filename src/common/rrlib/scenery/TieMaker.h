// Draws the ties of track pieces: short bars across the piece, spaced and
// sized by the piece's road style, cut back at turnouts so that the ties of
// diverging pieces do not cross each other.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "Geometry.h"

class Jxn;
class Layout;
class StrokeBatch;
class Track;
class wxDC;
class wxRegion;
struct RoadStyle;
struct StrokeLook;

// Positive tie length, width and spacing as the style holds them: without
// them a style draws no ties. Ties thinner than a unit are drawn a unit wide.
bool HasTieGeometry(const RoadStyle& style);
// The width of the style's tie pen: the tie width truncated, but at least 1
// for any positive width; 0 when the style has no ties.
int GetTiePenWidth(const RoadStyle& style);

class TieMaker {
public:
    // Set up from the layout's first road style.
    explicit TieMaker(Layout* layout);
    virtual ~TieMaker() = default;

    // Tie values from the style, truncated toward zero.
    void InitFromStyle(const RoadStyle& style);

    // The ties of one piece in its road style, gathered into the context's
    // open stroke batch when there is one; with its level of detail, ties
    // closer than two pixels make one band. clip is the device clip the
    // context holds now (wxDC cannot give it back); null when the context is
    // clipped to a rectangle at most. The clip is put back afterwards.
    // railsOver: the piece's rails are drawn over its ties, and hide a band
    // no wider than the line they merge into at a far zoom.
    void DrawTrackTies(Track& piece, wxDC& dc, const wxRegion* clip = nullptr,
                       bool railsOver = false);
    // One tie across the centre at the angle (degrees), in the piece's tie pen.
    void DrawTie(const CPoint& centre, double angle, wxDC& dc, const Track& piece) const;

    // The distances from the start at which tie centres lie on a piece of
    // that length; a spacing below one unit steps by one.
    std::vector<int> GetTieDistances(int length) const;
    // The triangles (layout units) cut from this piece's ties at one of its
    // end junctions, one per other piece diverging there at 1 to 150 degrees.
    std::vector<std::array<CPoint, 3>> GetJunctionWedges(const Track& piece, int jxnNumber) const;

    int GetTieLength() const { return m_tieLength; }
    int GetTieWidth() const { return m_tieWidth; }
    int GetTieSpacing() const { return m_tieSpacing; }

private:
    // Calls fn with each distance GetTieDistances gives, in order.
    template <class Fn> void ForEachTieDistance(int length, Fn fn) const;
    void DrawTies(const Track& piece, const Jxn& start, const Jxn& end, int length,
                  StrokeBatch& batch, const StrokeLook& look) const;
    // The ties as one stroke along the piece, as dark as they are on average.
    void DrawBand(const Track& piece, StrokeBatch& batch, StrokeLook look) const;
    // In the pen the context holds.
    void DrawTieLine(const CPoint& centre, double angle, wxDC& dc) const;
    std::pair<CPoint, CPoint> TieEnds(const CPoint& centre, double angle) const;

    Layout* m_layout = nullptr;
    int m_tieLength = 112;
    int m_tieWidth = 10;
    int m_tieSpacing = 24;
    COLORREF m_tieColor = 0;
};
