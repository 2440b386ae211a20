// The "Layout Road Styles" sheet run modally on a copy of the active
// layout's styles: the options menu's commands, the weight up-down, the
// roadbed kind, the new default reaching the settings only at OK, one
// "Road Style Change" per OK, the sample track's fit, and the Advanced
// page's "Road Styles..." button.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>
#include <wx/uiaction.h>

#include "common/ScopedSetting.h"
#include "doc/DocTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"
#include "kit/PopupTracking.h"
#include "kit/WxText.h"
#include "props/ControlEvents.h"
#include "props/LayoutPropsPages.h"
#include "props/PropsSheetFixture.h"
#include "props/RoadStyleSheet.h"
#include "scenery/ObjStyle.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "ui/ScreenGrab.h"
#include "ui/ReadableCheck.h"
#include "undo/TaskMgr.h"

namespace roadstylestest {

constexpr int kLinePage = 0, kRoadbedPage = 1;

// Answers the options menu with one command, noting whether it was enabled.
class MenuAnswer {
public:
    explicit MenuAnswer(int command)
        : m_previous(SetPopupTracker([this, command](wxMenu& menu, wxWindow&, const wxPoint&) {
              const int id = UiIdForCommand(command);
              enabled = menu.FindItem(id) && menu.IsEnabled(id);
              return enabled ? id : -1;
          }))
    {
    }
    ~MenuAnswer() { SetPopupTracker(m_previous); }
    bool enabled = false;

private:
    PopupTracker m_previous;
};

CString ControlText(wxWindow& page, int id)
{
    wxWindow* w = page.FindWindow(id);
    if (!w)
        return "<none>";
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
        return FromWx(edit->GetValue());
    return FromWx(w->GetLabel());
}

void Press(wxWindow& window, int id)
{
    wxWindow* control = window.FindWindow(id);
    ASSERT_TRUE(control) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(e);
}

void Spin(CTrkStylePage& page, bool up)
{
    auto* spin = page.GetDlgItemAs<wxSpinButton>(IDC_TRKSTYLE_WEIGHTSPIN);
    ASSERT_TRUE(spin);
    wxSpinEvent e(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, IDC_TRKSTYLE_WEIGHTSPIN);
    e.SetEventObject(spin);
    spin->GetEventHandler()->ProcessEvent(e);
    // The page takes the step once the arrow's own handling is over.
    wxTheApp->ProcessPendingEvents();
}

// "V" and the menu's command.
bool RunOption(CTrkStyleSheetEx& sheet, int command)
{
    MenuAnswer answer(command);
    Press(*sheet.GetActivePage(), IDC_TRKSTYLE_OPTIONS);
    return answer.enabled;
}

class RoadStylesTest : public doctest::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        doc = OpenActive("roads");
        ASSERT_TRUE(doc);
        RoadStyleMgr& styles = Styles();
        for (int i = 0; i < 3; ++i) {
            RoadStyle s;
            s.trkcol = RGB(10 * i, 20, 30);
            styles.AddStyle(s);
        }
        ASSERT_EQ(styles.GetCount(), 4);
        ASSERT_EQ(styles.GetStyles().back().id, 4);
    }

    RoadStyleMgr& Styles() { return doc->GetLayout().GetTracks().GetRoadStyles(); }
    Track& LayoutTrack(int index)
    {
        return *AsTrack(doc->GetLayout().GetTracks().GetTrackList().GetAt(index));
    }

    // The application's command runs the sheet; the driver acts in it
    // while it runs modally and ends it with OK or Cancel.
    void RunSheet(const std::function<void(CTrkStyleSheetEx&)>& driver)
    {
        ScriptedDialogs dialogs;
        bool ran = false;
        dialogs.Answer([&](wxDialog& dialog) {
            auto* sheet = dynamic_cast<CTrkStyleSheetEx*>(&dialog);
            ASSERT_TRUE(sheet);
            ran = true;
            driver(*sheet);
        });
        doctest::FrameCommand(ID_ROAD_STYLES);
        ASSERT_TRUE(ran);
        ASSERT_EQ(dialogs.Shown().size(), 1u);
        EXPECT_EQ(dialogs.Shown()[0].title, "Layout Road Styles");
        EXPECT_FALSE(dialogs.Shown()[0].timedOut);
    }

    CKZMDoc* doc = nullptr;
};

