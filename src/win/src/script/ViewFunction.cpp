/*
 * Turns a name into a command number, reads that command's present state and sends the command if
 * the operation calls for a change. RunViewFunction leads: it looks the name up with
 * FindViewCommand, tries its alias if that fails, and passes the number to ApplyViewOperation.
 * Sending a command is taken to flip its state, which is why the state has to be known before
 * anything is sent. The main window is reached through the host, and a failure leaves the preset
 * "-1" as the answer.
 */
#include "script/ViewFunction.h"

#include <iterator>

#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "script/MenuCommands.h"
#include "script/MenuWalks.h"
#include "script/ScriptErrors.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"
#include "view/tools/ToolBox.h"

namespace {

// The tool bars searched for a button's name, in this order.
constexpr int kViewToolBarOrder[] = {49393, 49401, 49403, 49397, 49398, 49395, 49404, 49406};

// Pairs the command of a button that opens a sub tool bar with that bar's id. The search answers
// with the id, so that the later state query and command concern the bar and not the button.
struct SubToolBarButton {
    int command;
    int toolBar;
};
constexpr SubToolBarButton kSubToolBarButtons[] = {
    {110, 49403}, {113, 49404}, {117, 49398}, {118, 49397}, {119, 49395}, {123, 49406},
};

int SubToolBarOf(int command)
{
    for (const SubToolBarButton& b : kSubToolBarButtons)
        if (b.command == command)
            return b.toolBar;
    return 0;
}

// Display options of the first view: the bit each command switches.
struct ViewOptionBit {
    int command;
    uint32_t bit; // 0: a scenery layer, tested as the view draws it
};
constexpr ViewOptionBit kViewOptionBits[] = {
    {217, VF_BACKGROUND}, {218, VF_TRACK_LINES}, {219, VF_GRID},      {32835, VF_NUMBERS},
    {33064, VF_TRAINS},   {33088, VF_RAILS},     {33133, 0},          {33134, 0},
    {33507, VF_TIES},     {33508, VF_ROADBED},   {33569, VF_SCENERY_GRID}, {33605, VF_TRACK_LABELS},
};

// Leaves state untouched when it answers false, which happens for a command not in the table and
// also for a listed one while there is no view.
bool ViewOptionState(CKZMView* view, int command, bool& state)
{
    for (const ViewOptionBit& o : kViewOptionBits) {
        if (o.command != command)
            continue;
        if (!view)
            return false;
        // The scenery layers are not stored as one plain bit each, so SceneryLayerShown works them
        // out: 33133 asks for the foreground, 33134 for the background.
        state = o.bit != 0 ? (view->displayFlags & o.bit) != 0
                           : SceneryLayerShown(view->displayFlags, command == 33133);
        return true;
    }
    return false;
}

// The commands the menus show a check mark for.
bool CheckedCommandState(ViewCommandHost& host, int command, bool& state)
{
    CKZMView* view = host.GetFirstView();
    switch (command) {
    case 140:
    case 141:
    case 32842:
    case 216:
        // These four are properties of the view, so without one there is no state to report.
        if (!view)
            return false;
        state = command == 140   ? view->autoFollow
                : command == 141 ? view->followSelectedCar
                : command == 216 ? view->IsShowingCarIds()
                                 : view->fit;
        return true;
    case 223: state = host.IsFullScreen(); return true;
    case 235: state = GetSettings().GetBool(SettingNo::LocoSounds); return true;
    case 32939: state = GetSettings().GetInt(SettingNo::AllowYardMode) != 0; return true;
    case 32993: state = GetSettings().GetBool(SettingNo::ShowToolTips); return true;
    case 33124:
    case 33125:
        if (!view)
            return false;
        state = IsToolCommandChecked(command);
        return true;
    default: return false;
    }
}

} // namespace

