// The multi-selection tree: clicks with modifiers, drags, the band, keys,
// collapsing and the parent's veto, driven with simulated input.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <wx/frame.h>
#include <wx/panel.h>

#include "kit/MultiTree.h"
#include "ui/UiTestSupport.h"

using uitest::Pump;

namespace {

constexpr int kTreeId = 1401;
// The same bits serve both ways of driving the tree: Mouse turns them into the event's modifier
// flags, and the arrow key test passes them straight to OnArrowKey.
constexpr unsigned kShift = CMultiTree::MK_SHIFT;
constexpr unsigned kCtrl = CMultiTree::MK_CONTROL;

// Root "R" shown, children A..E, and a branch F with F1 and F2.
class MultiTreeFixture : public ::testing::Test {
protected:
    // The rows read R, A, B, C, D, E, F, F1, F2 from top to bottom, and the expected ranges rely
    // on that order. The handlers are bound after the items are added and expanded, so whatever
    // those calls send directly is not counted.
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Tree", wxPoint(30, 30), wxSize(300, 400));
        auto* panel = new wxPanel(m_frame);
        m_tree = new CMultiTree(panel, kTreeId, wxPoint(0, 0), wxSize(280, 360));
        wxTreeItemId root = m_tree->AddRoot("R");
        m_items["R"] = root;
        for (const char* name : {"A", "B", "C", "D", "E", "F"})
            m_items[name] = m_tree->AppendItem(root, name);
        m_items["F1"] = m_tree->AppendItem(m_items["F"], "F1");
        m_items["F2"] = m_tree->AppendItem(m_items["F"], "F2");
        m_tree->Expand(root);
        m_tree->Expand(m_items["F"]);
        // Matching the old item as well as the new one lets a test guard an item whichever side of
        // the change it is on.
        panel->Bind(wxEVT_TREE_SEL_CHANGING, [this](wxTreeEvent& e) {
            EXPECT_TRUE(m_tree->IsNotifying());
            if (m_veto.IsOk() && (e.GetItem() == m_veto || e.GetOldItem() == m_veto))
                e.Veto();
        });
        panel->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { ++m_changed; });
        panel->Bind(wxEVT_TREE_BEGIN_DRAG, [this](wxTreeEvent& e) { m_dragged = e.GetItem(); });
        panel->Bind(VM_EVT_TREE_CLICK, [this](wxTreeEvent&) { ++m_clicks; });
        panel->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, [this](wxTreeEvent&) { ++m_rightClicks; });
        m_frame->Show();
        Pump(10);
    }
    // Destroy on a frame only queues the deletion, so events are pumped before the next test
    // builds its own frame.
    void TearDown() override
    {
        m_frame->Destroy();
        Pump(5);
    }

    // at() throws for an unknown name, where [] would quietly add an invalid item.
    wxTreeItemId Item(const std::string& name) { return m_items.at(name); }
    // The last argument asks for the rectangle of the text alone. The item has to be on view: one
    // inside a collapsed branch has no rectangle.
    wxPoint LabelPoint(const std::string& name)
    {
        wxRect r;
        EXPECT_TRUE(m_tree->GetBoundingRect(Item(name), r, true));
        return r.GetPosition() + wxPoint(r.width / 2, r.height / 2);
    }
    // Right of the label: empty space on the item's line.
    wxPoint SpaceOf(const std::string& name)
    {
        return wxPoint(m_tree->GetClientSize().x - 5, LabelPoint(name).y);
    }
    // ProcessEvent runs the handlers before it returns, so a test can check the result at once
    // without pumping. No button is marked as held, so a motion event counts as part of a drag
    // only through the left-down sent before it.
    void Mouse(wxEventType type, const wxPoint& at, unsigned flags = 0)
    {
        wxMouseEvent e(type);
        e.SetPosition(at);
        e.SetShiftDown((flags & kShift) != 0);
        e.SetControlDown((flags & kCtrl) != 0);
        e.SetEventObject(m_tree);
        m_tree->GetEventHandler()->ProcessEvent(e);
    }
    void Click(const std::string& name, unsigned flags = 0)
    {
        Mouse(wxEVT_LEFT_DOWN, LabelPoint(name), flags);
        Mouse(wxEVT_LEFT_UP, LabelPoint(name), flags);
    }
    // The selected visible items' names, in tree order.
    std::string Selected()
    {
        // Each name is followed by a space, the last one too, so expected values read "A B " and
        // an empty selection is "".
        std::string names;
        std::vector<wxTreeItemId> items;
        m_tree->GetSelectedItemList(items);
        for (const auto& item : items)
            names += m_tree->GetItemText(item).ToStdString() + " ";
        return names;
    }
    std::string Caret()
    {
        wxTreeItemId caret = m_tree->GetFocusedItem();
        return caret.IsOk() ? m_tree->GetItemText(caret).ToStdString() : "-";
    }

    wxFrame* m_frame = nullptr;
    CMultiTree* m_tree = nullptr;
    std::map<std::string, wxTreeItemId> m_items;
    // Invalid by default, which leaves every change allowed until a test names an item.
    wxTreeItemId m_veto;
    wxTreeItemId m_dragged;
    int m_changed = 0;
    int m_clicks = 0;
    int m_rightClicks = 0;
};

} // namespace

