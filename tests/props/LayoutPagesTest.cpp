// The Layout and Advanced pages of the "Layout Properties" sheet: a scale
// tried out at once and set back by a close without apply, and the
// background colour and picture as the apply stores them.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "foundation/FileRefs.h"
#include "foundation/Settings.h"
#include "kit/ColorButton.h"
#include "kit/PropertySheet.h"
#include "props/ControlEvents.h"
#include "props/LayoutPropsPages.h"
#include "props/PropsSheetFixture.h"
#include "props/ValueExchange.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "undo/TaskMgr.h"

namespace layoutpagestest {

using propstest::PropsSheetTest;

// Page positions count from 0 and follow the order of the sheet's tabs; Open and SetActivePage
// both take them.
constexpr int kLayoutPageIndex = 3;
constexpr int kAdvancedPageIndex = 4;

CString EditText(wxWindow& page, int id)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(page.FindWindow(id));
    return edit ? FromWx(edit->GetValue()) : CString("<none>");
}

// Units is held at 1 to match the unit argument 1 that the tests pass to FormatLengthText.
class LayoutPagesTest : public PropsSheetTest {
protected:
    ScopedSetting units{SettingNo::Units, "1"};
};

TEST_F(LayoutPagesTest, ANewScaleAppliesAtOnceAndACloseWithoutApplyRestoresIt)
{
    Layout& layout = doc->GetLayout();
    // Set before the sheet opens, so that the scale to be restored is known and differs from the
    // scale 1 picked later.
    layout.SetScale(kDefaultScale);
    const int width = layout.GetWidth();
    CPropsSheet* sheet = Open(kLayoutPageIndex);
    ASSERT_TRUE(sheet);
    CLayoutPropsPage& page = sheet->GetLayoutPage();
    ASSERT_TRUE(page.WasShown());
    EXPECT_EQ(EditText(page, IDC_LAYOUTPAGE_WIDTH), FormatLengthText(width, 1, kDefaultScale));
    EXPECT_FALSE(sheet->IsEdited()) << "loading the page is no edit";

    // The list is not in scale index order as far as the test is concerned, so the index is turned
    // into a list position first.
    propstest::ChooseItem(page, IDC_LAYOUTPAGE_SCALE, ListPosFromScaleIndex(1));
    EXPECT_EQ(layout.GetScale(), 1);
    // The width in layout units is the same as before; only its text is worked out anew for scale
    // 1.
    EXPECT_EQ(EditText(page, IDC_LAYOUTPAGE_WIDTH), FormatLengthText(width, 1, 1));
    EXPECT_TRUE(sheet->IsEdited());
    Click(*sheet, IDCANCEL);
    EXPECT_EQ(layout.GetScale(), kDefaultScale);
    // Trying out a scale and closing must leave nothing on the undo stack.
    EXPECT_FALSE(doc->GetTaskMgr().CanUndo());

    // Applied, the scale stays through the close and undoes as one change.
    sheet = Open(kLayoutPageIndex);
    propstest::ChooseItem(sheet->GetLayoutPage(), IDC_LAYOUTPAGE_SCALE, ListPosFromScaleIndex(1));
    Type(*sheet, IDC_LAYOUTPAGE_NAME, "Hill Line");
    Type(*sheet, IDC_LAYOUTPAGE_ID, "HL-1");
    // Applied from the other page, the close still keeps it.
    sheet->SetActivePage(kAdvancedPageIndex);
    Click(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), CString("Properties Change"));
    // After the apply, Cancel only closes the sheet: the scale tried out is now the stored one and
    // is not set back.
    Click(*sheet, IDCANCEL);
    EXPECT_EQ(layout.GetScale(), 1);
    EXPECT_EQ(layout.GetName(), CString("Hill Line"));
    EXPECT_EQ(layout.GetIdentifier(), CString("HL-1"));
    // One undo brings back both the scale and the name, which shows that the apply stored them as
    // a single task.
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(layout.GetScale(), kDefaultScale);
    EXPECT_NE(layout.GetName(), CString("Hill Line"));
}

