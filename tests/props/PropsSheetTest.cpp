// The "Layout Properties" sheet: its pages, one undo task per apply, and
// the checks before a car's size and label change.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>

#include "PropsSheetFixture.h"
#include "common/ScopedSetting.h"
#include "foundation/Settings.h"
#include "kit/PropertySheet.h"
#include "kit/ScriptFont.h"
#include "ops/LoadCombo.h"
#include "props/CarPropsPages.h"
#include "props/TrainPropsPage.h"
#include "panels/TrainBarCtrl.h"
#include "undo/TaskMgr.h"
#include "view/ViewServices.h"

#include <filesystem>

namespace propssheettest {

using propstest::PropsSheetTest;

constexpr int kLabel = 1104, kWidth = 1018, kLength = 1023;

TEST_F(PropsSheetTest, OpensOnTheAskedPageOncePerView)
{
    doctest::FrameCommand(32818);
    CPropsSheet* sheet = FindLayoutPropertiesSheet(doc);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->IsShown());
    EXPECT_EQ(sheet->GetCaption(), CString("Layout Properties"));
    EXPECT_EQ(sheet->GetActiveIndex(), 3);
    EXPECT_EQ(sheet->GetPageCount(), 5);
    doc->OpenCarProperties(LayoutCar(1));
    doctest::Pump();
    EXPECT_EQ(FindLayoutPropertiesSheet(doc), sheet);
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    EXPECT_EQ(sheet->GetCarPage().GetCar(true)->GetLabel(false), CString("AB 2"));
    doc->OpenTrainProperties(LayoutTrain());
    doctest::Pump();
    EXPECT_EQ(sheet->GetActiveIndex(), 2);

    // Closed on the Layout page, train properties open there again.
    sheet->SetActivePage(3);
    Click(*sheet, IDCANCEL);
    EXPECT_FALSE(FindLayoutPropertiesSheet(doc));
    doc->OpenTrainProperties(LayoutTrain());
    doctest::Pump();
    sheet = FindLayoutPropertiesSheet(doc);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetActiveIndex(), 3);
}

TEST_F(PropsSheetTest, ApplyIsOneUndoableChange)
{
    CPropsSheet* sheet = Open(0);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->FindWindow(ID_APPLY_NOW)->IsEnabled());
    Type(*sheet, kLabel, "XY 9");
    EXPECT_TRUE(sheet->IsEdited());
    EXPECT_TRUE(sheet->FindWindow(ID_APPLY_NOW)->IsEnabled());
    // The copy shows the edit; the layout's car waits for Apply.
    EXPECT_EQ(sheet->GetCarPage().GetCar(true)->GetLabel(false), CString("XY 9"));
    EXPECT_EQ(LayoutCar().GetLabel(false), CString("AB 1"));
    Click(*sheet, ID_APPLY_NOW);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(LayoutCar().GetLabel(false), CString("XY 9"));
    EXPECT_FALSE(sheet->IsEdited());
    EXPECT_EQ(FromWx(sheet->FindWindow(IDCANCEL)->GetLabel()), CString("Close"));
    EXPECT_EQ(doc->GetTaskMgr().GetUndoName(), CString("Properties Change"));
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_FALSE(doc->GetTaskMgr().CanUndo());
    EXPECT_EQ(LayoutCar().GetLabel(false), CString("AB 1"));
}

TEST_F(PropsSheetTest, CarEditsAreCheckedBeforeTheyApply)
{
    struct Case {
        const char* label;  // null: unchanged
        const char* width;  // null: unchanged
        int answer;         // to the question, when one is asked
        const char* shown;  // empty: no box
        bool applied;
    } cases[] = {
        {"ab 2", nullptr, IDNO,
         "Car ID 'AB 2' is already in use.\n\nAre you sure you want to make this change?", false},
        {"ab 3", nullptr, IDYES,
         "Car ID 'AB 3' is already in use.\n\nAre you sure you want to make this change?", true},
        // The car's own label in another case is no clash.
        {"Ab 1", nullptr, IDYES, "", true},
        {"", nullptr, IDYES,
         "Car ID may not be blank.  ID will be reset to default value.\n\nAre you sure you want to make this change?",
         true},
        // A bad size beats the label's question and offers OK only.
        {"ab 2", "0", IDYES, "Invalid car dimensions: 0 x 700.  Enter valid positive values.", false},
        {nullptr, "-300", IDYES, "Invalid car dimensions: -300 x 700.  Enter valid positive values.", false},
    };
    ScopedSetting units(SettingNo::Units, "4");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label ? c.label : "(label kept)");
        boxes.Clear();
        ClearRememberedMessageAnswers();
        LayoutCar().SetLabel("AB 1");
        CPropsSheet* sheet = Open(0);
        ASSERT_TRUE(sheet);
        sheet->Refresh(true);
        if (c.label)
            Type(*sheet, kLabel, c.label);
        if (c.width)
            Type(*sheet, kWidth, c.width);
        boxes.Answer(c.answer);
        EXPECT_EQ(sheet->ApplyNow(), c.applied);
        if (*c.shown) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, CString(c.shown));
            const unsigned buttons = boxes.Shown()[0].type & MB_TYPEMASK;
            EXPECT_EQ(buttons, CString(c.shown).Find("Invalid") == 0 ? MB_OK : MB_YESNO);
        } else {
            EXPECT_TRUE(boxes.Shown().empty());
        }
        // A refused edit stays in the sheet.
        EXPECT_EQ(sheet->IsEdited(), !c.applied);
        if (c.applied && c.label && *c.label)
            EXPECT_EQ(LayoutCar().GetLabel(false), CString(c.label));
        if (!c.applied)
            EXPECT_EQ(LayoutCar().GetLabel(false), CString("AB 1"));
        EXPECT_EQ(LayoutCar().GetWidth(), 175);
        sheet->Destroy();
        doctest::Pump();
    }
}

