#include "view/KZMView.h"

#include <algorithm>
#include <cmath>

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/docmdi.h>
#include <wx/graphics.h>
#include <wx/timer.h>
#include <wx/tooltip.h>
#ifdef __WXGTK3__
#include <cairo.h>
#endif

#include "doc/DocCommands.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/LayoutDocTemplate.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/KeyMap.h"
#include "kit/ModelessMgr.h"
#include "kit/WindowPaint.h"
#include "scenery/DrawUtil.h"
#include "scenery/PolyObj.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/LayoutDrawLock.h"
#include "track/TrkPos.h"
#include "trains/Car.h"
#include "trains/CarClipShapes.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "kit/FocusMark.h"
#include "view/LayoutImage.h"
#include "view/LayoutPrintout.h"
#include "view/PlateSys.h"
#include "view/ViewServices.h"
#include "view/tools/DragTask.h"
#include "view/tools/Tool.h"

wxIMPLEMENT_DYNAMIC_CLASS(CKZMView, CZoomView);

// The view's own commands come after handlers bound to the view itself.
wxBEGIN_EVENT_TABLE(CKZMView, CZoomView) EVT_MENU_RANGE(0, 0xFFFF, CKZMView::OnMenuCommand)
    EVT_UPDATE_UI_RANGE(0, 0xFFFF, CKZMView::OnUpdateCommand) wxEND_EVENT_TABLE()

        namespace
{

    // Virtual keys the view acts on.
    enum : int {
        VK_SHIFT = 0x10,
        VK_CONTROL = 0x11,
        VK_ESCAPE = 0x1B,
        VK_SPACE = 0x20,
        VK_LEFT = 0x25,
        VK_UP = 0x26,
        VK_RIGHT = 0x27,
        VK_DOWN = 0x28,
        VK_DELETE = 0x2E,
        VK_U = 0x55,
    };

    // Script events: a key was released.
    constexpr int kKeyEvent = 13;
    // Kinds a double click looks for: tracks, circles, centres, turntables and
    // transfer tables.
    constexpr int kTableKinds = 286;
    // What the view does on its own, sent to the main window.
    constexpr int kUncoupleCommand = 32831;
    constexpr int kEditDeleteCommand = 57632;

    int KeyFlags(const wxMouseState& m)
    {
        int flags = 0;
        if (m.LeftIsDown())
            flags |= MK_LBUTTON;
        if (m.RightIsDown())
            flags |= MK_RBUTTON;
        if (m.MiddleIsDown())
            flags |= MK_MBUTTON;
        if (m.ShiftDown())
            flags |= MK_SHIFT;
        if (m.ControlDown())
            flags |= MK_CONTROL;
        return flags;
    }

    // The current tool is one of these kinds.

    // How far past a painted area the overlay looks for what it draws:
    // marks are found by their bounds, and their strokes reach past them.
    constexpr int kOverlayReach = 100;

    // The pieces of the window a paint may draw, in its pixels: the
    // toolkit's update region is only their bounding box, the paint
    // context's clip holds each one. Empty when the clip gives no such
    // list.
    std::vector<wxRect> ClipPieces(wxDC& dc)
    {
        std::vector<wxRect> pieces;
#ifdef __WXGTK3__
        wxGraphicsContext* gc = dc.GetGraphicsContext();
        auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
        if (!cr)
            return pieces;
        cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
        if (list->status == CAIRO_STATUS_SUCCESS)
            for (int i = 0; i < list->num_rectangles; ++i) {
                const cairo_rectangle_t& c = list->rectangles[i];
                const int x0 = static_cast<int>(std::floor(c.x));
                const int y0 = static_cast<int>(std::floor(c.y));
                const int x1 = static_cast<int>(std::ceil(c.x + c.width));
                const int y1 = static_cast<int>(std::ceil(c.y + c.height));
                if (x1 > x0 && y1 > y0)
                    pieces.emplace_back(x0, y0, x1 - x0, y1 - y0);
            }
        cairo_rectangle_list_destroy(list);
#else
        (void)dc;
#endif
        return pieces;
    }
} // namespace

CKZMView::CKZMView()
{
    const Settings& settings = GetSettings();
    m_hiliter.colour = settings.GetColor(SettingNo::HiliteColor);
    autoFollow = settings.GetBool(SettingNo::AutoFollow);
    followSelectedCar = settings.GetBool(SettingNo::FollowSelectedCar);
}

CKZMView::~CKZMView()
{
    if (m_dragOverlay)
        m_dragOverlay->DetachView();
    // A table this view turned stops where it is.
    ForgetRotationOf(this);
    DiscardPlateSys();
    // A gesture begun here must not reach the closed view.
    ForgetViewInTools(this);
}

CKZMDoc* CKZMView::GetKZMDoc() const
{
    return dynamic_cast<CKZMDoc*>(GetDocument());
}

Layout* CKZMView::GetLayout() const
{
    CKZMDoc* doc = GetKZMDoc();
    return doc ? &doc->GetLayout() : nullptr;
}

bool CKZMView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    wxFrame* frame = nullptr;
    auto* parent = dynamic_cast<wxDocMDIParentFrame*>(wxTheApp->GetTopWindow());
    // The template names the child frame class; any other template gets
    // the toolkit's own.
    if (auto* tmpl = dynamic_cast<CLayoutDocTemplate*>(doc->GetDocumentTemplate()); tmpl && parent)
        frame = tmpl->CreateChildFrame(doc, this, parent, doc->GetUserReadableName(),
                                       wxSize(800, 560));
    if (!frame && parent)
        frame = new wxDocMDIChildFrame(doc, this, parent, wxID_ANY, doc->GetUserReadableName(),
                                       wxDefaultPosition, wxSize(800, 560));
    else if (!frame)
        frame = new wxDocChildFrame(doc, this, nullptr, wxID_ANY, doc->GetUserReadableName(),
                                    wxDefaultPosition, wxSize(800, 560));
    m_modeless = std::make_unique<ModelessMgr>(frame);
    ZoomCanvas* canvas = CreateCanvas(frame);
    SetUpDropHandling();
    // The first zoom is measured on the window's size before it is laid out.
    canvas->SetSize(frame->GetClientSize());
    SetFrame(frame);
    frame->Show(!(flags & kDocWindowHidden));
    return true;
}

