// The tiled render cache of a layout view: tiles of the layout drawn once at
// the view's zoom and reused by every paint, a front plate the size of the
// client area on which each paint is composed (tiles, then the overlay of
// trains and tool feedback), and an optional worker that renders the tiles
// around the visible area in advance. It lives on the user-interface thread;
// the worker only hands it finished pixels.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <wx/dc.h>
#include <wx/image.h>

#include "Geometry.h"
#include "view/KeptPicture.h"
#include "view/PlateHost.h"
#include "view/Plates.h"
#include "view/TileRender.h"
#include "view/TileRenderWorker.h"

// Counters of what the cache did, for tests and benchmarks.
struct PlateStats {
    int tilesRendered = 0; // tile drawings (whole or partial) on the UI thread
    int tilesBlitted = 0;  // tile copies onto the front plate
    int tilesAdopted = 0;  // finished tiles taken from the worker
};

class CPlateSys {
public:
    // background: the document's picture, or null. The front image is made
    // by AllocateFront.
    CPlateSys(PlateHost& host, const wxImage* background, COLORREF fillColor,
              const BackgroundPlacement& placement, PlateDrawFn layer, PlateDrawFn overlay,
              const wxRect& client);
    // Stops the worker first (waiting at most 2 s), then drops every plate.
    virtual ~CPlateSys();
    CPlateSys(const CPlateSys&) = delete;
    CPlateSys& operator=(const CPlateSys&) = delete;

    // False when the front image cannot be made.
    bool AllocateFront();
    bool HasFront() const { return m_front && m_front->IsAllocated(); }

    // Composes r (layout units) on the front plate; mode as CTileSet::RenderByMode.
    void Paint(const CRect& r, int mode);
    // Every tile is out of date: each is drawn again when a paint next
    // shows it; nothing is drawn here.
    void MarkAllStale();
    // Paint with mode 3, then the front plate's pixels of r go to window.
    void PaintToScreen(wxDC& window, const CRect& r);
    // PaintToScreen with another overlay for this one paint.
    void PaintWithOverlay(wxDC& window, const PlateDrawFn& overlay, const CRect& r);
    // Recomposes only the damaged rectangles (a moving train's old and new
    // bounds), each grown by overlayReach as a paint of the client area
    // grows its own: tiles already drawn are copied, never drawn again.
    void PaintDamaged(wxDC& window, const std::vector<CRect>& rects, int overlayReach = 0);
    // A new front plate for the current client size; tiles stay. Asks the
    // view for one Refresh, however often it is called before that arrives.
    void ResetFront();

    // --- a change of zoom
    // The layers of the visible area as paints show them now, for the cache
    // of the next zoom; none without a front plate.
    std::optional<KeptPicture> KeepPicture() const;
    // Until DropKeptPicture, paints draw no tile: the picture, scaled to
    // this cache's zoom, stands for every tile not drawn yet.
    void ShowKeptPicture(KeptPicture picture) { m_kept = std::move(picture); }
    bool IsShowingKeptPicture() const { return m_kept.has_value(); }
    std::optional<KeptPicture> TakeKeptPicture()
    {
        std::optional<KeptPicture> k = std::move(m_kept);
        m_kept.reset();
        return k;
    }
    // The next paint draws the tiles it needs, as after any change of zoom.
    void DropKeptPicture() { m_kept.reset(); }

    // The tiles of the ring around r that are not in the set yet; empty (and
    // false) as well when the ring holds index -1.
    bool FindMissingTiles(const CRect& r, std::vector<TileIndex>& out) const;
    // Appends a finished plate to the tile set.
    void AddPlate(CTilePlate* plate) { m_tiles.Append(plate); }

    // --- the pre-render worker
    // Pre-renders the missing tiles around r when the settings and the view
    // allow it; a request while a pass runs is remembered once.
    void RequestBackgroundRender(const CRect& r);
    // Command 147: the same for the visible area.
    void RenderVisibleInBackground();
    // Command 144: cancels a pass and waits at most timeoutMs for it.
    bool StopWorker(int timeoutMs = 2000);
    bool IsWorkerRunning() const { return m_worker.IsRunning(); }
    bool HasPendingRequest() const { return m_worker.pending; }
    // The running pass, or null.
    std::shared_ptr<TileJob> GetWorkerJob() const { return m_worker.GetJobShared(); }
    // From the worker, on the UI thread.
    void AcceptTile(const TilePixels& pixels);
    void OnWorkerDone(uint32_t pass, bool allocationFailed);
    // Tests slow the worker down to catch it midway.
    void SetWorkerPause(int ms) { m_workerPause = ms; }

    // --- state
    bool useBackgroundImage() const { return m_scene.useBackgroundImage; }
    void SetUseBackgroundImage(bool on) { m_scene.useBackgroundImage = on; }
    const TileGeometry& GetGeometry() const { return m_geometry; }
    const ViewMapping& GetScale() const { return m_scale; }
    const TileScene& GetScene() const { return m_scene; }
    CTileSet& GetTiles() { return m_tiles; }
    CFrontPlate* GetFront() { return m_front.get(); }
    PlateHost& GetHost() { return m_host; }
    // The visible area in layout units.
    CRect GetVisibleArea() const;
    PlateStats stats;
    // Tests refuse image allocations through it.
    PlateAllocGate allocGate;

private:
    PlateHost& m_host;
    TileScene m_scene;
    PlateDrawFn m_overlay;
    ViewMapping m_scale; // the mapping at construction; only its scale is used for tiles
    wxRect m_client;
    TileGeometry m_geometry;
    std::unique_ptr<CFrontPlate> m_front;
    CTileSet m_tiles;
    std::shared_ptr<PlateSysLink> m_link;
    TileRenderWorker m_worker;
    uint32_t m_pass = 0;
    int m_workerPause = 0;
    bool m_refreshPending = false;
    std::optional<KeptPicture> m_kept;

    // What stands under the tiles while a kept picture is shown: the window
    // colour, the fill colour and the picture scaled, on the pixels px.
    void DrawKept(wxDC& dc, const wxRect& px, const ViewMapping& view) const;
    // The tiles over the visible part of r, drawn as mode asks
    // (CTileSet::RenderByMode).
    CTileSet CollectTiles(const CRect& visible, const CRect& r, int mode);
    // What stands under the tiles, the tiles and the overlay, on the pixels
    // px (already the front's clip) of the place r.
    void ComposeOnFront(wxDC& front, const wxRect& px, const CRect& r, const ViewMapping& view,
                        CTileSet& covering);
    // The plain fills under everything: the window colour outside the
    // layout, the fill colour inside.
    void FillPlain(wxDC& dc, const wxRect& px, const ViewMapping& view) const;
};
