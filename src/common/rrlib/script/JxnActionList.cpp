/*
 * Keeps a layout's junction actions in one vector and, beside it, a log of the scripts those
 * actions have started. Whether an action suits a car is asked beforehand through MatchesCar and
 * MatchesDirection; Fire itself calls neither. Fire settles on a script, links it to the car's
 * train and appends a firing record, and that record can hold back a second start of the same
 * action for the same train until RemoveFiringOfScript drops it. Actions are reached either by
 * index, which shifts when earlier entries are removed, or by number, which stays with the action.
 */
#include "script/JxnActionList.h"

#include <algorithm>

#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "script/TScriptMgr.h"
#include "script/TrainScriptLinks.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"

int GetJunctionActionsSetting()
{
    return GetSettings().GetInt(SettingNo::JunctionActions);
}

void FireJxnAction(Car* car, const JxnAction& action, Layout* layout)
{
    if (layout)
        layout->GetJxnActions().Fire(car, action, layout);
}

// The pointer leads into the vector, so adding or removing an action can leave it dangling; finish
// with it before the list changes.
JxnAction* JxnActionList::GetAt(int index)
{
    return (index >= 0 && index < GetCount()) ? &m_actions[index] : nullptr;
}

int JxnActionList::Add(const JxnAction& action)
{
    m_actions.push_back(action);
    // The number goes to the stored copy, so the caller's action keeps its 0.
    if (m_actions.back().number == 0)
        NextActionId(m_actions.back());
    return GetCount() - 1;
}

void JxnActionList::Clear()
{
    m_actions.clear();
    m_firings.clear();
}

// A hit stores its index in pos, so passing pos back continues the walk. A miss resets pos to -1,
// and a further call would start over. With actions for junctions 5, 7, 5, a walk for 5 gives 0,
// then 2, then -1.
int JxnActionList::FindNextFor(int junction, int& pos) const
{
    for (int i = std::max(pos + 1, 0); i < GetCount(); ++i)
        if (m_actions[i].jxn == junction) {
            pos = i;
            return i;
        }
    pos = -1;
    return -1;
}

bool JxnActionList::GetNextFor(int junction, JxnAction& out, int& pos) const
{
    const int i = FindNextFor(junction, pos);
    if (i < 0)
        return false;
    out = m_actions[i];
    return true;
}

bool JxnActionList::HasActionsFor(int junction) const
{
    return std::any_of(m_actions.begin(), m_actions.end(),
                       [junction](const JxnAction& a) { return a.jxn == junction; });
}

bool JxnActionList::AnyForJunctions(const std::set<int>& junctions) const
{
    return std::any_of(m_actions.begin(), m_actions.end(),
                       [&](const JxnAction& a) { return junctions.count(a.jxn) != 0; });
}

void JxnActionList::RemoveForJunctions(const std::set<int>& junctions)
{
    std::erase_if(m_actions, [&](const JxnAction& a) { return junctions.count(a.jxn) != 0; });
}

void JxnActionList::DisconnectJunctions(const std::set<int>& junctions)
{
    for (JxnAction& a : m_actions)
        if (junctions.count(a.jxn))
            a.jxn = 0;
}

// The new actions go to the end of the list, behind those of other junctions, and keep whatever
// jxn they carry. An empty vector simply removes the junction's actions.
void JxnActionList::ReplaceForJunction(int junction, const std::vector<JxnAction>& actions)
{
    std::erase_if(m_actions, [junction](const JxnAction& a) { return a.jxn == junction; });
    for (const JxnAction& a : actions)
        Add(a);
}

int JxnActionList::FindIndexById(int id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_actions[i].number == id)
            return i;
    return -1;
}

void JxnActionList::RemoveById(int id)
{
    const int i = FindIndexById(id);
    if (i >= 0)
        m_actions.erase(m_actions.begin() + i);
}

// Gaps are not filled: with 1 and 4 in the list the result is 5. The action may itself be an
// element of the list, as it is when Add calls, so it is skipped by address and its old number
// does not count.
void JxnActionList::NextActionId(JxnAction& action) const
{
    int highest = 0;
    for (const JxnAction& a : m_actions)
        if (&a != &action)
            highest = std::max(highest, static_cast<int>(a.number));
    action.number = highest + 1;
}

int JxnActionList::FindClickAction(const CString& objectName) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_actions[i].vehType == JAV_CLICK && m_actions[i].vehID.CompareNoCase(objectName) == 0)
            return i;
    return -1;
}

bool JxnActionList::HasClickActions() const
{
    return std::any_of(m_actions.begin(), m_actions.end(),
                       [](const JxnAction& a) { return a.vehType == JAV_CLICK; });
}

