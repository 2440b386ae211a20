// The About box's animation: a train of one car of each of ten built-in
// kinds, taken from a randomly chosen car collection, rolls from left to
// right across the control, one pixel every 24 ms; when it has passed, the
// next train, from another collection, starts before the left edge. A
// double click starts a new train at once.
#pragma once

#include <memory>
#include <set>

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "Geometry.h"

class DrawSurface;

class CRollingTrainCtl : public wxPanel {
public:
    inline static constexpr int kTimerId = 3;
    inline static constexpr int kStepMs = 24;

    CRollingTrainCtl();
    ~CRollingTrainCtl() override;

    // Measures the control, places the train's head at the left edge with a
    // train of that height, and picks a collection.
    void Start(bool startTimer, bool showRail, int size);
    void StopTimer();
    // One step of the animation (what the timer runs).
    void Step();

    const CRect& GetTrainRect() const { return m_trainRect; }
    bool HasPassed() const { return m_passed; }
    bool IsRailShown() const { return m_showRail; }
    bool IsTimerRunning() const { return m_timer.IsRunning(); }

private:
    void OnTimer(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void DrawTrain(DrawSurface& surface, int headX);
    void DrawCar(DrawSurface& surface, int kind, int& x, int y, int limit);

    std::unique_ptr<wxBitmap> m_background; // what the control showed at first
    CRect m_trainRect;                      // its right edge is the train's head
    CRect m_client;
    int m_width = 0;
    int m_height = 0;
    bool m_showRail = true;
    int m_carSize = 32;
    bool m_passed = false;
    wxTimer m_timer;

    wxDECLARE_DYNAMIC_CLASS(CRollingTrainCtl);
};

// The collections (indices into the list of collection names) shown lately;
// kept for the whole run, emptied once it holds more than 80 percent.
std::set<int>& RecentCollectionSet();
// Makes a randomly chosen collection, preferably one not shown lately, the
// current car collection; nothing when there is none.
void PickRollingTrainCollection();