int FindToolBarCommand(ViewCommandHost& host, int toolBarId, const CString& name)
{
    wxAuiToolBar* bar = host.GetToolBar(toolBarId);
    if (!bar)
        return 0;
    const int count = bar->GetToolCount();
    for (int i = 0; i < count; ++i) {
        const wxAuiToolBarItem* tool = bar->FindToolByIndex(i);
        if (!tool || tool->GetKind() == wxITEM_SEPARATOR)
            continue;
        const CString text = CleanMenuText(CString(tool->GetLabel().utf8_string()));
        // Tool ids are in the toolkit's range; the tables here use the command numbers they are
        // mapped back to.
        const int command = CommandForUiId(tool->GetId());
        // Button 110, for example, answers 49403 when either its own label or the title of bar
        // 49403 matches. The check for an empty title keeps an empty name from matching a bar that
        // has no window.
        if (const int sub = SubToolBarOf(command)) {
            const CString title = host.GetToolBarTitle(sub);
            if (text.CompareNoCase(name.c_str()) == 0 ||
                (!title.IsEmpty() && title.CompareNoCase(name.c_str()) == 0))
                return sub;
        } else if (text.CompareNoCase(name.c_str()) == 0) {
            return command;
        }
    }
    return 0;
}

int FindViewCommand(ViewCommandHost& host, const CString& name)
{
    // Menus come first, so a menu item wins over a tool-bar button of the same name, and View wins
    // over Tools.
    if (const wxMenu* menu = host.GetCommandMenu()) {
        for (const char* path : {kViewMenuPath, kToolsMenuPath})
            if (const int command = FindMenuCommandId(*menu, path, name))
                return command;
    }
    // Only the beginning has to match, so "Main Toolbar" and "Main Tool Bar" both give 49393.
    if (StrStartsWith(name, "Main Tool", true))
        return 49393;
    if (StrStartsWith(name, "Build Tool", true))
        return 49401;
    for (const int bar : kViewToolBarOrder)
        if (const int command = FindToolBarCommand(host, bar, name))
            return command;
    return 0;
}

bool ApplyViewOperation(ViewCommandHost& host, int command, int operation, CString& result)
{
    bool state = false;
    // The sources are asked in turn and the first that knows the command supplies the state. If
    // none does, result is not written and the caller's value stands.
    if (!ViewOptionState(host.GetFirstView(), command, state) &&
        !host.GetWindowState(command, state) && !CheckedCommandState(host, command, state))
        return false;
    result = state ? "1" : "0";
    // Show on a hidden window answers "0" and sends the command; a second Show answers "1" and
    // sends nothing, as sending would hide it again. An operation that only asks matches none of
    // these cases.
    const bool send = (operation == VIEW_OP_SHOW && !state) || (operation == VIEW_OP_HIDE && state) ||
                      operation == VIEW_OP_TOGGLE;
    if (send)
        host.SendCommand(command);
    return true;
}

CString RunViewFunction(ViewCommandHost& host, const CString& op, const CString& name)
{
    CString result = "-1";
    // A missing document gives "-1" without a report, unlike a bad operation or name.
    if (!host.HasDocument())
        return result;
    const ViewOperation operation = ParseViewOperation(op);
    if (operation == VIEW_OP_NONE) {
        ReportScriptError("Invalid first argument to $View: " + op +
                          " -- use IsVisible/Show/Hide/Toggle");
        return result;
    }
    CString target = Unquote(name);
    int command = FindViewCommand(host, target);
    // The alias is tried only after the name itself has failed, so an alias cannot hide a real
    // menu item or button. Later error messages show the resolved name.
    if (command < 1) {
        target = ResolveViewAlias(target);
        command = FindViewCommand(host, target);
    }
    if (command == 0) {
        ReportScriptError("Invalid argument to $View function: " + target);
        return result;
    }
    if (!ApplyViewOperation(host, command, operation, result))
        ReportScriptError("Command not supported in $View function: " + target);
    return result;
}
