// The document's command routing: the index of every command id the
// document answers, the binding of the families' tables, and the context
// and steps the handlers share.
#include "doc/DocCommands.h"

#include <algorithm>
#include <set>
#include <utility>

#include <wx/docview.h>

#include "MessageBox.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "scenery/ScnObj.h"
#include "track/Layout.h"
#include "track/RRObjList.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Xfertable.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"
#include "view/tools/Tool.h"

namespace {

// Joins the families' command tables to a document and gives their handlers what they share.
// BindDocCommands walks the tables in a fixed order and binds each entry's command and enabling
// rule to the document through BindEntry. When a command runs, its handler can read the selected
// train and car from the document's layout and the context object from the program-wide current
// tool, then finish with a common step that pushes a task or asks for a refresh. The index of id
// ranges stands apart: it serves look-ups by family and plays no part in the binding.
struct IndexRange {
    int first;
    int last;
    CommandFamily family;
};

// The framework's own ids stand where the program's menus use them: Undo
// and Redo, Save and Save As.
constexpr int kUndo = wxID_UNDO;
constexpr int kRedo = wxID_REDO;
constexpr int kSave = wxID_SAVE;
constexpr int kSaveAs = wxID_SAVEAS;

// Builds the index as inclusive ranges, a single id being a range whose two ends are equal. An id
// belongs in one family only, since FamilyOfCommand stops at the first range that holds it.
std::vector<IndexRange> MakeIndex()
{
    std::vector<IndexRange> index;
    auto add = [&index](CommandFamily family, std::initializer_list<int> ids) {
        for (int id : ids)
            index.push_back({id, id, family});
    };
    auto range = [&index](CommandFamily family, int first, int last) {
        index.push_back({first, last, family});
    };
    using F = CommandFamily;
    add(F::Edit, {57632, 57634, 57635, 57637, kUndo, kRedo, 32823, 32922, 32915, 32916, 32917,
                  32918, 178, 206});
    add(F::Trains, {33501, 32771, 33388});
    range(F::Trains, 600, 699);
    range(F::Trains, 700, 799);
    add(F::Trains, {33385, 32772, 32773, 32774, 33455, 185,   32827, 32828, 32829, 32830,
                    32939, 32831, 33536, 33537, 33538, 33539, 32832, 253,   33170, 32833,
                    182,   32786, 32789});
    range(F::CarsAndLoads, 502, 550);
    add(F::CarsAndLoads, {32979, 32984, 32985, 33498, 33485, 33721, 33722, 33600, 33261, 33260,
                          33398, 33399, 33604, 33637, 208,   33221, 33222, 33223, 33233, 33234,
                          33235, 33245, 33457, 32977, 32978});
    range(F::CarsAndLoads, 33800, 33999);
    add(F::Scenery, {33113, 33126, 33127, 33128, 33129, 33130, 33131, 33136, 33108, 33532,
                     33533, 33107, 33576, 33572, 33573, 33574, 33575, 40732, 40733, 40734,
                     207,   209,   33132, 33106, 33137, 33138, 33139});
    add(F::Track, {33392, 33393, 33394, 33395, 33396, 33530, 33531, 33510, 33511, 169, 170, 171,
                   173, 32905, 32908, 33105, 32990, 32992});
    add(F::RunAndView, {174,   32811, 188,   180,   33067, 33068, 33069, 33070, 33072, 33073,
                        33074, 33076, 33013, 33567, 33581, 33582, 227,   235,   32869, 32870,
                        32871, 32872, 33747, 33748, 40743, 40745, 40747, 40749, 40750, 40755,
                        40756, 33169, 33253, 33798, 32775});
    add(F::LayoutWide, {kSave, 32818, 33065, 33059, 33423, 366,   367,   368,   354,   33025, 32994,
                        32995, 32996, 33022, 32997, 33040, 33024, 33597, 33638, 33047, 32936});
    add(F::Core, {kSaveAs, 33607});
    // The automatic track check goes with Undo.
    add(F::Edit, {281});
    return index;
}

const std::vector<IndexRange>& Index()
{
    static const std::vector<IndexRange> index = MakeIndex();
    return index;
}

void BindEntry(CKZMDoc& doc, const DocCommand& entry)
{
    if (entry.run) {
        // The pointer is copied into the handler because the entry is a local or temporary of
        // BindDocCommands, gone before the first event. The document can be held by reference,
        // since the handler is bound to that same document. The event's id is passed on so that
        // one function can serve a whole range.
        auto run = entry.run;
        doc.Bind(
            wxEVT_MENU, [&doc, run](wxCommandEvent& event) { run(doc, event.GetId()); },
            entry.first, entry.last);
    }
    if (entry.update) {
        auto update = entry.update;
        doc.Bind(
            wxEVT_UPDATE_UI, [&doc, update](wxUpdateUIEvent& event) { update(doc, event); },
            entry.first, entry.last);
    }
}

} // namespace

