// The tiled render cache: see PlateSys.h.
#include "view/PlateSys.h"

#include <cstring>

#include <wx/app.h>
#include <wx/dcmemory.h>

#include "foundation/Settings.h"
#include "track/LayoutDrawLock.h"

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
    return m_host.GetMapping().ToLogical(wxRect(wxPoint(0, 0), m_client.GetSize()));
}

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
            if (meet.IntersectRect(p->GetTileRect(), r) && !meet.IntersectRect(p->GetTileRect(), v))
                p->rendered = false;
        }
    }
    CTileSet covering = m_tiles.CollectCovering(v);
    stats.tilesRendered += covering.RenderByMode(mode, r);
    if (!HasFront())
        return;
    const wxRect px = view.ToDevice(r).Intersect(wxRect(wxPoint(0, 0), m_front->GetSize()));
    if (px.IsEmpty())
        return;
    wxMemoryDC front(m_front->GetImage());
    front.SetClippingRegion(px);
    covering.BlitAll(front, view);
    stats.tilesBlitted += covering.GetCount();
    if (m_overlay) {
        view.Apply(front);
        m_overlay(front, r);
    }
}

void CPlateSys::PaintToScreen(wxDC& window, const CRect& r)
{
    Paint(r, 3);
    if (!HasFront())
        return;
    LayoutDrawLock lock;
    m_front->BlitTo(window, m_host.GetMapping().ToDevice(r));
}

void CPlateSys::PaintWithOverlay(wxDC& window, const PlateDrawFn& overlay, const CRect& r)
{
    PlateDrawFn saved = std::move(m_overlay);
    m_overlay = overlay;
    PaintToScreen(window, r);
    m_overlay = std::move(saved);
}

void CPlateSys::PaintDamaged(wxDC& window, const std::vector<CRect>& rects)
{
    // Overlapping damage (a train's old and new place) is composed once.
    std::vector<CRect> merged;
    for (const CRect& r : rects) {
        if (r.IsRectEmpty())
            continue;
        CRect u = r;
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
    for (const CRect& r : merged)
        PaintToScreen(window, r);
}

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

bool CPlateSys::FindMissingTiles(const CRect& r, std::vector<TileIndex>& out) const
{
    out.clear();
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
    if (m_worker.IsRunning()) {
        m_worker.pending = true;
        return;
    }
    auto job = std::make_shared<TileJob>();
    {
        LayoutDrawLock lock; // the scene's drawing objects are shared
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
    m_worker.pending = false;
    return m_worker.Stop(timeoutMs);
}

void CPlateSys::AcceptTile(const TilePixels& pixels)
{
    if (pixels.serial != m_link->editSerial.load())
        return; // drawn before an edit that has been shown since
    if (m_tiles.Find(pixels.index.row, pixels.index.column) >= 0)
        return; // a paint made it meanwhile
    const size_t n = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 3;
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgb.size() != n)
        return;
    LayoutDrawLock lock;
    wxImage image(pixels.width, pixels.height, false);
    std::memcpy(image.GetData(), pixels.rgb.data(), n);
    auto plate = std::make_unique<CTilePlate>(*this, pixels.index.column, pixels.index.row);
    plate->Adopt(wxBitmap(image, 32));
    if (!plate->IsAllocated())
        return;
    AddPlate(plate.release());
    ++stats.tilesAdopted;
}

void CPlateSys::OnWorkerDone(uint32_t pass, bool allocationFailed)
{
    if (!m_worker.IsRunning() || m_worker.GetJob()->pass != pass)
        return;
    m_worker.Finished();
    if (allocationFailed) {
        // The worker cannot evict: the tile set is the UI thread's.
        LayoutDrawLock lock;
        m_tiles.RemoveOldest(5);
    }
    m_host.PostCommand(kCmdRenderWorkerDone);
    if (m_worker.pending) {
        m_worker.pending = false;
        RenderVisibleInBackground();
    }
}
