// The content library's answers to the rest of the program: the layout
// list, the car and load choosers, the scenery and sound pickers, with the
// favourites tree they show. Registered at start-up over the do-nothing
// defaults of the window, car and scenery command services.
#pragma once

class CKZMApp;

// Registers the services and the chooser's favourites; the second call
// takes them away again.
void RegisterContentServices(CKZMApp& app);
void UnregisterContentServices();

// The sound chooser on the sub-folder ("Loco", "Layout"), starting at the
// path; true with a chosen file.
class CString;
bool RunSoundChooser(const CString& subFolder, const CString& start, CString& chosen);
