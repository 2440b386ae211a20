// The program's command and window ids: the main frame's bars, panes and
// the commands its menus and tool bars carry, and the application's own
// commands. Ids only, so that every part of the user interface can name a
// command without reaching the part that answers it.
#pragma once

// The tool bars; each id is also the command that shows or hides its bar.
enum : int {
    ID_MENU_BAR = 49392,
    ID_TB_MAIN = 49393,
    ID_TB_TRAIN = 49395,
    ID_TB_OPS = 49397,
    ID_TB_SCRIPT = 49398,
    ID_TB_BUILD = 49401,
    ID_TB_VIEW = 49403,
    ID_TB_ARRANGE = 49404,
    ID_TB_SCENERY = 49406,
    ID_TB_FIRST = ID_TB_MAIN,
    ID_TB_LAST = ID_TB_SCENERY,
};

// The docking panes.
enum : int {
    ID_PANE_SCHEDULE = 1088,
    ID_PANE_CLOCK = 1089,
    ID_PANE_SWITCH = 1091,
    ID_PANE_TRAINS = 1092,
    ID_PANE_MAP = 1134,
    ID_PANE_CAR_BAR = 1520,
    ID_PANE_CONTROL_BAR = 1527,
    ID_PANE_LOCO_VIEW = 1960,
};

// The Loco View's context menu; the document answers them.
enum : int {
    ID_LV_CONTROLS = 40743,
    ID_LV_RELOAD = 40745,
    ID_LV_FLIP = 40747,
    ID_LV_WHEEL_ZOOM = 40749,
    ID_LV_WHEEL_SCROLL = 40750,
    ID_LV_FOLLOW = 40755,
    ID_LV_RESET = 40756,
    // The Loco View's drawing surface inside its pane.
    ID_LOCO_VIEW_CTRL = 1961,
};

// Commands of the frame's menus and bars.
enum : int {
    ID_TOOL_GROUP_VIEW = 110,
    ID_TOOL_GROUP_ARRANGE = 113,
    ID_TOOL_GROUP_SCRIPT = 117,
    ID_TOOL_GROUP_OPS = 118,
    ID_TOOL_GROUP_TRAIN = 119,
    ID_TOOL_GROUP_SCENERY = 123,
    ID_LOCO_VIEW = 137,
    // The mouse tools.
    ID_TOOL_RUN = 172,
    ID_TOOL_STRAIGHT = 32776,
    ID_TOOL_CIRCLE = 32777,
    ID_TOOL_EDIT_TRACK = 32778,
    ID_TOOL_TURNTABLE = 32788,
    // The scenery tool's shapes and layers.
    ID_SCN_RECTANGLE = 33116,
    ID_SCN_LINE_POLY = 33117,
    ID_SCN_ELLIPSE = 33118,
    ID_SCN_TEXT = 33119,
    ID_SCN_EDIT = 33121,
    ID_SCN_FOREGROUND = 33124,
    ID_SCN_BACKGROUND = 33125,
    ID_SCN_PAINTER = 33135,
    ID_REFRESH = 174,
    ID_FULL_SCREEN = 223,
    ID_OPEN_LAYOUT = 251,
    ID_TB_CUSTOMIZE = 32822,
    ID_WINDOW_MANAGER = 32841,
    ID_SCHEDULE_WINDOW = 32861,
    ID_SAVE_ALL = 33796,
    ID_MAP_VIEW = 33661,
    ID_WINDOW_NEW = 57648,
    // The quick-access commands: 1720 plus the item's index.
    ID_QAT_FIRST = 1720,
    ID_QAT_LAST = 1920,
};

// Menu items and tool-bar buttons carry ids below 0x7fff, which the
// toolkit's menus require, while many of the program's commands lie above
// it. Those commands are shifted down into a window of ids the program
// leaves free, and the main frame shifts the events of its menus and bars
// back before they are routed, so that every handler sees the command.
constexpr int kMenuIdLimit = 0x7fff;
constexpr int kMenuIdShift = 26000;
constexpr int kShiftedFirst = kMenuIdLimit - kMenuIdShift; // 6767
constexpr int kShiftedLast = kMenuIdLimit - 1;

