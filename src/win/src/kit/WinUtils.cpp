/*
 * Wraps toolkit, GTK and process calls in small helpers for menus, keys, event pumping, window
 * mapping and program starts. Whatever handles waiting events goes through WithEventLoop, which
 * supplies a loop when none is active and does nothing without an application object. Pumping runs
 * other handlers inside the call, so callers must expect their state to change meanwhile. Programs
 * are looked up by FindProgram and started from an argument array, while ShellOpen leaves the
 * choice of program to the desktop.
 */
#include "kit/WinUtils.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include <unistd.h>

#include <wx/app.h>
#include <wx/ctrlsub.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/process.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

// GTK's own: whether a window is mapped yet.
#include <gtk/gtk.h>

#include "MessageBox.h"
#include "Services.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringHelpers.h"
#include "kit/WxText.h"

namespace {

// Runs f with an event loop to yield in: the active one, or one made for
// the call when none runs (start-up, tests).
template <class F>
void WithEventLoop(F f)
{
    // Without an application f is not run at all, so callers keep the results they started with.
    if (!wxTheApp)
        return;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // The order of these two matters: the activator is destroyed first and puts the former loop
    // back before the loop made here is deleted.
    std::unique_ptr<wxGUIEventLoop> own;
    std::optional<wxEventLoopActivator> activate;
    if (!loop) {
        own = std::make_unique<wxGUIEventLoop>();
        activate.emplace(own.get());
        loop = own.get();
    }
    f(*loop);
}

// Drops keyboard input until an Escape key-down has gone by.
class EscapeFilter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        // Once Escape is found the filter lets everything through, so later keys reach their
        // windows.
        if (m_found)
            return Event_Skip;
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN) {
            if (static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE)
                m_found = true;
            return Event_Processed;
        }
        // Releases and characters are dropped as well, so that no window gets part of a key press
        // whose key-down was taken.
        if (type == wxEVT_KEY_UP || type == wxEVT_CHAR)
            return Event_Processed;
        return Event_Skip;
    }
    bool m_found = false;
};

bool Within(unsigned first, unsigned last, unsigned lo, unsigned hi)
{
    // The whole range has to lie inside, so one that spans two kinds, a reversed one and 0, 0
    // match none of the kinds.
    return first >= lo && last <= hi && first <= last;
}

