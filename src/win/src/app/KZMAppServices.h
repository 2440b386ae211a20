// Small operations of the application that other parts call: the command
// of the current mouse tool, the content drive's offer to install chooser
// content, popup menus tracked for a window, and the program's own file.
// (The application object's own ones, ShowOpsCentral, ShowScriptCentral,
// FindOtherOpenDoc and OnClearCache, are members of CKZMApp.)
#pragma once

#include <functional>

#include <wx/gdicmn.h>

#include "CString.h"

class wxMenu;
class wxWindow;

// The command that selects the current mouse tool (for the scenery tool by
// its shape mode); 0 for a tool without one.
int GetActiveToolCommandId();

// The content drive (or its override folder) is present.
bool HasPortableDrive();
// Asks whether to install the drive's content for a chooser; true on Yes.
bool PromptInstallDriveContent();
// Copies the drive's folder of that name into the data folder when the
// data folder lacks its content and the user agrees; true when content
// was installed.
bool EnsureContentFolder(const CString& folderName);

// Tracks the menu at the screen point and sends the chosen command (its
// program id) to the owner; nothing is sent when the menu is dismissed.
void TrackPopupAndSend(wxMenu& menu, int x, int y, wxWindow* owner);
// Closes the popup menu that TrackPopupAndSend is tracking, if any.
void CloseActivePopupMenu();
// Tests answer popup menus: the tracker returns the chosen menu item id, or
// a negative value for none. Answers the tracker replaced (empty for the
// real one).
using PopupTracker = std::function<int(wxMenu& menu, wxWindow& owner, const wxPoint& clientPoint)>;
PopupTracker SetPopupTracker(PopupTracker tracker);

// The full path of the program's executable file.
CString GetProgramFileName();
