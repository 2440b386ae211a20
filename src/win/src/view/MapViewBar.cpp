/*
 * Draws the layout in miniature with car and location markers, a legend, the view box and a
 * destination arrow, and lets the mouse drag the box, show tips and open a popup of switches.
 * Tracks and markers are rendered into a cached bitmap, and a paint copies it and draws box, arrow
 * and legend on top. That rendering also fills two hit lists in layout coordinates, which mouse
 * moves search. Pixels become layout points through GetMapping, which depends on the pane division
 * left by the last paint. Switches and colours are read from one settings string at construction
 * and written back at destruction.
 */
#include "view/MapViewBar.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include <wx/app.h>
#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/pen.h>

#include "MessageBox.h"
#include "doc/KZMDoc.h"
#include "doc/RunCommands.h"
#include "foundation/FontText.h"
#include "foundation/RectMapping.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/FrameMessageEvent.h"
#include "kit/StyledText.h"
#include "ops/OpsRows.h"
#include "ops/TrackLocn.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/MapSettingsDlg.h"
#include "view/ViewServices.h"

namespace {

constexpr COLORREF kPaneFill = RGB(230, 230, 230);
constexpr COLORREF kBorderColor = RGB(192, 192, 192);
constexpr int kBorderPixels = 2;
// In screen pixels; RenderLayoutPicture converts it to layout units, so markers keep their size on
// screen whatever the scale.
constexpr int kMarkerPixels = 4;
constexpr const char* kLegendFont = "12,0,0,0,Arial";
constexpr int kLegendRow = 16;      // the height of an entry at least
constexpr int kLegendSwatch = 12;   // the side of a swatch
constexpr int kLegendTextGap = 12;  // from the swatch to its label
constexpr int kLegendCountGap = 8;  // from the widest label to the counts
constexpr int kLegendMargin = 6;    // around the entries
constexpr int kRefreshGrowth = 4;  // view box thicknesses around a repainted rectangle

// Ties a popup command to its bit in m_show and its menu text. Both MapShowBitOfCommand and
// MakePopupMenu search this table, so a switch that is missing here neither appears in the popup
// nor toggles.
struct ShowCommand {
    int id;
    uint32_t bit;
    const char* text;
};

// In the popup's order.
constexpr ShowCommand kShowCommands[] = {
    {ID_MAP_SPOTTED, MSB_SPOTTED, "Spotted Cars"},
    {ID_MAP_UNSPOTTED, MSB_UNSPOTTED, "Unspotted Cars"},
    {ID_MAP_ENGINES, MSB_ENGINES, "Engines"},
    {ID_MAP_INDUSTRIES, MSB_INDUSTRIES, "Industries"},
    {ID_MAP_CLASS_YARDS, MSB_CLASS_YARDS, "Class Yards"},
    {ID_MAP_STAGING, MSB_STAGING, "Staging Tracks"},
    {ID_MAP_INTERCHANGES, MSB_INTERCHANGES, "Interchanges"},
    {ID_MAP_XO_RESERVED, MSB_XO_RESERVED, "XO Reserved Tracks"},
    {ID_MAP_LINKED_TRACKS, MSB_LINKED_TRACKS, "Linked Tracks"},
    {ID_MAP_LEGEND, MSB_LEGEND, "Legend"},
    {ID_MAP_TOOLTIPS, MSB_TOOLTIPS, "Tooltips"},
    {ID_MAP_DEST_ARROWS, MSB_DEST_ARROWS, "Dest Arrows"},
};

// The markers the legend explains; without one of them it is not drawn.
constexpr uint32_t kLegendMarkers = MSB_SPOTTED | MSB_UNSPOTTED | MSB_ENGINES | MSB_INDUSTRIES |
                                    MSB_CLASS_YARDS | MSB_STAGING | MSB_INTERCHANGES;

CRect FitLayout(const CSize& layoutSize, const wxRect& area)
{
    return FitRectKeepAspect(CRect(0, 0, layoutSize.cx, layoutSize.cy),
                             CRect(area.x, area.y, area.x + area.width, area.y + area.height));
}

// Without a layout the size is 0 by 0, which MapViewMapping answers with a zero scale and
// FittedMapScale with 1.
CSize LayoutSizeOf(const ::Layout* layout)
{
    return layout ? CSize(layout->GetWidth(), layout->GetHeight()) : CSize(0, 0);
}

// The plain drawing of tracks and tables: no tunnels, nothing concealed.
LayoutDrawOptions PictureDrawOptions()
{
    LayoutDrawOptions o;
    o.tracks.trackLines = true;
    o.tracks.fullTables = true;
    return o;
}

// One unit becomes one pixel from the top left corner. Draw calls it again after drawing in layout
// units, because the legend's rectangles are in client pixels.
void SetPixelMapping(wxDC& dc)
{
    dc.SetMapMode(wxMM_TEXT);
    dc.SetUserScale(1.0, 1.0);
    dc.SetLogicalOrigin(0, 0);
    dc.SetDeviceOrigin(0, 0);
}

void FillRectNoOutline(wxDC& dc, const CRect& r, COLORREF color)
{
    wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    wxDCBrushChanger brush(dc, wxBrush(ToWxColour(color)));
    dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

// A swatch shape in the square: filled, no outline of another colour.
void DrawSwatch(wxDC& dc, MapSwatch shape, const CRect& square, COLORREF color)
{
    // The pen serves the triangle and the diamond; the square replaces it with a transparent one.
    wxDCPenChanger pen(dc, wxPen(ToWxColour(color), 1));
    switch (shape) {
    case MapSwatch::Square: FillRectNoOutline(dc, square, color); break;
    case MapSwatch::Triangle: FillTriangle(dc, square, color); break;
    case MapSwatch::Diamond: FillDiamond(dc, square, color); break;
    }
}

// How large the layout shows when fitted into the area; 0 when it cannot.
double FittedMapScale(const CSize& layoutSize, const wxRect& area)
{
    // The area is tested before the layout, so a part with no room loses to one with room even
    // when the layout is empty.
    if (area.width <= 0 || area.height <= 0)
        return 0.0;
    if (layoutSize.cx <= 0 || layoutSize.cy <= 0)
        return 1.0;
    return std::min(static_cast<double>(area.width) / layoutSize.cx,
                    static_cast<double>(area.height) / layoutSize.cy);
}

// The text drawn in the rectangle, vertically centred, from its left edge
// or up to its right edge, and never past it.
void DrawLegendText(wxDC& dc, const wxRect& r, const CString& text, bool rightAligned)
{
    // LayOutMapPane can leave a label or count with zero width in a narrow pane.
    if (r.IsEmpty())
        return;
    const wxString t = wxString::FromUTF8(text.c_str());
    const wxSize extent = dc.GetTextExtent(t);
    // GetRight names the last pixel inside, hence the 1: a count 20 wide in a rectangle from 274
    // to 293 starts at 293 + 1 - 20 = 274.
    const int x = rightAligned ? r.GetRight() + 1 - extent.x : r.x;
    wxDCClipper clip(dc, r);
    dc.DrawText(t, x, r.y + (r.height - extent.y) / 2);
}

} // namespace

// Divides the pane between map and legend and places the entries, the first one lowest. Example: a
// 300 by 200 pane, a 1000 by 500 layout, one label 50 wide and one count 20 wide, text 14 high.
// The legend needs 12 + 24 + 50 + 8 + 20 = 114 by 12 + 16 = 28 pixels. Beside it the map would
// have scale 0.186, above it 0.3, so the legend goes below, at y 172. The swatch starts at x 192,
// the label at 216 and the count at 274.
MapPaneLayout LayOutMapPane(const wxSize& client, const CSize& layoutSize,
                            std::vector<MapLegendEntry> entries,
                            const std::function<wxSize(const CString&)>& measure)
{
    MapPaneLayout out;
    const wxRect whole(wxPoint(0, 0), client);
    out.map = whole;
    if (entries.empty() || client.x <= 0 || client.y <= 0)
        return out;
    int labelWidth = 0;
    int countWidth = 0;
    // All rows share one height, that of the tallest text, but never less than kLegendRow.
    int row = kLegendRow;
    for (const MapLegendEntry& e : entries) {
        const wxSize label = measure(e.label);
        const wxSize count = measure(e.count);
        labelWidth = std::max(labelWidth, label.x);
        countWidth = std::max(countWidth, count.x);
        row = std::max({row, label.y, count.y});
    }
    const int labelLeft = kLegendSwatch + kLegendTextGap;
    const int width = 2 * kLegendMargin + labelLeft + labelWidth + kLegendCountGap + countWidth;
    const int height = 2 * kLegendMargin + row * static_cast<int>(entries.size());

    // Beside the map or below it, whichever leaves the map larger.
    const wxRect besideMap(0, 0, std::max(0, client.x - width), client.y);
    const wxRect belowMap(0, 0, client.x, std::max(0, client.y - height));
    // On a tie the legend goes beside the map.
    const bool beside = FittedMapScale(layoutSize, besideMap) >= FittedMapScale(layoutSize, belowMap);
    out.map = beside ? besideMap : belowMap;
    out.legend = beside ? wxRect(besideMap.width, 0, client.x - besideMap.width, client.y)
                        : wxRect(0, belowMap.height, client.x, client.y - belowMap.height);

    // The column at the bottom right of the legend's part, cut to the pane.
    const int left = std::max(out.legend.x, out.legend.GetRight() + 1 - width) + kLegendMargin;
    const int right = out.legend.GetRight() + 1 - kLegendMargin;
    int bottom = out.legend.GetBottom() + 1 - kLegendMargin;
    for (MapLegendEntry& e : entries) {
        const int top = bottom - row;
        // Rows are filled upwards, so when the height runs out it is the later entries that are
        // dropped. Those dropped are absent from out.entries, and DrawLegend never sees them.
        if (top < out.legend.y)
            break;
        const int middle = top + row / 2;
        e.swatchRect = wxRect(left, middle - kLegendSwatch / 2, kLegendSwatch, kLegendSwatch);
        // In a pane too narrow for the full width the count gives way first to the label column's
        // left edge; the max calls keep the widths from going negative.
        const int countLeft = std::max(left + labelLeft, right - countWidth);
        e.countRect = wxRect(countLeft, top, std::max(0, right - countLeft), row);
        const int labelRight = std::max(left + labelLeft, countLeft - kLegendCountGap);
        e.labelRect = wxRect(left + labelLeft, top, labelRight - left - labelLeft, row);
        out.entries.push_back(std::move(e));
        bottom = top;
    }
    return out;
}

// Gives 0 for a command that is no switch, which is how RunCommand tells the switches from its
// other commands.
uint32_t MapShowBitOfCommand(int id)
{
    for (const ShowCommand& c : kShowCommands)
        if (c.id == id)
            return c.bit;
    return 0;
}

// Maps layout units to pixels of the area. An empty layout gets scale 0, so callers must test the
// scale before they convert back from pixels.
ViewMapping MapViewMapping(const CSize& layoutSize, const wxRect& area)
{
    ViewMapping m;
    if (layoutSize.cx <= 0 || layoutSize.cy <= 0) {
        m.scaleX = m.scaleY = 0.0;
        m.origin = area.GetTopLeft();
        return m;
    }
    const CRect fitted = FitLayout(layoutSize, area);
    // Taken from the fitted rectangle in whole pixels, not from the ideal ratio, so that the
    // mapped layout ends exactly at the picture's edges. The two scales can therefore differ
    // slightly.
    m.scaleX = static_cast<double>(fitted.Width()) / layoutSize.cx;
    m.scaleY = static_cast<double>(fitted.Height()) / layoutSize.cy;
    m.origin = wxPoint(fitted.left, fitted.top);
    return m;
}

// Puts the switches first as "show=" and a decimal number, then a space and the map's own items.
// ParseMapViewSettings reads the same form back.
CString FormatMapViewSettings(uint32_t show, const MapSettings& map)
{
    CString text;
    text.Format("show=%d %s", static_cast<int>(show), map.Format().c_str());
    return text;
}

// Looks for the "show" item among the space-separated ones, in either case; if there is none, the
// caller's value stays. The map then gets the whole text, so its parser meets the "show" item too.
void ParseMapViewSettings(const CString& text, uint32_t& show, MapSettings& map)
{
    int start = 0;
    for (CString item = text.Tokenize(" ", start); start >= 0; item = text.Tokenize(" ", start)) {
        const int eq = item.Find('=');
        if (eq >= 0 && item.Left(eq).CompareNoCase("show") == 0)
            show = static_cast<uint32_t>(StrToInt(item.Mid(eq + 1)));
    }
    map.Parse(text);
}

// Turns the text of a location hit into a tip. "L:X12" becomes "Linked track X12"; other text is
// taken as a label and looked up without regard to case, and the first matching row decides. A
// label with no row gives an empty text, which clears the tip.
CString LocationTipText(::Layout& layout, const CString& text)
{
    if (StrStartsWith(text, "L:", true))
        return "Linked track " + text.Mid(2);
    TrackLocnMgr* locations = layout.GetTrackLocnMgr();
    if (!locations)
        return CString();
    for (const TrackLocn& row : *locations) {
        if (row.label.CompareNoCase(text) != 0)
            continue;
        const CString kindName = GetTrackLocnKindName(row.kind);
        if (StrStartsWith(kindName, "industry", true))
            if (SRDefMgr* industries = layout.GetSRDefMgr())
                for (const SRDef& industry : *industries)
                    if (industry.GetName().CompareNoCase(text) == 0) {
                        const CString own = GetViewServices().IndustryTooltip(industry);
                        // An industry without a tooltip of its own falls through to the general
                        // "label: kind" form.
                        if (!own.IsEmpty())
                            return own;
                        break;
                    }
        CString tip;
        tip.Format("%s: %s", text.c_str(), kindName.c_str());
        return tip;
    }
    return CString();
}

// --- the pane

MapViewBar::MapViewBar(wxWindow* parent, int id, std::function<CKZMDoc*()> currentDoc)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
      m_currentDoc(std::move(currentDoc))
{
    // wxAutoBufferedPaintDC needs this style. It also stops the background from being erased
    // before a paint, which Draw covers completely anyway.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &MapViewBar::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &MapViewBar::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &MapViewBar::OnMouse, this);
    Bind(wxEVT_MOTION, &MapViewBar::OnMouse, this);
    Bind(wxEVT_RIGHT_DOWN, &MapViewBar::OnRightDown, this);
    // wxWidgets requires a window that captures the mouse to handle the loss of it. The drag ends
    // here because no button release may follow.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
    Bind(VM_EVT_FRAME_MESSAGE, &MapViewBar::OnFrameMessage, this);
    LoadSettings();
}

MapViewBar::~MapViewBar()
{
    // The switches and the dialog change just the members, so their values reach the settings
    // here.
    SaveSettings();
}

// A different layout needs no clearing here, since Draw compares it with m_pictureLayout and
// renders again. Null must be passed before the layout is destroyed, as the mouse handlers work
// through this pointer.
void MapViewBar::SetLayout(::Layout* layout)
{
    m_layout = layout;
    if (!layout) {
        // The picture must not outlive the layout it shows: a new one may
        // come at the same address.
        m_picture.reset();
        m_pictureLayout = nullptr;
        m_carHits.clear();
        m_locationHits.clear();
    }
    if (GetHandle())
        Refresh(false);
}

// Kind 1 repaints over the cached picture, kind 2 drops the picture first so that the next Draw
// renders it anew, and other kinds do nothing. The rectangle is in layout coordinates; without one
// the whole pane is repainted. Update makes the paint happen before the call returns.
void MapViewBar::RefreshMap(int kind, const CRect* rect)
{
    // A hidden pane still forgets its picture: shown again, it would draw
    // what the layout was when it was hidden.
    if (kind == 2)
        m_picture.reset();
    if (!GetHandle() || !IsShownOnScreen() || (kind != 1 && kind != 2))
        return;
    if (rect) {
        wxRect area = GetMapping().ToDevice(*rect);
        // A rectangle made from a single point has no extent, so it is grown in proportion to the
        // box's line: with thickness 2, by 8 pixels on each side.
        area.Inflate(kRefreshGrowth * m_map.viewBoxThickness);
        RefreshRect(area, false);
    } else {
        Refresh(false);
    }
    Update();
}

void MapViewBar::LoadSettings()
{
    Settings& settings = GetSettings();
    // On first use the members' initial values are stored, and the parse below then reads those
    // same values back.
    if (settings[SettingNo::MapViewSettings].value.IsEmpty())
        SaveSettings();
    ParseMapViewSettings(settings[SettingNo::MapViewSettings].value, m_show, m_map);
}

void MapViewBar::SaveSettings() const
{
    GetSettings()[SettingNo::MapViewSettings].value = FormatMapViewSettings(m_show, m_map);
}

ViewMapping MapViewBar::GetMapping() const
{
    return MapViewMapping(LayoutSizeOf(m_layout), MapArea());
}

// The stored division counts only while the client size is the one it was made for. After a resize
// and before the next paint it would be stale.
wxRect MapViewBar::MapArea() const
{
    // Until a paint has divided the pane at its size the map has all of it.
    if (m_paneLaidOut && m_lastClient == GetClientSize())
        return m_paneLayout.map;
    return wxRect(wxPoint(0, 0), GetClientSize());
}

// Without a usable scale the result is the layout's corner, which callers cannot tell from a real
// hit there. The negated comparisons also catch a scale that is not a number.
CPoint MapViewBar::ClientToLayout(const wxPoint& pixel) const
{
    const ViewMapping m = GetMapping();
    if (!(m.scaleX > 0) || !(m.scaleY > 0))
        return CPoint(0, 0);
    return m.ToLogical(pixel);
}

// Uses the same fit and area as GetMapping, so the bitmap drawn here lines up with the box and
// arrow drawn through the mapping.
wxRect MapViewBar::FittedRect() const
{
    const CRect r = FitLayout(LayoutSizeOf(m_layout), MapArea());
    return wxRect(r.left, r.top, r.Width(), r.Height());
}

CKZMView* MapViewBar::FirstView() const
{
    CKZMDoc* doc = CurrentDoc();
    return doc ? doc->GetFirstView() : nullptr;
}

// --- painting

void MapViewBar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

// The order matters: the pane is divided first, because the map's part sets the picture's size;
// then the picture is rendered if it is out of date; then box and arrow go over it in layout
// units, and the legend last in pixels. Moving the box or the arrow thus costs no new rendering.
void MapViewBar::Draw(wxDC& dc)
{
    const wxSize client = GetClientSize();
    SetPixelMapping(dc);
    CKZMDoc* doc = CurrentDoc();
    if (!doc) {
        // The mouse handlers test m_layout, so clearing it stops them from using a layout whose
        // document is gone.
        m_layout = nullptr;
        m_paneLaidOut = false;
        m_paneLayout = MapPaneLayout();
        dc.SetBackground(wxBrush(ToWxColour(GetSettings().GetColor(SettingNo::WindowFillColor))));
        dc.Clear();
        return;
    }
    m_layout = &doc->GetLayout();
    const wxRect previousMap = m_paneLayout.map;
    UpdatePaneLayout(dc, client);
    // The map's part can change while the pane keeps its size: a count that goes from "(9)" to
    // "(10)" may widen the legend and shrink the map, and the picture must then be rendered at the
    // new size.
    const bool resized = !m_paneLaidOut || client != m_lastClient || m_paneLayout.map != previousMap;
    // Both members must be set before FittedRect and GetMapping are called, because MapArea uses
    // the new division only when they match the client size.
    m_lastClient = client;
    m_paneLaidOut = true;
    const wxRect fitted = FittedRect();
    if (!m_picture || resized || m_pictureLayout != m_layout)
        RenderLayoutPicture(fitted.GetSize());

    dc.SetBackground(wxBrush(ToWxColour(kPaneFill)));
    dc.Clear();
    if (m_picture && m_picture->IsOk())
        dc.DrawBitmap(*m_picture, fitted.GetTopLeft());

    const ViewMapping mapping = GetMapping();
    if (mapping.scaleX > 0 && mapping.scaleY > 0 && !m_paneLayout.map.IsEmpty()) {
        // The view box and the arrow stay on the map: the legend has its own part.
        wxDCClipper clip(dc, m_paneLayout.map);
        mapping.Apply(dc);
        // PixelsToLogical depends on the mapping in force, so line widths are converted after
        // Apply.
        DrawRectOutline(dc, CRect(0, 0, m_layout->GetWidth(), m_layout->GetHeight()), kBorderColor,
                        PixelsToLogical(dc, kBorderPixels));
        if (CKZMView* view = doc->GetFirstView(); view && view->noDeferredStart)
            DrawRectOutline(dc, view->GetVisibleRect(), m_map.viewBoxColor,
                            PixelsToLogical(dc, m_map.viewBoxThickness));
        DrawDestArrow(dc);
        SetPixelMapping(dc);
    }
    DrawLegend(dc);
}

// Runs in each paint with a document, so the legend's counts are current even when the markers
// still come from an older picture. The text is measured in the font DrawLegend later uses; with
// another font the rectangles would not fit.
void MapViewBar::UpdatePaneLayout(wxDC& dc, const wxSize& client)
{
    if (!m_legendFont.IsOk()) {
        LOGFONT lf;
        COLORREF unused = 0;
        ParseFontSpec(kLegendFont, lf, unused);
        // The text's height is the font's cell height in pixels.
        m_legendFont = MakePixelFont(lf);
    }
    wxDCFontChanger font(dc, m_legendFont);
    m_paneLayout = LayOutMapPane(client, LayoutSizeOf(m_layout), LegendEntries(),
                                 [&dc](const CString& text) {
                                     return dc.GetTextExtent(wxString::FromUTF8(text.c_str()));
                                 });
}

// Rebuilds the picture and the hit lists together, so that a hit rectangle matches a marker that
// is on the picture. The lists are cleared before the early returns; a picture without room leaves
// m_picture null, and the next Draw tries again.
void MapViewBar::RenderLayoutPicture(const wxSize& size)
{
    m_picture.reset();
    m_pictureLayout = m_layout;
    m_carHits.clear();
    m_locationHits.clear();
    if (size.x <= 0 || size.y <= 0)
        return;
    m_picture = std::make_unique<wxBitmap>(size.x, size.y, 24);
    wxMemoryDC dc(*m_picture);
    SetPixelMapping(dc);
    dc.SetBackground(wxBrush(ToWxColour(m_map.backgroundColor)));
    dc.Clear();
    if (!m_layout)
        return;
    // The bitmap has its own origin at 0, so the mapping is made for its size alone and not for
    // its place in the pane.
    const ViewMapping mapping = MapViewMapping(LayoutSizeOf(m_layout), wxRect(wxPoint(0, 0), size));
    if (!(mapping.scaleX > 0) || !(mapping.scaleY > 0))
        return;
    mapping.Apply(dc);
    m_layout->Draw(dc, nullptr, PictureDrawOptions());
    DrawMarkers(dc, PixelsToLogical(dc, kMarkerPixels));
    // Releases the bitmap from this DC, since Draw paints from it next.
    dc.SelectObject(wxNullBitmap);
}

// Later markers cover earlier ones, so the active engine is drawn after the engines to show in its
// own colour. Its second hit record names the same car and changes nothing for the mouse.
void MapViewBar::DrawMarkers(wxDC& dc, int markerSize)
{
    if (m_show & MSB_SPOTTED)
        DrawCarMarkers(dc, "spotted", MM_SPOTTED_CARS, markerSize);
    if (m_show & MSB_UNSPOTTED)
        DrawCarMarkers(dc, "unspotted", MM_UNSPOTTED_CARS, markerSize);
    if (m_show & MSB_ENGINES) {
        DrawCarMarkers(dc, "engine", MM_ENGINES, markerSize);
        const CString label = GetRunCommandServices().GetActiveEngineLabel(*m_layout);
        if (Car* engine = label.IsEmpty() ? nullptr : m_layout->GetTrains().FindCarByLabel(label, true))
            DrawCarMarker(dc, *engine, m_map.markerColors[MM_ACTIVE_ENGINE], markerSize);
    }
    // The colour index is found by arithmetic, so the TLK_ kinds must stand in the same order as
    // the MM_ markers from industries on. LegendEntries names the markers directly, and a kind out
    // of order would show one colour on the map and another in the legend.
    const std::pair<uint32_t, int> kinds[] = {{MSB_INDUSTRIES, TLK_INDUSTRY},
                                              {MSB_CLASS_YARDS, TLK_CLASS_YARD},
                                              {MSB_STAGING, TLK_STAGING},
                                              {MSB_INTERCHANGES, TLK_INTERCHANGE},
                                              {MSB_XO_RESERVED, TLK_XO_RESERVED}};
    // The kinds' colours follow the marker list from industries on.
    for (const auto& [bit, kind] : kinds)
        if (m_show & bit)
            DrawLocationMarkers(dc, kind, MM_INDUSTRIES + kind - TLK_INDUSTRY, markerSize);
    if (m_show & MSB_LINKED_TRACKS)
        DrawLinkedTrackMarkers(dc, markerSize);
}

void MapViewBar::DrawCarMarkers(wxDC& dc, const CString& filter, int colorIndex, int markerSize)
{
    // The set is ordered by address, so which of two overlapping cars lies on top is not fixed.
    std::set<Car*> cars;
    m_layout->GetTrains().CollectCarsMatching(cars, filter);
    for (Car* car : cars)
        DrawCarMarker(dc, *car, m_map.markerColors[colorIndex], markerSize);
}

// Draws the square and records it as a hit with the car's number as text, which OnMouseMove turns
// back into a car. A selected car also gets a cross.
void MapViewBar::DrawCarMarker(wxDC& dc, const Car& car, COLORREF color, int markerSize)
{
    const CPoint pt = car.GetPos().GetPoint();
    const CRect square = RectAroundPoint(pt, markerSize);
    FillRectNoOutline(dc, square, color);
    CString number;
    number.Format("%d", car.id);
    m_carHits.push_back({square, number});
    if (!car.IsSelected())
        return;
    // Half the cross's width and height: it spans 12 by 8 pixels on screen, wider than the marker.
    const int dx = PixelsToLogical(dc, 6);
    const int dy = PixelsToLogical(dc, 4);
    const COLORREF selected = GetSettings().GetColor(SettingNo::ClrSelected);
    const int width = PixelsToLogical(dc, 3);
    DrawLineWithPen(dc, CPoint(pt.x - dx, pt.y - dy), CPoint(pt.x + dx, pt.y + dy), selected, width);
    DrawLineWithPen(dc, CPoint(pt.x - dx, pt.y + dy), CPoint(pt.x + dx, pt.y - dy), selected, width);
}

void MapViewBar::DrawLocationMarkers(wxDC& dc, int kind, int colorIndex, int markerSize)
{
    TrackLocnMgr* locations = m_layout->GetTrackLocnMgr();
    if (!locations)
        return;
    const COLORREF color = m_map.markerColors[colorIndex];
    for (const TrackLocn& row : *locations) {
        if (row.kind != kind)
            continue;
        const CPoint pt = m_layout->GetTracks().GetLabelPoint(row.label);
        // The point (0, 0) stands for a label with no place on the layout, so no marker is drawn
        // at the corner.
        if (pt == CPoint(0, 0))
            continue;
        // Half as large again as a car's marker, in whole units: 10 gives 15, and 5 gives 7.
        const CRect square = RectAroundPoint(pt, markerSize * 3 / 2);
        DrawSwatch(dc, MapSwatch::Triangle, square, color);
        m_locationHits.push_back({square, row.label});
    }
}

void MapViewBar::DrawLinkedTrackMarkers(wxDC& dc, int markerSize)
{
    const COLORREF color = m_map.markerColors[MM_LINKED_TRACKS];
    for (Track* track : m_layout->GetTracks().GetLinkedTracks()) {
        // The link is at the end whose junction holds the track alone.
        Jxn* end = track->GetJxnAtEnd(0);
        // End 0 is kept if its junction holds at most one track; otherwise end 1 is taken without
        // the same test.
        if (end && end->GetLinkCount() > 1)
            end = track->GetJxnAtEnd(1);
        if (!end)
            continue;
        const CRect square = RectAroundPoint(end->GetPoint(), markerSize * 3 / 2);
        DrawSwatch(dc, MapSwatch::Diamond, square, color);
        // The "L:" prefix is what LocationTipText recognises, so the two must change together.
        m_locationHits.push_back({square, "L:" + track->GetLinkTrackRef()});
    }
}

// Collects the rows for the markers switched on, lowest row first, as LayOutMapPane expects. The
// legend switch alone is not enough: one of kLegendMarkers must be on too, so linked tracks or XO
// reserved tracks by themselves bring up no legend.
std::vector<MapLegendEntry> MapViewBar::LegendEntries() const
{
    std::vector<MapLegendEntry> shown;
    if (!m_layout || !(m_show & MSB_LEGEND) || !(m_show & kLegendMarkers))
        return shown;
    CarCounts cars;
    m_layout->GetTrains().CountCars(cars);
    TrackLocnCounts places;
    if (const TrackLocnMgr* locations = m_layout->GetTrackLocnMgr())
        places = locations->CountKinds();
    const int linked = static_cast<int>(m_layout->GetTracks().GetLinkedTracks().size());
    const CString engineLabel = GetRunCommandServices().GetActiveEngineLabel(*m_layout);
    const bool activeEngine =
        !engineLabel.IsEmpty() && m_layout->GetTrains().FindCarByLabel(engineLabel, true);

    // A row needs its bit set in m_show and its shown flag. The flag matters for the active
    // engine, which shares MSB_ENGINES with the engines row and is left out when no such engine is
    // found.
    struct Entry {
        uint32_t bit;
        const char* text;
        MapSwatch swatch;
        int color;
        int count;
        bool shown;
    };
    // From the bottom up.
    const Entry entries[] = {
        {MSB_LINKED_TRACKS, "linked tracks", MapSwatch::Diamond, MM_LINKED_TRACKS, linked, true},
        {MSB_ENGINES, "active engine", MapSwatch::Square, MM_ACTIVE_ENGINE, 1, activeEngine},
        {MSB_XO_RESERVED, "xo reserved", MapSwatch::Triangle, MM_XO_RESERVED,
         places.kinds[TLK_XO_RESERVED], true},
        {MSB_INTERCHANGES, "interchange", MapSwatch::Triangle, MM_INTERCHANGES,
         places.kinds[TLK_INTERCHANGE], true},
        {MSB_STAGING, "staging", MapSwatch::Triangle, MM_STAGING_TRACKS, places.kinds[TLK_STAGING],
         true},
        {MSB_CLASS_YARDS, "class yard", MapSwatch::Triangle, MM_CLASS_YARDS,
         places.kinds[TLK_CLASS_YARD], true},
        {MSB_INDUSTRIES, "industry", MapSwatch::Triangle, MM_INDUSTRIES,
         places.kinds[TLK_INDUSTRY], true},
        {MSB_ENGINES, "engines", MapSwatch::Square, MM_ENGINES, cars.engines, true},
        {MSB_UNSPOTTED, "unspotted cars", MapSwatch::Square, MM_UNSPOTTED_CARS, cars.unspotted,
         true},
        {MSB_SPOTTED, "spotted cars", MapSwatch::Square, MM_SPOTTED_CARS, cars.spotted, true},
    };
    for (const Entry& e : entries) {
        if (!(m_show & e.bit) || !e.shown)
            continue;
        MapLegendEntry entry;
        entry.swatch = e.swatch;
        entry.colorIndex = e.color;
        entry.label = e.text;
        entry.count.Format("(%d)", e.count);
        shown.push_back(std::move(entry));
    }
    return shown;
}

void MapViewBar::DrawLegend(wxDC& dc)
{
    if (m_paneLayout.entries.empty())
        return;
    wxDCFontChanger font(dc, m_legendFont);
    wxDCClipper clip(dc, m_paneLayout.legend);
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const MapLegendEntry& e : m_paneLayout.entries) {
        const wxRect& r = e.swatchRect;
        CRect square(r.x, r.y, r.x + r.width, r.y + r.height);
        // Triangles and diamonds get one pixel more on each side, 14 instead of 12.
        if (e.swatch != MapSwatch::Square)
            square.InflateRect(1, 1);
        DrawSwatch(dc, e.swatch, square, m_map.markerColors[e.colorIndex]);
        DrawLegendText(dc, e.labelRect, e.label, false);
        DrawLegendText(dc, e.countRect, e.count, true);
    }
}

