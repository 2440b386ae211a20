/*
 * Carries out the stop, start and rewind commands for layouts, with the checks that enable them.
 * Stopping covers the open documents, while starting and rewinding begin from the active one.
 * Rewinding compares the cars on the layout with those of its rewind point by label, because cars
 * may have moved to or from other layouts in the meantime. Depending on the difference and the
 * user's answer, it pushes a task for the linked layouts together or for the active layout alone.
 * Work on rewind points and panels goes through RunControlServices, which can be exchanged.
 */
#include "app/RunControl.h"

#include <memory>
#include <set>

#include "MessageBox.h"
#include "app/AppObjects.h"
#include "app/KZMApp.h"
#include "doc/DocWalk.h"
#include "doc/KZMDoc.h"
#include "foundation/CObj.h"
#include "kit/CommandIds.h"
#include "kit/ServiceSlot.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/TrainPlacement.h"
#include "trains/Trains.h"
#include "undo/RewindTasks.h"

namespace {

ServiceSlot<RunControlServices> g_runControlServices;

CString LabelOf(Car& car)
{
    return car.GetLabel(true);
}

} // namespace

// Without a rewind placement no task is pushed, so the document stays as it is.
void RunControlServices::PushRewindTask(CKZMDoc& doc)
{
    Layout& layout = doc.GetLayout();
    if (const TrainPlacement* point = GetRewindPlacement(layout))
        doc.PushTask(std::make_unique<CRewindTask>(&layout, *point, true));
}

void RunControlServices::PushLinkedRewindTask(CKZMDoc& active, const std::vector<Layout*>& linked)
{
    // Captures this services object, so the object must outlive any use the task makes of the
    // function.
    const auto placementOf = [this](Layout& layout) -> const TrainPlacement* {
        return GetRewindPlacement(layout);
    };
    // A linked layout may be closed before the step is undone.
    const auto openLayout = [](const CString& path) -> Layout* {
        CKZMApp* app = GetKZMApp();
        if (!app)
            return nullptr;
        // Finds the layout by its file path, ignoring case, rather than by a kept pointer, which
        // would dangle after a close. A layout that is no longer open gives null.
        for (DocWalk walk = app->WalkDocs(); CKZMDoc* doc = walk.Next();)
            if (doc->GetLayout().GetFilePath().CompareNoCase(path) == 0)
                return &doc->GetLayout();
        return nullptr;
    };
    Layout& layout = active.GetLayout();
    active.PushTask(std::make_unique<CMultiDocRewindTask>(&layout, linked, placementOf,
                                                          ID_REFRESH_ALL, openLayout));
}

RunControlServices& GetRunControlServices()
{
    return g_runControlServices.Get();
}

RunControlServices* SetRunControlServices(RunControlServices* services)
{
    return g_runControlServices.Set(services);
}

// --- the car-label rules

StrSet CollectTrainCarLabels(Trains& trains)
{
    std::set<Car*> cars;
    trains.CollectCars(cars);
    StrSet labels;
    for (Car* car : cars)
        labels.insert(LabelOf(*car));
    return labels;
}

// With cars A, B, C on the layout and B, C, D in the rewind point, extra becomes A and missing
// becomes D. Earlier contents of both sets are dropped.
void CollectExtraAndMissingCars(Layout& layout, StrSet& extra, StrSet& missing,
                                Trains& rewindTrains)
{
    const StrSet now = CollectTrainCarLabels(layout.GetTrains());
    const StrSet saved = CollectTrainCarLabels(rewindTrains);
    extra.clear();
    missing.clear();
    for (const CString& label : now)
        if (!saved.count(label))
            extra.insert(label);
    for (const CString& label : saved)
        if (!now.count(label))
            missing.insert(label);
}

