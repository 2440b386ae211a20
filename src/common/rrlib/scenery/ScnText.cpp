#include "scenery/ScnText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include "foundation/FontConvert.h"
#include "foundation/StringHelpers.h"
#include "scenery/DrawSurface.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"
#include "scenery/TextBar.h"

namespace {

constexpr const char* kRruKey = "RRU=";
// Tenths of a point of an older font text per layout unit: 720 : 1200.
constexpr double kUnitsPerTenth = 1200.0 / 720.0;
// The size at which a face's cell height is measured once.
constexpr double kProbePoints = 100.0;

wxString ToWx(const CString& s)
{
    return wxString::FromUTF8(s.c_str(), s.GetLength());
}

// Cell height (ascent + descent) in pixels of an unscaled context per point
// of the font, measured once per face, weight and slant. Text on a scaled
// context scales with it, so a font of h / ratio points is h logical units
// high at every zoom; measuring at the zoom itself would round to pixels.
double CellHeightPerPoint(const wxFont& font)
{
    static std::map<std::string, double> measured;
    const std::string key = std::string(font.GetFaceName().utf8_str()) + "|" +
                            std::to_string(font.GetNumericWeight()) + "|" +
                            std::to_string(static_cast<int>(font.GetStyle()));
    if (auto it = measured.find(key); it != measured.end())
        return it->second;
    wxFont probe(font);
    probe.SetFractionalPointSize(kProbePoints);
    wxBitmap bmp(4, 4, 24);
    wxMemoryDC dc(bmp);
    dc.SetFont(probe);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent("Xg", &w, &h);
    // 96 pixels per inch when nothing could be measured.
    const double ratio = h > 0 ? h / kProbePoints : 96.0 / 72.0 * 1.15;
    measured[key] = ratio;
    return ratio;
}

// Tenths of a degree counter-clockwise.
int EscapementOf(const ScnFontOptions& o)
{
    return o.turn && o.degrees != 0 ? RoundHalfAway(-10.0 * o.degrees) : 0;
}

double PixelsPerUnitOf(const wxDC& dc)
{
    double ux = 1, uy = 1, lx = 1, ly = 1;
    dc.GetUserScale(&ux, &uy);
    dc.GetLogicalScale(&lx, &ly);
    return ux * lx;
}

// Where a text starts so that its top-centre is at the point.
void TopLeftOfCentred(double width, double ccwDegrees, double& x, double& y)
{
    const double a = ccwDegrees * M_PI / 180.0;
    // Counter-clockwise on a screen whose y grows downwards.
    x -= width / 2 * std::cos(a);
    y += width / 2 * std::sin(a);
}

} // namespace

// --- the font text

bool HasLayoutUnitHeight(const CString& fontText)
{
    return StrContains(fontText, kRruKey, true);
}

int TakeLayoutUnitHeight(CString& fontText)
{
    CString upper = fontText;
    upper.MakeUpper();
    const int at = upper.Find(kRruKey);
    if (at >= 0)
        return StrToInt(fontText.Mid(at + 4));
    LOGFONT lf;
    COLORREF colour = 0;
    ParseFontSpec(fontText, lf, colour);
    const int height = RoundHalfAway(std::abs(static_cast<double>(lf.lfHeight)) * kUnitsPerTenth);
    CString converted;
    converted.Format("%s,RRU=%d", fontText.c_str(), height);
    fontText = converted;
    return height;
}

std::unique_ptr<ScnTextFont> MakeScnTextFont(const wxDC& dc, CString& fontText,
                                             const ScnFontOptions& options)
{
    auto made = std::make_unique<ScnTextFont>();
    COLORREF colour = 0;
    ParseFontSpec(fontText, made->logFont, colour);
    LOGFONT& lf = made->logFont;
    made->escapement = EscapementOf(options);
    lf.lfEscapement = lf.lfOrientation = made->escapement;

    if (options.preview) {
        made->font = PointFontFor(dc, lf);
    } else {
        lf.lfHeight = TakeLayoutUnitHeight(fontText);
        // MakeWxFont reads the height as tenths of a point: the size is set below.
        LOGFONT shape = lf;
        shape.lfHeight = 0;
        made->font = MakeWxFont(shape);
        if (made->font.IsOk() && lf.lfHeight != 0) {
            const double points = std::abs(lf.lfHeight) / CellHeightPerPoint(made->font);
            made->font.SetFractionalPointSize(std::max(points, 0.1));
        }
    }
    if (!made->font.IsOk())
        return nullptr;
    made->fontText = fontText;
    made->preview = options.preview;
    made->pixelsPerUnit = PixelsPerUnitOf(dc);
    return made;
}