TEST_F(PropsSheetTest, ChoosingAUnitReshowsSizesWithoutChangingThem)
{
    ScopedSetting units(SettingNo::Units, "4");
    CPropsSheet* sheet = Open(0);
    ASSERT_TRUE(sheet);
    auto* width = dynamic_cast<wxTextCtrl*>(sheet->GetActivePage()->FindWindow(kWidth));
    auto* combo = dynamic_cast<wxChoice*>(sheet->GetActivePage()->FindWindow(1030));
    ASSERT_TRUE(width && combo);
    EXPECT_EQ(width->GetValue(), "175");
    EXPECT_EQ(combo->GetSelection(), 4);
    combo->SetSelection(2);
    wxCommandEvent e(wxEVT_CHOICE, 1030);
    e.SetEventObject(combo);
    e.SetInt(2);
    combo->GetEventHandler()->ProcessEvent(e);
    EXPECT_EQ(GetSettings()[SettingNo::Units].value, CString("2"));
    EXPECT_EQ(width->GetValue(), "12.7");
    // Untyped sizes are never read back, so the unit's rounding changes nothing.
    Type(*sheet, kLabel, "AB 7");
    EXPECT_TRUE(sheet->ApplyNow());
    EXPECT_EQ(LayoutCar().GetWidth(), 175);
    EXPECT_EQ(LayoutCar().GetLabel(false), CString("AB 7"));
}

TEST_F(PropsSheetTest, RefreshKeepsRefusedEditsPending)
{
    ScopedSetting units(SettingNo::Units, "4");
    CPropsSheet* sheet = Open(0);
    ASSERT_TRUE(sheet);
    Type(*sheet, kLength, "0");
    // The document's selection moves on: the size is refused, not applied.
    doc->GetLayout().GetTrains().SelectCar(&LayoutCar(2));
    sheet->Refresh(true);
    EXPECT_TRUE(sheet->IsEdited());
    EXPECT_EQ(LayoutCar().GetLength(), 700);
    EXPECT_FALSE(doc->GetTaskMgr().CanUndo());
    // A good edit is applied to the car it was made on, then the sheet follows.
    boxes.Clear();
    Type(*sheet, kLength, "900");
    sheet->Refresh(true);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(LayoutCar().GetLength(), 900);
    EXPECT_EQ(LayoutCar(2).GetLength(), 700);
    EXPECT_EQ(sheet->GetCarPage().GetCar(true)->id, LayoutCar(2).id);
    EXPECT_FALSE(sheet->IsEdited());
}

TEST_F(PropsSheetTest, PanelsLeaveAnEditedSheetAlone)
{
    CPropsSheet* sheet = Open(0);
    ASSERT_TRUE(sheet);
    Type(*sheet, kLabel, "QQ 1");
    doc->GetLayout().GetTrains().SelectCar(&LayoutCar(1));
    RefreshLayoutPropertiesSheet(doc, false);
    EXPECT_TRUE(sheet->IsEdited());
    EXPECT_EQ(sheet->GetCarPage().GetCar(true)->id, LayoutCar(0).id);
    EXPECT_TRUE(sheet->ApplyNow());
    EXPECT_EQ(LayoutCar(0).GetLabel(false), CString("QQ 1"));
    EXPECT_EQ(LayoutCar(1).GetLabel(false), CString("AB 2"));
}