TEST_F(MultiTreeFixture, ShiftRangesKeepTheAnchorAndCtrlShiftClearsNothing)
{
    Click("A");
    Click("C", kShift);
    EXPECT_EQ(Selected(), "A B C ");
    EXPECT_EQ(Caret(), "C");
    EXPECT_EQ(m_tree->GetAnchor(), Item("A"));

    // Ctrl-Shift keeps what lies outside the range; plain Shift clears it.
    m_tree->SetItemStateEx(Item("F1"), CMultiTree::kStateSelected, CMultiTree::kStateSelected);
    // F1 was selected by a call, not a click, so the anchor is still A and the range runs from A
    // to E. F1 lies outside it and stays, while F, between the two, is not taken.
    Click("E", kShift | kCtrl);
    EXPECT_EQ(Selected(), "A B C D E F1 ");
    EXPECT_EQ(Caret(), "E");

    Click("A");
    Click("C", kShift);
    // Ctrl toggles a single item: B leaves A B C, and A C remain.
    Click("B", kCtrl);
    EXPECT_EQ(Selected(), "A C ");
    // Ctrl-click reset the anchor: the next range starts at B.
    Click("D", kShift);
    EXPECT_EQ(Selected(), "B C D ");
    // Each Click so far counts once whatever its modifiers: A, C, E, A, C, B, D. SetItemStateEx
    // adds none.
    EXPECT_EQ(m_clicks, 7);
    Click("A");
    Click("C", kShift);
    Click("E", kShift);
    EXPECT_EQ(Selected(), "A B C D E ");
    Click("F1", kShift);
    // Each Shift-click replaces the previous range instead of adding to it, so going back from F1
    // to B leaves only A to B.
    Click("B", kShift);
    EXPECT_EQ(Selected(), "A B ");
}

TEST_F(MultiTreeFixture, PressOnSelectedItemKeepsSelectionUntilUpOrDragsIt)
{
    Click("B");
    Click("D", kShift);
    // A press on a selected item must not reduce the selection yet, since it may begin a drag of
    // the whole group. Only a release without movement narrows it to C.
    Mouse(wxEVT_LEFT_DOWN, LabelPoint("C"));
    EXPECT_EQ(Selected(), "B C D ");
    Mouse(wxEVT_LEFT_UP, LabelPoint("C"));
    EXPECT_EQ(Selected(), "C ");

    Click("D", kShift);
    Mouse(wxEVT_LEFT_DOWN, LabelPoint("D"));
    Mouse(wxEVT_MOTION, LabelPoint("D") + wxPoint(0, 30));
    EXPECT_EQ(m_dragged, Item("D"));
    EXPECT_EQ(Selected(), "C D ");
    EXPECT_EQ(Caret(), "D");
    // The movement became an item drag, not a band, so no tracking may be left behind even though
    // no left-up was sent.
    EXPECT_FALSE(m_tree->IsTracking());
}

