// What the Control Bar and its car strip decide without a window: which
// buttons the letters of ControlBarOpts show, how the buttons fill a strip
// of a given size, the strip's stored options, and the car hit test.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"
#include "Geometry.h"

// One control of the button strip, in creation order.
struct BarButtonDef {
    char letter;
    const char* name;
    int width;
    int height;
    int group;   // 1 rocker and read-out, 2 slider, 3 the small buttons
    int command; // also the control id; 0 for none
    int normalImage;
    int pressedImage;
    int disabledImage;
};

enum : int {
    IDB_BAR_WOOD = 828,
    IDB_REVERSE_NORMAL = 860,
    IDB_REVERSE_PRESSED = 861,
    IDB_SLIDER_BACK = 854,
    IDB_SLIDER_THUMB = 857,
    IDB_SLIDER_PLUS_HELD = 855,
    IDB_SLIDER_MINUS_HELD = 853,
    IDB_LAMP_GREEN = 852,
    IDB_LAMP_RED = 856,
    IDB_LAMP_AMBER = 859,
    IDB_LAMP_AMBER_OFF = 858,
    IDB_UNCOUPLE_NORMAL = 824,
    IDB_UNCOUPLE_PRESSED = 831,
    IDB_UNCOUPLE_DISABLED = 862,
    IDB_HORN_NORMAL = 823,
    IDB_HORN_PRESSED = 834,
    IDB_HORN_DISABLED = 863,
    IDB_LOAD_NORMAL = 866,
    IDB_LOAD_PRESSED = 869,
    IDB_LOAD_DISABLED = 865,
    IDB_LOAD_EMPTY = 867,
    IDB_LOAD_EMPTY_PRESSED = 868,
    IDB_STRIP_MENU_ARROW = 809,
    // the control panels
    IDB_CP_BACK = 469,
    IDB_CP_MIN_BACK = 369,
    IDB_CP_REVERSE_LAMP = 303,
    IDB_CP_STOP_LAMP = 304,
    IDB_CP_MIN_STOP_LAMP = 341,
    IDB_CP_KMH = 334,
    IDB_CP_DIGIT_0 = 320, // to 329
    IDB_CP_LOCK_LAMP = 339,
    IDB_CP_YARD_LAMP = 338,
    IDB_CP_POINTER = 308,
    IDB_CP_PRESSED_HORN = 301,
    IDB_CP_PRESSED_UNCOUPLE = 302,
    IDB_CP_PRESSED_SWITCH = 305,
    IDB_CP_PRESSED_CLOSE = 306,
    IDB_CP_PRESSED_SWITCH_MIN = 342,
};

// The seven controls in the order the strip makes them.
const std::vector<BarButtonDef>& BarButtonDefs();
// The indices (into BarButtonDefs) the text's letters ask for, in table
// order; letters match ignoring case, other characters are ignored.
std::vector<int> BarButtonsForOpts(const CString& opts);
// Every occurrence of the letter taken out when the text holds it (either
// case), else the lower-case letter added.
CString ToggleBarButtonLetter(const CString& opts, char letter);
// The letter a "Show Buttons" command switches; 0 for another command.
char BarLetterForCommand(int command);
// The button name a "Show Buttons" command's check mark follows.
const char* BarNameForCommand(int command);
// The options used when the setting is empty.
inline constexpr const char* kDefaultBarOpts = "rhulcms";

// --- the strip's layout

struct LayoutItem {
    int width = 0;
    int height = 0;
    int group = 1;
};

struct ButtonLayout {
    std::vector<CRect> rects; // one per item; empty rectangles when nothing was placed
    int rows = 0;
    int maxHeight = 0;
    int preferredWidth = 0;
    int narrowWidth = 0;
};
// Places the items (the slider is the group-2 item) in the rectangle.
ButtonLayout ComputeButtonLayout(const CRect& area, const std::vector<LayoutItem>& items);

// --- the car strip's options, stored as "1,1,0,colour,recent,defaults"

struct TBarOptions {
    uint32_t backColour = 0xD2EFFF; // COLORREF
    int showRecent = 1;
    int showDefaults = 1;

    CString Format() const;
    // An empty text leaves the record as it is.
    void Parse(const CString& text);
};

// --- the car strip's hit test

// The car a point hits, cars laid from the right edge leftwards (car 0
// rightmost), each standing on the strip bottom: -1 for none. Insertion
// gets the gap a drop there would fill.
int HitTestCarSpans(int x, int y, int trainRightX, int stripBottom, const std::vector<CSize>& carSizes,
                    int* insertion);
