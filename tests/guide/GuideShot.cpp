/*
 * Brings windows, menus and dialogs of the running program into view and writes what the screen
 * then shows as PNG files. The window pictures share one path: raise the window, let it paint,
 * print its readability faults, grab the screen, write the image. A modal dialog holds up the code
 * that opens it, so its picture is taken by a responder registered beforehand with
 * ScriptedDialogs, which reports back through one shared flag. A modeless window is found by
 * comparing the shown top-level windows before and after the opening action. Functions that click
 * move the pointer first and pause, so the program sees the hover before the button.
 */
#include "guide/GuideShot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/VLToolBar.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"
#include "kit/PopupTracking.h"
#include "kit/ScreenPixel.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"
#include "view/KZMViewDrop.h"

#include <gtk/gtk.h>

namespace guide {

namespace {

// Cleared by OnNextModal and set by its responder once the picture callback has returned.
// ShootModal waits on it, and ShootOpened reads it to tell a modal dialog from a modeless window.
bool g_shotTaken = false;

// Declared ahead because ShootOpened uses both before their bodies, which stand in a later unnamed
// namespace block of this file.
std::vector<wxWindow*> ShownWindows();
wxTopLevelWindow* NewWindow(const std::vector<wxWindow*>& before);

// The bare label text without mnemonic marks or the accelerator after the tab, trimmed on the
// right and then on the left: "&Open...\tCtrl+O" gives "Open...".
wxString Plain(const wxString& label)
{
    return wxMenuItem::GetLabelText(label).Trim().Trim(false);
}

// Searches this one menu level and returns the first match; ChooseMenu and MenuChecked go down
// into sub-menus themselves, one label at a time.
wxMenuItem* FindItem(wxMenu& menu, const char* label)
{
    for (wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator() && Plain(item->GetItemLabel()) == wxString::FromUTF8(label))
            return item;
    return nullptr;
}

// Joins the labels for failure messages. The separator is left out while the text is still empty,
// so {"File", "Open"} gives "File > Open".
std::string PathText(std::initializer_list<const char*> path)
{
    std::string text;
    for (const char* p : path)
        text += (text.empty() ? "" : " > ") + std::string(p);
    return text;
}

// The window with the frame the window manager drew round it, in screen
// coordinates; the window's own rectangle where the display has no frames.
wxRect OuterRect(wxWindow& top)
{
    GtkWidget* widget = top.GetHandle();
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window)
        return top.GetScreenRect();
    // Starts as zeros, so extents that are not filled in fail the size test below and the window's
    // own rectangle is used.
    GdkRectangle r{};
    gdk_window_get_frame_extents(window, &r);
    return r.width > 0 && r.height > 0 ? wxRect(r.x, r.y, r.width, r.height) : top.GetScreenRect();
}

// Takes the image by value because it may drop the alpha channel. The assertions return from this
// function only; a caller carries on after a failed write, with the test already marked as failed.
void Write(wxImage image, const std::string& name)
{
    // The PNG handler is registered on first use. wxImage owns it from then on, and the lookup
    // keeps later pictures from adding another.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    ASSERT_TRUE(image.IsOk()) << name << ": the screen could not be read";
    // The picture is saved opaque, whatever transparency the screen grab carried.
    if (image.HasAlpha())
        image.ClearAlpha();
    wxFileName path(wxString::FromUTF8(PicturesFolder()), wxString::FromUTF8(name) + ".png");
    // Creates missing parent folders too, so the pictures' folder need not exist beforehand.
    path.Mkdir(wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(image.SaveFile(path.GetFullPath(), wxBITMAP_TYPE_PNG))
        << path.GetFullPath().utf8_string();
    std::printf("picture %s: %dx%d\n", path.GetFullPath().utf8_str().data(), image.GetWidth(),
                image.GetHeight());
}

// Prints to stderr without failing the test. A window that is not a wxTopLevelWindow is passed
// over.
void ReportFaults(wxWindow& top, const std::string& name)
{
    auto* tlw = dynamic_cast<wxTopLevelWindow*>(&top);
    if (!tlw)
        return;
    const std::vector<std::string> faults = uitest::ReadabilityFaults(*tlw);
    if (!faults.empty())
        std::fprintf(stderr, "readability faults in \"%s\" (%s.png):\n%s\n",
                     tlw->GetTitle().utf8_str().data(), name.c_str(),
                     uitest::JoinFaults(faults).c_str());
}

// The picture is taken once the window is on top and its drawing done.
void BringForward(wxWindow& top)
{
    top.Raise();
    // Refresh marks the window as needing paint and Update paints it at once; the waits that
    // follow leave time for the result to reach the screen.
    top.Refresh();
    top.Update();
    WaitUntilShown(top);
    Settle(500);
}

} // namespace

// Dereferences the main frame unchecked, so the program must have created it before any scene
// calls this.
CMainFrame& MainWindow()
{
    return *GetKZMApp()->MainFrame();
}

// Matches the file name without folder or extension, so ".../Layouts/Sample.kzm" is compared as
// "Sample". The lookup runs afresh on each call, which lets callers find the new document after a
// reload.
CKZMDoc* SampleDoc()
{
    for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
        if (wxFileName(doc->GetFilename()).GetName() == "Sample")
            return doc;
    return nullptr;
}

CKZMView* SampleView()
{
    CKZMDoc* doc = SampleDoc();
    return doc ? doc->GetFirstView() : nullptr;
}

// With no sample open the pointer is null, no document equals it, and each open document is
// closed.
void CloseAllButSample()
{
    CKZMDoc* sample = SampleDoc();
    for (CKZMDoc* doc : CKZMDoc::GetOpenDocuments())
        if (doc != sample) {
            // The modified mark is cleared before closing so that no question about unsaved
            // changes comes up.
            doc->Modify(false);
            GetKZMApp()->DocManager()->CloseDocument(doc, true);
        }
    Settle(200);
    if (CKZMView* view = SampleView())
        view->Activate(true);
    Settle(200);
}

// The path needs at least two labels, a menu title and an item. Each label but the last must lead
// to a sub-menu, and an item that is found but disabled fails just like a missing one.
bool ChooseMenu(std::initializer_list<const char*> path)
{
    wxMenuBar* bar = MainWindow().GetMenuBar();
    if (!bar || path.size() < 2) {
        ADD_FAILURE() << "no menu bar for " << PathText(path);
        return false;
    }
    auto step = path.begin();
    const int top = bar->FindMenu(wxString::FromUTF8(*step));
    if (top == wxNOT_FOUND) {
        ADD_FAILURE() << "no menu \"" << *step << "\" for " << PathText(path);
        return false;
    }
    wxMenu* menu = bar->GetMenu(top);
    wxMenuItem* item = nullptr;
    for (++step; step != path.end(); ++step) {
        // Opening a menu asks each of its items whether it is enabled.
        menu->UpdateUI(&MainWindow());
        item = FindItem(*menu, *step);
        if (!item || !item->IsEnabled()) {
            ADD_FAILURE() << "\"" << *step << "\" is " << (item ? "not enabled" : "not in the menu")
                          << " in " << PathText(path);
            return false;
        }
        if (std::next(step) != path.end()) {
            menu = item->GetSubMenu();
            if (!menu) {
                ADD_FAILURE() << "\"" << *step << "\" has no menu in " << PathText(path);
                return false;
            }
        }
    }
    if (!item)
        return false;
    // The event carries the state the item would have after a user's click: 1 for an unchecked
    // item, 0 for a checked one, and -1 for an item that cannot be checked.
    const int checked = item->IsCheckable() ? !item->IsChecked() : -1;
    item->GetMenu()->SendEvent(item->GetId(), checked);
    Settle(100);
    return true;
}

bool WaitFor(const std::function<bool()>& done)
{
    return uitest::SettleUntil(done);
}

void Settle(int milliseconds)
{
    uitest::Settle(milliseconds);
}

bool WaitUntilShown(wxWindow& window)
{
    return uitest::WaitUntilPlaced(window);
}

void SaveGuidePicture(wxWindow& top, const std::string& name)
{
    wxWindow& frame = *wxGetTopLevelParent(&top);
    // Raising comes before the frame is measured and grabbed, because the grab reads screen pixels
    // and would otherwise include whatever covers the window.
    BringForward(frame);
    ReportFaults(frame, name);
    Write(GrabScreenRect(OuterRect(frame)), name);
}

// The rectangle is fixed by the caller before the window is raised and is used unchanged; `shown`
// only decides which top-level window comes forward.
void SaveGuidePictureOf(wxWindow& shown, const wxRect& screenRect, const std::string& name)
{
    wxWindow& frame = *wxGetTopLevelParent(&shown);
    BringForward(frame);
    ReportFaults(frame, name);
    Write(GrabScreenRect(screenRect), name);
}

void SaveScreenAsShown(const wxRect& screenRect, const std::string& name)
{
    Write(GrabScreenRect(screenRect), name);
}

void OnNextModal(const std::function<void(wxDialog&)>& shoot)
{
    ScriptedDialogs* dialogs = ScriptedDialogs::Active();
    ASSERT_NE(dialogs, nullptr);
    g_shotTaken = false;
    // The callback is captured by value, since the responder runs after this function has
    // returned.
    dialogs->Answer([shoot](wxDialog& dialog) {
        EXPECT_TRUE(WaitUntilShown(dialog)) << dialog.GetTitle().utf8_string();
        shoot(dialog);
        g_shotTaken = true;
        // Escape is tried first, as a user would cancel. The second check ends a dialog that is
        // still modal after that, with its own escape id, or wxID_CANCEL when that id is wxID_ANY.
        if (dialog.IsModal())
            PressEscape(dialog);
        if (dialog.IsModal())
            dialog.EndModal(dialog.GetEscapeId() == wxID_ANY ? wxID_CANCEL : dialog.GetEscapeId());
    });
}

void ShootModal(const std::function<void()>& open, const std::string& name,
                const std::function<void(wxDialog&)>& prepare)
{
    OnNextModal([name, prepare](wxDialog& dialog) {
        if (prepare)
            prepare(dialog);
        SaveGuidePicture(dialog, name);
    });
    open();
    // Also covers an `open` that returns before its dialog runs, for example when the command is
    // only queued.
    EXPECT_TRUE(WaitFor([] { return g_shotTaken; })) << name << ": no dialog came";
    Settle(200);
}

bool ShotTaken()
{
    return g_shotTaken;
}

// The responder and the list of shown windows must both be in place before `open` runs. If the
// flag is set on return, a modal dialog was already pictured and cancelled; otherwise a new
// modeless window is awaited.
wxTopLevelWindow* ShootOpened(const std::function<void()>& open, const std::string& name)
{
    OnNextModal([name](wxDialog& dialog) { SaveGuidePicture(dialog, name); });
    const std::vector<wxWindow*> before = ShownWindows();
    open();
    if (g_shotTaken)
        return nullptr;
    // The responder waits for a modal dialog that did not come.
    ScriptedDialogs::Active()->Clear();
    wxTopLevelWindow* window = NewWindow(before);
    if (window)
        SaveGuidePicture(*window, name);
    return window;
}

// A missing menu or item answers false without failing the test, unlike ChooseMenu.
bool MenuChecked(std::initializer_list<const char*> path)
{
    wxMenuBar* bar = MainWindow().GetMenuBar();
    auto step = path.begin();
    const int top = bar->FindMenu(wxString::FromUTF8(*step));
    if (top == wxNOT_FOUND)
        return false;
    wxMenu* menu = bar->GetMenu(top);
    wxMenuItem* item = nullptr;
    for (++step; step != path.end() && menu; ++step) {
        // Lets the program's update handlers set the check marks before they are read.
        menu->UpdateUI(&MainWindow());
        item = FindItem(*menu, *step);
        if (!item)
            return false;
        menu = item->GetSubMenu();
    }
    return item && item->IsCheckable() && item->IsChecked();
}

wxTopLevelWindow* FindShownWindow(const wxString& title)
{
    for (wxWindow* w : wxTopLevelWindows) {
        auto* tlw = dynamic_cast<wxTopLevelWindow*>(w);
        if (tlw && tlw != &MainWindow() && tlw->IsShown() && tlw->GetTitle() == title)
            return tlw;
    }
    return nullptr;
}

wxTopLevelWindow* WaitForWindow(const wxString& title)
{
    wxTopLevelWindow* found = nullptr;
    // The condition stores its result in `found`, so the window that ended the wait is the one
    // returned.
    if (!WaitFor([&] { return (found = FindShownWindow(title)) != nullptr; })) {
        ADD_FAILURE() << "no window \"" << title.utf8_string() << "\" came";
        return nullptr;
    }
    WaitUntilShown(*found);
    return found;
}

namespace {

std::vector<wxWindow*> ShownWindows()
{
    std::vector<wxWindow*> shown;
    for (wxWindow* w : wxTopLevelWindows)
        if (w->IsShown())
            shown.push_back(w);
    return shown;
}

// The pointers in `before` are only compared, not followed, so windows destroyed since then do no
// harm. A window that existed hidden and is now shown counts as new.
wxTopLevelWindow* NewWindow(const std::vector<wxWindow*>& before)
{
    wxTopLevelWindow* found = nullptr;
    const auto opened = [&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (w->IsShown() && std::find(before.begin(), before.end(), w) == before.end())
                if ((found = dynamic_cast<wxTopLevelWindow*>(w)) != nullptr)
                    return true;
        return false;
    };
    if (!WaitFor(opened)) {
        ADD_FAILURE() << "no window came";
        return nullptr;
    }
    WaitUntilShown(*found);
    return found;
}

} // namespace

wxTopLevelWindow* WindowOpenedBy(const std::function<void()>& open)
{
    const std::vector<wxWindow*> before = ShownWindows();
    open();
    return NewWindow(before);
}

// The command is first turned into the toolkit's id, which is what the bar knows its buttons by.
bool ClickTool(int barId, int command)
{
    wxAuiToolBar* bar = MainWindow().GetToolBarById(barId);
    const int toolId = UiIdForCommand(command);
    if (!bar || !bar->FindTool(toolId)) {
        ADD_FAILURE() << "no button " << command << " on the bar " << barId;
        return false;
    }
    // An empty rectangle stands for a bar or button that is not visible yet.
    const auto toolOnScreen = [&] {
        const wxRect r = bar->IsShownOnScreen() ? bar->GetToolRect(toolId) : wxRect();
        return r.IsEmpty() ? wxRect() : wxRect(bar->ClientToScreen(r.GetPosition()), r.GetSize());
    };
    if (!WaitUntilShown(*bar) || !uitest::WaitUntilSteady(toolOnScreen)) {
        ADD_FAILURE() << "the button " << command << " is not on the screen";
        return false;
    }
    // Measured again after the waits, since the bar may have moved while it was being laid out.
    wxRect r = toolOnScreen();
    // Clear of a drop-down arrow, which opens a menu instead.
    if (const wxAuiToolBarItem* tool = bar->FindTool(toolId); tool && tool->HasDropDown())
        r.width -= bar->GetArtProvider()->GetElementSize(wxAUI_TBART_DROPDOWN_SIZE);
    wxUIActionSimulator sim;
    sim.MouseMove(r.GetPosition() + wxSize(r.width / 2, r.height / 2));
    Settle(150);
    sim.MouseClick();
    Settle(200);
    return true;
}

void ClickInView(CKZMView& view, const wxPoint& layoutPoint, bool right)
{
    wxWindow& canvas = *view.GetCanvas();
    ASSERT_TRUE(WaitUntilShown(canvas));
    wxUIActionSimulator sim;
    // The point goes from layout units to canvas pixels through the view's mapping, then to screen
    // coordinates, which the simulator expects.
    sim.MouseMove(
        canvas.ClientToScreen(view.GetMapping().ToDevice(CPoint(layoutPoint.x, layoutPoint.y))));
    Settle(150);
    sim.MouseClick(right ? wxMOUSE_BTN_RIGHT : wxMOUSE_BTN_LEFT);
    Settle(200);
}

void RightClickAt(const wxPoint& screenPoint)
{
    wxUIActionSimulator sim;
    sim.MouseMove(screenPoint);
    Settle(150);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    Settle(200);
}

void MovePointerAway()
{
    wxUIActionSimulator sim;
    const wxSize screen = wxGetDisplaySize();
    // The last pixel on each axis: on a 1600 by 1000 display the pointer goes to (1599, 999).
    sim.MouseMove(screen.x - 1, screen.y - 1);
    Settle(300);
}

namespace {

// The enabled item of the menu (or of its sub-menus) with that label.
wxMenuItem* EnabledItem(wxMenu& menu, const std::string& label)
{
    // Walks depth first in menu order, so a match inside a sub-menu wins over a later item. A
    // sub-menu's own label is not compared.
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSubMenu()) {
            if (wxMenuItem* inner = EnabledItem(*item->GetSubMenu(), label))
                return inner;
        } else if (!item->IsSeparator() && item->IsEnabled() &&
                   Plain(item->GetItemLabel()) == wxString::FromUTF8(label)) {
            return item;
        }
    }
    return nullptr;
}

} // namespace

