// The tiled render cache: see PlateSys.h.
#include "view/PlateSys.h"

#include <cstring>

#include <cmath>

#include <wx/app.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#ifdef __WXGTK3__
#include <cairo.h>
#endif

#include "foundation/Settings.h"
#include "scenery/DrawUtil.h"
#include "track/LayoutDrawLock.h"

// Keeps the layout's picture in tiles, a grid of bitmaps fixed in size and zoom at construction,
// and composes the visible ones on a front bitmap that is then copied to the window. A paint
// collects the tiles under the visible part, draws those that need it, and lays them and then the
// overlay on the front. A worker draws missing tiles ahead; AcceptTile adopts its pixels and
// OnWorkerDone ends its pass. Both sides share the link, whose edit serial tells stale worker
// tiles and whose owner pointer lets late callbacks find the cache gone.
CPlateSys::CPlateSys(PlateHost& host, const wxImage* background, COLORREF fillColor,
                     const BackgroundPlacement& placement, PlateDrawFn layer, PlateDrawFn overlay,
                     const wxRect& client)
    : m_host(host), m_overlay(std::move(overlay)), m_scale(host.GetMapping()), m_client(client),
      m_tiles(*this, true), m_link(std::make_shared<PlateSysLink>())
{
    m_scene.layer = std::move(layer);
    if (background && background->IsOk())
        m_scene.background = std::make_shared<BackgroundPicture>(*background);
    m_scene.fillColor = fillColor;
    m_scene.windowFillColor = GetSettings().GetColor(SettingNo::WindowFillColor);
    m_scene.placement = placement;

    // A tile is the client area and a margin on every side, so the tile
    // holding the visible area at construction is tile (0, 0).
    wxRect px = client;
    // With a client of 800 by 600 pixels and a margin of 100, a tile is 1000 by 800 pixels,
    // converted to layout units by the scale taken at construction. The lower bound of 1 keeps the
    // tile size positive even when the client is empty.
    const int margin = GetSettings().GetInt(SettingNo::TileEdgeMargin);
    px.Inflate(margin, margin);
    const CRect grid = m_scale.ToLogical(px);
    m_geometry.origin = grid.TopLeft();
    m_geometry.tileWidth = std::max(1, grid.Width());
    m_geometry.tileHeight = std::max(1, grid.Height());

    m_front = std::make_unique<CFrontPlate>(client);
    m_link->owner = this;
}

CPlateSys::~CPlateSys()
{
    // The worker is stopped while the owner is still set; clearing the owner afterwards turns a
    // Refresh still queued by ResetFront into a no-op.
    StopWorker();
    m_link->owner = nullptr;
    LayoutDrawLock lock;
    m_tiles.DeleteAll();
    m_front.reset();
}

bool CPlateSys::AllocateFront()
{
    return m_front && m_front->Allocate(&allocGate);
}

CRect CPlateSys::GetVisibleArea() const
{
    // Takes the mapping afresh on each call, so the area follows scrolling, while the size is the
    // one last stored by the constructor or ResetFront.
    return m_host.GetMapping().ToLogical(wxRect(wxPoint(0, 0), m_client.GetSize()));
}

// Modes 1 and 2 mean the layout was edited within r; PaintToScreen passes 3 for a plain repaint.
// Tiles are brought up to date before the front is looked at, so they are current even when there
// is no front.
void CPlateSys::Paint(const CRect& r, int mode)
{
    LayoutDrawLock lock;
    const ViewMapping view = m_host.GetMapping();
    CRect v;
    v.IntersectRect(r, GetVisibleArea());
    if (mode == 1 || mode == 2) {
        // An edit: a worker's tile drawn before it is stale, and so is a
        // cached tile off screen, which is drawn again when next shown.
        ++m_link->editSerial;
        m_host.NoteLayoutEdited();
        for (int i = 0; i < m_tiles.GetCount(); ++i) {
            CTilePlate* p = m_tiles.GetAt(i);
            CRect meet;
            // Tiles that meet the visible part are left to CollectTiles below. If r spans 0 to 500
            // and the view ends at 200, a tile from 300 to 600 meets r but not v, and so only
            // loses its rendered mark.
            if (meet.IntersectRect(p->GetTileRect(), r) && !meet.IntersectRect(p->GetTileRect(), v))
                p->rendered = false;
        }
    }
    CTileSet covering = CollectTiles(v, r, mode);
    if (!HasFront())
        return;
    const wxRect px = view.ToDevice(r).Intersect(wxRect(wxPoint(0, 0), m_front->GetSize()));
    if (px.IsEmpty())
        return;
    wxMemoryDC front(m_front->GetImage());
    front.SetClippingRegion(px);
    ComposeOnFront(front, px, r, view, covering);
}

