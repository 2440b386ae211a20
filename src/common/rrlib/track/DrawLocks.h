// The locks that keep the Loco View's worker thread and the user-interface
// thread from drawing through the same path at once. Each is taken with a
// lock guard around one drawing path only; like the platform's critical
// sections they may be taken again by the thread that holds them.
#pragma once

#include <mutex>

#include "track/LayoutDrawLock.h"

// The Loco View draws the layout into its off-screen image.
inline std::recursive_mutex LocoViewDrawLock;
// The view's tile cache makes the tiles of a tile set.
inline std::recursive_mutex TileCacheLock;
// A cached tile image is drawn into a device context.
inline std::recursive_mutex PlateDrawLock;
// The current mouse drag's feedback is drawn.
inline std::recursive_mutex DragFeedbackLock;
// The track network is drawn: the lock the layout drawing already holds.
inline std::recursive_mutex& TrackDrawLock = LayoutDrawLock::GetMutex();
