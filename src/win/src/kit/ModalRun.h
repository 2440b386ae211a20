// Every modal dialog of the program runs through RunModal, so that tests
// answer dialogs as they answer message boxes (MessageBox.h): while a
// ScriptedDialogs is installed nothing waits for a person.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <wx/string.h>

class wxDialog;

// Shows the dialog modally and answers the code it ended with.
int RunModal(wxDialog& dialog);

class wxWindow;
// A modeless window opened over a running modal dialog (a picker the
// dialog keeps beside it) takes the mouse and keys too; the toolkit's
// modal grab would otherwise keep them from it.
void TakeInputBesideModal(wxWindow& topLevel);

// Acts on a dialog once it is up and running modally: drives its controls
// (by id or with simulated input) and lets it end.
using DialogResponder = std::function<void(wxDialog&)>;

// Installs itself for its lifetime and answers each modal dialog with the
// next responder; with none queued, a dialog is cancelled as if Escape
// were pressed. A dialog still running some time after its responder
// returned is cancelled too and marked as timed out.
class ScriptedDialogs {
public:
    struct Record {
        wxString title;
        int id = 0;      // the window id; a template's dialog has its template id
        int result = 0;
        bool timedOut = false;
    };

    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void Answer(DialogResponder responder) { m_responders.push_back(std::move(responder)); }
    // The next dialog ends with this code, without its own OK or Cancel handling.
    void AnswerWith(int result);
    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    const std::vector<Record>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); m_responders.clear(); }

    // The innermost installed one, or null.
    static ScriptedDialogs* Active();

private:
    friend int RunModal(wxDialog& dialog);
    ScriptedDialogs* m_previous;
    std::deque<DialogResponder> m_responders;
    std::vector<Record> m_shown;
    int m_timeoutMs = 5000;
};

// Presses Escape in the dialog: its own cancel handling runs.
void PressEscape(wxDialog& dialog);
