/*
 * Turns option letters, sizes and points into button choices, rectangles and car indices, with no
 * state beyond two constant tables and the option record. Letters select rows of the button table,
 * so the indices come out in table order whatever the order of the text. The layout sums widths
 * per group, picks up to three rows from the height, then places each group through one helper.
 * The strip's options are written as comma-separated text and read back by position. The hit test
 * walks the car widths leftwards from the train's right end.
 */
#include "panels/BarModel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

constexpr int kButtonGap = 4;
// Width reckoned for the slider in the preferred sizes, in place of the 200 its table row gives;
// in a single row of exactly the preferred width the slider is stretched to this value.
constexpr int kSliderAllowance = 237;
constexpr int kNarrowing = 79;

// The View menu's show-button commands; the button's name comes from its
// definition by the letter.
struct ShowCommand {
    int command;
    char letter;
};

constexpr ShowCommand kShowCommands[] = {
    {33517, 'r'}, {33518, 'u'}, {33519, 'h'}, {33522, 'l'}, {33523, 'c'}, {33524, 's'}, {33525, 'm'},
};

bool HasLetter(const CString& text, char letter)
{
    // The cast to unsigned char is needed because tolower is undefined for the negative values a
    // plain char can hold.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    for (int i = 0; i < text.GetLength(); ++i)
        if (std::tolower(static_cast<unsigned char>(text.GetAt(i))) == lower)
            return true;
    return false;
}

// Lays one group out along a row from the cursor; answers the cursor after it.
int PlaceGroup(ButtonLayout& out, const std::vector<LayoutItem>& items, int group, int cursor, int centre,
               int stretch)
{
    bool placed = false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].group != group)
            continue;
        const int w = stretch > 0 ? stretch : items[i].width;
        const int h = items[i].height;
        // Centred on the row: height 44 at centre 50 spans 28 to 72. Adding h back, not h / 2
        // twice, keeps the full height when h is odd.
        out.rects[i] = CRect(cursor, centre - h / 2, cursor + w, centre - h / 2 + h);
        cursor += w + kButtonGap;
        placed = true;
    }
    // The gap after the last item is taken back, since callers add their own. An empty group
    // returns the cursor unmoved, yet the caller's gap still counts.
    return placed ? cursor - kButtonGap : cursor;
}

} // namespace

const std::vector<BarButtonDef>& BarButtonDefs()
{
    // Built once on the first call, so references to it stay valid. Callers hold indices into it,
    // so reordering the rows changes what those indices mean.
    static const std::vector<BarButtonDef> defs = {
        {'r', "Reverse", 57, 40, 1, 32792, IDB_REVERSE_NORMAL, IDB_REVERSE_PRESSED, IDB_REVERSE_NORMAL},
        {'m', "MPH", 52, 24, 1, 0, 0, 0, 0},
        {'s', "Slider", 200, 44, 2, 0, IDB_SLIDER_BACK, IDB_SLIDER_THUMB, 0},
        {'u', "Uncouple", 34, 32, 3, 32831, IDB_UNCOUPLE_NORMAL, IDB_UNCOUPLE_PRESSED, IDB_UNCOUPLE_DISABLED},
        {'h', "Horn", 34, 32, 3, 0, IDB_HORN_NORMAL, IDB_HORN_PRESSED, IDB_HORN_DISABLED},
        {'l', "Load", 34, 32, 3, 33233, IDB_LOAD_NORMAL, IDB_LOAD_PRESSED, IDB_LOAD_DISABLED},
        {'c', "Car Monitor", 68, 44, 3, 0, 0, 0, 0},
    };
    return defs;
}

std::vector<int> BarButtonsForOpts(const CString& opts)
{
    std::vector<int> shown;
    const auto& defs = BarButtonDefs();
    // Walking the table, not the text, lists a repeated letter once: "srS" gives 0 and 2.
    for (size_t i = 0; i < defs.size(); ++i)
        if (HasLetter(opts, defs[i].letter))
            shown.push_back(static_cast<int>(i));
    return shown;
}

CString ToggleBarButtonLetter(const CString& opts, char letter)
{
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    if (!HasLetter(opts, lower)) {
        CString added = opts;
        added += lower;
        return added;
    }
    // Both cases go, so toggling 'h' in "rHh" leaves "r". Toggling it again appends, giving "rh";
    // the position does not matter to BarButtonsForOpts.
    CString kept;
    for (int i = 0; i < opts.GetLength(); ++i)
        if (std::tolower(static_cast<unsigned char>(opts.GetAt(i))) != lower)
            kept += opts.GetAt(i);
    return kept;
}

char BarLetterForCommand(int command)
{
    for (const ShowCommand& c : kShowCommands)
        if (c.command == command)
            return c.letter;
    return 0;
}

const char* BarNameForCommand(int command)
{
    // An unknown command gives letter 0, which the test in the loop turns into a null name; 33523
    // gives 'c' and so "Car Monitor".
    const char letter = BarLetterForCommand(command);
    for (const BarButtonDef& def : BarButtonDefs())
        if (letter && def.letter == letter)
            return def.name;
    return nullptr;
}