bool IsExecutable(const std::filesystem::path& p)
{
    std::error_code ec;
    // Folders usually carry the execute permission too, so the regular file test is what keeps
    // them out.
    return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// The program's path: as given when it names a folder, else found on PATH;
// empty when there is none to run.
std::string FindProgram(const CString& program)
{
    const std::string name = program.str();
    if (name.empty())
        return {};
    // A name with a slash is taken as a path and not looked for on PATH.
    if (name.find('/') != std::string::npos)
        return IsExecutable(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t from = 0;
    // The <= lets an empty last entry count, and empty entries mean the current folder. "/a::/b"
    // (size 6) is read as "/a" from 0, "" from 3 and "/b" from 4; then from is 7 and the loop
    // ends.
    while (from <= dirs.size()) {
        const size_t to = std::min(dirs.find(':', from), dirs.size());
        const std::string dir = dirs.substr(from, to - from);
        const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
        if (IsExecutable(candidate))
            return candidate.string();
        from = to + 1;
    }
    return {};
}

void ReportLaunchFailure(int stringId, const CString& what)
{
    const CString text = LoadResString(stringId, "Failed to launch ") + what;
    AppMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

bool IsWebAddress(const CString& target)
{
    // Judged by the text alone, in any case of letters; "://" counts wherever it stands.
    const wxString t = ToWx(target).Lower();
    return t.Contains("://") || t.StartsWith("www.") || t.StartsWith("mailto:");
}

} // namespace

// --- menus and windows

int FindMenuItemByText(wxMenu* menu, const CString& text, bool exact)
{
    if (!menu)
        return -1;
    const wxString wanted = ToWx(text).Lower();
    const wxMenuItemList& items = menu->GetMenuItems();
    int position = 0;
    for (wxMenuItem* item : items) {
        // An item labelled "&Open\tCtrl+O" is compared in that form and as plain "Open", so
        // callers can search with or without the mnemonic and accelerator.
        const wxString forms[] = {item->GetItemLabel().Lower(), item->GetItemLabelText().Lower()};
        for (const wxString& label : forms)
            if (exact ? label == wanted : label.Contains(wanted))
                return position;
        // Separators count too, so the result is a position for FindItemByPosition.
        ++position;
    }
    return -1;
}

bool IsMenuSeparator(wxMenu* menu, int position)
{
    if (!menu || position < 0 || position >= static_cast<int>(menu->GetMenuItemCount()))
        return false;
    return menu->FindItemByPosition(static_cast<size_t>(position))->IsSeparator();
}

void TidyMenuSeparators(wxMenu* menu)
{
    if (!menu)
        return;
    // Each removal shifts the positions and the count, so the scan starts again after it. With -
    // for a separator, "- A - - B -" becomes "A - - B -", then "A - B -", then "A - B", where a
    // pass finds nothing more.
    for (bool removed = true; removed;) {
        removed = false;
        const int count = static_cast<int>(menu->GetMenuItemCount());
        for (int i = 0; i < count && !removed; ++i)
            if (IsMenuSeparator(menu, i) && (i == 0 || i == count - 1 || IsMenuSeparator(menu, i + 1))) {
                menu->Destroy(menu->FindItemByPosition(static_cast<size_t>(i)));
                removed = true;
            }
    }
}

bool IsEditControl(wxWindow* window)
{
    return dynamic_cast<wxTextCtrl*>(window) != nullptr;
}

int SelectComboItemExact(wxItemContainer* combo, int after, const CString& text)
{
    if (!combo)
        return -1;
    const int count = static_cast<int>(combo->GetCount());
    const wxString wanted = ToWx(text);
    // With 5 entries and after 3 the order is 4, 0, 1, 2, 3, so the entry at `after` is tried
    // last. After 4 gives start 5, which the remainder turns into 0. An empty list never reaches
    // the division.
    const int start = after < 0 || after >= count ? 0 : after + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (start + k) % count;
        if (combo->GetString(static_cast<unsigned>(i)).IsSameAs(wanted, false)) {
            combo->SetSelection(i);
            return i;
        }
    }
    return -1;
}

// --- keys

bool IsCtrlDown()
{
    return wxGetKeyState(WXK_CONTROL);
}

bool EscapePressed()
{
    EscapeFilter filter;
    // The filter lives on this stack frame and the toolkit keeps only its address, so it must be
    // removed before returning. Mouse input is in the same category but passes the filter, so its
    // handlers may run here.
    WithEventLoop([&](wxEventLoopBase& loop) {
        wxEvtHandler::AddFilter(&filter);
        loop.YieldFor(wxEVT_CATEGORY_USER_INPUT);
        wxEvtHandler::RemoveFilter(&filter);
    });
    return filter.m_found;
}

// --- message pumps

void PumpMessages(int kind, bool idle)
{
    switch (static_cast<PumpKind>(kind)) {
    case PumpKind::Paint: PumpMessagesInRange(WinMsg::Paint, WinMsg::Paint, idle); break;
    case PumpKind::Mouse: PumpMessagesInRange(WinMsg::MouseFirst, WinMsg::MouseLast, idle); break;
    case PumpKind::Keyboard: PumpMessagesInRange(WinMsg::KeyFirst, WinMsg::KeyLast, idle); break;
    case PumpKind::SysCommand: PumpMessagesInRange(WinMsg::SysCommand, WinMsg::SysCommand, idle); break;
    default: PumpMessagesInRange(0, 0, idle); break;
    }
}

void PumpMessagesInRange(unsigned first, unsigned last, bool idle)
{
    // The toolkit sorts what waits by kind, not by message number.
    long category = wxEVT_CATEGORY_ALL;
    // Keyboard and mouse share one category, so asking for either handles both. A range that fits
    // no single kind keeps wxEVT_CATEGORY_ALL.
    if (Within(first, last, WinMsg::KeyFirst, WinMsg::KeyLast) ||
        Within(first, last, WinMsg::MouseFirst, WinMsg::MouseLast))
        category = wxEVT_CATEGORY_USER_INPUT;
    else if (Within(first, last, WinMsg::Paint, WinMsg::Paint) ||
             Within(first, last, WinMsg::SysCommand, WinMsg::SysCommand))
        category = wxEVT_CATEGORY_UI;
    WithEventLoop([&](wxEventLoopBase& loop) {
        if (category == wxEVT_CATEGORY_ALL) {
            // Dispatch would block with nothing waiting, so Pending is asked before each one. The
            // limit returns control to the caller even when events keep arriving.
            for (int i = 0; i < kPumpMaxMessages && loop.Pending(); ++i)
                loop.Dispatch();
            // Events queued by the program itself, as by CallAfter, are not among the display's
            // messages and are handled separately.
            wxTheApp->ProcessPendingEvents();
        } else {
            loop.YieldFor(category);
        }
    });
    if (idle && wxTheApp)
        wxTheApp->ProcessIdle();
}

bool IsOnScreen(wxWindow& topLevel)
{
    GtkWidget* widget = topLevel.GetHandle();
    // Visible only says that a show was asked for; mapped says that GTK has carried it out.
    if (!widget || !gtk_widget_get_visible(widget) || !gtk_widget_get_mapped(widget))
        return false;
    GdkWindow* window = gtk_widget_get_window(widget);
    return window && !(gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN);
}

void KeepLayoutThroughFramingSizes(wxWindow& topLevel)
{
    topLevel.SetMinClientSize(wxSize(kSmallestClientWidth, kSmallestClientHeight));
    topLevel.Bind(wxEVT_SIZE, [&topLevel](wxSizeEvent& event) {
        const wxSize client = topLevel.GetClientSize();
        // Without Skip the toolkit's own size handling, which lays out the controls, does not see
        // the event. Both sides must be large enough: 240 x 30 is held back, 240 x 120 goes on.
        if (client.x >= kSmallestClientWidth && client.y >= kSmallestClientHeight)
            event.Skip();
    });
}

bool WaitUntilOnScreen(wxWindow& topLevel, int milliseconds)
{
    // A window nobody has shown would only use up the whole time.
    if (!topLevel.IsShown())
        return false;
    // A negative time counts as 0: no events are handled and the present state is the answer.
    const uint64_t end = GetTickCount64() + static_cast<uint64_t>(std::max(milliseconds, 0));
    while (!IsOnScreen(topLevel) && GetTickCount64() < end) {
        WithEventLoop([](wxEventLoopBase& loop) { loop.YieldFor(wxEVT_CATEGORY_UI); });
        // The short sleep keeps the wait from taking a whole processor. The deadline is checked
        // only between rounds, so the wait can run slightly over.
        if (!IsOnScreen(topLevel))
            wxMilliSleep(5);
    }
    return IsOnScreen(topLevel);
}

// --- registering document types

bool OverrideClassesRootForUser()
{
    return true;
}

void RestoreClassesRoot() {}

// --- starting programs and opening documents

CString CommandLineArgument(const CString& argument)
{
    if (argument.FindOneOf(" ,'\"") < 0)
        return argument;
    // Enclosed even when it begins with a quote of its own.
    CString doubled = argument;
    // Inner quotes are doubled before the outer ones are added, which must stay single: say "hi"
    // becomes "say ""hi""".
    doubled.Replace("\"", "\"\"");
    return "\"" + doubled + "\"";
}

namespace {

// Starts the program with the arguments as they are (no shell reads them):
// the process id when not waiting, else the exit code; -1 when it could not
// be started.
long ExecuteFoundProgram(const CString& program, const std::vector<CString>& arguments, int flags)
{
    const std::string path = FindProgram(program);
    if (path.empty())
        return -1;
    // argv only points into these strings, so the list must be complete before the first pointer
    // is taken; growing it later could move them.
    std::vector<std::string> words{path};
    for (const CString& a : arguments)
        words.push_back(a.str());
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);
    return wxExecute(argv.data(), flags);
}

} // namespace