TEST_F(RoadStylesTest, CreateNewStyleAddsTheNextNumberAndOkPushesOneUndoStep)
{
    const int tasksBefore = doc->GetTaskMgr().GetCount();
    RunSheet([](CTrkStyleSheetEx& sheet) {
        sheet.SetActivePage(kLinePage);
        CPropertyPage& page = *sheet.GetActivePage();
        EXPECT_EQ(ControlText(page, IDC_TRKSTYLE_COUNTER), "1 of 4");
        EXPECT_FALSE(page.FindWindow(IDC_TRKSTYLE_NAME)->IsEnabled()) << "the first style keeps its name";
        EXPECT_TRUE(RunOption(sheet, ID_ROADSTYLE_CREATE));
        EXPECT_EQ(ControlText(page, IDC_TRKSTYLE_COUNTER), "5 of 5");
        EXPECT_EQ(ControlText(page, IDC_TRKSTYLE_NAME), "Style 5");
        EXPECT_EQ(ControlText(page, IDC_TRKSTYLE_NUMBER), "5");
        EXPECT_TRUE(page.FindWindow(IDC_TRKSTYLE_PREV)->IsEnabled());
        EXPECT_FALSE(page.FindWindow(IDC_TRKSTYLE_NEXT)->IsEnabled());
        Press(sheet, IDOK);
    });
    ASSERT_EQ(Styles().GetCount(), 5);
    EXPECT_EQ(Styles().GetStyles()[4].name, "Style 5");
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), tasksBefore + 1);
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), "Road Style Change");
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(Styles().GetCount(), 4);
}

// The same through the window system: the mouse presses "V", "<", ">" and OK.
TEST_F(RoadStylesTest, TheMouseCreatesAStyleAndWalksTheList)
{
    RunSheet([](CTrkStyleSheetEx& sheet) {
        sheet.Raise();
        uitest::Settle(200);
        CPropertyPage& page = *sheet.GetActivePage();
        wxUIActionSimulator sim;
        auto click = [&](wxWindow& window, int id) {
            wxWindow* control = window.FindWindow(id);
            ASSERT_TRUE(control) << id;
            ASSERT_TRUE(uitest::WaitUntilPlaced(*control));
            sim.MouseMove(control->GetScreenRect().GetPosition() + wxPoint(6, 6));
            uitest::Settle(100);
            sim.MouseClick();
            uitest::Settle(200);
        };
        {
            MenuAnswer answer(ID_ROADSTYLE_CREATE);
            click(page, IDC_TRKSTYLE_OPTIONS);
            EXPECT_TRUE(answer.enabled);
        }
        EXPECT_EQ(ControlText(page, IDC_TRKSTYLE_COUNTER), "5 of 5");
        click(page, IDC_TRKSTYLE_PREV);
        EXPECT_EQ(ControlText(page, IDC_TRKSTYLE_COUNTER), "4 of 5");
        click(page, IDC_TRKSTYLE_NEXT);
        EXPECT_EQ(ControlText(page, IDC_TRKSTYLE_NAME), "Style 5");
        click(sheet, IDOK);
    });
    EXPECT_EQ(Styles().GetCount(), 5);
}

