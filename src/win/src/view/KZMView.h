// The layout view in its child frame: it shows the document's layout at
// its zoom through its drawing layers (the layout's static content, then
// the junction routes and trains over it), hands the mouse to the current
// tool, turns keys into scrolling, nudges, script events and a few direct
// actions, keeps what the document reads and writes of it (display flags,
// fit mode, zoom, frame placement) and asks for the deferred start after
// each paint until it has run.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <wx/docview.h>

#include "foundation/WindowPlacement.h"
#include "scenery/Hiliter.h"
#include "view/DisplayFlags.h"
#include "view/KZMViewDrop.h"
#include "view/KeptPicture.h"
#include "view/PlateHost.h"
#include "view/ZoomView.h"

class Car;
class CartypeEx;
struct ScnDropRecord;
class CDragTaskEx;
class CKZMDoc;
class CPlateSys;
class Layout;
class ModelessMgr;
class TrkPos;
class TrackLocn;
class Train;
class Turntable;
class wxDataObject;
class wxMenu;
class wxUpdateUIEvent;
class wxTimer;

// The view's own commands.
enum : int {
    ID_VIEW_ZOOM_IN = 32780,
    ID_VIEW_ZOOM_OUT = 32781,
    ID_VIEW_FIT_WINDOW = 32842,
    ID_VIEW_PRINT = 57607,
    ID_VIEW_PRINT_DIRECT = 57608, // without the print dialog
    ID_VIEW_PRINT_PREVIEW = 57609,
    // Scroll messages to the view: vertical top, bottom, page up, page
    // down, line up, line down, then the same six horizontally.
    ID_VIEW_SCROLL_FIRST = 33728,
    ID_VIEW_SCROLL_LAST = 33739,
};

// A document created with this flag among its creation flags gets its
// window hidden: it is opened for the program's own use.
inline constexpr long kDocWindowHidden = 0x1000;

// The factor of one step of the zoom commands.
constexpr float kZoomStep = 1.25f;

// A document update about a layout rectangle; hint 1 re-renders it first.
class LayoutRectHint : public wxObject {
public:
    LayoutRectHint(int hint, const CRect& rect) : hint(hint), rect(rect) {}
    int hint;
    CRect rect;
};

class CKZMView : public CZoomView, public PlacementView, public PlateHost {
public:
    CKZMView();
    ~CKZMView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    bool OnClose(bool deleteWindow) override;
    void OnUpdate(wxView* sender, wxObject* hint = nullptr) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    // Sizes the view to the layout and applies the layout's stored zoom
    // (layout units per pixel; below 0.1 the layout fits the window).
    void OnInitialUpdate();
    void OnZoomChanged() override;
    void OnCanvasEvent(wxEvent& event) override;

    CKZMDoc* GetKZMDoc() const;
    // Null without a document.
    Layout* GetLayout() const;

    uint32_t displayFlags = kNewViewFlags;
    // Fitted to the window until the next explicit zoom; winview keeps it as "fit".
    bool fit = false;
    // The view scrolls to keep the selected train (or car) in sight.
    bool autoFollow = true;
    bool followSelectedCar = false;
    bool shiftHeld = false;
    bool controlHeld = false;
    // Set once the deferred start has run; the view stops asking for it.
    bool noDeferredStart = false;
    bool allowBackgroundRendering = true;
    // The centre kept when the view is set up again for a new extent.
    std::optional<CPoint> reinitCentre;
    // The layout point of the last right click, which the context commands
    // act at, and the polygon segment under it plus one (0 for none).
    CPoint contextPoint;
    int contextSegment = 0;

    // --- PlacementView
    float GetZoom() const override { return GetZoomFactor(); }
    CPoint GetClientCentre() const override { return CZoomView::GetClientCentre(); }
    bool ZoomBy(const CPoint* centre, float factor) override;
    bool ZoomToFit() override;
    bool GetFramePlacement(FramePlacement& placement) const override;
    bool SetFramePlacement(const FramePlacement& placement) override;
    // Pixels per layout unit, as an explicit zoom (clamped).
    void SetZoom(float zoom);