void RemoveCarsWithLabels(Train& train, const StrSet& labels)
{
    std::vector<Car>& cars = train.GetCars();
    // The index moves on only when nothing was erased, since an erase shifts the next car into the
    // same place. Pointers to cars of this train may be stale afterwards.
    for (size_t i = 0; i < cars.size();) {
        if (labels.count(LabelOf(cars[i])))
            cars.erase(cars.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// Relies on the caller having marked the trains that hold extra cars. From a marked train A, B, C
// with B saved, the rewind trains get a copy holding A and C; the train on the layout keeps all
// three.
bool AddExtraCarTrains(Trains& rewindTrains, Trains& layoutTrains, const StrSet& savedLabels)
{
    bool added = false;
    for (int i = 0; i < layoutTrains.GetCount(); ++i) {
        Train* train = layoutTrains.GetTrainAt(i);
        if (!train || !(train->flags & OBJ_MARK))
            continue;
        auto copy = std::make_unique<Train>(*train);
        RemoveCarsWithLabels(*copy, savedLabels);
        // The rewind trains take over the copy here.
        rewindTrains.AddTrain(copy.release());
        added = true;
    }
    return added;
}

// Gathers the other open layouts that have exchanged cars, leaving out the given one, and returns
// whether there are any.
bool CollectLinkedLayouts(const Layout& layout, DocWalk walk, std::vector<Layout*>& out)
{
    out.clear();
    RunControlServices& services = GetRunControlServices();
    while (CKZMDoc* doc = walk.Next()) {
        Layout& other = doc->GetLayout();
        if (&other != &layout && services.HasExchangedCars(other))
            out.push_back(&other);
    }
    return !out.empty();
}

bool IsOpenLayoutName(const CString& name)
{
    CKZMApp* app = GetKZMApp();
    if (!app)
        return false;
    for (DocWalk walk = app->WalkDocs(); CKZMDoc* doc = walk.Next();)
        if (CString(doc->GetFilename().utf8_string()).CompareNoCase(name) == 0)
            return true;
    return false;
}

// --- the commands

void CKZMApp::OnStopAll()
{
    RunControlServices& services = GetRunControlServices();
    for (DocWalk walk = WalkDocs(); CKZMDoc* doc = walk.Next();) {
        services.StopScripts(doc->GetLayout().GetScripts());
        doc->GetLayout().GetTrains().StopAll(true);
    }
    services.RefreshPanels();
    PostMainCommand(ID_RECORDER_CHANGED);
}

// One running script or train in any open document is enough, matching the reach of OnStopAll.
bool CKZMApp::CanStopAll() const
{
    for (DocWalk walk = WalkDocs(); CKZMDoc* doc = walk.Next();) {
        Layout& layout = doc->GetLayout();
        if (layout.GetScripts().AnyScriptRunning() || layout.GetTrains().IsAnyTrainRunning())
            return true;
    }
    return false;
}

void CKZMApp::OnStartAll()
{
    GetActiveScriptMgr().StartScripts(0);
    PostMainCommand(ID_RECORDER_CHANGED);
}

bool CKZMApp::CanStartAll() const
{
    return GetActiveScriptMgr().GetCount() > 0;
}

// Asks only for an active document. Whether it has a rewind point is found out in OnRewindAll,
// which then does nothing if there is none.
bool CKZMApp::CanRewindAll() const
{
    return GetActiveDoc() != nullptr;
}

void CKZMApp::OnRewindAll()
{
    CKZMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    Layout& layout = doc->GetLayout();
    // Remembered because it is needed twice: for the question here, before anything has changed,
    // and for the extra command after the rewind.
    const bool advOps = layout.HasAdvOps();
    if (advOps && WarnRewindPointReplace(RPWARN_ADV_OPS, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    RunControlServices& services = GetRunControlServices();
    TrainPlacement* placement = services.GetRewindPlacement(layout);
    if (!placement)
        return;
    // Scratch trains filled from the rewind point, so its cars can be compared with those on the
    // layout before anything is rewound.
    Trains rewindTrains(&layout);
    placement->ApplyTo(rewindTrains);
    StrSet extra, missing;
    CollectExtraAndMissingCars(layout, extra, missing, rewindTrains);
    if (!extra.empty() || !missing.empty()) {
        std::vector<Layout*> linked;
        if (CollectLinkedLayouts(layout, WalkDocs(), linked)) {
            // Cancel leaves everything alone, Yes rewinds the linked layouts too and ends here,
            // and No goes on to rewind the active layout by itself.
            const int answer =
                WarnRewindPointReplace(RPWARN_LINKED_CARS, MB_YESNOCANCEL | MB_ICONWARNING);
            if (answer == IDCANCEL)
                return;
            if (answer == IDYES) {
                services.PushLinkedRewindTask(*doc, linked);
                SendMainCommand(ID_REFRESH_ALL);
                return;
            }
        } else if (!extra.empty()) {
            // Cars that arrived while their partner was closed stay where
            // they are, in trains of their own that the rewind point keeps.
            Trains& trains = layout.GetTrains();
            // A mark left from earlier would make AddExtraCarTrains copy a train that has no extra
            // cars.
            trains.GetTrainList().ClearMarks();
            for (const CString& label : extra) {
                if (Car* car = trains.FindCarByLabel(label, true))
                    if (Train* train = car->GetTrain())
                        train->flags |= OBJ_MARK;
            }
            // The saved labels are collected before any copy is added, so the extra cars do not
            // count as saved. Capture has to run before the task is pushed, because the task is
            // built from the placement.
            if (AddExtraCarTrains(rewindTrains, trains, CollectTrainCarLabels(rewindTrains)))
                placement->Capture(rewindTrains);
        }
    }
    services.PushRewindTask(*doc);
    if (advOps)
        SendMainCommand(ID_ACTIVE_ENGINE);
    SendMainCommand(ID_REFRESH);
    layout.GetScripts().GetRewindPoint().SetTrainsInPlace(true);
}

void CKZMApp::OnStopAllCommand(wxCommandEvent&)
{
    OnStopAll();
}

void CKZMApp::OnStartAllCommand(wxCommandEvent&)
{
    OnStartAll();
}

void CKZMApp::OnRewindAllCommand(wxCommandEvent&)
{
    OnRewindAll();
}

void CKZMApp::OnUpdateStopAll(wxUpdateUIEvent& event)
{
    event.Enable(CanStopAll());
}

void CKZMApp::OnUpdateStartAll(wxUpdateUIEvent& event)
{
    event.Enable(CanStartAll());
}

void CKZMApp::OnUpdateRewindAll(wxUpdateUIEvent& event)
{
    event.Enable(CanRewindAll());
}
