// The editing commands as a user reaches them: items found by their text
// in the main window's Edit, Track and Scenery menus, enabled as the menu
// shows them and chosen as a click sends them, with shapes drawn and
// objects right-clicked by mouse events on the view. Each step is checked
// in the layout, in the Undo and Redo items' texts and in the window's
// pixels.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <wx/menu.h>

#include "app/MainFrame.h"
#include "doc/ViewTestFixture.h"
#include "doc/UndoCommands.h"
#include "kit/CommandIds.h"
#include "foundation/Settings.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "scenery/ScnObjStyle.h"
#include "track/Jxn.h"
#include "track/TrackFixtures.h"
#include "track/Tracks.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"
#include "view/KZMViewDrop.h"
#include "view/tools/SceneryTool.h"
#include "view/tools/Tool.h"

using namespace doctest;

namespace {

constexpr int kPasteHereCommand = 32922;

using uitest::DifferingPixels;

class EditingMenusTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        GetSettings().SetInt(SettingNo::ClickSizePixels, 10);
        view = OpenView(2000, 1500);
        ASSERT_NE(view, nullptr);
        view->Activate(true);
        doc = view->GetKZMDoc();
        tracks = &doc->GetLayout().GetTracks();
        // The whole layout shows at a quarter of a pixel per unit.
        view->SetZoom(0.25f);
        view->GetCanvas()->Refresh();
        ASSERT_TRUE(uitest::SettleUntil([&] { return view->GetPlateSys() != nullptr; }));
        uitest::Settle(200);
    }
    void TearDown() override
    {
        SwitchTool(*FindTool(ToolKind::Run));
        ViewTest::TearDown();
    }
    static CMainFrame& Frame() { return *GetKZMApp()->MainFrame(); }

    // The item of the menu with that text, after the menu's update as it
    // opens; null when the menu has no such item.
    static wxMenuItem* Item(const char* menu, const char* text)
    {
        wxMenuBar* bar = Frame().GetMenuBar();
        const int index = bar->FindMenu(menu);
        if (index == wxNOT_FOUND)
            return nullptr;
        Frame().DoMenuUpdates(bar->GetMenu(index));
        const int id = bar->FindMenuItem(menu, text);
        return id == wxNOT_FOUND ? nullptr : bar->FindItem(id);
    }
    static bool Enabled(const char* menu, const char* text)
    {
        wxMenuItem* item = Item(menu, text);
        return item && item->IsEnabled();
    }
    // Chooses the item as a click does, when the menu offers it.
    static bool Choose(const char* menu, const char* text)
    {
        wxMenuItem* item = Item(menu, text);
        if (!item || !item->IsEnabled())
            return false;
        FrameCommand(item->GetId());
        return true;
    }
    static wxString EditLabel(int id)
    {
        wxMenuBar* bar = Frame().GetMenuBar();
        wxMenu* edit = bar->GetMenu(bar->FindMenu("Edit"));
        Frame().DoMenuUpdates(edit);
        wxMenuItem* item = edit->FindItem(id);
        return item && item->IsEnabled() ? item->GetItemLabel() : wxString();
    }
    static wxString UndoLabel() { return EditLabel(ID_EDIT_UNDO); }
    static wxString RedoLabel() { return EditLabel(ID_EDIT_REDO); }

    wxPoint Px(const CPoint& p) const { return view->GetMapping().ToDevice(p); }
    void Mouse(wxEventType type, const CPoint& at) { SendMouse(*view, type, Px(at)); }
    void DrawShape(const CPoint& from, const CPoint& to)
    {
        Mouse(wxEVT_LEFT_DOWN, from);
        Mouse(wxEVT_MOTION, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        Mouse(wxEVT_MOTION, to);
        Mouse(wxEVT_LEFT_UP, to);
        Pump();
    }
    // Marks the point and object; the context menu it opens is dismissed.
    void RightClick(const CPoint& at)
    {
        const DropMenuChooser before =
            SetDropMenuChooser([](wxWindow&, wxMenu&, const wxPoint&) { return 0; });
        SendMouse(*view, wxEVT_RIGHT_DOWN, Px(at));
        Pump();
        SetDropMenuChooser(before);
    }
    wxImage Shot() { return uitest::Shot(*view->GetCanvas()); }
    int SceneryCount() const { return tracks->GetScenery().GetCount(); }

    CKZMView* view = nullptr;
    CKZMDoc* doc = nullptr;
    Tracks* tracks = nullptr;
};

