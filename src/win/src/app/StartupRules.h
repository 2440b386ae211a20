// The decisions of start-up that depend on settings and the command line
// alone, kept apart from the start-up sequence so that they can be checked
// without starting the program.
#pragma once

#include <vector>

#include "CString.h"

class Settings;

// The program's own version, stored in setting InstalledVer at the end of
// every start.
const char* GetVersionText();

// "a.b.c.d" as a*10000 + b*1000 + c*100 + d; missing parts count as 0.
// Parts of 10 and more overlap their neighbours: compare with IsVersionOlder.
int PackVersion(const CString& text);

// Version a is older than b: both cut before a " T" suffix (case ignored),
// their dotted numbers compared in turn, a missing part counting as 0
// ("9.0" is older than "9.0.1"; equal versions are not older).
bool IsVersionOlder(const CString& a, const CString& b);

// The list text of the subroutine update prompt: three blanks and the file
// name without folder and extension per line, at most nine, then "   ..."
// when more follow.
CString FormatSubroutineUpdateList(const std::vector<CString>& files);

// A run after an install older than the one that reset the touch map
// (including the first run, with no version stored) turns the touch map
// back on.
void ApplyInstalledVersionRules(Settings& settings);

// The command line holds "/RESTART" (case ignored) among its arguments.
bool HasRestartSwitch(const std::vector<CString>& arguments);

// What opens once the main window is up.
struct StartDocumentPlan {
    bool openFirstRecent = false; // command 57616
    bool openLayoutList = false;  // command 251
    // The splash screen decides when it closes instead (nothing now).
    bool leftToSplash = false;
};

// With the splash screen shown, start-up itself opens nothing: the splash
// does, when it closes and no file was named. Without it, "/RESTART" or
// ShowLastLayout reopen the last layout, and ShowOpenDlg offers the layout
// list unless restarting.
StartDocumentPlan PlanStartDocument(bool splashShown, bool restart, bool showLastLayout,
                                    bool showOpenDlg, bool fileNamed);
// What the splash opens as it closes (restarting plays no part there).
StartDocumentPlan PlanSplashStartDocument(bool showLastLayout, bool showOpenDlg);