bool LaunchProgram(const CString& program, const std::vector<CString>& arguments)
{
    // An asynchronous start gives a process id above 0; 0 and the -1 for a program not found both
    // count as failure.
    if (ExecuteFoundProgram(program, arguments, wxEXEC_ASYNC) > 0)
        return true;
    ReportLaunchFailure(40034, program);
    return false;
}

bool RunProgramAndWait(const CString& program, const std::vector<CString>& arguments, int* exitCode)
{
    const long code = ExecuteFoundProgram(program, arguments, wxEXEC_SYNC);
    // Only a failed start is reported. A program that ran and ended with an error code still gives
    // true, and the caller has to look at exitCode, which is left alone on failure.
    if (code == -1) {
        ReportLaunchFailure(40034, program);
        return false;
    }
    if (exitCode)
        *exitCode = static_cast<int>(code);
    return true;
}

namespace {

void ReportNoPictureViewer(const CString& path)
{
    AppMessageBox("No program is set to show pictures, so " + path +
                      " was not opened.\nChoose a picture viewer in your desktop's default applications.",
                  MB_OK | MB_ICONINFORMATION);
}

// Waits for the desktop's opener, which ends with a failure code when it
// found no handler for the file.
class PictureOpener : public wxProcess {
public:
    explicit PictureOpener(const CString& path) : m_path(path) {}
    void OnTerminate(int, int status) override
    {
        // The path is copied because this object is gone by the time the message is shown.
        if (status != 0 && wxTheApp) {
            // Not from inside the toolkit's child watch.
            const CString path = m_path;
            wxTheApp->CallAfter([path] { ReportNoPictureViewer(path); });
        }
        // An overridden OnTerminate has to delete the process object itself, so it must be created
        // with new and not used after a successful start.
        delete this;
    }

private:
    CString m_path;
};

} // namespace

void ShowPictureWithDesktop(const CString& path)
{
    const std::string opener = FindProgram("xdg-open");
    if (opener.empty()) {
        ReportNoPictureViewer(path);
        return;
    }
    // Absolute, so that no name is read as one of the opener's options.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path.str(), ec);
    // If the absolute path cannot be formed, the path is passed as given.
    const std::string file = ec ? path.str() : absolute.string();
    const char* argv[] = {opener.c_str(), file.c_str(), nullptr};
    auto* process = new PictureOpener(path);
    // A process that did not start gets no OnTerminate, so the object is deleted here and the
    // message shown at once.
    if (wxExecute(argv, wxEXEC_ASYNC, process) <= 0) {
        delete process;
        ReportNoPictureViewer(path);
    }
}

bool ShellOpen(const CString& target)
{
    bool opened = false;
    if (IsWebAddress(target)) {
        opened = wxLaunchDefaultBrowser(ToWx(target));
    } else {
        std::error_code ec;
        // A missing file or folder fails here without the desktop being asked. Web addresses take
        // the other branch, as they name nothing on disk.
        opened = std::filesystem::exists(target.str(), ec) && wxLaunchDefaultApplication(ToWx(target));
    }
    if (!opened)
        ReportLaunchFailure(40035, target);
    return opened;
}
