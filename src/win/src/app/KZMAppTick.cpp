// The tick: every open layout steps its trains, acts on what the step
// reports, steps its scripts, throws a random switch when that is on, and
// about every 100 ms of its own updates the clock and writes a due backup.
#include <algorithm>
#include <cmath>

#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/listbase.h>
#include <wx/tglbtn.h>
#include <wx/treebase.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "MessageBox.h"
#include "Services.h"
#include "app/ChuffSoundList.h"
#include "app/FrameMessages.h"
#include "app/IdlePace.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/DocServices.h"
#include "doc/DocWalk.h"
#include "doc/Heartbeat.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "panels/PanelMath.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutLinks.h"
#include "track/LayoutUnits.h"
#include "track/Tracks.h"
#include "trains/RandomSwitcher.h"
#include "trains/Train.h"
#include "trains/TrainStep.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/tools/Tool.h"

namespace {

void PostToFrame(CMainFrame* frame, int id, int argument = 0)
{
    if (!frame)
        return;
    auto* event = new wxCommandEvent(wxEVT_MENU, id);
    event->SetInt(argument);
    wxQueueEvent(frame, event);
}

// Thaws the panels at the end of a scope.
class PanelFreeze {
public:
    PanelFreeze() { GetTickServices().FreezePanels(true); }
    ~PanelFreeze() { GetTickServices().FreezePanels(false); }
    PanelFreeze(const PanelFreeze&) = delete;
    PanelFreeze& operator=(const PanelFreeze&) = delete;
};

// While only timers fire, the windows' idle pass runs this often.
constexpr uint64_t kTimerIdlePaceMs = 250;

bool IsUserInput(const wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MOTION)
        return static_cast<const wxMouseEvent&>(event).ButtonIsDown(wxMOUSE_BTN_ANY);
    static const wxEventType kinds[] = {
        wxEVT_LEFT_DOWN,  wxEVT_LEFT_UP,   wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,   wxEVT_RIGHT_UP,
        wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MOUSEWHEEL, wxEVT_KEY_DOWN,     wxEVT_KEY_UP,
        wxEVT_MENU,       wxEVT_BUTTON,    wxEVT_TOGGLEBUTTON, wxEVT_CHECKBOX,    wxEVT_SLIDER,
        wxEVT_CHOICE,     wxEVT_COMBOBOX,  wxEVT_LISTBOX,     wxEVT_TREE_SEL_CHANGED,
        wxEVT_LIST_ITEM_SELECTED};
    return std::find(std::begin(kinds), std::end(kinds), type) != std::end(kinds);
}

} // namespace

int CKZMApp::FilterEvent(wxEvent& event)
{
    // Set after a quiet timer's handler, for the wake that follows at once.
    m_idleWakeQuiet = false;
    if (m_frame && IsUserInput(event))
        m_frame->OnUserInput();
    // The user's input counts even when a message box of the tick takes it.
    if (event.GetEventType() == wxEVT_TIMER)
        m_timerSinceIdle = true;
    else if ((IsUserInput(event) && !IsProgramCommand(event)) || !LeavesIdleAlone(event))
        m_activitySinceIdle = true;
    return wxApp::FilterEvent(event);
}

bool CKZMApp::ProcessIdle()
{
    const uint64_t now = GetTickCount64();
    // Only timers since the last whole pass: only the program's own part
    // runs (what was closed goes, the log is written out); the windows are
    // walked, the menus and tool bars asked, a few times a second.
    if (m_timerSinceIdle && !m_activitySinceIdle && now - m_windowIdleAt < kTimerIdlePaceMs)
        return wxAppConsoleBase::ProcessIdle();
    m_timerSinceIdle = false;
    m_activitySinceIdle = false;
    m_windowIdleAt = now;
    return wxApp::ProcessIdle();
}

void CKZMApp::WakeUpIdle()
{
    // Only the wake the toolkit gives right after the quiet timer's event,
    // on this thread; what the timer's handler queued woke the pass itself.
    if (m_idleWakeQuiet && wxThread::IsMain()) {
        m_idleWakeQuiet = false;
        if (!m_activitySinceIdle && GetTickCount64() - m_windowIdleAt < kTimerIdlePaceMs)
            return;
    }
    wxApp::WakeUpIdle();
}

bool TrainHasSingleCar(const Layout& layout, int trainNumber)
{
    const Train* train = layout.GetTrains().FindTrain(trainNumber);
    return train && train->GetCarCount() == 1;
}

void CKZMApp::OnTick()
{
    SteppedDoc = nullptr;
    DocWalk docs(m_docManager);
    TickDocuments(docs, GetActiveDoc(false));
}

