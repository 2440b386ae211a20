// What the scenes of the guide's pictures share: the program started on
// the sample (GuideMain.cpp), menus chosen as a user chooses them, waits
// for windows to be shown, and the one way a picture is saved.
//
// A scene is a TEST of the suite Guide named after its picture, with '_'
// for '-' (TEST(Guide, main_window) makes main-window.png). It opens its
// window as a user would, waits until it is shown and laid out, saves it,
// and closes what it opened. The script starts the program afresh for
// each scene; run together (build/guide_pictures), each scene still finds
// the main window as the program started. The target compiles its files
// in batches: keep a file's own names in a namespace named after it.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include <wx/gdicmn.h>

class wxDialog;
class wxTopLevelWindow;
class wxWindow;
class CMainFrame;
class CKZMView;
class CKZMDoc;

namespace guide {

// The program's main window and the sample's view in it.
CMainFrame& MainWindow();
CKZMView* SampleView();
CKZMDoc* SampleDoc();

// Closes every layout but the sample (unsaved, unasked) and makes the
// sample's view the active one again.
void CloseAllButSample();

// Chooses a menu item of the main window's menu bar by its path of labels
// as the user reads them ("File", "Preferences..."; mnemonics and
// accelerators left out), sending the command the item sends. Fails the
// scene, answering false, when the path is not in the menus.
bool ChooseMenu(std::initializer_list<const char*> path);

// Lets the program run until the condition holds, within the tests' one
// bound; false when it never does.
bool WaitFor(const std::function<bool()>& done);
// Lets the program draw for a while (the main loop's work, timers included).
void Settle(int milliseconds = 300);

// Waits until the window is on the screen, laid out and still.
bool WaitUntilShown(wxWindow& window);

// Saves the top-level window, with the frame the window manager gives it,
// as NAME.png in the pictures' folder. Fails the scene when the picture
// cannot be taken or written. Readability faults of the window are
// printed (the picture is still made).
void SaveGuidePicture(wxWindow& top, const std::string& name);
// Saves a rectangle of the screen (screen coordinates), e.g. a part of the
// main window.
void SaveGuidePictureOf(wxWindow& shown, const wxRect& screenRect, const std::string& name);
// Saves a rectangle of the screen as it is now, raising nothing (an open
// menu stays open).
void SaveScreenAsShown(const wxRect& screenRect, const std::string& name);

// The next modal dialog the program runs is handed to `shoot` once it is
// shown and laid out; the dialog is cancelled after it, unless `shoot`
// ended it. Call before the action that opens the dialog; ShotTaken()
// tells afterwards whether a dialog came.
void OnNextModal(const std::function<void(wxDialog&)>& shoot);
// Opens a modal dialog through `open`, saves it as NAME.png, cancels it.
// `prepare`, when given, acts on the shown dialog before its picture.
void ShootModal(const std::function<void()>& open, const std::string& name,
                const std::function<void(wxDialog&)>& prepare = {});
bool ShotTaken();
// Opens a window through `open` and saves it as NAME.png: a modal dialog
// while it runs (then cancelled; null is answered), a modeless window once
// it is shown (left open and answered, for the scene to close).
wxTopLevelWindow* ShootOpened(const std::function<void()>& open, const std::string& name);

// Whether the menu item of that path shows its check mark.
bool MenuChecked(std::initializer_list<const char*> path);

// A top-level window shown now whose title is `title` (not the main
// window), or null.
wxTopLevelWindow* FindShownWindow(const wxString& title);
// Waits for such a window, then for it to be laid out; null when none comes.
wxTopLevelWindow* WaitForWindow(const wxString& title);

// Shown top-level windows that `open` brought up (not shown before it);
// the first of them once it is laid out, or null when none came.
wxTopLevelWindow* WindowOpenedBy(const std::function<void()>& open);

// A click in the middle of a tool bar's button, as the user gives it, once
// the bar is on the screen and still. `bar` is a bar id (ID_TB_BUILD...),
// `command` the button's command. False when the button is not there.
bool ClickTool(int bar, int command);

// Clicks (left or right) at a point of the layout, in layout units, with
// the pointer moved there first, as a user clicks in the view.
void ClickInView(CKZMView& view, const wxPoint& layoutPoint, bool right = false);

// A right click at the screen point, the pointer moved there first.
void RightClickAt(const wxPoint& screenPoint);

// The pointer to the screen's corner, off every window, where it hovers
// over nothing the picture shows.
void MovePointerAway();

// For its lifetime, a popup menu that opens (the view's, a chooser's, a
// bar's) is answered with the item of that label, as a user picks it;
// Offered() tells whether a menu offered it enabled.
class PopupAnswer {
public:
    explicit PopupAnswer(const char* label);
    ~PopupAnswer();
    PopupAnswer(const PopupAnswer&) = delete;
    PopupAnswer& operator=(const PopupAnswer&) = delete;
    bool Offered() const { return m_offered; }

private:
    std::string m_label;
    bool m_offered = false;
    struct Previous;
    Previous* m_previous;
};

// The folder the pictures go to (VM_GUIDE_PICTURES, else docs/images of
// the source tree).
std::string PicturesFolder();

} // namespace guide