    // --- zoom commands
    // Leaves fit mode, zooms about the point (the centre when null).
    void SetZoomAtPoint(const CPoint* point, float factor);
    // One step in or out about the middle of the window; out is refused
    // below the smallest size.
    void ZoomIn();
    void ZoomOut();
    // The mouse wheel's zoom: one step in or out about the client pixel.
    void ZoomAtPixel(const wxPoint& pixel, bool in);
    // The rectangle fills the window around its centre; with noZoomOut the
    // zoom never drops below the current one.
    void ZoomToLayoutRect(const CRect& rect, bool noZoomOut);
    // "Fit to Window": on, or off again without changing the zoom.
    void FitToWindow();
    // Runs a view command by id; false when it is not one of the view's.
    bool RunCommand(int id);
    // Zoom in (186) or out (187) by 1.5 about the cursor; in is refused
    // while fewer than "MinRRPerPix" layout units show per pixel.
    void ZoomAtCursor(int id);
    // To "ZoomFactorEx" thousandths of a pixel per unit, else onto the
    // square of "ZoomFactor" hundreds of units around the point.
    void ZoomOnPoint(const CPoint& point);
    // With refreshOnly the document is marked modified and the rectangle
    // (when given) drawn again; otherwise the view is set up again for a
    // new extent, keeping its zoom and centre.
    using CZoomView::ZoomTo;
    void ZoomTo(bool refreshOnly, const CRect* rect);
    void ReinitForExtent();
    // The junction action dialog, with the junction highlighted.
    void OpenJxnActionDlg(int jxnNumber, int option);
    // The location's properties dialog; a change is one undo step, and a
    // new label goes to the location's tracks once the user agrees.
    void EditLocationProperties(TrackLocn& location);

    // --- the view's own command table (KZMViewCommands.cpp)
    struct ViewCommand;
    // False when the id is not one of the table's.
    bool RunViewCommand(int id);
    bool UpdateViewCommand(wxUpdateUIEvent& event);

    // --- the context menu (KZMViewMenu.cpp)
    // Which "Popups" sub-menu a right click on the hit kind opens with the
    // current tool (0 the car menu, 1 the layout menu, ...).
    int ChooseContextMenu(int hitKind, int hitNumber);
    // The sub-menu at that position as the click adjusts it; null for none.
    std::unique_ptr<wxMenu> MakeContextMenu(int position, int hitNumber);
    // The right click: the menu for what lies under the client pixel, shown
    // there; the chosen command goes to the view, else the main window.
    void ShowContextMenu(const wxPoint& pixel);

    // --- coordinates
    // n pixels in layout units (at least 1 per pixel).
    double PixelsToLayout(double n);
    CRect GetVisibleRect() const;
    // The track under the point (a client pixel unless logical); 0 when none.
    bool FindTrackAtPoint(CPoint point, int& trackNumber, bool logical, int tolerance);
    // The train and car under the point; false when none.
    bool FindCarAtPoint(CPoint point, int& trainIndex, int& carIndex, bool logical, int tolerance);
    // A position on the track for a screen point (or the layout point when
    // logical): the straight distance from the track's start. False, leaving
    // pos alone, for a track not in the layout.
    bool TrkPosAtPoint(const wxPoint& screenPoint, TrkPos& pos, int trackNumber, bool logical,
                       CPoint& layoutPoint);
    // 0 in fit mode, else bit 1 when the layout is wider than the window and
    // bit 2 when it is higher.
    int GetScrollableAxes() const;
    bool CanDragView() const;

    // --- junctions
    // Throws the junction to its next route (route, when not -1, is the
    // route before the one wanted, counted from 1) and repaints it in every
    // view of the document; with redrawOnly it is only repainted. True, and
    // nothing changes, when a car other than the selected train's front car
    // (any car with ignoreOwnTrain) stands over it.
    bool ThrowJunction(int jxn, bool redrawOnly, int route, bool ignoreOwnTrain);
    // Space: the junction of the close-up pane, else the next switch ahead
    // of the selected train.
    void ThrowNextJxn();

    // --- turntables and transfer tables (one turns at a time in the program)
    // Starts the table (or stops the one turning) in the direction (0 or 1,
    // the table's own with tableDirection) toward the target, when given.
    void StartTableRotation(int tableNumber, int direction, const CPoint* target,
                            bool tableDirection);
    void StopTableRotation();
    // The script's ROTATE: toward the junction's point.
    void RotateTableToTrack(int tableNumber, int jxnNumber, int direction);
    static Turntable* GetRotatingTable();
    // One tick of the rotation timer.
    void OnTableTimer();