// A user's steps: a new style, the weight's "+" pressed three times with
// the mouse, then OK. Each press steps the weight once, OK closes the sheet,
// and the sheet opens again where it stood, over its parent.
TEST_F(RoadStylesTest, TheMouseStepsANewStylesWeightAndTheSheetReopensInPlace)
{
    const_cast<RoadStyle&>(Styles().GetStyles().front()).trkwid = 4;
    wxRect parent, first, second;
    std::vector<CString> shown;
    bool closed = false;
    RunSheet([&](CTrkStyleSheetEx& sheet) {
        sheet.SetActivePage(kLinePage);
        auto& page = dynamic_cast<CTrkStylePage&>(*sheet.GetActivePage());
        ASSERT_TRUE(uitest::WaitUntilPlaced(sheet));
        first = sheet.GetScreenRect();
        parent = sheet.GetParent()->GetScreenRect();
        const std::vector<std::string> faults = uitest::ReadabilityFaults(sheet);
        EXPECT_THAT(faults, testing::IsEmpty()) << uitest::JoinFaults(faults);

        EXPECT_TRUE(RunOption(sheet, ID_ROADSTYLE_CREATE));
        auto* spin = page.GetDlgItemAs<wxSpinButton>(IDC_TRKSTYLE_WEIGHTSPIN);
        ASSERT_TRUE(spin);
        ASSERT_TRUE(uitest::WaitUntilPlaced(*spin));
        const wxRect r = spin->GetScreenRect();
        // The toolkit draws the pair side by side ("-" then "+") or stacked ("+" on top).
        const wxPoint plus = r.width > r.height ? wxPoint(r.x + r.width * 3 / 4, r.y + r.height / 2)
                                                : wxPoint(r.x + r.width / 2, r.y + r.height / 4);
        wxUIActionSimulator sim;
        for (const char* weight : {"5", "6", "7"}) {
            sim.MouseMove(plus);
            uitest::Settle(50);
            sim.MouseClick();
            uitest::SettleUntil([&] { return ControlText(page, IDC_TRKSTYLE_WEIGHT) == weight; });
            shown.push_back(ControlText(page, IDC_TRKSTYLE_WEIGHT));
        }
        wxWindow* ok = sheet.FindWindow(IDOK);
        ASSERT_TRUE(ok && uitest::WaitUntilPlaced(*ok));
        sim.MouseMove(ok->GetScreenRect().GetPosition() + wxPoint(10, 6));
        uitest::Settle(50);
        sim.MouseClick();
        closed = uitest::SettleUntil([&] { return !sheet.IsModal(); });
    });
    EXPECT_EQ(shown, (std::vector<CString>{"5", "6", "7"}));
    EXPECT_TRUE(closed) << "OK closes the sheet";
    ASSERT_EQ(Styles().GetCount(), 5);
    EXPECT_EQ(Styles().GetStyles().back().trkwid, 7);

    RunSheet([&](CTrkStyleSheetEx& sheet) {
        ASSERT_TRUE(uitest::WaitUntilPlaced(sheet));
        second = sheet.GetScreenRect();
        Press(sheet, IDCANCEL);
    });
    EXPECT_TRUE(parent.Contains(first.GetPosition())) << "the sheet opens over its parent";
    EXPECT_EQ(second, first) << "and again where it stood";
}

TEST_F(RoadStylesTest, NothingChangedOrCancelledPushesNothing)
{
    const int tasksBefore = doc->GetTaskMgr().GetCount();
    RunSheet([](CTrkStyleSheetEx& sheet) { Press(sheet, IDOK); });
    RunSheet([](CTrkStyleSheetEx& sheet) {
        RunOption(sheet, ID_ROADSTYLE_CREATE);
        Press(sheet, IDCANCEL);
    });
    EXPECT_EQ(Styles().GetCount(), 4);
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), tasksBefore);
}