bool CKZMView::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow))
        return false;
    Activate(false);
    // A gesture under way here ends with the window, not at a late release.
    if (GetCanvas() && GetCanvas()->HasCapture())
        GetCanvas()->ReleaseMouse();
    ForgetViewInTools(this);
    // The dialogs go with the window, before the frame they are bound to.
    if (m_modeless) {
        m_modeless->CloseAll();
        m_modeless.reset();
    }
    if (deleteWindow && GetFrame()) {
        GetFrame()->Destroy();
        SetFrame(nullptr);
    }
    return true;
}

void CKZMView::OnDraw(wxDC*) {}

// --- first update, activation, document updates

void CKZMView::OnInitialUpdate()
{
    Layout* layout = GetLayout();
    if (!layout)
        return;
    SetDocSize(layout->GetWidth(), layout->GetHeight(), CSize(0, 0), CSize(0, 0), true);
    double unitsPerPixel = layout->GetZoom();
    if (unitsPerPixel < 0.1) {
        const wxSize client = GetClientPixels();
        if (client.x > 0 && client.y > 0)
            unitsPerPixel = std::max(static_cast<double>(layout->GetWidth()) / client.x,
                                     static_cast<double>(layout->GetHeight()) / client.y);
    }
    if (unitsPerPixel > 0.0) {
        const CPoint* centre = reinitCentre ? &*reinitCentre : nullptr;
        ZoomOutBy(centre, static_cast<float>(unitsPerPixel));
    }
    m_layoutUnitsPerPixel = 0.0;
}

void CKZMView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    ViewServices& services = GetViewServices();
    if (!activate) {
        services.StopAllSounds();
        wxView::OnActivateView(activate, activeView, deactiveView);
        m_layoutUnitsPerPixel = 0.0;
        return;
    }
    GetCurrentTool().SetView(this);
    services.OnViewActivated(*this);
    ApplyRoadStyleFlags();
    wxView::OnActivateView(activate, activeView, deactiveView);
    m_layoutUnitsPerPixel = 0.0;
    if (GetSettings().GetBool(SettingNo::ShowToolTips))
        EnsureToolTip();
}

void CKZMView::ApplyRoadStyleFlags()
{
    const CKZMDoc* doc = GetKZMDoc();
    if (!doc)
        return;
    const RoadStyleMgr& styles = doc->GetLayout().GetTracks().GetRoadStyles();
    if (!styles.HasStyles())
        return;
    const uint32_t before = displayFlags;
    SetViewTrackDrawFlags(styles.GetStyles().front(), displayFlags);
    if (displayFlags != before) {
        DiscardPlateSys();
        InvalidateAll(false);
    }
}

void CKZMView::EnsureToolTip()
{
    ZoomCanvas* canvas = GetCanvas();
    if (!canvas || canvas->GetToolTip())
        return;
    // One tip over the whole client area; the current tool sets its text.
    // GTK wraps long tips itself (the maximum width is a Windows setting).
    wxToolTip::Enable(true);
    wxToolTip::SetDelay(100);
    wxToolTip::SetAutoPop(10000);
    canvas->SetToolTip(new wxToolTip(wxEmptyString));
}

void CKZMView::OnUpdate(wxView*, wxObject* hint)
{
    const auto* h = dynamic_cast<const LayoutRectHint*>(hint);
    if (!h || h->rect.IsRectEmpty())
        return;
    const Layout* layout = GetLayout();
    if (h->hint == 1 && m_plateSys && layout &&
        h->rect == CRect(0, 0, layout->GetWidth(), layout->GetHeight())) {
        // All of the layout (a refresh, the preferences applied): drawn by
        // the paint that follows, tile by tile as a zoom is, not here.
        m_plateSys->MarkAllStale();
        InvalidateAll(false);
        return;
    }
    if (h->hint == 1)
        RefreshAndNotify(h->rect, false, 0);
    InvalidateLayoutRect(h->rect);
    if (GetCanvas())
        PaintNow(*GetCanvas());
}

void CKZMView::OnZoomChanged()
{
    // A refit on resize changes the zoom without discarding the cache.
    m_layoutUnitsPerPixel = 0.0;
    GetSettings().SetBool(SettingNo::ZoomOnDrag, false);
    // A wheel notch shows its picture first: the status bar paints the
    // whole frame when its zoom changes, and follows once the notch is shown.
    if (m_zoomBarLater) {
        if (!m_zoomBarQueued) {
            m_zoomBarQueued = true;
            CallAfter([this] {
                m_zoomBarQueued = false;
                GetViewServices().OnZoomChanged(*this);
            });
        }
        return;
    }
    GetViewServices().OnZoomChanged(*this);
}

// --- placement and zoom

bool CKZMView::ZoomBy(const CPoint* centre, float factor)
{
    m_refitOnSize = false;
    DiscardPlateSys();
    return CZoomView::ZoomBy(centre, factor);
}

bool CKZMView::ZoomToFit()
{
    // Kept while the window is too small to fit into yet.
    m_refitOnSize = true;
    DiscardPlateSys();
    return CZoomView::ZoomToFit();
}

void CKZMView::SetZoom(float zoom)
{
    if (!(zoom > 0.0f))
        return;
    fit = false;
    m_refitOnSize = false;
    DiscardPlateSys();
    ZoomTo(nullptr, zoom);
}

