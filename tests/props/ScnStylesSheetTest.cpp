// The "Scenery Styles" and "Location Name Style" sheets, run modally from
// the Scn Styles command and from the New Location dialog's "Style..."
// button: OK makes the sample's style the default, "Defaults" puts the
// factory style on the sample, and the sheet reopens on its last OK page.
#include <gtest/gtest.h>

#include <set>

#include <wx/textctrl.h>

#include "common/ScopedSetting.h"
#include "doc/DocTestFixture.h"
#include "doc/SceneryCommandServices.h"
#include "kit/ColorButton.h"
#include "kit/WxText.h"
#include "ops/TrackLocn.h"
#include "props/NewLocDlg.h"
#include "props/ScnPropsPages.h"
#include "props/ScnStylesSheet.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnText.h"

namespace scnstylessheettest {

constexpr int kFillColor = 1610;
// The menu command's id, sent to the frame by FrameCommand, so it must match the one the frame
// handles.
constexpr int kScnStylesCommand = 33136;
constexpr COLORREF kRed = 0x0000FF;
constexpr const char* kLocationFont = "80,400,0,65535,Arial,RRU=100";

// Drawing gives a font text its height in layout units: styles compare
// with that height spelled out.
bool SameStyle(ScnObjStyle a, ScnObjStyle b)
{
    // Both styles come in by value, so spelling out the height changes the copies and never the
    // caller's style.
    TakeLayoutUnitHeight(a.font);
    TakeLayoutUnitHeight(b.font);
    return a == b;
}

// The two default styles and the start page outlive a single sheet, so the fixture sets them to
// known values before a test and puts them back after it.
class ScnStylesSheetTest : public doctest::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        doc = OpenActive("styles");
        ASSERT_TRUE(doc);
        // Must be read before the new defaults are set below, or TearDown would restore the test's
        // own values.
        savedObject = GetDefaultScnStyle(false);
        savedLocation = GetDefaultScnStyle(true);
        // Both defaults away from their factory styles.
        SetDefaultScnStyle(NonFactoryObjectStyle(), false);
        // Red text, 255 in the font and 0x0000FF as the text colour, so a reset to the yellow
        // factory label cannot be mistaken for no change.
        ScnObjStyle location;
        location.font = "100,700,0,255,Arial,RRU=150";
        location.txtcolor = 0x0000FF;
        SetDefaultScnStyle(location, true);
        SetScnStylesStartPage(0);
    }
    void TearDown() override
    {
        SetDefaultScnStyle(savedObject, false);
        SetDefaultScnStyle(savedLocation, true);
        SetScnStylesStartPage(0);
        DocTest::TearDown();
    }

    // Differs from the factory style in the fill colour alone, which is enough for SameStyle to
    // tell a reset from an untouched default.
    static ScnObjStyle NonFactoryObjectStyle()
    {
        ScnObjStyle object = ScnObjStyle::NewObjectStyle();
        object.fill.color = 0x123456;
        return object;
    }
    static CScnStylesSheet& Sheet(wxDialog& d)
    {
        auto* sheet = dynamic_cast<CScnStylesSheet*>(&d);
        EXPECT_TRUE(sheet) << "not the styles sheet";
        return *sheet;
    }
    static void PasteFill(CScnStylesSheet& sheet, COLORREF color)
    {
        // The fill button sits on page 0 of this sheet, whereas the properties sheet has its
        // Background page at 1. The page is made active first so that its controls are ready.
        sheet.SetActivePage(0);
        doctest::Pump();
        CopyColorToClipboard(color);
        auto* button = sheet.GetBackgroundPage().GetDlgItemAs<CColorButton>(kFillColor);
        ASSERT_TRUE(button);
        wxCommandEvent paste(wxEVT_MENU, ID_PASTE_COLOR);
        paste.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(paste);
        doctest::Pump();
    }
    // The New Location dialog with the name typed, its "Style..." pressed
    // and the sheet answered by `respond`; the dialog is cancelled after.
    void StyleFromNewLocation(const char* name, DialogResponder respond)
    {
        TrackLocn row = TrackLocn::MakeFromValues("L7", "Loc 7", 7);
        std::set<RRObj*> tracks;
        ScriptedDialogs script;
        // Both answers are queued before the dialog opens. Pressing "Style..." runs the sheet
        // inside this first answer, so the second one is used while this is still at work, and
        // Cancel is pressed once the sheet has closed.
        script.Answer([&](wxDialog& d) {
            auto* field = dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_NEWLOC_NAME));
            ASSERT_TRUE(field);
            field->SetValue(name);
            EXPECT_TRUE(d.FindWindow(IDC_NEWLOC_STYLE)->IsEnabled());
            uitest::ClickButton(d, IDC_NEWLOC_STYLE);
            uitest::ClickButton(d, IDCANCEL);
        });
        script.Answer(std::move(respond));
        // False because the dialog itself is cancelled. A style accepted in the sheet has already
        // become the default by then, and the callers check that it stays.
        EXPECT_FALSE(GetDocServices().AskNewLocation(row, tracks, false));
        ASSERT_EQ(script.Shown().size(), 2u) << "the sheet did not run";
    }

    CKZMDoc* doc = nullptr;
    ScnObjStyle savedObject, savedLocation;
    // Being a member, the setting is in force before SetUp runs and goes back after TearDown.
    ScopedSetting autoLabel{SettingNo::LocNameAutoCreate, "0"};
};

