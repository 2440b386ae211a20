// The Loco View's drawing surface: see LocoViewCtrl.h.
#include "panels/LocoViewCtrl.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/docview.h>
#include <wx/utils.h>

#include "doc/Heartbeat.h"
#include "doc/KZMDoc.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "scenery/GeomUtil.h"
#include "track/Layout.h"
#include "trains/JumpTrainSlot.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/tools/Tool.h"

namespace {

// GTK lays windows out in device-independent pixels: the view's pictures
// are drawn at 96 per inch whatever the screen.
constexpr double kLocoViewDpi = 96;
constexpr int kLocoIdleWidth = 1050, kLocoIdleHeight = 781;

// Compares addresses only, so a pointer to a document that has since been destroyed can be tested
// without being read.
bool IsLocoViewDocOpen(const CKZMDoc* doc)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!doc || !manager)
        return false;
    for (wxDocument* d : manager->GetDocumentsVector())
        if (d == doc)
            return true;
    return false;
}

// Every pixel of the frame to the premultiplied value.
void FillLocoFrame(cairo_surface_t* target, uint32_t value)
{
    // Cairo needs the flush before its pixels are touched directly, and the mark_dirty at the end
    // before it draws on them again.
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    // Filled row by row because rows start stride bytes apart, which may be more than four bytes
    // per pixel of width.
    for (int y = 0; y < h; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(data + size_t(y) * stride), w, value);
    cairo_surface_mark_dirty(target);
}

// The picture shown without a document: wood grain with a framed
// locomotive at its top left.
SurfacePicture MakeLocoIdlePicture()
{
    SurfacePicture picture(kLocoIdleWidth, kLocoIdleHeight);
    if (!picture.IsOk())
        return picture;
    cairo_t* cr = cairo_create(picture.Get());
    cairo_set_source_rgb(cr, 0.55, 0.36, 0.2);
    cairo_paint(cr);
    for (int y = 0; y < kLocoIdleHeight; y += 3) {
        // The two waves add up to at most 0.1 either way, so a stripe's red stays between 0.2 and
        // 0.4 and its green between 0.08 and 0.28.
        const double shade = 0.06 * std::sin(y * 0.21) + 0.04 * std::sin(y * 0.047 + 1.3);
        cairo_set_source_rgba(cr, 0.3 + shade, 0.18 + shade, 0.08, 0.35);
        cairo_rectangle(cr, 0, y, kLocoIdleWidth, 1.5);
        cairo_fill(cr);
    }
    // The emblem: a frame and a small locomotive.
    cairo_set_source_rgb(cr, 0.93, 0.88, 0.74);
    cairo_rectangle(cr, 20, 20, 140, 90);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.25, 0.15, 0.07);
    cairo_set_line_width(cr, 4);
    cairo_rectangle(cr, 20, 20, 140, 90);
    cairo_stroke(cr);
    cairo_rectangle(cr, 45, 55, 70, 25);
    cairo_rectangle(cr, 100, 40, 22, 40);
    cairo_rectangle(cr, 55, 42, 10, 13);
    cairo_fill(cr);
    // The wheels reach from y 78 to 94 and so overlap the body, whose lower edge is at 80.
    for (int x : {55, 80, 105}) {
        cairo_arc(cr, x, 86, 8, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(picture.Get());
    return picture;
}

// Wayland has no drawing into a window outside its paint.
bool CanDrawOutsidePaint()
{
    // The display type is asked for once and kept, since it does not change while the program
    // runs.
    static const bool x11 = wxGetDisplayInfo().type == wxDisplayX11;
    return x11;
}

bool SameCar(const LocoViewCar& a, const LocoViewCar& b)
{
    // Compared exactly, with no tolerance: the smallest move or turn counts as a change and leads
    // to a new drawing.
    return a.number == b.number && a.centre == b.centre && a.heading == b.heading &&
           a.width == b.width && a.length == b.length && a.viewpoint == b.viewpoint &&
           a.flags == b.flags && a.label == b.label;
}

bool SameTrain(const LocoViewTrain& a, const LocoViewTrain& b)
{
    // This form of std::equal also compares the lengths, so a train that gained or lost a car
    // differs.
    return a.reversed == b.reversed && a.link == b.link &&
           std::equal(a.cars.begin(), a.cars.end(), b.cars.begin(), b.cars.end(), SameCar);
}

bool SameCamera(const LocoViewCamera& a, const LocoViewCamera& b)
{
    return a.x == b.x && a.y == b.y && a.heading == b.heading && a.zoom == b.zoom &&
           a.tilt == b.tilt && a.depth == b.depth && a.vertical == b.vertical && a.sight == b.sight;
}

} // namespace