// Both ends at (0, 0) mean that there is no arrow; EraseDestArrow sets that state and tests it in
// the same way.
void MapViewBar::DrawDestArrow(wxDC& dc) const
{
    if (m_arrowFrom == CPoint(0, 0) && m_arrowTo == CPoint(0, 0))
        return;
    DrawArrow(dc, m_arrowFrom, m_arrowTo, PixelsToLogical(dc, m_map.arrowThickness),
              m_map.arrowColor);
}

// The client area to repaint for the arrow, which can point in any direction, hence the
// normalising. With thickness 2 the margin is 2 + 3 * 2 = 8 pixels; with 0 it is still 5.
wxRect MapViewBar::ArrowPixels() const
{
    const ViewMapping m = GetMapping();
    CRect r(m_arrowFrom.x, m_arrowFrom.y, m_arrowTo.x, m_arrowTo.y);
    r.NormalizeRect();
    wxRect area = m.ToDevice(r);
    // The head is wider than the shaft.
    area.Inflate(2 + 3 * std::max(1, m_map.arrowThickness));
    return area;
}

void MapViewBar::EraseDestArrow()
{
    if (m_arrowFrom == CPoint(0, 0) && m_arrowTo == CPoint(0, 0))
        return;
    // The area must be taken before the ends are cleared, as it is computed from them.
    const wxRect area = ArrowPixels();
    m_arrowFrom = m_arrowTo = CPoint(0, 0);
    RefreshRect(area, false);
    Update();
}

