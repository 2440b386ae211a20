// What the tiled render cache needs of the view that owns it: the current
// mapping and sizes, a way to send the view its commands, and whether
// pre-rendering is allowed. The view implements it; tests and benchmarks give
// a small stand-in. Every call is made on the user-interface thread.
#pragma once

#include <functional>

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "Geometry.h"
#include "view/ViewMapping.h"

// Commands the cache and its worker send to the view's window.
enum PlateCommand : int {
    kCmdStopRenderWorker = 144, // the view stops a running worker
    kCmdRenderWorkerDone = 145, // a pre-render pass ended
    kCmdRenderVisible = 147,    // pre-render around the visible area
    kCmdRefresh = 174,          // the program's Refresh command
};

// Draws into a device context prepared with the view's mapping; the
// rectangle (layout units) is the part that needs drawing.
using PlateDrawFn = std::function<void(wxDC&, const CRect&)>;

class PlateHost {
public:
    virtual ~PlateHost() = default;

    // How layout units land on the client pixels right now.
    virtual ViewMapping GetMapping() const = 0;
    virtual wxSize GetClientSize() const = 0;
    // The layout's width and height in layout units.
    virtual CSize GetLayoutSize() const = 0;
    // Queues a command to the view's window (wxQueueEvent or CallAfter).
    virtual void PostCommand(int id) = 0;
    // The overview map repaints its frame of the visible area.
    virtual void RepaintOverviewMap() {}
    // Tiles are drawn again after an edit: what the drawing kept of the
    // layout is stale too.
    virtual void NoteLayoutEdited() {}
    // The view's permission for background rendering.
    virtual bool AllowsBackgroundRendering() const { return true; }
};
