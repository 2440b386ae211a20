// Pieces the drawing tools share: the hover callbacks every rubber band of
// theirs draws with, and the end of a gesture that made nothing.
#pragma once

class CDragTask;
class Tool;

// The highlight kept alive and junctions and trains drawn over the band.
void InstallHoverCallbacks(CDragTask& task);
// Refreshes what the gesture swept, drops the drag task, asks the document
// to refresh and updates the hover state.
void EndGestureWithoutEdit(Tool& tool);
