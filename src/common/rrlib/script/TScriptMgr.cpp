/*
 * Owns the scripts of a layout: adds and numbers them, starts, steps and stops them, ties them to
 * trains and moves them to and from XML. Numbers rather than pointers are handed out, because a
 * running statement can add or remove scripts. StepScript notes the script being stepped in
 * m_stepping; RemoveScript merely marks that one, and PurgeEndedScripts deletes it once no step is
 * under way. m_links holds which train belongs to which script. m_defaultIndex caches where the
 * master script is and is reset to -1 whenever the list changes.
 */
#include "script/TScriptMgr.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include "foundation/ModelServices.h"
#include "foundation/QXElement.h"
#include "foundation/ResourceStrings.h"
#include "script/ScriptErrors.h"
#include "trains/Car.h"
#include "script/JxnActionList.h"
#include "track/Layout.h"
#include "trains/Train.h"
#include "trains/Trains.h"

TScriptMgr::TScriptMgr(Layout* layout)
    : m_rewind(layout), m_layout(layout), m_links(layout ? &layout->GetTrains() : nullptr)
{
}

// One above the highest number, so gaps are not filled: 1, 2 and 5 give 6, and an empty list gives
// 1. Scripts marked as removed still count, which keeps their number from being given out before
// they are deleted.
int TScriptMgr::NextId() const
{
    int highest = 0;
    for (const auto& s : m_scripts)
        highest = std::max(highest, static_cast<int>(s->number));
    return highest + 1;
}

// Stores a copy, so later changes to the caller's object do not reach the list; use the returned
// number with FindById. A number other than 0 is kept.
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

// Returns how many scripts remain, without those marked as removed; an unknown id removes nothing.
int TScriptMgr::RemoveScript(int id)
{
    const int i = FindIndexById(id);
    if (i >= 0) {
        m_links.RemoveByScript(id);
        // Erasing it now would destroy the object whose Step is still on the call stack.
        if (m_scripts[i].get() == m_stepping)
            m_scripts[i]->MarkRemoved(); // deleted once its step returns
        else
            m_scripts.erase(m_scripts.begin() + i);
    }
    m_defaultIndex = -1;
    int count = 0;
    for (const auto& s : m_scripts)
        count += s->IsRemoved() ? 0 : 1;
    return count;
}

TScript* TScriptMgr::GetAt(int index) const
{
    return (index >= 0 && index < GetCount()) ? m_scripts[index].get() : nullptr;
}

int TScriptMgr::FindIndexById(int id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_scripts[i]->number == id && !m_scripts[i]->IsRemoved())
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

// The first layout master decides. Without one, enabled is left untouched, so the caller must set
// it beforehand.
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

// An id of 1 or more starts that script, 0 starts all but the masters, and a negative id includes
// the masters. Command boxes are skipped in each case.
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
        Train* train = GetTrainOfScript(s.get());
        // Only a script that goes on from the middle resumes its train; for one at its first
        // statement the train is not touched here.
        if (train && s->current > 0 && s->current < static_cast<int>(s->statements.size()) &&
            !s->IsOneShot())
            train->Resume();
    }
}

// An id below 1 stops all scripts, masters included, unlike StartScripts, where 0 leaves them out.
void TScriptMgr::StopScripts(int id)
{
    GetModelServices().StopScriptRecorder();
    for (size_t i = 0; i < m_scripts.size(); ++i) {
        TScript* s = m_scripts[i].get();
        if (id >= 1 && s->number != id)
            continue;
        s->Suspend();
        const int number = s->number;
        if (s->IsOneShot())
            PopTrainLink(number);
        if (Train* train = m_links.FindTrainOfScript(number))
            train->Stop(true);
    }
}

int TScriptMgr::AddMasterScript()
{
    CString text;
    text.Format("* Master script on layout %s", m_layout ? m_layout->GetName().c_str() : "");
    TScript script(this, text);
    // Both bits are needed: FindDefaultScript searches by SCRF_MASTER, HasMasterScript and
    // RestartMasterScript by TSCRF_LAYOUT_MASTER.
    script.flags |= TSCRF_LAYOUT_MASTER | SCRF_MASTER;
    return AddScript(script);
}

int TScriptMgr::AddNotesScript()
{
    TScript script(this, "Notes");
    script.flags |= SCRF_NOTES;
    return AddScript(script);
}

int TScriptMgr::AddCommandBox()
{
    TScript script(this, "* Interactive Command Box\r\n\r\n");
    script.flags |= SCRF_COMMAND_BOX;
    return AddScript(script);
}