bool ScnTextFont::Fits(const wxDC& dc, const CString& text, const ScnFontOptions& options) const
{
    return text == fontText && options.preview == preview && EscapementOf(options) == escapement &&
           (!preview || std::abs(PixelsPerUnitOf(dc) - pixelsPerUnit) < 1e-9);
}

// --- the object's text

CString PrepareScnText(const CString& text, ScnTextForm form)
{
    CString t = text;
    switch (form) {
    case ScnTextForm::Preview:
        t.Remove('\n');
        t.Remove('\r');
        t.Replace("\\n", "");
        break;
    case ScnTextForm::Block: t.Replace("\\n", "\n"); break;
    case ScnTextForm::OneLine: break;
    }
    return t;
}

// --- layout

namespace {

// Measures taken at another scale of the context are forgotten.
void KeepMeasuresForScale(const wxDC& dc, const ScnTextFont& font)
{
    double sx = 0, sy = 0;
    dc.GetUserScale(&sx, &sy);
    if (sx == font.measuredScaleX && sy == font.measuredScaleY)
        return;
    font.measuredScaleX = sx;
    font.measuredScaleY = sy;
    font.lineHeight = -1;
    font.widths.clear();
    font.layouts.clear();
}

// Enough for the texts of one object; a text that changes all the time
// (a clock) never grows the memo beyond it.
constexpr size_t kMaxRememberedWidths = 64;

} // namespace

std::function<int(const CString&)> FontTextMeasure(const wxDC& dc, const ScnTextFont& font)
{
    KeepMeasuresForScale(dc, font);
    return [&dc, &font](const CString& s) {
        if (auto it = font.widths.find(s); it != font.widths.end())
            return it->second;
        wxCoord w = 0, h = 0;
        if (!s.IsEmpty())
            dc.GetTextExtent(ToWx(s), &w, &h, nullptr, nullptr, &font.font);
        if (font.widths.size() >= kMaxRememberedWidths)
            font.widths.clear();
        font.widths.emplace(s, w);
        return w;
    };
}

namespace {

// What a text laid out on the context's own graphics depends on besides
// the text and font: the turn and scale of the context and the font
// options it lays out with.
struct ContextLook {
    double linear[4] = {0, 0, 0, 0};
    unsigned long optionsHash = 0;
    bool operator==(const ContextLook&) const = default;
};

std::optional<ContextLook> LookOf(const wxDC& dc)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!cr)
        return std::nullopt;
    ContextLook look;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    look.linear[0] = m.xx;
    look.linear[1] = m.yx;
    look.linear[2] = m.xy;
    look.linear[3] = m.yy;
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), options);
    cairo_font_options_t* own = cairo_font_options_create();
    cairo_get_font_options(cr, own);
    cairo_font_options_merge(options, own);
    look.optionsHash = cairo_font_options_hash(options);
    cairo_font_options_destroy(own);
    cairo_font_options_destroy(options);
    return look;
}

// The cell height of a font on contexts of one look, shared by every object
// in that font: each would otherwise lay out a line of its own to measure
// it at every new zoom.
struct MeasuredCell {
    std::shared_ptr<PangoFontDescription> font;
    ContextLook look;
    int height = 0;
};

} // namespace

