// The development commands' windows: the busy cursor lasts exactly as
// long as Reset Trains works.
#include <gtest/gtest.h>

#include <wx/utils.h>

#include "MessageBox.h"
#include "common/TestHome.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "foundation/ModelServices.h"
#include "ops/DevCommandWindows.h"
#include "track/Layout.h"

namespace dev_command_windows_test {

// Keeps each command with the state of the busy cursor at the moment it was sent, which could not
// be found out afterwards.
struct BusyWhenSent : ModelServices {
    void SendMainCommand(int id) override { sent.push_back({id, wxIsBusy()}); }
    std::vector<std::pair<int, bool>> sent;
};

TEST(DevCommandWindows, ResetTrainsShowsTheBusyCursorWhileItWorks)
{
    ScopedTestHome home;
    BusyWhenSent services;
    ScopedModelServices scoped{services};
    CDevCommandWindows windows;
    DevCommandHost* previous = SetDevCommandHost(&windows);
    Layout layout;
    SetCurrentLayout(&layout);
    EXPECT_EQ(RunDevCommandByName("Reset Trains", nullptr), "Train positions reset to saved.");
    // The order matters as well as the flags: 33013 goes out under the busy cursor, and 188 only
    // after the cursor is back to normal.
    EXPECT_EQ(services.sent, (std::vector<std::pair<int, bool>>{{33013, true}, {188, false}}));
    EXPECT_FALSE(wxIsBusy());
    // The layout and the windows are locals, so the global pointers to them are reset before they
    // go.
    SetCurrentLayout(nullptr);
    SetDevCommandHost(previous);
}

TEST(DevCommandWindows, GridCommandsAskFirstAndNeedALayout)
{
    struct Case {
        int commandId;
        int command;
    };
    // 33272 lies inside the range of ids but is no grid command, so it gives -1.
    for (const Case& c : {Case{33277, 2}, {33271, 3}, {33273, 4}, {33274, 7}, {33275, 15},
                          {33276, 16}, {33272, -1}})
        EXPECT_EQ(GetGridDevCommand(c.commandId), c.command) << c.commandId;

    ScopedTestHome home;
    BusyWhenSent services;
    ScopedModelServices scoped{services};
    // A remembered answer would suppress the question, so none may be left from earlier tests; the
    // same call at the end leaves none behind.
    ClearRememberedMessageAnswers();
    ScriptedMessageBoxes boxes;
    EXPECT_FALSE(IsGridDevCommandReady(ID_DEV_ADD_SEQUENCE)) << "no current layout";
    Layout layout;
    SetCurrentLayout(&layout);
    // Adding a sequence needs an engine as well as a layout, while flagging XO cars needs only the
    // layout.
    EXPECT_FALSE(IsGridDevCommandReady(ID_DEV_ADD_SEQUENCE)) << "no engine";
    EXPECT_TRUE(IsGridDevCommandReady(ID_DEV_FLAG_XO));
    boxes.Answer(IDNO);
    EXPECT_TRUE(RunGridDevCommand(ID_DEV_FLAG_XO, nullptr).IsEmpty());
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(services.sent.empty()) << "declined: nothing runs";
    boxes.Answer(IDYES);
    // The same command now runs, and on a layout without cars it reports zero.
    EXPECT_TRUE(StrStartsWith(RunGridDevCommand(ID_DEV_FLAG_XO, nullptr), "Flagged 0 XO cars"));
    SetCurrentLayout(nullptr);
    ClearRememberedMessageAnswers();
}

} // namespace dev_command_windows_test
