// What the user changed of the main window's tool bars, menus and keys in
// the Customize dialog, kept in the profile between runs. Whatever it does
// not name stays as the program made it.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "CString.h"

// One key: the modifier flags of wxAcceleratorEntry and the key code.
struct CustomKey {
    int flags = 0;
    int code = 0;
    bool operator==(const CustomKey&) const = default;
    bool operator<(const CustomKey& o) const
    {
        return flags != o.flags ? flags < o.flags : code < o.code;
    }
};

struct CustomBar {
    // The bar's commands in order, 0 a separator; none: as made.
    std::optional<std::vector<int>> buttons;
    CString title; // empty: as made
    bool operator==(const CustomBar&) const = default;
};

struct CustomizeOptions {
    bool textLabels = true; // text under the tool-bar images
    bool screenTips = true; // tips over the tool-bar buttons
    bool keysInTips = true; // a button's key after its tip
    bool operator==(const CustomizeOptions&) const = default;
};

class CustomizeState {
public:
    // The profile section the changes are kept in.
    static constexpr const char* kSection = "Toolbar Settings 5\\Customize";

    std::map<int, CustomBar> bars; // by tool-bar id
    // Each command's keys, in place of those it was made with (empty: none).
    std::map<int, std::vector<CustomKey>> keys;
    std::map<int, CString> menuTexts; // by command
    CustomizeOptions options;

    bool IsEmpty() const;
    // Reads the profile; the bars and menu commands are those that may
    // have entries. Entries that do not read are left out.
    void Load(const std::vector<int>& barIds, const std::vector<int>& menuCommands);
    // Replaces the section with this state (none at all when it is empty).
    void Save() const;

    // "251,110,0,33567"; texts that are not commands are skipped.
    static CString FormatButtons(const std::vector<int>& buttons);
    static std::vector<int> ParseButtons(const CString& text);
    // "32822=3:75/2:76;57600=": command, then its keys as flags:code.
    static CString FormatKeys(const std::map<int, std::vector<CustomKey>>& keys);
    static std::map<int, std::vector<CustomKey>> ParseKeys(const CString& text);
};
