/*
 * Keeps the control panel and the bar showing one current train, held as a layout pointer and a
 * number and looked up again whenever it is needed. SetCurrentTrain stores that pair and then
 * passes the train to the panel, the panes and the bar; Refresh and the last thaw in Freeze go
 * through it, while LayoutClosing clears the pair and tells the panel and bar itself. The host
 * supplies the windows and may have none, so each is tested before use. While the freeze count is
 * above zero, SetCurrentTrain does nothing.
 */
#include "panels/CtlPanelMgr.h"

#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "foundation/Settings.h"
#include "track/Layout.h"
#include "trains/Train.h"
#include "trains/Trains.h"

bool CtlPanelHost::IsLayoutOpen(const Layout* layout)
{
    return FindDocOfLayout(layout) != nullptr;
}

Train* FindOpenTrain(const Layout* layout, int number)
{
    if (!layout || number == 0)
        return nullptr;
    // The layout is reached only through the document found for it, so a pointer kept past the
    // closing of its document is not followed here.
    CKZMDoc* doc = FindDocOfLayout(layout);
    return doc ? doc->GetLayout().GetTrains().FindTrain(number) : nullptr;
}

CtlPanelHost& CtlPanelMgr::Host() const
{
    // With no host set, callers get a shared one whose defaults return no windows, so they need
    // not test for the host itself.
    static CtlPanelHost none;
    return m_host ? *m_host : none;
}

Train* CtlPanelMgr::GetCurrentTrain() const
{
    if (!m_layout || m_trainNumber == 0)
        return nullptr;
    // The layout may have closed with its document.
    return Host().IsLayoutOpen(m_layout) ? m_layout->GetTrains().FindTrain(m_trainNumber) : nullptr;
}

void CtlPanelMgr::SetCurrentTrain(Train* train, bool immediate)
{
    // A request made while frozen is dropped, not queued; the last thaw takes the document's
    // selected train instead.
    if (m_freezeCount > 0)
        return;
    CtlPanelHost& host = Host();
    CKZMDoc* doc = host.GetActiveDoc();
    Layout* layout = train && train->GetOwner() ? train->GetOwner()->GetLayout() : nullptr;
    m_layout = train ? layout : nullptr;
    m_trainNumber = train ? train->id : 0;
    if (layout)
        SetCurrentLayout(layout);
    else if (doc)
        SetCurrentLayout(&doc->GetLayout());

    ICtlPanel* panel = host.GetCtlPanel();
    // A hidden panel is still told when the train becomes none. For a real train it is passed
    // over, and the speed it would have handled is set below.
    if (panel && (panel->IsPanelVisible() || !train)) {
        panel->SetTrain(train);
    } else if (train) {
        if (immediate) {
            train->GetMover().SetTargetSpeed(train->GetDesiredSpeed());
            train->SetSpeed(train->GetDesiredSpeed());
        } else {
            train->ApplySpeed();
        }
    }
    if (host.IsOpeningDocument())
        return;
    host.FollowTrainInPanes(layout, train);
    if (IPanelBar* bar = host.GetPanelBar()) {
        bar->SetTrain(train);
        bar->Refresh(4);
    }
    UpdateButtons(true);
}

void CtlPanelMgr::LayoutClosing(const Layout& layout)
{
    if (m_layout != &layout)
        return;
    // Cleared before the panels are told, so a lookup made while they update already finds no
    // train.
    m_layout = nullptr;
    m_trainNumber = 0;
    CtlPanelHost& host = Host();
    if (ICtlPanel* panel = host.GetCtlPanel())
        panel->SetTrain(nullptr);
    if (IPanelBar* bar = host.GetPanelBar()) {
        bar->SetTrain(nullptr);
        bar->Refresh(4);
    }
}

void CtlPanelMgr::Refresh()
{
    SetCurrentTrain(GetCurrentTrain(), false);
}

void CtlPanelMgr::UpdatePanel()
{
    CtlPanelHost& host = Host();
    if (ICtlPanel* panel = host.GetCtlPanel())
        panel->SetTrain(GetCurrentTrain());
    if (IPanelBar* bar = host.GetPanelBar())
        bar->Refresh(8);
}

void CtlPanelMgr::UpdateButtons(bool resync)
{
    CtlPanelHost& host = Host();
    if (ICtlPanel* panel = host.GetCtlPanel())
        panel->RefreshIndicators(resync);
    if (IPanelBar* bar = host.GetPanelBar())
        bar->Refresh(1);
}

void CtlPanelMgr::RefreshPanels()
{
    CtlPanelHost& host = Host();
    host.SyncTrainTree();
    if (IPanelBar* bar = host.GetPanelBar())
        bar->Refresh(2);
    InvalidatePanels();
}

void CtlPanelMgr::InvalidatePanels()
{
    CtlPanelHost& host = Host();
    if (ICtlPanel* panel = host.GetCtlPanel())
        panel->InvalidatePanel();
    if (IPanelBar* bar = host.GetPanelBar())
        bar->InvalidateStrip();
}

void CtlPanelMgr::OnGo()
{
    if (ICtlPanel* panel = Host().GetCtlPanel())
        panel->ReapplyTrain();
}

void CtlPanelMgr::SetYardMode(bool on)
{
    // Stored first, so whatever reads the setting during the redraws below sees the new value.
    GetSettings()[SettingNo::AllowYardMode].value = on ? "1" : "0";
    CtlPanelHost& host = Host();
    if (ICtlPanel* panel = host.GetCtlPanel())
        panel->InvalidatePanel();
    if (IPanelBar* bar = host.GetPanelBar())
        bar->RedrawSlider();
    Refresh();
}

void CtlPanelMgr::Freeze(bool on)
{
    if (on) {
        // Freezes nest: after two freezes and one thaw the count is 1 and the panels are still
        // frozen.
        ++m_freezeCount;
        return;
    }
    // A thaw without a freeze is ignored, which keeps the count from going below zero.
    if (m_freezeCount == 0)
        return;
    if (--m_freezeCount > 0)
        return;
    CKZMDoc* doc = Host().GetActiveDoc();
    if (!doc)
        return;
    Trains& trains = doc->GetLayout().GetTrains();
    const int selected = trains.GetSelectedIndex();
    if (selected >= 0 && selected < trains.GetCount())
        SetCurrentTrain(trains.GetTrainAt(selected), false);
}

void CtlPanelMgr::InvalidateTrainTree()
{
    Host().InvalidateTrainTree();
}

CKZMDoc* CtlPanelMgr::GetActiveDoc() const
{
    return Host().GetActiveDoc();
}

Train* CtlPanelMgr::GetSelectedTrain() const
{
    CKZMDoc* doc = GetActiveDoc();
    return doc ? doc->GetSelectedTrain() : nullptr;
}

CtlPanelMgr& GetCtlPanelMgr()
{
    static CtlPanelMgr mgr;
    return mgr;
}
