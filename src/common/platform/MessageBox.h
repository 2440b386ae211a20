// One message-box service for the whole program. The UI registers the real
// dialog at start-up; tests install answers, so nothing waits for a person.
#pragma once

#include <deque>
#include <vector>

#include "CString.h"

enum : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00,
};

enum { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    CString text;
    CString caption;
    unsigned type = MB_OK;
    CString checkText; // a "Don't ask again" style check box when not empty
};

struct MessageBoxAnswer {
    int button = IDOK;
    bool checked = false;
};

class IMessageBoxService {
public:
    virtual ~IMessageBoxService() = default;
    virtual MessageBoxAnswer Show(const MessageBoxRequest& request) = 0;
};

// The registered service, or null when none is (then the default button answers).
void SetMessageBoxService(IMessageBoxService* service);
IMessageBoxService* GetMessageBoxService();

// The button a box of this type answers when nobody is there to click.
int DefaultButton(unsigned type);

MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request);
int AfxMessageBox(const char* text, unsigned type = MB_OK, const char* caption = nullptr);

// Installs itself for its lifetime and answers from a queue; records every box.
// With the queue empty it answers the default button.
class ScriptedMessageBoxes : public IMessageBoxService {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    void Answer(int button, bool checked = false) { m_answers.push_back({button, checked}); }
    MessageBoxAnswer Show(const MessageBoxRequest& request) override;

    const std::vector<MessageBoxRequest>& Shown() const { return m_shown; }
    CString LastText() const { return m_shown.empty() ? CString() : m_shown.back().text; }
    void Clear() { m_shown.clear(); m_answers.clear(); }

private:
    IMessageBoxService* m_previous;
    std::deque<MessageBoxAnswer> m_answers;
    std::vector<MessageBoxRequest> m_shown;
};
