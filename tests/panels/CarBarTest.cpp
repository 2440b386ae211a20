// The car inventory bar in the started program: collections shown as
// trains of their car types, the recent list across a restart, the menu's
// collection names and their command ids, cars dragged out of the strip,
// and the pictures read again after the chooser's content changed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/listbox.h>
#include <wx/menu.h>

#include "Profile.h"
#include "common/ScopedSetting.h"
#include "content/ChooserPage.h"
#include "doc/DocTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/PopupTracking.h"
#include "kit/TextDrag.h"
#include "panels/CarBar.h"
#include "panels/CartypeNamesDlg.h"
#include "panels/TrainBarCtrl.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"
#include "trains/CartypeEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace carbartest {

using namespace doctest;

class CarBarTest : public DocTest {
protected:
    // The recent list lives in the profile across bars: every test starts
    // with none and leaves none behind.
    void SetUp() override
    {
        DocTest::SetUp();
        DeleteProfileEntry(CCarBar::kRecentSection, nullptr);
    }
    void TearDown() override
    {
        for (CCarBar* bar : bars)
            if (bar)
                bar->Destroy();
        bars.clear();
        DeleteProfileEntry(CCarBar::kRecentSection, nullptr);
        // Collections made for the test go again.
        for (const CString& name : added)
            if (CarCollectionEx* coll = GetCarMgr()->FindCollectionByName(name, false))
                GetCarMgr()->RemoveCollection(*coll);
        SetPopupTracker({});
        SetTextDragRunner({});
        DocTest::TearDown();
    }
    // A bar of its own beside the frame's, as the frame makes one.
    CCarBar* NewBar()
    {
        auto* bar = new CCarBar(&Frame(), wxID_ANY);
        bar->SetSize(0, 0, 600, 90);
        bar->LoadBarOptions();
        bars.push_back(bar);
        return bar;
    }
    void DestroyBar(CCarBar* bar)
    {
        bars.erase(std::find(bars.begin(), bars.end(), bar));
        bar->Destroy();
    }
    // An empty collection that the manager finds by name.
    void AddCollection(const char* name)
    {
        GetCarMgr()->AddCollection(CarCollectionEx(name, (dir.Path() / (std::string(name) + ".xml")).string()));
        added.push_back(name);
    }
    // The program's default collection, read; skips the test without one.
    CarCollectionEx* DefaultCollection()
    {
        CString name;
        CarCollectionEx* coll = GetCarCollection(name);
        if (!coll)
            coll = FindFirstDefaultsCollection();
        if (coll)
            coll->EnsureLoaded(nullptr);
        return coll && coll->GetCount() > 1 ? coll : nullptr;
    }
    // A copy of the shipped sample opened, its first train selected; null
    // when it does not open.
    Train* OpenSampleTrain()
    {
        const fs::path p = dir.Path() / "Sample.kzm";
        fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
        CKZMDoc* doc = Open(p);
        if (!doc)
            return nullptr;
        doc->SelectTrain(0);
        return doc->GetSelectedTrain();
    }
    static std::vector<CString> Names(const MRUStringList& list) { return list.Names(); }
    static CString Entry(int n)
    {
        CString key;
        key.Format("Item%d", n);
        return GetProfileString(CCarBar::kRecentSection, key.c_str());
    }

    ScopedSetting size{SettingNo::CarBarMRUListSize, "10"};
    // Defaults off: the menu holds only the recent names.
    ScopedSetting options{SettingNo::CarBarOptions, "1,1,0,16115144,1,0"};
    ScopedSetting remembered{SettingNo::CarBarRecentCollection, ""};
    ScopedSetting replace{SettingNo::CarReplaceAllowed, "0"};
    std::vector<CCarBar*> bars;
    std::vector<CString> added;
};

