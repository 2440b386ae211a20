// Mouse input for window tests, sent through the display as a user's
// would come: a press on a list row carried to a point and let go.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "common/FakePointer.h"
#include "ui/ScreenGrab.h"

namespace uitest {

// A screen point on a list row, near its left end (a report row may run
// on past the list's visible width), once the list is laid out and the
// row stands still on the screen (it may still scroll into view).
inline wxPoint OnListRow(wxListCtrl& list, long row)
{
    EXPECT_TRUE(WaitUntilPlaced(list)) << "the list never settled on the screen";
    const auto screenRect = [&] {
        wxRect rect;
        if (!list.GetItemRect(row, rect, wxLIST_RECT_BOUNDS))
            return wxRect();
        return wxRect(list.ClientToScreen(rect.GetPosition()), rect.GetSize());
    };
    EXPECT_TRUE(WaitUntilSteady(screenRect)) << "row " << row << " never stood still";
    const wxRect rect = screenRect();
    return wxPoint(rect.x + std::min(40, rect.width / 2), rect.y + rect.height / 2);
}

// Presses at from, moves to to in steps and lets go, as a user does, at
// the program's pace: a step that the program must have answered first
// waits until it has.
//  - StartedWhen: the moves beyond the first that leaves the press wait
//    until the program has begun its drag (a drag begun after every move
//    had come would see none of them).
//  - LetGoWhen: the button goes up only once the program is ready where
//    the drag ends (a drop place answers the desktop's drag after a while;
//    let go before, the drag is cancelled). While it waits the pointer
//    moves by a pixel now and then, as a hand does, so that a drag that
//    missed the last move hears of it.
// A drag through the desktop runs a loop of its own, in which the test's
// code would not run: the steps are taken by timer ticks. A step runs no
// events (the toolkit's simulator does), so that no tick can overtake
// another. A condition that never holds within the one bound fails the
// test, and the step is taken anyway so that the drag ends.
class MouseDragScript {
public:
    using Condition = std::function<bool()>;

    MouseDragScript(const wxPoint& from, const wxPoint& to) : m_from(from), m_to(to)
    {
        m_steps.push_back({from, Step::Move});
        m_steps.push_back({from, Step::Down});
        constexpr int kMoves = 16;
        for (int i = 1; i <= kMoves; ++i)
            m_steps.push_back({from + (to - from) * i / kMoves, Step::Move});
        m_steps.push_back({to, Step::Move});
        m_steps.push_back({to, Step::Up});
    }
    MouseDragScript& StartedWhen(Condition started)
    {
        // Clearly beyond any drag threshold.
        constexpr int kAway = 16;
        for (size_t i = 2; i + 1 < m_steps.size(); ++i) {
            const wxPoint d = m_steps[i].at - m_from;
            if (std::abs(d.x) > kAway || std::abs(d.y) > kAway) {
                m_steps[i + 1].waitFor = std::move(started);
                m_steps[i + 1].waitingFor = "the drag to begin";
                break;
            }
        }
        return *this;
    }
    MouseDragScript& LetGoWhen(Condition ready)
    {
        m_steps.back().waitFor = std::move(ready);
        m_steps.back().waitingFor = "the drop place to be ready";
        return *this;
    }
    // Takes the steps; true once the button has been let go with every
    // condition met. The caller then waits for what the drop does.
    bool Run()
    {
        m_start = std::chrono::steady_clock::now();
        Arm();
        const bool taken = uitest::SettleUntil([this] { return m_next >= m_steps.size(); });
        m_stopped = true;
        EXPECT_TRUE(taken) << "the drag's steps were not all taken";
        return taken && m_missed.empty();
    }

private:
    struct Step {
        enum Kind { Move, Down, Up };
        Step(const wxPoint& point, Kind what) : at(point), kind(what) {}
        wxPoint at;
        Kind kind;
        Condition waitFor;
        const char* waitingFor = nullptr;
    };
    static constexpr int kTickMs = 40;
    void Arm()
    {
        if (m_stopped || m_next >= m_steps.size())
            return;
        auto timer = std::make_unique<wxTimer>();
        timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        timer->StartOnce(kTickMs);
        m_timers.push_back(std::move(timer));
    }
    void Tick()
    {
        Arm();
        if (m_next >= m_steps.size())
            return;
        const Step& step = m_steps[m_next];
        if (step.waitFor && !step.waitFor()) {
            if (std::chrono::steady_clock::now() - m_start < std::chrono::milliseconds(kWaitMs)) {
                if (step.kind == Step::Up && ++m_waited % 3 == 0)
                    FakePointerMove(m_to.x + m_waited % 2, m_to.y);
                return;
            }
            ADD_FAILURE() << "waited in vain for " << step.waitingFor;
            m_missed = step.waitingFor;
        }
        ++m_next;
        if (step.kind == Step::Move) {
            FakePointerMove(step.at.x, step.at.y);
        } else if (step.kind == Step::Down) {
            FakeLeftButton(true);
        } else {
            // A question to the display on the program's own line: what the
            // program has sent before (a drop place's answer) is then on its
            // way back ahead of the button's release.
            wxGetMouseState();
            FakeLeftButton(false);
        }
    }
    wxPoint m_from, m_to;
    std::vector<Step> m_steps;
    std::vector<std::unique_ptr<wxTimer>> m_timers;
    std::chrono::steady_clock::time_point m_start;
    size_t m_next = 0;
    int m_waited = 0;
    bool m_stopped = false;
    std::string m_missed;
};

} // namespace uitest
