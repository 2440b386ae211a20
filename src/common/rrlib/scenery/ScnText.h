// Text of scenery objects: the font text with its height in layout units
// (",RRU=" and the height; older texts are converted on first use), the
// font made from it, and text laid out on one line or as a word-wrapped
// block, turned with the object. Lengths are logical (layout) units of the
// context drawn on; text is UTF-8.
#pragma once

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <wx/colour.h>
#include <wx/font.h>

#include "CString.h"
#include "Geometry.h"
#include "foundation/FontText.h"
#include "scenery/KeptHint.h"

class wxDC;
struct ScnKeptLine;

// --- the font text

// The text holds "RRU=" in any case.
bool HasLayoutUnitHeight(const CString& fontText);
// The text height in layout units: the number after "RRU=" (0 when it does
// not read). An older text without it has its height field (tenths of a
// point) taken at 1200 / 720 units per tenth, rounded, and gains
// ",RRU=" with that height, so it is converted once.
int TakeLayoutUnitHeight(CString& fontText);

// How a scenery text's font is made.
struct ScnFontOptions {
    double degrees = 0;   // the object's total turn, clockwise on the screen
    bool turn = true;     // the text turns with the object
    bool preview = false; // a point-size font of a list preview, size in points
};

// A font made for one object's text. `height` is the asked height in
// logical units of the context it was made for; `escapement` the turn in
// tenths of a degree counter-clockwise, as a LOGFONT keeps it.
struct ScnTextFont {
    wxFont font;
    LOGFONT logFont;
    int escapement = 0;
    // What it was made from: the font text (as rewritten), whether it is a
    // preview font, and for a preview font the context's scale.
    CString fontText;
    bool preview = false;
    double pixelsPerUnit = 1;

    // The last block laid out in this font, kept while its text and width
    // stay the same: measuring every word again on every draw is slow.
    CString blockText;
    int blockWidth = 0;
    std::vector<CString> blockLines;

    // Widths of texts and the line height measured in this font, kept while
    // the context's scale stays what they were measured at: measuring is
    // most of what drawing a text costs.
    mutable double measuredScaleX = 0;
    mutable double measuredScaleY = 0;
    mutable int lineHeight = -1;
    mutable std::map<CString, int> widths;
    // Lines laid out in this font for the context's scale, drawn again
    // without shaping their glyphs anew; forgotten with the measures.
    mutable std::map<CString, std::shared_ptr<ScnKeptLine>> layouts;
    // Where the kept pictures of the bars of the last text drawn in this
    // font were found, line by line.
    mutable std::vector<KeptHint> barHints;
    KeptHint* BarHint(size_t line) const
    {
        if (barHints.size() <= line)
            barHints.resize(line + 1);
        return &barHints[line];
    }

    // Made from this font text with these options for a context of this
    // scale; a layout-unit font fits every scale.
    bool Fits(const wxDC& dc, const CString& text, const ScnFontOptions& options) const;

    // Degrees counter-clockwise, as wxDC::DrawRotatedText takes them.
    double CounterClockwiseDegrees() const { return escapement / 10.0; }
    bool IsTurned() const { return escapement != 0; }
    // The height the font text asks for, in logical units; 0 for a preview,
    // whose size is in points on the device.
    double NominalLineHeight() const { return preview ? 0 : std::abs(logFont.lfHeight); }
};

// The width of texts and the line height in the font on the context,
// through the font's remembered measures; the font need not be the one the
// context holds.
std::function<int(const CString&)> FontTextMeasure(const wxDC& dc, const ScnTextFont& font);
int FontLineHeight(const wxDC& dc, const ScnTextFont& font);
// The width of a line about to be drawn in the font, as FontTextMeasure
// gives it, measured on the line laid out for the drawing where it can be.
int MeasureDrawnLine(const wxDC& dc, const ScnTextFont& font, const CString& text);

// The font of the font text for the context; an older font text is
// rewritten with its layout-unit height (not in a preview). Null when no
// font can be made.
std::unique_ptr<ScnTextFont> MakeScnTextFont(const wxDC& dc, CString& fontText,
                                             const ScnFontOptions& options);

// --- the object's text

enum class ScnTextForm {
    OneLine, // drawn as it stands, on one line
    Block,   // backslash-n breaks lines; words wrap at the width
    Preview, // line breaks and backslash-n removed, one line
};

// The text as it is drawn in the form.
CString PrepareScnText(const CString& text, ScnTextForm form);

// --- layout

// Width of a piece of text in logical units.
using TextMeasure = std::function<int(const CString&)>;
// The measure of the context's current font.
TextMeasure DcTextMeasure(const wxDC& dc);

// The lines of a block: the text broken at its line feeds, and each
// paragraph broken between words so that its lines fit the width (a word
// wider than the width keeps a line of its own, uncut). A width of 0 or
// less breaks only at line feeds. Blanks at a break are dropped.
std::vector<CString> WrapTextLines(const CString& text, int width, const TextMeasure& measure);

// The size of the lines: the widest line and the line count times the
// line height.
CSize MeasureTextLines(const std::vector<CString>& lines, int lineHeight,
                       const TextMeasure& measure);

// Horizontal alignment of a scenery text: 0 left, 1 centre, 2 right;
// another value aligns a block to the left.
enum class ScnTextAlign : int { Left = 0, Centre = 1, Right = 2 };
ScnTextAlign ScnTextAlignOf(int align);

// The left end of a line of the width in a box from left to right.
int AlignedLineLeft(const CRect& box, int lineWidth, ScnTextAlign align);

// A line of text whose top-centre is the point, turned by the font's
// escapement about that point, in the colour (the context's text colour
// when none is given); a width below 0 is measured. The font need not be
// the context's: selecting a font in the context costs more than most texts.
void DrawTextTopCentre(wxDC& dc, const CString& text, const CPoint& topCentre,
                       const ScnTextFont& font, int width = -1,
                       std::optional<wxColour> colour = std::nullopt);
// The lines in the box, one line height apart from its top, each aligned
// in it; with a turned font the whole block turns about the pivot.
void DrawTextBlock(wxDC& dc, const std::vector<CString>& lines, const CRect& box, int lineHeight,
                   ScnTextAlign align, const ScnTextFont& font, const CPoint& pivot,
                   std::optional<wxColour> colour = std::nullopt);
