// The program's looks: eighteen named frame styles, each served by one of
// seventeen visual managers with its colour options, kept in five settings.
// A look is computed here as plain colours; the main frame hands them to the
// docking manager's art, the tool bars, the caption strip and itself.
#pragma once

#include <cstdint>

#include "CString.h"
#include "Geometry.h"

// The record of a look, as the preferences keep it.
struct FrameStyleInfo {
    int32_t style = 17; // 0 to 17
    uint8_t managerOption1 = 1;
    uint8_t globalOption = 1;
    uint8_t useXpLook = 1;
    uint8_t xpOption = 1;
    uint8_t spareOption = 1; // not used
    uint8_t managerOption2 = 1;
    int32_t colorScheme = 0; // of the Office 2007 and 2010 looks
    int32_t hue = 47;        // 0 to 100
    int32_t saturation = 68; // 0 to 100, 50 neutral
};

constexpr int kFrameStyleCount = 18;

// The visual managers; styles 15 and 17 share the Carbon one.
enum class VisualManagerKind {
    Traditional, WinXP, OfficeXP, Office2003, Office2007, Office2010, Office2013,
    Office2016, Office2019, VS2005, VS2008, VS2010, VS2012, VS2013, VS2019, Carbon, Scenic,
};

// The style's name; empty above 17, which ends the preferences' list.
CString GetFrameStyleName(int style);
// The manager of a style 0 to 17; false for any other number.
bool VisualManagerForStyle(int style, VisualManagerKind& kind);
// The managers built on the Office 2003 one (styles 3 to 15 and 17).
bool IsOffice2003Family(VisualManagerKind kind);
// Windows XP and Scenic.
bool IsWinXpFamily(VisualManagerKind kind);
// Office 2007 and what is built on it: 2010 and Carbon.
bool IsOffice2007Family(VisualManagerKind kind);

// Settings FrameStyle, FrameColor07, FrameUseXP05, FrameHue and
// FrameSaturation; a text that is not a number reads as 0.
FrameStyleInfo ReadFrameStyleSettings();
void WriteFrameStyleSettings(const FrameStyleInfo& info);

// The Carbon manager's colouring: hue × 359 / 100 degrees, and saturation /
// 50 − 1 (0 gives −1, 50 neutral, 100 gives +1).
double FrameHueDegrees(int hue);
double FrameSaturationShift(int saturation);

// The colours of a look.
struct FramePalette {
    COLORREF background = 0;    // behind the panes and layouts
    COLORREF bar = 0;           // tool bars
    COLORREF caption = 0;       // active pane captions and the caption strip
    COLORREF captionGradient = 0;
    COLORREF captionText = 0;
    COLORREF inactiveCaption = 0;
    COLORREF border = 0;
    COLORREF accent = 0;        // the active tab
    bool operator==(const FramePalette&) const = default;
};

// Every colour keeps its lightness, takes the hue (degrees) and has its
// saturation moved towards 0 (shift −1) or 1 (shift +1); shift 0 keeps it.
COLORREF ColorizeColor(COLORREF color, double hueDegrees, double saturationShift);
FramePalette ColorizePalette(const FramePalette& palette, double hueDegrees, double saturationShift);

struct FrameLook {
    VisualManagerKind manager = VisualManagerKind::Carbon;
    FramePalette palette;
    bool gradientCaptions = true;
    bool managerOption1 = true;
    bool managerOption2 = true;
    uint8_t globalOption = 1;
    int colorScheme = 0;   // the scheme the palette was taken from
    double hue = 0;        // Carbon only, degrees
    double saturation = 0; // Carbon only, −1 to 1
    bool colorized = false;
};

// The look a record gives; a style outside 0 to 17 keeps the current
// manager. The Office 2003 family takes gradient captions from useXpLook,
// the XP family from xpOption; Office 2010 and 2007 take their colour
// scheme (a scheme they do not have leaves their colours); Carbon is
// coloured by hue and saturation.
FrameLook ComputeFrameLook(const FrameStyleInfo& info, VisualManagerKind current);
// The manager's own colours before any option.
FramePalette BasePalette(VisualManagerKind kind);
