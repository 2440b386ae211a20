// The missing-content alert: what its rows list, which buttons a table
// enables, and a download from the local server that installs the one
// collection the web has and logs the one it lacks.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/button.h>

#include "app/KZMApp.h"
#include "content/CarCollAlert.h"
#include "content/FavItemsList.h"
#include "content/WebContentFixture.h"
#include "foundation/StringMatrix.h"
#include "trains/CarMgrEx.h"
#include "ui/UiTestSupport.h"
#include "view/ViewServices.h"

namespace carcollalerttest {

namespace fs = std::filesystem;

// Builds the alert's input, one table row for each inner vector in the order given. The table is
// made three columns wide, so callers give three cells and write "" for one that has nothing to
// say.
CStringMatrix Table(const std::vector<std::vector<CString>>& rows)
{
    CStringMatrix table(3);
    for (size_t r = 0; r < rows.size(); ++r)
        table.SetRow(static_cast<int>(r), rows[r]);
    return table;
}

// The first cell decides which list a row feeds. A missing default collection is named in the
// second cell, a car type's collection in the third. "Default" in either case and an empty name
// are left out, and "tank cars" joins "Tank Cars" under the spelling met first.
TEST(CarCollAlertListsTest, RowsNameCollectionsDecalsAndScenery)
{
    const CStringMatrix table = Table({
        {"Missing default coll", "Big Cars", ""},
        {"Missing car type", "Boxcar", "Default"},
        {"Missing car type", "Reefer", "default"},
        {"Missing car type", "Tank", "Tank Cars"},
        {"Missing car type", "Tank2", "tank cars"},
        {"*note", "x", "Skipped"},
        {"Converting industry", "x", "Skipped too"},
        {"Missing car type", "Nameless", ""},
        {"Missing decal", "star.png", ""},
        {"Missing decal", "star.png", ""},
        {"Scenery image not found", "Mill", "mill.png"},
    });
    MissingContentLists lists;
    lists.Collect(table);
    EXPECT_EQ(lists.collections, (std::vector<CString>{"Big Cars", "Tank Cars"}));
    // Decals, unlike collections, are not merged: two rows naming the same picture give two
    // entries.
    EXPECT_EQ(lists.decals, (std::vector<CString>{"star.png", "star.png"}));
    EXPECT_EQ(lists.scenery, (std::vector<CString>{"mill.png"}));
}

// False stands both for a disabled control and for an id the dialog does not have, so a true
// result proves that the control exists as well.
bool Enabled(wxWindow& dialog, int id)
{
    wxWindow* w = dialog.FindWindow(id);
    return w && w->IsEnabled();
}

TEST(CarCollAlertButtonsTest, DecalRowsAloneOfferDownloadButNotConvert)
{
    CStringMatrix table = Table({{"Missing decal", "star.png", ""}});
    // On the heap, because a wxWidgets top-level window is ended with Destroy(), which deletes it
    // later, once its pending events are done.
    auto* alert = new CCarCollAlert(table, nullptr);
    ASSERT_TRUE(alert->Create(IDD_CARCOLL_ALERT, nullptr));
    EXPECT_TRUE(Enabled(*alert, 1));
    EXPECT_TRUE(Enabled(*alert, 3));
    EXPECT_FALSE(Enabled(*alert, 4));
    alert->Destroy();
}

using CarCollAlertTest = WebContentFixture;

TEST_F(CarCollAlertTest, DownloadInstallsWhatTheWebHasAndLogsEachName)
{
    ServeCoalHoppers();
    CKZMApp& app = *GetKZMApp();
    app.GetWebChooserList().Clear();
    // The program's car manager is swapped for this empty one, which lives on the stack; the old
    // one must be back before the test returns.
    CarMgrEx local;
    CarMgrEx* oldLocal = GetCarMgr();
    SetCarMgr(&local);

    // One collection for each outcome: the server has "Coal Hoppers" and lacks "Tank Cars".
    CStringMatrix table = Table({{"Missing car type", "Hopper", "Coal Hoppers"},
                                 {"Missing car type", "Tank", "Tank Cars"}});
    auto* alert = new CCarCollAlert(table, nullptr);
    ASSERT_TRUE(alert->Create(IDD_CARCOLL_ALERT, nullptr));
    // The results are read straight after this call, with no wait between, so the download has to
    // be finished when it returns.
    alert->OnDownload();
    const CString log = alert->GetLogText();
    // Each line is searched for with its line end, wherever it stands in the log; their order is
    // not checked.
    for (const char* line : {"Connecting to web...OK\r\n", "Downloading Coal Hoppers...OK\r\n",
                             "Downloading Tank Cars...not found\r\n", "Done\r\n"})
        EXPECT_GE(log.Find(line), 0) << line << "\n" << log.c_str();
    EXPECT_TRUE(fs::exists(Data("Cartypes/Coal Hoppers.xml")));
    EXPECT_TRUE(fs::exists(Data("Cartypes/Coal Hoppers/hopper_f.png")));
    EXPECT_EQ(alert->GetState(), CCarCollAlert::Done);
    EXPECT_EQ(alert->FindWindow(1)->GetLabel(), "Done");
    EXPECT_EQ(alert->FindWindow(1254)->GetLabel(), "Proceed");
    EXPECT_TRUE(Enabled(*alert, 1));
    EXPECT_FALSE(Enabled(*alert, 2));
    alert->Destroy();

    SetCarMgr(oldLocal);
    // The chooser list and the web manager outlive the test, so what the download put there is
    // emptied for the tests that follow.
    app.GetWebChooserList().Clear();
    if (CarMgrEx* web = GetWebCarMgr())
        web->DeleteAllCollections();
}

} // namespace carcollalerttest

