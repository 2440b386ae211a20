#include "script/TScriptMgr.h"

#include <algorithm>

#include "foundation/ModelServices.h"
#include "foundation/QXElement.h"
#include "script/JxnActionList.h"
#include "track/Layout.h"
#include "trains/Train.h"
#include "trains/Trains.h"

TScriptMgr::TScriptMgr(Layout* layout)
    : m_rewind(layout), m_layout(layout), m_links(layout ? &layout->GetTrains() : nullptr)
{
}

int TScriptMgr::NextId() const
{
    int highest = 0;
    for (const auto& s : m_scripts)
        highest = std::max(highest, static_cast<int>(s->number));
    return highest + 1;
}

int TScriptMgr::AddScript(const TScript& script)
{
    auto copy = std::make_unique<TScript>(script);
    copy->SetOwner(this);
    if (copy->number == 0)
        copy->number = NextId();
    const int id = copy->number;
    m_scripts.push_back(std::move(copy));
    m_defaultIndex = -1;
    return id;
}

int TScriptMgr::RemoveScript(int id)
{
    const int i = FindIndexById(id);
    if (i >= 0) {
        m_scripts.erase(m_scripts.begin() + i);
        m_links.RemoveByScript(id);
    }
    m_defaultIndex = -1;
    return GetCount();
}

TScript* TScriptMgr::GetAt(int index) const
{
    return (index >= 0 && index < GetCount()) ? m_scripts[index].get() : nullptr;
}

int TScriptMgr::FindIndexById(int id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_scripts[i]->number == id)
            return i;
    return -1;
}

TScript* TScriptMgr::FindById(int id) const
{
    return GetAt(FindIndexById(id));
}

int TScriptMgr::FindDefaultScript() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_scripts[i]->flags & SCRF_MASTER)
            return i;
    return -1;
}

int TScriptMgr::FindCommandBox() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_scripts[i]->flags & SCRF_COMMAND_BOX)
            return i;
    return -1;
}

bool TScriptMgr::HasMasterScript(bool* enabled) const
{
    for (const auto& s : m_scripts)
        if (s->flags & TSCRF_LAYOUT_MASTER) {
            if (enabled)
                *enabled = (s->flags & TSCRF_DISABLED) == 0;
            return true;
        }
    return false;
}

bool TScriptMgr::AnyScriptRunning() const
{
    return std::any_of(m_scripts.begin(), m_scripts.end(),
                       [](const auto& s) { return s->IsRunning(); });
}

void TScriptMgr::StartScripts(int id)
{
    for (const auto& s : m_scripts) {
        if (id >= 1 && s->number != id)
            continue;
        if (id == 0 && (s->flags & SCRF_MASTER))
            continue;
        if (s->flags & SCRF_COMMAND_BOX)
            continue;
        s->Compile();
    }
}

void TScriptMgr::LinkTrainScript(Train* train, int scriptId, bool start)
{
    m_links.Link(train, scriptId);
    if (start)
        StartScripts(scriptId);
}

void TScriptMgr::PopTrainLink(int scriptId)
{
    m_links.Pop(scriptId);
    if (m_layout && FindById(scriptId))
        m_layout->GetJxnActions().RemoveFiringOfScript(scriptId);
}

void TScriptMgr::BindTrainScripts(Trains& trains)
{
    for (const auto& s : m_scripts)
        if (s->GetEngine() > 0)
            m_links.AppendLinkByEngine(s->GetEngine(), s->number);
    for (int i = 0; i < trains.GetCount(); ++i) {
        Train* t = trains.GetTrainAt(i);
        if (!t || t->GetScriptNumber() <= 0 || m_links.IsScriptLinked(t->GetScriptNumber()))
            continue;
        m_links.AppendLink(t, t->GetScriptNumber());
        if (TScript* s = FindById(t->GetScriptNumber()); s && s->GetEngine() <= 0)
            if (const int engine = t->GetLeadEngineId(); engine > 0)
                s->SetEngine(engine);
    }
}

TScript* TScriptMgr::FindScriptOfTrain(const Train* train) const
{
    const int id = m_links.FindScriptIdOfTrain(train);
    return id > 0 ? FindById(id) : nullptr;
}

Train* TScriptMgr::GetTrainOfScript(const TScript* script) const
{
    return script ? m_links.FindTrainOfScript(script->number) : nullptr;
}

void TScriptMgr::BroadcastEvent(int kind, int value)
{
    for (const auto& s : m_scripts)
        if (s->IsRunning())
            s->OnEvent(kind, value);
}

void TScriptMgr::RewindScripts()
{
    GetModelServices().ClearPendingRecords();
    for (const auto& s : m_scripts)
        if (s->GetKind() != SCR_KIND_MASTER) {
            s->savedIndex = s->current;
            s->current = 0;
        }
}

void TScriptMgr::UndoRewindScripts()
{
    for (const auto& s : m_scripts)
        if (s->GetKind() != SCR_KIND_MASTER)
            s->current = s->savedIndex;
}

int TScriptMgr::SerializeXml(QXElement& element, bool load)
{
    const CString layoutPath = m_layout ? m_layout->GetFilePath() : CString();
    if (load) {
        for (QXElement* child : element.m_children) {
            if (!child || child->GetName().CompareNoCase("script") != 0)
                continue;
            TScript script(this);
            script.ExchangeXml(*child, true, layoutPath);
            AddScript(script);
        }
        m_rewind.ReadXml(element);
        return GetCount();
    }
    for (const auto& s : m_scripts)
        if (!s->IsOneShot() && !(s->flags & TSCRF_ONE_OFF))
            s->ExchangeXml(element, false, layoutPath);
    m_rewind.WriteXml(element);
    return GetCount();
}

void RewindPoint::ReadXml(const QXElement& scripts)
{
    if (const QXElement* kept = scripts.FindChild("rewind_point"))
        m_kept = std::make_shared<QXElement>(*kept);
}

void RewindPoint::WriteXml(QXElement& scripts) const
{
    if (m_kept)
        scripts.AddChildCopy(*m_kept);
}
