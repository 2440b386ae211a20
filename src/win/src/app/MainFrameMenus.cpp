// The main frame's menu bar and the program-wide command menu.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

#include <wx/docview.h>
#include <wx/menu.h>

#include "ProgramName.h"
#include "app/AppViewCommands.h"
#include "app/MainFrame.h"
#include "app/ToolBarDefs.h"
#include "doc/SceneryCommands.h"
#include "doc/UndoCommands.h"
#include "kit/CommandIds.h"
#include "trains/CarKinds.h"
#include "view/KZMView.h"

namespace {

// Builds the frame's menu bar and, apart from it, one menu that is never shown and serves as a
// list of commands. Small builders make menus on the heap and hand them to a parent menu or bar,
// which then owns them. Command numbers pass through UiIdForCommand, while the wxID_ stock ids,
// the car kinds from 502 up and the 700 placeholder are used as they are. The code also fixes
// which entries can carry a tick. The tool bar definitions feed both the Toolbars submenu and the
// command list.
wxMenu* MakeToolBarsMenu()
{
    auto* menu = new wxMenu;
    // A bar added to FrameToolBarDefs turns up here and in GetCommandMenu without further change.
    // The titles are UTF-8, so they are converted explicitly and not by the current locale.
    for (const ToolBarDef& def : FrameToolBarDefs())
        menu->AppendCheckItem(UiIdForCommand(def.id), wxString::FromUTF8(def.title));
    return menu;
}

// Entries of a command list: 0 a separator; the check ids carry check marks.
void AppendCommands(wxMenu& menu,
                    std::initializer_list<std::pair<int, const char*>> entries,
                    std::initializer_list<int> checkIds = {})
{
    // The check ids are compared with the plain command number, before UiIdForCommand converts it,
    // so both lists must use the same numbers. A check id that matches no entry has no effect.
    for (const auto& [command, text] : entries) {
        // The null text makes the separator; the 0 beside it is not looked at.
        if (!text)
            menu.AppendSeparator();
        else if (std::find(checkIds.begin(), checkIds.end(), command) != checkIds.end())
            menu.AppendCheckItem(UiIdForCommand(command), text);
        else
            menu.Append(UiIdForCommand(command), text);
    }
}

// "Add Car": one entry per built-in kind (502 the first), then the pickers.
wxMenu* MakeAddCarMenu()
{
    auto* menu = new wxMenu;
    // The id is 502 plus the kind, without UiIdForCommand, so kind 3 gets 505.
    // CMainFrame::GetButtonTipText takes 502 off again and answers for 502 to 550, which is kinds
    // 0 to 48, so both places must keep the same base.
    for (int kind = 0; kind < GetCarKindCount(); ++kind)
        menu->Append(502 + kind, GetCarKindName(kind).c_str());
    AppendCommands(*menu, {{0, nullptr}, {32984, "Car Chooser..."}, {32985, "By Name..."}});
    return menu;
}

wxMenu* MakeCarMenu()
{
    auto* menu = new wxMenu;
    // wxWidgets can tick an entry only if it was made as a check item, so a command whose update
    // handler sets a tick has to be in the second list.
    AppendCommands(*menu,
                   {{33721, "Shift Forward"}, {33722, "Shift Backward"}, {33600, "&Flip Car"},
                    {0, nullptr}, {33261, "Exclude from &Ops"}, {33398, "Show Car &ID"},
                    {0, nullptr}, {33604, "Show in Car Bar"}, {33637, "Show Waybill"}},
                   {33600, 33261});
    return menu;
}

// The load entries as the load button's menu has them, with the whole-train ones.
wxMenu* MakeLoadMenu()
{
    auto* menu = new wxMenu;
    AppendCommands(*menu,
                   {{33221, "Empty"}, {33222, "Loaded"}, {0, nullptr},
                    {33223, "Load Chooser..."}, {33457, "Choose By Name..."}, {0, nullptr},
                    {33233, "Load/Unload Car"}, {33234, "Load/Unload Cut"},
                    {33235, "Load/Unload Train"}, {0, nullptr}, {32977, "Load All Cars"},
                    {32978, "Unload All Cars"}, {0, nullptr}, {33245, "Properties..."}},
                   {33221, 33222});
    return menu;
}

// The scenery commands of the document; the context menu of the view adds
// the polygon and video ones.
wxMenu* MakeSceneryMenu()
{
    auto* menu = new wxMenu;
    // The scenery tool's shapes and layers, as on the Scenery Tools bar.
    menu->AppendCheckItem(UiIdForCommand(ID_SCN_EDIT), "Edit Scenery");
    // These are check items and not radio items, so the toolkit does not clear one shape's tick
    // when another is chosen; each tick has to be set separately.
    menu->AppendCheckItem(UiIdForCommand(ID_SCN_RECTANGLE), "Rectangle");
    menu->AppendCheckItem(UiIdForCommand(ID_SCN_ELLIPSE), "Ellipse");
    menu->AppendCheckItem(UiIdForCommand(ID_SCN_TEXT), "Text");
    menu->AppendCheckItem(UiIdForCommand(ID_SCN_LINE_POLY), "Line/Poly");
    menu->AppendCheckItem(UiIdForCommand(ID_SCN_PAINTER), "Painter");
    menu->AppendSeparator();
    menu->AppendCheckItem(UiIdForCommand(ID_SCN_FOREGROUND), "Foreground");
    menu->AppendCheckItem(UiIdForCommand(ID_SCN_BACKGROUND), "Background");
    menu->AppendSeparator();
    menu->AppendCheckItem(UiIdForCommand(ID_SCN_CHOOSER), "Chooser...");
    menu->AppendSeparator();
    menu->Append(UiIdForCommand(ID_SCN_GROUP), "Group");
    menu->Append(UiIdForCommand(ID_SCN_UNGROUP), "Ungroup");
    menu->Append(UiIdForCommand(ID_SCN_BRING_TO_FRONT), "Bring to Front");
    menu->Append(UiIdForCommand(ID_SCN_SEND_TO_BACK), "Send to Back");
    menu->Append(UiIdForCommand(ID_SCN_BRING_FORWARD), "Bring Forward");
    menu->Append(UiIdForCommand(ID_SCN_SEND_BACKWARD), "Send Backward");
    menu->AppendSeparator();
    menu->Append(UiIdForCommand(ID_SCN_PROPERTIES), "Properties...");
    menu->Append(UiIdForCommand(ID_FLIP_HORIZONTAL), "Flip Horizontal");
    menu->Append(UiIdForCommand(ID_FLIP_VERTICAL), "Flip Vertical");
    menu->Append(UiIdForCommand(ID_SCN_LOAD_BITMAP), "Load Bitmap...");
    menu->Append(UiIdForCommand(ID_SAVE_SCN_FILE), "Save to Scn File...");
    menu->AppendSeparator();
    menu->AppendCheckItem(UiIdForCommand(ID_SMOOTH_VERTEX), "Smooth This Vertex");
    menu->Append(UiIdForCommand(ID_SMOOTH_ALL), "Smooth All");
    menu->Append(UiIdForCommand(ID_UNSMOOTH_ALL), "Unsmooth All");
    menu->AppendCheckItem(UiIdForCommand(ID_AUTO_SMOOTH), "Auto-Smooth");
    auto* style = new wxMenu;
    style->Append(UiIdForCommand(ID_COPY_SCN_STYLE), "Copy");
    style->Append(UiIdForCommand(ID_PASTE_SCN_STYLE), "Paste");
    style->Append(UiIdForCommand(ID_SCN_STYLE_AS_DEFAULT), "Use As Default");
    menu->AppendSubMenu(style, "Style");
    return menu;
}

} // namespace

