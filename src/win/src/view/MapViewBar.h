// The overview map pane: the whole layout of the document in front, scaled
// to fit, with coloured markers for cars, engines, operations locations and
// linked tracks, a legend with counts and the frame of the area the layout
// view shows. Dragging that frame scrolls the view; hovering a marker shows
// its tooltip and a car's arrow to its destination; the popup chooses what
// is shown, centres the view on a point and opens the map settings.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/window.h>

#include "CString.h"
#include "Geometry.h"
#include "view/MapSettings.h"
#include "view/ViewMapping.h"

class Car;
class CFrameMessageEvent;
class CKZMDoc;
class CKZMView;
class Layout;
class wxDC;
class wxMenu;

// What the pane shows; all of them at first.
enum MapShowBit : uint32_t {
    MSB_LEGEND = 0x1,
    MSB_SPOTTED = 0x2,
    MSB_UNSPOTTED = 0x4,
    MSB_ENGINES = 0x8,
    MSB_INDUSTRIES = 0x10,
    MSB_CLASS_YARDS = 0x20,
    MSB_STAGING = 0x40,
    MSB_INTERCHANGES = 0x80,
    MSB_TOOLTIPS = 0x100,
    MSB_DEST_ARROWS = 0x200,
    MSB_XO_RESERVED = 0x400,
    MSB_LINKED_TRACKS = 0x800,
    MSB_ALL = 0xFFF,
};

// The pane's popup commands.
enum : int {
    ID_MAP_SPOTTED = 33650,
    ID_MAP_UNSPOTTED = 33651,
    ID_MAP_ENGINES = 33652,
    ID_MAP_SETTINGS = 33653,
    ID_MAP_LEGEND = 33654,
    ID_MAP_INDUSTRIES = 33655,
    ID_MAP_CLASS_YARDS = 33656,
    ID_MAP_STAGING = 33657,
    ID_MAP_INTERCHANGES = 33658,
    ID_MAP_TOOLTIPS = 33663,
    ID_MAP_DEST_ARROWS = 33664,
    ID_MAP_ZOOM_TO_CURSOR = 33669,
    ID_MAP_XO_RESERVED = 33670,
    ID_MAP_LINKED_TRACKS = 33792,
};

// The bit a show command flips; 0 for any other id.
uint32_t MapShowBitOfCommand(int id);

// The layout (0, 0, width, height) fitted into the area with its aspect
// kept and centred; scales of 0 for a layout without extent.
ViewMapping MapViewMapping(const CSize& layoutSize, const wxRect& area);

// The stored text: "show=<bits> " and the map settings' text.
CString FormatMapViewSettings(uint32_t show, const MapSettings& map);
// The show bits from the key "show" (any case; 0 when not a number) and
// the map settings from the rest; keys absent leave their values.
void ParseMapViewSettings(const CString& text, uint32_t& show, MapSettings& map);

// The tooltip of a location marker: "L:ref" is a linked track, else the
// track location of that name with its kind, an industry with the
// operations' own text; empty when nothing matches.
CString LocationTipText(Layout& layout, const CString& text);

// How a legend swatch is shaped.
enum class MapSwatch { Square, Triangle, Diamond };

// One entry of the legend: what it shows and, once laid out, where (pixels).
struct MapLegendEntry {
    MapSwatch swatch = MapSwatch::Square;
    int colorIndex = 0; // into the map settings' marker colours
    CString label;
    CString count;      // "(n)"
    wxRect swatchRect;
    wxRect labelRect;
    wxRect countRect;   // the counts share one column, right-aligned
};

// The pane divided between the map and its legend (pixels).
struct MapPaneLayout {
    wxRect map;    // the layout is fitted into this part
    wxRect legend; // the legend's own part; empty without a legend
    std::vector<MapLegendEntry> entries; // bottom entry first
};

// Lays the entries out in a column of labels and one of counts, beside the
// map or below it, on the side that leaves the map larger; the column
// stands at the bottom right of its part. Entries that do not fit the pane
// are left out from the top. measure gives a text's size in the legend font.
MapPaneLayout LayOutMapPane(const wxSize& client, const CSize& layoutSize,
                            std::vector<MapLegendEntry> entries,
                            const std::function<wxSize(const CString&)>& measure);

// A marker's square (layout units) and the text behind it: a car's number,
// a location's label or "L:" and a linked track's reference.
struct MapHitRecord {
    CRect rect;
    CString text;
};

class MapViewBar : public wxWindow {
public:
    // currentDoc answers the document open in front, or null.
    MapViewBar(wxWindow* parent, int id, std::function<CKZMDoc*()> currentDoc);
    ~MapViewBar() override;

