// The "Preferences" sheet run from the application's and the view's
// commands over an open layout: the page it opens on, live apply, Cancel
// putting the catalogue back, "Defaults", and how page values are turned
// into settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "ControlEvents.h"
#include "app/KZMApp.h"
#include "doc/DocTestFixture.h"
#include "doc/KZMDoc.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ColorButton.h"
#include "kit/WxText.h"
#include "props/PrefsPages.h"
#include "props/PrefsSheet.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"
#include "view/PlateSys.h"
#include "view/ViewServices.h"

namespace prefssheettest {

using propstest::ChooseItem;
using propstest::TickBox;

constexpr int kPreferencesCommand = 32817;
constexpr int kViewPreferencesCommand = 33081;

// Records what the pages ask of the frame.
class RecordingPrefsServices : public PrefsServices {
public:
    // Installs itself and keeps the services it replaced; the destructor puts those back, so an
    // object of this class must outlive the sheet it listens to.
    RecordingPrefsServices() : m_previous(SetPrefsServices(this)) {}
    ~RecordingPrefsServices() override { SetPrefsServices(m_previous); }
    // Only the style number is kept, in the order of the calls, so a test can tell a preview from
    // the look put back after it.
    void ApplyLook(const PrefsLook& look) override { looks.push_back(look.style); }
    std::vector<int> looks;

private:
    PrefsServices* m_previous;
};

// Stands in for the view services during one test and notes the help topics asked for, in order.
class HelpTopics : public ViewServices {
public:
    HelpTopics() : m_previous(SetViewServices(this)) {}
    ~HelpTopics() override { SetViewServices(m_previous); }
    void ShowHelpTopic(int topic) override { topics.push_back(topic); }
    std::vector<int> topics;

private:
    ViewServices* m_previous;
};

class TrainRemovals : public ModelServices {
public:
    // The id is copied during the call, since the train itself may be gone by the time the test
    // looks at the list.
    void OnTrainRemoving(Train& train) override { removed.push_back(train.id); }
    std::vector<int> removed;
};

// Runs the sheet against an open document. The catalogue is shared by all tests, so its values are
// saved before each test and written back after it, and the remembered page is set to 0 at both
// ends.
class PrefsSheetTest : public doctest::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        for (const SettingEntry& e : GetSettings())
            m_saved.push_back(e.value);
        doc = OpenActive("prefs");
        ASSERT_TRUE(doc);
        SetPrefsLastPage(0);
    }
    void TearDown() override
    {
        Settings& s = GetSettings();
        for (int n = 0; n < s.size(); ++n)
            s[n].value = m_saved[static_cast<size_t>(n)];
        SetPrefsLastPage(0);
        DocTest::TearDown();
    }

    static CGPrefsSheet& Sheet(wxDialog& d)
    {
        auto* sheet = dynamic_cast<CGPrefsSheet*>(&d);
        // ASSERT can be used only in functions returning void, so this one that returns a
        // reference has to use EXPECT.
        EXPECT_TRUE(sheet) << "not the Preferences sheet";
        return *sheet;
    }
    // The sheet from the command, answered by `respond`.
    void RunSheet(int command, DialogResponder respond)
    {
        // The script must be in place before the command, because the sheet is answered while the
        // command is still running. On return the sheet is closed, so whatever a test wants from
        // the open sheet has to be copied out inside the responder.
        ScriptedDialogs script;
        script.Answer(std::move(respond));
        doctest::FrameCommand(command);
        ASSERT_EQ(script.Shown().size(), 1u) << "the sheet did not run";
        EXPECT_EQ(script.Shown()[0].title, "Preferences");
    }
    static CPropertyPage& ShowPage(CGPrefsSheet& sheet, int index)
    {
        sheet.SetActivePage(index);
        // Lets pending events run, so the caller gets the page after the change of page has been
        // handled.
        doctest::Pump();
        return *sheet.GetActivePage();
    }
    static void Type(wxWindow& page, int id, const char* text)
    {
        auto* edit = dynamic_cast<wxTextCtrl*>(page.FindWindow(id));
        ASSERT_TRUE(edit) << id;
        // SetValue sends a text event as typing does, unlike ChangeValue, and so sets off the
        // page's live apply.
        edit->SetValue(text);
    }
    static CString Text(wxWindow& page, int id)
    {
        wxWindow* w = page.FindWindow(id);
        // The label is tried first and the text value is used when it is empty; an unknown id
        // gives an empty string.
        return w ? FromWx(w->GetLabel().empty() ? dynamic_cast<wxTextCtrl*>(w)->GetValue() : w->GetLabel())
                 : CString();
    }
    static CString Value(int n) { return GetSettings()[n].value; }
    // Writes straight to the catalogue and tells no page, so tests call it before the sheet opens.
    static void Set(int n, const char* value) { GetSettings()[n].value = value; }

    CKZMDoc* doc = nullptr;