ButtonLayout ComputeButtonLayout(const CRect& area, const std::vector<LayoutItem>& items)
{
    ButtonLayout out;
    out.rects.assign(items.size(), CRect());
    const int width = area.Width();
    const int height = area.Height();
    int groupWidth[4] = {0, 0, 0, 0};
    bool present[4] = {false, false, false, false};
    for (const LayoutItem& item : items) {
        out.maxHeight = std::max(out.maxHeight, item.height);
        const int g = std::clamp(item.group, 1, 3);
        // The gap is counted only between items: with every button shown, group 1 is 57 + 4 + 52 =
        // 113 and group 3 is 182.
        groupWidth[g] += (present[g] ? kButtonGap : 0) + item.width;
        present[g] = true;
    }
    // The 2 added to the tallest item spaces the rows and keeps the divisor above zero for an
    // empty list. With 44 as the tallest, 52 pixels of height give one row, 98 two and 144 three.
    const int fit = (height - 6) / (out.maxHeight + 2);
    if (fit <= 0)
        return out;
    const int groups = int(present[1]) + int(present[2]) + int(present[3]);
    out.rows = std::min({fit, 3, groups});
    if (out.rows == 0)
        return out;
    const int w1 = groupWidth[1], w3 = groupWidth[3];
    const bool slider = present[2];
    const int allowance = slider ? kSliderAllowance : 0;
    const int c = area.top + height / 2;
    const int pitch = out.maxHeight + 2;
    const int start = area.left + 8;
    if (out.rows == 1) {
        int cursor = PlaceGroup(out, items, 1, start, c, 0) + kButtonGap;
        // The 24 is two margins of 8 and two gaps of 4. At width 556 the slider gets 556 - 182 -
        // 113 - 24 = 237 and group 3 ends 8 before the right edge. A result of zero or less leaves
        // the slider its own width.
        if (slider)
            cursor = PlaceGroup(out, items, 2, cursor, c, width - w3 - w1 - 24) + kButtonGap;
        PlaceGroup(out, items, 3, cursor, c, 0);
        out.preferredWidth = w1 + allowance + w3 + 24;
        out.narrowWidth = out.preferredWidth - kNarrowing;
    } else if (out.rows == 2 && slider) {
        // Groups 1 and 3 share the upper row so that the slider has the lower one to itself, from
        // margin to margin.
        const int cursor = PlaceGroup(out, items, 1, start, c - pitch / 2, 0) + kButtonGap;
        PlaceGroup(out, items, 3, cursor, c - pitch / 2, 0);
        PlaceGroup(out, items, 2, start, c + pitch / 2, width - 16);
        out.preferredWidth = std::max(kSliderAllowance, w1 + kButtonGap + w3) + 16;
        out.narrowWidth = out.preferredWidth - kNarrowing;
    } else if (out.rows == 2) {
        PlaceGroup(out, items, 1, start, c - pitch / 2, 0);
        PlaceGroup(out, items, 3, start, c + pitch / 2, 0);
        // Nothing stretches without a slider, so both widths are the same.
        out.preferredWidth = out.narrowWidth = std::max(w1, w3) + 16;
    } else {
        PlaceGroup(out, items, 1, start, c - pitch, 0);
        PlaceGroup(out, items, 2, start, c, width - 16);
        PlaceGroup(out, items, 3, start, c + pitch, 0);
        out.preferredWidth = std::max({kSliderAllowance, w1, w3}) + 16;
        out.narrowWidth = out.preferredWidth - kNarrowing;
    }
    return out;
}

// --- options

CString TBarOptions::Format() const
{
    CString text;
    text.Format("1,1,0,%d,%d,%d", static_cast<int>(backColour), showRecent, showDefaults);
    return text;
}

void TBarOptions::Parse(const CString& text)
{
    if (text.IsEmpty())
        return;
    std::vector<std::string> items(1);
    bool quoted = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text.GetAt(i);
        if (ch == '"')
            quoted = !quoted;
        else if (ch == ',' && !quoted)
            items.emplace_back();
        else
            items.back() += ch;
    }
    // Missing fields become empty texts, which read as 0: "1,1,0,255" sets colour 255 and turns
    // both lists off. The first three fields are not looked at.
    items.resize(std::max<size_t>(items.size(), 6));
    auto number = [](const std::string& s) { return static_cast<int>(std::strtol(s.c_str(), nullptr, 10)); };
    backColour = static_cast<uint32_t>(number(items[3]));
    showRecent = number(items[4]);
    showDefaults = number(items[5]);
}

// --- hit test

int HitTestCarSpans(int x, int y, int trainRightX, int stripBottom, const std::vector<CSize>& carSizes,
                    int* insertion)
{
    int right = trainRightX;
    for (size_t i = 0; i < carSizes.size(); ++i) {
        const int left = right - carSizes[i].cx;
        // Both edges count, so a point on a shared edge goes to the car on the right. With the
        // right end at 300 and car 0 100 wide, x 270 gives gap 0, while 250 and 220 give gap 1.
        if (x >= left && x <= right && y >= stripBottom - carSizes[i].cy - 8) {
            if (insertion) {
                // Strictly nearer the right end: the gap before the car.
                const bool nearerRight = (right - x) < (x - left);
                *insertion = nearerRight ? static_cast<int>(i) : static_cast<int>(i) + 1;
            }
            return static_cast<int>(i);
        }
        right = left;
    }
    return -1;
}