int FontLineHeight(const wxDC& dc, const ScnTextFont& font)
{
    KeepMeasuresForScale(dc, font);
    if (font.lineHeight >= 0)
        return font.lineHeight;
    const wxNativeFontInfo* info = font.font.GetNativeFontInfo();
    const std::optional<ContextLook> look = LookOf(dc);
    // Each thread measures on its own contexts.
    thread_local std::unordered_map<unsigned, std::vector<MeasuredCell>> cells;
    std::vector<MeasuredCell>* kin = nullptr;
    if (info && info->description && look) {
        kin = &cells[pango_font_description_hash(info->description)];
        for (const MeasuredCell& c : *kin)
            if (c.look == *look && pango_font_description_equal(c.font.get(), info->description))
                return font.lineHeight = c.height;
    }
    // The height of a line's cell, as the context's character height
    // gives it for its own font.
    wxCoord w = 0, h = 0;
    dc.GetTextExtent("g", &w, &h, nullptr, nullptr, &font.font);
    font.lineHeight = h;
    if (kin) {
        // A few zooms a font: the oldest go first.
        constexpr size_t kMaxLooks = 16;
        if (kin->size() >= kMaxLooks)
            kin->erase(kin->begin());
        kin->push_back({std::shared_ptr<PangoFontDescription>(
                            pango_font_description_copy(info->description), pango_font_description_free),
                        *look, h});
    }
    return font.lineHeight;
}

TextMeasure DcTextMeasure(const wxDC& dc)
{
    return [&dc](const CString& s) {
        if (s.IsEmpty())
            return 0;
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(ToWx(s), &w, &h);
        return static_cast<int>(w);
    };
}

std::vector<CString> WrapTextLines(const CString& text, int width, const TextMeasure& measure)
{
    std::vector<CString> lines;
    const std::string& all = text.str();
    size_t start = 0;
    while (true) {
        const size_t end = all.find('\n', start);
        const bool last = end == std::string::npos;
        std::string para = all.substr(start, last ? std::string::npos : end - start);
        if (!para.empty() && para.back() == '\r')
            para.pop_back();
        if (width <= 0) {
            lines.emplace_back(para);
        } else {
            std::vector<std::string> words;
            for (size_t i = 0; i < para.size();) {
                const size_t sp = std::min(para.find(' ', i), para.size());
                if (sp > i)
                    words.push_back(para.substr(i, sp - i));
                i = sp + 1;
            }
            // Greedy: each word joins the line while the line still fits.
            std::string line = words.empty() ? std::string() : words.front();
            for (size_t k = 1; k < words.size(); ++k) {
                std::string joined = line + " " + words[k];
                if (measure(CString(joined)) <= width) {
                    line = std::move(joined);
                } else {
                    lines.emplace_back(line);
                    line = words[k];
                }
            }
            lines.emplace_back(line);
        }
        if (last)
            break;
        start = end + 1;
    }
    return lines;
}

CSize MeasureTextLines(const std::vector<CString>& lines, int lineHeight,
                       const TextMeasure& measure)
{
    int w = 0;
    for (const CString& l : lines)
        w = std::max(w, measure(l));
    return CSize(w, lineHeight * static_cast<int>(lines.size()));
}

ScnTextAlign ScnTextAlignOf(int align)
{
    switch (align) {
    case 1: return ScnTextAlign::Centre;
    case 2: return ScnTextAlign::Right;
    default: return ScnTextAlign::Left;
    }
}

int AlignedLineLeft(const CRect& box, int lineWidth, ScnTextAlign align)
{
    switch (align) {
    case ScnTextAlign::Centre: return box.left + (box.Width() - lineWidth) / 2;
    case ScnTextAlign::Right: return box.right - lineWidth;
    case ScnTextAlign::Left: break;
    }
    return box.left;
}

// A line laid out in a font, with the transform and font options of the
// context it was last made ready for.
struct ScnKeptLine {
    std::shared_ptr<PangoLayout> layout;
    double linear[4] = {0, 0, 0, 0};
    unsigned long optionsHash = 0;

    // The glyphs of the layout with their places, in runs of one font,
    // taken from it once: going through the layout's runs on every drawing
    // costs about as much as drawing the glyphs. Only a plain line is taken
    // (no underline, no glyph missing from its font); another is shown
    // through the layout.
    struct GlyphRun {
        std::shared_ptr<cairo_scaled_font_t> font;
        std::vector<cairo_glyph_t> glyphs;
    };
    std::vector<GlyphRun> runs;
    enum class Glyphs { NotTaken, Taken, ThroughLayout } glyphs = Glyphs::NotTaken;
    // Taken glyphs shaded in grey only, and the box their ink and line
    // cover: a small line is then kept as a picture (a shade per colour
    // channel would not survive being laid over the drawing).
    bool greyShades = false;
    double box[4] = {0, 0, 0, 0};
    KeptHint hint; // where its picture was found last

