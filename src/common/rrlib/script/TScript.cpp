/*
 * Runs a layout script on top of CScript and adds what depends on the layout: its train, its clock
 * and its tracks. The train is not stored here but found through the owning manager, which links
 * trains to script numbers. BeginStatement decides whether a train wait is needed at all, Step
 * marks clock and timer waits as satisfied before the base class steps, and NextStatement notes
 * when the last statement is passed. The manager reads that ended mark to delete short-lived
 * scripts, and Compile clears it for a new run.
 */
#include "script/TScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Services.h"
#include "foundation/CTime.h"
#include "foundation/QXElement.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrkPos.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"

Layout* TScript::GetLayout() const
{
    return m_owner ? m_owner->GetLayout() : nullptr;
}

CString TScript::GetLayoutName() const
{
    const Layout* layout = GetLayout();
    return layout ? layout->GetFilePath() : CString();
}

int TScript::GetRunMode() const
{
    return GetSettings().GetBool(SettingNo::ScriptUseAutopause) ? 2 : 0;
}

// Without a layout there is nothing to check against, so every number is accepted.
bool TScript::KnowsJunction(int number) const
{
    const Layout* layout = GetLayout();
    return !layout || layout->GetTracks().FindJxn(number) != nullptr;
}

bool TScript::ClockWaitReached(const ScrStatement& wait, const CTime& now)
{
    const CTime awaited(wait.clockTime);
    return now.GetHour() >= awaited.GetHour() && now.GetMinute() >= awaited.GetMinute() &&
           now.GetSecond() >= awaited.GetSecond();
}

// Whole seconds count: 2999 ms is 2. With startTicks 0xFFFFFF00 and nowTicks 0x300 the difference
// is 0x400, or 1024 ms, so a wait of one second has elapsed.
bool TScript::TimerWaitElapsed(const ScrStatement& wait, uint32_t nowTicks)
{
    // Unsigned: the tick count may wrap while a script waits.
    return (nowTicks - wait.startTicks) / 1000u >= static_cast<uint32_t>(wait.waitSeconds);
}

// The gap is taken as a percentage of the track's length: on a track of length 1000, positions 10
// apart give 1 and match, 30 apart give 3 and do not. A missing track or a length of 0 counts as
// no match, which also keeps the division from dividing by zero.
bool TScript::TrkPosMatches(const TrkPos& a, const TrkPos& b)
{
    if (a.GetTrackNumber() != b.GetTrackNumber() || !a.GetTracks())
        return false;
    Track* track = a.GetTrack();
    const int length = track ? TrkPos::TrackLength(track) : 0;
    if (length <= 0)
        return false;
    return std::abs((a.GetDistFromStart() - b.GetDistFromStart()) * 100 / length) < 2;
}

bool TScript::BeginStatement()
{
    Train* train = HasCurrentStatement() ? GetTrain() : nullptr;
    if (!train)
        return CScript::BeginStatement();
    const ScrStatement& s = GetCurrentStatement();
    if (s.waitKind == SCR_WAIT_STOP) {
        if (train->GetSpeed() < 0.01) {
            waiting = 0;
            satisfied = 0;
            return false;
        }
        return CScript::BeginStatement();
    }
    if (s.waitKind != SCR_WAIT_TRACK_POS && s.waitKind != SCR_WAIT_AFTER_TRACK_POS)
        return CScript::BeginStatement();

    // The spot is looked up on the train's own tracks; one that cannot be set there leaves nothing
    // to watch for.
    TrkPos target;
    target.SetTracks(train->GetTracks());
    if (!target.SetAtPercent(s.waitValue, s.posJxn, s.posDist))
        return false;
    // The lead car watches for AT, the last car for AFTER.
    Car* watcher = train->GetCar(s.waitKind == SCR_WAIT_TRACK_POS ? train->GetFrontCarIndex()
                                                                   : train->GetRearCarIndex());
    if (!watcher)
        return false;
    // The desired speed counts, not the current one: a train told to stop is not waited for even
    // while it still rolls, and one told to start can be waited for before it moves.
    if (std::fabs(train->GetDesiredSpeed()) < 0.1 || TrkPosMatches(watcher->GetPos(), target)) {
        waiting = 0;
        satisfied = 0;
        return false;
    }
    watcher->GetTrigger() = target;
    return CScript::BeginStatement();
}