// --- the mouse

void MapViewBar::OnMouse(wxMouseEvent& event)
{
    // Lets the default handling go on, such as taking the focus on a click.
    event.Skip();
    if (event.GetEventType() == wxEVT_LEFT_DOWN)
        OnLeftDown(event.GetPosition());
    else if (event.GetEventType() == wxEVT_LEFT_UP)
        OnLeftUp();
    else
        OnMouseMove(event.GetPosition());
}

// Starts a drag if the press falls inside the view box. m_draggedView is set even when it does
// not, so m_dragging alone tells whether a drag is under way.
void MapViewBar::OnLeftDown(const wxPoint& client)
{
    if (!m_layout)
        return;
    const CPoint pt = ClientToLayout(client);
    m_draggedView = FirstView();
    if (!m_draggedView)
        return;
    const CRect visible = m_draggedView->GetVisibleRect();
    if (!visible.PtInRect(pt))
        return;
    // Where the box was gripped. With its corner at (100, 50) and a press at (130, 60) the offset
    // is (30, 10), and the box does not jump to the pointer on the first move.
    m_dragOffset = pt - visible.TopLeft();
    m_dragging = true;
    // The drag goes on when the pointer leaves the pane.
    if (IsShownOnScreen() && !HasCapture())
        CaptureMouse();
}