TEST_F(PropsSheetTest, ADeletedCarIsSkippedAtApply)
{
    CPropsSheet* sheet = Open(0);
    ASSERT_TRUE(sheet);
    Type(*sheet, kLabel, "GONE");
    const int shown = LayoutCar(0).id;
    LayoutTrain().GetCars().erase(LayoutTrain().GetCars().begin());
    EXPECT_TRUE(sheet->ApplyNow());
    EXPECT_FALSE(doc->GetLayout().GetTrains().FindCarById(shown));
    for (const Car& car : LayoutTrain().GetCars())
        EXPECT_NE(car.GetLabelOrDefault(), CString("GONE"));
}

TEST_F(PropsSheetTest, CarDataPageEditsTheCopy)
{
    CPropsSheet* sheet = Open(1);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->GetActiveIndex(), 1);
    auto* excluded = dynamic_cast<wxCheckBox*>(sheet->FindWindow(1161));
    ASSERT_TRUE(excluded);
    excluded->SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, 1161);
    click.SetEventObject(excluded);
    click.SetInt(1);
    excluded->GetEventHandler()->ProcessEvent(click);
    Type(*sheet, 1598, "a note");
    Type(*sheet, 1239, "xm");
    CCarPropsDetPage& data = sheet->GetCarDataPage();
    data.OnLoadPicked("Coal");
    Car* copy = sheet->GetCarPage().GetCar(true);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->flags & 0x40000, 0x40000);
    EXPECT_EQ(copy->GetLoadName(), CString("Coal"));
    EXPECT_EQ(copy->GetNote(), CString("a note"));
    EXPECT_TRUE(sheet->ApplyNow());
    EXPECT_TRUE(LayoutCar().IsExcludedFromOps());
    EXPECT_EQ(LayoutCar().GetNote(), CString("a note"));
    EXPECT_EQ(LayoutCar().GetLoadName(), CString("Coal"));
    EXPECT_EQ(LayoutCar().GetAarOverride(), CString("xm"));
}

// The car data page's load box is the load combo: its chooser's answer
// and "<none>" reach the car copy through the combo's notice.
TEST_F(PropsSheetTest, CarDataPageLoadBoxIsTheLoadCombo)
{
    ASSERT_TRUE(LayoutCar().IsLoadable());
    LayoutCar().SetLoad(false, "Coal");
    CPropsSheet* sheet = Open(1);
    ASSERT_TRUE(sheet);
    auto* loads = dynamic_cast<CLoadCombo*>(sheet->FindWindow(1203));
    ASSERT_TRUE(loads);
    EXPECT_TRUE(loads->IsEnabled());
    EXPECT_EQ(loads->GetValue(), "Coal");
    loads->SetLoadPicker([](const CString&, wxWindow*) { return CString("Lumber"); });
    const auto choose = [&](const char* entry) {
        const int at = loads->FindString(entry, true);
        ASSERT_NE(at, wxNOT_FOUND) << entry;
        loads->SetSelection(at);
        wxCommandEvent e(wxEVT_COMBOBOX, 1203);
        e.SetEventObject(loads);
        e.SetInt(at);
        loads->GetEventHandler()->ProcessEvent(e);
    };
    choose("Load Chooser...");
    Car* copy = sheet->GetCarPage().GetCar(true);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetLoadName(), CString("Lumber"));
    EXPECT_EQ(loads->GetValue(), "Lumber");
    choose("<none>");
    EXPECT_EQ(loads->GetValue(), "<none>");
    EXPECT_TRUE(loads->GetLoad().IsEmpty());
}

TEST_F(PropsSheetTest, HornChoicesArePreviewedUntilTheSheetCloses)
{
    propstest::RecordingPropsServices sounds;
    LayoutTrain().SetHornType(0);
    LayoutTrain().SetHornPath("");
    CPropsSheet* sheet = Open(2);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->GetActiveIndex(), 2);
    auto* horn = dynamic_cast<wxChoice*>(sheet->FindWindow(1047));
    ASSERT_TRUE(horn);
    ASSERT_EQ(horn->GetCount(), 5u);
    EXPECT_EQ(horn->GetString(1), "Horn");
    EXPECT_EQ(horn->GetString(4), "Other...");
    EXPECT_EQ(horn->GetSelection(), 0);
    auto choose = [&](int index) {
        horn->SetSelection(index);
        wxCommandEvent e(wxEVT_CHOICE, 1047);
        e.SetEventObject(horn);
        e.SetInt(index);
        horn->GetEventHandler()->ProcessEvent(e);
    };
    choose(1);
    CTrainPropsPage& page = sheet->GetTrainPage();
    EXPECT_EQ(page.GetHornKind(), 1);
    EXPECT_TRUE(page.GetHornFile().IsEmpty());
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].kind, 1);
    // "Other..." cancelled keeps the horn, and plays it again.
    choose(4);
    EXPECT_EQ(sounds.picks, 1);
    EXPECT_EQ(page.GetHornKind(), 1);
    EXPECT_EQ(horn->GetSelection(), 1);
    ASSERT_EQ(sounds.played.size(), 2u);
    EXPECT_EQ(sounds.played[1].kind, 1);
    // The running list ends with the download offer.
    auto* running = dynamic_cast<wxChoice*>(sheet->FindWindow(1048));
    ASSERT_TRUE(running);
    EXPECT_EQ(running->GetString(running->GetCount() - 1), "Download...");
    Type(*sheet, 1019, "Local 7");
    EXPECT_TRUE(sheet->ApplyNow());
    EXPECT_EQ(LayoutTrain().GetHornType(), 1);
    EXPECT_EQ(LayoutTrain().GetName(), CString("Local 7"));
    Click(*sheet, IDOK);
    ASSERT_EQ(sounds.played.size(), 3u);
    EXPECT_EQ(sounds.played[2].kind, -1);
}