void CKZMView::SetZoomAtPoint(const CPoint* point, float factor)
{
    fit = false;
    m_refitOnSize = false;
    DiscardPlateSys();
    CZoomView::ZoomBy(point, factor);
    GetDocServices().PostMainCommand(ID_REFRESH);
}

void CKZMView::ZoomToLayoutRect(const CRect& rect, bool noZoomOut)
{
    const double w = rect.Width(), h = rect.Height();
    const wxSize client = GetClientPixels();
    if (!(w > 0) || !(h > 0) || client.x <= 0 || client.y <= 0 || !(GetZoomFactor() > 0))
        return;
    // The side that is relatively longer than the window decides.
    const bool wider = w / h > static_cast<double>(client.x) / client.y;
    double factor = (wider ? client.x / w : client.y / h) / GetZoomFactor();
    if (noZoomOut && factor < 1.0)
        factor = 1.0;
    const CPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SetZoomAtPoint(&centre, static_cast<float>(factor));
}

void CKZMView::ZoomIn()
{
    SetZoomAtPoint(nullptr, kZoomStep);
}

void CKZMView::ZoomOut()
{
    fit = false;
    m_refitOnSize = false;
    DiscardPlateSys();
    ZoomOutBy(nullptr, kZoomStep);
    GetDocServices().PostMainCommand(ID_REFRESH);
    InvalidateAll(false);
}

void CKZMView::ZoomAtPixel(const wxPoint& pixel, bool in)
{
    fit = false;
    m_refitOnSize = false;
    // Notch after notch the last picture is shown scaled at once; the
    // layout is drawn at the zoom the wheel rests at.
    std::optional<KeptPicture> kept =
        m_plateSys ? m_plateSys->KeepPicture() : std::move(m_keptPicture);
    DiscardPlateSys();
    const bool keeping = kept.has_value();
    // Set before the zoom: moving the view may paint at once.
    if (kept) {
        m_keptPicture = std::move(kept);
        if (!m_settleTimer) {
            m_settleTimer = std::make_unique<wxTimer>();
            m_settleTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { SettleZoom(); });
        }
        m_settleTimer->StartOnce(kZoomSettleMs);
    }
    m_zoomBarLater = keeping;
    ZoomAboutPixel(pixel, in ? kZoomStep : 1.0f / kZoomStep);
    m_zoomBarLater = false;
    // The rest is timed from when this notch is done with: a notch that
    // takes longer than the rest to show (its status bar, a loaded
    // machine) would otherwise find the wheel resting before the next.
    if (keeping && m_settleTimer && m_settleTimer->IsRunning())
        m_settleTimer->StartOnce(kZoomSettleMs);
    // With the picture shown, the Refresh (which draws the tiles) waits
    // for the wheel to rest.
    if (!keeping)
        GetDocServices().PostMainCommand(ID_REFRESH);
}

bool CKZMView::IsShowingKeptPicture() const
{
    return m_keptPicture || (m_plateSys && m_plateSys->IsShowingKeptPicture());
}

void CKZMView::SettleZoom()
{
    if (m_settleTimer)
        m_settleTimer->Stop();
    if (!IsShowingKeptPicture())
        return;
    // The zoom's Refresh draws the tiles and shows them, at once: a paint
    // let in before it would draw them only for the Refresh to draw them
    // again. With the timer stopped, its new cache lets the picture go.
    GetDocServices().SendMainCommand(ID_REFRESH);
    if (!IsShowingKeptPicture())
        return;
    // No Refresh came: the next paint draws the tiles.
    m_keptPicture.reset();
    if (m_plateSys)
        m_plateSys->DropKeptPicture();
    InvalidateAll(false);
}

void CKZMView::FitToWindow()
{
    if (fit) {
        fit = false;
        m_refitOnSize = false;
        return;
    }
    ZoomToFit();
    fit = true;
    InvalidateAll(false);
}

bool CKZMView::RunCommand(int id)
{
    switch (id) {
    case ID_VIEW_ZOOM_IN: ZoomIn(); return true;
    case ID_VIEW_ZOOM_OUT: ZoomOut(); return true;
    case ID_VIEW_FIT_WINDOW: FitToWindow(); return true;
    case ID_VIEW_PRINT:
    case ID_VIEW_PRINT_DIRECT:
    case ID_VIEW_PRINT_PREVIEW: {
        Layout* layout = GetLayout();
        if (!layout)
            return true;
        wxWindow* parent = GetFrame();
        if (id == ID_VIEW_PRINT_PREVIEW)
            PreviewLayoutPrint(parent, *layout, GetBackgroundPicture(), displayFlags);
        else
            PrintLayout(parent, *layout, GetBackgroundPicture(), displayFlags, id == ID_VIEW_PRINT);
        return true;
    }
    default: break;
    }
    if (id < ID_VIEW_SCROLL_FIRST || id > ID_VIEW_SCROLL_LAST)
        return false;
    static const wxEventType kinds[] = {wxEVT_SCROLLWIN_TOP,    wxEVT_SCROLLWIN_BOTTOM,
                                        wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                                        wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN};
    const int n = id - ID_VIEW_SCROLL_FIRST;
    UserScroll(kinds[n % 6], n < 6);
    return true;
}

void CKZMView::UserScroll(wxEventType kind, bool vertical)
{
    const CRect before = GetVisibleRect();
    const wxPoint from = GetScrollPixels();
    ScrollStep(kind, vertical);
    AfterBarScroll(before, from);
}

void CKZMView::AfterBarScroll(const CRect& before, const wxPoint& from)
{
    if (GetScrollPixels() == from)
        return;
    // Moving the view away from a running train stops following it.
    if (Layout* layout = GetLayout(); layout && layout->GetTrains().IsSelectedTrainRunning())
        autoFollow = false;
    RequestBackgroundRendering(before | GetVisibleRect());
}

