// How modules are drawn in the schematic and in the assembled layout: one
// program-wide table of display items (colours, line widths, fonts and
// visibility), kept in the settings as a text of only the values that
// differ from the defaults, e.g. "mlb=0|tlc=255,0,0".
#pragma once

#include <vector>

#include "CString.h"
#include "Geometry.h"

struct ModMgrDisplayItem {
    int width = 0;      // device pixels; -1 where the item draws no line
    COLORREF colour = 0;
    CString font;       // font setting text; empty where the item has no text
    int shown = 0;      // 1 shown, anything else hidden
    CString code;       // two letters by which the item is found
    CString name;       // as the settings dialog lists it

    bool IsShown() const { return shown == 1; }
    // This item's entries where it differs from the default, each followed
    // by "|", in the order w, c, s, b; empty when it equals the default.
    CString ToText(const ModMgrDisplayItem& defaults) const;
    // Applies one entry ("mfw=3"); the code is not checked here. Unknown
    // field letters are ignored; a missing value reads as empty.
    void ParseToken(const CString& token);
};

class ModMgrSettings {
public:
    // The nine items with their defaults, in their fixed order.
    ModMgrSettings();
    ModMgrSettings(const ModMgrSettings&) = default;
    // Element by element, so that references to the items stay valid.
    ModMgrSettings& operator=(const ModMgrSettings& other);

    // The first item of exactly that code; null when none.
    const ModMgrDisplayItem* Find(const CString& code) const;
    ModMgrDisplayItem* Find(const CString& code);
    // A missing item reads as width 0, colour 0, no font and hidden.
    int GetWidth(const CString& code) const;
    COLORREF GetColour(const CString& code) const;
    CString GetFont(const CString& code) const;
    bool IsShown(const CString& code) const;

    // Every item back to its default, then the settings text applied;
    // later entries win, unknown codes and fields are ignored.
    void InitAtStartup(const CString& text);
    // The settings text; empty when every item has its default.
    CString ToText() const;

    std::vector<ModMgrDisplayItem>& Items() { return m_items; }
    const std::vector<ModMgrDisplayItem>& Items() const { return m_items; }

private:
    std::vector<ModMgrDisplayItem> m_items;
};

// The one table the whole program draws with.
ModMgrSettings& TheModMgrSettings();
