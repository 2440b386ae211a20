/*
 * Adds helpers for scenes that need a selected train or car, a reloaded sample, a menu held open
 * or a floating tool bar. Most of them find the target's rectangle on the screen, wait until it
 * stands still, and then move and click the real pointer there, so the target must be uncovered.
 * Menu positions come from the GTK widgets behind the wxWidgets menus, with an empty rectangle
 * meaning "not on the screen yet". A scene that opens a menu with OpenMenuAt measures it with
 * MenuOnScreen while it is open and ends with CloseMenus.
 */
#include "guide/GuideShotMore.h"

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "app/MainFrame.h"
#include "app/VLToolBar.h"
#include "doc/KZMDoc.h"
#include "guide/GuideShot.h"
#include "kit/CommandIds.h"
#include "kit/ScreenPixel.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"

#include <gtk/gtk.h>

namespace GuideMore {

namespace MoreDetail {

// The Scripts button of Main Tools, which shows the Script Tools bar.
constexpr int kScriptsButton = 117;

// The Scripts button of Main Tools, which shows the Script Tools bar.
// A menu widget's place on the screen, once the toolkit has placed it.
wxRect WidgetOnScreen(GtkWidget* widget)
{
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window || !gtk_widget_get_mapped(widget))
        return wxRect();
    // The allocation is relative to the widget's GdkWindow, so that window's screen origin is
    // added: an origin of (100, 50) and an allocation at (8, 24) give (108, 74).
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    GtkAllocation a{};
    gtk_widget_get_allocation(widget, &a);
    return wxRect(x + a.x, y + a.y, a.width, a.height);
}

wxString Plain(const wxString& label)
{
    return wxMenuItem::GetLabelText(label).Trim().Trim(false);
}

} // namespace MoreDetail

// Selects the first train whose display name matches exactly, by its index in the layout, and
// returns what the document then reports as selected.
Train* SelectTrainNamed(const char* name)
{
    CKZMDoc* doc = SampleDoc();
    if (!doc) {
        ADD_FAILURE() << "the sample is not open";
        return nullptr;
    }
    Trains& trains = doc->GetLayout().GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i)
        if (trains.GetTrainAt(i)->GetDisplayName() == name) {
            doc->SelectTrain(i);
            Settle(100);
            return doc->GetSelectedTrain();
        }
    ADD_FAILURE() << "the sample has no train \"" << name << "\"";
    return nullptr;
}

// Pointers to the old document, its trains or its view must not be used after this call; fetch
// them again.
void RevertSample()
{
    // The new layout may take the old one's place in memory: the old one's
    // end is watched instead.
    wxWeakRef<CKZMDoc> before(SampleDoc());
    ASSERT_TRUE(ChooseMenu({"File", "Revert to Saved"}));
    ASSERT_TRUE(WaitFor([&] {
        CKZMDoc* doc = SampleDoc();
        // The weak reference turns null when the old document is destroyed. Only then can a found
        // sample be the new one, and it must also have started and have a view.
        return !before && doc && doc->IsStarted() && SampleView() != nullptr;
    })) << "the sample did not open again";
    WaitUntilShown(MainWindow());
    Settle(1000);
}

void ClickOnScreen(const wxPoint& screen, bool right)
{
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    Settle(150);
    sim.MouseClick(right ? wxMOUSE_BTN_RIGHT : wxMOUSE_BTN_LEFT);
    Settle(200);
}

