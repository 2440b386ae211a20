// Drawing scenery objects: the shape through the shared renderers with the
// object's style and fill picture, an attached transfer table, the text in
// its cached font, the vertex marks and the number.
#include <algorithm>
#include <array>
#include <cmath>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/TextRoutines.h"
#include "scenery/CarImage.h"
#include "scenery/DCState.h"
#include "scenery/DrawSurface.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"
#include "scenery/GroupObj.h"
#include "scenery/Renderer.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnText.h"
#include "scenery/TextBar.h"
#include "track/Xfertable.h"

namespace {

constexpr COLORREF kMarkPen = 0x0000FF;
constexpr COLORREF kMarkFill = 0x00FFFF;
constexpr int kMarkPixels = 3;

// One shared instance per kind: a renderer keeps nothing from one draw to
// the next, and the drawing lock keeps one drawing at a time.
RectRenderer& SharedRect()
{
    static RectRenderer r;
    return r;
}
EllipseRenderer& SharedEllipse()
{
    static EllipseRenderer r;
    return r;
}
PolyRenderer& SharedPoly()
{
    static PolyRenderer r;
    return r;
}

CPoint AverageOf(const std::array<CPoint, 4>& c)
{
    const double x = (double(c[0].x) + c[1].x + c[2].x + c[3].x) / 4;
    const double y = (double(c[0].y) + c[1].y + c[2].y + c[3].y) / 4;
    return CPoint(RoundHalfAway(x), RoundHalfAway(y));
}

// A stored name that is not absolute is one of the shipped scenery pictures.
CString SceneryPicturePath(const CString& stored)
{
    CString path = ToInternalSeparators(stored);
    if (!IsAbsolutePath(path))
        path = GetAppDataFolder() + "/Scenery/" + path;
    const CString found = FindExistingPath(path);
    return found.IsEmpty() ? path : found;
}

} // namespace

// --- renderers

Renderer& ScnObj::GetDefaultRenderer() const
{
    if (IsPoly())
        return SharedPoly();
    if (m_kind == SCN_ELLIPSE)
        return SharedEllipse();
    return SharedRect();
}

Renderer* ScnObj::Render(const RotationList* chain, Renderer* renderer)
{
    if (!renderer)
        renderer = &GetDefaultRenderer();
    renderer->Setup(rect, GetCorners(), m_style, chain);
    ScnImage* holder = HasBitmapFill() ? LoadFillHolder() : nullptr;
    if (holder && holder->HasBitmap())
        renderer->SetImage(holder, !m_style.fill.noMask);
    return renderer;
}

// --- drawing

void ScnObj::Draw(wxDC& dc)
{
    if (IsHidden())
        return;
    if (!m_style.HasNoPaint()) {
        RotationList chain;
        if (IsObjectRotated())
            GetRotationChain(chain);
        const RotationList* turns = chain.empty() ? nullptr : &chain;
        Renderer* r = Render(turns, nullptr);
        {
            DrawSurface surface(dc);
            surface.SetCoarseSmallShapes(DrawsWithShortcuts(dc));
            if (surface.IsOk() && !r->RenderKept(surface, turns, &m_keptHint))
                r->Render(surface, turns, nullptr);
        }
        if (auto* table = dynamic_cast<Xfertable*>(GetAttachedTable())) {
            // The guide rails in the frame's colour, one pixel wide.
            wxDCPenChanger pen(dc, wxPen(ToWxColour(m_style.line.color), PixelsToLogical(dc, 1)));
            table->DrawTable(dc);
        }
    }
    if (m_style.showText && !m_text.IsEmpty())
        DrawObjectText(dc);
    if (IsSelected())
        DrawVertexMarks(dc);
}

void GroupObj::Draw(wxDC& dc)
{
    if (IsHidden())
        return;
    for (CObj* obj : m_members.Items())
        if (obj)
            obj->Draw(dc);
    ScnObj::Draw(dc);
}

void ScnObj::DrawVertexMarks(wxDC& dc)
{
    wxDCPenChanger pen(dc, wxPen(ToWxColour(kMarkPen), PixelsToLogical(dc, 1)));
    wxDCBrushChanger brush(dc, wxBrush(ToWxColour(kMarkFill)));
    const int h = PixelsToLogical(dc, kMarkPixels);
    std::vector<CPoint> points;
    GetHandlePoints(points);
    for (const CPoint& p : points)
        dc.DrawEllipse(p.x - h, p.y - h, 2 * h, 2 * h);
}

void ScnObj::DrawNumber(wxDC& dc, const wxFont& font)
{
    DCStateSaver saved(dc);
    dc.SetFont(font);
    dc.SetTextForeground(ToWxColour(GetSettings().GetColor(SettingNo::SceneryNumsColor)));
    const wxString s = wxString::Format("%d", id);
    const wxSize ext = dc.GetTextExtent(s);
    const CPoint c = rect.CenterPoint();
    dc.DrawText(s, c.x - ext.x / 2, c.y - ext.y / 2);
}

// --- text

void ScnObj::SetFontSpec(const CString& fontText)
{
    ReleaseFont();
    m_style.font = fontText;
}

void ScnObj::ReleaseFont()
{
    m_cachedFont.reset();
}

namespace {

// The object's font for the context, made again when the font text, the
// turn or the preview state changed since it was made.
ScnTextFont* TextFontFor(wxDC& dc, ScnObj& o, std::shared_ptr<ScnTextFont>& cache)
{
    ScnFontOptions options;
    options.degrees = o.GetTotalRotation();
    options.turn = o.GetStyle().turnText;
    options.preview = o.IsPreview();
    if (!cache || !cache->Fits(dc, o.GetStyle().font, options))
        cache = MakeScnTextFont(dc, o.GetStyle().font, options);
    return cache.get();
}

} // namespace