TEST_F(RoadStylesTest, DeletingAStyleReportsItsTracksWhichKeepStyleZeroAfterCancel)
{
    struct Case {
        int tracksUsing;
        const char* report;
    };
    for (const Case& c : {Case{2, "Style 3 was deleted and removed from 2 tracks."},
                          Case{1, "Style 3 was deleted and removed from 1 track."}}) {
        SCOPED_TRACE(c.tracksUsing);
        LayoutTrack(0).SetRoadStyle(3);
        LayoutTrack(1).SetRoadStyle(c.tracksUsing == 2 ? 3 : 2);
        boxes.Clear();
        boxes.Answer(IDYES);
        RunSheet([](CTrkStyleSheetEx& sheet) {
            CPropertyPage& page = *sheet.GetActivePage();
            EXPECT_FALSE(RunOption(sheet, ID_ROADSTYLE_DELETE)) << "the first style is never deleted";
            Press(page, IDC_TRKSTYLE_NEXT);
            Press(page, IDC_TRKSTYLE_NEXT);
            EXPECT_EQ(ControlText(page, IDC_TRKSTYLE_NUMBER), "3");
            EXPECT_TRUE(RunOption(sheet, ID_ROADSTYLE_DELETE));
            EXPECT_EQ(ControlText(page, IDC_TRKSTYLE_COUNTER), "2 of 3") << "the one before is shown";
            EXPECT_EQ(ControlText(page, IDC_TRKSTYLE_NUMBER), "2");
            Press(sheet, IDCANCEL);
        });
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_NE(boxes.Shown()[0].text.Find("removes it from any associated tracks"), -1);
        EXPECT_EQ(boxes.Shown()[1].text, c.report);
        EXPECT_EQ(Styles().GetCount(), 4) << "Cancel keeps the style in the list";
        EXPECT_EQ(LayoutTrack(0).GetRoadStyleNumber(), 0);
        EXPECT_EQ(LayoutTrack(1).GetRoadStyleNumber(), c.tracksUsing == 2 ? 0 : 2);
    }
}

TEST_F(RoadStylesTest, DeleteAnsweredNoChangesNothing)
{
    LayoutTrack(0).SetRoadStyle(2);
    boxes.Answer(IDNO);
    RunSheet([](CTrkStyleSheetEx& sheet) {
        Press(*sheet.GetActivePage(), IDC_TRKSTYLE_NEXT);
        RunOption(sheet, ID_ROADSTYLE_DELETE);
        EXPECT_EQ(ControlText(*sheet.GetActivePage(), IDC_TRKSTYLE_COUNTER), "2 of 4");
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Styles().GetCount(), 4);
    EXPECT_EQ(LayoutTrack(0).GetRoadStyleNumber(), 2);
}

TEST_F(RoadStylesTest, SelectByTheDefaultStyleSelectsTracksOfStyleZero)
{
    LayoutTrack(0).SetRoadStyle(0);
    LayoutTrack(1).SetRoadStyle(2);
    RunSheet([](CTrkStyleSheetEx& sheet) {
        EXPECT_TRUE(RunOption(sheet, ID_ROADSTYLE_SELECT));
        Press(sheet, IDCANCEL);
    });
    EXPECT_TRUE(LayoutTrack(0).IsSelected());
    EXPECT_FALSE(LayoutTrack(1).IsSelected());
    EXPECT_EQ(boxes.LastText(), "Selected 1 track matching this style.");

    LayoutTrack(1).SetRoadStyle(0);
    RunSheet([](CTrkStyleSheetEx& sheet) {
        RunOption(sheet, ID_ROADSTYLE_SELECT);
        Press(*sheet.GetActivePage(), IDC_TRKSTYLE_NEXT);
        Press(*sheet.GetActivePage(), IDC_TRKSTYLE_NEXT);
        Press(*sheet.GetActivePage(), IDC_TRKSTYLE_NEXT);
        RunOption(sheet, ID_ROADSTYLE_SELECT);
        Press(sheet, IDCANCEL);
    });
    ASSERT_GE(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[boxes.Shown().size() - 2].text, "Selected 2 tracks matching this style.");
    EXPECT_EQ(boxes.LastText(), "No tracks found matching this style.");
}

TEST_F(RoadStylesTest, ANewDefaultReachesTheSettingsOnlyAtOkAndOnlyWhenItDiffers)
{
    ScopedSetting color{SettingNo::TrackColor, "255"};
    const RoadStyle stored;
    ASSERT_NE(Styles().GetStyles()[2].trkcol, stored.trkcol);
    auto makeSecondDefault = [](CTrkStyleSheetEx& sheet) {
        Press(*sheet.GetActivePage(), IDC_TRKSTYLE_NEXT);
        Press(*sheet.GetActivePage(), IDC_TRKSTYLE_NEXT);
        RunOption(sheet, ID_ROADSTYLE_DEFAULT);
    };
    boxes.Answer(IDYES);
    RunSheet([&](CTrkStyleSheetEx& sheet) {
        makeSecondDefault(sheet);
        EXPECT_EQ(GetSettings().GetColor(SettingNo::TrackColor), 255u) << "not before OK";
        Press(sheet, IDCANCEL);
    });
    EXPECT_EQ(GetSettings().GetColor(SettingNo::TrackColor), 255u);

    boxes.Clear();
    boxes.Answer(IDYES);
    RunSheet([&](CTrkStyleSheetEx& sheet) {
        makeSecondDefault(sheet);
        Press(sheet, IDOK);
    });
    EXPECT_EQ(GetSettings().GetColor(SettingNo::TrackColor), Styles().GetStyles()[2].trkcol);
    EXPECT_EQ(boxes.LastText(), "Global road style settings are updated.");

    // The same style again is no change: no message.
    boxes.Clear();
    boxes.Answer(IDYES);
    RunSheet([&](CTrkStyleSheetEx& sheet) {
        makeSecondDefault(sheet);
        Press(sheet, IDOK);
    });
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find("global registry settings"), -1);
}