bool CKZMApp::TickHasWork()
{
    if (GetSettings().GetBool(SettingNo::RandomSwitch) || theChuffSoundList.IsPlaying())
        return true;
    const Tool& tool = GetCurrentTool();
    if (tool.IsDragging() || tool.IsHoldingCar())
        return true;
    TickServices& services = GetTickServices();
    DocWalk docs(m_docManager);
    while (CKZMDoc* doc = docs.Next()) {
        Layout& layout = doc->GetLayout();
        const TScriptMgr& scripts = layout.GetScripts();
        if (scripts.AnyScriptRunning() || scripts.IsDrivePending())
            return true;
        if (layout.GetClock().IsRunning() && services.IsClockBarVisible())
            return true;
        Trains& trains = layout.GetTrains();
        if (trains.IsRedrawRequested())
            return true;
        for (int i = 0; i < trains.GetCount(); ++i) {
            const Train* train = trains.GetTrainAt(i);
            if (!train)
                continue;
            // What the train step would move; a stopped train's sound fades first.
            const Mover& mover = train->GetMover();
            const bool canMove = train->HasEngine() || (train->flags & TRNF_LINK_TRAIN);
            if ((canMove && (mover.GetCurrentSpeed() != 0 || mover.GetTargetSpeed() != 0)) ||
                train->IsRecentlyStopped())
                return true;
        }
    }
    return false;
}

bool CKZMApp::IsTicking() const
{
    return IsTickRunning() || SteppedDoc != nullptr;
}

void CKZMApp::RunOutsideTick(std::function<void()> action)
{
    if (!action)
        return;
    if (IsTicking())
        m_heldByTick.push_back(std::move(action));
    else
        action();
}

void CKZMApp::PostActionsHeldByTick()
{
    std::vector<std::function<void()>> held;
    held.swap(m_heldByTick);
    // Asked again when they come: a message box of a later tick dispatches
    // queued calls, and they wait for that tick in turn.
    for (std::function<void()>& action : held)
        CallAfter([this, action = std::move(action)] { RunOutsideTick(action); });
}

void CKZMApp::TickDocuments(DocWalk& docs, CKZMDoc* active)
{
    // What the tick held back runs after it, even when a step throws.
    struct AfterTick {
        CKZMApp& app;
        ~AfterTick()
        {
            app.SteppedDoc = nullptr;
            app.PostActionsHeldByTick();
        }
    } after{*this};
    CountTick();
    // A resting heartbeat comes seldom enough to do the paced work each time.
    const int paceLimit = IsHeartbeatResting() ? 0 : GetTickPaceLimit();
    while (CKZMDoc* doc = docs.Next())
        StepDocument(*doc, doc == active, paceLimit);
}

void CKZMApp::StepDocument(CKZMDoc& doc, bool active, int paceLimit)
{
    SteppedDoc = &doc;
    // Anything the tick calls out to may close the document.
    const wxWeakRef<CKZMDoc> alive(&doc);
    TickServices& services = GetTickServices();
    Settings& settings = GetSettings();
    Layout& layout = doc.GetLayout();
    Trains& trains = layout.GetTrains();

    if (trains.GetCount() > 0) {
        services.StartPendingDrive(doc);
        if (!alive)
            return;
        TrainStepEvent event = TrainStepEvent::None;
        int trainNumber = 0;
        const bool moved = trains.Step(event, services.GetStatementExecutor(), trainNumber);
        if (!alive)
            return;
        if (services.TakeScriptEndedNote(doc))
            PostToFrame(m_frame, ID_RECORDER_CHANGED);
        if (moved) {
            // The clock starts on the first train move, as the clock's hint
            // tells; once started or stopped by the user it is theirs.
            if (RRClock& clock = layout.GetClock(); !clock.IsRunning() && !clock.HasBeenStarted())
                clock.Start();
            // Only what the trains crossed is drawn again.
            for (wxView* v : doc.GetViewsVector()) {
                auto* view = dynamic_cast<CKZMView*>(v);
                if (!view)
                    continue;
                doc.Modify(true);
                view->InvalidateMovedTrains();
                Train* selected = trains.GetSelectedTrain();
                if (selected && selected->GetSpeed() > 0)
                    view->KeepTrainInView(
                        *selected, !GetSettings().GetBool(SettingNo::FollowSelectedCar), 0);
            }
            switch (static_cast<int>(event)) {
            case 1:
                services.UpdatePanel();
                break;
            case 2:
                services.RefreshPanels();
                break;
            case 3:
                PlayTrainStepSound(event);
                services.RefreshPanels();
                break;
            case 4:
                services.InvalidateTrainTree();
                services.SetCurrentTrain(trains.GetSelectedTrain());
                PlayTrainStepSound(event);
                break;
            case 6:
            case 7:
                if (Train* selected = trains.GetSelectedTrain())
                    services.ReportStationEvents(doc, *selected);
                break;
            case 8:
                services.UpdateButtons();
                break;
            case 9:
                HandOverLinkedTrain(layout, trainNumber);
                if (alive && TrainHasSingleCar(layout, trainNumber))
                    RefreshLinkedTrain(layout, trainNumber);
                break;
            case 10:
                RefreshLinkedTrain(layout, trainNumber);
                break;
            default:
                break;
            }
            if (!alive)
                return;
        }
    }

    services.StepScripts(doc, trains.GetSelectedTrain());
    if (!alive)
        return;
    if (active)
        UpdateChuffSound(trains.GetSelectedTrain());

    DocTickState& state = doc.GetTickState();
    if (settings.GetBool(SettingNo::RandomSwitch)) {
        // Each layout has its own thrower, which goes with its document.
        if (!state.randomSwitcher)
            state.randomSwitcher = std::make_unique<RandomSwitcher>(&layout);
        const int number = state.randomSwitcher->PickSwitch();
        if (Jxn* jxn = number != -1 ? layout.GetTracks().FindJxn(number) : nullptr) {
            jxn->ThrowSwitch();
            if (settings.GetBool(SettingNo::OtherSounds))
                GetModelServices().PlayNamedSound("IDR_SWITCH_WAVE");
            LayoutRectHint hint(1, jxn->GetHiliteRect());
            doc.UpdateAllViews(nullptr, &hint);
        }
    }

    // Paced per document, so that every open layout gets its backups.
    if (++state.paceCounter > paceLimit) {
        state.paceCounter = 0;
        if (!GetModelServices().IsOpeningDocument() && layout.GetClock().IsRunning() &&
            services.IsClockBarVisible())
            services.UpdateClockBar(doc);
        doc.AutoSaveIfDue();
    }
}