CLocoViewCtrl::CLocoViewCtrl(wxWindow* parent, int id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxFULL_REPAINT_ON_RESIZE),
      m_timer(this, kTimerId)
{
    // Tells wxWidgets not to erase the background before a paint; the drawing covers the whole
    // window itself, and erasing first would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const Settings& settings = GetSettings();
    m_radius = settings.GetInt(SettingNo::LVOvlyRadius);
    m_edgeDistance = settings.GetInt(SettingNo::LVOvlyEdgeDist);
    ParseControls(settings[SettingNo::LVSettings].value);
    ShowIdleImage();
    Bind(wxEVT_PAINT, &CLocoViewCtrl::OnPaint, this);
    Bind(wxEVT_TIMER, &CLocoViewCtrl::OnTimer, this, kTimerId);
}

CLocoViewCtrl::~CLocoViewCtrl()
{
    m_timer.Stop();
    // A render still running is waited for while the members are whole. The camera controls then
    // go back to the setting the constructor parsed them from.
    m_renderer.Join();
    GetSettings()[SettingNo::LVSettings].value = FormatControls();
}

::Layout* CLocoViewCtrl::GetLayout() const
{
    return m_doc ? &m_doc->GetLayout() : nullptr;
}

uint32_t CLocoViewCtrl::GetViewFlags() const
{
    return m_doc ? m_doc->GetViewFlags() : 0;
}

// --- attaching

void CLocoViewCtrl::AttachDoc(CKZMDoc* doc)
{
    if (!doc) {
        if (m_doc) {
            StopTimer();
            // Nothing of the document may be in use once it is let go.
            m_renderer.Join();
            ClearTrains();
            ShowIdleImage();
        }
        m_doc = nullptr;
        Refresh();
        return;
    }
    // Attaching the same document again changes nothing, so a timer that stopped while the view
    // was hidden is not started here either.
    if (doc == m_doc)
        return;
    StopTimer();
    ClearTrains();
    // Binding comes before the overlay refresh, because the render request is built from m_doc and
    // from the camera position that BindDocument sets.
    BindDocument(doc);
    RefreshOverlayNow();
    StartTimer();
    m_doc = doc;
    Refresh();
}

void CLocoViewCtrl::BindDocument(CKZMDoc* doc)
{
    wxBusyCursor wait;
    m_doc = doc;
    ::Layout& layout = doc->GetLayout();
    m_cars.Init(&layout);
    // The camera starts at the middle of the layout and stays there until a step finds a viewpoint
    // car to follow.
    m_camera.x = layout.GetWidth() / 2;
    m_camera.y = layout.GetHeight() / 2;
    // Emptied first, so that a document without a background bitmap does not go on showing the
    // previous picture.
    m_layoutImage = SurfacePicture();
    if (const wxImage* whole = doc->CreateBackgroundBitmap())
        m_layoutImage = SurfacePicture(*whole, std::nullopt);
    // The old detail picture belongs to another layout. Dropping it together with its rectangle
    // keeps RenderFrame from laying it over the new one.
    m_detailImage = SurfacePicture();
    m_renderedRect = CRect(0, 0, 0, 0);
}

void CLocoViewCtrl::ShowIdleImage()
{
    m_layoutImage = MakeLocoIdlePicture();
    m_detailImage = SurfacePicture();
    m_renderedRect = CRect(0, 0, 0, 0);
    // The car pictures let go of the layout too, as no document stands behind the idle picture.
    m_cars.Init(nullptr);
}

void CLocoViewCtrl::ClearTrains()
{
    m_snapshot.cars.clear();
    m_nearby.clear();
}

void CLocoViewCtrl::StartTimer()
{
    // A running timer is left alone, since starting it again would begin its interval anew and cut
    // short a resting period.
    if (!m_timer.IsRunning())
        m_timer.Start(kStepMs);
}