// Two rectangles drawn with the Scenery menu's tool, selected, grouped,
// flipped at a right click, deleted and brought back from the Edit menu.
TEST_F(EditingMenusTest, SceneryMenuAndEditMenuWorkOnDrawnShapes)
{
    // New shapes take the default style: a dark fill shows against the layout.
    ScnObjStyle& style = GetDefaultScnStyle(false);
    const ScnObjStyle kept = style;
    style.fill.kind = PAINT_SOLID;
    style.fill.color = RGB(40, 90, 40);
    struct Restore {
        ScnObjStyle& style;
        ScnObjStyle kept;
        ~Restore() { style = kept; }
    } restore{style, kept};
    view->SetSceneryLayersShown(true, true);
    // The clicks below give the view the keys, and its focus mark with them.
    ASSERT_TRUE(uitest::SettleUntil([&] {
        view->GetCanvas()->SetFocus();
        return wxWindow::FindFocus() == view->GetCanvas();
    }));
    const wxImage blank = Shot();
    ASSERT_TRUE(Choose("Scenery", "Rectangle"));
    ASSERT_EQ(GetCurrentTool().GetKind(), ToolKind::Scenery);
    ASSERT_GE(Px({0, 0}).x, 0);
    ASSERT_LE(Px({2000, 1500}).y, view->GetCanvas()->GetClientSize().y);
    DrawShape({100, 200}, {700, 800});
    DrawShape({900, 200}, {1500, 500});
    ASSERT_EQ(SceneryCount(), 2);
    EXPECT_EQ(UndoLabel(), "Undo New Scenery Object\tCtrl+Z");
    const wxImage drawn = Shot();
    EXPECT_GT(DifferingPixels(blank, drawn), 5000);

    // Group needs two selected objects; Select All of the scenery tool gives them.
    tracks->DeselectAll();
    EXPECT_FALSE(Enabled("Scenery", "Group"));
    ASSERT_TRUE(Choose("Edit", "Select All"));
    ASSERT_TRUE(Choose("Scenery", "Group"));
    ASSERT_EQ(SceneryCount(), 1);
    EXPECT_TRUE(dynamic_cast<ScnObj*>(tracks->GetScenery().GetAt(0))->IsGroup());
    EXPECT_EQ(UndoLabel(), "Undo Group Scenery\tCtrl+Z");
    EXPECT_TRUE(Enabled("Scenery", "Ungroup"));
    EXPECT_FALSE(Enabled("Scenery", "Group"));

    // Flip Horizontal acts on the object under the right click.
    RightClick({400, 700});
    auto* group = dynamic_cast<ScnObj*>(tracks->GetScenery().GetAt(0));
    CRect before;
    group->GetBounds(before);
    ASSERT_TRUE(Choose("Scenery", "Flip Horizontal"));
    EXPECT_EQ(UndoLabel(), "Undo Flip Scenery\tCtrl+Z");
    CRect after;
    group->GetBounds(after);
    EXPECT_EQ(after, before) << "a flip about its own centre keeps the bounds";
    const wxImage flipped = Shot();
    EXPECT_GT(DifferingPixels(drawn, flipped), 1000) << "the taller shape moved across";

    // Delete takes the group; the window shows the layout as it was.
    ASSERT_TRUE(Choose("Edit", "Delete"));
    EXPECT_EQ(SceneryCount(), 0);
    EXPECT_EQ(UndoLabel(), "Undo Delete Scenery\tCtrl+Z");
    EXPECT_LT(DifferingPixels(blank, Shot()), 200);

    ASSERT_TRUE(Choose("Edit", "Undo Delete Scenery"));
    EXPECT_EQ(SceneryCount(), 1);
    EXPECT_EQ(RedoLabel(), "Redo Delete Scenery\tCtrl+Y");
    EXPECT_GT(DifferingPixels(blank, Shot()), 5000);
    ASSERT_TRUE(Choose("Edit", "Undo Flip Scenery"));
    ASSERT_TRUE(Choose("Edit", "Undo Group Scenery"));
    EXPECT_EQ(SceneryCount(), 2);
    EXPECT_EQ(RedoLabel(), "Redo Group Scenery\tCtrl+Y");

    // A setting toggled as text shows as the item's check mark.
    SettingEntry& smooth = GetSettings()[SettingNo::PolyAutoSmooth];
    const CString keptSmooth = smooth.value;
    smooth.value = "0";
    ASSERT_TRUE(Choose("Scenery", "Auto-Smooth"));
    EXPECT_EQ(smooth.value, "1");
    EXPECT_TRUE(Item("Scenery", "Auto-Smooth")->IsChecked());
    ASSERT_TRUE(Choose("Scenery", "Auto-Smooth"));
    EXPECT_EQ(smooth.value, "0");
    EXPECT_FALSE(Item("Scenery", "Auto-Smooth")->IsChecked());
    smooth.value = keptSmooth;
}

