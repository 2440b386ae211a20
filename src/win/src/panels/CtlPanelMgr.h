// The one manager that keeps every train panel showing the same train: the
// control panel, the Control Bar, the clock bar, the train tree, the
// Switch and map panes, the cab view and the properties sheet. Whatever
// changes the selected train ends in SetCurrentTrain. The manager keeps
// the train by its number and layout, never by pointer, so a train removed
// meanwhile is simply no longer found.
#pragma once

class CKZMDoc;
class Layout;
class Train;

// The control panel in use, as the manager drives it.
class ICtlPanel {
public:
    virtual ~ICtlPanel() = default;
    virtual bool IsPanelVisible() const = 0;
    virtual void SetTrain(Train* train) = 0;
    virtual void RefreshIndicators(bool resync) = 0;
    virtual void InvalidatePanel() = 0;
    virtual void ReapplyTrain() = 0;
};

// The Control Bar, as the manager drives it.
class IPanelBar {
public:
    virtual ~IPanelBar() = default;
    virtual void SetTrain(Train* train) = 0;
    // Part flags: 1 read-out and slider, 2 and 4 enabling, 8 rocker too.
    virtual int Refresh(int flags) = 0;
    virtual void RedrawSlider() = 0;
    virtual void InvalidateStrip() = 0;
};

// The windows around the panels; the defaults have none of them.
class CtlPanelHost {
public:
    virtual ~CtlPanelHost() = default;
    virtual CKZMDoc* GetActiveDoc() { return nullptr; }
    virtual ICtlPanel* GetCtlPanel() { return nullptr; }
    virtual IPanelBar* GetPanelBar() { return nullptr; }
    virtual bool IsOpeningDocument() { return false; }
    // Whether the layout still belongs to an open document.
    virtual bool IsLayoutOpen(const Layout* layout);
    // The panes and the sheet that follow the train (layout null: none).
    virtual void FollowTrainInPanes(Layout* /*layout*/, Train* /*train*/) {}
    virtual void SyncTrainTree() {}
    virtual void InvalidateTrainTree() {}
};

class CtlPanelMgr {
public:
    CtlPanelMgr() = default;
    CtlPanelMgr(const CtlPanelMgr&) = delete;
    CtlPanelMgr& operator=(const CtlPanelMgr&) = delete;

    // The host stays the caller's; null returns to none.
    void SetHost(CtlPanelHost* host) { m_host = host; }

    // Makes the train (or none) the current train of every panel; with
    // immediate a hidden panel's train takes its set speed at once.
    void SetCurrentTrain(Train* train, bool immediate = false);
    // The current train, looked up afresh; null when it has gone.
    Train* GetCurrentTrain() const;
    void Refresh();
    // The layout's document is closing: panels showing its train show none,
    // since their copies of its cars must not outlive what they refer to.
    void LayoutClosing(const Layout& layout);
    void UpdatePanel();
    void UpdateButtons(bool resync);
    void RefreshPanels();
    void InvalidatePanels();
    void OnGo();
    void SetYardMode(bool on);
    void Freeze(bool on);
    bool IsFrozen() const { return m_freezeCount > 0; }
    int GetFreezeCount() const { return m_freezeCount; }
    void InvalidateTrainTree();
    // The active document as the host sees it; null when none.
    CKZMDoc* GetActiveDoc() const;
    // The selected train of the active document: what the bar's buttons act on.
    Train* GetSelectedTrain() const;

private:
    CtlPanelHost& Host() const;

    CtlPanelHost* m_host = nullptr;
    int m_freezeCount = 0;
    Layout* m_layout = nullptr;
    int m_trainNumber = 0;
};

// The train of that number in the layout while the layout belongs to an
// open document; null otherwise (a removed train, a closed layout).
Train* FindOpenTrain(const Layout* layout, int number);

// The application's manager.
CtlPanelMgr& GetCtlPanelMgr();

// Freezes the panels for the length of a scope; the last thaw shows the
// active document's selected train.
class CtlFreezer {
public:
    CtlFreezer() { GetCtlPanelMgr().Freeze(true); }
    virtual ~CtlFreezer() { GetCtlPanelMgr().Freeze(false); }
    CtlFreezer(const CtlFreezer&) = delete;
    CtlFreezer& operator=(const CtlFreezer&) = delete;
};