    // --- refreshing (the render cache is reached from these alone)
    void InvalidateLayoutRect(const CRect& rect);
    // The window pixels InvalidateLayoutRect asks to paint for rect.
    static wxRect DamagedPixels(const ViewMapping& mapping, const CRect& rect);
    void InvalidateAll(bool erase);
    // After a tick: the old and new places of every train that moved in
    // it; false when nothing was invalidated.
    bool InvalidateMovedTrains();
    // How far past its bounds a car's drawing reaches (outline, numbers), in
    // layout units.
    int CarDrawingMargin();
    // While following is on, scrolls toward the train's front car (else
    // its selected car) when it leaves the inner part of the window: in
    // halves while it is more than stepLimit pixels off (0: four car
    // lengths while the train is in sight, else 1), then by 1 to 4 pixels.
    // True when it scrolled.
    bool KeepTrainInView(Train& train, bool frontCar, int stepLimit);
    // One step of that rule for a distance d in pixels.
    static int FollowStep(int d, int limit);
    void RefreshLayoutRect(const CRect& rect, bool invalidate);
    // Scrolls by the pixels (clamped to the range) and repaints, as a
    // scroll the user made: following stops, pre-rendering is asked for and
    // the overview map follows.
    void ScrollByPixels(const wxPoint& delta);
    void RefreshAndNotify(const CRect& rect, bool notify, int hint);
    // Builds the render cache anew for the client area; false when its
    // front image could not be made.
    bool ResetPlateSys();
    // Drops the render cache; the next paint builds it.
    void DiscardPlateSys();
    // After a wheel zoom the picture of the last zoom is shown scaled until
    // the wheel has rested this long; then the tiles of the zoom are drawn.
    static constexpr int kZoomSettleMs = 30;
    // Whether the view still shows a wheel zoom's scaled picture.
    bool IsShowingKeptPicture() const;
    // The tiles of the zoom are drawn now, without waiting for the rest.
    void SettleZoom();
    // How often the layout has been drawn into a tile, by either thread.
    int GetLayerDraws() const { return m_layerDraws.load(); }
    // After the layout's extent changed.
    void ApplyLayoutSize(bool scaleContents);

    // --- display flags
    bool IsShowingCarIds() const { return (displayFlags & VF_CAR_IDS) != 0; }
    // Sets 0x200; whether it was set before.
    bool EnsureCarIdsShown();
    bool IsSceneryLayerShown(bool foreground) const;
    void SetSceneryLayersShown(bool foreground, bool background);

    // --- drawing
    // The whole client area as the view shows it now.
    void PaintClient(wxDC& dc, const wxRect* update = nullptr);
    // The layout's static content of the rectangle (layout units) into a
    // context mapped to layout units.
    void DrawLayoutLayer(wxDC& dc, const CRect& rect);
    // What changes without an edit: junction routes, then trains.
    void DrawOverlayLayer(wxDC& dc, const CRect* rect);
    // The layout drawing with the view's flags and tool state.
    void DrawLayout(wxDC& dc, const CRect& rect, bool jxnPane);

    Hiliter& GetHiliter() { return m_hiliter; }
    // The document's background picture, or null without one.
    const wxImage* GetBackgroundPicture() const;
    // The framework's Print and Print Preview commands print through it.
    wxPrintout* OnCreatePrintout() override;
    // A picture of the whole layout at the percentage (the plain picture
    // unless told otherwise); false after its message.
    bool SaveLayoutImage(const CString& path, int percent, bool plain = true);
    // The render cache; null until the first paint after it was dropped.
    CPlateSys* GetPlateSys() const { return m_plateSys.get(); }
    // While a drag runs, every paint draws its feedback over the cached
    // picture; null when none. The task takes itself off when it ends.
    void SetDragOverlay(CDragTaskEx* task) { m_dragOverlay = task; }
    CDragTaskEx* GetDragOverlay() const { return m_dragOverlay; }

    // --- car types and loads dropped on the view (KZMViewDrop.cpp)
    // A drag comes in: the load target is forgotten. No drop effect.
    int OnDragEnter();
    // The drop kind for a car type, 1 over a car that takes the load, else
    // 0; the point is a client pixel, keyState the MK_ flags.
    int OnDragOver(const CString& text, int keyState, const wxPoint& point);
    // True when the drop was used.
    bool OnDrop(const CString& text, const wxPoint& point);
    static CString GetDataObjectText(const wxDataObject& data);
    bool CarSwapAllowed(Car* car, const CString& dropText);
    // Asks, then swaps; true when done or declined after asking.
    bool ReplaceCarType(CartypeEx* type, Car* car);
    // Every car whose code matches the dropped-on car's takes the type.
    void ReplaceAllCarTypes(CartypeEx* type);
    // A car of the command's kind (or like the car) at the last point: into
    // the selected train, or a new train on the track under it.
    void AddCarAtPoint(int commandId, Car* car);
    // The selected train onto the hovered track at the last point.
    void PlaceTrainAtPoint();
    // Scenery files (".scn" files or pictures) as new scenery at the
    // record's point, one undo step; the selection becomes the new objects
    // and the scenery tool takes over. False when nothing was added.
    bool AddSceneryFiles(const ScnDropRecord& drop);
    const CarDropState& GetDropState() const { return m_drop; }
    // A car shown elsewhere (a grid row) becomes the target of a swap drop
    // of the text; the swap popup's commands then act on it.
    void SetSwapDropTarget(Car& car, const CString& text);
    // The "Swap Car Popup" at a client point, for the drop state's car.
    void ShowSwapCarPopup(const wxPoint& point);
    const CString& GetDropText() const { return m_dropText; }

