// The variable statements of a script: LET (and SET through it), INPUT,
// LOCAL and RESET.
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextRoutines.h"
#include "foundation/Tokenizer.h"
#include "script/CScript.h"
#include "script/ScrCompiled.h"
#include "script/ScrExpression.h"
#include "script/ScriptErrors.h"

namespace {

// Folders and the web decide what the program reads and where it connects:
// a layout's script may not move them.
bool IsSettingClosedToScripts(const CString& name)
{
    // The test looks for fragments inside the name, so whether a setting is closed depends on how
    // it is named and no list of settings has to be kept here.
    return StrContains(name, "Directory", true) || StrContains(name, "Folder", true) ||
           StrContains(name, "Path", true) || StrContains(name, "Web", true);
}

// One value feeds two settings: 1,Arial turns the labels on and sets the font to Arial. Only the
// first comma splits, so the font text may contain commas itself. Without a comma the font is set
// from empty text.
void SetTrackLabelParams(const CString& value)
{
    Settings& settings = GetSettings();
    CString rest = value;
    CString first;
    const int comma = rest.Find(',');
    if (comma >= 0) {
        first = rest.Left(comma);
        rest = rest.Mid(comma + 1);
    } else {
        first = rest;
        rest.Empty();
    }
    SettingEntry& show = settings[SettingNo::ShowTrackLabels];
    // Anything other than exactly 1 switches the labels off.
    show.value = first == "1" ? "1" : "0";
    show.temporary = true;
    SettingEntry& font = settings[SettingNo::TrackLabelFont];
    rest.Trim();
    font.value = StrUnquote(rest);
    font.temporary = true;
}

} // namespace

bool CScript::ExecLet(const CString& text)
{
    // The first = sign divides the statement, so the expression on the right may contain further
    // ones.
    const int eq = text.Find('=');
    if (eq < 0) {
        ReportScriptError("LET missing = sign: " + text);
        return false;
    }
    CString left = text.Left(eq);
    left.Trim();
    const CString right = text.Mid(eq + 1);
    ScrVariableMgr& vars = GetScriptVariables();
    // Nothing at all after the = sign removes the variable instead of storing an empty value.
    if (right.IsEmpty()) {
        vars.Remove(left);
        return true;
    }
    vars.SetCurrentScript(this);
    const CString value = ScrExpression(vars).Evaluate(right);
    // @ assigns through another variable: if P holds $X, then LET @P=5 sets $X. When P has no
    // value the name stays @P.
    if (!left.IsEmpty() && left[0] == '@') {
        CString target;
        if (vars.GetValue(left.Mid(1), target))
            left = target;
    }
    if (!left.IsEmpty() && left[0] == '$')
        return vars.SetValue(left, value); // the setter's answer: a refused SET reports

    // Settings come before plain variables, so a name that matches a setting changes that setting
    // and creates no variable.
    const int setting = GetSettings().FindByName(left);
    if (setting >= 0)
        return AssignSettingFromScript(setting, value);
    vars.SetValue(left, value);
    return true;
}

// Prefers the compiled form of the statement. A statement with none, or whose compiled argument is
// a condition, is run from its text.
bool CScript::ExecLet(const ScrStatement& statement)
{
    const ScrCompiledArg* compiled = statement.compiled.get();
    if (compiled && !compiled->IsCondition())
        return compiled->ExecLet(*this);
    return ExecLet(statement.entry.description);
}

// The index must be valid, since it is used without a range check; ExecLet passes only what
// FindByName found.
bool AssignSettingFromScript(int setting, const CString& value)
{
    Settings& settings = GetSettings();
    if (IsSettingClosedToScripts(settings[setting].name)) {
        ReportScriptError("Scripts may not change the setting " + settings[setting].name);
        return false;
    }
    // This setting is a pair in one text, so it is spread over the two settings behind it and not
    // stored under its own index.
    if (setting == SettingNo::TrackLabelParams) {
        SetTrackLabelParams(value);
    } else {
        settings[setting].value = value;
        settings[setting].temporary = true;
    }
    return true;
}

// The variable's present value is handed to ask as the starting answer. If ask is empty or returns
// false, the variable keeps its value and the result is false.
bool CScript::ExecInput(const CString& text, const AskFunction& ask)
{
    CString rest = text;
    rest.TrimLeft();
    CString name;
    const int blank = rest.Find(' ');
    if (blank >= 0) {
        name = rest.Left(blank);
        rest = rest.Mid(blank + 1);
        rest.Trim();
        StrUnquote(rest);
    } else {
        name = rest;
        rest.Empty();
    }
    const CString prompt = rest.IsEmpty() ? CString("Enter value:") : rest;
    ScrVariableMgr& vars = GetScriptVariables();
    vars.SetCurrentScript(this);
    CString value;
    vars.GetValue(name, value);
    if (!ask || !ask(prompt, "Script Input", value))
        return false;
    // The callback is outside code and may have made another script current, so this one is set
    // again before the write.
    vars.SetCurrentScript(this);
    vars.SetValue(name, value);
    return true;
}

void CScript::ExecLocal(const CString& text)
{
    locals.SetOwner(this);
    // The call number ties the declaration to the running call. FindLocalVar searches with the
    // same number, so the two must keep using the same source for it.
    locals.Declare(text, PeekCurrentStatement().callNumber);
}

bool CScript::ReloadPreference(const CString& name)
{
    Settings& settings = GetSettings();
    const int setting = settings.FindByName(name);
    if (setting < 0)
        return false;
    // Loading replaces the value a script assigned, and clearing the flag afterwards marks it as
    // no longer temporary.
    settings[setting].Load();
    settings[setting].temporary = false;
    return true;
}

int CScript::FindLocalVar(const CString& name) const
{
    return locals.FindScoped(name, PeekCurrentStatement().callNumber);
}