    void TakeGlyphs();
    void Show(cairo_t* cr);
    void ShowGlyphs(cairo_t* cr) const;
};

void ScnKeptLine::TakeGlyphs()
{
    runs.clear();
    glyphs = Glyphs::ThroughLayout;
    if (pango_layout_get_attributes(layout.get()))
        return;
    PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
    bool plain = true;
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run)
            continue; // the end of a line
        PangoFont* pf = run->item->analysis.font;
        cairo_scaled_font_t* sf =
            PANGO_IS_CAIRO_FONT(pf) ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(pf)) : nullptr;
        if (!sf || run->item->analysis.extra_attrs) {
            plain = false;
            break;
        }
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        const int baseline = pango_layout_iter_get_baseline(iter);
        GlyphRun& out = runs.emplace_back();
        out.font.reset(cairo_scaled_font_reference(sf), cairo_scaled_font_destroy);
        int x = logical.x;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& g = run->glyphs->glyphs[i];
            if (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
                plain = false;
                break;
            }
            if (g.glyph != PANGO_GLYPH_EMPTY)
                out.glyphs.push_back({g.glyph, double(x + g.geometry.x_offset) / PANGO_SCALE,
                                      double(baseline + g.geometry.y_offset) / PANGO_SCALE});
            x += g.geometry.width;
        }
    } while (plain && pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    if (!plain) {
        runs.clear();
        return;
    }
    glyphs = Glyphs::Taken;
    greyShades = true;
    cairo_font_options_t* options = cairo_font_options_create();
    for (const GlyphRun& run : runs) {
        cairo_scaled_font_get_font_options(run.font.get(), options);
        greyShades = greyShades &&
                     cairo_font_options_get_antialias(options) != CAIRO_ANTIALIAS_SUBPIXEL &&
                     cairo_font_options_get_subpixel_order(options) == CAIRO_SUBPIXEL_ORDER_DEFAULT;
    }
    cairo_font_options_destroy(options);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout.get(), &ink, &logical);
    box[0] = double(std::min(ink.x, logical.x)) / PANGO_SCALE;
    box[1] = double(std::min(ink.y, logical.y)) / PANGO_SCALE;
    box[2] = double(std::max(ink.x + ink.width, logical.x + logical.width)) / PANGO_SCALE;
    box[3] = double(std::max(ink.y + ink.height, logical.y + logical.height)) / PANGO_SCALE;
}

void ScnKeptLine::Show(cairo_t* cr)
{
    if (glyphs == Glyphs::NotTaken)
        TakeGlyphs();
    if (glyphs != Glyphs::Taken) {
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, layout.get());
        return;
    }
    ShowGlyphs(cr);
}

void ScnKeptLine::ShowGlyphs(cairo_t* cr) const
{
    for (const GlyphRun& run : runs) {
        if (run.glyphs.empty())
            continue;
        cairo_set_scaled_font(cr, run.font.get());
        cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
    }
}