// During a drag it scrolls the view and does nothing else; otherwise it finds what lies under the
// pointer and updates tip and arrow. A car takes precedence over a location at the same spot.
void MapViewBar::OnMouseMove(const wxPoint& client)
{
    const CPoint pt = ClientToLayout(client);
    if (m_dragging) {
        // The view follows in its own pixels, so it lands where the box was dragged.
        if (!m_draggedView || m_draggedView != FirstView())
            return;
        const CPoint wanted = pt - m_dragOffset;
        // Measured from where the view really stands, not from the last pointer position, so
        // rounding does not add up over many moves. With the grip (30, 10), the corner at (100,
        // 50) and the pointer at (150, 60), the difference is (20, 0), or 40 pixels in a view at
        // scale 2.
        const CSize diff = wanted - m_draggedView->GetVisibleRect().TopLeft();
        if (diff == CSize(0, 0))
            return;
        const ViewMapping view = m_draggedView->GetMapping();
        m_draggedView->ScrollByPixels(wxPoint(static_cast<int>(std::lround(diff.cx * view.scaleX)),
                                              static_cast<int>(std::lround(diff.cy * view.scaleY))));
        Refresh(false);
        Update();
        return;
    }
    if (!(m_show & (MSB_TOOLTIPS | MSB_DEST_ARROWS)) || !m_layout)
        return;
    Car* car = nullptr;
    for (const MapHitRecord& hit : m_carHits)
        if (hit.rect.PtInRect(pt)) {
            // The hits date from the last rendering, so the car is looked up by number instead of
            // being held by pointer. If it is no longer found, the locations are searched.
            car = m_layout->GetTrains().FindCarById(StrToInt(hit.text));
            break;
        }
    if (m_show & MSB_TOOLTIPS) {
        CString tip;
        if (car) {
            tip = car->GetDescription();
        } else {
            for (const MapHitRecord& hit : m_locationHits)
                if (hit.rect.PtInRect(pt)) {
                    tip = LocationTipText(*m_layout, hit.text);
                    break;
                }
        }
        UpdateTooltip(tip);
    }
    // The old arrow goes first, while its ends are still known; ShowCarDestination overwrites
    // them.
    EraseDestArrow();
    if ((m_show & MSB_DEST_ARROWS) && car)
        ShowCarDestination(*car);
}

