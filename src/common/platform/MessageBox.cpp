/*
 * Routes message boxes through one atomic service pointer. AfxMessageBox fills a request and
 * ShowMessageBox hands it to the registered service or, when there is none, prints the text to
 * stderr and answers the default button. ScriptedMessageBoxes registers itself on construction and
 * puts the former service back on destruction, so nested instances must end in reverse order of
 * creation.
 */
#include "MessageBox.h"

#include <atomic>
#include <cstdio>

#include "ProgramName.h"

namespace {
std::atomic<IMessageBoxService*> g_service{nullptr};
}

void SetMessageBoxService(IMessageBoxService* service) { g_service.store(service); }
IMessageBoxService* GetMessageBoxService() { return g_service.load(); }

int DefaultButton(unsigned type)
{
    // Rows follow the box type, columns the default-button bits; a box with fewer than three
    // buttons repeats one in its spare columns. MB_YESNO | MB_DEFBUTTON2 is 0x104, so row 4,
    // column 1: IDNO.
    static const int buttons[6][3] = {
        {IDOK, IDOK, IDOK},           {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},      {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    unsigned kind = type & MB_TYPEMASK;
    if (kind > 5)
        kind = 0;
    unsigned def = (type & MB_DEFMASK) >> 8;
    if (def > 2)
        def = 0;
    return buttons[kind][def];
}

MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request)
{
    if (IMessageBoxService* s = g_service.load())
        return s->Show(request);
    std::fprintf(stderr, "[message] %s\n", request.text.c_str());
    return {DefaultButton(request.type), false};
}

int AfxMessageBox(const char* text, unsigned type, const char* caption)
{
    MessageBoxRequest r;
    r.text = text;
    r.caption = caption ? caption : kProgramName;
    r.type = type;
    return ShowMessageBox(r).button;
}

ScriptedMessageBoxes::ScriptedMessageBoxes() : m_previous(GetMessageBoxService())
{
    SetMessageBoxService(this);
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    SetMessageBoxService(m_previous);
}

MessageBoxAnswer ScriptedMessageBoxes::Show(const MessageBoxRequest& request)
{
    m_shown.push_back(request);
    if (m_answers.empty())
        return {DefaultButton(request.type), false};
    MessageBoxAnswer a = m_answers.front();
    m_answers.pop_front();
    return a;
}