void CLocoViewCtrl::StopTimer()
{
    m_timer.Stop();
}

void CLocoViewCtrl::OnTimer(wxTimerEvent&)
{
    // The pane may be hidden by the window system without telling us.
    if (!IsShownOnScreen()) {
        StopTimer();
        return;
    }
    // Each drawing raises m_paints, so an unchanged count after the step means that nothing was
    // drawn.
    const int paints = m_paints;
    Step();
    // Nothing moves: the view waits with the heartbeat. A render on its way
    // keeps the pace, so that its picture is laid in when it is ready.
    const bool quiet = paints == m_paints && IsHeartbeatResting() &&
                       m_renderer.GetState() != OverlayRenderer::kRendering;
    const int period = quiet ? kHeartbeatRestMs : kStepMs;
    // Step may have detached a closed document and stopped the timer, which must not be started
    // again here. A timer already at the right period is not restarted either.
    if (m_timer.IsRunning() && m_timer.GetInterval() != period)
        m_timer.Start(period);
}

void CLocoViewCtrl::Wake()
{
    // Set even when the timer is stopped, so the first step after a restart looks for something to
    // draw.
    m_drawDue = true;
    if (m_timer.IsRunning() && m_timer.GetInterval() != kStepMs)
        m_timer.Start(kStepMs);
}

bool CLocoViewCtrl::HasChangedSinceDrawn() const
{
    // A turn drawn in steps goes on drawing until it is done.
    if (m_drawDue || GetHeadingAnimator().IsActive())
        return true;
    // The count of pictures taken stands in for comparing detail pictures pixel by pixel: a new
    // take means a new picture.
    if (m_drawnTakes != m_overlayTakes || m_drawnFlip != m_flipOnReverse ||
        !SameCamera(m_drawnCamera, m_camera) || !SameTrain(m_drawnSnapshot, m_snapshot))
        return true;
    return !std::equal(m_nearby.begin(), m_nearby.end(), m_drawnNearby.begin(), m_drawnNearby.end(),
                       SameTrain);
}

void CLocoViewCtrl::KeepDrawnState()
{
    m_drawDue = false;
    m_drawnTakes = m_overlayTakes;
    m_drawnFlip = m_flipOnReverse;
    m_drawnCamera = m_camera;
    m_drawnSnapshot = m_snapshot;
    m_drawnNearby = m_nearby;
}

// --- the step

void CLocoViewCtrl::Step()
{
    if (!m_doc)
        return;
    // The document may have closed since the last step, so this test must come before anything is
    // read through m_doc.
    if (!IsLocoViewDocOpen(m_doc)) {
        AttachDoc(nullptr);
        return;
    }
    ::Layout& layout = m_doc->GetLayout();
    Trains& trains = layout.GetTrains();
    const int index = trains.GetSelectedIndex();
    // The index is checked at both ends, as there may be no selection; the step then ends and the
    // last drawing stays.
    Train* train = index >= 0 && index < trains.GetCount() ? trains.GetTrainAt(index) : nullptr;
    if (!train)
        return;
    // While a tool holds a train the view turns with it, as without flipping.
    const bool toolHoldsTrain = GetCurrentTool().IsHoldingCar();
    m_flipOnReverse = GetSettings().GetBool(SettingNo::LVFlipOnReverse) && !toolHoldsTrain;
    m_snapshot.Capture(train);
    if (m_snapshot.link)
        LoadJumpTrain(layout);
    // Must come before FollowViewpoint, which copies the viewpoint car's heading from the snapshot
    // into the camera.
    ApplyReverseHeadings(m_snapshot, m_flipOnReverse);
    const bool followed = FollowViewpoint();

    std::vector<LocoViewTrain> nearby;
    CRect currentBounds;
    train->GetBounds(currentBounds);
    for (int i = 0; i < trains.GetCount(); ++i) {
        Train* other = trains.GetTrainAt(i);
        // The followed train is left out by pointer and by number, as its cars are already drawn
        // from m_snapshot.
        if (!other || other == train || other->id == train->id)
            continue;
        CRect bounds;
        other->GetBounds(bounds);
        if (IsBoundsNear(bounds, currentBounds, m_radius))
            nearby.emplace_back().Capture(other, false);
    }
    // Replaced before the test below, because HasChangedSinceDrawn compares m_nearby with the
    // trains last drawn.
    m_nearby = std::move(nearby);
    // Drawn again only when something of the picture changed.
    if (!followed || !HasChangedSinceDrawn())
        return;
    // The state is kept before the drawing: a Wake arriving while it runs then sets m_drawDue
    // afterwards and is not lost.
    KeepDrawnState();
    DrawNow();
}

