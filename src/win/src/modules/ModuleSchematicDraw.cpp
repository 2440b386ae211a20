/*
 * Paints the modules of a manager as a schematic and works out which module end or centre the
 * mouse is over during a drag. The painter prepares its pens, brushes and label font once from the
 * settings, then takes the modules in list order, layering body, number, track, shape marks,
 * selection and drop mark for each; the outline of a hot end comes last, over everything. The
 * hover test only changes flags in the manager, and the next paint shows them. Bodies and numbers
 * are drawn in device pixels, the rest in layout units with line widths converted from pixels.
 */
#include "modules/ModuleSchematicDraw.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include "modules/ModMgrSettings.h"
#include "modules/ModuleManager.h"
#include "foundation/FontConvert.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"
#include "view/ViewMapping.h"

namespace {

const COLORREF kSchematicRed = RGB(255, 0, 0);
const COLORREF kBranchTrackBlue = RGB(0, 0, 255);

const char* const kSchematicHint =
    "To create a modular layout, click Add, then drag modules into this space.";

// Text centred horizontally and vertically on one line in the rectangle.
void SchemDrawCentred(wxDC& dc, const wxString& text, const CRect& r)
{
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    const CPoint c = r.CenterPoint();
    dc.DrawText(text, c.x - w / 2, c.y - h / 2);
}

void SchemDrawHint(wxDC& dc, const CRect& clientRect)
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT);
    // The hint keeps its size on the screen whatever the zoom.
    const double perUnit = DevicePixelsPerUnit(dc);
    // The DC's zoom scales the font too, so dividing by it cancels the effect: at 0.5 pixels per
    // unit a 9 point font is set to 18 and appears as 9 again. The lower bound of 0.1 keeps the
    // size above zero at very large zooms.
    if (font.IsOk() && perUnit > 0)
        font.SetFractionalPointSize(std::max(font.GetFractionalPointSize() / perUnit, 0.1));
    wxDCFontChanger fontKeeper(dc, font);
    wxDCTextColourChanger colourKeeper(dc, ToWxColour(RGB(128, 128, 128)));
    const int mode = dc.GetBackgroundMode();
    // Without this the text could be drawn on a filled box in the DC's background colour instead
    // of straight on the floor.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    SchemDrawCentred(dc, wxString::FromUTF8(kSchematicHint), clientRect);
    dc.SetBackgroundMode(mode);
}

// A width of 0 in the drawing means one device pixel, whatever the zoom.
struct SchemWidths {
    explicit SchemWidths(const wxDC& dc)
        : hair(PixelsToLogical(dc, 1)), two(PixelsToLogical(dc, 2))
    {
    }
    // Both widths hold for the mapping the DC had at construction, so they are made anew for each
    // paint and must not be kept across a zoom.
    int hair;
    int two;
};

