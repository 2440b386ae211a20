// The operations sheet over the started application: opened and hidden by
// its command and by the script's show notice, its caption and tabs, the
// tab codes, Cancel taking back cell edits but never an engine run or a
// development command, the page and row remembered between openings, the
// Intro status, and the Advanced page's numbers, combo and zoom button.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/KZMApp.h"
#include "app/KZMAppServices.h"
#include "script/ScrVariableMgr.h"
#include "common/ScopedSetting.h"
#include "ZorSheetFixture.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/BookTabs.h"
#include "kit/FrameMessageEvent.h"
#include "kit/NumSpinCtrl.h"
#include "kit/ScriptFont.h"
#include "ops/AdvOpsMgr.h"
#include "ops/DevCommands.h"
#include "ops/RRDataGridCtrl.h"
#include "ops/ZorSheet.h"
#include "Profile.h"
#include "ui/PictureCompare.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace zor_sheet_test {

using namespace doctest;

// Exercises the operations sheet from opening to closing, over real layouts and with message boxes
// answered from a queue. Edits go straight to the operations manager; commands go through the
// frame, the document, the script interface or the Advanced page's combo. OK, Apply and Cancel are
// then clicked and the manager's data compared. The last page and row live in the application
// object, so they outlast the sheet. Box answers must be queued before the action that raises the
// box, and events pumped before controls are read.
constexpr int kFirstSwitchlistCommand = 33638;

// Adds helpers for the Advanced page's command list and for opening the sheet over the sample on a
// given page.
class ZorSheetTest : public opstest::ZorSheetFixture {
protected:
    // Chooses the title in the Advanced page's combo as the list would.
    static void Choose(COpsCentralSheet& sheet, const char* title)
    {
        auto* combo = sheet.m_settingsPage.GetDlgItemAs<wxChoice>(1203);
        ASSERT_NE(combo, nullptr);
        const int at = combo->FindString(title);
        ASSERT_NE(at, wxNOT_FOUND) << title;
        // SetSelection sends no event in wxWidgets, so the choice event is built and sent by hand;
        // without it the page would not learn of the choice.
        combo->SetSelection(at);
        wxCommandEvent chosen(wxEVT_CHOICE, 1203);
        chosen.SetEventObject(combo);
        chosen.SetInt(at);
        combo->ProcessWindowEvent(chosen);
        Pump();
    }
    // Gives the titles in list order, separators included; an absent combo gives an empty list.
    static std::vector<wxString> ComboItems(COpsCentralSheet& sheet)
    {
        std::vector<wxString> items;
        if (auto* combo = sheet.m_settingsPage.GetDlgItemAs<wxChoice>(1203))
            for (unsigned i = 0; i < combo->GetCount(); ++i)
                items.push_back(combo->GetString(i));
        return items;
    }
    // Compares whole titles, so a number in front and trailing dots must be given just as the list
    // shows them.
    static bool Holds(const std::vector<wxString>& items, const char* title)
    {
        return std::find(items.begin(), items.end(), wxString(title)) != items.end();
    }
    // The sheet over the sample, on the tab; null when it did not open.
    COpsCentralSheet* OpenSampleSheetOn(int tab)
    {
        if (!OpenSample())
            return nullptr;
        COpsCentralSheet* sheet = OpenSheet();
        if (sheet) {
            sheet->SetActivePage(tab);
            Pump();
        }
        return sheet;
    }
};