void CKZMView::ScrollByPixels(const wxPoint& delta)
{
    const CRect before = GetVisibleRect();
    const wxPoint from = GetScrollPixels();
    ScrollToPixels(from + delta);
    if (GetScrollPixels() == from)
        return;
    InvalidateAll(false);
    AfterBarScroll(before, from);
}

void CKZMView::RepaintOverviewMap()
{
    GetViewServices().RepaintOverviewMap();
}

void CKZMView::NoteLayoutEdited()
{
    if (Layout* layout = GetLayout())
        layout->GetTracks().NoteDrawingChanged();
}

void CKZMView::OnMenuCommand(wxCommandEvent& event)
{
    if (!RunViewCommand(event.GetId()) && !RunCommand(event.GetId()))
        event.Skip();
}

void CKZMView::OnUpdateCommand(wxUpdateUIEvent& event)
{
    if (!UpdateViewCommand(event))
        event.Skip();
}

bool CKZMView::GetFramePlacement(FramePlacement& placement) const
{
    const wxWindow* frame = GetFrame();
    if (!frame)
        return false;
    const wxRect r = frame->GetRect();
    placement.normalPosition = CRect(r.x, r.y, r.x + r.width, r.y + r.height);
    const auto* tlw = dynamic_cast<const wxTopLevelWindow*>(frame);
    placement.showCmd = tlw && tlw->IsMaximized() ? 3 : 1;
    return true;
}

bool CKZMView::SetFramePlacement(const FramePlacement& placement)
{
    wxWindow* frame = GetFrame();
    if (!frame)
        return false;
    const CRect& r = placement.normalPosition;
    if (r.Width() > 0 && r.Height() > 0)
        frame->SetSize(r.left, r.top, r.Width(), r.Height());
    return true;
}

// --- coordinates

double CKZMView::PixelsToLayout(double n)
{
    const Layout* layout = GetLayout();
    if (m_layoutUnitsPerPixel == 0.0 && layout && layout->GetWidth() > 0 &&
        layout->GetHeight() > 0) {
        const ViewMapping m = GetMapping();
        const CRect r = m.ToLogical(wxRect(0, 0, 1000, 1000));
        m_layoutUnitsPerPixel = std::max(1.0, r.Width() / 1000.0);
        m_hiliter.scale = m_layoutUnitsPerPixel;
    }
    return n * std::max(1.0, m_layoutUnitsPerPixel);
}

CRect CKZMView::GetVisibleRect() const
{
    const wxSize client = GetClientPixels();
    return GetMapping().ToLogical(wxRect(0, 0, client.x, client.y));
}

bool CKZMView::FindTrackAtPoint(CPoint point, int& trackNumber, bool logical, int tolerance)
{
    Layout* layout = GetLayout();
    if (!layout)
        return false;
    if (!logical)
        DeviceToLogical(&point, 1);
    trackNumber = layout->GetTracks().FindTrackAt(point, std::max(1, tolerance));
    return trackNumber > 0;
}

bool CKZMView::FindCarAtPoint(CPoint point, int& trainIndex, int& carIndex, bool logical,
                              int tolerance)
{
    Layout* layout = GetLayout();
    if (!layout)
        return false;
    if (!logical)
        DeviceToLogical(&point, 1);
    trainIndex = layout->GetTrains().HitTest(point, tolerance, carIndex);
    return trainIndex >= 0;
}

bool CKZMView::TrkPosAtPoint(const wxPoint& screenPoint, TrkPos& pos, int trackNumber, bool logical,
                             CPoint& layoutPoint)
{
    Layout* layout = GetLayout();
    if (!layout)
        return false;
    if (!logical) {
        const wxPoint client = GetCanvas() ? GetCanvas()->ScreenToClient(screenPoint) : screenPoint;
        layoutPoint = GetMapping().ToLogical(client);
    }
    Tracks& tracks = layout->GetTracks();
    const Track* track = tracks.FindTrack(trackNumber);
    if (!track)
        return false;
    const CPoint start = track->GetEndPoint(0);
    const int dist = static_cast<int>(std::lround(
        std::hypot(static_cast<double>(layoutPoint.x - start.x), layoutPoint.y - start.y)));
    pos.TrkPosOnTrack(&tracks, trackNumber, dist, false);
    return true;
}

int CKZMView::GetScrollableAxes() const
{
    if (fit)
        return 0;
    const wxSize client = GetClientPixels();
    int axes = 0;
    if (client.x < GetTotalDevSize().cx)
        axes |= 1;
    if (client.y < GetTotalDevSize().cy)
        axes |= 2;
    return axes;
}

bool CKZMView::CanDragView() const
{
    return GetScrollableAxes() != 0 && GetSettings().GetBool(SettingNo::AllowViewDrag);
}

// --- refreshing

wxRect CKZMView::DamagedPixels(const ViewMapping& mapping, const CRect& rect)
{
    // A thin line still damages pixels on both sides of it.
    wxRect r = mapping.ToDevice(rect);
    r.width = std::max(r.width, 2);
    r.height = std::max(r.height, 2);
    return r;
}

void CKZMView::InvalidateLayoutRect(const CRect& rect)
{
    if (!GetCanvas())
        return;
    GetCanvas()->RefreshRect(DamagedPixels(GetMapping(), rect), true);
}

void CKZMView::InvalidateAll(bool erase)
{
    if (GetCanvas())
        GetCanvas()->Refresh(erase);
}