TEST_F(LayoutPagesTest, TheBackgroundColourAndPictureApplyAsShown)
{
    // The setting is a decimal number: 12632256 is 0xC0C0C0, the colour that the first case picks.
    ScopedSetting fill(SettingNo::LayoutFillColor, "12632256"); // 0xC0C0C0
    Layout& layout = doc->GetLayout();
    layout.SetFillColorValue(0);
    layout.SetBackgroundPath("");
    // The cases run in order on one layout, so each starts from what the one before stored. A
    // stored colour of 0 stands for no colour of its own, which is why picking the program's
    // colour gives 0.
    struct Case {
        const char* what;
        COLORREF color;
        int kind; // 0 solid, 1 picture
        const char* image;
        COLORREF storedColor;
        const char* storedImage;
    } cases[] = {
        {"the program's colour is kept as none", 0xC0C0C0, 0, "", 0, ""},
        {"pure white applies", 0xFFFFFF, 0, "", 0xFFFFFF, ""},
        {"solid drops the picture", 0x123456, 0, "/pics/yard.jpg", 0x123456, ""},
        {"a picture without a name is none", 0x123456, 1, "", 0x123456, ""},
        {"a picture applies", 0x123456, 1, "/pics/yard.jpg", 0x123456, "/pics/yard.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPropsSheet* sheet = Open(kAdvancedPageIndex);
        ASSERT_TRUE(sheet);
        CAdvLayoutPropsPage& page = sheet->GetAdvancedPage();
        EXPECT_TRUE(page.FindWindow(IDC_ADVPAGE_ROADSTYLES)->IsEnabled());
        propstest::PickRadio(page, c.kind == 0 ? IDC_ADVPAGE_SOLID : IDC_ADVPAGE_BITMAP);
        // The two kinds exclude each other: the picture box is open only for a picture, the colour
        // button only for a solid fill.
        EXPECT_EQ(page.FindWindow(IDC_ADVPAGE_IMAGE)->IsEnabled(), c.kind == 1);
        EXPECT_EQ(page.FindWindow(IDC_ADVPAGE_COLOR)->IsEnabled(), c.kind == 0);
        dynamic_cast<wxTextCtrl*>(page.FindWindow(IDC_ADVPAGE_IMAGE))->ChangeValue(c.image);
        dynamic_cast<CColorButton*>(page.FindWindow(IDC_ADVPAGE_COLOR))->SetColor(c.color);
        // ChangeValue sends no text event, so the page is told of the new values by hand before
        // OK.
        page.OnFieldChanged();
        Click(*sheet, IDOK);
        EXPECT_EQ(layout.GetFillColorValue(), c.storedColor);
        EXPECT_EQ(layout.GetBackgroundPath(), CString(c.storedImage));
    }
}

// Answers the picture browser and keeps where it started.
struct StandInBrowser : IFolderBrowser {
    StandInBrowser() : previous(GetFolderBrowser()) { SetFolderBrowser(this); }
    ~StandInBrowser() override { SetFolderBrowser(previous); }
    CString BrowseForFolder(const char*, const char*) override { return CString(); }
    CString AskFileName(const char*, const char*, const char* initial, bool) override
    {
        // The starting path is recorded before the fixed answer is returned, so a test can check
        // both from one click.
        starts.push_back(initial);
        return answer;
    }
    IFolderBrowser* previous;
    CString answer;
    std::vector<CString> starts;
};

TEST_F(LayoutPagesTest, BrowsingForABackgroundStartsBesideTheLayoutFile)
{
    Layout& layout = doc->GetLayout();
    layout.SetBackgroundPath("");
    // The path is put back at the end, since the test points the document at a temporary folder.
    const CString saved = layout.GetFilePath();
    ScopedTempDir folder("yard");
    // Only the path is set; the test writes no layout file there.
    layout.SetFilePath((folder.Path() / "yard.kzm").string().c_str());
    StandInBrowser browser;
    browser.answer = "/pics/yard.png";
    CPropsSheet* sheet = Open(kAdvancedPageIndex);
    ASSERT_TRUE(sheet);
    CAdvLayoutPropsPage& page = sheet->GetAdvancedPage();
    propstest::PickRadio(page, IDC_ADVPAGE_BITMAP);
    Click(page, IDC_ADVPAGE_BROWSE);
    ASSERT_EQ(browser.starts.size(), 1u);
    // The picture named after the layout: its folder, showing its kind.
    EXPECT_EQ(browser.starts[0], CString((folder.Path() / "*.jpg").string().c_str()));
    EXPECT_EQ(EditText(page, IDC_ADVPAGE_IMAGE), "/pics/yard.png");
    EXPECT_TRUE(sheet->IsEdited());
    // The browsed picture counts as an edit but is dropped here, without an apply.
    Click(*sheet, IDCANCEL);
    layout.SetFilePath(saved);
}

} // namespace layoutpagestest