// Works on a given bar rather than a bar id, so it also serves bars floating in a window of their
// own.
bool ClickTool(wxAuiToolBar& bar, int command)
{
    const int id = UiIdForCommand(command);
    const auto toolOnScreen = [&] {
        const wxRect r = bar.IsShownOnScreen() ? bar.GetToolRect(id) : wxRect();
        return r.IsEmpty() ? wxRect() : wxRect(bar.ClientToScreen(r.GetPosition()), r.GetSize());
    };
    if (!WaitUntilShown(bar) || !uitest::WaitUntilSteady(toolOnScreen)) {
        ADD_FAILURE() << "tool " << command << " is not on the screen";
        return false;
    }
    // A floating bar's window may lie under the main window.
    if (wxWindow* top = wxGetTopLevelParent(&bar)) {
        top->Raise();
        Settle(100);
    }
    // Read after the raise, so the click uses the button's latest place.
    wxRect r = toolOnScreen();
    // Clear of a drop-down arrow, which opens a menu instead.
    if (const wxAuiToolBarItem* tool = bar.FindTool(id); tool && tool->HasDropDown())
        r.width -= bar.GetArtProvider()->GetElementSize(wxAUI_TBART_DROPDOWN_SIZE);
    // Aims at the middle of what is left: a button 40 wide with an arrow of 12 is clicked 14 from
    // its left edge.
    ClickOnScreen(r.GetPosition() + wxSize(r.width / 2, r.height / 2));
    return true;
}

wxAuiToolBar* ScriptTools()
{
    CMainFrame& frame = MainWindow();
    CVLToolBar* tools = frame.GetToolBarById(ID_TB_SCRIPT);
    CVLToolBar* main = frame.GetToolBarById(ID_TB_MAIN);
    if (!tools || !main) {
        ADD_FAILURE() << "no Script Tools bar";
        return nullptr;
    }
    // The Scripts button is pressed only while the bar is hidden; a visible bar is returned
    // untouched.
    if (!tools->IsShownOnScreen()) {
        frame.Raise();
        Settle(100);
        ClickTool(*main, MoreDetail::kScriptsButton);
        if (!WaitFor([&] { return tools->IsShownOnScreen(); })) {
            ADD_FAILURE() << "the Scripts button did not show the Script Tools";
            return nullptr;
        }
    }
    return tools;
}

// Answers true only if the click really selected that car. A missing view, canvas or car, or a car
// outside the visible area, gives false without a click and without failing the test.
bool ClickCar(Train& train, int carIndex)
{
    CKZMView* view = SampleView();
    const Car* car = train.GetCar(carIndex);
    if (!view || !car || !view->GetCanvas())
        return false;
    const auto corners = car->GetCorners();
    CPoint centre(0, 0);
    for (const CPoint& c : corners) {
        // Averages the corners, which presumes four of them: x values 40, 80, 80 and 40 add up as
        // 10 + 20 + 20 + 10 = 60.
        centre.x += c.x / 4;
        centre.y += c.y / 4;
    }
    wxWindow& canvas = *view->GetCanvas();
    const wxPoint at = view->GetMapping().ToDevice(centre);
    // The view is not scrolled; a centre outside the canvas would put the click on some other
    // window.
    if (!wxRect(canvas.GetClientSize()).Contains(at))
        return false;
    MainWindow().Raise();
    Settle(100);
    ClickOnScreen(canvas.ClientToScreen(at));
    return train.GetSelectedCarIndex() == carIndex;
}