namespace carcollalerttest {

// Made larger, the log box grows by as much and the buttons with their
// labels keep to the bottom left; it cannot be made smaller than designed.
TEST(CarCollAlertResizeTest, TheLogGrowsAndTheButtonsKeepToTheBottomLeft)
{
    CStringMatrix table = Table({{"Missing car type", "Tank", "Tank Cars"}});
    auto* alert = new CCarCollAlert(table, nullptr);
    ASSERT_TRUE(alert->Create(IDD_CARCOLL_ALERT, nullptr));
    alert->Show();
    wxYield();
    wxWindow* log = alert->FindWindow(1214);
    wxWindow* download = alert->FindWindow(3);
    wxWindow* label = alert->FindWindow(1256);
    ASSERT_TRUE(log && download && label);
    const wxSize client = alert->GetClientSize();
    const wxRect logBefore = log->GetRect(), buttonBefore = download->GetRect(), labelBefore = label->GetRect();

    alert->SetClientSize(client + wxSize(120, 80));
    wxYield();
    // The growth is measured, not taken as 120 by 80, since the window manager may grant another
    // size. Granted 100 by 80, the log must be 100 wider and 80 higher.
    const wxSize grown = alert->GetClientSize() - client;
    ASSERT_GT(grown.x, 0);
    ASSERT_GT(grown.y, 0);
    EXPECT_EQ(log->GetRect(), wxRect(logBefore.GetPosition(), logBefore.GetSize() + grown));
    // Only y moves, by the full growth in height: that is what keeping to the bottom left means.
    EXPECT_EQ(download->GetRect(), wxRect(buttonBefore.GetPosition() + wxPoint(0, grown.y), buttonBefore.GetSize()));
    EXPECT_EQ(label->GetRect(), wxRect(labelBefore.GetPosition() + wxPoint(0, grown.y), labelBefore.GetSize()));

    // The smallest client size is read from a control of the dialog itself, so a changed design
    // needs no new number here.
    const wxSize smallest = alert->FindWindow(IDC_CARCOLL_ALERT_MIN_SIZE)->GetSize();
    alert->SetClientSize(wxSize(40, 40));
    wxYield();
    EXPECT_GE(alert->GetClientSize().x, smallest.x);
    EXPECT_GE(alert->GetClientSize().y, smallest.y);
    alert->Destroy();
}

} // namespace carcollalerttest

namespace carcollalerttest {

// Stands in as the view services while it lives and notes the help topics asked for; the
// destructor puts the former services back.
struct HelpRecorder : ViewServices {
    HelpRecorder() : previous(SetViewServices(this)) {}
    ~HelpRecorder() override { SetViewServices(previous); }
    void ShowHelpTopic(int topic) override { topics.push_back(topic); }
    ViewServices* previous;
    std::vector<int> topics;
};

// The alert had the caption's context help: here its Help button, and F1,
// open its page of the help book.
TEST(CarCollAlertHelpTest, HelpButtonAndF1OpenTheAlertsTopic)
{
    CStringMatrix table = Table({{"Missing car type", "Tank", "Tank Cars"}});
    auto* alert = new CCarCollAlert(table, nullptr);
    ASSERT_TRUE(alert->Create(IDD_CARCOLL_ALERT, nullptr));
    alert->Show();
    ASSERT_TRUE(uitest::PumpUntil([&] { return alert->IsShownOnScreen(); }));
    HelpRecorder help;
    wxWindow* button = alert->FindWindow(IDHELP);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), "Help");
    // Inside the dialog, below the log and clear of the other buttons' labels.
    const wxRect inside(wxPoint(0, 0), alert->GetClientSize());
    EXPECT_TRUE(inside.Contains(button->GetRect()));
    for (int id : {1214, 1257})
        EXPECT_FALSE(button->GetRect().Intersects(alert->FindWindow(id)->GetRect())) << id;

    uitest::ClickButton(*alert, IDHELP);
    // F1 is handed to the dialog as the char hook event, the one wxWidgets offers a top-level
    // window before the focused control sees the key.
    wxKeyEvent f1(wxEVT_CHAR_HOOK);
    f1.m_keyCode = WXK_F1;
    f1.SetEventObject(alert);
    alert->GetEventHandler()->ProcessEvent(f1);
    // Two equal entries, the first from the button and the second from F1; if either way failed,
    // one would be missing.
    EXPECT_EQ(help.topics, (std::vector<int>{IDH_CARCOLL_ALERT, IDH_CARCOLL_ALERT}));
    EXPECT_EQ(IDH_CARCOLL_ALERT, 55);
    alert->Destroy();
}

} // namespace carcollalerttest
