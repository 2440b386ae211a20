// The full-screen options (setting FullScreenOpts) and the stored places of
// the bars that full screen may show: five comma-separated integers,
// alignment then left, top, right and bottom in screen coordinates.
#pragma once

#include "CString.h"
#include "Geometry.h"

// The bits of FullScreenOpts.
enum FullScreenOption : int {
    FS_MAIN_MENU = 1,
    FS_CONTROL_BAR = 2,
    FS_CLOSE_BOX = 4,
    FS_TRAIN_TOOLBAR = 8,
    FS_STATUS_BAR = 16,
};

// The commands that flip them.
enum : int {
    ID_FS_SHOW_MAIN_MENU = 33688,
    ID_FS_SHOW_CONTROL_BAR = 33689,
    ID_FS_SHOW_CLOSE_BOX = 33691,
    ID_FS_SHOW_TRAIN_TOOLBAR = 33692,
    ID_FS_SHOW_STATUS_BAR = 33693,
    // The framework's status-bar switch.
    ID_VIEW_STATUS_BAR = 59393,
};

// The option bit of one of those commands; 0 for any other command.
int FullScreenOptionForCommand(int command);

// FullScreenOpts read as a number (0 when it is not one).
int GetFullScreenOptions();
// True when any of the bits is set.
bool IsFullScreenOption(int bits);
void SetFullScreenOption(int bits, bool on);
// Sets the bits when none of them is set, else clears them.
void ToggleFullScreenOption(int bits);

// Dock alignments as the placement text stores them; 0 means floating.
enum : int {
    BAR_ALIGN_FLOAT = 0,
    BAR_ALIGN_LEFT = 0x1000,
    BAR_ALIGN_TOP = 0x2000,
    BAR_ALIGN_RIGHT = 0x4000,
    BAR_ALIGN_BOTTOM = 0x8000,
};

// The dock bars a placement docks into.
enum : int {
    DOCKBAR_TOP = 59419,
    DOCKBAR_LEFT = 59420,
    DOCKBAR_RIGHT = 59421,
    DOCKBAR_BOTTOM = 59422,
};

struct BarPlacement {
    int alignment = BAR_ALIGN_FLOAT;
    CRect rect;
};

// "alignment,left,top,right,bottom".
CString FormatBarPlacement(const BarPlacement& placement);
// The alignment up to the first comma (0 when empty or not a number), the
// rectangle after it (zeros where numbers are missing). An empty rectangle
// becomes (100, 100)-(500, 200), so that a bar never lands nowhere.
BarPlacement ParseBarPlacement(const CString& text);
// The dock bar for the alignment, tested top, bottom, left, right in that
// order; 0 (the bar's default place) when no bit is set.
int DockBarIdForAlignment(int alignment);
