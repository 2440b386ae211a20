// The junction actions of one layout, in list order, and the record of
// which actions are running for which trains.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "script/JxnAction.h"

class Car;
class Layout;
class QXElement;
class TScript;

struct JxnFiring {
    int32_t action = 0;
    int32_t train = 0;   // 0 when the car had no train
    int32_t script = 0;
    CString carLabel;
};

// Bits of setting JunctionActions.
enum : int {
    JAS_SHOW_RINGS = 0x1,
    JAS_MENUS = 0x2,
    JAS_FIRE = 0x4,
    JAS_NOT_WHILE_DRAGGED = 0x8,
    JAS_SCRIPT_CENTRAL = 0x20,
};

// The train flag of a train being dragged with the mouse.
inline constexpr uint32_t kTrainDraggedFlag = 0x10000;

class JxnActionList {
public:
    int GetCount() const { return static_cast<int>(m_actions.size()); }
    const std::vector<JxnAction>& GetActions() const { return m_actions; }
    JxnAction* GetAt(int index);
    const std::vector<JxnFiring>& GetFirings() const { return m_firings; }
    // Gives the action an id when it has none, appends it, answers its index.
    int Add(const JxnAction& action);
    void Clear();

    // The next action of the junction after pos (start with -1), or -1.
    int FindNextFor(int junction, int& pos) const;
    bool GetNextFor(int junction, JxnAction& out, int& pos) const;
    bool HasActionsFor(int junction) const;
    bool AnyForJunctions(const std::set<int>& junctions) const;
    void RemoveForJunctions(const std::set<int>& junctions);
    // The actions stay, as layout-wide ones (junction 0).
    void DisconnectJunctions(const std::set<int>& junctions);
    void ReplaceForJunction(int junction, const std::vector<JxnAction>& actions);
    int FindIndexById(int id) const;
    void RemoveById(int id);
    void NextActionId(JxnAction& action) const;
    int FindClickAction(const CString& objectName) const;
    bool HasClickActions() const;

    bool MatchesCar(Car* car, const JxnAction& action) const;
    bool MatchesVehicle(Car* car, const JxnAction& action) const { return MatchesCar(car, action); }
    static bool MatchesDirection(const JxnAction& action, int fromTrack, int toTrack);
    // Starts the action's script on the car's train unless it runs there already.
    void Fire(Car* car, JxnAction action, Layout* layout);
    void RemoveFiringOfScript(int scriptId);
    // After a renumbering: the firing records name the trains by their new
    // numbers (old to new), so a running action is still known for its train.
    void RenumberFiringTrains(const std::map<int32_t, int32_t>& trainMap);
    CString GetFiringCarLabel(const TScript* script) const;

    // The children of the "actions" element; actions of junctions that do
    // not exist are neither read nor written.
    void SerializeXml(QXElement& elem, bool writing, Layout* layout);

private:
    std::vector<JxnFiring> m_firings;
    std::vector<JxnAction> m_actions;
};

// Setting JunctionActions as a number; 0 when it is not one.
int GetJunctionActionsSetting();
void FireJxnAction(Car* car, const JxnAction& action, Layout* layout);