void CKZMView::RefreshLayoutRect(const CRect& rect, bool invalidate)
{
    if (rect.IsRectEmpty())
        return;
    // Whole tiles for the layout's extent, else only the rectangle; without
    // a cache it is built anew.
    if (!m_plateSys) {
        ResetPlateSys();
    } else if (GetLayout()) {
        UpdateLayerOptions();
        const Layout& layout = *GetLayout();
        const bool whole = rect == CRect(0, 0, layout.GetWidth(), layout.GetHeight());
        m_plateSys->Paint(rect, whole ? 1 : 2);
    }
    if (invalidate)
        InvalidateLayoutRect(rect);
}

void CKZMView::RefreshAndNotify(const CRect& rect, bool notify, int hint)
{
    RefreshLayoutRect(rect, true);
    if (notify && GetDocument()) {
        LayoutRectHint h(hint, rect);
        GetDocument()->UpdateAllViews(this, &h);
    }
}

const wxImage* CKZMView::GetBackgroundPicture() const
{
    CKZMDoc* doc = GetKZMDoc();
    return doc && doc->HasBackground() && doc->GetBackground().IsOk() ? &doc->GetBackground()
                                                                      : nullptr;
}

wxPrintout* CKZMView::OnCreatePrintout()
{
    Layout* layout = GetLayout();
    return layout ? new CLayoutPrintout(*layout, GetBackgroundPicture(), displayFlags) : nullptr;
}

bool CKZMView::SaveLayoutImage(const CString& path, int percent, bool plain)
{
    Layout* layout = GetLayout();
    if (!layout)
        return false;
    const bool saved =
        ::SaveLayoutImage(path, percent, *layout, GetBackgroundPicture(), displayFlags, plain);
    DiscardPlateSys(); // the plain picture's settings came and went
    InvalidateAll(false);
    return saved;
}

bool CKZMView::ResetPlateSys()
{
    StopRenderWorker();
    // A wheel zoom's picture stays until the wheel rests.
    std::optional<KeptPicture> kept =
        m_plateSys && m_plateSys->IsShowingKeptPicture() ? m_plateSys->TakeKeptPicture()
                                                          : std::move(m_keptPicture);
    m_keptPicture.reset();
    m_plateSys.reset();
    // Whatever made the tiles go may have changed how the layout looks.
    NoteLayoutEdited();
    Layout* layout = GetLayout();
    CKZMDoc* doc = GetKZMDoc();
    if (!layout || !doc)
        return false;
    const wxImage* background = GetBackgroundPicture();
    BackgroundPlacement placement;
    placement.layoutWidth = layout->GetWidth();
    placement.layoutHeight = layout->GetHeight();
    if (background) {
        placement.pictureWidth = background->GetWidth();
        placement.pictureHeight = background->GetHeight();
    }
    placement.origin = layout->GetBackgroundOrigin();
    placement.size = layout->GetBackgroundSize();
    UpdateLayerOptions();
    const wxSize client = GetClientPixels();
    m_plateSys = std::make_unique<CPlateSys>(
        *this, background, layout->GetFillColor(), placement,
        [this](wxDC& dc, const CRect& rect) {
            ++m_layerDraws;
            if (Layout* l = GetLayout())
                l->Draw(dc, &rect, m_layerOptions);
        },
        [this](wxDC& dc, const CRect& rect) { DrawOverlayLayer(dc, &rect); },
        wxRect(0, 0, client.x, client.y));
    if (kept && m_settleTimer && m_settleTimer->IsRunning())
        m_plateSys->ShowKeptPicture(std::move(*kept));
    if (!m_plateSys->AllocateFront())
        return false;
    m_plateSys->SetUseBackgroundImage((displayFlags & VF_BACKGROUND) != 0);
    return true;
}

void CKZMView::DiscardPlateSys()
{
    StopRenderWorker();
    m_layoutUnitsPerPixel = 0.0;
    m_plateSys.reset();
    // Whatever drops the cache wants the layout drawn as it is now.
    m_keptPicture.reset();
    if (m_settleTimer)
        m_settleTimer->Stop();
}

void CKZMView::StopRenderWorker()
{
    if (m_plateSys)
        m_plateSys->StopWorker();
}

void CKZMView::RequestBackgroundRendering(const CRect& rect)
{
    if (m_plateSys)
        m_plateSys->RequestBackgroundRender(rect);
    else
        RepaintOverviewMap();
}

void CKZMView::ResetFrontPlate()
{
    if (m_plateSys)
        m_plateSys->ResetFront();
}

void CKZMView::UpdateLayerOptions()
{
    Layout* layout = GetLayout();
    if (!layout)
        return;
    const ViewDrawState state = CurrentDrawState(false);
    LayoutDrawLock lock;
    m_layerOptions = ViewLayoutOptions(displayFlags, state);
    layout->SetDisplayFlags(displayFlags);
}

CSize CKZMView::GetLayoutSize() const
{
    const Layout* layout = GetLayout();
    return layout ? CSize(layout->GetWidth(), layout->GetHeight()) : CSize(0, 0);
}

void CKZMView::PostCommand(int id)
{
    switch (id) {
    case kCmdStopRenderWorker:
        StopRenderWorker();
        break;
    case kCmdRenderVisible:
        if (m_plateSys)
            m_plateSys->RenderVisibleInBackground();
        break;
    case kCmdRefresh:
        // The new front plate shows nothing until the next paint.
        InvalidateAll(false);
        GetDocServices().PostMainCommand(ID_REFRESH);
        break;
    default: // the end of a pre-render pass: the cache starts any pending one itself
        break;
    }
}

void CKZMView::ApplyLayoutSize(bool scaleContents)
{
    Layout* layout = GetLayout();
    if (!layout)
        return;
    layout->ApplyDefaultGrid(scaleContents);
    m_layoutUnitsPerPixel = 0.0;
    ResetPlateSys();
    // Measured again at the kept zoom: a new extent must not stretch one
    // axis against the other.
    const float zoom = GetZoomFactor();
    SetDocSize(layout->GetWidth(), layout->GetHeight(), CSize(0, 0), CSize(0, 0), true);
    ApplyZoomFactor(zoom);
    UpdateScrollSizes();
    DiscardPlateSys();
    if (GetDocument())
        GetDocument()->Modify(true);
    GetDocServices().PostMainCommand(ID_REFRESH);
}

