// The rules of the application's commands and the main frame's handlers
// that depend on numbers alone, kept apart from the windows so that they
// can be checked without them.
#pragma once

#include <wx/gdicmn.h>

#include "CString.h"

// The Op Mode value that command 210 (Op Mode) or 212 (Crash Mode) stores
// for the current value.
int NextOpMode(int command, int current);

// The command that selects the scenery tool in that shape mode (4 and 5
// both line or polygon; any unknown mode the selection).
int SceneryCommandForShape(int mode);

// The vertical offset of the swapped control panel: 13 on a screen of at
// most 110 pixels per inch, else -31.
int CtlPanelSwapOffset(int pixelsPerInchY);
// The rectangle of the panel being shown, keeping its size: back to the
// full panel, its left edge 31 pixels left of the other's and its bottom v
// pixels above the other's bottom; to the minimal one, 31 right and v below.
wxRect SwappedCtlPanelRect(const wxRect& moved, const wxRect& other, bool toFull, int v);

// The sub tool bar of a tool-group update command (110, 113, 117, 118,
// 119, 123); 0 for any other (115 has none).
int ToolGroupToolBarId(int command);

// The Switch pane's zoom factor after Zoom In or Zoom Out, kept in 2..16.
int NextSwitchZoom(int current, bool in);

// The help topic of a customisation page's help request, or -1 for the
// keyboard map: on page 2 every second request (count is the number of
// page-2 requests including this one).
int CustomizeHelpTopic(int page, int count);

// Whether a content folder of the data folder still lacks what the
// content drive offers for it: "Decals" without "graffiti", "Sounds"
// without "Layout/ducks.wav".
bool ContentFolderNeedsDrive(const CString& name, const CString& target);

// The picture of a location kind (1 industry ... 6 sound only); 0 for any other.
int GetLocationKindImageId(int kind);
