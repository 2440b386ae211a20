// Small operations of the application that other parts call: the command
// of the current mouse tool, the content drive's offer to install chooser
// content, and the program's own file. (Popup menus tracked for a window
// come with the kit: kit/PopupTracking.h.)
// (The application object's own ones, ShowOpsCentral, ShowScriptCentral,
// FindOtherOpenDoc and OnClearCache, are members of CKZMApp.)
#pragma once

#include "CString.h"
#include "kit/PopupTracking.h"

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

// The full path of the program's executable file.
CString GetProgramFileName();