namespace {

// The line laid out in the font for the context, made once and kept with
// the font's measures. Pango lays a line out again whenever its context is
// brought up to date, even with nothing changed, so that is done only when
// the turn or scale of the context or its font options did change; a shift
// leaves the layout as it is.
ScnKeptLine* LaidOutLine(const wxDC& dc, cairo_t* cr, const ScnTextFont& font,
                         const CString& text)
{
    KeepMeasuresForScale(dc, font);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), options);
    const unsigned long optionsHash = cairo_font_options_hash(options);
    cairo_font_options_destroy(options);
    const double linear[4] = {m.xx, m.yx, m.xy, m.yy};

    auto it = font.layouts.find(text);
    if (it == font.layouts.end()) {
        const wxNativeFontInfo* info = font.font.GetNativeFontInfo();
        if (!info || !info->description)
            return nullptr;
        auto kept = std::make_shared<ScnKeptLine>();
        kept->layout.reset(pango_cairo_create_layout(cr), g_object_unref);
        if (!kept->layout)
            return nullptr;
        PangoLayout* layout = kept->layout.get();
        pango_layout_set_font_description(layout, info->description);
        pango_layout_set_text(layout, text.c_str(), text.GetLength());
        if (info->m_underlined || info->m_strikethrough) {
            PangoAttrList* attrs = pango_attr_list_new();
            if (info->m_underlined)
                pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            if (info->m_strikethrough)
                pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
            pango_layout_set_attributes(layout, attrs);
            pango_attr_list_unref(attrs);
        }
        std::copy(std::begin(linear), std::end(linear), kept->linear);
        kept->optionsHash = optionsHash;
        if (font.layouts.size() >= kMaxRememberedWidths)
            font.layouts.clear();
        return font.layouts.emplace(text, std::move(kept)).first->second.get();
    }
    ScnKeptLine& kept = *it->second;
    if (!std::equal(std::begin(linear), std::end(linear), kept.linear) ||
        optionsHash != kept.optionsHash) {
        pango_cairo_update_layout(cr, kept.layout.get());
        std::copy(std::begin(linear), std::end(linear), kept.linear);
        kept.optionsHash = optionsHash;
        kept.glyphs = ScnKeptLine::Glyphs::NotTaken;
        kept.runs.clear();
    }
    return &kept;
}

// Lines up to this long and high on the device are kept as pictures in a
// far view; a longer line would cost more to lay down than its glyphs.
constexpr double kKeptLinePixels = 96;

// What a kept line's picture depends on besides the context's transform.
std::string KeptLineKey(const CString& text, const ScnTextFont& font, const ScnKeptLine& line,
                        const wxColour& c)
{
    std::string key("line");
    key.append(text.c_str(), text.GetLength());
    key.push_back('\0');
    key.append(font.fontText.c_str(), font.fontText.GetLength());
    key.push_back('\0');
    const uint32_t rgba = c.GetRGBA();
    key.append(reinterpret_cast<const char*>(&rgba), sizeof rgba);
    key.append(reinterpret_cast<const char*>(&font.pixelsPerUnit), sizeof font.pixelsPerUnit);
    key.append(reinterpret_cast<const char*>(&font.escapement), sizeof font.escapement);
    key.append(reinterpret_cast<const char*>(&line.optionsHash), sizeof line.optionsHash);
    key.push_back(font.preview ? 'p' : 'u');
    return key;
}

// One line with its top-left corner at the point, turned by the font, in
// the context's text colour. The layout is kept: laying out and measuring
// every line again, as the context's own text drawing does, is most of
// what a text costs.
void ShowLine(wxDC& dc, const CString& text, int x, int y, const ScnTextFont& font,
              const wxColour& c)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    ScnKeptLine* layout = nullptr;
    if (cr) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_translate(cr, x, y);
        if (font.IsTurned())
            cairo_rotate(cr, -font.CounterClockwiseDegrees() * M_PI / 180.0);
        layout = LaidOutLine(dc, cr, font, text);
        if (layout) {
            const double r = c.Red() / 255.0, g = c.Green() / 255.0, b = c.Blue() / 255.0,
                         a = c.Alpha() / 255.0;
            cairo_set_source_rgba(cr, r, g, b, a);
            if (layout->glyphs == ScnKeptLine::Glyphs::NotTaken)
                layout->TakeGlyphs();
            const bool keep = DrawsWithShortcuts(dc) &&
                              layout->glyphs == ScnKeptLine::Glyphs::Taken && layout->greyShades;
            std::string key = keep ? KeptLineKey(text, font, *layout, c) : std::string();
            if (!keep || !DrawKeptPicture(cr, key, layout->box,
                                          kKeptLinePixels, [&](cairo_t* own) {
                                              cairo_set_source_rgba(own, r, g, b, a);
                                              layout->ShowGlyphs(own);
                                          }, &layout->hint))
                layout->Show(cr);
        }
        cairo_restore(cr);
    }
    if (layout)
        return;
    wxDCFontChanger withFont(dc, font.font);
    wxDCTextColourChanger withColour(dc, c);
    const int mode = dc.GetBackgroundMode();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (font.IsTurned())
        dc.DrawRotatedText(ToWx(text), x, y, font.CounterClockwiseDegrees());
    else
        dc.DrawText(ToWx(text), x, y);
    dc.SetBackgroundMode(mode);
}

} // namespace

