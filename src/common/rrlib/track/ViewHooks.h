// What the track network asks of the layout view. The model cannot include
// window code, so the view registers an implementation when it opens; with
// none registered the requests are dropped (tests, the renderer thread).
#pragma once

#include "Geometry.h"

class TrackViewHooks {
public:
    virtual ~TrackViewHooks() = default;
    // Repaint a rectangle given in layout units, without erasing.
    virtual void InvalidateLayoutRect(const CRect& layoutRect) = 0;
};

// The registered hooks, or null. Registering null removes them.
void SetTrackViewHooks(TrackViewHooks* hooks);
TrackViewHooks* GetTrackViewHooks();