const DocCommandList& UpdateOnlyCommands()
{
    // BindDocCommands takes this table last, so a family's own rule for one of these ids wins over
    // the one here.
    static const DocCommandList list = {
        {135, 135, nullptr, UpdateAlways},
        {138, 138, nullptr, UpdateAlways},
        {280, 280, nullptr, UpdateLayoutHasTrain},
        {32972, 32972, nullptr, UpdateAlways},
        {kSaveAs, kSaveAs, nullptr, UpdateAlways},
    };
    return list;
}

CommandFamily FamilyOfCommand(int id)
{
    // Both ends count: 550 is still CarsAndLoads, while 551 is in no range and gives None.
    for (const IndexRange& r : Index())
        if (id >= r.first && id <= r.last)
            return r.family;
    return CommandFamily::None;
}

std::vector<int> CommandIndexIds(CommandFamily family)
{
    // The ids come in index order, not sorted: for Edit, 281 is last because it is added at the
    // end. None gives an empty list, as no range carries it.
    std::vector<int> ids;
    for (const IndexRange& r : Index())
        if (r.family == family)
            for (int id = r.first; id <= r.last; ++id)
                ids.push_back(id);
    return ids;
}

void BindDocCommands(CKZMDoc& doc)
{
    // wx runs dynamic handlers last bound first; binding each id once keeps
    // the first table entry the one that answers.
    std::set<std::pair<int, bool>> bound;
    // The order of the tables decides which entry wins when two share an id.
    for (const DocCommandList* list :
         {&EditCommands(), &TrackCommands(), &SceneryCommands(), &TrainCommands(), &CarCommands(),
          &RunCommands(), &LayoutCommands(), &UpdateOnlyCommands()}) {
        for (const DocCommand& entry : *list) {
            DocCommand once = entry;
            // The set holds the entry's first id with true for a command and false for a rule, so
            // the two are claimed separately. A null pointer claims nothing: the rule-only entry
            // for 135 takes {135, false} and leaves {135, true} free.
            if (once.run && !bound.insert({entry.first, true}).second)
                once.run = nullptr;
            if (once.update && !bound.insert({entry.first, false}).second)
                once.update = nullptr;
            BindEntry(doc, once);
        }
    }
    // A command the document answers without a rule of its own is enabled,
    // as the framework enables every handled command; the frame would
    // otherwise take it for one nothing answers and grey it.
    for (const DocCommandList* list : {&EditCommands(), &TrackCommands(), &SceneryCommands(),
                                       &TrainCommands(), &CarCommands(), &RunCommands(),
                                       &LayoutCommands()}) {
        for (const DocCommand& entry : *list) {
            // The edit table's 281 has a command and a null rule, so the first pass claims only
            // {281, true} for it. Here {281, false} goes in and UpdateAlways is bound, unless
            // another table has given a rule. The insertion also keeps a second entry with the
            // same id from binding the rule twice.
            if (entry.run && bound.insert({entry.first, false}).second)
                BindEntry(doc, {entry.first, entry.last, nullptr, UpdateAlways});
        }
    }
}

// --- the command context

Train* GetSelectedTrain(const CKZMDoc& doc)
{
    return doc.GetLayout().GetTrains().GetSelectedTrain();
}

Car* GetSelectedCar(const CKZMDoc& doc)
{
    // The train comes first, so the car is asked for only while the selection index names a train.
    return GetSelectedTrain(doc) ? doc.GetLayout().GetTrains().GetSelectedCar() : nullptr;
}

int GetContextNumber()
{
    // The tool belongs to the whole program, so the number carries no document with it;
    // GetContextObject looks it up in the document it is given.
    return GetCurrentTool().hoverNumber;
}

int GetContextKind()
{
    return GetCurrentTool().hoverKind;
}