TEST_F(MultiTreeFixture, ClickOnEmptySpaceClearsAndBandSelectsLines)
{
    Click("A");
    Click("B", kCtrl);
    Mouse(wxEVT_LEFT_DOWN, SpaceOf("E"));
    Mouse(wxEVT_LEFT_UP, SpaceOf("E"));
    EXPECT_EQ(Selected(), "");

    // A band from the space right of B down to D takes whole lines.
    Mouse(wxEVT_LEFT_DOWN, SpaceOf("B"));
    Mouse(wxEVT_MOTION, SpaceOf("D"));
    EXPECT_EQ(Selected(), "B C D ");
    // The band is worked out afresh at each move, so drawing back from D to C gives D up again.
    Mouse(wxEVT_MOTION, SpaceOf("C"));
    EXPECT_EQ(Selected(), "B C ");
    Mouse(wxEVT_LEFT_UP, SpaceOf("C"));
    EXPECT_EQ(Selected(), "B C ");
    EXPECT_FALSE(m_tree->HasCapture());
}

TEST_F(MultiTreeFixture, CtrlBandInvertsWhileInsideAndEscapeClearsAll)
{
    Click("B");
    Click("C", kShift);
    Mouse(wxEVT_LEFT_DOWN, SpaceOf("A"), kCtrl);
    // B and C were selected and A was not, so inverting A to C leaves only A.
    Mouse(wxEVT_MOTION, SpaceOf("C"), kCtrl);
    EXPECT_EQ(Selected(), "A ");
    // With the band back on A's line alone, B and C regain the state they had before it began, and
    // A stays inverted.
    Mouse(wxEVT_MOTION, SpaceOf("A") + wxPoint(0, 1), kCtrl);
    EXPECT_EQ(Selected(), "A B C ");
    Mouse(wxEVT_LEFT_UP, SpaceOf("A"), kCtrl);

    Mouse(wxEVT_LEFT_DOWN, SpaceOf("D"), kShift);
    Mouse(wxEVT_MOTION, SpaceOf("E"), kShift);
    EXPECT_EQ(Selected(), "A B C D E ");
    // Escape drops the items selected before the band as well as those it added, and ends the
    // tracking without a left-up.
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    m_tree->GetEventHandler()->ProcessEvent(escape);
    EXPECT_EQ(Selected(), "");
    EXPECT_FALSE(m_tree->IsTracking());
}

TEST_F(MultiTreeFixture, ArrowKeysMoveSelectOrExtend)
{
    Click("B");
    EXPECT_TRUE(m_tree->OnArrowKey(true, 0));
    EXPECT_EQ(Selected(), "C ");
    EXPECT_TRUE(m_tree->OnArrowKey(true, kShift));
    EXPECT_TRUE(m_tree->OnArrowKey(true, kShift));
    EXPECT_EQ(Selected(), "C D E ");
    // Ctrl alone moves the caret only.
    EXPECT_TRUE(m_tree->OnArrowKey(false, kCtrl));
    EXPECT_EQ(Selected(), "C D E ");
    EXPECT_EQ(Caret(), "D");
    // The anchor is still C, where the plain arrow key landed. The caret steps from D to C, so the
    // range shrinks to C alone.
    EXPECT_TRUE(m_tree->OnArrowKey(false, kShift));
    EXPECT_EQ(Selected(), "C ");
    EXPECT_EQ(Caret(), "C");
}

TEST_F(MultiTreeFixture, CollapsingHidesNoSelectionAndDropsAHiddenCaret)
{
    Click("F1");
    Click("F2", kCtrl);
    m_tree->Collapse(Item("F"));
    Pump(3);
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(Caret(), "-");
    EXPECT_FALSE(m_tree->IsSelected(Item("F2")));

    m_tree->Expand(Item("F"));
    Click("F");
    Click("F2", kCtrl);
    m_tree->Collapse(Item("F"));
    Pump(3);
    // F is selected here, and the caret ends on it. Above, with F unselected, collapsing left no
    // caret at all.
    EXPECT_EQ(Selected(), "F ");
    EXPECT_EQ(Caret(), "F");
}

