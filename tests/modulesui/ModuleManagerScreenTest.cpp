// The Module Manager in the running program as a user meets it: chosen
// from the File menu by keys, three module layouts added through the
// layout picker, the third dragged by mouse to the first one's free end,
// OK; opened again, a module removed and the dialog cancelled. The dialog
// looks as recorded (the schematic pane aside: its drawing is its own
// test's). VM_WRITE_VIEW_PICTURES=<folder> writes the picture anew.
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "common/PointerDrag.h"
#include "common/WaitBound.h"
#include "content/ChooserPage.h"
#include "content/ContentPickers.h"
#include "content/FavItemsList.h"
#include "foundation/Filename.h"
#include "foundation/StringHelpers.h"
#include "kit/ListCtrlUtils.h"
#include "modules/ModuleMgrDlg.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "modulesui/ScreenSteps.h"
#include "ui/PictureCompare.h"

namespace doctest {
namespace modulemanagerscreentest {

using namespace screensteps;

CLayoutPicker* FindShownPicker()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* picker = dynamic_cast<CLayoutPicker*>(w); picker && picker->IsShown())
            return picker;
    return nullptr;
}

std::vector<CString> ModuleNames(const CModuleManager& manager)
{
    std::vector<CString> out;
    for (const CModule& m : manager.GetModules())
        out.push_back(m.GetName());
    return out;
}

// The dialog as the display shows it, with the schematic pane and the
// file names (they hold the test's own folder) blacked out.
wxImage DialogWithoutSchematic(CModuleMgrDlg& d)
{
    wxImage shot = uitest::Shot(d);
    const auto blackOut = [&](const wxRect& screen) {
        const wxRect r(screen.GetPosition() - d.GetScreenPosition(), screen.GetSize());
        shot.SetRGB(r.Intersect(wxRect(shot.GetSize())), 0, 0, 0);
    };
    blackOut(d.GetSchematic()->GetScreenRect());
    wxListCtrl* list = d.GetList();
    wxRect files = list->GetScreenRect();
    int left = 0;
    for (int i = 0; i < MM_COL_FILE; ++i)
        left += list->GetColumnWidth(i);
    files.x += left;
    files.width -= left;
    blackOut(files);
    return shot;
}

} // namespace modulemanagerscreentest

using namespace modulemanagerscreentest;

class ModuleManagerScreenTest : public ViewTest {};