TEST_F(RoadStylesTest, PasteKeepsTheNumberAndFactoryDefaultKeepsNumberAndDefaultName)
{
    const RoadStyle copied = Styles().GetStyle(2);
    RunSheet([](CTrkStyleSheetEx& sheet) {
        CPropertyPage& page = *sheet.GetActivePage();
        EXPECT_FALSE(RunOption(sheet, ID_ROADSTYLE_PASTE)) << "nothing copied yet";
        Press(page, IDC_TRKSTYLE_NEXT);
        RunOption(sheet, ID_ROADSTYLE_COPY);
        Press(page, IDC_TRKSTYLE_NEXT);
        EXPECT_TRUE(RunOption(sheet, ID_ROADSTYLE_PASTE));
        EXPECT_EQ(ControlText(page, IDC_TRKSTYLE_NUMBER), "3");
        Press(page, IDC_TRKSTYLE_PREV);
        RunOption(sheet, ID_ROADSTYLE_FACTORY);
        Press(page, IDC_TRKSTYLE_PREV);
        RunOption(sheet, ID_ROADSTYLE_FACTORY);
        Press(sheet, IDOK);
    });
    const RoadStyle& pasted = Styles().GetStyles()[2];
    EXPECT_EQ(pasted.id, 3);
    EXPECT_TRUE(pasted.Equals(copied, true));
    RoadStyle factory(true);
    factory.SetFactoryDefaults();
    const RoadStyle& second = Styles().GetStyles()[1];
    EXPECT_EQ(second.id, 2);
    EXPECT_TRUE(second.Equals(factory, false)) << "named \"Factory Default\"";
    EXPECT_EQ(Styles().GetStyles()[0].id, 1);
    EXPECT_EQ(Styles().GetStyles()[0].name, "Default");
}