TEST_F(MultiTreeFixture, ParentVetoKeepsTheSelection)
{
    Click("A");
    Click("B", kCtrl);
    m_veto = Item("A");
    // The two clicks above have already been counted, so only the difference is checked.
    const int before = m_changed;
    Click("C");
    // Clicking C should clear A and B, but the veto holds A. A refusal for one item does not stop
    // the changes to the others.
    EXPECT_EQ(Selected(), "A C ");
    EXPECT_FALSE(m_tree->SetItemStateEx(Item("A"), 0, CMultiTree::kStateSelected));
    EXPECT_TRUE(m_tree->IsSelected(Item("A")));
    EXPECT_EQ(m_changed - before, 2); // B off, C on
    EXPECT_FALSE(m_tree->IsNotifying());
}

TEST_F(MultiTreeFixture, StateCaretAndSelectionAreIndependent)
{
    const unsigned both = CMultiTree::kStateCaret | CMultiTree::kStateSelected;
    // The second argument gives the new bits and the third says which bits to touch, so B gets the
    // caret without being selected.
    EXPECT_TRUE(m_tree->SetItemStateEx(Item("B"), CMultiTree::kStateCaret, CMultiTree::kStateCaret));
    EXPECT_EQ(m_tree->GetItemStateEx(Item("B"), both), CMultiTree::kStateCaret);
    EXPECT_TRUE(m_tree->SetItemStateEx(Item("D"), both, both));
    // There is one caret: giving it to D takes it from B, which was never selected and so has no
    // state left.
    EXPECT_EQ(m_tree->GetItemStateEx(Item("B"), both), 0u);
    EXPECT_EQ(m_tree->GetItemStateEx(Item("D"), both), both);
    m_tree->SetFocusItem(wxTreeItemId());
    EXPECT_EQ(Caret(), "-");
    EXPECT_EQ(Selected(), "D ");

    m_tree->SelectAll(true);
    m_tree->SetFocusItem(Item("C"));
    m_tree->SetItemStateEx(Item("C"), 0, CMultiTree::kStateSelected);
    // Switching off with an unselected caret leaves nothing selected.
    EXPECT_TRUE(m_tree->SetMultiSelect(false));
    EXPECT_EQ(Selected(), "");
    // The result matches the mode before the call: true when switching off, false when switching
    // on again.
    EXPECT_FALSE(m_tree->SetMultiSelect(true));
}

TEST_F(MultiTreeFixture, RightClicksSelectOnlyAnUnselectedItemOrSetTheAnchor)
{
    auto rightClick = [this](const std::string& name, unsigned flags) {
        Mouse(wxEVT_RIGHT_DOWN, LabelPoint(name), flags);
        Mouse(wxEVT_RIGHT_UP, LabelPoint(name), flags);
    };
    Click("B");
    Click("C", kCtrl);
    rightClick("C", 0); // on the selection: it stays for a context menu
    EXPECT_EQ(Selected(), "B C ");
    // Shift with the right button changes no selection, yet the click is still reported and counts
    // among the four below.
    rightClick("E", kShift);
    EXPECT_EQ(Selected(), "B C ");
    rightClick("D", 0);
    EXPECT_EQ(Selected(), "D ");
    EXPECT_EQ(Caret(), "D");
    // Ctrl-right sets the anchor without selecting; Shift-click ranges from it.
    rightClick("A", kCtrl);
    EXPECT_EQ(Selected(), "D ");
    // The range runs from the anchor A to C, and as Ctrl is not held, D outside it is cleared.
    Click("C", kShift);
    EXPECT_EQ(Selected(), "A B C ");
    EXPECT_EQ(m_rightClicks, 4);
}
