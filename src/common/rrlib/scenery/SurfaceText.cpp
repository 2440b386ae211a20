/*
 * Measures and draws one line of text through cairo's text calls on a drawing surface's context.
 * Both functions turn the font spec into a face, slant and weight the same way, so a size measured
 * with one spec and pixel height fits what is later drawn with them. Each works between cairo_save
 * and cairo_restore, so the caller's font, colour and transform come back.
 */
#include "scenery/SurfaceText.h"

#include <cmath>

#include <cairo.h>

#include "foundation/FontText.h"
#include "scenery/DrawSurface.h"

SurfaceTextSize MeasureSurfaceText(DrawSurface& surface, const CString& text, const CString& fontSpec,
                                   double pixelHeight)
{
    cairo_t* cr = surface.Context();
    if (!cr || pixelHeight <= 0)
        return {};
    LOGFONT lf;
    COLORREF ignored = 0;
    // Only face, italic and weight are used from the parsed spec: its colour is dropped and the
    // size is pixelHeight.
    ParseFontSpec(fontSpec, lf, ignored);
    cairo_save(cr);
    cairo_select_font_face(cr, lf.lfFaceName[0] ? lf.lfFaceName : "sans",
                           lf.lfItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           lf.lfWeight >= FW_BOLD ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, pixelHeight);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    cairo_restore(cr);
    // The advance counts trailing spaces, which the ink width would miss; the height is the
    // font's, whatever the letters.
    return {ext.x_advance, fext.ascent + fext.descent};
}

void DrawSurfaceText(DrawSurface& surface, const CRect& r, const CString& text,
                     const CString& fontSpec, double pixelHeight, COLORREF colour,
                     SurfaceTextPlace place)
{
    cairo_t* cr = surface.Context();
    if (!cr || text.IsEmpty() || pixelHeight <= 0)
        return;
    LOGFONT lf;
    COLORREF ignored = 0;
    ParseFontSpec(fontSpec, lf, ignored);
    cairo_save(cr);
    cairo_select_font_face(cr, lf.lfFaceName[0] ? lf.lfFaceName : "sans",
                           lf.lfItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           lf.lfWeight >= FW_BOLD ? CAIRO_FONT_WEIGHT_BOLD
                                                  : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, pixelHeight);
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                         GetBValue(colour) / 255.0);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    const double cx = (r.left + r.right) / 2.0;
    switch (place) {
    case SurfaceTextPlace::TopCentred:
        // cairo places text by its baseline: with top 10 and ascent 9 it lies at 19.
        cairo_move_to(cr, cx - ext.x_advance / 2, r.top + fext.ascent);
        break;
    case SurfaceTextPlace::BottomCentred:
        cairo_move_to(cr, cx - ext.x_advance / 2, r.bottom - fext.descent);
        break;
    case SurfaceTextPlace::TurnedCentred:
        cairo_translate(cr, cx, (r.top + r.bottom) / 2.0);
        cairo_rotate(cr, -M_PI / 2);
        // Centres the line's height on the turned origin: ascent 9 and descent 3 put the baseline
        // at 3, so the line spans -6 to 6.
        cairo_move_to(cr, -ext.x_advance / 2, (fext.ascent - fext.descent) / 2);
        break;
    }
    cairo_show_text(cr, text);
    cairo_restore(cr);
}