TEST_F(RoadStylesTest, WeightUpDownStaysWithinOneAndEight)
{
    Styles().GetStyle(2).trkwid = 8;
    Styles().GetStyle(3).trkwid = 1;
    Styles().GetStyle(4).trkwid = 3;
    RunSheet([](CTrkStyleSheetEx& sheet) {
        sheet.SetActivePage(kLinePage);
        auto& page = dynamic_cast<CTrkStylePage&>(*sheet.GetActivePage());
        struct Step {
            bool up;
            const char* shown;
        };
        for (const Step& s : {Step{true, "8"}, Step{false, "1"}, Step{true, "4"}}) {
            Press(page, IDC_TRKSTYLE_NEXT);
            Spin(page, s.up);
            EXPECT_EQ(ControlText(page, IDC_TRKSTYLE_WEIGHT), s.shown);
        }
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Styles().GetStyle(2).trkwid, 8);
    EXPECT_EQ(Styles().GetStyle(3).trkwid, 1);
    EXPECT_EQ(Styles().GetStyle(4).trkwid, 4);
}

TEST_F(RoadStylesTest, ATypedWeightLeftWithTabReachesTheStyleOnBothPages)
{
    RunSheet([](CTrkStyleSheetEx& sheet) {
        for (int pageIndex : {kLinePage, 3}) {
            sheet.SetActivePage(pageIndex);
            CPropertyPage& page = *sheet.GetActivePage();
            auto* edit = dynamic_cast<wxTextCtrl*>(page.FindWindow(IDC_TRKSTYLE_WEIGHT));
            ASSERT_TRUE(edit);
            edit->SetValue("12");
            wxFocusEvent left(wxEVT_KILL_FOCUS, IDC_TRKSTYLE_WEIGHT);
            left.SetEventObject(edit);
            edit->GetEventHandler()->ProcessEvent(left);
        }
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Styles().GetStyles()[0].trkwid, 12) << "a typed weight is not held to 8";
    EXPECT_EQ(Styles().GetStyles()[0].railwid, 12);
}

TEST_F(RoadStylesTest, TheRoadbedRadiosStoreSolidOrBitmapKind)
{
    struct Case {
        int startKind;
        int radio;
        int stored;
    };
    for (const Case& c : {Case{1, IDC_TRKSTYLE_BITMAP, 3}, Case{3, IDC_TRKSTYLE_SOLID, 1}}) {
        SCOPED_TRACE(c.stored);
        Styles().GetStyle(2).roadbed.kind = c.startKind;
        RunSheet([&](CTrkStyleSheetEx& sheet) {
            sheet.SetActivePage(kRoadbedPage);
            Press(*sheet.GetActivePage(), IDC_TRKSTYLE_NEXT);
            propstest::PickRadio(*sheet.GetActivePage(), c.radio);
            Press(sheet, IDOK);
        });
        EXPECT_EQ(Styles().GetStyle(2).roadbed.kind, c.stored);
    }
}

TEST_F(RoadStylesTest, AFirstStyleShowingNothingIsShownWhileOpenAndStoredOff)
{
    RoadStyle& first = const_cast<RoadStyle&>(Styles().GetStyles().front());
    first.showra = first.showt = first.showrb = 0;
    first.trkwid = 2;
    RunSheet([](CTrkStyleSheetEx& sheet) {
        sheet.SetActivePage(kRoadbedPage);
        EXPECT_EQ(sheet.GetActivePage()->IsDlgButtonChecked(IDC_TRKSTYLE_SHOW), 1);
        sheet.SetActivePage(kLinePage);
        Spin(dynamic_cast<CTrkStylePage&>(*sheet.GetActivePage()), true);
        Press(sheet, IDOK);
    });
    const RoadStyle& after = Styles().GetStyles().front();
    EXPECT_EQ(after.trkwid, 3);
    EXPECT_EQ(after.showra + after.showt + after.showrb, 0);
}

TEST_F(RoadStylesTest, APresetIndexOpensThereAndOkHandsBackTheIndexLeftOn)
{
    for (const int end : {IDOK, IDCANCEL}) {
        CTrkStyleSheetEx sheet(&doctest::Frame(), nullptr);
        sheet.SetCurrentIndex(2);
        ASSERT_TRUE(sheet.CreateModal(&doctest::Frame()));
        ScriptedDialogs dialogs;
        dialogs.Answer([end](wxDialog& dialog) {
            auto& styles = dynamic_cast<CTrkStyleSheetEx&>(dialog);
            EXPECT_EQ(ControlText(*styles.GetActivePage(), IDC_TRKSTYLE_COUNTER), "3 of 4");
            Press(*styles.GetActivePage(), IDC_TRKSTYLE_NEXT);
            Press(styles, end);
        });
        EXPECT_EQ(RunModal(sheet), end);
        EXPECT_EQ(sheet.GetCurrentIndex(), 3);
    }
}

// The shipped sample: the preview draws its first style, and a new style
// made and kept is undone in one step.
TEST_F(RoadStylesTest, OnTheSampleANewStyleIsKeptAndUndone)
{
    const std::filesystem::path p = dir.Path() / "Sample.kzm";
    std::filesystem::copy_file(std::filesystem::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
    doc = Open(p);
    ASSERT_TRUE(doc);
    doc->GetFirstView()->Activate(true);
    doctest::Pump();
    const int count = Styles().GetCount();
    RunSheet([](CTrkStyleSheetEx& sheet) {
        sheet.SetActivePage(kLinePage);
        wxWindow* preview = sheet.GetActivePage()->FindWindow(IDC_TRKSTYLE_PREVIEW);
        ASSERT_TRUE(preview);
        const wxImage shot = uitest::Shot(*preview);
        ASSERT_TRUE(shot.IsOk());
        // Button face above and below the track, the track's colours along
        // the middle.
        const int mid = shot.GetHeight() / 2;
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        int drawn = 0;
        for (int x = 12; x < shot.GetWidth() - 12; ++x)
            drawn += shot.GetRed(x, mid) != face.Red() || shot.GetGreen(x, mid) != face.Green() ||
                     shot.GetBlue(x, mid) != face.Blue();
        EXPECT_GT(drawn, (shot.GetWidth() - 24) * 9 / 10) << "the track spans the preview";
        EXPECT_EQ(shot.GetRed(shot.GetWidth() / 2, 6), face.Red());
        RunOption(sheet, ID_ROADSTYLE_CREATE);
        Press(sheet, IDOK);
    });
    EXPECT_EQ(Styles().GetCount(), count + 1);
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), "Road Style Change");
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(Styles().GetCount(), count);
}

TEST(RoadStyleSample, APreviewTwiceAsWideAsHighDrawsEightHundredUnits)
{
    Layout layout;
    Track* track = MakeSampleTrack(layout.GetTracks());
    ASSERT_TRUE(track);
    EXPECT_EQ(track->GetEndPoint(1), CPoint(500, 0));
    FitSampleTrack(*track, CRect(8, 4, 208, 104));
    EXPECT_EQ(track->GetEndPoint(0), CPoint(0, 0));
    EXPECT_EQ(track->GetEndPoint(1), CPoint(800, 0));
}

TEST(RoadStyleBitmapNames, InsideTheSceneryFolderShowsRelative)
{
    const CString scenery = AddTrailingBackslash(GetSceneryFolder());
    struct Case {
        CString path;
        CString shown;
        CString full;
    };
    for (const Case& c : {Case{scenery + "Roadbed/gravel.jpg", "Roadbed/gravel.jpg", scenery + "Roadbed/gravel.jpg"},
                          Case{"Roadbed\\gravel.jpg", "Roadbed\\gravel.jpg", scenery + "Roadbed/gravel.jpg"},
                          Case{"/elsewhere/ballast.png", "/elsewhere/ballast.png", "/elsewhere/ballast.png"},
                          Case{"", "", ""}}) {
        SCOPED_TRACE(c.path.c_str());
        EXPECT_EQ(RoadBitmapToShownName(c.path), c.shown);
        EXPECT_EQ(RoadBitmapToFullPath(c.shown), c.full);
    }
}

// The Advanced page of "Layout Properties" opens the sheet and, after OK,
// holds its styles.
class AdvancedRoadStylesTest : public propstest::PropsSheetTest {};

TEST_F(AdvancedRoadStylesTest, RoadStylesButtonOpensTheSheetAndTakesItsStyles)
{
    CPropsSheet* sheet = Open(4);
    ASSERT_TRUE(sheet);
    CAdvLayoutPropsPage& page = sheet->GetAdvancedPage();
    wxWindow* button = page.FindWindow(IDC_ADVPAGE_ROADSTYLES);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->IsEnabled());
    const int before = page.roadStyles.GetCount();
    ScriptedDialogs dialogs;
    dialogs.Answer([](wxDialog& dialog) {
        auto& styles = dynamic_cast<CTrkStyleSheetEx&>(dialog);
        RunOption(styles, ID_ROADSTYLE_CREATE);
        Press(styles, IDOK);
    });
    Click(page, IDC_ADVPAGE_ROADSTYLES);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(page.roadStyles.GetCount(), before + 1);
    EXPECT_TRUE(sheet->IsEdited());
}

} // namespace roadstylestest
