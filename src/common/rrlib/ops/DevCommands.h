// The development commands of Zor Edeveru: the fixed table of seventeen
// commands, their readiness tests, the single runner and the set-up
// commands that change a layout's operations data or its trains. The
// windows (confirmation, wait cursor, echo, the sheet's pages) plug in
// through DevCommandHost; the model registers a do-nothing default.
#pragma once

#include "CString.h"

class Car;
class Layout;
class TrackLocnMgr;

// Command numbers that callers name.
enum DevCommand : int {
    DEV_CHOOSE = 0,
    DEV_CHECKLIST = 1,
    DEV_FLAG_XO = 2,
    DEV_BUILD_INDUSTRIES = 3,
    DEV_ADD_SEQUENCE = 4,
    DEV_EDIT_INTRO = 5,
    DEV_TEST_LAYOUT = 6,
    DEV_FIRST_SWITCHLIST = 7,
    DEV_EDIT_NOTE = 9,
    DEV_SHOW_VARIABLES = 10,
    DEV_SHOW_COUNTS = 11,
    DEV_RESET_TRAINS = 13,
    DEV_NEXT_SWITCHLIST = 15,
    DEV_COMPLETE_SWITCHLIST = 16,
};

// How a command was reached.
enum DevRunMode : int { DEV_MODE_GRID = 0, DEV_MODE_COMBO = 1, DEV_MODE_SCRIPT = 2 };

int GetDevCommandCount();
// Empty outside 0..16.
CString GetDevCommandTitle(int index);
CString GetDevCommandDescription(int index);
// The first row whose title holds the text, ignoring case; -1 when none.
int FindDevCommand(const CString& text);
// The title fit to quote in running text: "'Flag XO Cars'".
CString FormatDevCommandRef(int index);

// Clears the message, then leaves there why the command cannot run now on
// the layout; true when it can.
bool CheckDevCommandReady(Layout& layout, int index, CString& message);
// False when no layout is current.
bool IsDevCommandReady(int index);

// What the runner asks of the windows. `page` is the operations page the
// call comes from (null when none); only the host knows what it is.
class DevCommandHost {
public:
    virtual ~DevCommandHost() = default;
    // The question for a description of five characters or more, through
    // the program's message box; a ticked "Don't ask again" keeps the
    // answer for the run under the description. True only for Yes.
    virtual bool ConfirmCommand(const CString& description);
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // The schedule bar's output while it is shown; false when there is none.
    virtual bool EchoToScheduleBar(const CString& /*text*/) { return false; }
    // The page's sheet marks the pages of the tab codes to reload.
    virtual void MarkPagesStale(void* /*page*/, const CString& /*codes*/) {}
    // The page's sheet, when shown, reloads its grids (33345).
    virtual void ReloadSheet(void* /*page*/) {}
};

DevCommandHost& GetDevCommandHost();
// The caller keeps it alive until it removes it; null brings back the
// default. Answers the registration it replaced.
DevCommandHost* SetDevCommandHost(DevCommandHost* host);

// Confirmation as the runner asks it: true at once for a description of
// fewer than five characters.
bool ConfirmDevCommand(const CString& description);
// Runs the command on the current layout and answers its text, line ends
// CR LF. Nothing runs for a separator, "<Choose>" or a number out of range.
CString RunDevCommand(int index, void* page, int mode, bool confirm);
// By part of its title, as a script runs it: mode 2, no confirmation.
CString RunDevCommandByName(const CString& name, void* page);

// The Advanced page's last chosen title and output, kept for the run.
struct DevRememberedChoice {
    CString title = "<Choose>";
    CString output;
};
DevRememberedChoice& GetDevRememberedChoice();
// Back to "<Choose>" and no output, as the sheet opened afresh has them.
void ResetDevRememberedChoice();

// The layout-change kinds (message 33342) the operations window reloads
// for: 8 to 14, 23 and 26.
bool IsOpsRelevantChange(int kind);

// --- the set-up commands
CString DevCmdFlagXoCars(Layout& layout);
// The report goes to the operations output; the text is empty.
CString DevCmdBuildIndustries(Layout& layout);
bool AddIndustryRowForCar(Layout& layout, Car& car, bool shipping, bool strict);
CString GetIndustryLoadForCar(const Car& car, bool shipping);
CString GetViaClassYardForLabel(const CString& label, const TrackLocnMgr& locations);
bool HasIndustryCars(Layout& layout);
CString DevCmdCreateSequence(Layout& layout);
Car* ChooseSequenceEngine(Layout& layout);
CString DevCmdResetTrains(Layout& layout);
void DevCmdCompleteSwitchlist(Layout& layout);

// --- values the Advanced page stores
void SetAOVarByName(Layout& layout, const CString& name, const CString& value);
// "Intro" in the name: the intro text; else "Note": the note text.
void SetOpsIntroOrNote(Layout& layout, const CString& name, const CString& value);
