// The "$" functions that act on the program around the layout: the fast
// clock, message boxes, whole text files, command lines and image export.
#include <filesystem>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MessageBox.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/ShellOps.h"
#include "foundation/StringHelpers.h"
#include "script/CScript.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptErrors.h"
#include "script/SysPropDef.h"
#include "script/SysPropManager.h"
#include "track/Layout.h"
#include "track/RRClock.h"

extern char** environ;

namespace {

// The text as the current script would write it in a message: "\n" breaks
// and its variable and property references filled in.
CString ExpandedForCurrentScript(const CString& text)
{
    ScrVariableMgr& vars = GetScriptVariables();
    if (CScript* script = vars.GetCurrentScript())
        return script->ExpandMessageText(text);
    // No script runs (a command line): the program's variables alone.
    CString out = text;
    out.Replace("\\n", "\n");
    return vars.SubstituteVariables(out);
}

CString ReadWholeScriptFile(const CString& path)
{
    return ReadTextFile(path, true, true);
}

} // namespace

int SysPropServices::ShowScriptMessageBox(const CString& text, unsigned style)
{
    return AppMessageBox(text, style);
}

int ParseClockArgument(const CString& text)
{
    if (text.IsEmpty())
        return -1;
    int32_t whole = 0;
    if (ParseLongStrict(text, whole))
        return whole;
    double real = 0;
    if (ParseDoubleStrict(text, real))
        return static_cast<int>(real);
    if (text.Find(':') < 0)
        return -1;
    int h = 0;
    int m = 0;
    if (std::sscanf(text.c_str(), "%d:%d", &h, &m) != 2)
        return -1;
    CString lead = text;
    lead.TrimLeft();
    const int sign = (StrStartsWith(lead, "-", false) || h < 0) ? -1 : 1;
    return h * 100 + sign * m;
}

CString ClockFunction(const CString& first, const CString& second, Layout* layout)
{
    RRClock scratch;
    RRClock& clock = layout ? layout->GetClock() : scratch;
    if (first.IsEmpty())
        return clock.GetTimeText();
    if (first.CompareNoCase("X") == 0)
        return IntToStr(clock.GetMultiplier());
    if (StrStartsWith(first, "X", true)) {
        int32_t multiplier = 0;
        if (ParseLongStrict(first.Mid(1), multiplier) && multiplier > 0) {
            clock.SetMultiplier(multiplier);
            return IntToStr(multiplier);
        }
    }
    const int a = ParseClockArgument(first);
    const int b = ParseClockArgument(second);
    if (a == -1) {
        ReportScriptError("Invalid RRCLOCK argument: " + first +
                          (second.IsEmpty() ? CString() : "," + second));
        return clock.GetTimeText();
    }
    if (b == -1) {
        clock.SetHhmm(a);
        return clock.GetTimeText();
    }
    return FormatClockTime(HhmmToClockTime(AddHhmm(a, b)));
}

CString MessageBoxFunction(const CString& first, const CString& second)
{
    CString message = first;
    unsigned style = MB_OK | MB_ICONINFORMATION;
    if (first.CompareNoCase("OC") == 0) {
        style = MB_OKCANCEL | MB_ICONINFORMATION;
        message = second;
    } else if (first.CompareNoCase("YN") == 0) {
        style = MB_YESNO | MB_ICONQUESTION;
        message = second;
    }
    message.Replace("\\n", "\n");
    const int button = GetSysPropServices().ShowScriptMessageBox(message, style);
    return button == IDOK || button == IDYES ? "1" : "0";
}

CString ReadWriteFileFunction(Layout* layout, const CString& fileName, const CString& second,
                              const CString& third)
{
    const CString path =
        ResolveScriptFilePath(fileName, layout ? layout->GetFilePath() : CString());
    if (second.IsEmpty()) {
        if (!ScriptPathExists(path)) {
            ReportScriptError("File not found: " + path);
            return CString();
        }
        return ReadWholeScriptFile(path);
    }
    if (path.IsEmpty()) {
        ReportScriptError("Write failed: " + path);
        return "0";
    }
    if (!ScriptFileWriteAllowed(layout, path, "Write", "$WRITE"))
        return "0";
    // Only the new text is expanded: what the file holds already stays as
    // it was written, references and all.
    CString text;
    if (second.CompareNoCase("APPEND") == 0)
        text = ReadWholeScriptFile(path) + "\r\n" + ExpandedForCurrentScript(third);
    else
        text = ExpandedForCurrentScript(second);
    const CString folder = GetPathFolder(path);
    if ((!folder.IsEmpty() && !CreateFolders(folder)) || !WriteTextFile(path, text, true)) {
        ReportScriptError("Write failed: " + path);
        return "0";
    }
    return "1";
}

int RunShellCommand(const CString& command)
{
    // The text goes to the shell whole, as its one command line; nothing of
    // it is quoted into another command.
    const std::string line = command.str();
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char* argv[] = {shell, dashC, const_cast<char*>(line.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program's own input is no terminal: a command that reads sees
    // the end at once rather than waiting for ever.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, shell, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

CString SystemCommandFunction(const CString& command)
{
    const CString line = command.IsEmpty() ? CString(" ") : command;
    if (!GetSysPropServices().AllowSystemCommand(line)) {
        ReportScriptError("$SYSTEM refused: " + line);
        return "-1";
    }
    const int code = RunShellCommand(line);
    if (code < 0)
        ReportScriptError("$SYSTEM failed: " + line);
    return IntToStr(code);
}

CString ExportImageFunction(Layout* layout, const CString& path, const CString& size,
                            const CString& options)
{
    if (!layout)
        return CString();
    // A picture written outside the layout's folder needs leave like any other
    // file a script writes there.
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::absolute(path.str(), ec);
    if (!ScriptFileWriteAllowed(layout, ec ? path : CString(target.lexically_normal().string()),
                                "Export", "$EXPIMAGE"))
        return "Export failed: refused";
    const int step = size.IsEmpty() ? 7 : StrToInt(size);
    const int flags = options.IsEmpty() ? 0 : StrToInt(options);
    bool exported = false;
    CString error;
    if (!GetSysPropServices().ExportLayoutImage(*layout, path, step, flags, exported, error))
        return CString();
    CString result;
    if (exported)
        result.Format("Exported image to %s, size=%s, opts=%s\n", path.c_str(), size.c_str(),
                      options.c_str());
    else
        result.Format("Export failed: %s", error.c_str());
    return result;
}