void CLocoViewCtrl::DrawNow()
{
    // Straight into the window, not by an update: that would paint every
    // part of the frame waiting to be painted (the layout view's moving
    // trains among them) and wait for the display on the way.
    if (!IsShownOnScreen() || !CanDrawOutsidePaint()) {
        // Refresh only marks the window; Update has it painted at once, so the picture appears
        // within this step as on the direct path.
        Refresh();
        Update();
        return;
    }
    wxClientDC dc(this);
    Draw(dc);
}

bool CLocoViewCtrl::FollowViewpoint()
{
    const int i = GetViewpointIndex(m_snapshot, GetSettings().GetBool(SettingNo::LVFollowSelected));
    // Without a usable viewpoint car the camera stays where it was, and the false result makes the
    // step skip its drawing.
    if (i < 0 || i >= static_cast<int>(m_snapshot.cars.size()))
        return false;
    const LocoViewCar& car = m_snapshot.cars[i];
    m_camera.x = car.centre.x;
    m_camera.y = car.centre.y;
    m_camera.heading = car.heading;
    // Called after the camera has moved, since the distance to the edge of the detail picture is
    // measured from the new position.
    UpdateOverlay();
    return true;
}

void CLocoViewCtrl::LoadJumpTrain(::Layout& layout)
{
    // Steps repeat many times a second, so without this look for the first car the same train
    // could be added again and again.
    if (m_snapshot.cars.empty() || layout.GetTrains().FindCarById(m_snapshot.cars[0].number))
        return;
    // The hand-over lives in memory only; no file is read for it.
    const CString xml = GetJumpTrainXml();
    if (xml.IsEmpty())
        return;
    QXElement element;
    if (!element.ParseString(xml))
        return;
    Trains& trains = layout.GetTrains();
    // Held by the unique_ptr until it has been read in full: if reading throws, the half-read
    // train is freed and the layout stays as it was.
    auto train = std::make_unique<Train>(&trains);
    try {
        train->ExchangeXml(element, true);
    } catch (const std::exception&) {
        return;
    }
    // Released before it goes to the train list, so the end of this function does not free a train
    // the layout is using.
    Train* added = train.release();
    trains.AddTrain(added);
    added->ResolveCarTypes();
    // The running step still works with the train it looked up earlier; the selection made here is
    // seen by the next step.
    trains.SelectTrain(added, true);
}

// --- the detail picture

OverlayRequest CLocoViewCtrl::MakeRequest() const
{
    OverlayRequest r;
    ::Layout* layout = GetLayout();
    r.layout = layout;
    r.scale = kRenderScale;
    r.flags = GetViewFlags();
    if (m_doc && m_doc->HasBackground())
        r.background = &m_doc->GetBackground();
    if (layout)
        r.rect = GetOverlayRect(layout->GetWidth(), layout->GetHeight(),
                                CPoint(m_camera.x, m_camera.y), m_radius, kRenderScale);
    return r;
}

bool CLocoViewCtrl::StartRender(bool synchronous)
{
    // Nothing is recorded for a render that could not start.
    if (!synchronous && m_renderer.GetState() == OverlayRenderer::kRendering)
        return false;
    const OverlayRequest request = MakeRequest();
    int w = 0, h = 0;
    OverlayPixelSize(request, w, h);
    // The recording is an argument and so is made here, in the caller, before the renderer starts;
    // the background render gets the recording, not the live layout.
    return m_renderer.Start(RecordLayoutSquare(request), w, h, request.rect, synchronous);
}

void CLocoViewCtrl::StartOverlayRender()
{
    if (StartRender(false))
        ++m_rendersStarted;
}

void CLocoViewCtrl::RefreshOverlayNow()
{
    // The kept surface is made anew only when the size changes.
    StartRender(true);
    // If the waiting render succeeded, its picture is ready by now and is taken here instead of at
    // the next step.
    UpdateOverlay();
}