private:
    std::vector<CString> m_saved;
};

TEST_F(PrefsSheetTest, OpensOnTheLastOkPageAndTheViewOnTrack)
{
    // One opening of the sheet: the command, the page it must open on, the page to move to, and
    // the button that closes it.
    struct Step {
        int command;
        int expected;
        int moveTo; // -1 stays
        int close;
    };
    // The rows depend on their order, because the remembered page carries over from one to the
    // next. OK on page 4 makes both following openings start at 4, while the view's command opens
    // page 3 although 4 is still remembered.
    const Step steps[] = {
        {kPreferencesCommand, 0, 4, IDOK},     // first time: General; OK on Switches
        {kPreferencesCommand, 4, 2, IDCANCEL}, // Cancel keeps the page of the last OK
        {kPreferencesCommand, 4, -1, IDCANCEL},
        {kViewPreferencesCommand, 3, -1, IDCANCEL},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "command " << step.command << " expecting page " << step.expected);
        int opened = -1;
        CString defaults;
        RunSheet(step.command, [&](wxDialog& d) {
            CGPrefsSheet& sheet = Sheet(d);
            opened = sheet.GetActiveIndex();
            // The sheet uses the standard Apply button's id for its "Defaults" button.
            defaults = FromWx(d.FindWindow(ID_APPLY_NOW)->GetLabel());
            if (step.moveTo >= 0)
                ShowPage(sheet, step.moveTo);
            uitest::ClickButton(d, step.close);
        });
        EXPECT_EQ(opened, step.expected);
        EXPECT_EQ(defaults, "Defaults");
    }
}