int MeasureDrawnLine(const wxDC& dc, const ScnTextFont& font, const CString& text)
{
    KeepMeasuresForScale(dc, font);
    if (auto it = font.widths.find(text); it != font.widths.end())
        return it->second;
    // The line is laid out once for both: the context's own measure would
    // lay it out anew, only for the drawing to lay it out again. A turned
    // line is drawn on a turned context, and a bar needs no layout.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    const wxNativeFontInfo* info = font.font.GetNativeFontInfo();
    if (cr && info && !info->m_underlined && !info->m_strikethrough && !font.IsTurned() &&
        !text.IsEmpty() && !ToWx(text).empty() &&
        !DrawsTextAsBar(dc, font.NominalLineHeight())) {
        if (const ScnKeptLine* line = LaidOutLine(dc, cr, font, text)) {
            int w = 0, h = 0;
            pango_layout_get_size(line->layout.get(), &w, &h);
            // As the context measures: its units rounded up.
            const int width = static_cast<int>(std::ceil(static_cast<double>(w) / PANGO_SCALE));
            if (font.widths.size() >= kMaxRememberedWidths)
                font.widths.clear();
            font.widths.emplace(text, width);
            return width;
        }
    }
    return FontTextMeasure(dc, font)(text);
}

void DrawTextTopCentre(wxDC& dc, const CString& text, const CPoint& topCentre,
                       const ScnTextFont& font, int width, std::optional<wxColour> colour)
{
    const wxColour c = colour ? *colour : dc.GetTextForeground();
    // The measured line is rounded up to whole pixels: the font's own
    // height says whether the letters can be read.
    if (DrawsTextAsBar(dc, font.NominalLineHeight())) {
        const int lineHeight = FontLineHeight(dc, font);
        const int w = width < 0 ? FontTextMeasure(dc, font)(text) : width;
        double x = topCentre.x, y = topCentre.y;
        TopLeftOfCentred(w, font.CounterClockwiseDegrees(), x, y);
        DrawTextBar(dc, x, y, w, lineHeight, font.CounterClockwiseDegrees(), c, font.BarHint(0));
        return;
    }
    const int w = width < 0 ? FontTextMeasure(dc, font)(text) : width;
    double x = topCentre.x, y = topCentre.y;
    TopLeftOfCentred(w, font.CounterClockwiseDegrees(), x, y);
    ShowLine(dc, text, RoundHalfAway(x), RoundHalfAway(y), font, c);
}

void DrawTextBlock(wxDC& dc, const std::vector<CString>& lines, const CRect& box, int lineHeight,
                   ScnTextAlign align, const ScnTextFont& font, const CPoint& pivot,
                   std::optional<wxColour> colour)
{
    const wxColour c = colour ? *colour : dc.GetTextForeground();
    const TextMeasure measure = FontTextMeasure(dc, font);
    // Turning clockwise on the screen by minus the counter-clockwise angle.
    const double turn = -font.CounterClockwiseDegrees();
    const bool bars = DrawsTextAsBar(dc, font.NominalLineHeight());
    int top = box.top;
    size_t lineCount = 0;
    for (const CString& line : lines) {
        const size_t lineIndex = lineCount++;
        const int lineWidth = measure(line);
        double x = AlignedLineLeft(box, lineWidth, align);
        double y = top;
        top += lineHeight;
        if (line.IsEmpty())
            continue;
        if (bars) {
            if (font.IsTurned())
                RotatePointXY(x, y, turn, pivot.x, pivot.y);
            DrawTextBar(dc, x, y, lineWidth, lineHeight,
                        font.IsTurned() ? font.CounterClockwiseDegrees() : 0, c,
                        font.BarHint(lineIndex));
            continue;
        }
        if (font.IsTurned())
            RotatePointXY(x, y, turn, pivot.x, pivot.y);
        ShowLine(dc, line, RoundHalfAway(x), RoundHalfAway(y), font, c);
    }
}