TEST_F(ZorSheetTest, CommandTogglesTheSheetWithItsCaptionTabsAndCodes)
{
    EXPECT_EQ(COpsCentralSheet::MakeCaption(), "Ops/Zor Edeveru") << "no document is open";
    const fs::path p = dir.Path() / "yard.kzm";
    MakeLayoutFile(p, "Yard & Mill");
    CKZMDoc* doc = Open(p);
    ASSERT_TRUE(doc && doc->GetFirstView());
    doc->GetFirstView()->Activate(true);
    Pump();

    COpsCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsShown());
    // The ampersand of the layout's name comes out doubled in the caption, and the file name
    // stands in brackets without its folder.
    EXPECT_EQ(sheet->GetTitle(), "Ops/Zor Edeveru - Yard && Mill [yard.kzm]");
    EXPECT_EQ(sheet->GetPositionKey(), "Ops_Central");
    const char* const tabs[] = {"Intro", "Locations", "Industries", "Sequence", "XO Cars",
                                "Switchlist", "Cars", "Advanced"};
    ASSERT_EQ(sheet->GetBook()->GetPageCount(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(sheet->GetBook()->GetPageText(i), tabs[i]);
    for (int id : {int(IDOK), int(IDCANCEL), int(ID_APPLY_NOW)})
        EXPECT_NE(sheet->GetDlgItem(id), nullptr) << "the modeless sheet keeps button " << id;

    // Case does not matter, and a code may be two letters or a page's whole title. MA leads to
    // Intro; TS and ADV lead to no page, which PageForCode reports as null and the table writes as
    // -1.
    const struct {
        const char* code;
        int tab; // -1: none
    } codes[] = {{"se", COpsCentralSheet::TabSequence},  {"TS", -1},
                 {"ADV", -1},                            {"xo cars", COpsCentralSheet::TabXOCars},
                 {"intro", COpsCentralSheet::TabIntro},  {"MA", COpsCentralSheet::TabIntro},
                 {"in", COpsCentralSheet::TabIndustries}, {"LO", COpsCentralSheet::TabLocations},
                 {"Sw", COpsCentralSheet::TabSwitchlist}, {"ca", COpsCentralSheet::TabCars}};
    for (const auto& c : codes) {
        COpsCentralPage* page = sheet->PageForCode(c.code);
        EXPECT_EQ(page ? sheet->GetPageIndex(page) : -1, c.tab) << c.code;
    }

    FrameCommand(ID_OPS_CENTRAL);
    EXPECT_FALSE(sheet->IsShown()) << "the command hides a shown sheet";
    EXPECT_EQ(OpenSheet(), sheet) << "and shows the same sheet again";
    EXPECT_TRUE(sheet->IsShown());
}

TEST_F(ZorSheetTest, ShowNoticeHidesForDashAndOpensTheNamedPage)
{
    ASSERT_NE(OpenSample(), nullptr);
    // Hands the frame the notice as a layout change message and lets the sheet react before the
    // caller looks.
    const auto notice = [](const char* text) {
        CFrameMessageEvent message(FrameMessage::LayoutChange, kShowOpsCentral, text);
        Frame().ProcessWindowEvent(message);
        Pump();
    };
    notice("SE");
    COpsCentralSheet* sheet = Shown();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetActiveIndex(), COpsCentralSheet::TabSequence);
    notice("-");
    EXPECT_EQ(Shown(), nullptr);
    notice("");
    // The same sheet object comes back, because the dash only hid it.
    EXPECT_EQ(Shown(), sheet);
    EXPECT_EQ(sheet->GetActiveIndex(), COpsCentralSheet::TabSequence) << "an empty text keeps the page";
}

