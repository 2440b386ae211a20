/*
 * Keeps a flat list that ties trains to scripts and searches it linearly by script, engine or
 * train number, the first match winning. A link's script field holds what the train runs now, and
 * searches by script see only that field, never the scripts waiting in a stack. Linking nests a
 * script on the train's existing link, popping uncovers the one below, and coupling or cutting
 * trains moves links between them.
 */
#include "script/TrainScriptLinks.h"

#include "trains/Train.h"
#include "trains/Trains.h"

int TrainScriptLinks::Find(Key key, int value) const
{
    // Zero stands for no train in a link, so matching it would let a null train pick up an
    // unrelated script.
    if (value == 0)
        return -1;
    for (int i = 0; i < static_cast<int>(m_links.size()); ++i) {
        const TrainScriptLink& l = m_links[i];
        const int field = key == Key::Script ? l.script : key == Key::Engine ? l.engine : l.train;
        if (field == value)
            return i;
    }
    return -1;
}

void TrainScriptLinks::AppendLink(Train* train, int scriptId)
{
    TrainScriptLink link;
    link.engine = train ? train->GetLeadEngineId() : -1;
    link.script = scriptId;
    link.train = train ? train->id : 0;
    m_links.push_back(std::move(link));
}

void TrainScriptLinks::Link(Train* train, int scriptId)
{
    const int i = Find(Key::Train, train ? train->id : 0);
    if (i < 0) {
        AppendLink(train, scriptId);
        return;
    }
    TrainScriptLink& l = m_links[i];
    // A fresh link has an empty stack, so the interrupted script is saved first: a train on 5 that
    // gets 7 ends with stack 5, 7, and popping 7 makes 5 current again.
    if (l.stack.empty())
        l.stack.push_back(l.script);
    l.stack.push_back(scriptId);
    l.script = scriptId;
}

void TrainScriptLinks::Pop(int scriptId)
{
    const int i = Find(Key::Script, scriptId);
    if (i < 0)
        return;
    TrainScriptLink& l = m_links[i];
    if (l.stack.empty()) {
        m_links.erase(m_links.begin() + i);
        return;
    }
    l.stack.pop_back();
    if (!l.stack.empty())
        l.script = l.stack.back();
}

void TrainScriptLinks::RemoveByScript(int scriptId)
{
    const int i = Find(Key::Script, scriptId);
    if (i >= 0)
        m_links.erase(m_links.begin() + i);
}

void TrainScriptLinks::RelinkCoupled(const Train& merged, const Train& other)
{
    const int gone = Find(Key::Train, other.id);
    if (gone < 0)
        return;
    if (Find(Key::Train, merged.id) >= 0) {
        m_links.erase(m_links.begin() + gone);
        return;
    }
    m_links[gone].train = merged.id;
    m_links[gone].engine = merged.GetLeadEngineId();
}

void TrainScriptLinks::RebindByEngine(const Train& cut, const Train& part)
{
    for (const Train* t : {&cut, &part})
        for (const Car& c : t->GetCars()) {
            if (!c.IsEngine())
                continue;
            if (const int i = Find(Key::Engine, c.id); i >= 0) {
                m_links[i].train = t->id;
                // Leaves only the car loop, so each train takes over at most one link.
                break;
            }
        }
}

void TrainScriptLinks::AppendLinkByEngine(int engine, int scriptId)
{
    TrainScriptLink link;
    link.engine = engine;
    link.script = scriptId;
    if (m_trains)
        for (int i = 0; i < m_trains->GetCount(); ++i)
            if (const Train* t = m_trains->GetTrainAt(i); t && !(t->flags & TRNF_EMPTIED) &&
                                                          t->FindCarIndexById(engine) >= 0) {
                // Without a holder the train stays 0, and the link can then be found by script or
                // engine but not by train.
                link.train = t->id;
                break;
            }
    m_links.push_back(std::move(link));
}

int TrainScriptLinks::FindScriptIdOfTrain(const Train* train) const
{
    const int i = Find(Key::Train, train ? train->id : 0);
    return i < 0 ? 0 : m_links[i].script;
}

Train* TrainScriptLinks::FindTrainOfScript(int scriptId) const
{
    const int i = Find(Key::Script, scriptId);
    if (i < 0 || !m_trains)
        return nullptr;
    return dynamic_cast<Train*>(m_trains->GetTrainList().FindById(m_links[i].train));
}

void TrainScriptLinks::Renumber(const std::map<int32_t, int32_t>& trainMap, const std::map<int32_t, int32_t>& carMap)
{
    for (TrainScriptLink& link : m_links) {
        // Each number is looked up once by its old value, so a map swapping 1 and 2 turns 1 into 2
        // and not back.
        RenumberFromMap(trainMap, link.train);
        RenumberFromMap(carMap, link.engine);
    }
}