// Writes the opening lines of a script for the train's lead engine and links the two, without
// starting it. Gives -1 for no train or no engine.
int TScriptMgr::BeginNewScript(Train* train)
{
    Car* engine = train ? train->GetLeadEngine() : nullptr;
    if (!engine)
        return -1;
    TScript script(this);
    // Numbered here, not in AddScript, because the text below contains the number.
    script.number = NextId();
    script.SetEngine(engine->GetId());
    char when[129] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // strftime leaves the buffer undefined when the text does not fit, so it is emptied then.
    if (!localtime_r(&now, &local) ||
        std::strftime(when, sizeof when, "%A, %B %d, %Y, %I:%M %p", &local) == 0)
        when[0] = '\0';
    script.text.Format(LoadResString(40116, "* Script %d on train %d '%s' car %s\r\n* Created %s\r\n\r\n"),
                       script.number, train->GetId(), train->GetDisplayName().c_str(),
                       engine->GetLabel(true).c_str(), when);
    const int id = AddScript(script);
    m_links.AppendLink(train, id);
    return id;
}

void TScriptMgr::RestartMasterScript()
{
    for (const auto& s : m_scripts) {
        if (!(s->flags & TSCRF_LAYOUT_MASTER))
            continue;
        s->current = 0;
        if (!(s->flags & TSCRF_DISABLED)) {
            GetModelServices().DispatchPaintMessages();
            s->Compile();
            GetModelServices().DispatchPaintMessages();
        } else if (!s->text.IsEmpty()) {
            s->CompileText(true);
        }
        return;
    }
}

TScript* TScriptMgr::FindStartupScript() const
{
    // Just the first master is looked at: if it is disabled or empty, no other one is tried.
    TScript* s = GetAt(FindDefaultScript());
    if (!s || !(s->flags & TSCRF_LAYOUT_MASTER) || (s->flags & TSCRF_DISABLED) || s->text.IsEmpty())
        return nullptr;
    return s;
}

bool TScriptMgr::StartStartupScript()
{
    TScript* s = FindStartupScript();
    if (!s)
        return false;
    // Whatever place the file kept, a layout's start begins at the top.
    s->current = 0;
    return s->Compile();
}

// Adds and compiles the text without stepping it; StepImmediateScripts or RunImmediateNow does
// that. The 0 returned on failure cannot be mistaken for a script, since AddScript replaces a
// number of 0.
int TScriptMgr::RunImmediate(const CString& text)
{
    TScript script(this, text);
    script.flags |= TSCRF_ONE_OFF;
    const int id = AddScript(script);
    TScript* added = FindById(id);
    if (!added || !added->Compile()) {
        RemoveScript(id);
        return 0;
    }
    // Compile put it before its first statement, so a first line that waits
    // begins its wait.
    return id;
}

// Steps a one-off script to its end within the call and returns true if it ended or was removed. A
// script that has to wait for an event or a train gives false but stays running in the list, where
// StepImmediateScripts takes it up.
bool TScriptMgr::RunImmediateNow(const CString& text, const ScrExecutor& executor, int capMs)
{
    const int id = RunImmediate(text);
    if (id == 0)
        return false;
    const auto start = std::chrono::steady_clock::now();
    bool ended = false;
    // Followed by its id: the statements it runs may add or remove scripts.
    for (;;) {
        TScript* s = FindById(id);
        if (!s) {
            ended = true;
            break;
        }
        if (!s->IsRunning()) {
            ended = s->HasEnded();
            break;
        }
        // An event or a train would have to happen while nothing ticks.
        if (s->IsWaiting() && !s->IsSatisfied() && s->HasCurrentStatement() &&
            s->GetCurrentStatement().waitKind != SCR_WAIT_TIMER &&
            s->GetCurrentStatement().waitKind != SCR_WAIT_CLOCK)
            break;
        // Checked between steps, so a single long step can overrun capMs. Timer and clock waits
        // keep the loop polling up to this limit.
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(capMs)) {
            CString message;
            message.Format("Script %d stopped after running %d ms without ending", id, capMs);
            ReportScriptError(message);
            s->Suspend();
            break;
        }
        StepScript(*s, executor, nullptr);
    }
    PurgeEndedScripts();
    return ended;
}

void TScriptMgr::SetDrivePending(const CString& blockText, const CString& trainName)
{
    m_driveText = blockText;
    m_driveTrain = trainName;
    m_drivePending = true;
}