TEST_F(ZorSheetTest, CancelTakesBackEditsButNeverAnEngineRunOrACommand)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    CKZMDoc& doc = *view->GetKZMDoc();
    AdvOpsMgr& ops = *doc.GetLayout().GetAdvOpsMgr();
    ASSERT_GT(ops.GetTrainSeqMgr().GetCount(), 0);
    // The value Cancel must bring back, read before the sheet opens.
    const CString intro = ops.GetIntro();

    // A cell edit is taken back.
    COpsCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // Changes the manager directly in place of typing into a cell. The sheet is already open, so
    // the change falls within what Cancel undoes.
    ops.SetIntro("edited in the sheet");
    ClickButton(*sheet->GetDlgItem(IDCANCEL));
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(ops.GetIntro(), intro);

    // Every way the engine runs is kept, with the sheet on a page without a grid.
    struct Run {
        const char* name;
        std::function<void()> run;
    };
    // Three ways into an engine run: the document's command and two script codes. Each must raise
    // the switchlist number by exactly one.
    const Run runs[] = {
        {"first switchlist command", [&] { RunCommand(doc, kFirstSwitchlistCommand); }},
        {"script K7", [&] { CString r; ops.RunOpsCommand(r, "K7", "", "", ""); }},
        {"script GNSL", [&] { CString r; ops.RunOpsCommand(r, "GNSL", "", "", ""); }},
    };
    for (const Run& r : runs) {
        // Each round opens the sheet before the run, so that the run happens while Cancel still
        // has an earlier state to return to.
        sheet = OpenSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetActiveIndex(), COpsCentralSheet::TabIntro);
        const int before = ops.GetEngine().nSwitchlistNo;
        r.run();
        Pump();
        // Asserted before Cancel: had the run not raised the number, the check after it would
        // prove nothing.
        ASSERT_EQ(ops.GetEngine().nSwitchlistNo, before + 1) << r.name;
        ClickButton(*sheet->GetDlgItem(IDCANCEL));
        EXPECT_EQ(ops.GetEngine().nSwitchlistNo, before + 1) << r.name << " is not taken back";
    }

    // Completing the switchlist by script spots cars; Cancel keeps them spotted.
    sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    std::set<Car*> unspotted;
    doc.GetLayout().GetTrains().CollectCarsMatching(unspotted, "unspotted");
    const size_t unspottedBefore = unspotted.size();
    CString result;
    ops.RunOpsCommand(result, "CCS", "", "", "");
    Pump();
    ClickButton(*sheet->GetDlgItem(IDCANCEL));
    // Emptied so that the second count cannot hold cars left from the first.
    unspotted.clear();
    doc.GetLayout().GetTrains().CollectCarsMatching(unspotted, "unspotted");
    // The count may stay or fall but must not rise above what it was before the script completed
    // the switchlist.
    EXPECT_LE(unspotted.size(), unspottedBefore);

    // A development command from the Advanced page is kept, an edit after it is not.
    sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(COpsCentralSheet::TabAdvanced);
    Pump();
    CString reason;
    // Makes sure the command can run at all; otherwise its reason is printed here instead of an
    // unexplained count further on.
    ASSERT_TRUE(CheckDevCommandReady(doc.GetLayout(), DEV_ADD_SEQUENCE, reason)) << reason.c_str();
    const int sequencesBefore = ops.GetTrainSeqMgr().GetCount();
    // Queued first, because Choose runs the command, with its question, before it returns.
    boxes.Answer(IDYES);
    Choose(*sheet, "4. Add Basic Train Sequence...");
    const int added = ops.GetTrainSeqMgr().GetCount();
    EXPECT_GT(added, sequencesBefore) << sheet->m_settingsPage.GetOutputText().c_str();
    // Made after the command, so Cancel must return to the state just after it: the added
    // sequences stay and the intro goes back.
    ops.SetIntro("edited after the command");
    ClickButton(*sheet->GetDlgItem(IDCANCEL));
    EXPECT_EQ(ops.GetTrainSeqMgr().GetCount(), added);
    EXPECT_EQ(ops.GetIntro(), intro);
}

TEST_F(ZorSheetTest, PageAndRowAreRememberedAndReloadShowsNewRows)
{
    ASSERT_NE(OpenSample(), nullptr);
    COpsCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(COpsCentralSheet::TabSequence);
    Pump();
    CRRDataGridCtrl* grid = sheet->m_sequencePage.GetGrid();
    ASSERT_NE(grid, nullptr);
    AdvOpsMgr& ops = *COpsCentralPage::GetOps();
    TrainSeqMgr& sequences = ops.GetTrainSeqMgr();
    ASSERT_GE(sequences.GetCount(), 1);
    const int rowsBefore = grid->GetNumberRows();

    // The reload command shows new rows at once.
    const int newId = sequences.GetMaxId() + 1;
    ManagedObj* added = sequences.AddNewRow();
    ASSERT_NE(added, nullptr);
    // The id, one above the highest in use, is written straight into the object, so the manager's
    // id set has to be rebuilt afterwards.
    added->id = newId;
    sequences.RebuildIdSet();
    FrameCommand(ID_OPS_DATA_CHANGED);

    EXPECT_GT(grid->GetNumberRows(), rowsBefore);
    sheet->m_sequencePage.SelectRow(newId);
    EXPECT_EQ(sheet->m_sequencePage.GetSelectedRow(), newId) << "the new row is shown";

    // Rows are chosen by the object's id, not by their position in the grid.
    const int id = sequences.GetAt(0).id;
    sheet->m_sequencePage.SelectRow(id);
    EXPECT_EQ(sheet->m_sequencePage.GetSelectedRow(), id);
    // OK hides the sheet and leaves the page and the row's id in the application object, and the
    // next opening restores both.
    ClickButton(*sheet->GetDlgItem(IDOK));
    ASSERT_EQ(Shown(), nullptr);
    EXPECT_EQ(GetKZMApp()->OpsCentralLastPage, COpsCentralSheet::TabSequence);
    EXPECT_EQ(GetKZMApp()->OpsCentralLastPageState, id);

    sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetActiveIndex(), COpsCentralSheet::TabSequence);
    EXPECT_EQ(sheet->m_sequencePage.GetSelectedRow(), id);

    // Closing the layout forgets the page.
    ClickButton(*sheet->GetDlgItem(IDOK));
    // With the modified flag off, closing does not stop to ask about saving.
    for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
        doc->Modify(false);
    Manager().CloseDocuments(true);
    Pump();
    EXPECT_EQ(GetKZMApp()->OpsCentralLastPage, -1);
}