    // --- PlateHost
    ViewMapping GetMapping() const override { return CZoomView::GetMapping(); }
    wxSize GetClientSize() const override { return GetClientPixels(); }
    CSize GetLayoutSize() const override;
    void PostCommand(int id) override;
    bool AllowsBackgroundRendering() const override { return allowBackgroundRendering; }
    void RepaintOverviewMap() override;
    void NoteLayoutEdited() override;
    // The modeless dialogs opened from this view; null before the window.
    ModelessMgr* GetModelessMgr() const { return m_modeless.get(); }
    // Brings the Route Finder forward, or opens it (KZMViewRoutes.cpp).
    void ShowRouteFinder();

private:
    static const std::vector<ViewCommand>& ViewCommands();
    static const ViewCommand* FindViewCommand(int id);
    // The scenery menu for the object: it becomes the selection, and the
    // polygon, video and conversion items come and go.
    void AdjustSceneryMenu(wxMenu& menu, int number);
    void RouteContextCommand(int command);
    void ForgetRotation();
    static void ForgetRotationOf(CKZMView* view);
    // The turning table stops: the timer goes, the scripts and the recorder hear of it.
    void EndRotation(bool refresh);
    void OnMenuCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    // The drop family's commands ahead of the document's handlers.
    bool TryBefore(wxEvent& event) override;
    bool RunDropCommand(int id);
    bool UpdateDropCommand(wxUpdateUIEvent& event);
    // The drop target and messages 501 and 32980.
    void SetUpDropHandling();
    // The car-type part of OnDragOver.
    int CarTypeDragOver(const CString& text, int keyState, const wxPoint& point);
    void MarkTrainsChanged();
    void OnPaint();
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    // The right button: the context point and the object under it.
    void OnRightDown(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    // The arrow keys: a scroll command with the run tool, else a nudge.
    void OnArrowKey(int virtualKey, bool control);
    void DeleteHoverObject();
    // The Delete key: the selection the window shows, else the object
    // under the mouse.
    void DeleteWithKey();
    // The view's tooltip, made once when "ShowToolTips" is on.
    void EnsureToolTip();
    // The track drawing bits follow the layout's first road style; the
    // cache is redrawn when they changed.
    void ApplyRoadStyleFlags();
    // A scroll the user asked for: one step of the framework's kinds.
    void UserScroll(wxEventType kind, bool vertical);
    // After any scroll the user made: following stops and pre-rendering is asked for.
    void AfterBarScroll(const CRect& before, const wxPoint& from);
    // The worker and the front image: the other places the cache is reached.
    void StopRenderWorker();
    void RequestBackgroundRendering(const CRect& rect);
    void ResetFrontPlate();
    // The options of the cached layers, worked out on the UI thread (the
    // tools and panes live there) and read by the pre-render worker under
    // the drawing lock.
    void UpdateLayerOptions();
    ViewDrawState CurrentDrawState(bool jxnPane) const;

    std::unique_ptr<ModelessMgr> m_modeless;
    Hiliter m_hiliter;
    double m_layoutUnitsPerPixel = 0.0;
    // Refits as the window takes its size until the zoom is set.
    bool m_refitOnSize = false;
    std::unique_ptr<CPlateSys> m_plateSys;
    LayoutDrawOptions m_layerOptions;
    // Layout units per pixel of the last paint: a change means a new zoom.
    double m_lastPaintUnits = 0.0;
    // The window pixels the trains' damage has asked to paint since the
    // last paint, at the mapping of m_trainPiecesAt; a train that moves by
    // less than a pixel asks for nothing more.
    std::vector<wxRect> m_trainPieces;
    ViewMapping m_trainPiecesAt;
    CDragTaskEx* m_dragOverlay = nullptr;
    std::unique_ptr<wxTimer> m_tableTimer;
    // The picture of the last zoom, for the cache of the next one.
    std::optional<KeptPicture> m_keptPicture;
    std::unique_ptr<wxTimer> m_settleTimer;
    std::atomic<int> m_layerDraws{0};
    // During a wheel notch the status bar follows the zoom once it is shown.
    bool m_zoomBarLater = false;
    bool m_zoomBarQueued = false;
    CarDropState m_drop;
    CString m_dropText;

    wxDECLARE_DYNAMIC_CLASS(CKZMView);
    wxDECLARE_EVENT_TABLE();
};

// Runs a menu command in the view as if it were chosen there.
void SendToView(CKZMView& view, int id);