void ScnObj::DrawObjectText(wxDC& dc)
{
    CString t = m_text;
    ScnTextForm form = ScnTextForm::OneLine;
    if (IsPreview())
        form = ScnTextForm::Preview;
    else if (m_style.wrap)
        form = ScnTextForm::Block;
    t = PrepareScnText(t, form);
    if (form != ScnTextForm::Block) {
        // One line, whatever line feeds the text holds.
        t.Replace("\r\n", " ");
        t.Replace('\n', ' ');
        t.Replace('\r', ' ');
    }

    ScnTextFont* font = TextFontFor(dc, *this, m_cachedFont);
    if (!font)
        return;
    // The font and colour go straight to the text: selecting them in the
    // context, and putting its own back, costs more than drawing the text.
    const wxColour colour = ToWxColour(m_style.txtcolor);
    const CPoint c = AverageOf(GetCorners());
    const TextMeasure measure = FontTextMeasure(dc, *font);
    const int lineHeight = FontLineHeight(dc, *font);
    // Text less than a pixel high shows nothing.
    if (dc.LogicalToDeviceYRel(lineHeight) < 1)
        return;
    CRect r = rect;
    r.NormalizeRect();

    if (form != ScnTextForm::Block) {
        const int tw = MeasureDrawnLine(dc, *font, t);
        double x = c.x, y = c.y;
        if (m_style.align == 0)
            x += tw / 2.0 - r.Width() / 2.0;
        else if (m_style.align == 2)
            x += r.Width() / 2.0 - tw / 2.0;
        if (m_style.turnText && m_angle != 0)
            RotatePointXY(x, y, m_angle, c.x, c.y);
        // Half a line towards the top of the turned text, so that the line
        // is centred on the point however it is turned.
        const double a = font->CounterClockwiseDegrees() * M_PI / 180.0;
        x -= lineHeight / 2.0 * std::sin(a);
        y -= lineHeight / 2.0 * std::cos(a);
        DrawTextTopCentre(dc, t, CPoint(RoundHalfAway(x), RoundHalfAway(y)), *font, tw, colour);
        return;
    }

    r.OffsetRect(c.x - r.CenterPoint().x, c.y - r.CenterPoint().y);
    if (font->blockLines.empty() || font->blockText != t || font->blockWidth != r.Width()) {
        font->blockLines = WrapTextLines(t, r.Width(), measure);
        font->blockText = t;
        font->blockWidth = r.Width();
    }
    const std::vector<CString>& lines = font->blockLines;
    const int h = lineHeight * static_cast<int>(lines.size());
    r.top = r.CenterPoint().y - h / 2;
    r.bottom = r.top + h;
    DrawTextBlock(dc, lines, r, lineHeight, ScnTextAlignOf(m_style.align), *font, c, colour);
}

CRect ScnObj::CalcTextRect(wxDC& dc, int& lineHeight)
{
    CRect r = rect;
    r.NormalizeRect();
    if (m_text.IsEmpty())
        return r;
    const ScnTextFont* font = TextFontFor(dc, *this, m_cachedFont);
    DCStateSaver saved(dc);
    if (font)
        dc.SetFont(font->font);
    const CString t = PrepareScnText(m_text, ScnTextForm::Block);
    const TextMeasure measure = DcTextMeasure(dc);
    const int lh = dc.GetCharHeight();

    const CSize plain = MeasureTextLines(WrapTextLines(t, 0, measure), lh, measure);
    int w = plain.cx;
    int h = plain.cy;
    lineHeight = h;
    // Characters, not bytes: a UTF-8 continuation byte starts none.
    int chars = 0;
    for (char ch : t.str())
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++chars;
    chars = std::max(chars, 1);
    int margin = w / chars;
    if (m_style.wrap) {
        const CSize wrapped = MeasureTextLines(WrapTextLines(t, r.Width(), measure), lh, measure);
        if (std::abs(wrapped.cy - h) > 2) {
            margin = 0;
            h = wrapped.cy;
            w = std::max(wrapped.cx, r.Width());
        }
    }
    const CPoint c = r.CenterPoint();
    const int width = w + 2 * margin;
    const int height = h + 6;
    return CRect(c.x - width / 2, c.y - height / 2, c.x - width / 2 + width,
                 c.y - height / 2 + height);
}

// --- the fill picture

ScnImage* ScnObj::LoadFillHolder()
{
    if (!HasBitmapFill() || m_style.fill.bitmap.IsEmpty())
        return nullptr;
    // A video plays in a rectangle; it is no picture.
    if (HasVideoFill())
        return nullptr;
    if (!m_image || m_imageFile != m_style.fill.bitmap) {
        m_image = std::make_shared<ScnImage>();
        m_imageFile = m_style.fill.bitmap;
    }
    if (!m_image->HasBitmap() && !m_image->missing) {
        const CString path = SceneryPicturePath(m_style.fill.bitmap);
        if (!m_image->Load(path, !m_style.fill.noMask)) {
            CString msg;
            msg.Format("FAIL TO LOAD %s\n", path.c_str());
            NoteLastText(msg);
            m_image->Unload();
            m_image->missing = true;
        }
    }
    return m_image.get();
}

void ScnObj::UnloadImage()
{
    m_image.reset();
    m_imageFile.Empty();
}

void ScnObj::ReplaceMissingPicture()
{
    SetFillBitmap(CString());
    m_style.fill.kind = PAINT_SOLID;
    m_style.fill.color = 0xFFFFFF;
    m_style.lineWidth = 1;
    m_style.line.color = 0xC0C0C0;
    UnloadImage();
}
