// Drags out of the chooser list: a car type's text ("CBR$" only from a right
// drag while replacing is allowed), a load's name, sounds as a file list, a
// scenery picture that moves in grid steps over the layout and lands where
// it is let go, and layout rows filed in a tree folder (copied from a disk
// folder, moved from a folder arranged by hand).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <wx/button.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include "app/KZMApp.h"
#include "common/TempDir.h"
#include "content/ChooserDrag.h"
#include "content/ChooserPage.h"
#include "content/ContentPickers.h"
#include "content/NewLayoutFixture.h"
#include "content/FavItemsList.h"
#include "content/MouseDragScript.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "kit/ModalRun.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "ui/ScreenGrab.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"
#include "view/tools/Tool.h"

namespace chooserdragtest {

using PageSteps = std::function<void(CChooserSheet&, CChooserPage&)>;

// Runs the steps in the chooser once it shows, then closes it.
void InChooser(CChooserSheet& sheet, const PageSteps& steps)
{
    // The steps run inside DoModal, from the scripted answer to the dialog. An ASSERT in them
    // returns only from the steps, so EndDialog is still reached and the modal loop ends. If the
    // dialog never showed, the steps and their checks would be skipped without a word; the ran
    // flag turns that into a failure.
    ScriptedDialogs dialogs;
    bool ran = false;
    dialogs.Answer([&](wxDialog&) {
        steps(sheet, sheet.GetLocalPage());
        ran = true;
        sheet.EndDialog(wxID_CANCEL);
    });
    sheet.DoModal();
    EXPECT_TRUE(ran);
}

// Records what the drags hand over instead of running the system's drag.
struct DragRecorder {
    // Takes the place of the current drag runner for as long as the recorder lives; the destructor
    // puts the earlier one back. The runner holds this pointer, so the recorder has to stay where
    // it is and outlive the choosers that drag through it.
    DragRecorder()
    {
        previous = SetChooserDragRunner([this](wxWindow&, wxDataObject& data) {
            ++drags;
            if (auto* text = dynamic_cast<wxTextDataObject*>(&data))
                texts.push_back(text->GetText().utf8_string());
            if (auto* files = dynamic_cast<wxFileDataObject*>(&data)) {
                for (const wxString& name : files->GetFilenames())
                    names.push_back(name.utf8_string());
                // The file list is also kept in its raw transfer form. Assigning through c_str()
                // cuts the buffer at its first zero byte, so a terminator counted in the data size
                // does not end up in uriList.
                const size_t size = files->GetDataSize();
                std::string bytes(size, '\0');
                if (size > 0 && files->GetDataHere(bytes.data()))
                    uriList = bytes.c_str();
            }
            // The chooser takes this as the result of the drag: wxDragCopy stands for a target
            // that accepted it, and a test sets wxDragNone to play a refused one.
            return answer;
        });
    }
    ~DragRecorder() { SetChooserDragRunner(previous); }
    ChooserDragRunner previous;
    int drags = 0;
    int answer = wxDragCopy;
    std::vector<std::string> texts, names;
    std::string uriList;
};

// Makes the named row the whole selection: index -1 addresses all rows and clears them first.
// Without a match nothing stays selected, and rows that share the name are all selected. The cast
// relies on each row's item data being its FavItem pointer.
void SelectRowNamed(wxListCtrl& list, const char* name)
{
    list.SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    for (long row = 0; row < list.GetItemCount(); ++row)
        if (reinterpret_cast<const FavItem*>(list.GetItemData(row))->name == name)
            list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// The row of the item of that name; -1 when none.
long RowNamed(wxListCtrl& list, const char* name)
{
    for (long row = 0; row < list.GetItemCount(); ++row)
        if (reinterpret_cast<const FavItem*>(list.GetItemData(row))->name == name)
            return row;
    return -1;
}

// Where a press lands on the row, once the chooser is drawn and the row
// scrolled into view.
wxPoint PressPointOfRow(wxListCtrl& list, long row)
{
    // Scrolling comes first, because the point is worked out from where the row is on the screen
    // at that moment.
    list.EnsureVisible(row);
    return uitest::OnListRow(list, row);
}

// Records the text dropped on it and where the drag was last over it.
class TextDropRecorder : public wxTextDropTarget {
public:
    // Keeps references only, so the vector and the point must outlive the window that owns this
    // drop target.
    TextDropRecorder(std::vector<std::string>& texts, wxPoint& over) : m_texts(texts), m_over(over) {}
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override
    {
        // The coordinates are relative to the window under the drag, not to the screen, so they
        // compare directly with a client point of the pad.
        m_over = wxPoint(x, y);
        return wxTextDropTarget::OnDragOver(x, y, def);
    }
    bool OnDropText(wxCoord, wxCoord, const wxString& text) override
    {
        m_texts.push_back(text.utf8_string());
        return true;
    }

private:
    std::vector<std::string>& m_texts;
    wxPoint& m_over;
};

// Calls BeginListDrag directly, with no mouse involved, and compares what the recorder caught with
// the text expected for each button and setting.
TEST(ChooserDragTest, ACarTypeLeavesAsItsTextAndALoadAsItsName)
{
    DragRecorder drags;
    // This is a reference into the live settings, so the assignments in the loop take effect at
    // once. The copy in before is written back after the chooser closes, which happens even when
    // an ASSERT inside the steps ends them early.
    CString& replaceAllowed = GetSettings()[SettingNo::CarReplaceAllowed].value;
    const CString before = replaceAllowed;
    const CString standard = RemoveTrailingBackslash(GetAppDataFolder()) + "/Cartypes/Defaults/Standard.xml";
    CCarCollPicker cars(nullptr, 0, false, CString());
    InChooser(cars, [&](CChooserSheet&, CChooserPage& page) {
        FavItemsList& list = *page.GetFavItemsList();
        FavItem* coll = list.FindPathItemUnder(standard, page.GetRootItem(), false);
        ASSERT_NE(coll, nullptr);
        page.ShowItem(coll);
        SelectRowNamed(*page.GetList(), "Diesel");
        // Only the right button depends on the setting: with "0" a right drag hands over no text
        // at all, rather than falling back to the CB$ form, while a left drag gives
        // CB$Standard|Diesel under both values.
        const struct {
            const char* allowed;
            bool right;
            std::vector<std::string> texts;
        } cases[] = {
            {"1", false, {"CB$Standard|Diesel"}},
            {"1", true, {"CBR$Standard|Diesel"}},
            {"0", true, {}},
            {"0", false, {"CB$Standard|Diesel"}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.allowed) + (c.right ? " right" : " left"));
            replaceAllowed = c.allowed;
            // The recorder appends, so each case starts from an empty list; otherwise the second
            // case would see the first one's CB$ text ahead of its own.
            drags.texts.clear();
            page.BeginListDrag(c.right);
            EXPECT_EQ(drags.texts, c.texts);
        }
        // Nothing selected, nothing dragged.
        page.GetList()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        // The count is compared, not the texts, so a drag started with an empty or unknown data
        // object would show up as well.
        const int made = drags.drags;
        page.BeginListDrag(false);
        EXPECT_EQ(drags.drags, made);
    });
    replaceAllowed = before;

    // The last left drag's car text is still recorded and would stand in front of "Coal".
    drags.texts.clear();
    CLoadChooser loads(nullptr, "Coal", false, 2);
    InChooser(loads, [&](CChooserSheet&, CChooserPage& page) {
        SelectRowNamed(*page.GetList(), "Coal");
        page.BeginListDrag(false);
        EXPECT_EQ(drags.texts, (std::vector<std::string>{"Coal"}));
    });
}

// A car type carried with the mouse (input through the display) out of the
// chooser through the desktop's drag and drop arrives as its drag text.
TEST(ChooserDragTest, ACarTypeCarriedByTheMouseToAnotherWindowArrivesAsItsText)
{
    // Both are declared before the frame because the drop target on the pad writes to them by
    // reference. The pad owns the target, which goes when the frame is destroyed at the end of the
    // test.
    std::vector<std::string> dropped;
    wxPoint over(-1, -1);
    auto* target = new wxFrame(nullptr, wxID_ANY, "Drop here", wxPoint(760, 560), wxSize(300, 260));
    auto* pad = new wxPanel(target);
    pad->SetDropTarget(new TextDropRecorder(dropped, over));
    target->Show();
    ASSERT_TRUE(uitest::WaitUntilPlaced(*pad));
    // The chooser's drag runs through the desktop; it is seen to begin here.
    bool started = false;
    // Setting a runner returns the one it replaces, so passing null is just the way to get hold of
    // the current one. The wrapper set next notes the start and then hands the drag on to it.
    const ChooserDragRunner system = SetChooserDragRunner(nullptr);
    SetChooserDragRunner([&](wxWindow& source, wxDataObject& data) {
        started = true;
        return system(source, data);
    });

    const CString standard = RemoveTrailingBackslash(GetAppDataFolder()) + "/Cartypes/Defaults/Standard.xml";
    CCarCollPicker cars(nullptr, 0, false, CString());
    InChooser(cars, [&](CChooserSheet& sheet, CChooserPage& page) {
        // The chooser goes towards the top left, away from the frame placed at 760,560, and before
        // any screen point is taken from its list.
        sheet.Move(20, 20);
        FavItem* coll = page.GetFavItemsList()->FindPathItemUnder(standard, page.GetRootItem(), false);
        ASSERT_NE(coll, nullptr);
        page.ShowItem(coll);
        const long diesel = RowNamed(*page.GetList(), "Diesel");
        ASSERT_GE(diesel, 0);
        const wxPoint from = PressPointOfRow(*page.GetList(), diesel);
        const wxPoint spot(150, 130);
        // The button is released only after the pad has reported the drag over the spot: x from
        // 149 to 151 and y exactly 130. The start value of -1,-1 cannot meet this, so the release
        // waits for a real drag-over event.
        EXPECT_TRUE(uitest::MouseDragScript(from, pad->ClientToScreen(spot))
                        .StartedWhen([&] { return started; })
                        .LetGoWhen([&] { return std::abs(over.x - spot.x) <= 1 && over.y == spot.y; })
                        .Run())
            << "last over the pad at " << over.x << "," << over.y;
        // The text can arrive after the button is up, so events are handled until it is there.
        EXPECT_TRUE(uitest::SettleUntil([&] { return !dropped.empty(); })) << "nothing was dropped";
    });
    // The wrapper refers to local variables of this test and must not stay installed after it.
    SetChooserDragRunner(system);
    EXPECT_EQ(dropped, (std::vector<std::string>{"CB$Standard|Diesel"}));
    target->Destroy();
    uitest::Settle(100);
}

TEST(ChooserDragTest, SoundsLeaveAsTheDesktopsFileList)
{
    DragRecorder drags;
    const CString bell = RemoveTrailingBackslash(GetAppDataFolder()) + "/Sounds/Classic/bell.wav";
    ASSERT_TRUE(std::filesystem::exists(bell.c_str()));
    CSoundPickerEx sounds(nullptr, 0, "", bell);
    InChooser(sounds, [&](CChooserSheet&, CChooserPage& page) {
        SelectRowNamed(*page.GetList(), "bell.wav");
        ASSERT_EQ(page.GetSelectedListItems().size(), 1u);
        // The refused drag goes first, so a true flag after the second one cannot be left over
        // from an earlier success. The drag state exists in both cases; only fileDragStarted tells
        // them apart.
        for (const int answer : {wxDragNone, wxDragCopy}) {
            drags.answer = answer;
            page.BeginListDrag(false);
            ASSERT_NE(page.GetListDrag(), nullptr);
            EXPECT_EQ(page.GetListDrag()->fileDragStarted, answer != wxDragNone);
        }
        EXPECT_EQ(drags.names.back(), bell.c_str());
        EXPECT_EQ(drags.uriList.rfind("file://", 0), 0u) << drags.uriList;
    });
}

struct SceneryDragTest : NewLayoutFixture {
    void SetUp() override
    {
        NewLayoutFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        previousTool = SetCurrentTool(FindTool(ToolKind::Scenery));
        // The picture is twice as wide as it is high, and the sizes expected later rest on that:
        // 1000 layout units wide gives 500 high.
        wxImage picture(40, 20);
        picture.SetRGB(wxRect(0, 0, 40, 20), 255, 255, 255);
        picture.SetRGB(wxRect(5, 5, 30, 10), 200, 20, 20);
        picture.SaveFile((dir.Path() / "Shed.png").string(), wxBITMAP_TYPE_PNG);
    }
    void TearDown() override
    {
        SetCurrentTool(previousTool);
        NewLayoutFixture::TearDown();
    }
    // The canvas point as a screen point.
    wxPoint OnCanvas(int x, int y) const
    {
        EXPECT_TRUE(uitest::WaitUntilPlaced(*view->GetCanvas()))
            << "the view never settled on the screen";
        return view->GetCanvas()->ClientToScreen(wxPoint(x, y));
    }
    // A canvas point (client) so far from its top-left corner that the
    // chooser, moved to the screen's corner, does not cover it.
    wxPoint ClearOfChooser(wxWindow& sheet, int dx, int dy) const
    {
        // Moves the chooser as a side effect, so screen points inside the chooser have to be taken
        // after this call. The result is counted from the canvas's bottom right: on an 800 by 600
        // canvas, offsets 3 and 4 give 653,454.
        sheet.Move(0, 0);
        const wxSize size = view->GetCanvas()->GetClientSize();
        const wxPoint at(size.x - 150 + dx, size.y - 150 + dy);
        EXPECT_FALSE(sheet.GetScreenRect().Contains(view->GetCanvas()->ClientToScreen(at)));
        return at;
    }