// Judges the vehicle part alone, not the junction or direction. A car without a train can still
// match by label, by AAR code or as any car; the other kinds need front or rear, which are then
// false.
bool JxnActionList::MatchesCar(Car* car, const JxnAction& action) const
{
    if (!car)
        return false;
    Train* train = car->GetTrain();
    if ((GetJunctionActionsSetting() & JAS_NOT_WHILE_DRAGGED) && train &&
        (train->flags & kTrainDraggedFlag))
        return false;
    // Kinds that mean a whole train hang on one end car, so the ten cars of a train tested one
    // after another give one match instead of ten.
    const bool front = train && train->GetCar(train->GetFrontCarIndex()) == car;
    const bool rear = train && train->GetCar(train->GetRearCarIndex()) == car;
    auto trainNamed = [&] { return train && train->GetDisplayName().CompareNoCase(action.vehID) == 0; };
    switch (action.vehType) {
    case JAV_ANY_TRAIN:
        return front;
    case JAV_CAR:
        return car->GetLabel(false).CompareNoCase(action.vehID) == 0;
    case JAV_AAR_CODE:
        return StrStartsWith(car->GetAarCode(), action.vehID, true);
    case JAV_TRAIN:
        return front && trainNamed();
    case JAV_TRAIN_TYPE:
        return front && train->GetConsistKindText().CompareNoCase(action.vehID) == 0;
    case JAV_LAST_CAR:
        return rear;
    case JAV_LAST_CAR_OF:
        return rear && trainNamed();
    case JAV_ANY_CAR:
        return true;
    // Click actions end here too: they are looked up by object name in FindClickAction, not by
    // car.
    default:
        return false;
    }
}

// Going from track 12 to 15 fits direction 1, and 15 to 12 fits direction 2. Equal track numbers
// fit neither, just 0.
bool JxnActionList::MatchesDirection(const JxnAction& action, int fromTrack, int toTrack)
{
    switch (action.vehDir) {
    case 0: return true;
    case 1: return fromTrack < toTrack;
    case 2: return fromTrack > toTrack;
    default: return false;
    }
}

// The action is taken by value because its firingScriptId may be zeroed below; the stored action
// must keep its script.
void JxnActionList::Fire(Car* car, JxnAction action, Layout* layout)
{
    if (action.IsDisabled() || !layout)
        return;
    TScriptMgr& scripts = layout->GetScripts();
    if (action.firingScriptId != 0) {
        // A busy one-shot script is never shared.
        const TScript* named = scripts.FindById(action.firingScriptId);
        if (named && named->IsRunning() && named->IsOneShot())
            action.firingScriptId = 0;
    }
    Train* train = car ? car->GetTrain() : nullptr;
    const int trainNumber = train ? train->id : 0;
    if (train) {
        // A firing record alone does not block a new start: the train's current script must also
        // have text, be running and be one-shot. Otherwise the action may fire again.
        const TScript* current = scripts.FindScriptOfTrain(train);
        if (current && !current->text.IsEmpty() && current->IsRunning() && current->IsOneShot() &&
            std::any_of(m_firings.begin(), m_firings.end(), [&](const JxnFiring& f) {
                return f.train == trainNumber && f.action == action.number;
            }))
            return;
    }
    const int scriptId = action.GetScriptId(layout);
    // Leaving before the record is made means that an action without a script leaves no trace in
    // the log.
    if (scriptId == 0)
        return;
    scripts.LinkTrainScript(train, scriptId, true);
    JxnFiring firing;
    firing.action = action.number;
    firing.train = trainNumber;
    firing.script = scriptId;
    if (car)
        firing.carLabel = car->GetLabel(true);
    m_firings.push_back(firing);
}

// Removes the oldest record of the script; a later record with the same script number stays.
void JxnActionList::RemoveFiringOfScript(int scriptId)
{
    auto it = std::find_if(m_firings.begin(), m_firings.end(),
                           [scriptId](const JxnFiring& f) { return f.script == scriptId; });
    if (it != m_firings.end())
        m_firings.erase(it);
}

void JxnActionList::RenumberFiringTrains(const std::map<int32_t, int32_t>& trainMap)
{
    for (JxnFiring& f : m_firings)
        RenumberFromMap(trainMap, f.train);
}

CString JxnActionList::GetFiringCarLabel(const TScript* script) const
{
    if (!script)
        return CString();
    for (const JxnFiring& f : m_firings)
        if (f.script == script->number)
            return f.carLabel;
    return CString();
}

// Reading replaces the actions but leaves the firing records alone. Actions are pushed directly,
// not through Add, so their numbers stay as read.
void JxnActionList::SerializeXml(QXElement& elem, bool writing, Layout* layout)
{
    const CString layoutPath = layout ? layout->GetFilePath() : CString();
    // Junction 0 passes without a lookup. Without a layout, an action tied to a junction cannot be
    // confirmed and is left out.
    auto junctionExists = [layout](int n) {
        return n == 0 || (layout && layout->GetTracks().FindJxn(n) != nullptr);
    };
    if (!writing) {
        m_actions.clear();
        for (QXElement* child : elem.m_children) {
            JxnAction action;
            action.ExchangeXml(*child, true, layoutPath);
            if (junctionExists(action.jxn))
                m_actions.push_back(action);
        }
        return;
    }
    for (JxnAction& action : m_actions) {
        // The action is left out of the XML but stays in the list.
        if (!junctionExists(action.jxn))
            continue;
        auto* child = new QXElement("action", "");
        action.ExchangeXml(*child, false, layoutPath);
        elem.AddChild(child);
    }
}