CTileSet CPlateSys::CollectTiles(const CRect& visible, const CRect& r, int mode)
{
    // While the picture of the last zoom stands in, only tiles already
    // drawn are laid over it.
    CTileSet covering = m_kept ? m_tiles.CollectRendered(visible) : m_tiles.CollectCovering(visible);
    // With a kept picture a plain repaint draws no tile, which keeps it quick after a zoom. An
    // edit still redraws the tiles collected, or they would show the old layout.
    if (!m_kept || mode != 3)
        stats.tilesRendered += covering.RenderByMode(mode, r);
    return covering;
}

void CPlateSys::ComposeOnFront(wxDC& front, const wxRect& px, const CRect& r, const ViewMapping& view,
                               CTileSet& covering)
{
    // The order is the stacking: kept picture at the bottom, tiles over it, overlay on top. The
    // overlay goes on the front alone, never into a tile, so it can change without making tiles
    // stale. Applying the view leaves the context in layout units, which a caller that goes on
    // using it must undo.
    if (m_kept)
        DrawKept(front, px, view);
    covering.BlitAll(front, view);
    stats.tilesBlitted += covering.GetCount();
    if (m_overlay) {
        view.Apply(front);
        m_overlay(front, r);
    }
}

void CPlateSys::MarkAllStale()
{
    LayoutDrawLock lock;
    // Without the new serial, a tile the worker began before this call would still be adopted as
    // current.
    ++m_link->editSerial;
    m_host.NoteLayoutEdited();
    for (int i = 0; i < m_tiles.GetCount(); ++i)
        m_tiles.GetAt(i)->rendered = false;
}

// Gives the picture to stand in after a zoom. It has to be called while the view still has the
// tiles' scale to get a new picture; after that it returns the earlier one, which may be none.
std::optional<KeptPicture> CPlateSys::KeepPicture() const
{
    if (!HasFront())
        return std::nullopt;
    const ViewMapping view = m_host.GetMapping();
    // Tiles of another zoom than the view's would land in the wrong places.
    if (view.scaleX != m_scale.scaleX || view.scaleY != m_scale.scaleY)
        return m_kept;
    const CRect visible = GetVisibleArea();
    CTileSet drawn = m_tiles.CollectRendered(visible);
    // Nothing drawn since: the picture itself, not a copy scaled again.
    if (m_kept && drawn.GetCount() == 0)
        return m_kept;
    // One tile holds all the view shows (as it does until the view is
    // scrolled): its own pixels, shared, not copied.
    if (!m_kept && drawn.GetCount() == 1) {
        const CTilePlate* tile = drawn.GetAt(0);
        CRect within;
        within.IntersectRect(tile->GetTileRect(), visible);
        // The tile must cover the whole view: for a view from 0 to 800 and a tile from 0 to 500
        // the common part ends at 500, so the picture is composed below instead. The mapping is
        // moved to the tile's corner because the pixels start there, not at the client's corner.
        if (within == visible && tile->IsAllocated())
            return KeptPicture{tile->GetImage(), m_scale.At(tile->GetTileRect().TopLeft())};
    }
    // Composed anew instead of copying the front, since the front also carries the overlay, which
    // would then stay frozen in the kept picture.
    KeptPicture kept{wxBitmap(m_front->GetSize(), 32), view};
    if (!kept.pixels.IsOk())
        return std::nullopt;
    LayoutDrawLock lock;
    wxMemoryDC dc(kept.pixels);
    const wxRect whole(wxPoint(0, 0), m_front->GetSize());
    DrawKept(dc, whole, view);
    drawn.BlitAll(dc, view);
    return kept;
}