TEST_F(ScnStylesSheetTest, SceneryStylesCommandEditsTheSceneryDefault)
{
    const ScnObjStyle before = GetDefaultScnStyle(false);
    ScriptedDialogs script;
    // What the sheet shows is copied out while it is open, because the dialog may not be used once
    // the command has returned.
    CString title, text, defaultsLabel;
    bool defaultsOn = false, startsFromDefault = false;
    script.Answer([&](wxDialog& d) {
        CScnStylesSheet& sheet = Sheet(d);
        title = FromWx(d.GetTitle());
        text = sheet.GetSample().GetText();
        startsFromDefault = SameStyle(sheet.GetSample().GetStyle(), before);
        // The sheet uses its Apply button for "Defaults", hence the id.
        defaultsLabel = FromWx(d.FindWindow(ID_APPLY_NOW)->GetLabel());
        defaultsOn = d.FindWindow(ID_APPLY_NOW)->IsEnabled();
        PasteFill(sheet, kRed);
        EXPECT_EQ(sheet.GetSample().GetStyle().fill.color, kRed) << "pages edit the sample at once";
        EXPECT_EQ(GetDefaultScnStyle(false).fill.color, before.fill.color) << "the default waits for OK";
        uitest::ClickButton(d, IDOK);
    });
    // Returns when the modal sheet has closed, so the answer has to be queued beforehand.
    doctest::FrameCommand(kScnStylesCommand);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(title, "Scenery Styles");
    EXPECT_EQ(text, "Text");
    EXPECT_TRUE(startsFromDefault);
    EXPECT_EQ(defaultsLabel, "Defaults");
    EXPECT_TRUE(defaultsOn);
    EXPECT_EQ(GetDefaultScnStyle(false).fill.color, kRed);
    EXPECT_EQ(GetDefaultScnStyle(true).font, CString("100,700,0,255,Arial,RRU=150")) << "the other default stays";
}

// "Defaults" asks first; only Yes resets the sample, and only OK keeps it.
TEST_F(ScnStylesSheetTest, DefaultsNeedsYesAndOk)
{
    struct Case {
        int answer;
        int close;
        bool factory;
    };
    // Yes with OK stores the factory style; Yes with Cancel resets the sample but leaves the
    // default; No with OK stores the sample as it was.
    for (const Case c : {Case{IDYES, IDOK, true}, Case{IDYES, IDCANCEL, false}, Case{IDNO, IDOK, false}}) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << ", close " << c.close);
        // The first round leaves the factory style as the default, so each round starts again from
        // a style that differs from it. The boxes are cleared too, as one question per round is
        // expected.
        SetDefaultScnStyle(NonFactoryObjectStyle(), false);
        const ScnObjStyle before = GetDefaultScnStyle(false);
        boxes.Clear();
        ClearRememberedMessageAnswers();
        boxes.Answer(c.answer);
        ScriptedDialogs script;
        bool sampleReset = false;
        script.Answer([&](wxDialog& d) {
            CScnStylesSheet& sheet = Sheet(d);
            uitest::ClickButton(d, ID_APPLY_NOW);
            // Read between the two clicks, so it tells whether the sample was reset no matter how
            // the sheet is then closed.
            sampleReset = SameStyle(sheet.GetSample().GetStyle(), ScnObjStyle::NewObjectStyle());
            uitest::ClickButton(d, c.close);
        });
        GetSceneryCommandServices().EditSceneryStyle(GetDefaultScnStyle(false), CString());
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.LastText(), CString("Reset all tabs to factory default values?"));
        EXPECT_EQ(sampleReset, c.answer == IDYES);
        if (c.factory)
            EXPECT_TRUE(SameStyle(GetDefaultScnStyle(false), ScnObjStyle::NewObjectStyle()));
        else
            EXPECT_TRUE(SameStyle(GetDefaultScnStyle(false), before));
    }
}