TEST_F(PropsSheetTest, RunningSoundDownloadIsOffered)
{
    propstest::RecordingPropsServices sounds;
    sounds.web = {"Diesel2", "Steam3"};
    CPropsSheet* sheet = Open(2);
    ASSERT_TRUE(sheet);
    auto* running = dynamic_cast<wxChoice*>(sheet->FindWindow(1048));
    ASSERT_TRUE(running);
    const int last = static_cast<int>(running->GetCount()) - 1;
    running->SetSelection(last);
    boxes.Answer(IDYES);
    wxCommandEvent e(wxEVT_CHOICE, 1048);
    e.SetEventObject(running);
    e.SetInt(last);
    running->GetEventHandler()->ProcessEvent(e);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, CString("The following running sounds are available on the web:\n\n"
                                             "Diesel2\nSteam3\n\nDownload them all now?"));
    EXPECT_EQ(sounds.downloads, 1);
}

} // namespace propssheettest

namespace propssheettest {

// Counts the toolkit's failed checks instead of stopping on them.
int g_propsAsserts = 0;
void CountPropsAssert(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    ++g_propsAsserts;
}

TEST_F(PropsSheetTest, ALongTrainShowsInTheStrip)
{
    // Cars of a real type, so that the strip draws their pictures.
    namespace fs = std::filesystem;
    const fs::path p = dir.Path() / "Sample.kzm";
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
    CKZMDoc* sample = DocTest::Open(p);
    ASSERT_TRUE(sample);
    Trains& trains = sample->GetLayout().GetTrains();
    const Car model = *trains.GetTrainAt(0)->GetCar(0);
    auto* train = new Train(&trains);
    for (int i = 0; i < 200; ++i) {
        Car car = model;
        car.id = trains.NewCarId();
        trains.GetCarIds().Add(car.id);
        train->AddCar(car);
    }
    trains.AddTrain(train);
    trains.SelectTrain(train);
    g_propsAsserts = 0;
    wxAssertHandler_t previous = wxSetAssertHandler(CountPropsAssert);
    CPropsSheet* sheet = OpenLayoutPropertiesSheet(*sample, 2);
    doctest::Pump();
    wxSetAssertHandler(previous);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(g_propsAsserts, 0);
    ASSERT_TRUE(sheet->GetTrainPage().GetStrip());
    EXPECT_EQ(sheet->GetTrainPage().GetStrip()->GetCarCount(), 200);
    sheet->Destroy();
    doctest::Pump();
}

struct PropsHelpRecorder : ViewServices {
    void ShowHelpTopic(int topic) override { topics.push_back(topic); }
    std::vector<int> topics;
};

TEST_F(PropsSheetTest, HelpShowsThePageTopicAndCarTextsFollowTheScriptFont)
{
    CPropsSheet* sheet = Open(1);
    ASSERT_TRUE(sheet);
    PropsHelpRecorder recorder;
    ViewServices* previous = SetViewServices(&recorder);
    for (int page = 0; page < sheet->GetPageCount(); ++page) {
        sheet->SetActivePage(page);
        Click(*sheet, ID_SHEET_HELP);
    }
    SetViewServices(previous);
    EXPECT_EQ(recorder.topics, (std::vector<int>{5, 71, 6, 7, 52}));

    // The note, properties, destination, AAR and load fields take a new size.
    sheet->SetActivePage(1);
    ScopedSetting size(SettingNo::SCTextFontSize, "23");
    BroadcastScriptFontChange();
    for (const int id : {1598, 1239}) {
        wxWindow* field = sheet->FindWindow(id);
        ASSERT_TRUE(field) << id;
        EXPECT_EQ(field->GetFont().GetPixelSize().y, GetScriptFont().GetPixelSize().y) << id;
        EXPECT_EQ(field->GetFont().GetFamily(), wxFONTFAMILY_TELETYPE) << id;
    }
}

} // namespace propssheettest
