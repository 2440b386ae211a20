// The user's tool-bar, menu and key changes as the profile keeps them:
// damaged entries are left out rather than read as other commands, and a
// state read back after a restart of the store is the one written.
#include <gtest/gtest.h>

#include <vector>

#include "Profile.h"
#include "app/CustomizeState.h"
#include "common/TestHome.h"

namespace {

using Keys = std::map<int, std::vector<CustomKey>>;

TEST(CustomizeState, ButtonListsSkipWhatIsNotACommand)
{
    const struct {
        const char* text;
        std::vector<int> buttons;
    } cases[] = {
        {"", {}},
        {"251,110,0,33567", {251, 110, 0, 33567}},
        {"251,x,0,,70000,-4,110 ,33022", {251, 0, 33022}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CustomizeState::ParseButtons(c.text), c.buttons) << c.text;
    }
    EXPECT_EQ(CustomizeState::FormatButtons({251, 0, 33567}), CString("251,0,33567"));
}

TEST(CustomizeState, KeyListsKeepOnlyWholeEntries)
{
    const struct {
        const char* text;
        Keys keys;
    } cases[] = {
        {"", {}},
        {"32822=3:75/2:76;57600=", {{32822, {{3, 75}, {2, 76}}}, {57600, {}}}},
        // A command whose keys do not read keeps its own: it gets no entry.
        {"12=1:x;13=2:74;nonsense;=2:70;14=2:0;15=2", {{13, {{2, 74}}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CustomizeState::ParseKeys(c.text), c.keys) << c.text;
    const Keys keys = {{32822, {{3, 75}, {2, 76}}}, {57600, {}}};
    EXPECT_EQ(CustomizeState::ParseKeys(CustomizeState::FormatKeys(keys)), keys);
}

TEST(CustomizeState, WhatIsSavedReadsBackAfterARestartAndAnEmptyStateLeavesNothing)
{
    ScopedTestHome home;
    CustomizeState state;
    state.bars[49401].buttons = std::vector<int>{32778, 0, 33796};
    state.bars[49401].title = "My Build";
    state.bars[49393].buttons = std::vector<int>{}; // every button removed
    state.keys = {{32822, {{3, 75}}}, {57600, {}}};
    state.menuTexts[32822] = "Adjust &Bars...";
    state.options.textLabels = false;
    state.Save();
    home.Restart();

    CustomizeState read;
    read.Load({49393, 49401, 49403}, {32822, 57600});
    EXPECT_EQ(read.bars, state.bars);
    EXPECT_EQ(read.keys, state.keys);
    EXPECT_EQ(read.menuTexts, state.menuTexts);
    EXPECT_EQ(read.options, state.options);

    CustomizeState().Save();
    home.Restart();
    EXPECT_FALSE(ProfileHasEntry(CustomizeState::kSection, "Keys"));
    EXPECT_FALSE(ProfileHasEntry(CustomizeState::kSection, "Bar-49401-Buttons"));
    read.Load({49393, 49401}, {32822});
    EXPECT_TRUE(read.IsEmpty());
}

} // namespace