// Keeps the two handlers that were installed before, for the destructor to put back.
struct PopupAnswer::Previous {
    PopupTracker tracker;
    DropMenuChooser chooser;
};

PopupAnswer::PopupAnswer(const char* label) : m_label(label), m_previous(new Previous)
{
    // Captures `this`, so the handlers must not outlive the object; the destructor replaces them.
    // m_offered stays true once any menu has offered the item.
    const auto choose = [this](wxMenu& menu) {
        wxMenuItem* item = EnabledItem(menu, m_label);
        m_offered = m_offered || item;
        return item ? item->GetId() : -1;
    };
    m_previous->tracker =
        SetPopupTracker([choose](wxMenu& menu, wxWindow&, const wxPoint&) { return choose(menu); });
    m_previous->chooser = SetDropMenuChooser([choose](wxWindow&, wxMenu& menu, const wxPoint&) {
        // No match is -1 for the popup tracker but 0 for the drop menu chooser.
        const int id = choose(menu);
        return id < 0 ? 0 : id;
    });
}

PopupAnswer::~PopupAnswer()
{
    // Puts back what the constructor replaced, so nested answers must end in the reverse order of
    // their creation.
    SetPopupTracker(std::move(m_previous->tracker));
    SetDropMenuChooser(std::move(m_previous->chooser));
    delete m_previous;
}

// A variable that is set but empty counts as unset. VM_SOURCE_DIR must be a string literal, as it
// is joined to the path at compile time.
std::string PicturesFolder()
{
    const char* dir = std::getenv("VM_GUIDE_PICTURES");
    return dir && *dir ? std::string(dir) : std::string(VM_SOURCE_DIR "/docs/images");
}

} // namespace guide