void CLocoViewCtrl::UpdateOverlay()
{
    const int state = m_renderer.GetState();
    if (state == OverlayRenderer::kReady) {
        // A take ends the call; whether the camera is already near the new picture's edge is
        // looked at on the next one.
        m_renderer.Take(m_detailImage, m_renderedRect);
        ++m_overlayTakes;
        return;
    }
    ::Layout* layout = GetLayout();
    // With no detail picture yet nothing is started from here; the first one comes from
    // RefreshOverlayNow.
    if (!layout || !m_detailImage.IsOk() || m_renderedRect.IsRectEmpty())
        return;
    CRect near = RectAroundPoint(CPoint(m_camera.x, m_camera.y), m_edgeDistance);
    CRect clipped;
    // The square around the camera is cut to the layout first, or a camera near the border would
    // ask for renders without end. If the square reaches from x -200 to 400, only 0 to 400 must
    // lie inside the rendered rectangle.
    if (clipped.IntersectRect(near, CRect(0, 0, layout->GetWidth(), layout->GetHeight())) &&
        RectInsideRect(clipped, m_renderedRect))
        return;
    // A running render is left to finish, and its picture is taken by a later call.
    if (state != OverlayRenderer::kRendering)
        StartOverlayRender();
}

// --- drawing

LocoViewGeometry CLocoViewCtrl::MakeGeometry(const CRect& client) const
{
    LocoViewGeometry g;
    g.dpi = kLocoViewDpi;
    if (::Layout* layout = GetLayout()) {
        g.hasLayout = true;
        g.layoutWidth = std::max(1, layout->GetWidth());
        g.layoutHeight = std::max(1, layout->GetHeight());
    }
    if (m_layoutImage.IsOk()) {
        // Pixels are turned into units of 96 per inch. With g.dpi at 96 the factor is 1, so the
        // idle picture's width of 1050 stays 1050.
        g.imageWidth = m_layoutImage.Width() * 96 / g.dpi;
        g.imageHeight = m_layoutImage.Height() * 96 / g.dpi;
    }
    g.SetAnchor(client, m_camera.vertical);
    return g;
}

void CLocoViewCtrl::RenderFrame(cairo_surface_t* target, const CRect& client)
{
    if (!m_layoutImage.IsOk() || !target)
        return;
    // A COLORREF holds red in its lowest byte, while the frame has it above green and blue, so the
    // parts are put together anew: 255, 255, 192 becomes 0xFFFFC0.
    const uint32_t clear = (uint32_t(GetRValue(kClearColor)) << 16) |
                           (uint32_t(GetGValue(kClearColor)) << 8) | GetBValue(kClearColor);
    if (!GetLayout()) {
        // The idle picture goes in through a default matrix, with no camera involved, and the
        // clear colour fills what it leaves open.
        FillLocoFrame(target, 0);
        WarpImage(target, m_layoutImage.Get(), Matrix4());
        FillUnder(target, clear);
        return;
    }
    const LocoViewGeometry g = MakeGeometry(client);
    HeadingAnimator& animator = GetHeadingAnimator();
    const double wanted = DrawnHeading(m_camera);
    // Smooth takes this frame's wanted heading before IsActive and Current are read for the detail
    // picture and the cars, so that all of them turn together with the layout picture.
    const double h = animator.Smooth(wanted);
    // Drawn from the top down, each picture under what lies over it: the
    // same pixels as laying colour, layout, detail in turn, but the layout
    // costs nothing where the detail covers it.
    FillLocoFrame(target, 0);
    if (m_detailImage.IsOk() && !m_renderedRect.IsRectEmpty()) {
        const double hd = animator.IsActive() ? animator.Current() : wanted;
        WarpImage(target, m_detailImage.Get(),
                  DetailImageMatrix(m_camera, g, m_renderedRect, m_detailImage.Width() * 96 / g.dpi, hd));
    }
    WarpImage(target, m_layoutImage.Get(), LayoutImageMatrix(m_camera, g, h), WarpMode::Under);
    FillUnder(target, clear);
    if (m_snapshot.cars.empty())
        return;
    const int vi = GetViewpointIndex(m_snapshot, GetSettings().GetBool(SettingNo::LVFollowSelected));
    if (vi < 0 || vi >= static_cast<int>(m_snapshot.cars.size()))
        return;
    const LocoViewCar& v = m_snapshot.cars[vi];
    // The cars come after the fill and without the Under mode, so they lie on top of both
    // pictures. The nearby trains follow the selected one but are placed by the same viewpoint
    // car.
    for (const LocoViewCar& e : m_snapshot.cars)
        DrawCar(target, g, e, v, m_snapshot.reversed);
    for (const LocoViewTrain& t : m_nearby)
        for (const LocoViewCar& e : t.cars)
            DrawCar(target, g, e, v, t.reversed);
}

