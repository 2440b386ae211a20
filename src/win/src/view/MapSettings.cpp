/*
 * Turns the overview map's colours and line widths into one line of text and back, and supplies
 * their defaults. A new MapSettings starts from the defaults, and Parse then overwrites just the
 * values whose keys it meets, so a shorter text leaves the others as they were. Format writes each
 * field under a key that Parse knows.
 */
#include "view/MapSettings.h"

#include <cctype>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"

namespace {

struct MarkerRow {
    const char* name;
    COLORREF color;
};

// The row number is the marker's index and also the digit in the saved text, so "c4" is Class
// Yards. Moving a row would give saved colours to other markers. One digit covers ten rows; an
// eleventh could not be read back.
constexpr MarkerRow kMarkers[MM_COUNT] = {
    {"Spotted Cars", RGB(0, 255, 0)},      {"Unspotted Cars", RGB(255, 0, 0)},
    {"Engines", RGB(0, 0, 0)},             {"Industries", RGB(0, 192, 0)},
    {"Class Yards", RGB(241, 216, 188)},   {"Staging Tracks", RGB(0, 128, 255)},
    {"Interchanges", RGB(128, 0, 255)},    {"XO Reserved Tracks", RGB(255, 255, 0)},
    {"Active Engine", RGB(255, 0, 255)},   {"Linked Tracks", RGB(255, 66, 0)},
};

COLORREF ReadColor(const CString& value)
{
    return StringToColor(value, true);
}

} // namespace

const char* MapMarkerName(int index)
{
    return index >= 0 && index < MM_COUNT ? kMarkers[index].name : "";
}

COLORREF MapSettings::DefaultMarkerColor(int index)
{
    return index >= 0 && index < MM_COUNT ? kMarkers[index].color : 0;
}

MapSettings::MapSettings()
{
    SetDefaults();
}

void MapSettings::SetDefaults()
{
    viewBoxColor = RGB(0, 0, 255);
    // Read from the settings at each call, so the default follows the junction pane's current
    // colour.
    backgroundColor = static_cast<COLORREF>(GetSettings().GetInt(SettingNo::JxnWndColor));
    arrowColor = RGB(0, 0, 255);
    viewBoxThickness = 3;
    arrowThickness = 2;
    SetDefaultMarkerColors();
}

void MapSettings::SetDefaultMarkerColors()
{
    markerColors.assign(MM_COUNT, 0);
    for (int i = 0; i < MM_COUNT; ++i)
        markerColors[i] = kMarkers[i].color;
}

void MapSettings::Parse(const CString& text)
{
    // Tokenize moves start past each item and sets it to -1 when none is left, which ends the
    // loop.
    int start = 0;
    for (CString item = text.Tokenize(" ", start); start >= 0; item = text.Tokenize(" ", start)) {
        const int eq = item.Find('=');
        const CString key = eq < 0 ? item : item.Left(eq);
        const CString value = eq < 0 ? CString() : item.Mid(eq + 1);
        if (key.CompareNoCase("vbt") == 0)
            viewBoxThickness = StrToInt(value);
        else if (key.CompareNoCase("vbc") == 0)
            viewBoxColor = ReadColor(value);
        else if (key.CompareNoCase("at") == 0)
            arrowThickness = StrToInt(value);
        else if (key.CompareNoCase("ac") == 0)
            arrowColor = ReadColor(value);
        else if (key.CompareNoCase("bkc") == 0)
            backgroundColor = ReadColor(value);
        else if (std::tolower(static_cast<unsigned char>(key[0])) == 'c'
                 && std::isdigit(static_cast<unsigned char>(key[1]))) {
            // Only the first digit counts: "c12" is marker 1.
            const size_t index = static_cast<size_t>(key[1] - '0');
            // The list is public and may be shorter than ten, so a digit past its end is ignored.
            if (index < markerColors.size())
                markerColors[index] = ReadColor(value);
        }
    }
}

CString MapSettings::Format() const
{
    CString text;
    text.Format("vbt=%d vbc=%s at=%d ac=%s bkc=%s ", viewBoxThickness,
                ColorToString(viewBoxColor, true).c_str(), arrowThickness,
                ColorToString(arrowColor, true).c_str(),
                ColorToString(backgroundColor, true).c_str());
    for (size_t i = 0; i < markerColors.size(); ++i) {
        CString item;
        item.Format("c%d=%s ", static_cast<int>(i), ColorToString(markerColors[i], true).c_str());
        text += item;
    }
    return text;
}