// The id a menu item or tool-bar button of that command carries.
constexpr int UiIdForCommand(int command)
{
    return command >= kMenuIdLimit ? command - kMenuIdShift : command;
}
// The command behind a menu item's or button's id.
constexpr int CommandForUiId(int uiId)
{
    return uiId >= kShiftedFirst && uiId <= kShiftedLast ? uiId + kMenuIdShift : uiId;
}

// Commands the application answers itself.
enum : int {
    ID_FILE_MRU_FIRST = 57616,    // open the first recent file
    ID_STOP_ALL = 33017,
    ID_START_ALL = 33018,
    ID_REWIND_ALL = 33019,
    ID_RECORDER_CHANGED = 33788,  // to the main window: the recorder's button
    ID_REFRESH_ALL = 33789,       // to the main window: every layout's view
    ID_ACTIVE_ENGINE = 33013,
    ID_SWITCH_CROSSED = 271,      // to the main window: a train crossed a switch
    ID_OPS_DATA_CHANGED = 33345,  // to the main window: the operations data changed
    ID_REDRAW_FRAME = 33790,      // to the main window: redraw it whole
    ID_CLEAR_CACHE = 33008,
};

// The application's command table.
enum : int {
    ID_DOWNLOAD_LAYOUT = 33027,
    ID_RESTORE_BACKUP = 33456,
    ID_REVERT_TO_SAVED = 33547,
    ID_IMPORT_ANYRAIL = 33104,
    ID_CLOSE_ALL = 32972,
    ID_OPEN_DATA_FOLDER = 33178,
    ID_PREFERENCES = 32817,
    ID_SAVE_PREFERENCES = 33746,
    ID_MODULE_MANAGER = 33423,
    ID_DIMENSIONS = 138,
    ID_OP_MODE = 210,
    ID_CRASH_MODE = 212,
    ID_YARD_MODE = 32939,
    ID_SHOW_TOOLTIPS = 32993,
    ID_CONTROL_PANEL = 143,
    ID_LOCK_PANEL = 32934,
    ID_CONTROL_BAR = 33503,
    ID_CAR_BAR = 33462,
    ID_CLOCK_WINDOW = 32860,
    ID_TRAIN_TREE = 32938,
    ID_SWITCH_WINDOW = 32930,
    ID_ZOOM_SLIDER = 1541,
    ID_OPS_CENTRAL = 33626,
    // The operations grids' development commands (context menus).
    ID_DEV_BUILD_INDUSTRIES = 33271,
    ID_DEV_ADD_SEQUENCE = 33273,
    ID_DEV_FIRST_SWITCHLIST = 33274,
    ID_DEV_NEXT_SWITCHLIST = 33275,
    ID_DEV_COMPLETE_SWITCHLIST = 33276,
    ID_DEV_FLAG_XO = 33277,
    ID_SCRIPT_CENTRAL = 33535,
    ID_SCRIPT_PAGE_FIRST = 33550,
    ID_SCRIPT_PAGE_LAST = 33562,
    ID_WAYBILL = 33636,
    ID_CAR_CHOOSER = 33713,
    ID_SOUND_CHOOSER = 33714,
    ID_ROAD_STYLES = 33718,
    ID_APP_ABOUT = 57664,
    ID_HELP_CONTENTS = 222,
    ID_HOME_PAGE = 32949,
    ID_FAQ = 32950,
    ID_PANEL_MINIMAL = 1132,      // the control panel's own swap button
};

