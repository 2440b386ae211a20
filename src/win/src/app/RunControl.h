// Running all open layouts together: Stop All, Start All and Rewind All.
// The commands themselves are members of the application object; this
// header holds what they need of parts built elsewhere (stopping scripts,
// the train panels, the rewind point and its undo tasks), reached through
// a services object with do-nothing defaults, and the car-label rules of
// the rewind.
#pragma once

#include <vector>

#include "CString.h"
#include "foundation/StringSets.h"

class CKZMDoc;
class DocWalk;
class Layout;
class TScriptMgr;
class Train;
class TrainPlacement;
class Trains;

class RunControlServices {
public:
    virtual ~RunControlServices() = default;

    // Every script of the manager stops.
    virtual void StopScripts(TScriptMgr& /*scripts*/) {}
    // The train panels show the current train again.
    virtual void RefreshPanels() {}

    // The rewind point's placement in use; null when the layout has none
    // (then Rewind All does nothing).
    virtual TrainPlacement* GetRewindPlacement(Layout& /*layout*/) { return nullptr; }
    // A car crossed a layout link between this and another open layout
    // since the last rewind.
    virtual bool HasExchangedCars(const Layout& /*layout*/) { return false; }
    // Rewinds the layout as one undoable task ("Rewind Trains"), clearing
    // its exchanged-cars flag. By default: to the placement above.
    virtual void PushRewindTask(CKZMDoc& doc);
    // Rewinds the active layout and every linked one still open as one
    // undoable task on the active document ("Rewind Linked Layouts").
    virtual void PushLinkedRewindTask(CKZMDoc& active, const std::vector<Layout*>& linked);
};

// The registered services, else the do-nothing default.
RunControlServices& GetRunControlServices();
// Answers the services replaced (null for the default).
RunControlServices* SetRunControlServices(RunControlServices* services);

// --- the car-label rules of Rewind All (labels compared ignoring case)

// The labels of every live car of the trains, a default label where a car has none.
StrSet CollectTrainCarLabels(Trains& trains);
// extra: the layout's cars that the rewind point does not hold; missing:
// the rewind point's cars no longer on the layout.
void CollectExtraAndMissingCars(Layout& layout, StrSet& extra, StrSet& missing,
                                Trains& rewindTrains);
// A copy of every marked train of the layout, without the cars the rewind
// point knows, joins the rewind-point trains; true when one was added.
bool AddExtraCarTrains(Trains& rewindTrains, Trains& layoutTrains, const StrSet& savedLabels);
// The cars whose labels are in the set leave the train, the rest close up.
void RemoveCarsWithLabels(Train& train, const StrSet& labels);
// The layouts of the other open documents that exchanged cars; true when
// there is one.
bool CollectLinkedLayouts(const Layout& layout, DocWalk walk, std::vector<Layout*>& out);
// The text is the path of an open layout document (case ignored).
bool IsOpenLayoutName(const CString& name);
