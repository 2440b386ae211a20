// The Module Manager over a manager of fixture modules: its rows and their
// numbers, the picker's files, the row and zoom buttons with their
// enabling, the overlap marks, Cancel putting the modules back from
// memory, clicks in the schematic and what drops on it do.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>

#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "common/ScopedSetting.h"
#include "common/WaitBound.h"
#include "doc/DocTestFixture.h"
#include "Profile.h"
#include "kit/ListCtrlUtils.h"
#include "kit/WindowPos.h"
#include "modules/ModMgrSettings.h"
#include "modules/ModMgrSettingsDlg.h"
#include "modules/ModuleMgrDlg.h"
#include "modules/ModuleSchematicCtrl.h"
#include "track/Tracks.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"

namespace doctest {
namespace modulemgrdlgtest {

fs::path FixtureModule(const char* name)
{
    return fs::path(VM_FIXTURES_DIR) / "modules" / name;
}

CString Path(const fs::path& p)
{
    return CString(p.string().c_str());
}

// The module is read from its fixture file, then given its number and chain by hand, so a test can
// leave gaps in the numbers. Chain 0 shows as an empty Branch cell.
CModule Module(const char* fixture, int number, int chain = 0)
{
    CModule m = CModuleManager::CreateModule(Path(FixtureModule(fixture)), nullptr);
    m.number = number;
    m.chain = chain;
    return m;
}

// A junction module layout: its branch leaves through the top.
CString WriteJunction(const fs::path& file)
{
    // One through track is laid, its ends 50 in from the left and right edges of a width of 6000
    // and at half the height. The branch has no track here: it comes from the module kind.
    Layout layout;
    layout.SetName("Junction");
    layout.SetWidth(6000);
    layout.SetHeight(3000);
    layout.SetModuleKind(ModuleKindFromText("junction"));
    Tracks& tracks = layout.GetTracks();
    // NewJxn gives a place in the list while NewTrack takes ids, so each new end is looked up for
    // its id.
    const int a = tracks.GetJxnList().GetAt(tracks.NewJxn(50, 1500, 0))->GetId();
    const int b = tracks.GetJxnList().GetAt(tracks.NewJxn(5950, 1500, 0))->GetId();
    tracks.NewTrack(a, b, false);
    EXPECT_TRUE(SaveLayoutFile(layout, file.string().c_str()));
    return Path(file);
}

// Reads the cells as the list shows them, so a test sees whether the rows followed a change and
// not just whether the manager did.
std::vector<CString> Column(CModuleMgrDlg& d, int column)
{
    std::vector<CString> out;
    wxListCtrl* list = d.GetList();
    for (int i = 0; i < list->GetItemCount(); ++i)
        out.push_back(GetListItemText(list, i, column));
    return out;
}

bool Enabled(wxWindow& d, int id)
{
    return d.FindWindow(id) && d.FindWindow(id)->IsEnabled();
}

// The events are pumped so that the dialog has heard of the selection before a test presses a
// button that works on it.
void SelectRowByList(CModuleMgrDlg& d, int row)
{
    SelectListItem(d.GetList(), row);
    uitest::Pump(3);
}

// The result is relative to the schematic pane; a real mouse needs it turned into screen
// coordinates first.
wxPoint PixelOf(CModuleMgrDlg& d, const CPoint& layoutPoint)
{
    return d.GetSchematic()->LayoutToPixel(layoutPoint);
}

CPoint CentreOf(const CModule& m)
{
    return m.placement.CenterPoint();
}

// The temporary folder pointed, for a while, at an empty folder of its own.
class OwnTempFolder {
public:
    // The member folder exists before this body runs, so TMPDIR can point at it. The old value is
    // copied into a string because the pointer from getenv may not outlive the setenv.
    OwnTempFolder()
    {
        if (const char* kept = std::getenv("TMPDIR"))
            m_kept = kept;
        ::setenv("TMPDIR", m_dir.Path().c_str(), 1);
    }
    // Runs before the members are destroyed, so TMPDIR has left the folder by the time the folder
    // object goes. A variable that was not set before is removed again, not left empty.
    ~OwnTempFolder()
    {
        if (m_kept)
            ::setenv("TMPDIR", m_kept->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // A copy would put the variable back a second time, perhaps while the first object is still in
    // use.
    OwnTempFolder(const OwnTempFolder&) = delete;
    OwnTempFolder& operator=(const OwnTempFolder&) = delete;
    // The path is compared too: if the temporary folder were some other one, an empty folder here
    // would prove nothing.
    bool IsEmpty() const { return fs::temp_directory_path() == m_dir.Path() && fs::is_empty(m_dir.Path()); }

private:
    ScopedTempDir m_dir{"mmtemp"};
    std::optional<std::string> m_kept;
};

class ModuleMgrDlgTest : public DocTest {
protected:
    // The last module path is static and outlives a test, so it is cleared to keep one test's
    // picks out of the next.
    void SetUp() override
    {
        DocTest::SetUp();
        CModuleMgrDlg::LastModulePath() = CString();
        dialogs.SetTimeout(uitest::kWaitMs);
    }
    // Runs the dialog over the manager with the steps, then OK or Cancel;
    // true when it ended with OK.
    bool Run(const std::function<void(CModuleMgrDlg&)>& steps, int end = IDOK)
    {
        // The answer runs inside the call below, while this function's arguments still exist, so
        // capturing them by reference holds. An ASSERT that fails in the steps leaves just the
        // steps; the click after them still ends the dialog.
        dialogs.Answer([&, end](wxDialog& d) {
            auto& dlg = dynamic_cast<CModuleMgrDlg&>(d);
            // A fixed size keeps pixel positions and the fit scale independent of the window
            // position stored by an earlier run.
            d.SetSize(wxSize(640, 720));
            uitest::Pump(5);
            steps(dlg);
            uitest::ClickButton(d, end);
        });
        return RunModuleManagerDlg(manager, nullptr);
    }
    // The numbers 1, 2 and 4 leave 3 free, which is how the tests tell the lowest free number from
    // the one after the highest.
    void AddThree()
    {
        manager.AddModule(Module("Depot.kzm", 1));
        manager.AddModule(Module("Creek.kzm", 2));
        manager.AddModule(Module("Mill.kzm", 4));
    }

    // The dialog edits this object directly, so a test can read it while the dialog is open as
    // well as after.
    CModuleManager manager;
    ScriptedDialogs dialogs;
};

TEST_F(ModuleMgrDlgTest, AnEmptyManagerOffersOnlyAdd)
{
    // The shared folder may already hold such a file from elsewhere, so the test compares before
    // and after instead of expecting none.
    const fs::path oldBackup = fs::temp_directory_path() / "tmp_prev.mdef";
    const bool backupBefore = fs::exists(oldBackup);
    // The checks sit in a callback. If the dialog never opened none of them could fail, so the
    // flag is checked at the end.
    bool ran = false;
    Run([&](CModuleMgrDlg& d) {
        ran = true;
        EXPECT_EQ(d.GetTitle(), "Module Manager");
        wxListCtrl* list = d.GetList();
        ASSERT_NE(list, nullptr);
        const std::pair<const char*, int> columns[] = {
            {"No.", 40}, {"Name", 110}, {"Size (N)", 70}, {"Branch", 70}, {"Filename", 300}};
        ASSERT_EQ(list->GetColumnCount(), 5);
        for (int i = 0; i < 5; ++i) {
            wxListItem item;
            item.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(i, item);
            EXPECT_EQ(item.GetText(), columns[i].first);
            EXPECT_EQ(list->GetColumnWidth(i), columns[i].second) << columns[i].first;
        }
        EXPECT_EQ(list->GetItemCount(), 0);
        EXPECT_TRUE(Enabled(d, IDC_MM_ADD));
        for (const int id : {int(IDC_MM_REMOVE), int(IDC_MM_ROW_UP), int(IDC_MM_ROW_DOWN), int(IDC_MM_FIT),
                             int(IDC_MM_ZOOM_IN), int(IDC_MM_ZOOM_OUT)})
            EXPECT_FALSE(Enabled(d, id)) << id;
        EXPECT_GE(d.GetMinSize().x, 400);
        EXPECT_GE(d.GetMinSize().y, 500);
    });
    EXPECT_TRUE(ran);
    // The copy Cancel needs is kept in memory, not in the shared folder.
    EXPECT_EQ(fs::exists(oldBackup), backupBefore);
    // Closing the dialog has stored its position under this name in the profile.
    EXPECT_FALSE(GetProfileString(kWindowPosSection, "ModuleManager_Dialog").IsEmpty());
}

// Made larger, the schematic takes the room; the list widens and keeps
// its height, the buttons keep their corners.
TEST_F(ModuleMgrDlgTest, ControlsFollowTheirEdgesWhenTheDialogGrows)
{
    AddThree();
    Run([&](CModuleMgrDlg& d) {
        const struct {
            int id;
            // The rectangle is used as four differences, not as a place: the list's (0, 80, 100,
            // 0) means 80 further down and 100 wider.
            wxRect change; // of x, y, width and height
        } cases[] = {
            {IDC_MM_SCHEMATIC, wxRect(0, 0, 100, 80)}, {IDC_MM_LIST, wxRect(0, 80, 100, 0)},
            {IDC_MM_ADD, wxRect(100, 80, 0, 0)},        {IDC_MM_ZOOM_OUT, wxRect(100, 80, 0, 0)},
            {IDOK, wxRect(100, 80, 0, 0)},              {IDC_MM_SETTINGS, wxRect(0, 80, 0, 0)},
            {IDC_MM_HELP, wxRect(0, 80, 0, 0)},
        };
        std::vector<wxRect> before;
        // A child's rectangle is relative to its parent, so moving the dialog to the screen's
        // corner below does not enter into the differences.
        for (const auto& c : cases)
            before.push_back(d.FindWindow(c.id)->GetRect());
        const wxSize size = d.GetSize();
        // Grown from the screen's corner, the dialog stays on the screen.
        d.SetSize(0, 0, size.x + 100, size.y + 80);
        // The window system may apply a new size later, so the test waits for it before it reads
        // the controls.
        ASSERT_TRUE(uitest::PumpUntil([&] { return d.GetSize() == size + wxSize(100, 80); }));
        uitest::Pump(10);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const wxRect now = d.FindWindow(cases[i].id)->GetRect(), was = before[i];
            EXPECT_EQ(wxRect(now.x - was.x, now.y - was.y, now.width - was.width, now.height - was.height),
                      cases[i].change)
                << cases[i].id;
        }
    });
}

TEST_F(ModuleMgrDlgTest, RowsShowTheModulesAndAMissingFileAsUnknown)
{
    AddThree();
    CModule gone("/nowhere/Gone.kzm");
    gone.missing = true;
    gone.storedName = "Gone.kzm";
    gone.number = 7;
    gone.chain = 2;
    manager.AddModule(gone);
    Run([&](CModuleMgrDlg& d) {
        EXPECT_EQ(Column(d, MM_COL_NUMBER), (std::vector<CString>{"1", "2", "4", "7"}));
        EXPECT_EQ(Column(d, MM_COL_NAME), (std::vector<CString>{"Depot", "Creek", "Mill", "??"}));
        const std::vector<CString> sizes = Column(d, MM_COL_SIZE);
        EXPECT_FALSE(sizes[0].IsEmpty());
        EXPECT_TRUE(sizes[3].IsEmpty());
        // Just the chain is compared, as a mark for an overlap may follow it in the same cell.
        EXPECT_EQ(Column(d, MM_COL_BRANCH)[3].Left(1), "2");
        EXPECT_EQ(Column(d, MM_COL_FILE)[3], "/nowhere/Gone.kzm");
    });
    // Kept in the assembly as it was.
    ASSERT_EQ(manager.GetCount(), 4);
    EXPECT_TRUE(manager.GetModule(3).missing);
}

TEST_F(ModuleMgrDlgTest, PickedLayoutsGoAfterTheSelectedRowWithTheFreeNumbers)
{
    AddThree();
    const CString mill = Path(FixtureModule("Mill.kzm")), depot = Path(FixtureModule("Depot.kzm"));
    fs::path notes = dir.Path() / "notes.txt";
    WriteAll(notes, "not a layout");
    Run([&](CModuleMgrDlg& d) {
        SelectRowByList(d, 1);
        // Two of the four names can be used; the absent file and the text file are passed over.
        // Mill takes 3, the lowest free number, and Depot takes 5 because 4 is in use. Both go
        // after row 1, in the order given, ahead of the old number 4.
        d.OnPicked({mill, Path(dir.Path() / "absent.kzm"), Path(notes), depot});
        EXPECT_EQ(Column(d, MM_COL_NUMBER), (std::vector<CString>{"1", "2", "3", "5", "4"}));
        EXPECT_EQ(Column(d, MM_COL_NAME), (std::vector<CString>{"Depot", "Creek", "Mill", "Depot", "Mill"}));
        EXPECT_EQ(CModuleMgrDlg::LastModulePath(), depot);
        // Nothing selected: at the end.
        ClearListSelection(d.GetList());
        // Numbers 1 to 5 are now all in use, so the new row gets 6.
        d.OnPicked({mill});
        EXPECT_EQ(Column(d, MM_COL_NUMBER).back(), "6");
    });
    ASSERT_EQ(manager.GetCount(), 6);
    EXPECT_EQ(manager.GetModule(2).path, mill);
}

TEST_F(ModuleMgrDlgTest, AModuleDefinitionReplacesEveryRowAndABadOneChangesNothing)
{
    // A manager apart from the dialog's, used to write the definition file that is picked below.
    CModuleManager saved;
    saved.AddModule(Module("Creek.kzm", 8));
    saved.AddModule(Module("Mill.kzm", 9, 2));
    const CString mdef = Path(dir.Path() / "pair.mdef");
    ASSERT_TRUE(saved.SaveMdefFile(mdef));
    const fs::path bad = dir.Path() / "bad.mdef";
    // XML that breaks off inside a tag, so reading it has to fail.
    WriteAll(bad, "<modules><module");
    AddThree();
    Run([&](CModuleMgrDlg& d) {
        d.OnPicked({Path(bad)});
        EXPECT_EQ(Column(d, MM_COL_NUMBER), (std::vector<CString>{"1", "2", "4"}));
        // The count is asserted first because the next line reads the first box.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_GE(boxes.Shown()[0].text.Find("bad.mdef"), 0) << boxes.Shown()[0].text.c_str();
        SelectRowByList(d, 0);
        d.OnPicked({mdef});
        // The file's numbers 8 and 9 are taken as they are. The selected row plays no part, since
        // the rows are replaced and not added to.
        EXPECT_EQ(Column(d, MM_COL_NUMBER), (std::vector<CString>{"8", "9"}));
        // A chain that hangs from no junction lies over the first module.
        EXPECT_EQ(Column(d, MM_COL_BRANCH), (std::vector<CString>{"", "2 OVERLAPPING"}));
    });
    EXPECT_EQ(manager.GetCount(), 2);
}

TEST_F(ModuleMgrDlgTest, RowButtonsFollowTheSelection)
{
    AddThree();
    Run([&](CModuleMgrDlg& d) {
        struct Case {
            int row;
            bool remove, up, down;
        };
        // Row -1 stands for no selection. The first row cannot go up and the last cannot go down.
        for (const Case c : {Case{-1, false, false, false}, Case{0, true, false, true}, Case{1, true, true, true},
                             Case{2, true, true, false}}) {
            ClearListSelection(d.GetList());
            if (c.row >= 0)
                SelectRowByList(d, c.row);
            // Updates the buttons directly, so the checks do not hang on list events having
            // arrived; the case without a selection pumps none.
            d.RefreshControls(false);
            EXPECT_EQ(Enabled(d, IDC_MM_REMOVE), c.remove) << c.row;
            EXPECT_EQ(Enabled(d, IDC_MM_ROW_UP), c.up) << c.row;
            EXPECT_EQ(Enabled(d, IDC_MM_ROW_DOWN), c.down) << c.row;
        }
        // Down moves the row and its module; the moved row stays selected.
        SelectRowByList(d, 0);
        uitest::ClickButton(d, IDC_MM_ROW_DOWN);
        EXPECT_EQ(Column(d, MM_COL_NAME), (std::vector<CString>{"Creek", "Depot", "Mill"}));
        EXPECT_EQ(GetFirstSelectedListItem(d.GetList()), 1);
        // The manager keeps a selection of its own, which has to move along with the list's.
        // Number 1 is now at index 1: a module takes its number with it when it moves.
        EXPECT_EQ(manager.FirstSelectedIndex(), 1);
        EXPECT_EQ(manager.GetModule(1).number, 1);
        // Removing the last row selects the new last; the only row leaves none.
        SelectRowByList(d, 2);
        // With three rows, removing row 2 selects row 1. The two clicks that follow select nothing
        // themselves: they rely on the selection passing to a remaining row each time.
        uitest::ClickButton(d, IDC_MM_REMOVE);
        EXPECT_EQ(GetFirstSelectedListItem(d.GetList()), 1);
        uitest::ClickButton(d, IDC_MM_REMOVE);
        uitest::ClickButton(d, IDC_MM_REMOVE);
        EXPECT_EQ(d.GetList()->GetItemCount(), 0);
        EXPECT_EQ(GetFirstSelectedListItem(d.GetList()), -1);
        EXPECT_FALSE(Enabled(d, IDC_MM_REMOVE));
    });
    EXPECT_EQ(manager.GetCount(), 0);
}

TEST_F(ModuleMgrDlgTest, CancelPutsBackTheModulesOfTheOpening)
{
    AddThree();
    // A chain other than 0, so that a Cancel which lost the chains would be noticed.
    manager.GetModule(2).chain = 3;
    // A copy by value, which the edits in the dialog do not touch.
    const CModuleManager before = manager;
    // The copy Cancel needs is kept in memory: nothing goes to the shared
    // temporary folder while the dialog runs nor after it.
    OwnTempFolder shared;
    // One module is removed and one added, so there are three again and the count alone could not
    // tell the edited list from the old one. That is why the paths, numbers and chains are
    // compared too.
    const auto edit = [&](CModuleMgrDlg& d) {
        SelectRowByList(d, 0);
        uitest::ClickButton(d, IDC_MM_REMOVE);
        d.OnPicked({Path(FixtureModule("Mill.kzm"))});
        SelectRowByList(d, 1);
        uitest::ClickButton(d, IDC_MM_ROW_UP);
        // Checked while the dialog is open, because a file deleted on closing would no longer be
        // there afterwards.
        EXPECT_TRUE(shared.IsEmpty());
    };
    EXPECT_FALSE(Run(edit, IDCANCEL));
    ASSERT_EQ(manager.GetCount(), before.GetCount());
    for (int i = 0; i < before.GetCount(); ++i) {
        EXPECT_EQ(manager.GetModule(i).path, before.GetModule(i).path) << i;
        EXPECT_EQ(manager.GetModule(i).number, before.GetModule(i).number) << i;
        EXPECT_EQ(manager.GetModule(i).chain, before.GetModule(i).chain) << i;
    }
    // OK keeps the edits.
    EXPECT_TRUE(Run(edit, IDOK));
    EXPECT_NE(manager.GetModule(0).path, before.GetModule(0).path);
    EXPECT_TRUE(shared.IsEmpty());
}

// Escape typed in the dialog ends it as Cancel does, wherever the focus
// is: the modules of the opening come back.
TEST_F(ModuleMgrDlgTest, EscapeEndsTheDialogAsCancelDoes)
{
    for (const int focus : {int(IDC_MM_LIST), int(IDC_MM_SCHEMATIC)}) {
        SCOPED_TRACE(focus);
        // The manager lives through both passes, so each one starts by emptying it.
        manager.Clear();
        AddThree();
        std::vector<std::string> faults;
        bool focused = false;
        // Queued here and not through Run, which would press a button after the steps; in this
        // test the key has to end the dialog.
        dialogs.Answer([&](wxDialog& d) {
            auto& dlg = dynamic_cast<CModuleMgrDlg&>(d);
            d.SetSize(wxSize(640, 720));
            ASSERT_TRUE(uitest::WaitUntilPlaced(d));
            faults = uitest::ReadabilityFaults(d);
            SelectRowByList(dlg, 0);
            uitest::ClickButton(d, IDC_MM_REMOVE);
            // The manager itself is down to two while the dialog is open, so the three found after
            // it show that they were put back.
            ASSERT_EQ(manager.GetCount(), 2);
            // The real pointer into the control, then the key.
            wxWindow& target = *d.FindWindow(focus);
            ASSERT_TRUE(uitest::WaitUntilPlaced(target));
            const wxRect r = target.GetScreenRect();
            const wxPoint at(r.x + r.width - 20, r.y + r.height - 12);
            wxUIActionSimulator sim;
            sim.MouseMove(at);
            // The pointer's move takes effect later, and a click sent too early would land at its
            // old place.
            ASSERT_TRUE(uitest::SettleUntil([&] { return wxGetMousePosition() == at; }));
            sim.MouseClick();
            // The focus may go to a window inside the control, so a descendant counts as well.
            focused = uitest::SettleUntil([&] {
                wxWindow* now = wxWindow::FindFocus();
                return now && (now == &target || target.IsDescendant(now));
            });
            sim.Char(WXK_ESCAPE);
        });
        EXPECT_FALSE(RunModuleManagerDlg(manager, nullptr));
        // Without this, Escape could pass the test with the focus somewhere other than the control
        // being tried.
        EXPECT_TRUE(focused);
        EXPECT_EQ(manager.GetCount(), 3);
        EXPECT_THAT(faults, testing::IsEmpty());
    }
}

TEST_F(ModuleMgrDlgTest, AModuleOverAnEarlierOneIsMarkedUntilTheOverlapGoes)
{
    manager.AddModule(Module("Depot.kzm", 1));
    manager.AddModule(Module("Creek.kzm", 2));
    // A chain hanging from no junction starts where the first module lies.
    manager.AddModule(Module("Mill.kzm", 3, 3));
    Run([&](CModuleMgrDlg& d) {
        // The later module carries the mark, after its chain; the row it lies over stays unmarked.
        EXPECT_EQ(Column(d, MM_COL_BRANCH), (std::vector<CString>{"", "", "3 OVERLAPPING"}));
        SelectRowByList(d, 0);
        uitest::ClickButton(d, IDC_MM_REMOVE);
        // With Depot gone Creek is the first module and lies at the start, so Mill still overlaps.
        EXPECT_EQ(Column(d, MM_COL_BRANCH), (std::vector<CString>{"", "3 OVERLAPPING"}));
        SelectRowByList(d, 0);
        uitest::ClickButton(d, IDC_MM_REMOVE);
        // Alone, Mill loses the mark but keeps its chain 3.
        EXPECT_EQ(Column(d, MM_COL_BRANCH), (std::vector<CString>{"3"}));
    });
}

TEST_F(ModuleMgrDlgTest, ZoomButtonsScaleByOneAndAHalfAndFitGoesBack)
{
    AddThree();
    Run([&](CModuleMgrDlg& d) {
        CModuleSchematicCtrl& s = *d.GetSchematic();
        EXPECT_TRUE(s.IsFitMode());
        EXPECT_FALSE(Enabled(d, IDC_MM_FIT));
        EXPECT_TRUE(Enabled(d, IDC_MM_ZOOM_IN));
        const double fit = s.GetScale();
        uitest::ClickButton(d, IDC_MM_ZOOM_IN);
        // A smaller scale shows things larger, so zooming in divides. From fit / 1.5, two steps
        // out give fit / 1.5 * 1.5 * 1.5, which is fit * 1.5.
        EXPECT_NEAR(s.GetScale(), fit / 1.5, 1e-6);
        EXPECT_FALSE(s.IsFitMode());
        EXPECT_TRUE(Enabled(d, IDC_MM_FIT));
        uitest::ClickButton(d, IDC_MM_ZOOM_OUT);
        uitest::ClickButton(d, IDC_MM_ZOOM_OUT);
        EXPECT_NEAR(s.GetScale(), fit * 1.5, 1e-6);
        uitest::ClickButton(d, IDC_MM_FIT);
        EXPECT_TRUE(s.IsFitMode());
        EXPECT_NEAR(s.GetScale(), s.GetFitScale(), 1e-6);
        EXPECT_FALSE(Enabled(d, IDC_MM_FIT));
    });
}

TEST_F(ModuleMgrDlgTest, SettingsOpensTheDisplaySettingsOverTheManager)
{
    ScopedSetting stored{SettingNo::ModMgrSettings, ""};
    AddThree();
    wxString title;
    Run([&](CModuleMgrDlg& d) {
        // Queued from inside the first dialog's steps, ahead of the click that opens the settings
        // dialog on top of it.
        dialogs.Answer([&](wxDialog& settings) {
            title = settings.GetTitle();
            uitest::ClickButton(settings, IDCANCEL);
        });
        uitest::ClickButton(d, IDC_MM_SETTINGS);
    });
    EXPECT_EQ(title, "Module Manager Settings");
}

// The settings dialog's Save and Load work on the manager's modules: a
// file that cannot be written or read says so and changes nothing.
TEST_F(ModuleMgrDlgTest, TheSettingsSaveAndLoadTheManagersModules)
{
    ScopedSetting stored{SettingNo::ModMgrSettings, ""};
    AddThree();
    const fs::path saved = dir.Path() / "saved.mdef";
    const fs::path bad = dir.Path() / "bad.mdef";
    WriteAll(bad, "<modules><module");
    Recorder files;
    // In the order of the clicks: a save that works, a save into a folder that does not exist, a
    // load of the broken file and a load of the file saved first.
    files.answers = {Path(saved), Path(dir.Path() / "no" / "such" / "x.mdef"), Path(bad), Path(saved)};
    std::vector<CString> afterBadLoad, afterLoad;
    Run([&](CModuleMgrDlg& d) {
        dialogs.Answer([&](wxDialog& settings) {
            uitest::ClickButton(settings, IDC_MMS_SAVE);
            uitest::ClickButton(settings, IDC_MMS_SAVE);
            uitest::ClickButton(settings, IDC_MMS_LOAD);
            afterBadLoad = Column(d, MM_COL_NUMBER);
            // The file saved first, with one module fewer than now.
            SelectRowByList(d, 0);
            // Leaves 2 and 4 in the manager, so the load that follows has something to bring back.
            // Without it a load that did nothing would look the same.
            uitest::ClickButton(d, IDC_MM_REMOVE);
            uitest::ClickButton(settings, IDC_MMS_LOAD);
            afterLoad = Column(d, MM_COL_NUMBER);
            uitest::ClickButton(settings, IDOK);
        });
        uitest::ClickButton(d, IDC_MM_SETTINGS);
    });
    EXPECT_TRUE(fs::exists(saved));
    // One box for the failed save, then one for the failed load. The save and the load that worked
    // show none.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_GE(boxes.Shown()[0].text.Find("x.mdef"), 0) << boxes.Shown()[0].text.c_str();
    EXPECT_GE(boxes.Shown()[1].text.Find("bad.mdef"), 0) << boxes.Shown()[1].text.c_str();
    EXPECT_EQ(afterBadLoad, (std::vector<CString>{"1", "2", "4"}));
    EXPECT_EQ(afterLoad, (std::vector<CString>{"1", "2", "4"}));
    EXPECT_EQ(manager.GetCount(), 3);
}

TEST_F(ModuleMgrDlgTest, AClickSelectsInTheSchematicAndTheList)
{
    AddThree();
    Run([&](CModuleMgrDlg& d) {
        d.Raise();
        ASSERT_TRUE(uitest::PumpUntil([&] { return d.GetSchematic()->IsShownOnScreen(); }));
        uitest::Pump(20);
        ASSERT_TRUE(uitest::WaitUntilPlaced(*d.GetSchematic()));
        wxUIActionSimulator mouse;
        CModuleSchematicCtrl& s = *d.GetSchematic();
        // The simulator takes screen coordinates. The pause between move and click lets the pane
        // see the pointer arrive first.
        const auto clickAt = [&](const wxPoint& pixel) {
            mouse.MouseMove(s.ClientToScreen(pixel));
            uitest::Pump(5);
            mouse.MouseClick();
            uitest::Pump(10);
        };
        clickAt(PixelOf(d, CentreOf(manager.GetModule(1))));
        EXPECT_TRUE(uitest::PumpUntil([&] { return GetFirstSelectedListItem(d.GetList()) == 1; }));
        // The list and the manager are both checked, as a click in the schematic has to reach each
        // of them.
        EXPECT_EQ(manager.FirstSelectedIndex(), 1);
        // Empty floor: nothing stays selected.
        clickAt(wxPoint(3, s.GetClientSize().y - 3));
        EXPECT_TRUE(uitest::PumpUntil([&] { return GetFirstSelectedListItem(d.GetList()) == -1; }));
        EXPECT_EQ(manager.FirstSelectedIndex(), -1);
    });
}

// Drops as the drag-over marks leave them: the module pressed, the end or
// module under the pointer, then the names let go at a point.
TEST_F(ModuleMgrDlgTest, DropsMoveRemoveReplaceAndAddModules)
{
    const CString mill = Path(FixtureModule("Mill.kzm"));
    const CString junction = WriteJunction(dir.Path() / "Junction.kzm");
    CModuleManager pair;
    pair.AddModule(Module("Creek.kzm", 8));
    pair.AddModule(Module("Creek.kzm", 9, 2));
    const CString mdef = Path(dir.Path() / "pair.mdef");
    ASSERT_TRUE(pair.SaveMdefFile(mdef));
    const CString notes = Path(dir.Path() / "notes.txt");
    WriteAll(notes.c_str(), "not a layout");

    // OwnPlace is a point just below the dragged module, FarCorner is 2 pixels in from the pane's
    // lower right corner, and OnModule is the centre of the target or, without one, of the module
    // with the hot end.
    enum Where { OwnPlace, FarCorner, OnModule };
    struct Case {
        const char* what;
        int dragged;       // -1 none
        int target;        // module flagged as the drop target
        int hotModule;     // module with a hot end, -1 none
        int hotSide;
        Where where;
        std::vector<CString> names; // empty: the dragged module's own file
        std::vector<CString> rows;  // numbers after the drop
        std::vector<CString> branches;
    };
    // New files take the lowest free number: Mill dropped on module 2 becomes 3, as 2 is still in
    // use, and with the junction as 5 it again becomes 3. A ",3" after a file name gives the
    // chain. A module definition at the head of the names replaces all rows, and the file after it
    // adds none.
    const Case cases[] = {
        {"dragged back beside its place", 1, -1, -1, 0, OwnPlace, {}, {"1", "2", "4"}, {"", "", ""}},
        {"dragged far away", 0, -1, -1, 0, FarCorner, {}, {"2", "4"}, {"", ""}},
        {"moved to the first's left end", 2, -1, 0, 0, OnModule, {}, {"4", "1", "2"}, {"", "", ""}},
        {"a file on a module's centre", -1, 1, -1, 0, OnModule, {mill}, {"1", "3", "4"}, {"", "", ""}},
        // Nothing to take its place: the module under the pointer stays.
        {"a file that is no layout on a module's centre", -1, 1, -1, 0, OnModule, {notes}, {"1", "2", "4"},
         {"", "", ""}},
        {"a file on the junction's end 2", -1, -1, 3, 2, OnModule, {mill}, {"1", "2", "4", "5", "3"},
         {"", "", "", "1,0", "1"}},
        {"a file with its chain on empty space", -1, -1, -1, 0, FarCorner, {mill + ",3"},
         {"1", "2", "4", "3"}, {"", "", "", "3 OVERLAPPING"}},
        {"a module definition first", -1, -1, -1, 0, FarCorner, {mdef, mill}, {"8", "9"}, {"", "2 OVERLAPPING"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each run ends with OK and keeps its changes, so the next case needs a fresh start.
        manager.Clear();
        AddThree();
        // Index 3 exists once the junction has been added after the three modules, so this has to
        // come before the hot end is set.
        if (c.hotModule == 3) {
            CModule j = CModuleManager::CreateModule(junction, nullptr);
            j.number = 5;
            manager.AddModule(j);
        }
        std::vector<CString> rows, branches;
        Run([&](CModuleMgrDlg& d) {
            CModuleSchematicCtrl& s = *d.GetSchematic();
            CModuleManager& mm = d.GetModuleManager();
            // The marks a drag would leave are set by hand. They have to be in place before
            // DropNames, which is given nothing but names and a point.
            if (c.dragged >= 0)
                mm.GetModule(c.dragged).flags |= MODULE_FLAG_DRAGGED;
            if (c.target >= 0)
                mm.GetModule(c.target).flags |= MODULE_FLAG_DROP_TARGET;
            if (c.hotModule >= 0)
                mm.GetModule(c.hotModule).ends[c.hotSide].hot = true;
            wxPoint at;
            if (c.where == FarCorner) {
                at = wxPoint(s.GetClientSize().x - 2, s.GetClientSize().y - 2);
            } else {
                const int m = c.where == OwnPlace ? c.dragged : c.target >= 0 ? c.target : c.hotModule;
                CPoint p = CentreOf(mm.GetModule(m));
                if (c.where == OwnPlace)
                    p.y = mm.GetModule(m).placement.bottom + 1500; // below it, within reach
                at = PixelOf(d, p);
            }
            std::vector<CString> names = c.names;
            // A drag within the pane hands over the module's own path, so a case without names
            // does the same.
            if (names.empty())
                names = {mm.GetModule(c.dragged).path};
            s.DropNames(names, at);
            rows = Column(d, MM_COL_NUMBER);
            branches = Column(d, MM_COL_BRANCH);
            // Whatever the drop did, no mark may remain, or the next drop would act on an old one.
            EXPECT_EQ(mm.FindFlagged(MODULE_FLAG_DRAGGED), -1);
            int side = 0;
            EXPECT_EQ(mm.FindHotEnd(side), -1);
        });
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(branches, c.branches);
    }
}

// The pane as it paints: the floor's colour, a navy outline at the edge
// and the modules drawn over it.
TEST_F(ModuleMgrDlgTest, TheSchematicFillsTheFloorInsideANavyOutline)
{
    ScopedSetting stored{SettingNo::ModMgrSettings, ""};
    // These settings are shared by the whole program, so the green floor has to be taken back
    // after the run.
    TheModMgrSettings().InitAtStartup("flc=10,100,20");
    AddThree();
    wxImage picture;
    Run([&](CModuleMgrDlg& d) {
        CModuleSchematicCtrl& s = *d.GetSchematic();
        const wxSize size = s.GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The inner block ends the drawing context before the bitmap is converted: a bitmap
            // should not be read while it is still selected into one.
            wxMemoryDC dc(bitmap);
            // White is neither the floor's colour nor the outline's, so a spot the pane failed to
            // paint would fail the checks.
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            s.PrepareDC(dc);
            s.Draw(dc);
        }
        picture = bitmap.ConvertToImage();
    });
    // Put back ahead of the ASSERT, which would otherwise leave the test with the green floor
    // still set.
    TheModMgrSettings().InitAtStartup("");
    ASSERT_TRUE(picture.IsOk());
    const int w = picture.GetWidth(), h = picture.GetHeight();
    const auto colour = [&](int x, int y) {
        return RGB(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
    };
    // Three pixels below the top edge the point is inside the outline and clear of the modules.
    EXPECT_EQ(colour(w / 2, 3), RGB(10, 100, 20));
    // The middle of each edge on the outermost pixels, w - 1 and h - 1 being the last ones, so the
    // whole outline has to lie within the pane.
    for (const wxPoint p : {wxPoint(0, h / 2), wxPoint(w - 1, h / 2), wxPoint(w / 2, 0), wxPoint(w / 2, h - 1)})
        EXPECT_EQ(colour(p.x, p.y), RGB(0, 0, 128)) << p.x << "," << p.y;
}

TEST(ModuleDropText, LinesBecomeNames)
{
    EXPECT_EQ(SplitDroppedText("/a/One.kzm,3\r\n\r\nfile:///b/Two.kzm\n"),
              (std::vector<CString>{"/a/One.kzm,3", "/b/Two.kzm"}));
    // An empty text gives no names at all, not one empty name.
    EXPECT_TRUE(SplitDroppedText("").empty());
}

} // namespace modulemgrdlgtest
} // namespace doctest
