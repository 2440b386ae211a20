/*
 * Turns a wx key code into a virtual-key number, first by arithmetic on the contiguous ranges
 * (letters, digits, function keys, numeric pad digits) and then by a table for the rest.
 */
#include "kit/KeyMap.h"

#include <wx/defs.h>

int WxKeyToVirtualKey(int k)
{
    // Letters, digits, space, back-space, tab, return and escape share their codes.
    if (k >= 'a' && k <= 'z')
        return k - 'a' + 'A';
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9'))
        return k;
    // Both numberings run without gaps here, so the offset carries over: F5 is 0x70 + 4 = 0x74.
    if (k >= WXK_F1 && k <= WXK_F24)
        return 0x70 + (k - WXK_F1);
    // Pad digits keep numbers apart from the top-row digits: pad 3 gives 0x63, top-row '3' gives
    // 0x33.
    if (k >= WXK_NUMPAD0 && k <= WXK_NUMPAD9)
        return 0x60 + (k - WXK_NUMPAD0);
    switch (k) {
    case WXK_BACK: return 0x08;
    case WXK_TAB: return 0x09;
    // Both Enter keys give one number, so callers can't tell them apart.
    case WXK_RETURN: case WXK_NUMPAD_ENTER: return 0x0D;
    case WXK_SHIFT: return 0x10;
    case WXK_CONTROL: return 0x11;
    case WXK_ALT: return 0x12;
    case WXK_PAUSE: return 0x13;
    case WXK_CAPITAL: return 0x14;
    case WXK_ESCAPE: return 0x1B;
    case WXK_SPACE: return 0x20;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: return 0x21;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: return 0x22;
    case WXK_END: case WXK_NUMPAD_END: return 0x23;
    case WXK_HOME: case WXK_NUMPAD_HOME: return 0x24;
    case WXK_LEFT: case WXK_NUMPAD_LEFT: return 0x25;
    case WXK_UP: case WXK_NUMPAD_UP: return 0x26;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return 0x27;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: return 0x28;
    case WXK_INSERT: case WXK_NUMPAD_INSERT: return 0x2D;
    case WXK_DELETE: case WXK_NUMPAD_DELETE: return 0x2E;
    case WXK_MULTIPLY: case WXK_NUMPAD_MULTIPLY: return 0x6A;
    case WXK_ADD: case WXK_NUMPAD_ADD: return 0x6B;
    case WXK_SUBTRACT: case WXK_NUMPAD_SUBTRACT: return 0x6D;
    case WXK_DECIMAL: case WXK_NUMPAD_DECIMAL: return 0x6E;
    case WXK_DIVIDE: case WXK_NUMPAD_DIVIDE: return 0x6F;
    // The characters '+' and '=' share one number, distinct from the pad's plus (0x6B).
    case '+': case '=': return 0xBB;
    case ',': return 0xBC;
    case '-': return 0xBD;
    case '.': return 0xBE;
    default: return 0;
    }
}