TEST_F(ZorSheetTest, IntroStatusFollowsTheSwitchlistCycle)
{
    ASSERT_NE(OpenView(), nullptr);
    COpsCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_mainPage.GetStatusText(), "Not ready for advanced ops");
    EXPECT_FALSE(sheet->m_mainPage.GetIntroText().IsEmpty());
    EXPECT_EQ(sheet->m_mainPage.GetDlgItem(1657)->GetLabel(), "View") << "the layout's name";
    // Destroyed and not just hidden, so the sheet opened below is built anew over the sample.
    sheet->Destroy();
    Pump();

    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    // This test does not close the first document, so the sample's view is made the active one
    // before the sheet opens again.
    view->Activate(true);
    RunCommand(*view->GetKZMDoc(), kFirstSwitchlistCommand);
    Pump();
    sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // The expected train name comes from the current sequence, so the check follows whatever the
    // sample holds.
    const TrainSeq* current = COpsCentralPage::GetOps()->GetTrainSeqMgr().GetCurrentSeq();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(sheet->m_mainPage.GetStatusText(), "Active Train: " + current->GetName() + "\nSwitchlist 1");
    // The control must show the same text as the getter; FromUTF8 keeps names outside ASCII
    // intact.
    EXPECT_EQ(sheet->m_mainPage.GetDlgItem(1658)->GetLabel(),
              wxString::FromUTF8(sheet->m_mainPage.GetStatusText().c_str()));
}