// Sets the arrow from the car to its destination's label and repaints its area. A car with no
// destination, with "~" for one, or already spotted gets no arrow.
void MapViewBar::ShowCarDestination(const Car& car)
{
    const CString& dest = car.GetDest();
    if (dest.IsEmpty() || dest == "~" || car.IsSpotted())
        return;
    const CPoint from = car.GetPos().GetPoint();
    const CPoint target = m_layout->GetTracks().GetLabelPoint(dest);
    const ViewMapping m = GetMapping();
    if (!(m.scaleX > 0))
        return;
    // The tip stops short of the label's point, so the marker stays visible.
    const double shortBy = 3.0 * m_map.arrowThickness / m.scaleX;
    m_arrowFrom = from;
    m_arrowTo = PointAlongLine(target, from, shortBy);
    RefreshRect(ArrowPixels(), false);
    Update();
}

void MapViewBar::UpdateTooltip(const CString& text)
{
    // Mouse moves within one marker bring the same text again and again; the tip is then left
    // alone.
    if (text == m_tipText)
        return;
    m_tipText = text;
    if (text.IsEmpty())
        UnsetToolTip();
    else
        SetToolTip(wxString::FromUTF8(text.c_str()));
}

// The capture is given up even when no drag is under way. Kind 1 is enough for the repaint, since
// a drag moves the box and not the markers.
void MapViewBar::OnLeftUp()
{
    if (HasCapture())
        ReleaseMouse();
    if (!m_dragging)
        return;
    m_dragging = false;
    RefreshMap(1);
}