void CPlateSys::FillPlain(wxDC& dc, const wxRect& px, const ViewMapping& view) const
{
    DevicePixels plain(dc);
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The window colour covers all of px first; the layout's own area, from 0,0 to its size, is
    // then painted over it.
    dc.SetBrush(wxBrush(ToWxColour(m_scene.windowFillColor)));
    dc.DrawRectangle(px);
    const CSize size = m_host.GetLayoutSize();
    const wxRect inside = view.ToDevice(CRect(0, 0, size.cx, size.cy)).Intersect(px);
    if (!inside.IsEmpty()) {
        dc.SetBrush(wxBrush(ToWxColour(m_scene.fillColor)));
        dc.DrawRectangle(inside);
    }
}

void CPlateSys::DrawKept(wxDC& dc, const wxRect& px, const ViewMapping& view) const
{
    if (!m_kept || !m_kept->pixels.IsOk()) {
        FillPlain(dc, px, view);
        return;
    }
    const KeptPicture& k = *m_kept;
    // Example: kept scale 0.5 with origin 100, view scale 1 with origin 150. Then sx is 2 and tx
    // is 150 - 200 = -50, so kept pixel 100, the layout's zero, lands at -50 + 200 = 150, the
    // view's origin.
    const double sx = view.scaleX / k.mapping.scaleX, sy = view.scaleY / k.mapping.scaleY;
    // The kept pixel q shows the layout point (q - its origin) / its scale.
    const double tx = view.origin.x - k.mapping.origin.x * sx;
    const double ty = view.origin.y - k.mapping.origin.y * sy;
    const wxSize from = k.pixels.GetSize();
    // Only what the picture leaves bare is filled, its edge pixels with it.
    const int x0 = static_cast<int>(std::ceil(tx)), y0 = static_cast<int>(std::ceil(ty));
    // Rounding inward leaves only pixels the picture covers fully. With tx 10.4, width 100 and sx
    // 1.5 the inner part runs from 11 up to but not including 160; the partly covered pixels 10
    // and 160 get the plain fill beneath them.
    const int x1 = static_cast<int>(std::floor(tx + from.x * sx));
    const int y1 = static_cast<int>(std::floor(ty + from.y * sy));
    const wxRect inner = wxRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)).Intersect(px);
    if (inner.IsEmpty()) {
        FillPlain(dc, px, view);
    } else {
        // Top and bottom strips take the full width, left and right ones just the inner height, so
        // none overlap. GetBottom and GetRight name the last pixel inside, hence the + 1: an inner
        // part from 20 with height 50 ends at 69, and the strip below starts at 70.
        const wxRect strips[] = {
            wxRect(px.x, px.y, px.width, inner.y - px.y),
            wxRect(px.x, inner.GetBottom() + 1, px.width, px.GetBottom() - inner.GetBottom()),
            wxRect(px.x, inner.y, inner.x - px.x, inner.height),
            wxRect(inner.GetRight() + 1, inner.y, px.GetRight() - inner.GetRight(), inner.height)};
        for (const wxRect& strip : strips)
            if (!strip.IsEmpty())
                FillPlain(dc, strip, view);
    }