TEST_F(ZorSheetTest, AdvancedPageNumbersComboAndZoom)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    COpsCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(COpsCentralSheet::TabAdvanced);
    Pump();
    COCSettingsPage& page = sheet->m_settingsPage;
    // Each row gives a control number with the lowest and highest value its spin allows.
    const struct {
        int spin;
        double minimum;
        double maximum;
    } spins[] = {{1215, 1, 100}, {1216, 1, 50}, {1217, 2, 50}};
    for (const auto& s : spins) {
        auto* spin = page.GetDlgItemAs<CNumSpinCtrl>(s.spin);
        ASSERT_NE(spin, nullptr);
        // Filled in by GetRangeAndStep; the step is read but not compared.
        double minimum = 0, maximum = 0, step = 0;
        spin->GetRangeAndStep(minimum, maximum, step);
        EXPECT_EQ(minimum, s.minimum) << s.spin;
        EXPECT_EQ(maximum, s.maximum) << s.spin;
    }
    EXPECT_EQ(page.GetDlgItem(1335)->GetLabel(), "Show Zor Edeveru");
    EXPECT_EQ(page.GetDlgItem(1336)->GetLabel(), "Zoom to Engine");

    // Before the first switchlist: no saved placement, no car to spot.
    std::vector<wxString> items = ComboItems(*sheet);
    EXPECT_EQ(items.front(), "<Choose>");
    EXPECT_FALSE(Holds(items, "Reset Trains to Start Positions..."));
    const wxString separator = wxString::FromUTF8(GetDevCommandTitle(14).c_str());
    EXPECT_EQ(std::count(items.begin(), items.end(), separator), 2)
        << "the separator after the reset command goes with it";

    // Not ready: the reason, and nothing runs.
    AdvOpsMgr& ops = *COpsCentralPage::GetOps();
    // Emptying both managers makes the readiness check fail and supply the reason that the page
    // must show.
    ops.GetTrainSeqMgr().Clear();
    ops.GetSRDefMgr().Clear();
    CString reason;
    ASSERT_FALSE(CheckDevCommandReady(*view->GetLayout(), DEV_FIRST_SWITCHLIST, reason));
    boxes.Answer(IDYES);
    Choose(*sheet, "7. Generate First Switchlist...");
    // Brings line ends to CRLF in two steps so that existing pairs are not doubled: a CRLF b LF c
    // first becomes a LF b LF c, then a CRLF b CRLF c.
    reason.Replace("\r\n", "\n");
    reason.Replace("\n", "\r\n");
    EXPECT_EQ(page.GetOutputText(), "Error! Command cannot be run.\r\n\r\n" + reason);
    EXPECT_EQ(ops.GetEngine().nSwitchlistNo, 0);

    // Editing commands make the output editable.
    Choose(*sheet, "Edit Note");
    EXPECT_TRUE(page.GetDlgItemAs<wxTextCtrl>(1214)->IsEditable());
    // Choosing a command that only reports must lock the output again after the note was open for
    // editing.
    Choose(*sheet, "Show Counts");
    EXPECT_FALSE(page.GetDlgItemAs<wxTextCtrl>(1214)->IsEditable());

    // A flag checked enables Apply; applied, Cancel keeps it.
    ASSERT_FALSE(ops.GetShowOnOpen());
    // The click flips the flag, which is why it was asserted to be off first.
    ClickButton(*page.GetDlgItem(1335));
    EXPECT_TRUE(ops.GetShowOnOpen());
    wxWindow* apply = sheet->GetDlgItem(ID_APPLY_NOW);
    ASSERT_NE(apply, nullptr);
    EXPECT_TRUE(apply->IsEnabled());
    // Apply makes the present state the one Cancel returns to, and marks the document modified.
    ClickButton(*apply);
    EXPECT_FALSE(apply->IsEnabled());
    EXPECT_TRUE(view->GetKZMDoc()->IsModified());
    ASSERT_NE(sheet->GetDlgItem(ID_SHEET_HELP), nullptr);

    // "Set..." stores the view's zoom times 1000, truncated.
    view->SetZoom(0.4567f);
    // Two boxes are expected in turn, the first answered Yes and the second OK.
    boxes.Answer(IDYES);
    boxes.Answer(IDOK);
    ClickButton(*page.GetDlgItem(1766));
    // 0.4567 times 1000 is 456.7: truncating stores 456, while rounding would store 457.
    EXPECT_EQ(GetSettings().GetInt(SettingNo::ZoomFactorEx), 456);

    const CString intro = ops.GetIntro();
    // An edit made after Apply. Cancel must undo it and yet leave the flag that was applied.
    ops.SetIntro("edited after Apply");
    ClickButton(*sheet->GetDlgItem(IDCANCEL));
    EXPECT_TRUE(ops.GetShowOnOpen());
    EXPECT_EQ(ops.GetIntro(), intro);
}

TEST_F(ZorSheetTest, ComboFollowsUnspottedCarsAndTheSavedPlacement)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    // Run before the sheet opens, so the list is first built with cars still to spot and a saved
    // placement.
    RunCommand(*view->GetKZMDoc(), kFirstSwitchlistCommand);
    Pump();
    std::set<Car*> unspotted;
    view->GetLayout()->GetTrains().CollectCarsMatching(unspotted, "unspotted");
    // Without cars still to spot, the expectations on the list below would not hold.
    ASSERT_FALSE(unspotted.empty());
    GetSettings().SetInt(SettingNo::SwlistSolveTimer, 1);
    COpsCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(COpsCentralSheet::TabAdvanced);
    Pump();
    const std::vector<wxString> items = ComboItems(*sheet);
    // With cars still to spot, the list offers to complete the switchlist in place of generating a
    // new one.
    EXPECT_TRUE(Holds(items, "Complete Current Switchlist..."));
    EXPECT_FALSE(Holds(items, "Generate New Switchlist..."));
    EXPECT_TRUE(Holds(items, "Reset Trains to Start Positions..."));
}

} // namespace zor_sheet_test