TEST_F(CarBarTest, TheRecentListComesBackInOrderAfterARestart)
{
    for (const char* name : {"A", "B", "C"})
        AddCollection(name);
    CCarBar* bar = NewBar();
    for (const char* name : {"A", "B", "C", "a"})
        bar->ShowCollection(name, true);
    // Showing A again leaves it where it was.
    EXPECT_EQ(Names(bar->GetRecentList()), (std::vector<CString>{"C", "B", "A"}));
    EXPECT_EQ(bar->GetCaptionText(), "a");
    DestroyBar(bar);
    EXPECT_EQ(Entry(1), "C");
    EXPECT_EQ(Entry(2), "B");
    EXPECT_EQ(Entry(3), "A");
    EXPECT_EQ(GetSettings()[SettingNo::CarBarRecentCollection].value, "a");

    // A name whose collection has gone is dropped at the start.
    WriteProfileString(CCarBar::kRecentSection, "Item4", "Gone");
    CCarBar* again = NewBar();
    EXPECT_EQ(Names(again->GetRecentList()), (std::vector<CString>{"C", "B", "A"}));
    // A smaller limit empties the entries beyond it at the end.
    ScopedSetting two(SettingNo::CarBarMRUListSize, "2");
    DestroyBar(again);
    EXPECT_EQ(Entry(1), "C");
    EXPECT_EQ(Entry(2), "B");
    EXPECT_EQ(Entry(3), "");
}

TEST_F(CarBarTest, ACollectionIsShownAsOneCarPerTypeInTheOneWorkingTrain)
{
    CarCollectionEx* coll = DefaultCollection();
    if (!coll)
        GTEST_SKIP() << "no default collection";
    AddCollection("Empty");
    CCarBar* bar = NewBar();
    for (int round = 0; round < 3; ++round) {
        bar->ShowCollection(coll->name, false);
        ASSERT_NE(bar->GetTrain(), nullptr);
        EXPECT_EQ(bar->GetTrain()->GetCarCount(), coll->GetCount());
        bar->ShowCollection("Empty", false);
        EXPECT_EQ(bar->GetTrain()->GetCarCount(), 0);
    }
    // One train is refilled, not a new one made for every showing.
    EXPECT_EQ(bar->GetWorkingTrainCount(), 1);
    EXPECT_EQ(bar->GetCaptionText(), "Empty");
    EXPECT_TRUE(bar->GetRecentList().IsEmpty());

    bar->ShowCollection(coll->name, false);
    const CString type = bar->GetTrain()->GetCar(1)->GetCarTypeName();
    bar->SelectCarByName(type);
    EXPECT_EQ(bar->GetSelectedTypeName(), type);
}

// A collection marked sorted keeps its file order, any other is put in car
// order; a defaults collection joins the recent list only while the menu
// does not list the defaults already.
TEST_F(CarBarTest, OrderAndRecentEntryFollowTheCollection)
{
    CarCollectionEx* coll = DefaultCollection();
    if (!coll)
        GTEST_SKIP() << "no default collection";
    ASSERT_TRUE(coll->IsDefaultsCollection());
    const bool wasSorted = coll->sorted;
    CCarBar* bar = NewBar();
    auto shownTypes = [bar] {
        std::vector<CString> types;
        for (const Car& car : bar->GetTrain()->GetCars())
            types.push_back(car.GetCarTypeName());
        return types;
    };
    std::vector<CString> fileOrder;
    for (const CartypeEx& type : coll->GetTypes())
        fileOrder.push_back(type.name);
    coll->sorted = true;
    bar->ShowCollection(coll->name, false);
    EXPECT_EQ(shownTypes(), fileOrder);
    coll->sorted = false;
    bar->ShowCollection(coll->name, false);
    Train expected = *bar->GetTrain();
    SortTrainCars(expected);
    std::vector<CString> carOrder;
    for (const Car& car : expected.GetCars())
        carOrder.push_back(car.GetCarTypeName());
    EXPECT_EQ(shownTypes(), carOrder);
    coll->sorted = wasSorted;

    for (int showDefaults : {1, 0}) {
        bar->GetStrip()->GetOptions().showDefaults = showDefaults;
        bar->ShowCollection(coll->name, true);
        EXPECT_EQ(bar->GetRecentList().GetCount(), showDefaults ? 0 : 1) << showDefaults;
    }
}