#ifdef __WXGTK3__
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr) {
        DevicePixels plain(dc);
        cairo_save(cr);
        // Drops any path left in the context, which would otherwise become part of the clip.
        cairo_new_path(cr);
        cairo_rectangle(cr, px.x, px.y, px.width, px.height);
        cairo_clip(cr);
        // Translating before scaling puts kept pixel q at tx + q * sx. The source has to be set
        // after both, because cairo fixes a pattern to the transformation in force when it is set.
        cairo_translate(cr, tx, ty);
        cairo_scale(cr, sx, sy);
        k.pixels.SetSourceSurface(cr, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        // Padding repeats the border pixels, so the bilinear filter does not blend the picture's
        // edges with transparency.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, from.x, from.y);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
#endif
    wxMemoryDC source;
    // Selecting as a source is for reading only and avoids giving the bitmap its own copy of
    // pixels that may be shared with a tile.
    source.SelectObjectAsSource(k.pixels);
    DevicePixels plain(dc);
    dc.SetClippingRegion(px);
    dc.StretchBlit(static_cast<int>(std::lround(tx)), static_cast<int>(std::lround(ty)),
                   static_cast<int>(std::lround(from.x * sx)), static_cast<int>(std::lround(from.y * sy)),
                   &source, 0, 0, from.x, from.y);
    dc.DestroyClippingRegion();
}

void CPlateSys::PaintToScreen(wxDC& window, const CRect& r)
{
    Paint(r, 3);
    if (!HasFront())
        return;
    LayoutDrawLock lock;
    m_front->BlitTo(window, m_host.GetMapping().ToDevice(r));
}

// Swaps in another overlay for one paint. The front keeps what it drew within r until that part is
// composed again.
void CPlateSys::PaintWithOverlay(wxDC& window, const PlateDrawFn& overlay, const CRect& r)
{
    PlateDrawFn saved = std::move(m_overlay);
    m_overlay = overlay;
    PaintToScreen(window, r);
    m_overlay = std::move(saved);
}

void CPlateSys::PaintDamaged(wxDC& window, const std::vector<CRect>& rects, int overlayReach)
{
    // Overlapping damage (a train's old and new place) is composed once.
    std::vector<CRect> merged;
    for (const CRect& r : rects) {
        // Empty rectangles are dropped before widening, which would give them an area.
        if (r.IsRectEmpty())
            continue;
        CRect u = r;
        u.InflateRect(overlayReach, overlayReach);
        // Each union starts the search again, as the larger rectangle may now meet ones already
        // passed; the merged list thus stays free of overlaps. With 0 to 10 and 20 to 30 listed, 8
        // to 22 first grows to 0 to 22, then to 0 to 30, and one rectangle remains.
        for (bool grown = true; grown;) {
            grown = false;
            for (size_t i = 0; i < merged.size(); ++i) {
                CRect meet;
                if (meet.IntersectRect(u, merged[i])) {
                    u.UnionRect(u, merged[i]);
                    merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(i));
                    grown = true;
                    break;
                }
            }
        }
        merged.push_back(u);
    }
    if (merged.empty() || !HasFront())
        return;

    // As Paint with mode 3 for each, on one context of the front plate.
    LayoutDrawLock lock;
    const ViewMapping view = m_host.GetMapping();
    const CRect visible = GetVisibleArea();
    const wxRect whole(wxPoint(0, 0), m_front->GetSize());
    std::vector<wxRect> shown;
    {
        // The inner block releases the front's bitmap before the copies to the window, since a
        // bitmap should be selected into one memory context at a time.
        wxMemoryDC front(m_front->GetImage());
        for (const CRect& r : merged) {
            const wxRect px = view.ToDevice(r).Intersect(whole);
            if (px.IsEmpty())
                continue;
            // Collected one group at a time: making a tile may evict any
            // not in the set being collected.
            CRect v;
            v.IntersectRect(r, visible);
            CTileSet covering = CollectTiles(v, r, 3);
            // The previous round's overlay left the context in layout units, while the clip is in
            // pixels. The old clip has to go too, because wxWidgets intersects a new clipping
            // region with the present one.
            ViewMapping{}.Apply(front);
            if (!shown.empty())
                front.DestroyClippingRegion();
            front.SetClippingRegion(px);
            ComposeOnFront(front, px, r, view, covering);
            shown.push_back(px);
        }
    }
    for (const wxRect& px : shown)
        m_front->BlitTo(window, px);
}

// Fits the front to the new client size and asks for a Refresh to fill it; the tiles and their
// grid stay as they are. Three resizes before the queue runs make three fronts but send one
// command.
void CPlateSys::ResetFront()
{
    {
        LayoutDrawLock lock;
        m_client = wxRect(wxPoint(0, 0), m_host.GetClientSize());
        m_front = std::make_unique<CFrontPlate>(m_client);
        AllocateFront();
    }
    // No queue to purge: one Refresh is asked for until it has been sent.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // The link is captured, not this, because the cache may be deleted before the call runs. The
    // flag is cleared before sending, so a reset that follows can ask again.
    auto send = [link = m_link] {
        if (CPlateSys* sys = link->owner) {
            sys->m_refreshPending = false;
            sys->m_host.PostCommand(kCmdRefresh);
        }
    };
    if (wxTheApp)
        wxTheApp->CallAfter(send);
    else
        send();
}