// A train passed in wins; the name kept by SetDrivePending is used only for null.
bool TScriptMgr::StartDriveBlock(Train* train)
{
    if (!train) {
        if (m_driveTrain.IsEmpty()) {
            ReportScriptError("Train must be specified for DRIVE");
            return false;
        }
        train = m_layout ? m_layout->GetTrains().FindTrain(m_driveTrain) : nullptr;
        if (!train) {
            ReportScriptError("Train not found for DRIVE: " + m_driveTrain);
            return false;
        }
    }
    TScript script(this, m_driveText);
    script.SetOneShot(true);
    script.CompileText(true);
    const int id = AddScript(script);
    LinkTrainScript(train, id, true);
    return true;
}

void TScriptMgr::StepCurrentScript(const ScrExecutor& executor)
{
    // Kept one-based: -1 means not looked up yet, 0 means no master, and a master at position 2 is
    // kept as 3.
    if (m_defaultIndex < 0)
        m_defaultIndex = FindDefaultScript() + 1;
    if (m_defaultIndex > 0)
        if (TScript* s = GetAt(m_defaultIndex - 1); s && s->IsRunning())
            StepScript(*s, executor, nullptr);
}

void TScriptMgr::StepImmediateScripts(const ScrExecutor& executor, Train* selected)
{
    // By id: a statement may add or remove scripts while the loop runs.
    std::vector<int> ids;
    for (const auto& s : m_scripts)
        if ((s->flags & TSCRF_ONE_OFF) && s->IsRunning())
            ids.push_back(s->number);
    for (const int id : ids)
        if (TScript* s = FindById(id); s && s->IsRunning())
            StepScript(*s, executor, selected);
    PurgeEndedScripts();
}

bool TScriptMgr::StepScript(TScript& script, const ScrExecutor& executor, Train* train)
{
    // Saved and put back so that a step made inside another step leaves the outer one noted.
    TScript* outer = m_stepping;
    m_stepping = &script;
    const bool more = script.Step(executor, train);
    m_stepping = outer;
    // May delete the script, so the reference must not be used afterwards, here or in the caller.
    if (script.IsRemoved() && !outer)
        PurgeEndedScripts();
    return more;
}

void TScriptMgr::PurgeEndedScripts()
{
    if (m_stepping)
        return; // never under a script's step
    const size_t before = m_scripts.size();
    m_scripts.erase(std::remove_if(m_scripts.begin(), m_scripts.end(),
                                   [this](const std::unique_ptr<TScript>& s) {
                                       // Ordinary scripts stay after their end so that they can be
                                       // started again; one-shot and one-off ones go.
                                       const bool purge = s->IsRemoved() ||
                                                          (s->HasEnded() && !s->IsRunning() &&
                                                           (s->IsOneShot() || (s->flags & TSCRF_ONE_OFF)));
                                       if (purge)
                                           m_links.RemoveByScript(s->number);
                                       return purge;
                                   }),
                    m_scripts.end());
    if (m_scripts.size() != before)
        m_defaultIndex = -1;
}

// The link comes first because StartScripts looks up the script's train. With start set, scriptId
// must be 1 or more: StartScripts takes 0 for all scripts but the masters.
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
    // Scripts that know their engine are linked by it first. The second loop serves trains that
    // carry the number of a script still unlinked.
    for (const auto& s : m_scripts)
        if (s->GetEngine() > 0)
            m_links.AppendLinkByEngine(s->GetEngine(), s->number);
    for (int i = 0; i < trains.GetCount(); ++i) {
        Train* t = trains.GetTrainAt(i);
        if (!t || t->GetScriptNumber() <= 0 || m_links.IsScriptLinked(t->GetScriptNumber()))
            continue;
        m_links.AppendLink(t, t->GetScriptNumber());
        // A script without an engine takes the train's lead engine, so that a save can write it:
        // script 3 with engine 0 on a train led by engine 12 gets 12.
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
    // OnEvent must not add or remove scripts, as that would invalidate this loop over the list.
    for (const auto& s : m_scripts)
        if (s->IsRunning())
            s->OnEvent(kind, value);
}

void TScriptMgr::RewindScripts()
{
    GetModelServices().StopScriptRecorder();
    for (const auto& s : m_scripts)
        if (s->GetKind() != SCR_KIND_MASTER) {
            // Kept for UndoRewindScripts. There is one saved place per script, so a second rewind
            // overwrites it.
            s->savedIndex = s->current;
            s->current = 0;
            // A wait begun before the rewind waits for what will not come:
            // the script stands at its start until it is started.
            s->running = 0;
            s->waiting = 0;
            s->satisfied = 0;
            s->NotifyEditor(&s->PeekCurrentStatement());
        }
}

// Brings back the place alone; running and the wait marks stay cleared, so the scripts have to be
// started again.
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
        // Scripts read are appended to those already in the list, and no train is linked here;
        // BindTrainScripts does that.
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
