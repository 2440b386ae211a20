// Text too small on the screen to be read: a drawing that asks for the level
// of detail shortcut draws it as a faint bar of its colour over the line,
// the smudge its letters would make, without laying out a single glyph.
#pragma once

#include <optional>

#include <wx/colour.h>

class wxDC;
struct KeptHint;

// A line is unreadable when it is less than this many device pixels high:
// its letters are then under about 3 pixels.
constexpr double kReadableLinePixels = 5.0;

// Text bars stand in for unreadable text on this context while one lives.
class TextBarScope {
public:
    TextBarScope(const wxDC& dc, bool on);
    TextBarScope(const TextBarScope&) = delete;
    TextBarScope& operator=(const TextBarScope&) = delete;
    ~TextBarScope();

private:
    bool m_on;
    const wxDC* m_outer;
};

// True while a scope with the shortcut on lives for the context: small
// shapes may then be drawn with coarser edges too.
bool DrawsWithShortcuts(const wxDC& dc);

// True when a line lineHeight logical units high (0: not known) is drawn
// as a bar on the context.
bool DrawsTextAsBar(const wxDC& dc, double lineHeight);

// The bar of one line whose top-left corner is at (left, top), width and
// lineHeight in logical units, running ccwDegrees counter-clockwise; in the
// colour (the context's text colour when none is given), faint, with the
// pen and brush put back. A caller that draws the same bar again may keep
// a hint to the picture of it (see DrawKeptPicture).
void DrawTextBar(wxDC& dc, double left, double top, double width, double lineHeight,
                 double ccwDegrees = 0, std::optional<wxColour> colour = std::nullopt,
                 KeptHint* hint = nullptr);
