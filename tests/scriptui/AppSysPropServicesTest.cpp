// The application's side of "$SYSTEM" and "$EXPIMAGE" with no document
// open: nothing runs and nothing is drawn, whatever a box would answer.
#include <gtest/gtest.h>

#include "MessageBox.h"
#include "app/AppSysPropServices.h"
#include "track/Layout.h"

TEST(AppSysPropServicesAlone, CommandLinesAreRefusedAndNoImageIsExported)
{
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    EXPECT_FALSE(AppSysPropServices().AllowSystemCommand("true"));
    EXPECT_TRUE(boxes.Shown().empty()); // no layout to allow it for: nobody is asked
    Layout layout;
    bool exported = true;
    CString error;
    EXPECT_FALSE(AppSysPropServices().ExportLayoutImage(layout, "out.png", 7, 0, exported, error));
}