void CLocoViewCtrl::DrawCar(cairo_surface_t* target, const LocoViewGeometry& g,
                            const LocoViewCar& e, const LocoViewCar& v, bool reversing)
{
    // The picture returned may be this local one, so it has to live until the warp below is done.
    SurfacePicture temporary;
    const SurfacePicture* picture =
        m_cars.PictureFor(e, m_flipOnReverse, m_snapshot.reversed, temporary);
    if (!picture || !picture->IsOk())
        return;
    CarPlacement p;
    p.car = &e;
    p.viewpoint = &v;
    p.reversing = reversing;
    p.flipOnReverse = m_flipOnReverse;
    const HeadingAnimator& animator = GetHeadingAnimator();
    p.animating = animator.IsActive();
    p.animatedHeading = animator.Current();
    WarpImage(target, picture->Get(),
              CarImageMatrix(m_camera, g, p, picture->Width() * 96 / g.dpi,
                             picture->Height() * 96 / g.dpi));
}

void CLocoViewCtrl::OnPaint(wxPaintEvent&)
{
    // A wxPaintDC has to be made in every paint handler, even if nothing is then drawn; otherwise
    // the window stays marked and paint events may keep coming.
    wxPaintDC dc(this);
    Draw(dc);
}

void CLocoViewCtrl::Draw(wxDC& dc)
{
    // Counted ahead of the early returns, so a call that ends without a picture counts as a
    // drawing too.
    ++m_paints;
    // A document closed since the last step is let go before anything of it is read.
    if (m_doc && !IsLocoViewDocOpen(m_doc))
        AttachDoc(nullptr);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // The frame is kept from one drawing to the next and made anew only when the window's size has
    // changed.
    if (!m_frame.IsOk() || m_frame.Width() != size.x || m_frame.Height() != size.y)
        m_frame = SurfacePicture(size.x, size.y);
    if (!m_frame.IsOk() || !m_layoutImage.IsOk())
        return;
    RenderFrame(m_frame.Get(), CRect(0, 0, size.x, size.y));
    // The frame is opaque: its pixels go to the window as they are.
    cairo_surface_flush(m_frame.Get());
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        if (auto* cr = static_cast<cairo_t*>(gc->GetNativeContext())) {
            // Straight from the frame, with no copy on the way.
            cairo_save(cr);
            // The source operator replaces the window's pixels, where cairo's default would blend
            // the frame over them.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr, m_frame.Get(), 0, 0);
            cairo_rectangle(cr, 0, 0, size.x, size.y);
            cairo_fill(cr);
            cairo_restore(cr);
            return;
        }
    // Reached only without a native context. The new image is not cleared, since the loop below
    // writes each of its pixels.
    if (!m_screenImage.IsOk() || m_screenImage.GetSize() != size)
        m_screenImage.Create(size.x, size.y, false);
    const unsigned char* src = cairo_image_surface_get_data(m_frame.Get());
    const int stride = cairo_image_surface_get_stride(m_frame.Get());
    unsigned char* rgb = m_screenImage.GetData();
    for (int y = 0; y < size.y; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * stride);
        for (int x = 0; x < size.x; ++x, rgb += 3) {
            // Shifts take the colours out of the whole 32-bit value, so byte order does not
            // matter: 0xFFFFC0 gives 255, 255 and 192.
            rgb[0] = (row[x] >> 16) & 0xFF;
            rgb[1] = (row[x] >> 8) & 0xFF;
            rgb[2] = row[x] & 0xFF;
        }
    }
    dc.DrawBitmap(wxBitmap(m_screenImage), 0, 0);
}
