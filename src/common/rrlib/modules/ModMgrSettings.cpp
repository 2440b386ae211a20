/*
 * Keeps the display settings of the module manager as a table of items, each known by a two-letter
 * code, and converts them to and from one line of text. The text holds only what differs from the
 * built-in defaults, as tokens separated by bars. Reading therefore starts by restoring the
 * defaults and then applies the tokens found. Other code looks the values up by code through one
 * shared object.
 */
#include "modules/ModMgrSettings.h"

#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"

namespace {

ModMgrDisplayItem MakeModMgrItem(const char* name, const char* code, int width, COLORREF colour,
                                 const char* font, int shown)
{
    ModMgrDisplayItem item;
    item.width = width;
    item.colour = colour;
    item.font = font;
    item.shown = shown;
    item.code = code;
    item.name = name;
    return item;
}

} // namespace

// Each changed value becomes one token: a width of 3 for "tl" gives "tlw=3|". The closing bar lets
// the items' texts be joined directly.
CString ModMgrDisplayItem::ToText(const ModMgrDisplayItem& defaults) const
{
    CString text;
    if (width != defaults.width)
        text += code + "w=" + IntToStr(width) + "|";
    if (colour != defaults.colour)
        text += code + "c=" + ColorToString(colour, true) + "|";
    if (font != defaults.font)
        text += code + "s=" + font + "|";
    // Any non-zero `shown` is written as 1, so -1 does not survive a round trip as such.
    if (shown != defaults.shown)
        text += code + (shown != 0 ? "b=1|" : "b=0|");
    return text;
}

void ModMgrDisplayItem::ParseToken(const CString& token)
{
    const int equals = token.Find('=');
    const CString key = equals >= 0 ? token.Left(equals) : token;
    const CString value = equals >= 0 ? token.Mid(equals + 1) : CString();
    // A key is the two-letter code plus one letter for the value, so `key[2]` needs three
    // characters. The code itself is not checked here; `InitAtStartup` has already chosen the item
    // by it.
    if (key.GetLength() < 3)
        return;
    switch (key[2]) {
    case 'b': shown = value == "1" ? 1 : 0; break;
    case 'c': colour = StringToColor(value, true); break;
    case 's': font = value; break;
    case 'w': width = StrToInt(value); break;
    default: break;
    }
}

ModMgrSettings::ModMgrSettings()
{
    m_items = {
        MakeModMgrItem("Module Background", "mb", -1, RGB(241, 216, 188), "", 1),
        MakeModMgrItem("Module Frame", "mf", 1, RGB(0, 0, 0), "", 1),
        MakeModMgrItem("Module Label", "ml", -1, RGB(0, 0, 128), "90,700,0,0,Arial Bold", 1),
        MakeModMgrItem("Module Highlight", "mh", 2, RGB(255, 0, 255), "", 1),
        MakeModMgrItem("Track Line", "tl", -1, RGB(0, 0, 255), "", 1),
        MakeModMgrItem("Floor", "fl", -1, RGB(230, 230, 240), "", -1),
        MakeModMgrItem("Frame in Assembly", "af", 2, RGB(128, 128, 128), "", 1),
        MakeModMgrItem("Label in Assembly", "al", -1, RGB(255, 66, 0), "440,900,1,0,Arial Black", 1),
        MakeModMgrItem("Background in Assembly", "ab", -1, RGB(241, 241, 241), "", 1),
    };
}

// With equal item counts the values are copied into the existing elements, so pointers obtained
// from `Find` stay valid across an assignment.
ModMgrSettings& ModMgrSettings::operator=(const ModMgrSettings& other)
{
    if (this == &other)
        return *this;
    if (m_items.size() != other.m_items.size()) {
        m_items = other.m_items;
        return *this;
    }
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i] = other.m_items[i];
    return *this;
}

const ModMgrDisplayItem* ModMgrSettings::Find(const CString& code) const
{
    for (const ModMgrDisplayItem& item : m_items)
        if (item.code == code)
            return &item;
    return nullptr;
}

ModMgrDisplayItem* ModMgrSettings::Find(const CString& code)
{
    // The cast is allowed because this overload runs on a non-const object.
    return const_cast<ModMgrDisplayItem*>(static_cast<const ModMgrSettings&>(*this).Find(code));
}

int ModMgrSettings::GetWidth(const CString& code) const
{
    // An unknown code gives a neutral value instead of an error: 0 here and for colours, an empty
    // font, and false for `IsShown`.
    const ModMgrDisplayItem* item = Find(code);
    return item ? item->width : 0;
}

COLORREF ModMgrSettings::GetColour(const CString& code) const
{
    const ModMgrDisplayItem* item = Find(code);
    return item ? item->colour : 0;
}

CString ModMgrSettings::GetFont(const CString& code) const
{
    const ModMgrDisplayItem* item = Find(code);
    return item ? item->font : CString();
}

bool ModMgrSettings::IsShown(const CString& code) const
{
    const ModMgrDisplayItem* item = Find(code);
    return item && item->IsShown();
}

void ModMgrSettings::InitAtStartup(const CString& text)
{
    *this = ModMgrSettings();
    int start = 0;
    // The last piece needs no bar after it: its end is the text's length, and the step past that
    // ends the loop. "tlw=3|flb=1" sets one width and shows the floor; empty pieces and unknown
    // codes are skipped.
    while (start <= text.GetLength()) {
        int bar = text.Find('|', start);
        if (bar < 0)
            bar = text.GetLength();
        const CString piece = text.Mid(start, bar - start);
        if (ModMgrDisplayItem* item = piece.GetLength() >= 2 ? Find(piece.Left(2)) : nullptr)
            item->ParseToken(piece);
        start = bar + 1;
    }
}

CString ModMgrSettings::ToText() const
{
    // A freshly built object supplies the defaults, matched to the items by position.
    const ModMgrSettings defaults;
    CString text;
    for (size_t i = 0; i < m_items.size(); ++i)
        text += i < defaults.m_items.size() ? m_items[i].ToText(defaults.m_items[i]) : CString();
    // The bar after the last token is dropped, so unchanged settings give an empty text and a
    // single change gives, for example, "tlw=3".
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '|')
        text = text.Left(text.GetLength() - 1);
    return text;
}

ModMgrSettings& TheModMgrSettings()
{
    // Built on the first call and then shared by all callers, so a change made through the
    // reference is seen everywhere.
    static ModMgrSettings settings;
    return settings;
}