// Lists the tiles absent under r and in a ring one tile wide around it: columns 2 to 3 and row 2
// give columns 1 to 4 and rows 1 to 3. A stale tile counts as present. When the ring takes in
// column -1 or row -1 the list is emptied and no pass is made.
bool CPlateSys::FindMissingTiles(const CRect& r, std::vector<TileIndex>& out) const
{
    out.clear();
    // The right and bottom edges lie outside the rectangle, so 1 is taken off; else a rectangle
    // ending exactly on a tile border would count the next tile as well.
    const int c0 = m_geometry.ColumnOf(r.left) - 1, c1 = m_geometry.ColumnOf(r.right - 1) + 1;
    const int r0 = m_geometry.RowOf(r.top) - 1, r1 = m_geometry.RowOf(r.bottom - 1) + 1;
    for (int c = c0; c <= c1; ++c)
        for (int row = r0; row <= r1; ++row) {
            if (c == -1 || row == -1) {
                out.clear();
                return false;
            }
            if (m_tiles.Find(row, c) < 0)
                out.push_back({row, c});
        }
    return !out.empty();
}

// --- the pre-render worker

void CPlateSys::RequestBackgroundRender(const CRect& r)
{
    m_host.RepaintOverviewMap();
    if (!GetSettings().GetBool(SettingNo::UseBackgrTiling) || !m_host.AllowsBackgroundRendering())
        return;
    std::vector<TileIndex> missing;
    if (!FindMissingTiles(r, missing))
        return;
    // Only the wish is noted, not r: when the running pass ends, OnWorkerDone asks again for the
    // area visible by then.
    if (m_worker.IsRunning()) {
        m_worker.pending = true;
        return;
    }
    auto job = std::make_shared<TileJob>();
    {
        LayoutDrawLock lock; // the scene's drawing objects are shared
        // The job gets its own copies of scene, mapping and grid, and the link in place of a
        // pointer to the cache, so it does not read members the user-interface thread may change.
        job->scene = m_scene;
    }
    job->mapping = m_scale;
    job->geometry = m_geometry;
    job->tiles = std::move(missing);
    job->rect = r;
    job->link = m_link;
    job->pass = ++m_pass;
    job->pauseMsPerTile = m_workerPause;
    m_worker.Start(std::move(job));
}

void CPlateSys::RenderVisibleInBackground()
{
    RequestBackgroundRender(GetVisibleArea());
}

bool CPlateSys::StopWorker(int timeoutMs)
{
    // Cleared so that no follow-up pass is started for a request made before the stop.
    m_worker.pending = false;
    return m_worker.Stop(timeoutMs);
}

void CPlateSys::AcceptTile(const TilePixels& pixels)
{
    // If the worker drew at serial 4 and an edit has since made it 5, the tile is dropped.
    if (pixels.serial != m_link->editSerial.load())
        return; // drawn before an edit that has been shown since
    if (m_tiles.Find(pixels.index.row, pixels.index.column) >= 0)
        return; // a paint made it meanwhile
    // Three bytes a pixel, multiplied as size_t so that large tiles do not overflow int. The size
    // check below must pass before the copy, which trusts n for both buffers.
    const size_t n = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 3;
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgb.size() != n)
        return;
    LayoutDrawLock lock;
    wxImage image(pixels.width, pixels.height, false);
    std::memcpy(image.GetData(), pixels.rgb.data(), n);
    // Mind the order: the plate takes column then row, Find takes row then column.
    auto plate = std::make_unique<CTilePlate>(*this, pixels.index.column, pixels.index.row);
    plate->Adopt(wxBitmap(image, 32));
    if (!plate->IsAllocated())
        return;
    // Ownership is handed over only here; on the return above the plate deletes itself.
    AddPlate(plate.release());
    ++stats.tilesAdopted;
}

void CPlateSys::OnWorkerDone(uint32_t pass, bool allocationFailed)
{
    // A notice from a pass that was stopped or replaced may still arrive; the pass number keeps it
    // from ending the present one.
    if (!m_worker.IsRunning() || m_worker.GetJob()->pass != pass)
        return;
    // Has to come before the restart below, or RequestBackgroundRender would find the worker
    // running and merely set pending again.
    m_worker.Finished();
    if (allocationFailed) {
        // The worker cannot evict: the tile set is the UI thread's.
        LayoutDrawLock lock;
        // Frees room before a follow-up pass tries to allocate again.
        m_tiles.RemoveOldest(5);
    }
    m_host.PostCommand(kCmdRenderWorkerDone);
    if (m_worker.pending) {
        m_worker.pending = false;
        RenderVisibleInBackground();
    }
}