// Every command of the Track menu that changes the selected network, each
// undone from the Edit menu: the junctions come back to their points and the
// window to its picture.
TEST_F(EditingMenusTest, TrackMenuTurnsTheSelectionAndEditMenuUndoesIt)
{
    auto points = [&] {
        std::map<int, CPoint> out;
        for (int i = 0; i < tracks->GetJxnList().GetCount(); ++i)
            if (auto* j = dynamic_cast<Jxn*>(tracks->GetJxnList().GetObjAt(i)))
                out[j->id] = j->GetPoint();
        return out;
    };
    auto* second = dynamic_cast<Track*>(tracks->GetTrackList().GetObjAt(1));
    ASSERT_NE(second, nullptr);
    SwitchTool(*FindTool(ToolKind::Edit));
    EXPECT_FALSE(Enabled("Track", "Flip Horizontal"));

    const struct {
        const char* item;
        const char* undo;
    } rows[] = {
        {"Flip Horizontal", "Rotate Track"},
        {"Flip Vertical", "Rotate Track"},
        {"Rotate 90 deg CW", "Rotate Track"},
        {"Rotate 90 deg CCW", "Rotate Track"},
        {"Make Double Track", "Double Track"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        tracks->DeselectAll();
        second->Select();
        for (int end : {0, 1})
            second->GetJxnAtEnd(end)->Select();
        const std::map<int, CPoint> start = points();
        const int trackCount = tracks->GetTrackList().GetCount();
        const wxImage shown = Shot();
        ASSERT_TRUE(Choose("Track", row.item));
        EXPECT_EQ(UndoLabel(), wxString::Format("Undo %s\tCtrl+Z", row.undo));
        EXPECT_TRUE(points() != start || tracks->GetTrackList().GetCount() != trackCount);
        EXPECT_GT(DifferingPixels(shown, Shot()), 50);

        ASSERT_TRUE(Choose("Edit", (wxString("Undo ") + row.undo).c_str()));
        EXPECT_EQ(points(), start);
        EXPECT_EQ(tracks->GetTrackList().GetCount(), trackCount);
        EXPECT_EQ(RedoLabel(), wxString::Format("Redo %s\tCtrl+Y", row.undo));
        EXPECT_LT(DifferingPixels(shown, Shot()), 50);
    }
}

// A copied track is offered by a track's context menu as Edit > Paste
// offers it: Paste Here puts the copy with its top-left corner at the
// right click, as Paste puts it at the window's.
TEST_F(EditingMenusTest, PasteHereOfTheTrackMenuPutsCopiedTrackAtTheClick)
{
    SwitchTool(*FindTool(ToolKind::Edit));
    auto* first = dynamic_cast<Track*>(tracks->GetTrackList().GetObjAt(0));
    auto* second = dynamic_cast<Track*>(tracks->GetTrackList().GetObjAt(1));
    ASSERT_TRUE(first && second);
    tracks->DeselectAll();
    first->Select();
    ASSERT_TRUE(Choose("Edit", "Copy"));
    ASSERT_TRUE(Enabled("Edit", "Paste"));
    std::set<int> before;
    for (CObjList* list : {&tracks->GetTrackList(), &tracks->GetJxnList()})
        for (CObj* obj : list->Items())
            before.insert(dynamic_cast<RRObj*>(obj)->id);

    const CPoint a = second->GetEndPoint(0), b = second->GetEndPoint(1);
    const CPoint click((a.x + b.x) / 2, (a.y + b.y) / 2);
    bool offered = false;
    const DropMenuChooser kept = SetDropMenuChooser([&](wxWindow&, wxMenu& menu, const wxPoint&) {
        wxMenuItem* item = menu.FindItem(UiIdForCommand(kPasteHereCommand));
        offered = item && item->IsEnabled();
        return offered ? kPasteHereCommand : 0;
    });
    SendMouse(*view, wxEVT_RIGHT_DOWN, Px(click));
    Pump();
    SetDropMenuChooser(kept);
    ASSERT_TRUE(offered) << "Paste Here is disabled while Edit > Paste is enabled";

    CRect pasted;
    int newTracks = 0;
    for (CObjList* list : {&tracks->GetTrackList(), &tracks->GetJxnList()})
        for (CObj* obj : list->Items()) {
            auto* rr = dynamic_cast<RRObj*>(obj);
            if (before.count(rr->id))
                continue;
            newTracks += list == &tracks->GetTrackList();
            CRect r;
            rr->GetBounds(r);
            pasted.UnionRect(pasted, r);
        }
    EXPECT_EQ(newTracks, 1);
    EXPECT_EQ(pasted.TopLeft(), click);
    EXPECT_EQ(UndoLabel(), "Undo Paste Track/Scenery\tCtrl+Z");
}

// The switch modes are toggled as text from the Track menu, whose items
// show their check marks; Show Traversed is never offered.
TEST_F(EditingMenusTest, TrackMenuTogglesTheSwitchModes)
{
    for (int n : {SettingNo::AutoOpenMode, SettingNo::BarrelThruMode, SettingNo::RandomSwitch}) {
        const char* item = n == SettingNo::AutoOpenMode     ? "Auto-Open"
                           : n == SettingNo::BarrelThruMode ? "Barrel Through"
                                                            : "Random Switch";
        SCOPED_TRACE(item);
        SettingGuard kept(n);
        GetSettings()[n].value = "yes";
        ASSERT_NE(Item("Track", item), nullptr);
        EXPECT_FALSE(Item("Track", item)->IsChecked());
        ASSERT_TRUE(Choose("Track", item));
        EXPECT_EQ(GetSettings()[n].value, "1");
        EXPECT_TRUE(Item("Track", item)->IsChecked());
        ASSERT_TRUE(Choose("Track", item));
        EXPECT_EQ(GetSettings()[n].value, "0");
        EXPECT_FALSE(Item("Track", item)->IsChecked());
    }
    SettingGuard traversed(SettingNo::RecolorIfTraversed);
    GetSettings()[SettingNo::RecolorIfTraversed].value = "1";
    EXPECT_FALSE(Enabled("Track", "Show Traversed"));
    EXPECT_TRUE(Item("Track", "Show Traversed")->IsChecked());
}

} // namespace