namespace zor_sheet_test {

TEST_F(ZorSheetTest, FirstSwitchlistFromTheComboShowsOnTheSwitchlistAndIntroPages)
{
    ASSERT_NE(OpenSample(), nullptr);
    COpsCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(COpsCentralSheet::TabAdvanced);
    Pump();
    boxes.Answer(IDYES);
    Choose(*sheet, "7. Generate First Switchlist...");
    ASSERT_FALSE(boxes.Shown().empty()) << "the command is confirmed first";
    EXPECT_EQ(COpsCentralPage::GetOps()->GetEngine().nSwitchlistNo, 1);
    // The choice is kept outside the sheet. The combo must also go on showing it after the list
    // has gained the reset command.
    EXPECT_EQ(GetDevRememberedChoice().title, "7. Generate First Switchlist...");
    EXPECT_TRUE(Holds(ComboItems(*sheet), "Reset Trains to Start Positions..."))
        << "the switchlist saved the trains' places";
    EXPECT_EQ(sheet->m_settingsPage.GetComboText(), "7. Generate First Switchlist...");

    sheet->SetActivePage(COpsCentralSheet::TabSwitchlist);
    Pump();
    CRRDataGridCtrl* grid = sheet->m_switchlistPage.GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->GetNumberRows(), 0) << "the switchlist's cars";
    sheet->SetActivePage(COpsCentralSheet::TabIntro);
    Pump();
    // Find gives -1 when the text is absent, so 0 or more means the status names switchlist 1.
    EXPECT_GE(sheet->m_mainPage.GetStatusText().Find("\nSwitchlist 1"), 0)
        << sheet->m_mainPage.GetStatusText().c_str();

    // Reopened, a command with "..." shows its old output and runs nothing.
    ClickButton(*sheet->GetDlgItem(IDOK));
    sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // The sheet was closed on Intro, so it reopens there; moving to Advanced then shows the
    // remembered command.
    EXPECT_EQ(sheet->GetActiveIndex(), COpsCentralSheet::TabIntro);
    sheet->SetActivePage(COpsCentralSheet::TabAdvanced);
    Pump();
    EXPECT_EQ(sheet->m_settingsPage.GetComboText(), "7. Generate First Switchlist...");
    // Still 1: showing the remembered command did not run it a second time.
    EXPECT_EQ(COpsCentralPage::GetOps()->GetEngine().nSwitchlistNo, 1);
}

} // namespace zor_sheet_test

namespace zor_sheet_test {

TEST_F(ZorSheetTest, FirstOpeningShowsEveryTabAndAStoredPlaceKeepsItsSize)
{
    ASSERT_NE(OpenSample(), nullptr);
    // With no stored place, the sheet picks its own first size, which must leave room for every
    // tab.
    WriteProfileString("WindowPos", "Ops_Central", "");
    COpsCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    uitest::Settle(300);
    for (int tab = 0; tab < COpsCentralSheet::TabCount; ++tab)
        EXPECT_TRUE(IsTabInView(*sheet->GetBook(), tab)) << "tab " << tab;
    const wxSize first = sheet->GetSize();
    const int smallest = sheet->GetMinSize().x;
    EXPECT_LT(smallest, first.x) << "the pages alone need less room than the tabs";
    sheet->Destroy();
    Pump();

    // A narrower place the user left it in stays as it was.
    const wxSize stored((smallest + first.x) / 2, first.y + 40);
    // The stored width lies halfway between the smallest and the first, so it is allowed yet
    // differs from the default: 600 and 800 give 700. The height differs too, by 40.
    CString place;
    // The place is written as top, left, bottom, right. A sheet 700 wide and 540 high gives
    // 60,50,600,750.
    place.Format("%d,%d,%d,%d", 60, 50, 60 + stored.y, 50 + stored.x);
    WriteProfileString("WindowPos", "Ops_Central", place);
    sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // Only waits; the comparison below does the checking and prints both sizes when they differ.
    uitest::SettleUntil([&] { return sheet->GetSize() == stored; });
    EXPECT_EQ(sheet->GetSize(), stored);
}

TEST_F(ZorSheetTest, SequencePageLooksAsStored)
{
    ASSERT_NE(OpenSample(), nullptr);
    // A place left by an earlier run would change the size of the picture.
    WriteProfileString("WindowPos", "Ops_Central", "");
    COpsCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(COpsCentralSheet::TabSequence);
    sheet->Move(40, 40);
    uitest::Settle(500);
    // Only the tab book is compared, so the caption and the buttons outside it cannot affect the
    // result.
    uitest::ComparePictureWithFixture(uitest::Shot(*sheet->GetBook()), "ops_sheet_sequence");
}

} // namespace zor_sheet_test