// Ticking "Metric units" changes the units and the speed unit at once;
// Cancel brings both back.
TEST_F(PrefsSheetTest, MetricUnitsLiveThenCancel)
{
    Set(SettingNo::Units, "2");
    Set(SettingNo::MaxMPH, "100");
    Set(SettingNo::SpeedUnits, "0");
    Set(SettingNo::BarrelThruMode, "0");
    CString unitsWhileOpen, speedUnitWhileOpen, shownMax, barrelWhileOpen;
    RunSheet(kPreferencesCommand, [&](wxDialog& d) {
        CGPrefsSheet& sheet = Sheet(d);
        TickBox(ShowPage(sheet, 0), 1070, true);
        // Read while the sheet is open, since Cancel has already put the old values back when
        // RunSheet returns.
        unitsWhileOpen = Value(SettingNo::Units);
        speedUnitWhileOpen = Value(SettingNo::SpeedUnits);
        // Page 1 is shown after the tick, so its speed field must already be in the new unit.
        shownMax = Text(ShowPage(sheet, 1), 1068);
        // A live edit on another page stores the pages.
        TickBox(ShowPage(sheet, 4), 1074, true);
        barrelWhileOpen = Value(SettingNo::BarrelThruMode);
        uitest::ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(unitsWhileOpen, "3");
    EXPECT_EQ(speedUnitWhileOpen, "1");
    // 100 mph is 160.9 km/h, shown rounded as 161.
    EXPECT_EQ(shownMax, "161");
    EXPECT_EQ(barrelWhileOpen, "1");
    EXPECT_EQ(Value(SettingNo::Units), "2");
    EXPECT_EQ(Value(SettingNo::SpeedUnits), "0");
    EXPECT_EQ(Value(SettingNo::BarrelThruMode), "0");
    // The stored maximum ends as the same 100, not as the 161 that the field showed.
    EXPECT_EQ(Value(SettingNo::MaxMPH), "100");
}

// A live edit lays the layout's tiles out of date and leaves the drawing
// to the view's own paint, so that the sheet answers at once; once painted
// the view shows the picture it showed before.
TEST_F(PrefsSheetTest, LiveApplyLeavesTheDrawingToTheViewsPaint)
{
    // Starts switched off, so that the tick below is a real change.
    Set(SettingNo::BarrelThruMode, "0");
    CKZMView* view = doc->GetFirstView();
    ASSERT_TRUE(view && view->GetCanvas());
    wxWindow& canvas = *view->GetCanvas();
    ASSERT_TRUE(uitest::WaitUntilPlaced(canvas));
    const wxImage before = uitest::Shot(canvas);
    int drawnByApply = -1;
    RunSheet(kPreferencesCommand, [&](wxDialog& d) {
        CGPrefsSheet& sheet = Sheet(d);
        CPropertyPage& page = ShowPage(sheet, 4);
        TickBox(page, 1074, true);
        const CPlateSys* tiles = view->GetPlateSys();
        // Read right after the tick, before the view gets to paint. The test wants 0: tiles exist
        // and none was drawn. A view without tiles gives -1 and fails as well.
        drawnByApply = tiles ? tiles->stats.tilesRendered : -1;
        EXPECT_THAT(uitest::ReadabilityFaults(d), testing::IsEmpty());
        uitest::ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(drawnByApply, 0);
    // The paint comes later through the event loop. Tiles count as ready whether they were
    // rendered or adopted, and the tile object is fetched afresh on each poll instead of being
    // kept from before.
    ASSERT_TRUE(uitest::SettleUntil([&] {
        const CPlateSys* tiles = view->GetPlateSys();
        return tiles && tiles->stats.tilesRendered + tiles->stats.tilesAdopted > 0;
    }));
    const wxImage after = uitest::Shot(canvas);
    EXPECT_EQ(uitest::DifferingPixels(before, after), 0);
}

// The Track page's units list changes the unit at once and shows the
// lengths in it; a typed length is stored while the sheet is open.
TEST_F(PrefsSheetTest, TrackUnitsAndLengthsLive)
{
    Set(SettingNo::Units, "1");
    Set(SettingNo::SnapParallelDist, "200");
    CString unitsWhileOpen, shown, storedWhileOpen;
    RunSheet(kViewPreferencesCommand, [&](wxDialog& d) {
        CPropertyPage& page = *Sheet(d).GetActivePage();
        // The list position is the stored unit number here: item 4 gives "4".
        ChooseItem(page, 1030, 4);
        unitsWhileOpen = Value(SettingNo::Units);
        shown = Text(page, 1040);
        // An emptied field is no length yet: nothing asks while typing.
        Type(page, 1040, "");
        // The check stands between the two edits, so a question raised by the empty field cannot
        // be mistaken for one raised by 350.
        EXPECT_TRUE(boxes.Shown().empty());
        Type(page, 1040, "350");
        storedWhileOpen = Value(SettingNo::SnapParallelDist);
        uitest::ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(unitsWhileOpen, "4");
    // The length reads 200 in unit 4 just as it is stored, and 350 is stored as typed, so neither
    // way is the number scaled.
    EXPECT_EQ(shown, "200");
    EXPECT_EQ(storedWhileOpen, "350");
    EXPECT_EQ(Value(SettingNo::Units), "1");
    EXPECT_EQ(Value(SettingNo::SnapParallelDist), "200");
}

// What a page's control turns into in the catalogue at OK.
TEST_F(PrefsSheetTest, ValuesAsStored)
{
    // One edit and its outcome: settings written before the sheet opens, the page to show, what is
    // done on it, and the settings expected after OK.
    struct Case {
        const char* name;
        int page;
        std::vector<std::pair<int, const char*>> before;
        std::function<void(wxWindow&)> edit;
        std::vector<std::pair<int, const char*>> after;
    };
    // Speeds are stored in mph: 3 km/h is raised to 5, which is 3.1 mph and stored as 3, whereas 3
    // km/h unraised would be under 2. Seconds between throws are held to 1 to 600. Sound levels
    // are stored upside down as 10 minus the level: 10 gives 0 and 0 gives 10, while 15 is first
    // held to 10 and -3 to 0. The frog case changes nothing; it checks that an unlisted 4 selects
    // the first angle, which OK then stores as 1.
    const Case cases[] = {
        {"3 km/h is raised to 5 km/h", 1, {{SettingNo::SpeedUnits, "1"}, {SettingNo::MaxMPH, "100"}},
         [](wxWindow& p) { Type(p, 1068, "3"); }, {{SettingNo::MaxMPH, "3"}, {SettingNo::SpeedUnits, "1"}}},
        {"hide X off stores 0 seconds", 1, {{SettingNo::CarXDurationSecs, "5"}},
         [](wxWindow& p) { TickBox(p, 1054, false); }, {{SettingNo::CarXDurationSecs, "0"}}},
        {"random throw 0", 4, {}, [](wxWindow& p) { Type(p, 1037, "0"); }, {{SettingNo::SecsBetweenSwitches, "1"}}},
        {"random throw 700", 4, {}, [](wxWindow& p) { Type(p, 1037, "700"); },
         {{SettingNo::SecsBetweenSwitches, "600"}}},
        {"Thin highlights", 3, {{SettingNo::DoThickHilites, "1"}}, [](wxWindow& p) { ChooseItem(p, 1031, 0); },
         {{SettingNo::DoThickHilites, "0"}, {SettingNo::SelWidMultiplier, "1"}}},
        {"Thick highlights", 3, {{SettingNo::DoThickHilites, "0"}}, [](wxWindow& p) { ChooseItem(p, 1031, 2); },
         {{SettingNo::DoThickHilites, "1"}, {SettingNo::SelWidMultiplier, "4"}}},
        {"frog 4 is not listed", 3, {{SettingNo::SnapAngleOther, "4"}},
         [](wxWindow& p) { EXPECT_EQ(FromWx(dynamic_cast<wxChoice*>(p.FindWindow(1203))->GetStringSelection()),
                                     "#1 (45)"); },
         {{SettingNo::SnapAngleOther, "1"}}},
        {"sound level 10 and 0", 7, {}, [](wxWindow& p) { Type(p, 1215, "10"); Type(p, 1217, "0"); },
         {{SettingNo::VolumeChuff, "0"}, {SettingNo::VolumeHorn, "10"}}},
        // Typed levels past the spin's range are held to it.
        {"sound levels 15 and -3", 7, {}, [](wxWindow& p) { Type(p, 1215, "15"); Type(p, 1219, "-3"); },
         {{SettingNo::VolumeChuff, "0"}, {SettingNo::VolumeLayout, "10"}}},
        {"class names UK", 2, {{SettingNo::ForeignVersion, ""}}, [](wxWindow& p) { ChooseItem(p, 1401, 1); },
         {{SettingNo::ForeignVersion, "UK"}}},
        {"window colour as unsigned text", 4, {{SettingNo::JxnWndColor, "255"}},
         [](wxWindow& p) {
             // The colour goes through the clipboard, as a user's paste would. The event is sent
             // to the button's own handler and names the button as its source, which needs no
             // popup menu.
             CopyColorToClipboard(0xC0FFFF);
             wxWindow* button = p.FindWindow(1115);
             wxCommandEvent paste(wxEVT_MENU, ID_PASTE_COLOR);
             paste.SetEventObject(button);
             button->GetEventHandler()->ProcessEvent(paste);
         },
         {{SettingNo::JxnWndColor, "12648447"}}},
    };
    // The catalogue is not reset between cases, so each one sets the values its outcome depends
    // on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [n, v] : c.before)
            Set(n, v);
        // The settings must be written before this call, because the pages load their values from
        // the catalogue for the sheet.
        RunSheet(kPreferencesCommand, [&](wxDialog& d) {
            c.edit(ShowPage(Sheet(d), c.page));
            uitest::ClickButton(d, IDOK);
        });
        for (const auto& [n, v] : c.after)
            EXPECT_EQ(Value(n), CString(v)) << "setting " << n;
    }
}

TEST_F(PrefsSheetTest, SetColorWritesUnsignedDecimal)
{
    Settings s;
    // 0xC0FFFF is 12582912 + 65535 = 12648447; the text is plain decimal with neither sign nor
    // prefix.
    s.SetColor(SettingNo::JxnWndColor, 0xC0FFFF);
    EXPECT_EQ(s[SettingNo::JxnWndColor].value, "12648447");
    s.SetColor(SettingNo::JxnWndColor, 0xFF00FF);
    EXPECT_EQ(s[SettingNo::JxnWndColor].value, "16711935");
}

// "Defaults" asks; Yes reloads only the active page from the factory
// values and applies them at once; Cancel still brings everything back.
TEST_F(PrefsSheetTest, DefaultsResetsOnlyTheActivePage)
{
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        // Both settings start at 1. The first is on the page to be reset and has the factory value
        // 0, so a reset shows; the second is on another page and must not move.
        Set(SettingNo::RandomSwitch, "1");
        Set(SettingNo::MouseWheelZoom, "1");
        boxes.Clear();
        // Each round must see the question asked once, so the boxes recorded in the round before
        // and any remembered answer are dropped first.
        ClearRememberedMessageAnswers();
        boxes.Answer(answer);
        int randomShown = -1;
        CString randomWhileOpen, wheelWhileOpen;
        RunSheet(kPreferencesCommand, [&](wxDialog& d) {
            CGPrefsSheet& sheet = Sheet(d);
            CPropertyPage& page = ShowPage(sheet, 4);
            uitest::ClickButton(d, ID_APPLY_NOW);
            // On this page 1054 is the random switch box; on page 1 the same id is the box for
            // hiding the X.
            randomShown = page.IsDlgButtonChecked(1054);
            randomWhileOpen = Value(SettingNo::RandomSwitch);
            wheelWhileOpen = Value(SettingNo::MouseWheelZoom);
            uitest::ClickButton(d, IDCANCEL);
        });
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.LastText(), CString("Reset this page to factory default values?"));
        EXPECT_EQ(randomShown, answer == IDYES ? 0 : 1);
        EXPECT_EQ(randomWhileOpen, answer == IDYES ? "0" : "1");
        EXPECT_EQ(wheelWhileOpen, "1") << "another page keeps its value";
        EXPECT_EQ(Value(SettingNo::RandomSwitch), "1") << "Cancel puts it back";
    }
}

// A page never shown writes what it loaded, also where that is no default.
TEST_F(PrefsSheetTest, PagesNeverShownKeepTheirValues)
{
    Set(SettingNo::AllowViewDrag, "0");
    Set(SettingNo::VolumeHorn, "7");
    Set(SettingNo::SceneryGridSize, "250");
    RunSheet(kPreferencesCommand, [&](wxDialog& d) {
        CGPrefsSheet& sheet = Sheet(d);
        // The tick on page 4 makes the sheet store its pages, and OK stores them again. The three
        // settings above are on pages that were not opened, so a page writing blanks or factory
        // values would show up here.
        TickBox(ShowPage(sheet, 4), 1074, true);
        uitest::ClickButton(d, IDOK);
    });
    EXPECT_EQ(Value(SettingNo::AllowViewDrag), "0");
    EXPECT_EQ(Value(SettingNo::VolumeHorn), "7");
    EXPECT_EQ(Value(SettingNo::SceneryGridSize), "250");
    EXPECT_EQ(Value(SettingNo::BarrelThruMode), "1");
}

// The looks are named by what they look like; the stored style numbers
// stay those of the catalogue, and Cancel puts the former look back.
TEST_F(PrefsSheetTest, StylePageNamesAndNumbers)
{
    // Declared before the sheets run, so that it receives their looks until the last one has
    // closed.
    RecordingPrefsServices frame;
    Set(SettingNo::FrameStyle, "17");
    for (const int close : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(close == IDOK ? "OK" : "Cancel");
        // Looks are counted per round, so those of the OK round must not reach the Cancel round.
        frame.looks.clear();
        std::vector<CString> names;
        CString rounded;
        RunSheet(kPreferencesCommand, [&](wxDialog& d) {
            CPropertyPage& page = ShowPage(Sheet(d), 5);
            auto* list = dynamic_cast<wxChoice*>(page.FindWindow(1203));
            ASSERT_TRUE(list);
            for (unsigned i = 0; i < list->GetCount(); ++i)
                names.push_back(FromWx(list->GetString(i)));
            rounded = FromWx(page.FindWindow(1276)->GetLabel());
            // Both choices differ from the stored 17, so picking either is a change the frame
            // hears of.
            ChooseItem(page, 1203, close == IDOK ? 5 : 3);
            uitest::ClickButton(d, close);
        });
        ASSERT_EQ(names.size(), 18u);
        for (const CString& name : names)
            for (const char* vendor : {"Office", "Visual Studio", "Windows", "Carbon", "Scenic"})
                EXPECT_LT(name.Find(vendor), 0) << name.c_str();
        EXPECT_EQ(rounded, "Rounded style");
        if (close == IDOK) {
            EXPECT_EQ(Value(SettingNo::FrameStyle), "5");
            // A single entry: the choice applies the look at once, and OK does not apply it a
            // second time.
            EXPECT_EQ(frame.looks, std::vector<int>({5}));
            // OK has stored 5; the Cancel round needs 17 again as the look to return to.
            Set(SettingNo::FrameStyle, "17");
        } else {
            EXPECT_EQ(Value(SettingNo::FrameStyle), "17");
            EXPECT_EQ(frame.looks, std::vector<int>({3, 17})) << "the look before the sheet comes back";
        }
    }
}

TEST_F(PrefsSheetTest, HelpShowsThePageTopic)
{
    HelpTopics help;
    RunSheet(kPreferencesCommand, [&](wxDialog& d) {
        for (int page : {0, 3, 5, 7}) {
            ShowPage(Sheet(d), page);
            uitest::ClickButton(d, ID_SHEET_HELP);
        }
        uitest::ClickButton(d, IDCANCEL);
    });
    // Topics are not page numbers throughout: pages 0 and 3 match theirs, but page 5 asks for 45
    // and page 7 for 82.
    EXPECT_EQ(help.topics, std::vector<int>({0, 3, 45, 82}));
}

// Every window lets go of the trains before they are freed.
TEST_F(PrefsSheetTest, DeleteAllTrainsTellsFirst)
{
    Trains& trains = doc->GetLayout().GetTrains();
    for (int n = 0; n < 2; ++n) {
        // The layout's list gets the raw pointer and the test does not delete it; the trains go
        // when the page's button deletes them.
        auto* train = new Train(&trains);
        Car car;
        car.id = 20 + n;
        car.SetLength(700);
        train->AddCar(car);
        trains.AddTrain(train);
    }
    // Copied now, since the trains no longer exist when the ids are compared.
    std::vector<int> ids = {trains.GetTrainAt(0)->id, trains.GetTrainAt(1)->id};
    // Adding trains may have marked the document, so the flag is cleared and the last check speaks
    // for the deletion alone.
    doc->Modify(false);
    TrainRemovals removals;
    // Declared after the recorder and so destroyed before it, which ends the redirection while the
    // recorder still exists.
    ScopedModelServices scoped(removals);
    // Queued before the sheet opens, because the question comes up while the responder is
    // clicking.
    boxes.Answer(IDYES);
    bool enabled = false;
    RunSheet(kPreferencesCommand, [&](wxDialog& d) {
        CPropertyPage& page = ShowPage(Sheet(d), 2);
        enabled = page.FindWindow(1242)->IsEnabled();
        uitest::ClickButton(page, 1242);
        uitest::ClickButton(d, IDOK);
    });
    EXPECT_TRUE(enabled);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(),
              CString("This operation is not undoable.\n\nDo you really want to delete all 2 trains from the current "
                      "layout?"));
    // The lists are compared in order: one notice for each train, first train first.
    EXPECT_EQ(removals.removed, ids);
    EXPECT_EQ(trains.GetCount(), 0);
    EXPECT_TRUE(doc->IsModified());
}

} // namespace prefssheettest
