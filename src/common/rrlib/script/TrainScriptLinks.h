// Which train runs which script: one link per train, with a stack of the
// scripts a junction action or DRIVE block interrupted, so that the train
// goes back to them when the nested script ends.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

class Train;
class Trains;

struct TrainScriptLink {
    int32_t engine = 0;  // the train's lead engine when the link was made
    int32_t script = 0;  // the script the train runs now
    int32_t train = 0;   // the train's number
    std::deque<int32_t> stack;
};

// The number's new value when the old-to-new map holds it.
inline void RenumberFromMap(const std::map<int32_t, int32_t>& oldToNew, int32_t& number)
{
    const auto it = oldToNew.find(number);
    if (it != oldToNew.end())
        number = it->second;
}

class TrainScriptLinks {
public:
    explicit TrainScriptLinks(Trains* trains = nullptr) : m_trains(trains) {}

    void AppendLink(Train* train, int scriptId);
    // Nests the script on the train.
    void Link(Train* train, int scriptId);
    // Ends a nested script: the train returns to the one it interrupted.
    void Pop(int scriptId);
    void RemoveByScript(int scriptId);
    // After a coupling: a merged train that runs a script keeps it and the
    // other train's link goes; otherwise the other's script moves over.
    void RelinkCoupled(const Train& merged, const Train& other);
    // After a cut, for the cut train and then the new one: the first of its
    // engines that some link is bound to takes that link over.
    void RebindByEngine(const Train& cut, const Train& part);
    // A link for the train that holds the engine car (train 0 when none).
    void AppendLinkByEngine(int engine, int scriptId);
    // After the layout was renumbered: trains and engines take their new
    // numbers (old to new; numbers not in a map stay).
    void Renumber(const std::map<int32_t, int32_t>& trainMap, const std::map<int32_t, int32_t>& carMap);
    int FindScriptIdOfTrain(const Train* train) const;
    bool IsScriptLinked(int scriptId) const { return Find(Key::Script, scriptId) >= 0; }
    Train* FindTrainOfScript(int scriptId) const;

    const std::vector<TrainScriptLink>& GetLinks() const { return m_links; }
    Trains* GetTrains() const { return m_trains; }

private:
    enum class Key { Script, Engine, Train };
    // The first link whose field holds the key; 0 never matches.
    int Find(Key key, int value) const;

    std::vector<TrainScriptLink> m_links;
    Trains* m_trains = nullptr;
};
