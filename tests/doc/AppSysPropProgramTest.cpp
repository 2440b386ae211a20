// The application's side of the script functions on the program around the
// layout: "$SYSTEM" behind the trust gate whose box shows the line, the
// message box of "$MSGBOX", and "$EXPIMAGE" drawing the layout's document
// into each picture type.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <wx/image.h>

#include "ViewTestFixture.h"
#include "app/AppSysPropServices.h"
#include "common/ScopedSetting.h"
#include "foundation/Settings.h"
#include "modules/ExportImage.h"
#include "script/ScriptErrors.h"
#include "script/SysPropDef.h"

namespace app_sys_prop_program_test {

using namespace doctest;

// Puts the application's script services and an error collector in place for one test. Both
// setters hand back what was installed before, and TearDown gives those back, so later tests run
// with the services they expect.
class AppSysPropProgram : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_previous = SetSysPropServices(&AppSysPropServices());
        m_previousErrors =
            SetScriptErrorCallback([this](const CString& text) { errors.push_back(text.str()); });
    }
    void TearDown() override
    {
        // The error callback captures this fixture, so it has to be replaced before the fixture
        // goes away; the base class is torn down last, as it was set up first.
        SetScriptErrorCallback(m_previousErrors);
        SetSysPropServices(m_previous);
        ViewTest::TearDown();
    }

    std::vector<std::string> errors;

private:
    SysPropServices* m_previous = nullptr;
    ScriptErrorCallback m_previousErrors;
};

TEST_F(AppSysPropProgram, ACommandLineRunsOnlyAfterTheBoxThatShowsItWasAnswered)
{
    CKZMDoc* doc = OpenActive("SystemA");
    ASSERT_NE(doc, nullptr);
    // The command creates this file when it runs, so the file's existence tells a refused line
    // from an executed one without relying on the returned text.
    const std::string marker = (dir.Path() / "ran").string();
    const CString line = CString("touch '" + marker + "'");

    boxes.Answer(IDNO);
    EXPECT_EQ(SystemCommandFunction(line), "-1");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_GE(boxes.LastText().Find(line), 0);
    EXPECT_GE(boxes.LastText().Find(doc->GetLayout().GetFilePath()), 0);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(errors, std::vector<std::string>{"$SYSTEM refused: " + line.str()});

    boxes.Answer(IDYES);
    EXPECT_EQ(SystemCommandFunction(line), "0");
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_EQ(SystemCommandFunction(line), "0"); // allowed once for the layout
    // Three calls have led to two boxes: one refused, one allowed, and none for the repeated line.
    EXPECT_EQ(boxes.Shown().size(), 2u);
    boxes.Answer(IDNO);
    EXPECT_EQ(SystemCommandFunction("exit 4"), "-1"); // another line asks again
    EXPECT_EQ(boxes.Shown().size(), 3u);
}

TEST_F(AppSysPropProgram, TheMessageBoxAnswersWithItsButton)
{
    ScopedSetting placed{SettingNo::MsgBoxPosn, "40,60"};
    // The answer is flattened to "1" or "0": Yes of "YN" gives "1", Cancel of "OC" gives "0".
    boxes.Answer(IDYES);
    EXPECT_EQ(MessageBoxFunction("YN", "Continue?"), "1");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Continue?");
    boxes.Answer(IDCANCEL);
    EXPECT_EQ(MessageBoxFunction("OC", "Go on"), "0");
}

TEST_F(AppSysPropProgram, TheLayoutIsExportedInEachPictureType)
{
    CKZMView* view = OpenView(1000, 500);
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    Layout& layout = doc.GetLayout();
    layout.SetFilePath(CString((dir.Path() / "export.kzm").string())); // pictures land inside its folder
    // The expected size is worked out with the factor 3, matching the "3" passed to the export
    // below; each written file is read back and must have these pixel dimensions.
    const CSize size = ScaleExportSize(GetDefaultExportSize(doc), 3);
    for (const char* ending : {".png", ".jpg", ".bmp", ".gif"}) {
        const std::string path = (dir.Path() / (std::string("out") + ending)).string();
        EXPECT_EQ(ExportImageFunction(&layout, CString(path), "3", ""),
                  "Exported image to " + path + ", size=3, opts=\n");
        wxImage image;
        ASSERT_TRUE(image.LoadFile(path)) << path;
        EXPECT_EQ(image.GetWidth(), size.cx) << path;
        EXPECT_EQ(image.GetHeight(), size.cy) << path;
    }
    // TIFF has no encoder here, so the function returns the failure text and leaves no file
    // behind.
    const std::string tif = (dir.Path() / "out.tif").string();
    EXPECT_EQ(ExportImageFunction(&layout, CString(tif), "", "83"),
              "Export failed: Failure retrieving encoder clsID");
    EXPECT_FALSE(fs::exists(tif));

    // This layout has the same path as the document's, so the empty result shows that the owner is
    // looked up by the layout object and not by its file name.
    Layout loose;
    loose.SetFilePath(layout.GetFilePath());
    EXPECT_EQ(ExportImageFunction(&loose, CString(tif), "", ""), ""); // no document owns it
}

} // namespace app_sys_prop_program_test