namespace zor_sheet_test {

// The sample's "On Layout Open" switches: the sheet opens on its first page
// when asked to, and the view goes to the current job's engine when asked to.
TEST_F(ZorSheetTest, LayoutOpeningShowsTheSheetAndZoomsToTheEngineAsItsSwitchesSay)
{
    const std::string sample = ReadAll(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm");
    const std::string stored = "<advops showoconopen=\"0\" zoomonopen=\"0\">";
    // Each case replaces this exact text, so a sample that lacks it must stop the test here;
    // replace at npos would throw.
    ASSERT_NE(sample.find(stored), std::string::npos);
    struct Case {
        const char* advops;
        bool showsSheet;
        bool zooms;
    };
    // A switch left out counts as on: the first case drops the sheet's switch, the second the
    // zoom's, and the third keeps both off.
    const Case cases[] = {
        {"<advops zoomonopen=\"0\">", true, false},
        {"<advops showoconopen=\"0\">", false, true},
        {"<advops showoconopen=\"0\" zoomonopen=\"0\">", false, false},
    };
    int n = 0;
    // The zoom each opening ends at: the start may run with the window's
    // first paint, before this test could read the zoom it started from.
    std::vector<float> zooms;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advops);
        std::string text = sample;
        text.replace(text.find(stored), stored.size(), c.advops);
        const fs::path p = dir.Path() / ("Sample" + std::to_string(++n) + ".kzm");
        WriteAll(p, text);
        // Set to Cars so that landing on Intro shows the opening chose the page, not the memory of
        // the last one.
        GetKZMApp()->OpsCentralLastPage = COpsCentralSheet::TabCars;
        CKZMDoc* doc = Open(p);
        ASSERT_TRUE(doc && doc->GetFirstView());
        CKZMView* view = doc->GetFirstView();
        view->Activate(true);
        Pump();
        if (!doc->IsStarted())
            doc->DeferredStart();
        Pump();
        COpsCentralSheet* sheet = Shown();
        EXPECT_EQ(sheet != nullptr, c.showsSheet);
        if (sheet)
            EXPECT_EQ(sheet->GetActiveIndex(), COpsCentralSheet::TabIntro);
        zooms.push_back(view->GetZoomFactor());
        // Also removes a sheet that exists but is hidden, so that each case starts without one.
        if (wxDialog* open = GetKZMApp()->ShowOpsCentral())
            open->Destroy();
        Pump();
        Manager().CloseDocuments(true);
        Pump();
    }
    // The same layout in the same window: only the engine moves the zoom
    // away from the opening's own, which the first case keeps.
    ASSERT_EQ(zooms.size(), std::size(cases));
    // The first case is the yardstick for the others, so it must be one that does not zoom.
    ASSERT_FALSE(cases[0].zooms);
    // Compared exactly, since a zoom left alone comes out as the same value. The second case must
    // differ from the first, and the third must not.
    for (size_t i = 1; i < zooms.size(); ++i)
        EXPECT_EQ(zooms[i] != zooms[0], cases[i].zooms) << cases[i].advops;
}

} // namespace zor_sheet_test