// Commands of the main frame.
enum : int {
    ID_VL_DRIVE = 156,
    ID_BAR_BUTTON_UPDATE = 1522,
    ID_SWITCH_ZOOM_IN = 32931,
    ID_SWITCH_ZOOM_OUT = 32932,
    ID_CAR_BAR_FIRST = 33458,
    ID_CAR_BAR_LAST = 33488,
    ID_SHOW_BAR_BUTTON_FIRST = 33517,
    ID_SHOW_BAR_BUTTON_LAST = 33525,
    ID_TOOL_GROUP_ADD_CAR = 115,
    ID_MPH_BOX = 267,
    ID_TRAIN_WINDOW = 266,
    ID_DEBUG_DIALOG = 5809,       // no menu: its key exists only with --developer
};

// The document's and the view's commands that the train panels send to the
// main window (in a namespace: the command files name them locally too).
namespace panelcmd {
inline constexpr int Go = 32772;
inline constexpr int Stop = 32773;
inline constexpr int Reverse = 32774;
inline constexpr int PanelSpeedChanged = 32789;
inline constexpr int PanelReverse = 32792;
inline constexpr int SelectionChanged = 32811;
inline constexpr int TrainMenuSettings = 32812;
inline constexpr int TrainBarSettings = 32813;
inline constexpr int Uncouple = 32831;
inline constexpr int ShowTrainMenu = 33385;
// The train menu's choices: the layout's first hundred trains by index.
inline constexpr int TrainFirst = 600;
inline constexpr int TrainLast = 699;
inline constexpr int LoadEmpty = 33221;
inline constexpr int LoadLoaded = 33222;
inline constexpr int LoadChooser = 33223;
inline constexpr int LoadByName = 33457;
inline constexpr int LoadUnloadCar = 33233;
inline constexpr int LoadUnloadCut = 33234;
inline constexpr int LoadUnloadTrain = 33235;
inline constexpr int LoadProperties = 33245;
inline constexpr int HornFreight = 230; // 230..233 by horn kind
inline constexpr int HornOther = 234;
inline constexpr int RunningSounds = 235;
inline constexpr int BarYardMode = 33520;
inline constexpr int ZoomToActiveEngine = 33013;
} // namespace panelcmd

// The car inventory bar's menu. Its collection names take the ids from
// NameFirst while they stay below the fixed commands (19 names); further
// names take ids of their own, never a fixed command's.
namespace carbarcmd {
inline constexpr int NameFirst = 33464;
inline constexpr int NameLast = 33482;
inline constexpr int MoreNameFirst = 34300;
inline constexpr int MoreNameLast = 34499;
inline constexpr int ChooseByName = 33483;
inline constexpr int Roll = 33484;
inline constexpr int Properties = 33485;
inline constexpr int CarChooser = 33486;
inline constexpr int Settings = 33487;
inline constexpr int AddCar = 33498;
inline constexpr int SnapToFit = 32810;
} // namespace carbarcmd
// The AAR car types window to the car-collection editor: its list was
// clicked, its edition changed.
enum : int {
    ID_AAR_LIST_CLICKED = 32794,
    ID_AAR_EDITION_CHANGED = 32795,
};

// Commands of a chooser's folder tree, sent to the tree itself.
enum : int {
    ID_CHOOSER_TREE_OPEN = 33197,
    ID_CHOOSER_TREE_PROPERTIES = 33202,
    ID_CHOOSER_TREE_REFRESH = 33205,
    ID_CHOOSER_TREE_FIND = 33206,
    ID_CHOOSER_TREE_FIND_NEXT = 33207,
    ID_CHOOSER_TREE_EXPORT = 33208,
    ID_CHOOSER_TREE_IMPORT = 33213,
    ID_CHOOSER_TREE_NEW_FOLDER = 33217,
    ID_CHOOSER_TREE_ADD_FILE = 33218,
    ID_CHOOSER_TREE_REMOVE = 33219,
    ID_CHOOSER_TREE_RENAME = 33220,
    ID_CHOOSER_TREE_DOWNLOAD_ALL = 33450,
    ID_CHOOSER_TREE_DOWNLOAD_MISSING = 33453,
    ID_CHOOSER_TREE_CLEAR_CACHE = 33215,
};