// --- the popup and its commands

wxMenu* MapViewBar::MakePopupMenu(uint32_t show)
{
    // The caller owns the menu; OnRightDown hands it to a unique_ptr.
    auto* menu = new wxMenu;
    // The items carry the toolkit's ids; the commands lie above its limit.
    menu->Append(UiIdForCommand(ID_MAP_ZOOM_TO_CURSOR), "Zoom To Cursor");
    // Takes text and state from kShowCommands; an id that is not in the table adds no item.
    auto check = [menu, show](int id) {
        for (const ShowCommand& c : kShowCommands)
            if (c.id == id) {
                menu->AppendCheckItem(UiIdForCommand(id), c.text);
                menu->Check(UiIdForCommand(id), (show & c.bit) != 0);
            }
    };
    menu->AppendSeparator();
    for (int id : {ID_MAP_SPOTTED, ID_MAP_UNSPOTTED, ID_MAP_ENGINES})
        check(id);
    menu->AppendSeparator();
    for (int id : {ID_MAP_INDUSTRIES, ID_MAP_CLASS_YARDS, ID_MAP_STAGING, ID_MAP_INTERCHANGES,
                   ID_MAP_XO_RESERVED, ID_MAP_LINKED_TRACKS})
        check(id);
    menu->AppendSeparator();
    for (int id : {ID_MAP_LEGEND, ID_MAP_TOOLTIPS, ID_MAP_DEST_ARROWS})
        check(id);
    menu->AppendSeparator();
    menu->Append(UiIdForCommand(ID_MAP_SETTINGS), "Settings...");
    return menu;
}