TEST_F(CarBarTest, MenuNamesNeverTakeTheFixedCommandIds)
{
    ScopedSetting many(SettingNo::CarBarMRUListSize, "30");
    CCarBar* bar = NewBar();
    std::vector<CString> names;
    for (int i = 1; i <= 25; ++i) {
        CString name;
        name.Format("Coll%02d", i);
        AddCollection(name.c_str());
        bar->ShowCollection(name, true);
        names.insert(names.begin(), name);
    }
    ASSERT_EQ(bar->GetMenuNames(), names);
    for (int i = 0; i < 25; ++i) {
        const int id = CCarBar::MenuIdForName(i);
        EXPECT_FALSE(id >= carbarcmd::ChooseByName && id <= ID_CAR_BAR_LAST) << i;
        EXPECT_NE(id, carbarcmd::AddCar) << i;
        EXPECT_EQ(CCarBar::NameIndexForMenuId(id), i) << i;
    }
    // The menu as shown: every item has its own id, and the twentieth name
    // shows its collection instead of opening the names window.
    bar->ShowCollection("Coll25", false);
    std::vector<int> ids;
    SetPopupTracker([&](wxMenu& menu, wxWindow&, const wxPoint&) {
        int chosen = -1;
        for (wxMenuItem* item : menu.GetMenuItems()) {
            if (item->IsSeparator())
                continue;
            ids.push_back(item->GetId());
            if (item->GetItemLabelText() == wxString::FromUTF8(names[19].c_str()))
                chosen = item->GetId();
        }
        return chosen;
    });
    bar->ShowBarMenu();
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(ids.size(), 25u + 5u);
    EXPECT_EQ(bar->GetCollectionName(), names[19]);
    EXPECT_FALSE(bar->IsNamesDlgOpen(false));
}

TEST_F(CarBarTest, CarsAreDraggedOutAsCarTypeTexts)
{
    CarCollectionEx* coll = DefaultCollection();
    if (!coll)
        GTEST_SKIP() << "no default collection";
    CCarBar* bar = NewBar();
    bar->ShowCollection(coll->name, false);
    Pump();
    CTrainBarCtrl* strip = bar->GetStrip();
    const CRect span = strip->GetCarSpan(0);
    const wxPoint onCar((span.left + span.right) / 2, strip->GetStripRect().bottom - 4);
    ASSERT_EQ(strip->HitTestCar(onCar), 0);
    const CString type = bar->GetTrain()->GetCar(0)->GetCarTypeName();

    std::vector<CString> dragged;
    SetTextDragRunner([&](wxWindow&, const CString& text) {
        dragged.push_back(text);
        return true;
    });
    bool menuShown = false;
    SetPopupTracker([&](wxMenu& menu, wxWindow&, const wxPoint&) {
        menuShown = menu.FindItem("Add Car") != wxNOT_FOUND;
        return -1;
    });
    auto press = [&](wxEventType type) {
        wxMouseEvent event(type);
        event.SetPosition(onCar);
        event.SetEventObject(strip);
        strip->GetEventHandler()->ProcessEvent(event);
    };
    struct Case {
        wxEventType button;
        const char* replaceAllowed;
        CString text; // empty: no drag
        bool menu;
    } cases[] = {
        {wxEVT_LEFT_DOWN, "0", "CB$" + coll->name + "|" + type, false},
        {wxEVT_RIGHT_DOWN, "1", "CBR$" + coll->name + "|" + type, false},
        {wxEVT_RIGHT_DOWN, "0", "", true},
    };
    for (const Case& c : cases) {
        ScopedSetting allowed(SettingNo::CarReplaceAllowed, c.replaceAllowed);
        dragged.clear();
        menuShown = false;
        press(c.button);
        EXPECT_EQ(dragged, c.text.IsEmpty() ? std::vector<CString>{} : std::vector<CString>{c.text})
            << c.replaceAllowed;
        EXPECT_EQ(menuShown, c.menu) << c.replaceAllowed;
    }
    // The click selected the car in the bar's own train.
    EXPECT_EQ(bar->GetSelectedTypeName(), type);
}

