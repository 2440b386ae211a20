// Checks every top-level window a test opens for readability (see
// ReadableCheck.h), so that no window escapes the check because its test
// looked at something else. A shown window is looked at when the toolkit
// is idle (it has been laid out), again at most every fifth of a second,
// and once more as it hides: a fault seen both at its last idle look and
// as it goes fails the test that had it open. A fault seen only as it goes
// is the toolkit taking the window down; one seen only early was mended by
// a later layout. A window the test put wholly off the screen, to draw it
// away from the pointer, is not looked at.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/event.h>
#include <wx/time.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "ui/ReadableCheck.h"

namespace uitest {

class ReadableWatch : public wxEventFilter {
public:
    ReadableWatch() { wxEvtHandler::AddFilter(this); }
    ~ReadableWatch() override { wxEvtHandler::RemoveFilter(this); }
    ReadableWatch(const ReadableWatch&) = delete;
    ReadableWatch& operator=(const ReadableWatch&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_IDLE) {
            LookAtShown();
            return Event_Skip;
        }
        if (type != wxEVT_SHOW)
            return Event_Skip;
        // Only the window's own event: a base class's destructor hides it
        // too, when the window is no longer whole.
        auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
        if (!window)
            return Event_Skip;
        if (static_cast<wxShowEvent&>(event).IsShown()) {
            if (Find(*window) == m_windows.end())
                m_windows.push_back({wxWeakRef<wxTopLevelWindow>(window)});
        } else {
            Leave(*window);
        }
        return Event_Skip;
    }

private:
    static constexpr long kLookEveryMs = 200;

    struct Watched {
        wxWeakRef<wxTopLevelWindow> window;
        bool looked = false;
        wxLongLong lookedAt = 0;
        std::vector<std::string> faults;
    };

    std::vector<Watched>::iterator Find(const wxTopLevelWindow& window)
    {
        return std::find_if(m_windows.begin(), m_windows.end(),
                            [&](const Watched& w) { return w.window.get() == &window; });
    }

    static bool OffTheScreen(wxTopLevelWindow& window)
    {
        const wxRect r = window.GetScreenRect();
        for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
            if (wxDisplay(i).GetGeometry().Intersects(r))
                return false;
        return true;
    }

    // Idle time comes to the main window and the application only, not to
    // the windows a test opens: each is looked at from here.
    void LookAtShown()
    {
        std::erase_if(m_windows, [](const Watched& w) { return !w.window; });
        const wxLongLong now = wxGetLocalTimeMillis();
        for (Watched& w : m_windows) {
            if (!w.window->IsShown() || (w.looked && now - w.lookedAt < kLookEveryMs))
                continue;
            w.faults = OffTheScreen(*w.window) ? std::vector<std::string>() : ReadabilityFaults(*w.window);
            w.looked = true;
            w.lookedAt = now;
        }
    }

    void Leave(wxTopLevelWindow& window)
    {
        auto it = Find(window);
        if (it == m_windows.end())
            return;
        const Watched seen = *it;
        m_windows.erase(it);
        if (!seen.looked || seen.faults.empty() || OffTheScreen(window) ||
            !::testing::UnitTest::GetInstance()->current_test_info())
            return;
        std::vector<std::string> both;
        for (const std::string& fault : ReadabilityFaults(window))
            if (std::find(seen.faults.begin(), seen.faults.end(), fault) != seen.faults.end())
                both.push_back(fault);
        if (!both.empty())
            ADD_FAILURE() << "window \"" << window.GetTitle().utf8_string() << "\" was not readable:\n"
                          << JoinFaults(both);
    }

    std::vector<Watched> m_windows;
};

} // namespace uitest