// --- display flags

bool CKZMView::EnsureCarIdsShown()
{
    const bool was = IsShowingCarIds();
    displayFlags |= VF_CAR_IDS;
    return was;
}

bool CKZMView::IsSceneryLayerShown(bool foreground) const
{
    return SceneryLayerShown(displayFlags, foreground);
}

void CKZMView::SetSceneryLayersShown(bool foreground, bool background)
{
    displayFlags = WithSceneryLayers(displayFlags, foreground, background);
}

// --- drawing

void CKZMView::PaintClient(wxDC& dc, const wxRect* update)
{
    Layout* layout = GetLayout();
    if (!layout)
        return;
    const double u = PixelsToLayout(1);
    const bool zoomChanged = u != m_lastPaintUnits;
    m_lastPaintUnits = u;
    const wxSize client = GetClientPixels();
    const wxRect area = update ? *update : wxRect(0, 0, client.x, client.y);
    const ViewMapping mapping = GetMapping();
    CRect clip = mapping.ToLogical(area);
    if (clip.IsRectEmpty())
        return;
    if (!m_plateSys || zoomChanged)
        ResetPlateSys();
    clip.InflateRect(kOverlayReach, kOverlayReach);
    if (!m_plateSys || !m_plateSys->HasFront())
        return; // nothing new until a resize or a zoom builds it again
    UpdateLayerOptions();
    m_plateSys->SetUseBackgroundImage((displayFlags & VF_BACKGROUND) != 0);
    if (m_dragOverlay)
        m_plateSys->PaintWithOverlay(
            dc, [this](wxDC& front, const CRect& r) { DrawDragOverlay(*this, front, r); }, clip);
    else
        m_plateSys->PaintToScreen(dc, clip);
    if (zoomChanged)
        RequestBackgroundRendering(clip);
}

void CKZMView::DrawLayoutLayer(wxDC& dc, const CRect& rect)
{
    DrawLayout(dc, rect, false);
}

void CKZMView::DrawLayout(wxDC& dc, const CRect& rect, bool jxnPane)
{
    Layout* layout = GetLayout();
    if (!layout)
        return;
    const LayoutDrawOptions options = ViewLayoutOptions(displayFlags, CurrentDrawState(jxnPane));
    layout->SetDisplayFlags(displayFlags);
    layout->Draw(dc, &rect, options);
}

ViewDrawState CKZMView::CurrentDrawState(bool jxnPane) const
{
    ViewDrawState state;
    state.editOrTrackTool = CurrentToolIs(ToolKind::Edit) || CurrentToolIs(ToolKind::Track);
    state.sceneryTool = CurrentToolIs(ToolKind::Scenery);
    state.resizeTool = CurrentToolIs(ToolKind::Resize);
    state.runTool = CurrentToolIs(ToolKind::Run);
    state.junctionPane = jxnPane && GetViewServices().IsJxnPaneVisible();
    state.junctionActions = (GetSettings().GetInt(SettingNo::JunctionActions) & 2) != 0;
    return state;
}

void CKZMView::DrawOverlayLayer(wxDC& dc, const CRect* rect)
{
    Layout* layout = GetLayout();
    if (!layout)
        return;
    const bool actionRings =
        !CurrentToolIs(ToolKind::Run) && (GetSettings().GetInt(SettingNo::JunctionActions) & 2) != 0;
    layout->GetTracks().DrawJxns(dc, rect, actionRings);
    if (displayFlags & VF_TRAINS) {
        const CRect visible = GetVisibleRect();
        // Only the cars whose drawing can reach the area painted are drawn,
        // and they record their hiding shapes afresh. The others in sight
        // keep theirs: had they moved, their place would be painted too.
        // Those out of sight lose theirs.
        CRect reach = visible;
        bool any = true;
        if (rect) {
            CRect near = *rect;
            near.NormalizeRect();
            const int margin = 2 * CarDrawingMargin();
            near.InflateRect(margin, margin);
            any = reach.IntersectRect(visible, near) != 0;
        }
        Trains& trains = layout->GetTrains();
        std::vector<int32_t> kept;
        for (int i = 0; i < trains.GetCount(); ++i)
            if (const Train* train = trains.GetTrainAt(i); train && !(train->flags & TRNF_EMPTIED))
                for (const Car& car : train->GetCars())
                    if (CarBoundsMeet(car.rect, &visible) && !(any && CarBoundsMeet(car.rect, &reach)))
                        kept.push_back(car.id);
        GetCarClipShapes().KeepOnlyKeys(std::move(kept));
        if (any)
            trains.Draw(dc, &reach);
    }
    // The hover highlight is only ever on screen, over everything else.
    m_hiliter.Redraw(dc);
}