// The caller gets a complete new bar that is not attached to a frame yet. The manager may be null,
// which leaves the File menu without a list of recent files.
wxMenuBar* CreateMainMenuBar(wxDocManager* manager)
{
    // The document manager answers New, Open, Close, Save, Save As and the
    // printing commands; the active document answers Undo and Redo, the
    // active view the zoom commands.
    auto* file = new wxMenu;
    // The stock ids are passed unconverted because wxDocManager binds its handlers to wxID_NEW,
    // wxID_OPEN and the like. wxWidgets reads the accelerator from the text after the tab.
    file->Append(wxID_NEW, "&New\tCtrl+N");
    file->Append(wxID_OPEN, "&Open...\tCtrl+O");
    file->Append(UiIdForCommand(ID_OPEN_LAYOUT), "Open &Layout...");
    file->Append(wxID_CLOSE, "&Close");
    file->Append(wxID_SAVE, "&Save\tCtrl+S");
    file->Append(wxID_SAVEAS, "Save &As...");
    file->Append(UiIdForCommand(ID_SAVE_ALL), "Save A&ll");
    file->Append(UiIdForCommand(ID_CLOSE_ALL), "Close &All");
    file->AppendSeparator();
    AppendCommands(*file, {{ID_DOWNLOAD_LAYOUT, "Download Layout..."},
                           {ID_RESTORE_BACKUP, "Restore Backup..."},
                           {ID_REVERT_TO_SAVED, "Revert to Saved"},
                           {ID_IMPORT_ANYRAIL, "Import AnyRail..."},
                           {33065, "Export Image..."},
                           {33059, "Publish..."},
                           {ID_MODULE_MANAGER, "Module Manager..."},
                           {ID_OPEN_DATA_FOLDER, "Open Data Folder"},
                           {0, nullptr},
                           {ID_PREFERENCES, "Pre&ferences..."},
                           {ID_SAVE_PREFERENCES, "Save Preferences"}});
    file->AppendSeparator();
    file->Append(wxID_PRINT, "&Print...\tCtrl+P");
    file->Append(wxID_PREVIEW, "Print Pre&view");
    file->AppendSeparator();
    file->Append(wxID_EXIT, "E&xit");
    // This follows the last Append because wxWidgets adds recent files at the end of the menu it
    // is given, so they come below Exit. The manager keeps the pointer, so a menu deleted before
    // the manager must first be taken off with FileHistoryRemoveMenu.
    if (manager)
        manager->FileHistoryUseMenu(file);

    auto* edit = new wxMenu;
    // CMainFrame::UpdateUndoRedoLabels looks up Undo and Redo on the bar by id and replaces their
    // labels in idle time, so their first wording is just a starting point.
    AppendUndoRedoItems(*edit);
    edit->AppendSeparator();
    edit->Append(UiIdForCommand(57635), "Cu&t\tCtrl+X");
    edit->Append(UiIdForCommand(57634), "&Copy\tCtrl+C");
    edit->Append(UiIdForCommand(57637), "&Paste\tCtrl+V");
    // No accelerator: the view's Delete key runs it on a selection, and
    // deletes the object under the mouse when nothing is selected.
    edit->Append(UiIdForCommand(57632), "&Delete");
    edit->Append(UiIdForCommand(32922), "Paste Here");
    edit->AppendSeparator();
    edit->Append(UiIdForCommand(32823), "Select &All\tCtrl+A");
    edit->AppendSeparator();
    edit->Append(UiIdForCommand(32917), "&Copy Car");
    edit->Append(UiIdForCommand(32915), "Cu&t Car");
    edit->Append(UiIdForCommand(178), "Delete Car");
    edit->AppendSeparator();
    edit->Append(UiIdForCommand(32918), "Copy Train");
    edit->Append(UiIdForCommand(32916), "Cut Train");
    edit->Append(UiIdForCommand(206), "Delete Train");

    // The track commands act on the selection, or at the last right click.
    auto* track = new wxMenu;
    for (const auto& [command, text] : std::initializer_list<std::pair<int, const char*>>{
             {33392, "Flip Horizontal"}, {33393, "Flip Vertical"}, {33394, "Rotate 90 deg CW"},
             {33395, "Rotate 90 deg CCW"}, {33396, "Rotate..."}, {0, nullptr},
             {33530, "Split Track Here"}, {33531, "Create Action Here"},
             {33510, "Make Double Track"}, {33511, "Create New Location..."}, {0, nullptr},
             {32905, "C&heck Track"}, {32908, "Highlight Track..."}, {33105, "Resize / Rescale"},
             {0, nullptr}, {32990, "^ Clockwise"}, {32992, "Counter-clockwise ^ "},
             // The switch modes the trains obey, with their check marks.
             {0, nullptr}, {169, "Auto-Open"}, {170, "Barrel Through"}, {171, "Random Switch"},
             {173, "Show Traversed"}}) {
        // The range 169 to 173 covers the four entries of the last block (169, 170, 171 and 173).
        // Check Track (32905) and Resize / Rescale (33105) are named singly because their
        // neighbours are plain commands.
        if (!text)
            track->AppendSeparator();
        else if (command == 32905 || command == 33105 || (command >= 169 && command <= 173))
            track->AppendCheckItem(UiIdForCommand(command), text);
        else
            track->Append(UiIdForCommand(command), text);
    }

    auto* trains = new wxMenu;
    // The "Active Car" entries are made again each time the menu updates.
    auto* activeCar = new wxMenu;
    // Holds the place until the real entries are made, and is disabled so that it cannot be
    // chosen.
    activeCar->AppendCheckItem(700, "Cars")->Enable(false);
    for (const auto& [command, text] : std::initializer_list<std::pair<int, const char*>>{
             {33501, "&New Train"}, {32771, "New &Locomotive"}, {0, nullptr},
             {33388, "Name..."}, {33385, "Train Menu..."}, {700, nullptr}, {0, nullptr},
             {32773, "&Stop"}, {32774, "&Forward/Reverse"},
             {33455, "St&op All Trains"}, {0, nullptr}, {32827, "&Slower"}, {32828, "&Faster"},
             {32829, "&Half"}, {32830, "&Double"}, {32939, "Enable &Yard Mode"}, {0, nullptr},
             {32831, "&Uncouple\tCtrl+U"}, {33536, "Right >"}, {33537, "Left <"},
             {33538, "Front >>"}, {33539, "Rear <<"}, {0, nullptr}, {32832, "Sound &Horn"},
             {253, "Fl&ip Train"}, {33170, "&Throw Upcoming Switch\tSpace"}, {33260, "Exclude From Ops"},
             {33399, "Show Car IDs"}, {0, nullptr},
             {32833, "&Properties..."}}) {
        // In this table 700 marks the spot where the four submenus go. Its text is null, so it
        // must be tested before the separator check; the other way round the table would yield a
        // line there and the submenus would be missing.
        if (command == 700) {
            trains->AppendSubMenu(activeCar, "Active Car");
            trains->AppendSubMenu(MakeAddCarMenu(), "&Add Car");
            trains->AppendSubMenu(MakeCarMenu(), "&Car");
            trains->AppendSubMenu(MakeLoadMenu(), "&Load");
        } else if (!text)
            trains->AppendSeparator();
        else if (command == 32774 || command == 32939 || command == 33260)
            trains->AppendCheckItem(UiIdForCommand(command), text);
        else
            trains->Append(UiIdForCommand(command), text);
    }

    auto* view = new wxMenu;
    view->Append(UiIdForCommand(ID_VIEW_ZOOM_IN), "Zoom &In");
    view->Append(UiIdForCommand(ID_VIEW_ZOOM_OUT), "Zoom &Out");
    // Ticked while the view follows the window's size.
    view->AppendCheckItem(UiIdForCommand(ID_VIEW_FIT_WINDOW), "&Fit to Window");
    view->AppendSeparator();
    view->Append(UiIdForCommand(ID_REFRESH), "&Refresh");
    view->Append(UiIdForCommand(ID_FULL_SCREEN), "F&ull Screen");
    view->AppendSeparator();
    view->AppendSubMenu(MakeToolBarsMenu(), "&Toolbars");
    // Loco View is a plain entry although CMainFrame::OnLocoView switches its pane on and off: the
    // update handler the frame binds for it enables the command and sets no tick.
    AppendCommands(*view,
                   {{ID_CONTROL_PANEL, "Control &Panel"},
                    {ID_LOCK_PANEL, "Lock in position"},
                    {ID_CONTROL_BAR, "Train Control Bar"},
                    {ID_CAR_BAR, "Car Inventory Bar"},
                    {0, nullptr},
                    {ID_LOCO_VIEW, "Loco &View"},
                    {ID_MAP_VIEW, "&Map View"},
                    {ID_CLOCK_WINDOW, "&Clock"},
                    {ID_SCHEDULE_WINDOW, "Sc&hedule"},
                    {ID_TRAIN_TREE, "Train Tr&ee"},
                    {ID_SWITCH_WINDOW, "S&witch Window"},
                    {0, nullptr},
                    {ID_SHOW_TOOLTIPS, "Show Tooltips"}},
                   {ID_CONTROL_PANEL, ID_MAP_VIEW, ID_SWITCH_WINDOW, ID_SHOW_TOOLTIPS});

    // The windows of the whole program and the run control of all layouts.
    auto* tools = new wxMenu;
    AppendCommands(*tools,
                   {{ID_OPS_CENTRAL, "Zor Edeveru..."},
                    {ID_WAYBILL, "Waybill"},
                    {ID_SCRIPT_CENTRAL, "Script Central..."},
                    {0, nullptr},
                    {ID_CAR_CHOOSER, "Car Chooser..."},
                    {ID_SOUND_CHOOSER, "Sound Chooser..."},
                    {ID_ROAD_STYLES, "Road Styles..."},
                    {ID_VL_DRIVE, "VL Drive..."},
                    {0, nullptr},
                    {ID_STOP_ALL, "Stop All"},
                    {ID_START_ALL, "Start All"},
                    {ID_REWIND_ALL, "Rewind All"},
                    {0, nullptr},
                    {ID_TB_CUSTOMIZE, "Customize..."}},
                   {ID_OPS_CENTRAL, ID_WAYBILL, ID_SCRIPT_CENTRAL, ID_CAR_CHOOSER});

    auto* window = new wxMenu;
    window->Append(UiIdForCommand(ID_WINDOW_NEW), "&New Window");
    window->Append(UiIdForCommand(ID_WINDOW_MANAGER), "Window &Manager...");

    auto* help = new wxMenu;
    // The table below holds bare character pointers, so this string has to live until
    // AppendCommands has returned. The leading & makes the first letter of the name the mnemonic.
    const CString homePage = CString("&") + kProgramName + " Home Page";
    AppendCommands(*help, {{ID_HELP_CONTENTS, "&Contents..."},
                           {ID_HOME_PAGE, homePage.c_str()},
                           {ID_FAQ, "&Frequently-Asked Questions"},
                           {0, nullptr}});
    // Appended on its own because AppendCommands would convert the stock id.
    help->Append(wxID_ABOUT, wxString("&About ") + kProgramName + "...");

    auto* bar = new wxMenuBar;
    // The bar takes ownership of each menu, and the order of these calls is the order on screen
    // from left to right.
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(track, "&Track");
    bar->Append(MakeSceneryMenu(), "&Scenery");
    bar->Append(trains, "T&rain");
    bar->Append(view, "&View");
    bar->Append(tools, "T&ools");
    bar->Append(window, "&Window");
    bar->Append(help, "&Help");
    return bar;
}