// A double click on a car and "Add" in the names window put a car of that
// type on the selected train; a name chosen there selects its car.
TEST_F(CarBarTest, CarsAreAddedByDoubleClickAndFromTheNamesWindow)
{
    CarCollectionEx* coll = DefaultCollection();
    if (!coll)
        GTEST_SKIP() << "no default collection";
    Train* train = OpenSampleTrain();
    ASSERT_NE(train, nullptr);
    const int before = train->GetCarCount();

    CCarBar* bar = NewBar();
    bar->ShowCollection(coll->name, false);
    Pump();
    CTrainBarCtrl* strip = bar->GetStrip();
    const CRect span = strip->GetCarSpan(1);
    wxMouseEvent twice(wxEVT_LEFT_DCLICK);
    twice.SetPosition(wxPoint((span.left + span.right) / 2, strip->GetStripRect().bottom - 4));
    strip->GetEventHandler()->ProcessEvent(twice);
    ASSERT_EQ(train->GetCarCount(), before + 1);
    const CString second = bar->GetTrain()->GetCar(1)->GetCarTypeName();
    const auto hasType = [train](const CString& type, int count) {
        int found = 0;
        for (const Car& car : train->GetCars())
            found += car.GetCarTypeName() == type ? 1 : 0;
        return found >= count;
    };
    EXPECT_TRUE(hasType(second, 1));

    bar->OnMenuCommand(carbarcmd::ChooseByName);
    ASSERT_TRUE(bar->IsNamesDlgOpen(true));
    CCartypeNamesDlg& names = *bar->GetNamesDlg();
    EXPECT_EQ(names.GetTitle(), "Car Types");
    EXPECT_EQ(names.FindWindow(IDOK)->GetLabel(), "Add");
    EXPECT_EQ(names.FindWindow(IDCANCEL)->GetLabel(), "Done");
    auto* list = dynamic_cast<wxListBox*>(names.FindWindow(CCartypeNamesDlg::IDC_NAMES));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<int>(list->GetCount()), bar->GetTrain()->GetCarCount());
    const CString third = bar->GetTrain()->GetCar(2)->GetCarTypeName();
    list->SetStringSelection(wxString::FromUTF8(third.c_str()));
    wxCommandEvent chosen(wxEVT_LISTBOX, CCartypeNamesDlg::IDC_NAMES);
    chosen.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(bar->GetSelectedTypeName(), third);
    uitest::ClickButton(names, IDOK);
    EXPECT_EQ(train->GetCarCount(), before + 2);
    EXPECT_TRUE(hasType(third, 1));
    // A double click in the list is one Add, not two.
    wxCommandEvent listTwice(wxEVT_LISTBOX_DCLICK, CCartypeNamesDlg::IDC_NAMES);
    listTwice.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(listTwice);
    EXPECT_EQ(train->GetCarCount(), before + 3);
    // Closed, it is only hidden; the bar takes it down with itself.
    uitest::ClickButton(names, IDCANCEL);
    EXPECT_FALSE(bar->IsNamesDlgOpen(true));
    EXPECT_TRUE(bar->IsNamesDlgOpen(false));
}