void CKZMView::OnPaint()
{
    ZoomCanvas* canvas = GetCanvas();
    // The front plate is the buffer.
    wxPaintDC dc(canvas);
    // Everything asked for is painted now.
    m_trainPieces.clear();
    if (!GetKZMDoc())
        return;
    // Several damaged places (the old and new places of running cars, say)
    // are composed from the cached tiles as they are, not as their bounding
    // box.
    const wxRect update = canvas->GetUpdateClientRect();
    std::vector<wxRect> pieces = ClipPieces(dc);
    wxRect bounds;
    for (const wxRect& p : pieces)
        bounds = bounds.IsEmpty() ? p : bounds.Union(p);
    // Only when the clip is the update region in the same pixels.
    if (bounds.Intersect(wxRect(canvas->GetClientSize())) != update) {
        pieces.clear();
        for (wxRegionIterator it(canvas->GetUpdateRegion()); it; ++it)
            pieces.push_back(it.GetRect());
    }
    std::vector<CRect> damaged;
    for (const wxRect& p : pieces) {
        CRect logical = GetMapping().ToLogical(p);
        logical.InflateRect(1, 1);
        damaged.push_back(logical);
    }
    // A drag's feedback goes over the whole damaged area in one composition.
    if (damaged.size() > 1 && !m_dragOverlay && m_plateSys && m_plateSys->HasFront() &&
        PixelsToLayout(1) == m_lastPaintUnits) {
        UpdateLayerOptions();
        m_plateSys->PaintDamaged(dc, damaged, kOverlayReach);
    } else {
        PaintClient(dc, update.IsEmpty() ? nullptr : &update);
    }
    // Keys go to the layout: Tab, F6 and Ctrl+Tab show it.
    if (canvas->HasFocus())
        DrawFocusMark(dc, wxRect(canvas->GetClientSize()));
    // After each paint until the deferred start has run.
    if (!noDeferredStart && GetFrame())
        wxQueueEvent(GetFrame(), new wxCommandEvent(wxEVT_MENU, ID_DEFERRED_START));
}

// --- canvas events

void CKZMView::OnCanvasEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_PAINT)
        OnPaint();
    else if (type == wxEVT_SIZE)
        OnSize(static_cast<wxSizeEvent&>(event));
    else if (type == wxEVT_MOUSEWHEEL)
        OnWheel(static_cast<wxMouseEvent&>(event));
    else if (type == wxEVT_LEFT_DCLICK)
        OnDoubleClick(static_cast<wxMouseEvent&>(event));
    else if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP || type == wxEVT_MOTION)
        OnMouse(static_cast<wxMouseEvent&>(event));
    else if (type == wxEVT_RIGHT_DOWN)
        OnRightDown(static_cast<wxMouseEvent&>(event));
    else if (type == wxEVT_SET_CURSOR)
        OnSetCursor(static_cast<wxSetCursorEvent&>(event));
    else if (type == wxEVT_MOUSE_CAPTURE_LOST || type == wxEVT_MOUSE_CAPTURE_CHANGED) {
        GetCurrentTool().CancelDrag();
        // A lost capture must be answered here, or the toolkit complains
        // that nobody handled it (another window opening mid-drag does it).
        if (type == wxEVT_MOUSE_CAPTURE_CHANGED)
            event.Skip();
    } else if (type == wxEVT_KEY_DOWN)
        OnKeyDown(static_cast<wxKeyEvent&>(event));
    else if (type == wxEVT_KEY_UP)
        OnKeyUp(static_cast<wxKeyEvent&>(event));
    else {
        // Scrolling and the right button (the context menu) take their own way.
        event.Skip();
        if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_LINEUP ||
            type == wxEVT_SCROLLWIN_LINEDOWN || type == wxEVT_SCROLLWIN_PAGEUP ||
            type == wxEVT_SCROLLWIN_PAGEDOWN || type == wxEVT_SCROLLWIN_TOP ||
            type == wxEVT_SCROLLWIN_BOTTOM) {
            // The scroll bar moves the view after this handler: look once it has.
            const CRect before = GetVisibleRect();
            const wxPoint from = GetScrollPixels();
            GetCanvas()->CallAfter([this, before, from] { AfterBarScroll(before, from); });
        }
    }
}

void CKZMView::OnSize(wxSizeEvent& event)
{
    StopRenderWorker();
    event.Skip();
    if (fit || m_refitOnSize) {
        const bool wasFit = fit;
        CZoomView::ZoomToFit();
        fit = wasFit;
    } else {
        UpdateScrollBars();
    }
    ResetFrontPlate();
}

void CKZMView::OnMouse(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    int flags = KeyFlags(event);
    Tool& tool = GetCurrentTool();
    tool.SetEventTime(static_cast<uint32_t>(event.GetTimestamp()));
    if (event.GetEventType() == wxEVT_LEFT_DOWN) {
        if (GetCanvas())
            GetCanvas()->SetFocus();
        tool.OnLButtonDown(*this, point, flags);
    } else if (event.GetEventType() == wxEVT_MOTION) {
        if (!(displayFlags & VF_TRAINS))
            flags |= MK_TRAINS_HIDDEN;
        tool.OnMouseMove(*this, point, flags);
    } else {
        tool.OnLButtonUp(point, flags);
        // A table is turned once, then track editing goes on.
        if (tool.GetKind() == ToolKind::Turntable) {
            tool.Deactivate();
            if (Tool* track = FindTool(ToolKind::Track)) {
                SetCurrentTool(track);
                track->SetView(this);
                track->Activate();
            }
        }
    }
    tool.SetEventTime(0);
    event.Skip();
}

void CKZMView::OnRightDown(wxMouseEvent& event)
{
    if (GetCanvas())
        GetCanvas()->SetFocus();
    ShowContextMenu(event.GetPosition());
}

void CKZMView::OnWheel(wxMouseEvent& event)
{
    if (GetSettings().GetBool(SettingNo::MouseWheelZoom)) {
        ZoomAtPixel(event.GetPosition(), event.GetWheelRotation() > 0);
        return;
    }
    const int delta = std::max(1, event.GetWheelDelta());
    const int notches = event.GetWheelRotation() / delta;
    if (notches == 0)
        return;
    const bool vertical = event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL && !event.ShiftDown();
    // Up scrolls up; a horizontal wheel turned right scrolls right.
    bool back = notches > 0;
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
        back = !back;
    const wxEventType step =
        back ? wxEventType(wxEVT_SCROLLWIN_LINEUP) : wxEventType(wxEVT_SCROLLWIN_LINEDOWN);
    const int lines = std::abs(notches) * std::max(1, event.GetLinesPerAction());
    for (int i = 0; i < lines; ++i)
        UserScroll(step, vertical);
}

