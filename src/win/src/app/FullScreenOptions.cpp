/*
 * Keeps the full-screen choices as bits of one integer setting and turns bar places into text and
 * back. The command mapping yields the bits that the test, set and toggle functions take; these
 * read the setting afresh on every call, so no copy is held here. The parser reads the text the
 * formatter writes, and its alignment can then pick the dock bar.
 */
#include "app/FullScreenOptions.h"

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"
#include "foundation/Tokenizer.h"

int FullScreenOptionForCommand(int command)
{
    switch (command) {
    case ID_FS_SHOW_MAIN_MENU: return FS_MAIN_MENU;
    case ID_FS_SHOW_CONTROL_BAR: return FS_CONTROL_BAR;
    case ID_FS_SHOW_CLOSE_BOX: return FS_CLOSE_BOX;
    case ID_FS_SHOW_TRAIN_TOOLBAR: return FS_TRAIN_TOOLBAR;
    case ID_FS_SHOW_STATUS_BAR: return FS_STATUS_BAR;
    default: return 0;
    }
}

int GetFullScreenOptions()
{
    return GetSettings().GetInt(SettingNo::FullScreenOpts);
}

bool IsFullScreenOption(int bits)
{
    return (GetFullScreenOptions() & bits) != 0;
}

void SetFullScreenOption(int bits, bool on)
{
    const int now = GetFullScreenOptions();
    // Only the given bits change: with 5 stored, switching 4 off writes 1. A mask of 0, as an
    // unknown command gives, writes the value back as it was.
    GetSettings().SetInt(SettingNo::FullScreenOpts, on ? (now | bits) : (now & ~bits));
}

void ToggleFullScreenOption(int bits)
{
    SetFullScreenOption(bits, !IsFullScreenOption(bits));
}

CString FormatBarPlacement(const BarPlacement& placement)
{
    const CRect& r = placement.rect;
    CString text;
    text.Format("%d,%s", placement.alignment,
                FormatIntQuad(r.left, r.top, r.right, r.bottom, true).c_str());
    return text;
}

BarPlacement ParseBarPlacement(const CString& text)
{
    CString rest = text;
    CString first;
    if (!SplitToken(first, rest, ","))
        first.Empty();
    BarPlacement p;
    p.alignment = first.IsEmpty() ? 0 : StrToInt(first);
    ParseIntQuad(rest, p.rect.left, p.rect.top, p.rect.right, p.rect.bottom, true);
    if (p.rect.IsRectEmpty())
        p.rect = CRect(100, 100, 500, 200);
    return p;
}

int DockBarIdForAlignment(int alignment)
{
    // The first match wins: 0x3000, top and left together, gives DOCKBAR_TOP.
    if (alignment & BAR_ALIGN_TOP)
        return DOCKBAR_TOP;
    if (alignment & BAR_ALIGN_BOTTOM)
        return DOCKBAR_BOTTOM;
    if (alignment & BAR_ALIGN_LEFT)
        return DOCKBAR_LEFT;
    if (alignment & BAR_ALIGN_RIGHT)
        return DOCKBAR_RIGHT;
    return 0;
}