// The first call builds the menu and later calls return the same object, so the reference stays
// valid while the program runs. Tool bars defined after that first call do not appear in it. All
// callers share the one menu, so a change made through the reference is seen by the others.
wxMenu& GetCommandMenu()
{
    // Made once from the menus and tool bars; never shown, only read.
    static wxMenu* menu = [] {
        // release() takes the menu out of its smart pointer; without it the menu would be deleted
        // at the end of this statement.
        wxMenu* all = MakeMainMenuCollection().release();
        // Each bar becomes a submenu under its own title, without the buttons whose command is 0.
        // A label is read through its pointer, so it must not be null; an empty one becomes "(no
        // text)", since wxWidgets expects text on an entry without a stock id.
        for (const ToolBarDef& def : FrameToolBarDefs()) {
            auto* sub = new wxMenu;
            for (const ToolButtonDef& b : def.buttons)
                if (b.command != 0)
                    sub->Append(UiIdForCommand(b.command),
                                *b.label ? wxString::FromUTF8(b.label) : "(no text)");
            all->AppendSubMenu(sub, wxString::FromUTF8(def.title));
        }
        return all;
    }();
    return *menu;
}

wxMenu& CMainFrame::GetCommandMenu() const
{
    // The :: is needed: without it the name would mean this member function, which would call
    // itself without end.
    return ::GetCommandMenu();
}