// The layout's "Show in Car Bar" and a new selection reach the frame's bar.
TEST_F(CarBarTest, TheBarFollowsTheLayoutsSelectedCar)
{
    CCarBar* bar = GetCarBarWindow();
    ASSERT_NE(bar, nullptr);
    Train* train = OpenSampleTrain();
    ASSERT_TRUE(train && train->GetCarCount() > 2);
    AddCollection("Empty");
    bar->ShowCollection("Empty", false);
    train->SetSelectedCar(2, true);
    const Car& car = *train->GetCar(2);
    FrameCommand(33604);
    EXPECT_TRUE(Frame().IsPaneShown(bar));
    EXPECT_EQ(bar->GetCollectionName().CompareNoCase(car.GetCollectionName().c_str()), 0);
    EXPECT_EQ(bar->GetSelectedTypeName(), car.GetCarTypeName());
    train->SetSelectedCar(1, true);
    FrameCommand(panelcmd::SelectionChanged);
    EXPECT_EQ(bar->GetSelectedTypeName(), train->GetCar(1)->GetCarTypeName());
    FrameCommand(ID_CAR_BAR);
}

// "Add Car" of a car's right-click menu adds that car's type, through the
// layout's command, to the selected train.
TEST_F(CarBarTest, TheCarMenuAddsTheRightClickedCar)
{
    CCarBar* bar = GetCarBarWindow();
    ASSERT_NE(bar, nullptr);
    Train* train = OpenSampleTrain();
    ASSERT_NE(train, nullptr);
    const int before = train->GetCarCount();
    bar->SetSize(600, 90);
    bar->ShowCollection(bar->GetCollectionName(), false);
    Pump();
    CTrainBarCtrl* strip = bar->GetStrip();
    ASSERT_GT(strip->GetCarCount(), 2);
    const CRect span = strip->GetCarSpan(2);
    SetPopupTracker([](wxMenu& menu, wxWindow&, const wxPoint&) { return menu.FindItem("Add Car"); });
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.SetPosition(wxPoint((span.left + span.right) / 2, strip->GetStripRect().bottom - 4));
    strip->GetEventHandler()->ProcessEvent(right);
    Pump();
    EXPECT_EQ(strip->GetRightClickedCar(), 2);
    ASSERT_EQ(train->GetCarCount(), before + 1);
    const CString type = bar->GetTrain()->GetCar(2)->GetCarTypeName();
    EXPECT_EQ(bar->GetSelectedTypeName(), type);
    int ofType = 0;
    for (const Car& car : train->GetCars())
        ofType += car.GetCarTypeName() == type ? 1 : 0;
    EXPECT_GT(ofType, 0);
}

TEST_F(CarBarTest, TheCarBarCommandTogglesThePane)
{
    CCarBar* bar = GetCarBarWindow();
    ASSERT_NE(bar, nullptr);
    const bool shown = Frame().IsPaneShown(bar);
    FrameCommand(ID_CAR_BAR);
    EXPECT_EQ(Frame().IsPaneShown(bar), !shown);
    FrameCommand(ID_CAR_BAR);
    EXPECT_EQ(Frame().IsPaneShown(bar), shown);
    EXPECT_EQ(bar->GetCaptionText(), bar->GetCollectionName());
}

TEST_F(CarBarTest, ThePicturesAreReadAgainWhenTheChooserReloads)
{
    CarCollectionEx* coll = DefaultCollection();
    if (!coll)
        GTEST_SKIP() << "no default collection";
    // The application's reload reaches the frame's bar: this one stands in.
    CCarBar* bar = NewBar();
    CCarBar* frameBar = GetCarBarWindow();
    SetCarBarWindow(bar);
    const CString name = coll->name;
    bar->ShowCollection(name, false);
    const int read = bar->GetStrip()->GetPicturesRead();
    bar->ShowCollection(name, false);
    EXPECT_EQ(bar->GetStrip()->GetPicturesRead(), read); // kept while nothing changed

    ChooserDataReloader reload = SetChooserDataReloader(nullptr);
    SetChooserDataReloader(reload);
    ASSERT_TRUE(reload);
    reload();
    SetCarBarWindow(frameBar);
    CarCollectionEx* reread = GetCarMgr()->FindCollectionByName(name, false);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(bar->GetTrain()->GetCarCount(), reread->GetCount());
    EXPECT_EQ(bar->GetStrip()->GetPicturesRead(), read + reread->GetCount());
}

} // namespace carbartest