void CKZMView::OnDoubleClick(wxMouseEvent& event)
{
    CPoint point(event.GetX(), event.GetY());
    DeviceToLogical(&point, 1);
    int number = -1;
    int kind = 0;
    if (GetCurrentTool().FindObjectAt(point, kTableKinds, number, kind, nullptr, false)) {
        StartTableRotation(number, 0, &point, true);
        return;
    }
    event.Skip();
}

void CKZMView::OnSetCursor(wxSetCursorEvent& event)
{
    const wxSize client = GetClientPixels();
    if (event.GetX() < 0 || event.GetY() < 0 || event.GetX() >= client.x ||
        event.GetY() >= client.y) {
        StandardCursor(event);
        return;
    }
    CPoint point(event.GetX(), event.GetY());
    DeviceToLogical(&point, 1);
    Tool& tool = GetCurrentTool();
    if (tool.OnSetCursor(*this, point, shiftHeld) || tool.SetToolCursor(*this, point, shiftHeld))
        return;
    StandardCursor(event);
}

// --- keys

void CKZMView::OnKeyDown(wxKeyEvent& event)
{
    const int key = WxKeyToVirtualKey(event.GetKeyCode());
    ViewServices& services = GetViewServices();
    Tool& tool = GetCurrentTool();
    if (key == VK_SHIFT) {
        shiftHeld = true;
        if (tool.GetKind() == ToolKind::Scenery)
            tool.SetKeyMode(true);
    } else if (key == VK_CONTROL) {
        controlHeld = true;
    } else if (key == VK_ESCAPE) {
        if (services.IsNoteWindowVisible() && GetSettings().GetBool(SettingNo::NoteDownOnEsc)) {
            services.HideNoteWindow();
        } else if (!services.IsNoteBoxVisible()) {
            if (CKZMDoc* doc = GetKZMDoc())
                services.StopScripts(*doc);
            if (tool.GetKind() == ToolKind::Resize)
                tool.Deactivate();
            else
                tool.ClearDragState();
        } else {
            services.PassKeyPressToNoteBox(key);
        }
    }
    if (key >= VK_LEFT && key <= VK_DOWN) {
        OnArrowKey(key, event.ControlDown());
        return; // no scrolling of the canvas's own
    }
    event.Skip();
}

void CKZMView::OnArrowKey(int key, bool control)
{
    Tool& tool = GetCurrentTool();
    if (tool.GetKind() == ToolKind::Run) {
        // The layout moves the arrow's way: the window scrolls the other.
        static const int line[] = {33739, 33733, 33738, 33732};
        static const int page[] = {33737, 33731, 33736, 33730};
        RunCommand((control ? page : line)[key - VK_LEFT]);
        return;
    }
    const int s = control ? 16 : 1;
    static const wxPoint dir[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    const wxPoint offset(dir[key - VK_LEFT].x * s, dir[key - VK_LEFT].y * s);
    ZoomCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    const wxPoint at = canvas->ScreenToClient(wxGetMousePosition()) + offset;
    canvas->WarpPointer(at.x, at.y);
    if (tool.IsDragging()) {
        tool.OnMouseMove(*this, at, 0);
        return;
    }
    const double unit = PixelsToLayout(1);
    // The selection of this view's layout, whichever view the mouse was over.
    tool.AttachView(this);
    tool.NudgeSelection(static_cast<int>(std::lround(offset.x * unit)),
                        static_cast<int>(std::lround(offset.y * unit)));
}

void CKZMView::OnKeyUp(wxKeyEvent& event)
{
    const int key = WxKeyToVirtualKey(event.GetKeyCode());
    ViewServices& services = GetViewServices();
    Tool& tool = GetCurrentTool();
    if (key == VK_SHIFT) {
        if (tool.GetKind() == ToolKind::Scenery)
            tool.SetKeyMode(false);
    } else if (key == VK_DELETE) {
        DeleteWithKey();
    } else if (key == VK_SPACE) {
        ThrowNextJxn();
    } else if (key == VK_U && controlHeld) {
        GetDocServices().PostMainCommand(kUncoupleCommand);
    } else {
        event.Skip();
    }
    shiftHeld = false;
    controlHeld = false;
    if (CKZMDoc* doc = GetKZMDoc())
        doc->GetLayout().GetScripts().BroadcastEvent(kKeyEvent, key);
    services.SetLastKey(key);
    if (services.IsNoteBoxVisible())
        services.PassKeyToNoteBox(key);
}

void CKZMView::DeleteWithKey()
{
    // A selection the user sees is what the key deletes (the Edit menu's
    // Delete); the object under the mouse only when nothing is selected.
    CKZMDoc* doc = GetKZMDoc();
    if (doc && !GetCurrentTool().IsRunTool() && HasSelection(*doc)) {
        GetCurrentTool().hoverNumber = -1;
        GetCurrentTool().hoverKind = 0;
        GetDocServices().PostMainCommand(kEditDeleteCommand);
        return;
    }
    DeleteHoverObject();
}

void CKZMView::DeleteHoverObject()
{
    Tool& tool = GetCurrentTool();
    if (tool.GetKind() == ToolKind::Run)
        return;
    const int number = tool.hoverNumber;
    const int kind = tool.hoverKind;
    tool.hoverNumber = -1;
    tool.hoverKind = 0;
    Layout* layout = GetLayout();
    if (number == -1 || !layout)
        return;
    layout->GetTracks().DeselectAll();
    GetViewServices().DeleteObject(*this, number, kind);
}

void SendToView(CKZMView& view, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    view.ProcessEvent(event);
}