TEST_F(ScnStylesSheetTest, NewLocationStyleResetsToTheYellowLabelFont)
{
    const ScnObjStyle objectBefore = GetDefaultScnStyle(false);
    boxes.Answer(IDYES);
    CString title, text;
    StyleFromNewLocation("Yard East", [&](wxDialog& d) {
        CScnStylesSheet& sheet = Sheet(d);
        title = FromWx(d.GetTitle());
        text = sheet.GetSample().GetText();
        // The sheet starts from the label default set in SetUp, not from the scenery default.
        EXPECT_EQ(sheet.GetSample().GetStyle().font, CString("100,700,0,255,Arial,RRU=150"));
        uitest::ClickButton(d, ID_APPLY_NOW);
        EXPECT_EQ(sheet.GetSample().GetStyle().font, CString(kLocationFont));
        uitest::ClickButton(d, IDOK);
    });
    EXPECT_EQ(title, "Location Name Style");
    EXPECT_EQ(text, "Yard East");
    EXPECT_EQ(GetDefaultScnStyle(true).font, CString(kLocationFont));
    // 0x00FFFF is 65535, the colour number inside the label font, so the reset must change the
    // separate text colour along with the font.
    EXPECT_EQ(GetDefaultScnStyle(true).txtcolor, COLORREF(0x00FFFF));
    EXPECT_TRUE(SameStyle(GetDefaultScnStyle(false), objectBefore)) << "the scenery default stays";
}

// A location not named yet still edits the label style, never the
// default of new scenery.
TEST_F(ScnStylesSheetTest, UnnamedLocationStillEditsTheLabelStyle)
{
    const ScnObjStyle objectBefore = GetDefaultScnStyle(false);
    CString title, text;
    StyleFromNewLocation("", [&](wxDialog& d) {
        title = FromWx(d.GetTitle());
        text = Sheet(d).GetSample().GetText();
        PasteFill(Sheet(d), kRed);
        uitest::ClickButton(d, IDOK);
    });
    EXPECT_EQ(title, "Location Name Style");
    // With no name to show, the sample falls back to "Text", the same word the Scn Styles command
    // gets; the title still tells the two uses apart.
    EXPECT_EQ(text, "Text");
    EXPECT_EQ(GetDefaultScnStyle(true).fill.color, kRed);
    EXPECT_TRUE(SameStyle(GetDefaultScnStyle(false), objectBefore));
}

// OK remembers its page for either use; Cancel remembers nothing.
TEST_F(ScnStylesSheetTest, ReopensOnThePageOfTheLastOk)
{
    ScriptedDialogs script;
    int startedOn = -1;
    script.Answer([&](wxDialog& d) {
        Sheet(d).SetActivePage(1);
        doctest::Pump();
        uitest::ClickButton(d, IDOK);
    });
    script.Answer([&](wxDialog& d) {
        // Read before the page is changed, so it is the page the sheet itself opened on.
        startedOn = Sheet(d).GetActiveIndex();
        Sheet(d).SetActivePage(0);
        doctest::Pump();
        uitest::ClickButton(d, IDCANCEL);
    });
    doctest::FrameCommand(kScnStylesCommand);
    EXPECT_EQ(GetScnStylesStartPage(), 1);
    // The first run edits the scenery default and this one the label style, yet it opens on page 1
    // as well, so both share one start page. It returns false for Cancel, and leaving from page 0
    // does not replace the stored 1.
    EXPECT_FALSE(RunScnStylesSheet(nullptr, "Yard East", true));
    EXPECT_EQ(startedOn, 1);
    EXPECT_EQ(GetScnStylesStartPage(), 1);
}

} // namespace scnstylessheettest