TEST_F(ModuleManagerScreenTest, ModulesPickedAndJoinedByMouseStayWithTheLayoutAndCancelKeepsThem)
{
    CMainFrame& frame = PlaceMainWindow();
    // The modules where Add looks first.
    const fs::path components = fs::path(GetAppDataFolder().c_str()) / "Layouts" / "Modules" / "N" / "Components";
    fs::create_directories(components);
    // Listed as the program lists the data folder's layouts when it starts.
    for (const char* name : {"Depot.kzm", "Creek.kzm", "Mill.kzm"}) {
        fs::copy_file(fs::path(VM_FIXTURES_DIR) / "modules" / name, components / name,
                      fs::copy_options::overwrite_existing);
        GetKZMApp()->GetFavItemsList().AddFileUnderFolder("Layouts", CString((components / name).string().c_str()));
    }
    CModuleMgrDlg::LastModulePath() = CString();

    ScriptedDialogs dialogs;
    dialogs.SetTimeout(uitest::kWaitMs);
    std::vector<CString> notes;
    std::vector<CString> picked, joined;
    dialogs.Answer([&](wxDialog& d) {
        auto& dlg = dynamic_cast<CModuleMgrDlg&>(d);
        d.SetPosition(wxPoint(40, 40));
        d.SetSize(wxSize(640, 720));
        uitest::Settle(300);
        ClickOn(*d.FindWindow(IDC_MM_ADD));
        CLayoutPicker* picker = nullptr;
        if (!uitest::SettleUntil([&] { return (picker = FindShownPicker()) != nullptr; }))
            return notes.push_back("no picker");
        // The first time at the N modules' components.
        if (!StrEndsWith(ToInternalSeparators(picker->initialPath), "/Layouts/Modules/N/Components"))
            return notes.push_back("the picker starts at " + picker->initialPath);
        wxListCtrl* rows = picker->GetLocalPage().GetList();
        if (!uitest::SettleUntil([&] { return rows->GetItemCount() == 3; }))
            return notes.push_back("the picker lists " + CString(std::to_string(rows->GetItemCount()).c_str()));
        SelectAllListItems(rows);
        uitest::Settle(100);
        ClickOn(*picker->FindWindow(IDOK));
        if (!uitest::SettleUntil([&] { return dlg.GetList()->GetItemCount() == 3; }))
            return notes.push_back("nothing picked");
        picked = ModuleNames(dlg.GetModuleManager());
        uitest::Settle(300);
        uitest::ComparePictureWithFixture(DialogWithoutSchematic(dlg), "module_manager_picked");

        // The third module by mouse to the first one's free end.
        CModuleSchematicCtrl& pane = *dlg.GetSchematic();
        const CModuleManager& mm = dlg.GetModuleManager();
        const CRect first = mm.GetModule(0).placement;
        if (!uitest::WaitUntilPlaced(pane))
            return notes.push_back("the schematic never settled on the screen");
        const wxPoint from = pane.ClientToScreen(pane.LayoutToPixel(mm.GetModule(2).placement.CenterPoint()));
        const wxPoint to = pane.ClientToScreen(pane.LayoutToPixel(CPoint(first.left - 200, first.CenterPoint().y)));
        uitest::PointerDrag drag({from.x, from.y}, {to.x, to.y});
        if (!uitest::SettleUntil([&] { return drag.Done(); }))
            notes.push_back("the drag did not end");
        uitest::Settle(300);
        joined = ModuleNames(dlg.GetModuleManager());
        uitest::SaveScreenshot(GrabScreenRect(wxRect(0, 0, 900, 800)), "module_manager_joined");
        ClickOn(*d.FindWindow(IDOK));
    });
    ASSERT_TRUE(ChooseFromFileMenu(frame, ID_MODULE_MANAGER));
    ASSERT_TRUE(uitest::SettleUntil([&] { return dialogs.Shown().size() == 1; }));
    ASSERT_TRUE(notes.empty()) << notes.front();
    EXPECT_EQ(dialogs.Shown()[0].title, "Module Manager");
    EXPECT_EQ(dialogs.Shown()[0].result, IDOK);
    ASSERT_EQ(picked.size(), 3u);
    CKZMDoc* doc = GetKZMApp()->GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    // Let go at the first one's free end, the third goes before it.
    EXPECT_EQ(joined, (std::vector<CString>{picked[2], picked[0], picked[1]}));
    // Assembled: each module's one straight and a joining straight between
    // neighbours; only the two outer ends stay open.
    const Layout& built = doc->GetLayout();
    int tracks = 0;
    for (const CObj* obj : built.GetTracks().GetTrackList().Items())
        tracks += dynamic_cast<const Track*>(obj) != nullptr;
    int openEnds = 0;
    for (const CObj* obj : built.GetTracks().GetJxnList().Items())
        if (const auto* j = dynamic_cast<const Jxn*>(obj); j && j->GetLinkCount() == 1)
            ++openEnds;
    EXPECT_EQ(tracks, 5);
    EXPECT_EQ(openEnds, 2);
    EXPECT_EQ(doc->GetModules().GetJoints().size(), 2u);
    EXPECT_EQ(ModuleNames(doc->GetModules()), joined);

    // Again: a module removed, then Cancel puts the list back.
    const std::vector<CString> kept = joined;
    int rowsAfterRemove = -1;
    dialogs.Answer([&](wxDialog& d) {
        auto& dlg = dynamic_cast<CModuleMgrDlg&>(d);
        uitest::Settle(300);
        SelectListItem(dlg.GetList(), 0);
        wxWindow* remove = d.FindWindow(IDC_MM_REMOVE);
        if (!uitest::SettleUntil([&] { return remove->IsEnabled(); }))
            notes.push_back("Remove stays disabled");
        ClickOn(*remove);
        uitest::SettleUntil(
            [&] { return dlg.GetList()->GetItemCount() < static_cast<int>(kept.size()); });
        rowsAfterRemove = dlg.GetList()->GetItemCount();
        ClickOn(*d.FindWindow(IDCANCEL));
    });
    ASSERT_TRUE(ChooseFromFileMenu(frame, ID_MODULE_MANAGER));
    ASSERT_TRUE(uitest::SettleUntil([&] { return dialogs.Shown().size() == 2; }));
    EXPECT_EQ(dialogs.Shown()[1].result, IDCANCEL);
    EXPECT_EQ(rowsAfterRemove, static_cast<int>(kept.size()) - 1);
    EXPECT_EQ(ModuleNames(doc->GetModules()), kept);
}

// With the sample open, the Module Manager works in a new layout of its
// own; cancelled without a module, it leaves nothing behind: the new
// layout closes and the sample is the active layout again.
TEST_F(ModuleManagerScreenTest, CancelWithoutModulesClosesTheLayoutMadeForThem)
{
    CMainFrame& frame = PlaceMainWindow();
    CKZMView* sample = OpenSample();
    ASSERT_NE(sample, nullptr);
    sample->Activate(true);
    CKZMDoc* sampleDoc = sample->GetKZMDoc();
    ASSERT_FALSE(sampleDoc->GetLayout().IsEmpty());
    uitest::Settle(200);
    const size_t before = CKZMDoc::GetOpenDocuments().size();

    ScriptedDialogs dialogs;
    dialogs.SetTimeout(uitest::kWaitMs);
    CKZMDoc* workedIn = nullptr;
    size_t openWhileShown = 0;
    dialogs.Answer([&](wxDialog& d) {
        workedIn = GetKZMApp()->GetActiveDoc();
        openWhileShown = CKZMDoc::GetOpenDocuments().size();
        uitest::Settle(200);
        ClickOn(*d.FindWindow(IDCANCEL));
    });
    ASSERT_TRUE(ChooseFromFileMenu(frame, ID_MODULE_MANAGER));
    ASSERT_TRUE(uitest::SettleUntil([&] { return dialogs.Shown().size() == 1; }));
    EXPECT_EQ(dialogs.Shown()[0].result, IDCANCEL);
    EXPECT_EQ(openWhileShown, before + 1) << "the manager works in a layout of its own";
    EXPECT_NE(workedIn, sampleDoc);
    EXPECT_TRUE(uitest::SettleUntil([&] { return CKZMDoc::GetOpenDocuments().size() == before; }))
        << CKZMDoc::GetOpenDocuments().size() << " layouts open";
    EXPECT_EQ(GetKZMApp()->GetActiveDoc(), sampleDoc);
    EXPECT_FALSE(sampleDoc->GetLayout().IsEmpty());
}

} // namespace doctest
