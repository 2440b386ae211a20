// The Help menu's web commands on open layouts: the home page, and the
// copy-features test that setting CopyFeatsTest puts in its place.
#include <gtest/gtest.h>

#include "app/KZMApp.h"
#include "doc/FrameTestSupport.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "track/Layout.h"
#include "trains/Trains.h"

namespace doctest {

namespace {

// Sends web commands through the application's main command path and checks the message boxes they
// raise, which the fixture collects in boxes. The CopyFeatsTest setting picks the route: at "0"
// the home page command reports on the address, at "1" it asks kQuestion first. Answers are queued
// before the command that will ask, and boxes is cleared between steps so that counts and texts
// belong to one command. The question is compared whole, so its wording and spacing must match the
// program's exactly.
constexpr const char* kQuestion = "Copy Features Test!  Requires two layouts open:\n\n"
                                  "   Front: track only, newly imported from AR (no trains)\n"
                                  "   Rear: previously imported, now with trains and scenery\n\n"
                                  "Ready to proceed?";

} // namespace

class WebPageCommandsTest : public ViewTest {
protected:
    void HomePage() { GetKZMApp()->SendMainCommand(ID_HOME_PAGE); }
};

TEST_F(WebPageCommandsTest, HomePageNeedsTheServerAddress)
{
    ScopedSetting server(SettingNo::WebServerAddress, "");
    // At "1" the home page command would ask the copy question instead of reaching the address
    // message.
    ScopedSetting test(SettingNo::CopyFeatsTest, "0");
    HomePage();
    GetKZMApp()->SendMainCommand(ID_FAQ);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "No web site address is set (setting WebServerAddress).");
    EXPECT_EQ(boxes.Shown()[1].text, boxes.Shown()[0].text);
}

TEST_F(WebPageCommandsTest, CopyFeaturesTestNeedsAnEmptyFrontAndARearLayout)
{
    ScopedSetting test(SettingNo::CopyFeatsTest, "1");
    // Anything but Yes ends it.
    boxes.Answer(IDNO);
    HomePage();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), kQuestion);

    CKZMView* sample = OpenSample();
    ASSERT_NE(sample, nullptr);
    CKZMDoc* rear = sample->GetKZMDoc();
    // Without trains here, the refusal expected below would have no cause.
    ASSERT_GT(rear->GetLayout().GetTrains().GetCount(), 0);
    sample->Activate(true);
    boxes.Clear();
    boxes.Answer(IDYES);
    HomePage();
    EXPECT_EQ(boxes.LastText(), "Invalid front layout: must have zero trains");

    CKZMDoc* front = OpenActive("Front");
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(front->GetLayout().GetTrains().GetCount(), 0);
    // Both flags start clear, so the checks after the command show which document it changed.
    front->Modify(false);
    rear->Modify(false);
    // With a rear layout the front takes its trains and is changed.
    boxes.Clear();
    boxes.Answer(IDYES);
    HomePage();
    // Only the question appears: a successful copy adds no second message.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_GT(front->GetLayout().GetTrains().GetCount(), 0);
    EXPECT_TRUE(front->IsModified());
    EXPECT_FALSE(rear->IsModified());

    // Alone, there is no rear layout.
    rear->Modify(false);
    Manager().CloseDocument(rear, true);
    Pump();
    // Front now holds copied trains, so a fresh layout takes its place as the only one open.
    CKZMDoc* empty = OpenActive("Empty");
    ASSERT_NE(empty, nullptr);
    front->Modify(false);
    Manager().CloseDocument(front, true);
    Pump();
    boxes.Clear();
    boxes.Answer(IDYES);
    HomePage();
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, kQuestion);
    EXPECT_EQ(boxes.LastText(), "No rear layout");
}

} // namespace doctest