// The module's rectangle with the pen and brush given in device pixels.
void SchemDrawModuleRect(wxDC& dc, const CRect& r, const wxPen& pen, const wxBrush& brush)
{
    // The corners are converted before DevicePixels takes effect; after that the DC no longer has
    // the layout mapping to convert with.
    const wxPoint a(dc.LogicalToDeviceX(r.left), dc.LogicalToDeviceY(r.top));
    const wxPoint b(dc.LogicalToDeviceX(r.right), dc.LogicalToDeviceY(r.bottom));
    // Hatches and dashes keep their look on the screen at any zoom.
    DevicePixels device(dc);
    wxDCPenChanger penKeeper(dc, pen);
    wxDCBrushChanger brushKeeper(dc, brush);
    // Minimum and absolute difference give a proper rectangle even if an axis runs the other way
    // on the device and b comes before a.
    dc.DrawRectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Module numbers as small pictures, each drawn once for its text, font and
// colour: laying out a text is the dearest part of a paint, and the
// schematic is painted again on every step of a drag.
class SchemLabelPictures {
public:
    // The picture of the text, its colour in an alpha mask.
    const wxBitmap& Get(const wxString& text, const wxFont& font, const wxColour& colour)
    {
        const wxString key = font.GetNativeFontInfoDesc() + colour.GetAsString(wxC2S_HTML_SYNTAX);
        // The cache serves one font and colour at a time. A change of either empties it, so old
        // pictures neither show in the wrong look nor pile up.
        if (key != m_key) {
            m_key = key;
            m_pictures.clear();
        }
        auto found = m_pictures.find(text);
        if (found != m_pictures.end())
            return found->second;
        // The reference stays good while other numbers are added, because a map does not move its
        // elements; it ends when a new font or colour clears the map.
        return m_pictures.emplace(text, RenderText(text, font, colour)).first->second;
    }
private:
    static wxBitmap RenderText(const wxString& text, const wxFont& font, const wxColour& colour)
    {
        wxMemoryDC dc;
        // A memory DC needs a bitmap selected before it can measure text, so a single pixel serves
        // until the size of the real canvas is known.
        wxBitmap probe(1, 1, 24);
        dc.SelectObject(probe);
        dc.SetFont(font);
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(text, &w, &h);
        // An empty text measures 0 wide, and a bitmap must have at least one pixel each way.
        wxBitmap canvas(std::max(w, 1), std::max(h, 1), 24);
        dc.SelectObject(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(text, 0, 0);
        // The canvas has to be out of the DC before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        return ToMask(canvas, colour);
    }
    // Black on white becomes the colour over transparency.
    static wxBitmap ToMask(const wxBitmap& canvas, const wxColour& colour)
    {
        wxImage image = canvas.ConvertToImage();
        image.InitAlpha();
        unsigned char* rgb = image.GetData();
        unsigned char* alpha = image.GetAlpha();
        const int n = image.GetWidth() * image.GetHeight();
        for (int i = 0; i < n; ++i) {
            // The picture is black on white, so one channel is enough to tell the coverage: white
            // 255 gives alpha 0, black 0 gives 255, and a smoothed edge of 64 gives 191. It must
            // be read before the colour overwrites it.
            alpha[i] = static_cast<unsigned char>(255 - rgb[3 * i]);
            rgb[3 * i] = colour.Red();
            rgb[3 * i + 1] = colour.Green();
            rgb[3 * i + 2] = colour.Blue();
        }
        // The depth of 32 bits keeps the alpha channel in the bitmap.
        return wxBitmap(image, 32);
    }

    wxString m_key;
    std::map<wxString, wxBitmap> m_pictures;
};

SchemLabelPictures& TheSchemLabelPictures()
{
    // Never destroyed: its pictures must not outlive the toolkit at exit.
    static SchemLabelPictures* pictures = new SchemLabelPictures;
    return *pictures;
}

// The two marks of a corner: the diagonal across it and the line from the
// middle of the far side to the middle of the near one.
void SchemDrawCornerMarks(wxDC& dc, const SchemWidths& widths, const CRect& r, int mask,
                          bool outline, bool shortArms, COLORREF colour)
{
    const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    const int g = shortArms ? 2400 : 4800;
    CPoint a, b, c, d;
    // The mask names the two edges that meet at the corner. For top and right, with a square from
    // 0 to 12000 and g at 4800, the diagonal runs from (4800, 0) to (12000, 7200) and the second
    // line from (6000, 12000) to (0, 6000). The other cases mirror this.
    switch (mask) {
    case MODULE_EDGE_TOP | MODULE_EDGE_RIGHT:
        a = {r.left + g, r.top}, b = {r.right, r.bottom - g}, c = {mx, r.bottom}, d = {r.left, my};
        break;
    case MODULE_EDGE_BOTTOM | MODULE_EDGE_RIGHT:
        a = {r.left + g, r.bottom}, b = {r.right, r.top + g}, c = {mx, r.top}, d = {r.left, my};
        break;
    case MODULE_EDGE_TOP | MODULE_EDGE_LEFT:
        a = {r.right - g, r.top}, b = {r.left, r.bottom - g}, c = {mx, r.bottom}, d = {r.right, my};
        break;
    case MODULE_EDGE_BOTTOM | MODULE_EDGE_LEFT:
        a = {r.right - g, r.bottom}, b = {r.left, r.top + g}, c = {mx, r.top}, d = {r.right, my};
        break;
    // A mask that is not two neighbouring edges draws nothing, not even the outline.
    default: return;
    }
    DrawLineWithPen(dc, a, b, colour, widths.hair);
    DrawLineWithPen(dc, c, d, colour, widths.hair);
    if (outline)
        DrawRectOutline(dc, r, colour, widths.hair);
}

// The left and right squares of a junction module, placed.
void SchemJunctionSquares(const CModule& m, CRect& left, CRect& right)
{
    // Left and right are meant along the module's own axis, so the squares are cut in local
    // coordinates and then placed, which keeps them at the correct ends when the module is turned.
    const CRect local = m.PlacedToLocal(m.placement);
    const int h = local.Height();
    // The module's local height is the side of each square: a local rectangle 12000 wide and 4000
    // high gives squares from 0 to 4000 and from 8000 to 12000.
    left = m.LocalToPlaced(CRect(local.left, local.top, local.left + h, local.bottom));
    right = m.LocalToPlaced(CRect(local.right - h, local.top, local.right, local.bottom));
}

void SchemDrawShapeMarks(wxDC& dc, const SchemWidths& widths, const CModule& m, COLORREF colour)
{
    if (!m.IsJunction()) {
        SchemDrawCornerMarks(dc, widths, m.placement, m.GetEdgeMask(), false, !m.IsNTrak(), colour);
        return;
    }
    CRect left, right;
    SchemJunctionSquares(m, left, right);
    // Each square is drawn as a corner of its own. Its mask joins the placed edges that its branch
    // connects, 3 and 0 on the left, 2 and 1 on the right, as in SchemDrawTrackLine.
    SchemDrawCornerMarks(dc, widths, left, m.GetPlacedEdge(3) | m.GetPlacedEdge(0), true, !m.IsNTrak(),
                         colour);
    SchemDrawCornerMarks(dc, widths, right, m.GetPlacedEdge(2) | m.GetPlacedEdge(1), true, !m.IsNTrak(),
                         colour);
}

// The pen and brush of one track colour, made once for a whole paint.
struct SchemTrackTools {
    SchemTrackTools(COLORREF colour, int hair)
        : pen(ToWxColour(colour), hair, wxPENSTYLE_SOLID), brush(ToWxColour(colour), wxBRUSHSTYLE_SOLID)
    {
    }
    wxPen pen;
    wxBrush brush;
};

// A quarter ellipse about the corner the mask names, between the points,
// with the current pen.
void SchemDrawArcBetween(wxDC& dc, const CPoint& p, const CPoint& q, int mask, bool fromP)
{
    // The ellipse's centre takes one coordinate from each point. With a top left mask, p (100, 0)
    // and q (0, 60) give the centre (0, 0) and the box from (-100, -60) to (100, 60), whose
    // ellipse passes through both points.
    const int x = (mask & MODULE_EDGE_LEFT) ? std::min(p.x, q.x) : std::max(p.x, q.x);
    const int y = (mask & MODULE_EDGE_TOP) ? std::min(p.y, q.y) : std::max(p.y, q.y);
    const int dx = std::abs(p.x - q.x), dy = std::abs(p.y - q.y);
    const CRect box(x - dx, y - dy, x + dx, y + dy);
    // The order of the two end points decides which part of the ellipse is drawn, so fromP swaps
    // them to suit the corner.
    DrawPlainArc(dc, box, fromP ? p : q, fromP ? q : p);
}

// The track points (relative to the rectangle; (0, 0) is none) as dots,
// and the track between them when both exist.
void SchemDrawTrackPoints(wxDC& dc, const SchemWidths& widths, const SchemTrackTools& tools, CPoint p,
                          CPoint q, const CRect& r, bool curved, int mask, bool fromP)
{
    // Tested before the rectangle's offset is added, since afterwards a missing point would look
    // like a real one at the top left corner.
    const bool hasP = p != CPoint(), hasQ = q != CPoint();
    if (!hasP && !hasQ)
        return;
    p += r.TopLeft();
    q += r.TopLeft();
    // The dots are filled only: outlining them costs more than the rest.
    wxDCPenChanger penKeeper(dc, *wxTRANSPARENT_PEN);
    wxDCBrushChanger brushKeeper(dc, tools.brush);
    const int d = widths.two;
    for (const auto& [has, point] : {std::pair{hasP, p}, std::pair{hasQ, q}})
        if (has)
            dc.DrawEllipse(point.x - d, point.y - d, 2 * d, 2 * d);
    // A single point gets its dot but no track.
    if (!hasP || !hasQ)
        return;
    // The pen is set directly because penKeeper already puts the caller's pen back when the
    // function returns.
    dc.SetPen(tools.pen);
    if (curved)
        SchemDrawArcBetween(dc, p, q, mask, fromP);
    else
        dc.DrawLine(p.x, p.y, q.x, q.y);
}

void SchemDrawTrackLine(wxDC& dc, const SchemWidths& widths, const SchemTrackTools& track,
                        const SchemTrackTools& branch, const CModule& m)
{
    // The main track joins sides 0 and 1. It curves only on a plain corner; a junction has it
    // straight and gets its curves from the two branches below.
    SchemDrawTrackPoints(dc, widths, track, m.GetTrackPoint(0), m.GetTrackPoint(1), m.placement,
                         m.IsCorner() && !m.IsJunction(), m.GetEdgeMask(), !m.IsInsideCorner());
    if (!m.IsJunction())
        return;
    CRect left, right;
    SchemJunctionSquares(m, left, right);
    // Points relative to each square instead of the whole placement.
    const auto in = [&m](int side, const CRect& square) {
        const CPoint p = m.GetTrackPoint(side);
        // With the placement's left at 1000 and the square's left at 9000, a point at 8500 becomes
        // 500, the same place at 9500 in the layout. (0, 0) is passed on unshifted so that it
        // still means none.
        return p == CPoint() ? p : p + (m.placement.TopLeft() - square.TopLeft());
    };
    SchemDrawTrackPoints(dc, widths, branch, in(0, left), in(3, left), left, true,
                         m.GetPlacedEdge(3) | m.GetPlacedEdge(0), true);
    SchemDrawTrackPoints(dc, widths, branch, in(2, right), in(1, right), right, true,
                         m.GetPlacedEdge(2) | m.GetPlacedEdge(1), true);
}

void SchemDrawDropMark(wxDC& dc, const SchemWidths& widths, const CRect& placement)
{
    CRect r = placement;
    // A sixth comes off every side, so on a module 600 wide the cross starts 100 in and spans the
    // middle 400.
    r.DeflateRect(r.Width() / 6, r.Height() / 6);
    DrawLineWithPen(dc, r.TopLeft(), r.BottomRight(), kSchematicRed, widths.two);
    DrawLineWithPen(dc, CPoint(r.right, r.top), CPoint(r.left, r.bottom), kSchematicRed, widths.two);
}

} // namespace

void DrawModuleSchematic(CModuleManager& manager, wxDC& dc, const CRect& clientRect,
                         const ModMgrSettings& settings)
{
    if (manager.GetCount() == 0) {
        SchemDrawHint(dc, clientRect);
        return;
    }
    const ModMgrDisplayItem* background = settings.Find("mb");
    const ModMgrDisplayItem* frame = settings.Find("mf");
    const ModMgrDisplayItem* label = settings.Find("ml");
    const ModMgrDisplayItem* highlight = settings.Find("mh");
    // Find can return null when an item is missing, so each of these tests the pointer first.
    // Further down highlight is dereferenced only under highlightShown, which implies that it is
    // not null.
    const bool frameShown = frame && frame->IsShown();
    const bool backgroundShown = background && background->IsShown();
    const bool labelShown = label && label->IsShown();
    const bool highlightShown = highlight && highlight->IsShown();
    const bool trackShown = settings.IsShown("tl");
    const COLORREF backgroundColour = settings.GetColour("mb");
    const COLORREF frameColour = settings.GetColour("mf");
    const COLORREF marksColour = settings.GetColour("af");
    const SchemWidths widths(dc);
    const int hw = PixelsToLogical(dc, settings.GetWidth("mh"));
    // Crisp one-pixel lines, as a schematic wants, and much quicker.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // Not every DC has a graphics context. Where there is one, its mode is saved here and put back
    // at the end; the return for an empty manager comes before this, so it has nothing to restore.
    const wxAntialiasMode antialias = gc ? gc->GetAntialiasMode() : wxANTIALIAS_DEFAULT;
    if (gc)
        gc->SetAntialiasMode(wxANTIALIAS_NONE);

    // The label font at its size on the screen.
    LOGFONT lf;
    COLORREF fontColour = 0;
    ParseFontSpec(settings.GetFont("ml"), lf, fontColour);
    wxFont labelFont = MakeWxFont(lf);
    // The height is taken in tenths of a point and its sign is ignored: -90 and 90 both give 9
    // points. A height of 0 leaves the size MakeWxFont chose.
    if (labelFont.IsOk() && lf.lfHeight != 0)
        labelFont.SetFractionalPointSize(std::abs(lf.lfHeight) / 10.0);
    // A font that could not be made is replaced by the toolkit's normal one, so the numbers still
    // appear.
    if (!labelFont.IsOk())
        labelFont = *wxNORMAL_FONT;
    const wxColour labelColour = ToWxColour(settings.GetColour("ml"));

    // The module rectangles are drawn in device pixels, where the frame's
    // width is given.
    const int fw = std::max(settings.GetWidth("mf"), 0);
    const wxBrush backgroundBrush(ToWxColour(backgroundColour), wxBRUSHSTYLE_SOLID);
    const wxBrush hatchBrush(ToWxColour(kSchematicRed), wxBRUSHSTYLE_FDIAGONAL_HATCH);
    const wxPen framePen(ToWxColour(frameColour), fw, wxPENSTYLE_SOLID);
    const wxPen dashedPen(ToWxColour(frameColour), fw, wxPENSTYLE_SHORT_DASH);
    const wxPen thinPen(ToWxColour(backgroundColour), 1, wxPENSTYLE_SOLID);
    // With the frame hidden the rectangle still needs a pen; one in the background colour keeps
    // the edge from standing out.
    const wxPen& normalPen = frameShown ? framePen : thinPen;
    const wxBrush& normalBrush = backgroundShown ? backgroundBrush : *wxTRANSPARENT_BRUSH;
    const SchemTrackTools trackTools(settings.GetColour("tl"), widths.hair);
    const SchemTrackTools branchTools(kBranchTrackBlue, widths.hair);

    // The hot end is only noted in the loop and outlined after it, so that modules drawn later
    // cannot cover the outline.
    int hotModule = -1, hotSide = -1;
    for (int i = 0; i < manager.GetCount(); ++i) {
        const CModule& m = manager.GetModule(i);
        const CRect& r = m.placement;
        // Dragging takes precedence: a module that is both dragged and overlapping shows the
        // hatching, not the dashed frame.
        if (m.flags & MODULE_FLAG_DRAGGED)
            SchemDrawModuleRect(dc, r, normalPen, hatchBrush);
        else if (m.flags & MODULE_FLAG_OVERLAPPING)
            SchemDrawModuleRect(dc, r, dashedPen, *wxTRANSPARENT_BRUSH);
        else
            SchemDrawModuleRect(dc, r, normalPen, normalBrush);

        if (labelShown) {
            const wxBitmap& picture = TheSchemLabelPictures().Get(wxString::Format("%d", m.number),
                                                                  labelFont, labelColour);
            const CPoint c = r.CenterPoint();
            // The centre is converted while the layout mapping is still in force, and half the
            // picture's size is taken off in pixels. The picture is then copied unscaled, so a
            // number keeps its size at any zoom.
            const wxPoint at(dc.LogicalToDeviceX(c.x) - picture.GetWidth() / 2,
                             dc.LogicalToDeviceY(c.y) - picture.GetHeight() / 2);
            DevicePixels device(dc);
            dc.DrawBitmap(picture, at.x, at.y, true);
        }
        if (trackShown)
            SchemDrawTrackLine(dc, widths, trackTools, branchTools, m);
        if (frameShown && (m.IsCorner() || m.IsJunction()))
            SchemDrawShapeMarks(dc, widths, m, marksColour);
        if (const int side = m.GetHotEnd(); side >= 0) {
            hotModule = i;
            hotSide = side;
        }
        if (m.IsSelected() && highlightShown) {
            CRect s = r;
            // The selection lies inside the placement so that it does not cover the neighbours:
            // with a placement from 0 to 100 and hw at 4, deflating gives 4 to 96, and moving the
            // left back by 2 gives 2 to 96.
            s.DeflateRect(hw, hw);
            s.left -= hw / 2;
            s.top -= hw / 2;
            DrawRectOutline(dc, s, highlight->colour, hw);
        }
        if (m.flags & MODULE_FLAG_DROP_TARGET)
            SchemDrawDropMark(dc, widths, r);
    }
    if (hotModule >= 0)
        DrawRectOutline(dc, manager.GetModule(hotModule).GetBand(hotSide), kSchematicRed, widths.two);
    if (gc)
        gc->SetAntialiasMode(antialias);
}

bool ModuleHoverTest(CModuleManager& manager, wxDC& dc, const wxPoint& mouse, CRect& oldRect,
                     CRect& newRect)
{
    // The DC must already carry the control's zoom and scroll mapping, or the mouse would be
    // compared with the placements in the wrong units.
    const CPoint pt(dc.DeviceToLogicalX(mouse.x), dc.DeviceToLogicalY(mouse.y));
    oldRect = CRect();
    newRect = CRect();
    const int dragged = manager.FindFlagged(MODULE_FLAG_DRAGGED);
    int oldHot = -1, oldSide = -1, newHot = -1, newSide = -1;
    int oldTarget = -1, newTarget = -1;
    for (int i = 0; i < manager.GetCount(); ++i) {
        CModule& m = manager.GetModule(i);
        // The old hot end is noted and cleared before the new test on the same module, so a move
        // from one end to the other does not leave both marked.
        if (const int side = m.GetHotEnd(); side >= 0) {
            oldHot = i;
            oldSide = side;
            for (ModuleEnd& e : m.ends)
                e.hot = false;
        }
        if (const int side = m.HitTestEnd(pt); side >= 0) {
            newHot = i;
            newSide = side;
            m.ends[side].hot = true;
        }
        if (m.flags & MODULE_FLAG_DROP_TARGET) {
            oldTarget = i;
            m.flags &= ~MODULE_FLAG_DROP_TARGET;
        }
        // The dragged module cannot be its own target. When the drag came from elsewhere dragged
        // is -1, which matches no index, so no module is left out.
        if (i != dragged && RectAroundPoint(m.placement.CenterPoint(), 800).PtInRect(pt)) {
            m.flags |= MODULE_FLAG_DROP_TARGET;
            newTarget = i;
        }
    }
    bool changed = false;
    // The side is compared as well as the module, because going from one end of a module to its
    // other end also needs both bands repainted. An index that stayed at -1 leaves its rectangle
    // empty, which the caller skips.
    if (oldHot != newHot || oldSide != newSide) {
        if (oldHot >= 0)
            oldRect = manager.GetModule(oldHot).GetBand(oldSide);
        if (newHot >= 0)
            newRect = manager.GetModule(newHot).GetBand(newSide);
        changed = true;
    }
    if (oldTarget != newTarget) {
        if (oldTarget >= 0)
            oldRect = manager.GetModule(oldTarget).placement;
        if (newTarget >= 0)
            newRect = manager.GetModule(newTarget).placement;
        changed = true;
    }
    // When the same end and target were merely cleared and set again this is false, and the
    // picture on the screen is still right.
    return changed;
}
