// The layout document's menu and tool-bar commands: each family of
// commands is a table of entries (an id or a range, the command handler and
// the enabling rule), which the document binds when it is made. This header
// also holds what every handler reads (the selected train and car, the
// current tool's context object, the program-wide object clipboard) and the
// steps handlers end with.
#pragma once

#include <memory>
#include <vector>

#include <wx/event.h>

#include "CString.h"
#include "Geometry.h"

class Car;
class CKZMDoc;
class CKZMView;
class CTask;
class wxMenu;
class Layout;
class RRObj;
class RRObjList;
class ScnObj;
class Train;

// One entry of a family's table. A null run makes an id whose command the
// application, frame or view answers while the document gives its rule.
struct DocCommand {
    int first = 0;
    int last = 0;
    void (*run)(CKZMDoc& doc, int id) = nullptr;
    void (*update)(CKZMDoc& doc, wxUpdateUIEvent& event) = nullptr;
};
using DocCommandList = std::vector<DocCommand>;

// The families built (each in its own file).
const DocCommandList& EditCommands();    // EditCommands.cpp
const DocCommandList& TrackCommands();   // TrackCommands.cpp
const DocCommandList& SceneryCommands(); // SceneryCommands.cpp
const DocCommandList& TrainCommands();   // TrainCommands.cpp
const DocCommandList& CarCommands();     // CarCommands.cpp
const DocCommandList& RunCommands();     // RunCommands.cpp
const DocCommandList& LayoutCommands();  // LayoutCommands.cpp
// The ids whose rule alone the document gives (DocCommands.cpp).
const DocCommandList& UpdateOnlyCommands();

// Which family specifies a command of the document's index.
enum class CommandFamily {
    None,
    Edit,
    Trains,
    CarsAndLoads,
    Scenery,
    Track,
    RunAndView,
    LayoutWide,
    Core, // Save As and the deferred start
};
CommandFamily FamilyOfCommand(int id);
// Every id of a family's part of the index (ranges expanded).
std::vector<int> CommandIndexIds(CommandFamily family);

// Binds every family's entries to the document: the first entry of an id wins.
void BindDocCommands(CKZMDoc& doc);

// --- the command context
// The train at the selection index, null when the index is outside the list.
Train* GetSelectedTrain(const CKZMDoc& doc);
// The selected train's selected car, or null.
Car* GetSelectedCar(const CKZMDoc& doc);
// The current tool's context object: its number (below 0 for none) and kind.
int GetContextNumber();
int GetContextKind();
// The context object resolved: a scenery object (kind 128, only while the
// scenery tool is current), a transfer table (256) or a track (2); null
// when the number is not in the list.
RRObj* GetContextObject(const CKZMDoc& doc);
// The first view's context point: the layout point of the last right click.
CPoint GetContextPoint(const CKZMDoc& doc);

// The object clipboard of the whole program: clones of tracks, junctions,
// centres, stations and scenery, or one car (type 5), or one train (type 6).
RRObjList& GetObjectClipboard();
void ClearObjectClipboard();

// --- enablers of the command tables
void UpdateAlways(CKZMDoc& doc, wxUpdateUIEvent& event);
void UpdateHasTrain(CKZMDoc& doc, wxUpdateUIEvent& event);
void UpdateHasTrack(CKZMDoc& doc, wxUpdateUIEvent& event);
void UpdateHasCar(CKZMDoc& doc, wxUpdateUIEvent& event);
// The layout has a train (selected or not).
void UpdateLayoutHasTrain(CKZMDoc& doc, wxUpdateUIEvent& event);

// --- enabling predicates
bool HasTrain(const CKZMDoc& doc);
bool HasCar(const CKZMDoc& doc);
bool HasTrack(const CKZMDoc& doc);
// A selected track, centre, table, station, scenery object or junction.
bool HasSelection(const CKZMDoc& doc);
bool IsSceneryToolCurrent();
bool IsRunToolCurrent();
bool HasContextObject(const CKZMDoc& doc);

// --- common steps
void MarkModified(CKZMDoc& doc);
// Command 174 posted to the main window: the refresh runs after this message.
void PostRefresh();
// Pushes the task (null is ignored) and re-renders its affected rectangle
// in the first view, or everything when the rectangle is empty.
void PushAndRefresh(CKZMDoc& doc, std::unique_ptr<CTask> task);
// A boolean setting as text: "1" becomes "0", anything else "1".
void ToggleBoolSetting(int settingNumber);
bool IsBoolSettingOn(int settingNumber);
// Yes/No through the program's message box with a "Don't ask again" box
// remembered under the key; true for Yes.
bool ConfirmYesNo(const CString& text, const char* key, const char* caption);
// A notice with "Don't show again", remembered under the key (the text
// when null).
void ShowNotice(const CString& text, const char* key = nullptr);
// Sends a command to the main window now, as other windows' commands arrive.
void SendMainCommand(int id);

// --- the train commands (TrainCommands.cpp)
// The target speed after Slower, Faster, Half or Double (32827-32830) from
// v; `reverse` tells that the train turns first (yard mode).
double NextSpeedStep(int command, double v, bool yardMode, bool hasTrain, bool reversed,
                     bool& reverse);
// A train command that takes its text from a script line ("Train Name
// Freight 2" names the selected train); false for a command that takes none.
bool RunDocTextCommand(CKZMDoc& doc, int command, const CString& text);
// The "Active Car" popup: one entry (700 + index) per car of the selected
// train, or one grayed "Cars" entry.
void FillActiveCarMenu(wxMenu& menu, CKZMDoc& doc);
