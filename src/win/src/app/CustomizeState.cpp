/*
 * Turns a frame's customizations into profile entries under one section and back. Load starts from
 * a default state and reads entries for the bar ids and menu commands it is given, while Save
 * clears the section and writes what departs from the defaults. Button lists and key maps travel
 * as compact text through Format and Parse pairs, so each pair has to agree on separators and
 * number ranges. Parsing tolerates damage: an unreadable part is dropped and the rest still loads.
 */
#include "app/CustomizeState.h"

#include <charconv>
#include <string>
#include <string_view>

#include "Profile.h"

namespace {

// A whole text that is a number within the range, else nothing: a damaged
// entry must not turn into some other command.
std::optional<int> ReadNumber(std::string_view text, int low, int high)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use, so "12x" yields 12 without an error;
    // only the check against the end refuses it. Overflow comes back as an error.
    if (text.empty() || error != std::errc() || at != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::vector<std::string_view> Split(std::string_view text, char at)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The bound is inclusive so that a trailing separator yields a last empty part: "5," gives "5"
    // and "". After the final part start is one past the size, which ends the loop.
    while (start <= text.size()) {
        const size_t next = text.find(at, start);
        const size_t end = next == std::string_view::npos ? text.size() : next;
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

constexpr int kLastCommand = 65535;

CString BarKey(int id, const char* what)
{
    CString key;
    key.Format("Bar-%d-%s", id, what);
    return key;
}

CString MenuKey(int command)
{
    CString key;
    key.Format("Menu-%d", command);
    return key;
}

} // namespace

bool CustomizeState::IsEmpty() const
{
    // A bar entry with neither buttons nor title counts as unchanged, but a present, empty button
    // list is a change: the bar was emptied.
    for (const auto& [id, bar] : bars)
        if (bar.buttons || !bar.title.IsEmpty())
            return false;
    return keys.empty() && menuTexts.empty() && options == CustomizeOptions();
}

CString CustomizeState::FormatButtons(const std::vector<int>& buttons)
{
    CString text;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0)
            text += ",";
        CString one;
        one.Format("%d", buttons[i]);
        text += one;
    }
    return text;
}

std::vector<int> CustomizeState::ParseButtons(const CString& text)
{
    std::vector<int> buttons;
    if (text.IsEmpty())
        return buttons;
    // Bad parts are skipped one by one, so "5,x,0,7" gives 5, 0, 7. Zero is valid here, unlike in
    // ParseKeys, where commands start at 1.
    for (std::string_view part : Split(text.c_str(), ','))
        if (const std::optional<int> command = ReadNumber(part, 0, kLastCommand))
            buttons.push_back(*command);
    return buttons;
}

CString CustomizeState::FormatKeys(const std::map<int, std::vector<CustomKey>>& keys)
{
    CString text;
    // Command 100 with flags 8, code 78 and flags 0, code 116 becomes "100=8:78/0:116". A command
    // with an empty list is still written, as "100=".
    for (const auto& [command, list] : keys) {
        if (!text.IsEmpty())
            text += ";";
        CString one;
        one.Format("%d=", command);
        for (size_t i = 0; i < list.size(); ++i) {
            CString key;
            key.Format("%s%d:%d", i > 0 ? "/" : "", list[i].flags, list[i].code);
            one += key;
        }
        text += one;
    }
    return text;
}

std::map<int, std::vector<CustomKey>> CustomizeState::ParseKeys(const CString& text)
{
    std::map<int, std::vector<CustomKey>> keys;
    if (text.IsEmpty())
        return keys;
    for (std::string_view entry : Split(text.c_str(), ';')) {
        const size_t equals = entry.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::optional<int> command = ReadNumber(entry.substr(0, equals), 1, kLastCommand);
        if (!command)
            continue;
        std::vector<CustomKey> list;
        bool whole = true;
        const std::string_view rest = entry.substr(equals + 1);
        // Nothing after the equals sign is a valid, empty list, so the command stays in the map
        // without keys, which differs from being absent. Splitting the empty text would give one
        // unreadable part and lose the entry.
        if (!rest.empty())
            for (std::string_view key : Split(rest, '/')) {
                const size_t colon = key.find(':');
                const std::optional<int> flags =
                    colon == std::string_view::npos ? std::nullopt : ReadNumber(key.substr(0, colon), 0, 0xFF);
                // Without the npos test, colon + 1 would wrap to 0 and the whole text would be
                // read as the code.
                const std::optional<int> code =
                    colon == std::string_view::npos ? std::nullopt : ReadNumber(key.substr(colon + 1), 1, 0xFFFF);
                if (!flags || !code) {
                    whole = false;
                    break;
                }
                list.push_back(CustomKey{*flags, *code});
            }
        // A command whose keys do not read keeps the keys it was made with.
        if (whole)
            keys[*command] = std::move(list);
    }
    return keys;
}

void CustomizeState::Load(const std::vector<int>& barIds, const std::vector<int>& menuCommands)
{
    *this = CustomizeState();
    for (int id : barIds) {
        CustomBar bar;
        // The existence check keeps a bar saved with no buttons apart from one never changed,
        // since both would read as an empty string.
        if (ProfileHasEntry(kSection, BarKey(id, "Buttons").c_str()))
            bar.buttons = ParseButtons(GetProfileString(kSection, BarKey(id, "Buttons").c_str(), ""));
        bar.title = GetProfileString(kSection, BarKey(id, "Title").c_str(), "");
        bar.title.Trim();
        if (bar.buttons || !bar.title.IsEmpty())
            bars[id] = std::move(bar);
    }
    keys = ParseKeys(GetProfileString(kSection, "Keys", ""));
    for (int command : menuCommands) {
        CString text = GetProfileString(kSection, MenuKey(command).c_str(), "");
        if (!text.Trim().IsEmpty())
            menuTexts[command] = text;
    }
    // The fallback of 1 must match the defaults in CustomizeOptions, because Save leaves out an
    // option that equals them.
    options.textLabels = GetProfileInt(kSection, "TextLabels", 1) != 0;
    options.screenTips = GetProfileInt(kSection, "ScreenTips", 1) != 0;
    options.keysInTips = GetProfileInt(kSection, "KeysInTips", 1) != 0;
}

void CustomizeState::Save() const
{
    ProfileStore::Batch batch;
    // Clearing comes before the IsEmpty test, so that a state reset to defaults also removes its
    // old entries.
    DeleteProfileEntry(kSection, nullptr);
    if (IsEmpty())
        return;
    for (const auto& [id, bar] : bars) {
        if (bar.buttons)
            WriteProfileString(kSection, BarKey(id, "Buttons").c_str(), FormatButtons(*bar.buttons).c_str());
        if (!bar.title.IsEmpty())
            WriteProfileString(kSection, BarKey(id, "Title").c_str(), bar.title.c_str());
    }
    if (!keys.empty())
        WriteProfileString(kSection, "Keys", FormatKeys(keys).c_str());
    for (const auto& [command, text] : menuTexts)
        WriteProfileString(kSection, MenuKey(command).c_str(), text.c_str());
    const CustomizeOptions made;
    if (options.textLabels != made.textLabels)
        WriteProfileInt(kSection, "TextLabels", options.textLabels ? 1 : 0);
    if (options.screenTips != made.screenTips)
        WriteProfileInt(kSection, "ScreenTips", options.screenTips ? 1 : 0);
    if (options.keysInTips != made.keysInTips)
        WriteProfileInt(kSection, "KeysInTips", options.keysInTips ? 1 : 0);
}