void MapViewBar::OnRightDown(wxMouseEvent& event)
{
    // Kept because ZoomToCursor runs after the menu closes, when the pointer has moved to the
    // chosen item.
    m_contextPoint = event.GetPosition();
    std::unique_ptr<wxMenu> menu(MakePopupMenu(m_show));
    const int id = GetPopupMenuSelectionFromUser(*menu, m_contextPoint);
    if (id != wxID_NONE)
        RunCommand(CommandForUiId(id));
}

// Returns whether the command was one of the map's, so that a caller can pass others on.
bool MapViewBar::RunCommand(int id)
{
    if (MapShowBitOfCommand(id)) {
        ToggleShowBit(id);
        return true;
    }
    switch (id) {
    case ID_MAP_ZOOM_TO_CURSOR: ZoomToCursor(); return true;
    case ID_MAP_SETTINGS: RunSettingsDialog(); return true;
    default: return false;
    }
}

// Flips the one bit. The markers are part of the cached picture, so kind 2 is needed to render it
// again.
void MapViewBar::ToggleShowBit(int command)
{
    m_show ^= MapShowBitOfCommand(command);
    RefreshMap(2);
}

void MapViewBar::ZoomToCursor()
{
    CKZMView* view = FirstView();
    if (!view || !m_layout)
        return;
    const CPoint pt = ClientToLayout(m_contextPoint);
    CRect visible = view->GetVisibleRect();
    const CPoint centre = visible.CenterPoint();
    // The rectangle keeps its size and moves until its centre is the clicked point: from centre
    // (200, 100) to (350, 80) it shifts by (150, -20).
    visible.OffsetRect(pt.x - centre.x, pt.y - centre.y);
    view->ZoomToLayoutRect(visible, true);
}

void MapViewBar::RunSettingsDialog()
{
    CMapSettingsDlg dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    dlg.Exchange(m_map, true);
    // On cancel m_map is untouched, because the dialog works on its own values until the second
    // Exchange.
    if (dlg.DoModal() != IDOK)
        return;
    dlg.Exchange(m_map, false);
    RefreshMap(2);
}

// Handles MapRefresh and passes other messages on. The event's wParam is the kind for RefreshMap,
// and a point, in layout coordinates, becomes an empty rectangle that RefreshMap grows.
void MapViewBar::OnFrameMessage(CFrameMessageEvent& event)
{
    if (event.GetMessage() != FrameMessage::MapRefresh) {
        event.Skip();
        return;
    }
    if (event.HasPoint()) {
        const CRect around(event.GetPoint(), event.GetPoint());
        RefreshMap(event.GetWParam(), &around);
    } else {
        RefreshMap(event.GetWParam());
    }
}
