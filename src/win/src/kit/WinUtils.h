// Window, menu, key, shell and message-pump helpers that the user
// interface shares.
#pragma once

#include <vector>

#include "CString.h"

class wxItemContainer;
class wxMenu;
class wxWindow;

// --- menus and windows

// Position of the first item whose text (with or without its mnemonic and
// accelerator) equals the text (exact) or contains it, ignoring case; -1
// when none.
int FindMenuItemByText(wxMenu* menu, const CString& text, bool exact);
bool IsMenuSeparator(wxMenu* menu, int position);
// Removes separators that stand first, last or just before another one.
void TidyMenuSeparators(wxMenu* menu);
// The window is a text edit.
bool IsEditControl(wxWindow* window);
// Selects the entry equal to the text (ignoring case, as the Windows combo
// box compares), searching after `after` and round to it (-1: from the
// top); -1, and no change, when none matches.
int SelectComboItemExact(wxItemContainer* combo, int after, const CString& text);

// --- keys

bool IsCtrlDown();
// Takes the keyboard input waiting to be handled until an Escape key-down,
// and answers whether there was one. Keys before the Escape are dropped;
// those after it go on as usual. Long loops call it to let the user stop.
bool EscapePressed();

// --- message pumps
// Windows message numbers that name the kinds a pump may handle.
namespace WinMsg {
enum : unsigned {
    Paint = 0x000F, KeyFirst = 0x0100, KeyLast = 0x0109, SysCommand = 0x0112,
    MouseFirst = 0x0200, MouseLast = 0x020D,
};
}
enum class PumpKind { Paint = 0, Mouse = 1, Keyboard = 2, SysCommand = 3, All = 4 };
inline constexpr int kPumpMaxMessages = 50;

// Handles what is waiting of one kind (any other number: everything) and,
// with idle, runs the idle handlers once. Everything waiting is handled at
// most kPumpMaxMessages at a time.
void PumpMessages(int kind, bool idle);
// The same for a range of Windows message numbers (0, 0: everything).
void PumpMessagesInRange(unsigned first, unsigned last, bool idle);

// A top-level window shown but not yet on the screen (the toolkit may hold
// a first show back until the window manager answers) is waited for, the
// window events handled meanwhile, at most the milliseconds. True when it
// is on the screen.
bool WaitUntilOnScreen(wxWindow& topLevel, int milliseconds);
// True when the top-level window is mapped by the display.
bool IsOnScreen(wxWindow& topLevel);
// While the window manager frames a window at its first show, the toolkit
// may pass it through sizes of a few pixels (a strip of 2 x 1, one of a
// title bar's height) before its own: the window's controls are not laid
// out at such a size (GTK complains of controls given less than they
// need) and keep the sizes they had. The window is not made that small by
// the user either: its client area keeps at least the smallest size below.
inline constexpr int kSmallestClientWidth = 240;
inline constexpr int kSmallestClientHeight = 120;
void KeepLayoutThroughFramingSizes(wxWindow& topLevel);

// --- registering document types
// A user's own document types always go to the user's data folders here,
// so these only keep the start-up's calling order.
bool OverrideClassesRootForUser();
void RestoreClassesRoot();

// --- starting programs and opening documents

// The argument as a Windows command line writes it: in double quotes, inner
// quotes doubled, when it holds a blank, comma, apostrophe or double quote.
CString CommandLineArgument(const CString& argument);
// Starts the program (a path or a name found on PATH) with each argument
// passed as it is; shows "Failed to launch " and the program when it cannot.
bool LaunchProgram(const CString& program, const std::vector<CString>& arguments = {});
// The same, waiting until the program ends (the windows are disabled
// meanwhile); its exit code goes to exitCode.
bool RunProgramAndWait(const CString& program, const std::vector<CString>& arguments,
                       int* exitCode = nullptr);
// Opens a document, folder or web address with the desktop's handler;
// shows "Failed to launch " and the target when it cannot.
bool ShellOpen(const CString& target);
// Shows a picture file with the desktop's picture viewer (xdg-open with the
// path as its one argument, no shell). When the desktop has none, or it
// cannot open the file, a message says that no program is set to show
// pictures; as the opener may run as long as the viewer, that can come later.
void ShowPictureWithDesktop(const CString& path);