bool TScript::Step(const ScrExecutor& executor, Train* target)
{
    if (HasCurrentStatement()) {
        ScrStatement& s = GetCurrentStatement();
        s.target = target;
        // Marked ahead of the base step, which then finds the wait already satisfied.
        if (waiting && !satisfied && s.waitValue == 0) {
            if (s.waitKind == SCR_WAIT_TIMER && TimerWaitElapsed(s, GetTickCount()))
                satisfied = 1;
            else if (s.waitKind == SCR_WAIT_CLOCK) {
                Layout* layout = GetLayout();
                if (layout && ClockWaitReached(s, layout->GetClock().GetTime()))
                    satisfied = 1;
            }
        }
    }
    return CScript::Step(executor, target);
}

Train* TScript::GetTrain() const
{
    return m_owner ? m_owner->GetTrainOfScript(this) : nullptr;
}

void TScript::ExchangeXml(QXElement& element, bool load, const CString& layoutPath)
{
    if (load) {
        ExchangeScriptXml(element, true, layoutPath);
        current = StrToInt(element.GetAttr("cmdix"));
        m_engine = StrToInt(element.GetAttr("engine"));
        int l = 0, t = 0, r = 0, b = 0;
        const CString rect = element.GetAttr("wndrect");
        // A rectangle with fewer than four numbers is dropped whole; the empty one left is not
        // written back on save.
        if (std::sscanf(rect.c_str(), "%d,%d,%d,%d", &l, &t, &r, &b) != 4)
            l = t = r = b = 0;
        editorRect = CRect(l, t, r, b);
        statements.clear(); // compiled again when it starts
        return;
    }
    if (IsEmpty())
        return;
    QXElement* child = element.AddNewChild("script");
    ExchangeScriptXml(*child, false, layoutPath);
    if (current > 0)
        child->AddAttr("cmdix", IntToStr(current));
    if (m_engine > 0)
        child->AddAttr("engine", IntToStr(m_engine));
    if (!editorRect.IsRectEmpty()) {
        CString rect;
        rect.Format("%d,%d,%d,%d", editorRect.left, editorRect.top, editorRect.right,
                    editorRect.bottom);
        child->AddAttr("wndrect", rect);
    }
}

CString TScript::GetTitle(int form, Layout* layout) const
{
    CString title = CScriptBase::GetTitle(form, layout);
    if (!title.IsEmpty())
        return title;
    // The question marks stay when no layout is given, no engine is set or the engine car is not
    // found, as in "script 4 on train ? (engine ?)".
    CString trainName = "?";
    CString engineLabel = "?";
    if (layout && m_engine > 0)
        if (Car* car = layout->GetTrains().FindCarById(m_engine)) {
            engineLabel = car->GetLabel(true);
            if (const Train* train = car->GetTrain())
                trainName = train->GetDisplayName();
        }
    // One kind is picked when several flags are set: master before command box before notes.
    const bool master = (flags & SCRF_MASTER) != 0;
    const bool box = !master && (flags & SCRF_COMMAND_BOX) != 0;
    const bool notes = !master && !box && (flags & SCRF_NOTES) != 0;
    switch (form) {
    case 0:
        return box || notes ? CString() : trainName;
    case 1:
        title.Format("%d", number);
        return title;
    case 3:
        if (master)
            return "master script";
        if (box)
            return "commands";
        if (notes)
            return "notes";
        title.Format("script %d on train %s (engine %s)", number, trainName.c_str(),
                     engineLabel.c_str());
        return title;
    case 6:
        if (master) {
            title.Format("master script (id %d)", number);
            return title;
        }
        if (box)
            return "interactive command box";
        if (notes)
            return "script notes";
        title.Format("train script %d on engine %s", number, engineLabel.c_str());
        return title;
    default:
        return title;
    }
}

bool TScript::Compile()
{
    // Without this, a one-off script started again would still count as ended, and the manager
    // could purge it once it stops.
    m_ended = false;
    return CScript::Compile();
}

bool TScript::NextStatement()
{
    if (CScript::NextStatement())
        return true;
    // A false from the base with statements left is not an end, so the script is not marked.
    if (current < static_cast<int>(statements.size()))
        return false;
    m_ended = true;
    if (m_owner) {
        m_owner->MarkChanged();
        // The script itself stays until the manager's stepping is done:
        // it is the one being stepped now.
        if (IsOneShot())
            m_owner->PopTrainLink(number);
    }
    return false;
}