    // The layout shown until the next paint takes the front document's;
    // null when the document closes.
    void SetLayout(::Layout* layout);
    ::Layout* GetLayout() const { return m_layout; }
    // Kind 1 repaints, kind 2 renders the layout picture again first; with
    // a rectangle (layout units) only the area around it. Nothing while the
    // pane is hidden.
    void RefreshMap(int kind, const CRect* rect = nullptr);

    // The setting MapViewSettings; an empty one is written with the
    // current values first.
    void LoadSettings();
    void SaveSettings() const;
    uint32_t GetShowBits() const { return m_show; }
    MapSettings& GetMapSettings() { return m_map; }

    // The map's mapping over the client area, and conversions through it.
    ViewMapping GetMapping() const;
    CPoint ClientToLayout(const wxPoint& pixel) const;

    // What a paint draws over the client area.
    void Draw(wxDC& dc);
    // The division of the pane at the last paint.
    const MapPaneLayout& GetPaneLayout() const { return m_paneLayout; }
    const std::vector<MapHitRecord>& GetCarHits() const { return m_carHits; }
    const std::vector<MapHitRecord>& GetLocationHits() const { return m_locationHits; }
    bool HasLayoutPicture() const { return m_picture != nullptr; }
    bool IsDragging() const { return m_dragging; }
    const CString& GetTipText() const { return m_tipText; }
    // The destination arrow's ends; both (0, 0) when none is drawn.
    const CPoint& GetArrowStart() const { return m_arrowFrom; }
    const CPoint& GetArrowEnd() const { return m_arrowTo; }

    // The popup with the check marks of the show bits; its items carry
    // UiIdForCommand of the commands.
    static wxMenu* MakePopupMenu(uint32_t show);
    // A popup command at the last right-click point; false for other ids.
    bool RunCommand(int id);
    // Handlers, public so that tests drive them as the mouse does.
    void OnLeftDown(const wxPoint& client);
    void OnMouseMove(const wxPoint& client);
    void OnLeftUp();
    void SetContextPoint(const wxPoint& client) { m_contextPoint = client; }

private:
    CKZMDoc* CurrentDoc() const { return m_currentDoc ? m_currentDoc() : nullptr; }
    CKZMView* FirstView() const;
    // The part of the pane the map is fitted into, and the layout's
    // rectangle there (pixels).
    wxRect MapArea() const;
    wxRect FittedRect() const;
    // The legend's entries with their texts, in order from the bottom up;
    // none when the legend is off or explains no marker shown.
    std::vector<MapLegendEntry> LegendEntries() const;
    void UpdatePaneLayout(wxDC& dc, const wxSize& client);
    void RenderLayoutPicture(const wxSize& size);
    void DrawMarkers(wxDC& dc, int markerSize);
    void DrawCarMarkers(wxDC& dc, const CString& filter, int colorIndex, int markerSize);
    void DrawCarMarker(wxDC& dc, const Car& car, COLORREF color, int markerSize);
    void DrawLocationMarkers(wxDC& dc, int kind, int colorIndex, int markerSize);
    void DrawLinkedTrackMarkers(wxDC& dc, int markerSize);
    void DrawLegend(wxDC& dc);
    void DrawDestArrow(wxDC& dc) const;
    // The area (pixels) the arrow covers, grown by 2.
    wxRect ArrowPixels() const;
    void EraseDestArrow();
    void ShowCarDestination(const Car& car);
    void UpdateTooltip(const CString& text);
    void ToggleShowBit(int command);
    void ZoomToCursor();
    void RunSettingsDialog();

    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnFrameMessage(CFrameMessageEvent& event);

    bool m_dragging = false;
    CSize m_dragOffset;
    CKZMView* m_draggedView = nullptr; // not owned
    wxSize m_lastClient;
    std::unique_ptr<wxBitmap> m_picture;
    ::Layout* m_pictureLayout = nullptr; // the layout the picture shows
    wxFont m_legendFont;
    MapPaneLayout m_paneLayout;
    bool m_paneLaidOut = false; // m_paneLayout holds the last paint's division
    std::vector<MapHitRecord> m_carHits;
    std::vector<MapHitRecord> m_locationHits;
    CPoint m_arrowFrom;
    CPoint m_arrowTo;
    wxPoint m_contextPoint;
    uint32_t m_show = MSB_ALL;
    MapSettings m_map;
    ::Layout* m_layout = nullptr; // not owned
    std::function<CKZMDoc*()> m_currentDoc;
    CString m_tipText;
};