void CKZMApp::UpdateChuffSound(Train* selected)
{
    ChuffSoundList& chuff = theChuffSoundList;
    auto stop = [&chuff] {
        if (chuff.IsPlaying())
            chuff.StopSoundChannel();
    };
    if (!selected) {
        stop();
        return;
    }
    if (selected->GetDesiredSpeed() == 0 && !selected->IsRecentlyStopped()) {
        stop();
        return;
    }
    const bool wanted = GetSettings().GetBool(SettingNo::LocoSounds) && selected->HasEngine();
    if (!wanted) {
        stop();
        return;
    }
    chuff.Update(selected->GetLocoKind(true), GetDisplaySpeed(selected));
}

void CKZMApp::HandOverLinkedTrain(Layout& layout, int trainNumber)
{
    PanelFreeze freeze;
    LayoutLinks& links = GetLayoutLinks();
    const int index = links.AddLink(&layout, trainNumber, OpenLinkedLayout, false);
    if (index < 0)
        return;
    wxMilliSleep(100);
    links.SetPartnerLayout(index, links.GetPartnerLayout(index));
    PostFrameMessage(FrameMessage::MapRefresh, 2);
}

void CKZMApp::RefreshLinkedTrain(Layout& layout, int trainNumber)
{
    if (Train* train = layout.GetTrains().FindTrain(trainNumber))
        SyncLinkPartner(train);
}

void CKZMApp::OpenModuleFile(const CString& path)
{
    CKZMDoc* active = GetActiveDoc(true);
    CKZMDoc* madeHere = nullptr;
    if (!active || !active->GetLayout().IsEmpty()) {
        QuietNew = true;
        wxDocument* made = m_docManager ? m_docManager->CreateNewDocument() : nullptr;
        QuietNew = false;
        madeHere = dynamic_cast<CKZMDoc*>(made);
        active = madeHere ? madeHere : GetActiveDoc(true);
    }
    if (!active)
        return;
    if (!path.IsEmpty()) {
        CString error;
        std::vector<CString> missing;
        if (!active->GetModules().LoadMdefFile(path, &error, &missing))
            AppMessageBox(error, MB_OK | MB_ICONWARNING);
        else if (!missing.empty())
            AppMessageBox(MissingModulesMessage(missing), MB_OK | MB_ICONWARNING);
    }
    GetDocServices().ShowModuleManager(*active);
    // The layout made for the modules goes again when the manager was left
    // without any (cancelled, or nothing added): it holds nothing of the user's.
    if (madeHere && m_docManager) {
        const std::vector<CKZMDoc*> open = CKZMDoc::GetOpenDocuments();
        if (std::find(open.begin(), open.end(), madeHere) != open.end() &&
            madeHere->GetModules().GetCount() == 0 && madeHere->GetLayout().IsEmpty() &&
            !madeHere->IsModified())
            m_docManager->CloseDocument(madeHere, true);
    }
}
