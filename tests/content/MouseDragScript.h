// Mouse input for window tests, sent through the display as a user's
// would come: a press on a list row carried to a point and let go.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <wx/listctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "ui/ScreenGrab.h"

namespace uitest {

// A screen point on a list row, near its left end (a report row may run
// on past the list's visible width), once the list is laid out.
inline wxPoint OnListRow(wxListCtrl& list, long row)
{
    EXPECT_TRUE(WaitUntilPlaced(list)) << "the list never settled on the screen";
    wxRect rect;
    EXPECT_TRUE(list.GetItemRect(row, rect, wxLIST_RECT_BOUNDS));
    return list.ClientToScreen(wxPoint(rect.x + std::min(40, rect.width / 2), rect.y + rect.height / 2));
}

// Presses at from, moves to to in steps and lets go, one step a timer
// tick. A drag through the desktop runs a loop of its own, in which the
// test's code would not run, and it may start inside a step: each step
// therefore has a timer of its own, armed before the step is taken.
class MouseDragScript {
public:
    MouseDragScript(const wxPoint& from, const wxPoint& to)
    {
        m_steps.push_back({from, Step::Move});
        m_steps.push_back({from, Step::Down});
        constexpr int kMoves = 16;
        for (int i = 1; i <= kMoves; ++i)
            m_steps.push_back({from + (to - from) * i / kMoves, Step::Move});
        m_steps.push_back({to, Step::Move});
        m_steps.push_back({to, Step::Up});
    }
    // Runs the steps and waits until the last has been taken and settled.
    void Run()
    {
        Arm();
        uitest::SettleUntil([this] { return m_taken >= m_steps.size(); });
        uitest::Settle(200);
    }

private:
    struct Step {
        enum Kind { Move, Down, Up };
        wxPoint at;
        Kind kind;
    };
    void Arm()
    {
        if (m_armed >= m_steps.size())
            return;
        const size_t index = m_armed++;
        auto timer = std::make_unique<wxTimer>();
        timer->Bind(wxEVT_TIMER, [this, index](wxTimerEvent&) { Take(index); });
        timer->StartOnce(40);
        m_timers.push_back(std::move(timer));
    }
    void Take(size_t index)
    {
        Arm();
        const Step& step = m_steps[index];
        m_taken = index + 1;
        wxUIActionSimulator sim;
        if (step.kind == Step::Move)
            sim.MouseMove(step.at);
        else if (step.kind == Step::Down)
            sim.MouseDown();
        else
            sim.MouseUp();
    }
    std::vector<Step> m_steps;
    std::vector<std::unique_ptr<wxTimer>> m_timers;
    size_t m_armed = 0;
    size_t m_taken = 0;
};

} // namespace uitest