    // The test's picture added to the chooser's top folder and shown.
    FavItem* ShowShed(CChooserPage& page) const
    {
        // An ASSERT cannot be used in a function that returns a value, so a missing root is
        // reported and null returned for the caller to check.
        FavItem* root = page.GetRootItem();
        EXPECT_NE(root, nullptr);
        if (!root)
            return nullptr;
        const CString shed = (dir.Path() / "Shed.png").string().c_str();
        // The list owns the new item; the pointer returned is only borrowed. The item is added to
        // the list directly, not through the page, so the page is told to forget its folder before
        // it shows the item.
        FavItem* item = page.GetFavItemsList()->Append(std::make_unique<FavItem>("Shed.png", shed, FAV_SCENERY, root));
        page.ForgetFolder();
        page.ShowItem(item);
        return item;
    }

    Tool* previousTool = nullptr;
    ScopedTempDir dir{"scndrag"};
};

TEST_F(SceneryDragTest, ThePictureMovesInGridStepsAndLandsWhereItIsLetGo)
{
    // The checks on multiples of the grid below depend on this flag being set before the drag
    // begins.
    view->displayFlags |= VF_SCENERY_GRID;
    const CString shed = (dir.Path() / "Shed.png").string().c_str();
    CSceneryPicker picker(nullptr, 0, false, CString(), false, false);
    InChooser(picker, [&](CChooserSheet& sheet, CChooserPage& page) {
        ASSERT_NE(ShowShed(page), nullptr);
        SelectRowNamed(*page.GetList(), "Shed.png");
        ASSERT_EQ(page.GetSelectedListItems().size(), 1u);
        ASSERT_GT(GetSceneryItemScreenSize(shed, false, false).x, 0);
        page.BeginListDrag(false);
        const ChooserListDrag* drag = page.GetListDrag();
        ASSERT_NE(drag, nullptr);
        ASSERT_NE(drag->picture, nullptr);
        // A picture is placed 1000 layout units wide, at the view's scale.
        const ViewMapping mapping = view->GetMapping();
        // At a scale of 0.1 in both directions this is 100 by 50 pixels.
        EXPECT_EQ(drag->pictureSize, wxSize(int(std::lround(1000 * mapping.scaleX)), int(std::lround(500 * mapping.scaleY))));
        const int grid = GetSceneryGridSize();
        ASSERT_GT(grid, 0);
        for (const wxPoint& at : {ClearOfChooser(sheet, 0, 0), ClearOfChooser(sheet, 3, 4), ClearOfChooser(sheet, 60, 70)}) {
            page.MoveListDrag(OnCanvas(at.x, at.y));
            ASSERT_TRUE(drag->hasDropPoint);
            // The drop point is the picture's centre while the grid applies to its corner, so half
            // the size is taken off first. The half comes from the size in whole pixels: at a
            // scale of 0.1234 the width is 123 pixels, which maps back to a half of 498 rather
            // than 500.
            const int halfW = int(std::lround(drag->pictureSize.x / mapping.scaleX / 2));
            const int halfH = int(std::lround(drag->pictureSize.y / mapping.scaleY / 2));
            EXPECT_EQ((drag->dropPoint.x - halfW) % grid, 0) << at.x;
            EXPECT_EQ((drag->dropPoint.y - halfH) % grid, 0) << at.y;
            // Within a grid step of the mouse.
            const CPoint mouse = mapping.ToLogical(wxPoint(at.x, at.y));
            EXPECT_LE(std::abs(drag->dropPoint.x - mouse.x), grid);
            EXPECT_LE(std::abs(drag->dropPoint.y - mouse.y), grid);
        }
        // Under another tool the picture follows the mouse and the drop keeps
        // the last point the scenery tool gave.
        const CPoint kept = drag->dropPoint;
        Tool* scenery = SetCurrentTool(nullptr);
        const wxPoint elsewhere = ClearOfChooser(sheet, -40, -40);
        page.MoveListDrag(OnCanvas(elsewhere.x, elsewhere.y));
        EXPECT_EQ(drag->dropPoint, kept);
        // The scenery tool is back before the button is let go. The mouse is now at another place
        // than the kept point, so the position checks below show that the drop uses the kept one.
        SetCurrentTool(scenery);
        page.EndListDrag(OnCanvas(elsewhere.x, elsewhere.y));
        EXPECT_EQ(drag->picture, nullptr);
        ASSERT_EQ(SceneryCount(), 1);
        // It lies where the picture showed it: its corner on the grid.
        auto* placed = dynamic_cast<ScnObj*>(doc->GetLayout().GetTracks().GetScenery().Items().front());
        ASSERT_NE(placed, nullptr);
        // The corners are not taken to be in a given order; the smallest x and the smallest y
        // together give the top-left one.
        CPoint corner = placed->GetCorners()[0];
        for (const CPoint& c : placed->GetCorners())
            corner = CPoint(std::min(corner.x, c.x), std::min(corner.y, c.y));
        EXPECT_EQ(corner.x % grid, 0);
        EXPECT_EQ(corner.y % grid, 0);
        // Half of 1000 by 500 leads from the corner back to the centre. The 3 units leave room for
        // rounding between pixels and layout units.
        EXPECT_NEAR(corner.x + 500, kept.x, 3);
        EXPECT_NEAR(corner.y + 250, kept.y, 3);
        EXPECT_EQ(sheet.FindWindow(IDOK)->GetLabel(), "Done");
        EXPECT_TRUE(picker.IsPlacedByDrag());
        // OK then places nothing more.
        picker.ChooseSelection();
        EXPECT_EQ(SceneryCount(), 1);
    });
}

// Pressed on its row and carried by the mouse (input through the display),
// the picture lands on the layout where it is let go.
TEST_F(SceneryDragTest, APictureCarriedByTheMouseLandsOnTheLayout)
{
    CSceneryPicker picker(nullptr, 0, false, CString(), false, false);
    InChooser(picker, [&](CChooserSheet& sheet, CChooserPage& page) {
        ASSERT_NE(ShowShed(page), nullptr);
        // Taken before the press point, since this call moves the chooser and its rows with it.
        const wxPoint clear = ClearOfChooser(sheet, 0, 0);
        const long row = RowNamed(*page.GetList(), "Shed.png");
        ASSERT_GE(row, 0);
        // There may be no drag state before the first drag, so the pointer is tested before it is
        // asked.
        const auto dragging = [&] { return page.GetListDrag() && page.GetListDrag()->IsActive(); };
        EXPECT_TRUE(uitest::MouseDragScript(PressPointOfRow(*page.GetList(), row), OnCanvas(clear.x, clear.y))
                        .StartedWhen(dragging)
                        .LetGoWhen([&] { return dragging() && page.GetListDrag()->hasDropPoint; })
                        .Run());

        ASSERT_NE(page.GetListDrag(), nullptr);
        // The drag gives up its picture when it ends, which makes this the sign that the release
        // has been handled.
        EXPECT_TRUE(uitest::SettleUntil([&] { return page.GetListDrag()->picture == nullptr; }));
        EXPECT_EQ(SceneryCount(), 1);
        EXPECT_TRUE(picker.IsPlacedByDrag());
    });
}

// Both rounds first move over the layout and get a valid drop point, so it is not for want of a
// point that nothing is placed. The first then lets go over the list, the second over the layout
// with a picker made to return its choice.
TEST_F(SceneryDragTest, ADropAwayFromTheLayoutOrAPickerThatReturnsItsChoicePlacesNothing)
{
    const CString shed = (dir.Path() / "Shed.png").string().c_str();
    for (const bool returnChoice : {false, true}) {
        SCOPED_TRACE(returnChoice);
        CSceneryPicker picker(nullptr, 0, false, CString(), returnChoice, false);
        InChooser(picker, [&](CChooserSheet& sheet, CChooserPage& page) {
            FavItem* item = ShowShed(page);
            ASSERT_NE(item, nullptr);
            SelectRowNamed(*page.GetList(), "Shed.png");
            ASSERT_EQ(page.GetSelectedListItems().size(), 1u);
            page.BeginListDrag(false);
            const wxPoint clear = ClearOfChooser(sheet, 0, 0);
            page.MoveListDrag(OnCanvas(clear.x, clear.y));
            ASSERT_TRUE(page.GetListDrag()->hasDropPoint);
            // Let go over the chooser, or over the layout by a picker that
            // hands its choice back.
            const wxPoint away = returnChoice ? OnCanvas(clear.x, clear.y) : page.GetList()->GetScreenRect().GetPosition();
            page.EndListDrag(away);
            EXPECT_EQ(SceneryCount(), 0);
            EXPECT_FALSE(picker.IsPlacedByDrag());
            page.GetFavItemsList()->RemoveItem(item);
        });
    }
}

// The screen point of a tree item's label.
wxPoint OnTreeItem(wxTreeCtrl& tree, const wxTreeItemId& id)
{
    EXPECT_TRUE(uitest::WaitUntilPlaced(tree)) << "the tree never settled on the screen";
    // The tree may still scroll to its selection.
    const auto screenRect = [&] {
        wxRect label;
        if (!tree.GetBoundingRect(id, label, true))
            return wxRect();
        return wxRect(tree.ClientToScreen(label.GetPosition()), label.GetSize());
    };
    EXPECT_TRUE(uitest::WaitUntilSteady(screenRect)) << "the tree item never stood still";
    const wxRect label = screenRect();
    return wxPoint(label.x + label.width / 2, label.y + label.height / 2);
}

TEST(ChooserDragTest, LayoutRowsAreCopiedFromADiskFolderAndMovedBetweenFoldersArrangedByHand)
{
    CLayoutPicker picker(nullptr, 0, RemoveTrailingBackslash(GetAppDataFolder()) + "/Layouts/Sample.kzm");
    InChooser(picker, [&](CChooserSheet&, CChooserPage& page) {
        wxTreeCtrl& tree = *page.GetTree();
        wxListCtrl& rows = *page.GetList();
        FavItemsList& list = *page.GetFavItemsList();
        // The picker opens with the folder of Sample.kzm selected in the tree; its parent is where
        // the new folders go.
        const wxTreeItemId diskId = tree.GetSelection();
        const wxTreeItemId layoutsId = tree.GetItemParent(diskId);
        std::vector<wxTreeItemId> byHand;
        std::vector<FavItem*> folders;
        for (int i = 0; i < 2; ++i) {
            // A new folder becomes the selection, so the parent is selected and set as context
            // again in each round. This keeps the two folders side by side instead of one inside
            // the other.
            tree.SelectItem(layoutsId);
            page.SetContextItem(layoutsId);
            folders.push_back(page.AddNewFolder());
            ASSERT_NE(folders.back(), nullptr);
            // Ends the label edit and discards the input, so the folder keeps the name it was
            // given.
            tree.EndEditLabel(tree.GetSelection(), true);
            byHand.push_back(tree.GetSelection());
        }
        tree.SelectItem(diskId);
        uitest::Settle(50);
        ASSERT_GT(rows.GetItemCount(), 0);
        rows.SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        const CString name = page.GetSelectedListItems().front()->name;
        const int rowCount = rows.GetItemCount();

        // The disk folder takes nothing; a folder arranged by hand takes a
        // copy and the row stays.
        const auto dragTo = [&](const wxTreeItemId& over, const wxTreeItemId& target) {
            page.BeginListDrag(false);
            page.MoveListDrag(OnTreeItem(tree, over));
            EXPECT_EQ(page.GetListDrag()->highlighted, target.GetID());
            page.EndListDrag(OnTreeItem(tree, over));
            EXPECT_FALSE(page.GetListDrag()->IsActive());
        };
        // Counted after both folders were added, so from here on the count changes only by what
        // the drags file: +0 over the disk folder, +1 for the copy, and still +1 after the move.
        const int before = list.GetCount();
        dragTo(diskId, wxTreeItemId());
        EXPECT_EQ(list.GetCount(), before);
        dragTo(byHand[0], byHand[0]);
        EXPECT_EQ(list.GetCount(), before + 1);
        FavItem* copy = list.FindChild(name, folders[0]);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(rows.GetItemCount(), rowCount);
        EXPECT_TRUE(list.IsChanged());

        // From there it moves: its row leaves and the new folder shows it.
        tree.SelectItem(byHand[0]);
        uitest::Settle(50);
        SelectRowNamed(rows, name.c_str());
        ASSERT_EQ(page.GetSelectedListItems().size(), 1u);
        dragTo(byHand[1], byHand[1]);
        EXPECT_EQ(list.GetCount(), before + 1);
        // The same object has changed its parent; with the unchanged count this tells a move from
        // a copy followed by a removal.
        EXPECT_EQ(copy->parent, folders[1]);
        EXPECT_EQ(list.FindChild(name, folders[0]), nullptr);
        EXPECT_EQ(page.GetSelectedItem(), copy);
    });
}

// A layout row pressed and carried with the mouse onto a folder arranged by
// hand is filed there as a copy.
TEST(ChooserDragTest, ALayoutRowCarriedByTheMouseOntoAFolderIsFiledThere)
{
    CLayoutPicker picker(nullptr, 0, RemoveTrailingBackslash(GetAppDataFolder()) + "/Layouts/Sample.kzm");
    InChooser(picker, [&](CChooserSheet& sheet, CChooserPage& page) {
        sheet.Move(20, 20);
        wxTreeCtrl& tree = *page.GetTree();
        wxListCtrl& rows = *page.GetList();
        FavItemsList& list = *page.GetFavItemsList();
        const wxTreeItemId diskId = tree.GetSelection();
        tree.SelectItem(tree.GetItemParent(diskId));
        page.SetContextItem(tree.GetItemParent(diskId));
        FavItem* folder = page.AddNewFolder();
        ASSERT_NE(folder, nullptr);
        tree.EndEditLabel(tree.GetSelection(), true);
        const wxTreeItemId folderId = tree.GetSelection();
        // Adding the folder moved the selection, so the disk folder is selected again to bring its
        // rows back into the list. The name is then read from row 0, the row the mouse presses.
        tree.SelectItem(diskId);
        uitest::Settle(100);
        ASSERT_GT(rows.GetItemCount(), 0);
        const CString name = reinterpret_cast<const FavItem*>(rows.GetItemData(0))->name;
        const int before = list.GetCount();

        const auto dragging = [&] { return page.GetListDrag() && page.GetListDrag()->IsActive(); };
        EXPECT_TRUE(uitest::MouseDragScript(PressPointOfRow(rows, 0), OnTreeItem(tree, folderId))
                        .StartedWhen(dragging)
                        .LetGoWhen([&] { return dragging() && page.GetListDrag()->highlighted == folderId.GetID(); })
                        .Run());

        ASSERT_NE(page.GetListDrag(), nullptr);
        EXPECT_TRUE(uitest::SettleUntil([&] { return !dragging(); }));
        EXPECT_EQ(list.GetCount(), before + 1);
        EXPECT_NE(list.FindChild(name, folder), nullptr);
        // A capture left behind would keep sending the mouse's events to the list after the drag
        // is over.
        EXPECT_FALSE(rows.HasCapture());
    });
}

} // namespace chooserdragtest
