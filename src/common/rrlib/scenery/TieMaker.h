// Draws the ties of track pieces: short bars across the piece, spaced and
// sized by the piece's road style.
#pragma once

class Layout;
class Track;
class wxDC;
struct RoadStyle;

class TieMaker {
public:
    // Set up from the layout's default road style.
    explicit TieMaker(Layout* layout);

    // The ties of one piece in its road style, unless its style hides them.
    void DrawTrackTies(const Track& piece, wxDC& dc) const;

private:
    Layout* m_layout = nullptr;
    double m_defaultSpacing = 24;
    double m_defaultLength = 112;
};