RRObj* GetContextObject(const CKZMDoc& doc)
{
    const int number = GetContextNumber();
    if (number < 0)
        return nullptr;
    const Tracks& tracks = const_cast<CKZMDoc&>(doc).GetLayout().GetTracks();
    switch (GetContextKind()) {
    case KIND_TRACK: return tracks.FindTrack(number);
    case KIND_SCENERY: return IsSceneryToolCurrent() ? tracks.FindScnObj(number) : nullptr;
    // A centre of another class fails the cast and counts as no object.
    case KIND_XFT: return dynamic_cast<Xfertable*>(tracks.FindCtr(number));
    default: return nullptr;
    }
}

CPoint GetContextPoint(const CKZMDoc& doc)
{
    const CKZMView* view = doc.GetFirstView();
    return view ? view->contextPoint : CPoint();
}

RRObjList& GetObjectClipboard()
{
    // Shared by every open document; it owns its clones.
    static RRObjList clipboard;
    return clipboard;
}

void ClearObjectClipboard()
{
    GetObjectClipboard().DeleteAll();
}

// --- enablers of the command tables

void UpdateAlways(CKZMDoc&, wxUpdateUIEvent& event)
{
    event.Enable(true);
}

void UpdateHasTrain(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(HasTrain(doc));
}

void UpdateHasTrack(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(HasTrack(doc));
}

void UpdateHasCar(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(HasCar(doc));
}

void UpdateLayoutHasTrain(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(doc.GetLayout().GetTrains().GetCount() > 0);
}

// --- enabling predicates

bool HasTrain(const CKZMDoc& doc)
{
    return GetSelectedTrain(doc) != nullptr;
}

bool HasCar(const CKZMDoc& doc)
{
    return GetSelectedCar(doc) != nullptr;
}

bool HasTrack(const CKZMDoc& doc)
{
    return doc.GetLayout().GetTracks().GetTrackList().GetCount() > 0;
}

bool HasSelection(const CKZMDoc& doc)
{
    // The scan is a snapshot the container keeps; taking one changes no object.
    Tracks& tracks = const_cast<CKZMDoc&>(doc).GetLayout().GetTracks();
    return tracks.BeginObjectScan(RRF_SELECTED, true, false) > 0;
}

bool IsSceneryToolCurrent()
{
    return GetCurrentTool().GetKind() == ToolKind::Scenery;
}

bool IsRunToolCurrent()
{
    return GetCurrentTool().IsRunTool();
}

bool HasContextObject(const CKZMDoc& doc)
{
    return GetContextObject(doc) != nullptr;
}

// --- common steps

void MarkModified(CKZMDoc& doc)
{
    doc.Modify(true);
}

void PostRefresh()
{
    // With only the default services registered the command is dropped, so handlers work without a
    // main window.
    GetDocServices().PostMainCommand(174);
}

void PushAndRefresh(CKZMDoc& doc, std::unique_ptr<CTask> task)
{
    if (!task)
        return;
    CRect rect;
    // The rectangle must be read before the task is moved away below. A task that is not a CRRTask
    // leaves it empty, which leads to the full repaint.
    if (auto* rrTask = dynamic_cast<CRRTask*>(task.get()))
        rect = rrTask->GetAffectedRect();
    doc.PushTask(std::move(task));
    if (CKZMView* view = doc.GetFirstView()) {
        if (rect.IsRectEmpty())
            view->InvalidateAll(false);
        else
            view->RefreshLayoutRect(rect, true);
    }
}

void ToggleBoolSetting(int settingNumber)
{
    SettingEntry& entry = GetSettings()[settingNumber];
    // The test matches IsBoolSettingOn, so a toggle always turns that answer round: an empty
    // value, read as off, becomes "1", and "1" becomes "0".
    entry.value = entry.value == "1" ? "0" : "1";
}

bool IsBoolSettingOn(int settingNumber)
{
    return GetSettings()[settingNumber].value == "1";
}

bool ConfirmYesNo(const CString& text, const char* key, const char* caption)
{
    return AppMessageBox(text.c_str(), MB_YESNO | MB_ICONEXCLAMATION | MB_DONT_ASK_AGAIN, 0, key,
                         nullptr, caption) == IDYES;
}

void ShowNotice(const CString& text, const char* key)
{
    AppMessageBox(text.c_str(), MB_OK | MB_DONT_SHOW_AGAIN, 0, key);
}

void SendMainCommand(int id)
{
    GetDocServices().SendMainCommand(id);
}