// Leaves the menu open with the pointer on the item, for the caller to picture and then close. The
// item is looked up before the title is clicked, so a wrong label fails without opening anything.
wxMenu* OpenMenuAt(const char* title, const char* itemLabel)
{
    wxMenuBar* bar = MainWindow().GetMenuBar();
    const int index = bar ? bar->FindMenu(wxString::FromUTF8(title)) : wxNOT_FOUND;
    if (index == wxNOT_FOUND) {
        ADD_FAILURE() << "no menu \"" << title << "\"";
        return nullptr;
    }
    wxMenu* menu = bar->GetMenu(index);
    wxMenuItem* item = nullptr;
    for (wxMenuItem* i : menu->GetMenuItems())
        if (!i->IsSeparator() &&
            MoreDetail::Plain(i->GetItemLabel()) == wxString::FromUTF8(itemLabel))
            item = i;
    if (!item) {
        ADD_FAILURE() << "no \"" << itemLabel << "\" in the " << title << " menu";
        return nullptr;
    }
    MainWindow().Raise();
    Settle(200);
    // m_owner is the title's widget in the menu bar, which gives the place to click.
    const wxRect titleRect = MoreDetail::WidgetOnScreen(menu->m_owner);
    if (titleRect.IsEmpty()) {
        ADD_FAILURE() << "the " << title << " menu's title is not on the screen";
        return nullptr;
    }
    ClickOnScreen(titleRect.GetPosition() + wxSize(titleRect.width / 2, titleRect.height / 2));
    wxRect itemRect;
    if (!WaitFor([&] {
            // The item's widget is mapped only while its menu is open, so a non-empty rectangle
            // shows that the click worked.
            return !(itemRect = MoreDetail::WidgetOnScreen(item->GetMenuItem())).IsEmpty();
        })) {
        ADD_FAILURE() << "the " << title << " menu did not open";
        // Cancels a menu that may be half open, so that it does not swallow the input of later
        // steps.
        CloseMenus();
        return nullptr;
    }
    // The menu slides into place; the mouse rests on the item once it stands.
    uitest::WaitUntilSteady([&] { return MoreDetail::WidgetOnScreen(item->GetMenuItem()); });
    itemRect = MoreDetail::WidgetOnScreen(item->GetMenuItem());
    wxUIActionSimulator sim;
    // A third of the way across and half way down: an item of 150 by 24 at (200, 100) puts the
    // pointer at (250, 112).
    sim.MouseMove(itemRect.GetPosition() + wxSize(itemRect.width / 3, itemRect.height / 2));
    Settle(400);
    return menu;
}

// Measures the popup window around the menu, not the menu widget itself. A closed menu gives an
// empty rectangle, with no fallback.
wxRect MenuOnScreen(wxMenu& menu)
{
    GtkWidget* popup = menu.m_menu ? gtk_widget_get_toplevel(menu.m_menu) : nullptr;
    GdkWindow* window = popup ? gtk_widget_get_window(popup) : nullptr;
    if (!window || !gtk_widget_get_mapped(popup))
        return wxRect();
    GdkRectangle r{};
    gdk_window_get_frame_extents(window, &r);
    return wxRect(r.x, r.y, r.width, r.height);
}

void CloseMenus()
{
    // The menu bar is the shell that holds the menus' titles.
    if (wxMenuBar* bar = MainWindow().GetMenuBar())
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            if (GtkWidget* shell = bar->GetMenu(i)->m_owner
                                       ? gtk_widget_get_parent(bar->GetMenu(i)->m_owner)
                                       : nullptr;
                shell && GTK_IS_MENU_SHELL(shell)) {
                // Cancelling the bar's shell closes whichever of its menus is open, so the first
                // title that leads to the shell is enough.
                gtk_menu_shell_cancel(GTK_MENU_SHELL(shell));
                break;
            }
    Settle(300);
}

// The window with its window manager frame, or its own screen rectangle when GTK gives no usable
// extents.
wxRect FrameOnScreen(wxWindow& top)
{
    GtkWidget* widget = top.GetHandle();
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    GdkRectangle r{};
    if (window)
        gdk_window_get_frame_extents(window, &r);
    return r.width > 0 && r.height > 0 ? wxRect(r.x, r.y, r.width, r.height) : top.GetScreenRect();
}

// Presses the dialog's button of that label, as a click on it does.
void Press(wxWindow& dialog, const char* label)
{
    wxButton* button = nullptr;
    // A std::function, because the search calls itself for nested panels. The `!button` test keeps
    // the first match while the rest of the tree is still walked.
    std::function<void(wxWindow&)> look = [&](wxWindow& parent) {
        for (wxWindow* child : parent.GetChildren()) {
            if (auto* b = dynamic_cast<wxButton*>(child);
                b && !button && b->IsShown() && wxMenuItem::GetLabelText(b->GetLabel()) == label)
                button = b;
            look(*child);
        }
    };
    look(dialog);
    ASSERT_NE(button, nullptr) << "no button " << label;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    // The handler runs within this call and may close the dialog, so neither the button nor the
    // dialog is touched afterwards.
    button->GetEventHandler()->ProcessEvent(click);
    Settle(200);
}

} // namespace GuideMore