namespace zor_sheet_test {

// A new script font size reaches the shown page's script text at once.
TEST_F(ZorSheetTest, ScriptFontChangeReachesTheShownPage)
{
    COpsCentralSheet* sheet = OpenSampleSheetOn(COpsCentralSheet::TabIntro);
    ASSERT_NE(sheet, nullptr);
    struct Case {
        int tab;
        int control;
        const char* size;
    };
    // The two cases on the Advanced page use different sizes, so the second does not find its font
    // already set by the first.
    const Case cases[] = {
        {COpsCentralSheet::TabIntro, 1668, "23"},
        {COpsCentralSheet::TabAdvanced, 1214, "12"},
        {COpsCentralSheet::TabAdvanced, 1613, "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        sheet->SetActivePage(c.tab);
        Pump();
        COpsCentralPage* page = dynamic_cast<COpsCentralPage*>(sheet->GetActivePage());
        ASSERT_NE(page, nullptr);
        wxWindow* control = page->GetDlgItem(c.control);
        ASSERT_NE(control, nullptr);
        // Built inside the loop, so it goes out of scope before the next case sets its own size.
        ScopedSetting size(SettingNo::SCTextFontSize, c.size);
        const wxFont wanted = GetScriptFont();
        // If the control already had the wanted font, the broadcast would prove nothing.
        ASSERT_NE(control->GetFont(), wanted);
        BroadcastScriptFontChange();
        EXPECT_EQ(control->GetFont(), wanted);
    }
}

} // namespace zor_sheet_test

namespace zor_sheet_test {

// A car taken off its train leaves the Cars grid at once: the notice names
// the train, and the rows of cars on no train go.
TEST_F(ZorSheetTest, ACarTakenOffItsTrainLeavesTheCarsGrid)
{
    COpsCentralSheet* sheet = OpenSampleSheetOn(COpsCentralSheet::TabCars);
    ASSERT_NE(sheet, nullptr);
    CRRDataGridCtrl* grid = sheet->m_carsPage.GetGrid();
    ASSERT_NE(grid, nullptr);
    Trains& trains = COpsCentralPage::GetLayout()->GetTrains();
    Train* train = nullptr;
    // Looks for a train with at least two cars, so that one can go while another's row remains to
    // be checked.
    for (int i = 0; i < trains.GetCount() && !train; ++i)
        if (Train* t = trains.GetTrainAt(i); t && t->GetCarCount() > 1)
            train = t;
    ASSERT_NE(train, nullptr);
    // Both ids are read before the removal, because the last position names another car
    // afterwards.
    const int removed = train->GetCar(train->GetCarCount() - 1)->id;
    const int kept = train->GetCar(0)->id;
    ASSERT_GE(grid->FindRowById(removed), 0);
    const int rows = grid->GetNumberRows();
    ASSERT_TRUE(train->RemoveCar(train->GetCarCount() - 1));
    Pump();
    // A negative row means the id is not in the grid. With the row count down by exactly one, this
    // shows that no other car's row went.
    EXPECT_LT(grid->FindRowById(removed), 0);
    EXPECT_GE(grid->FindRowById(kept), 0);
    EXPECT_EQ(grid->GetNumberRows(), rows - 1);
}

} // namespace zor_sheet_test

namespace zor_sheet_test {

// Opening a layout with operations data runs its "ao_init" routine when it
// has one (a file beside the layout here), says nothing when it has none,
// and leaves the program in run mode. Without comes first: a routine once
// found stays in the subroutine library.
TEST_F(ZorSheetTest, LayoutOpeningRunsItsOpsStartRoutineWhenThereIsOne)
{
    const std::string sample = ReadAll(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm");
    for (const bool withRoutine : {false, true}) {
        SCOPED_TRACE(withRoutine ? "with ao_init" : "without");
        // Separate folders keep the routine's file away from the round that must find none.
        const fs::path folder = dir.Path() / (withRoutine ? "with" : "without");
        fs::create_directories(folder);
        const fs::path p = folder / "Sample.kzm";
        WriteAll(p, sample);
        if (withRoutine)
            WriteAll(folder / "ao_init.txt", "LET opsstart = ran\r\nRETURN\r\n");
        // A value left from an earlier run would look as if the routine had run.
        GetScriptVariables().Remove("opsstart");
        // Leaves run mode first, so the check at the end passes only if opening the layout brought
        // it back.
        doctest::FrameCommand(ID_TOOL_EDIT_TRACK);
        CKZMDoc* doc = Open(p);
        ASSERT_TRUE(doc && doc->GetFirstView());
        doc->GetFirstView()->Activate(true);
        Pump();
        if (!doc->IsStarted())
            doc->DeferredStart();
        Pump();
        CString value;
        // GetValue tells whether the variable exists. It was removed above and the routine sets
        // it, so the result must equal withRoutine.
        EXPECT_EQ(GetScriptVariables().GetValue("opsstart", value), withRoutine);
        if (withRoutine)
            EXPECT_EQ(value, "ran");
        EXPECT_TRUE(boxes.Shown().empty()) << "no script error for a layout without the routine";
        EXPECT_EQ(GetActiveToolCommandId(), ID_TOOL_RUN);
        Manager().CloseDocuments(true);
        Pump();
    }
}

} // namespace zor_sheet_test
