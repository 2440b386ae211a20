// What brings the windows' idle pass: the events that can change the
// states it shows (menus, tool bars, the panes' idle work). A timer's or a
// paint's event, and whatever its handler sends on its way, changes none
// of them by the event itself.
#pragma once

class wxEvent;

// A timer, a paint (of the client, the frame or the docking manager), an
// idle or an update-UI event, an event sent from inside the handler of one,
// or a command the program sends to its own window.
bool LeavesIdleAlone(const wxEvent& event);

// A command the program sends or posts to a window of its own (a train
// crossed a switch, its speed changed), not one a menu, a tool bar or a
// control gives: the paced pass shows what it changed.
bool IsProgramCommand(const wxEvent& event);

// Marks the handler of such an event while it runs.
class QuietHandlerScope {
public:
    explicit QuietHandlerScope(const wxEvent& event);
    ~QuietHandlerScope();
    QuietHandlerScope(const QuietHandlerScope&) = delete;
    QuietHandlerScope& operator=(const QuietHandlerScope&) = delete;

private:
    bool m_quiet;
};
