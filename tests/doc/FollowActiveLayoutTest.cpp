// Two layouts open in their tabs, the sample and a copy whose cars carry
// other labels and whose selected train is another: a click on a layout's
// tab, with the real mouse, brings that layout's trains into the Trains
// pane and the Control Bar, and the caption strip highlights its tab.
#include <gtest/gtest.h>

#include <string>

#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/AppPaneServices.h"
#include "app/CaptionBar.h"
#include "doc/ViewTestFixture.h"
#include "kit/WxText.h"
#include "panels/CtlPanelMgr.h"
#include "panels/PanelBar.h"
#include "panels/TrainBarCtrl.h"
#include "panels/TrainTreeBar.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/ReadableCheck.h"

#include <gtk/gtk.h>

using namespace doctest;

namespace followactivelayouttest {

// The layouts' own tab of GTK's tab bar, in screen pixels.
wxRect NotebookTabRect(CMainFrame& frame, int page)
{
    GtkWidget* tabs = frame.GetClientWindow()->GetHandle();
    if (!GTK_IS_NOTEBOOK(tabs) || page >= gtk_notebook_get_n_pages(GTK_NOTEBOOK(tabs)))
        return wxRect();
    GtkWidget* label =
        gtk_notebook_get_tab_label(GTK_NOTEBOOK(tabs), gtk_notebook_get_nth_page(GTK_NOTEBOOK(tabs), page));
    GdkWindow* window = label ? gtk_widget_get_window(label) : nullptr;
    if (!window || !gtk_widget_get_mapped(label))
        return wxRect();
    GtkAllocation a;
    gtk_widget_get_allocation(label, &a);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(window, &x, &y);
    return wxRect(x + a.x, y + a.y, a.width, a.height);
}

class FollowActiveLayoutTest : public ViewTest {
protected:
    void TearDown() override
    {
        if (TrainTreeBar* tree = GetFrameTrainTree())
            Frame().ShowPane(tree, false);
        ViewTest::TearDown();
    }
    // A copy of the sample named "Second Layout", its cars labelled "XX"
    // where the sample's read "VM", its second train selected.
    CKZMDoc* OpenSecond()
    {
        std::string text = ReadAll(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm");
        auto replaceAll = [&text](const std::string& from, const std::string& to) {
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        };
        replaceAll("name=\"Velmorantis Sample\"", "name=\"Second Layout\"");
        replaceAll("label=\"VM ", "label=\"XX ");
        replaceAll("engine=\"VM ", "engine=\"XX ");
        replaceAll("<trains selno=\"0\"", "<trains selno=\"1\"");
        const fs::path p = dir.Path() / "Second.kzm";
        WriteAll(p, text);
        return Open(p);
    }
    // What the Trains pane, the Control Bar and the caption strip show are
    // the layout's: its name at the tree's root, its selected train in the
    // bar, and its tab highlighted.
    static bool ShowsLayout(CKZMDoc& doc)
    {
        TrainTreeBar* tree = GetFrameTrainTree();
        auto* bar = dynamic_cast<CPanelBar*>(Frame().GetControlBar());
        Train* selected = doc.GetLayout().GetTrains().GetSelectedTrain();
        if (!tree || !bar || !selected)
            return false;
        const wxTreeItemId root = tree->GetTree()->GetRootItem();
        return root.IsOk() && tree->GetTree()->GetItemText(root) == ToWx(doc.GetLayout().GetName()) &&
               GetCtlPanelMgr().GetCurrentTrain() == selected &&
               bar->GetTrainStrip()->GetTrainNumber() == selected->id &&
               bar->GetTrainStrip()->GetCarCount() == selected->GetCarCount();
    }
    // The tab's colour on the screen, read inside its top-left corner.
    static wxColour TabColour(CCustomCaptionBar& caption, const wxImage& shot, wxWindow* child)
    {
        for (const CCustomCaptionBar::Tab& t : caption.GetTabs())
            if (t.child == child)
                return wxColour(shot.GetRed(t.rect.x + 3, t.rect.y + 3), shot.GetGreen(t.rect.x + 3, t.rect.y + 3),
                                shot.GetBlue(t.rect.x + 3, t.rect.y + 3));
        return wxColour();
    }
    // The caption strip, as the screen shows it, highlights the layout's tab
    // and not the other's.
    static void ExpectTabHighlighted(wxWindow* window, wxWindow* other, const wxString& name)
    {
        CCustomCaptionBar& caption = *Frame().GetCaptionBar();
        // As it stands on the screen, with no repaint asked for here.
        uitest::Settle();
        const wxImage shot = GrabScreenRect(caption.GetScreenRect());
        uitest::SaveScreenshot(shot, name);
        const wxColour accent = ToWxColour(caption.GetLook().palette.accent);
        EXPECT_EQ(TabColour(caption, shot, window), accent);
        EXPECT_NE(TabColour(caption, shot, other), accent);
    }
    static void ClickTab(CMainFrame& frame, int page)
    {
        wxRect tab;
        ASSERT_TRUE(uitest::WaitUntilSteady([&] { return tab = NotebookTabRect(frame, page); }));
        wxUIActionSimulator sim;
        sim.MouseMove(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2));
        uitest::Settle(50);
        sim.MouseClick();
    }
};

TEST_F(FollowActiveLayoutTest, AClickOnALayoutsTabBringsItsTrainsIntoThePanesAndBars)
{
    CKZMView* sampleView = OpenSampleOnScreen();
    ASSERT_NE(sampleView, nullptr);
    CKZMDoc& sample = *sampleView->GetKZMDoc();
    CMainFrame& frame = Frame();
    TrainTreeBar* tree = GetFrameTrainTree();
    ASSERT_NE(tree, nullptr);
    frame.ShowPane(tree, true);
    CKZMDoc* second = OpenSecond();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(frame.GetCaptionBar(), nullptr);
    ASSERT_TRUE(uitest::SettleUntil([&] { return GetKZMApp()->GetActiveDoc() == second && ShowsLayout(*second); }));

    const struct {
        int page;
        CKZMDoc* doc;
        CKZMDoc* other;
        const char* engine;
    } steps[] = {{0, &sample, second, "VM 101"}, {1, second, &sample, "XX 101"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.page);
        ClickTab(frame, step.page);
        ASSERT_TRUE(uitest::SettleUntil([&] { return GetKZMApp()->GetActiveDoc() == step.doc; }));
        EXPECT_TRUE(uitest::SettleUntil([&] { return ShowsLayout(*step.doc); }));
        auto* bar = dynamic_cast<CPanelBar*>(frame.GetControlBar());
        ASSERT_NE(bar, nullptr);
        // The sample keeps its operations, so the bar names the engine of
        // the layout's current train sequence.
        EXPECT_EQ(bar->GetCaptionText().Find(step.engine), 0) << bar->GetCaptionText().c_str();

        ExpectTabHighlighted(step.doc->GetFirstView()->GetFrame(), step.other->GetFirstView()->GetFrame(),
                             wxString::Format("follow_trains_tab_%d", step.page));
    }
    for (wxWindow* window : {static_cast<wxWindow*>(sampleView->GetFrame()),
                             static_cast<wxWindow*>(second->GetFirstView()->GetFrame()),
                             static_cast<wxWindow*>(tree)}) {
        const auto faults = uitest::ReadabilityFaults(*window);
        EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
    }
}

// Two windows of one layout (Window > New Window): a click on the other's
// tab changes nothing the bars show, and the caption strip's highlight
// still moves to the window clicked.
TEST_F(FollowActiveLayoutTest, TheCaptionStripHighlightsTheWindowWhoseTabWasClicked)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    CMainFrame& frame = Frame();
    wxWindow* first = view->GetFrame();
    FrameCommand(ID_WINDOW_NEW);
    wxWindow* second = nullptr;
    ASSERT_TRUE(uitest::SettleUntil([&] {
        second = frame.GetActiveChild();
        return view->GetKZMDoc()->GetViewsVector().size() == 2 && second && second != first;
    }));
    for (const int page : {0, 1, 0}) {
        SCOPED_TRACE(page);
        wxWindow* clicked = page == 0 ? first : second;
        ClickTab(frame, page);
        ASSERT_TRUE(uitest::SettleUntil([&] { return frame.GetActiveChild() == clicked; }));
        ExpectTabHighlighted(clicked, page == 0 ? second : first, wxString::Format("follow_window_tab_%d", page));
    }
}

} // namespace followactivelayouttest
