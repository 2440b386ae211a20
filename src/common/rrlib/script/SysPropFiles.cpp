// "$FILE" and "$TIMER": text files read line by line or whole, variable
// files, file tests, and the program's one script stopwatch.
#include <cstdio>
#include <unistd.h>

#include "foundation/AppStrings.h"
#include "foundation/Filename.h"
#include "foundation/Stopwatch.h"
#include "foundation/StringHelpers.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptErrors.h"
#include "script/SysPropDef.h"
#include "script/SysPropManager.h"
#include "track/Layout.h"

// Writes outside the layout's own folder need the user's leave: a layout
// may come from anyone and name any path.
bool ScriptFileWriteAllowed(const Layout* layout, const CString& path, const char* what,
                            const CString& refusal)
{
    // Without a layout, or with one that has no file path, there is no folder to compare with, so
    // the user is asked for every path.
    const CString layoutPath = layout ? layout->GetFilePath() : CString();
    if (!layoutPath.IsEmpty() && IsPathInsideFolder(path, CFilename(layoutPath).GetFolder()))
        return true;
    if (GetSysPropServices().AllowFileOutsideLayout(path, what))
        return true;
    ReportScriptError(refusal + " refused: " + path);
    return false;
}

bool ScriptPathExists(const CString& path)
{
    // F_OK tests only for existence, so a folder passes, and so does a file that can't be read.
    return !path.IsEmpty() && access(path.c_str(), F_OK) == 0;
}

// The name comes back unchanged when the layout has no path or no absolute path can be made.
CString ResolveScriptFilePath(const CString& name, const CString& layoutPath)
{
    if (layoutPath.IsEmpty())
        return name;
    const std::string resolved = MakeAbsolutePathString(layoutPath.str(), name.str(), false);
    return resolved.empty() ? name : CString(resolved);
}

CString SysPropDef::EvalFile()
{
    // The first argument is read both as a path and as a number: Open, Exists and Delete use the
    // path, while Close, ReadAll and ReadLine use the id that Open gave.
    const CString a0 = ref.GetArg0();
    const CString verb = ref.GetArg1();
    const CString path = ResolveScriptFilePath(a0, layout ? layout->GetFilePath() : CString());
    const int id = StrToInt(a0);
    SysPropManager& table = GetSysPropManager();
    auto is = [&verb](const char* w) { return verb.CompareNoCase(w) == 0; };
    auto begins = [&verb](const char* w) { return StrStartsWith(verb, w, true); };

    if (is("Open"))
        return IntToStr(table.OpenFile(path));
    if (is("Close")) {
        // The answer is "1" even when the id belongs to no open file, since CloseFile ignores ids
        // out of range.
        if (id != 0)
            table.CloseFile(id);
        return "1";
    }
    if (is("Exists"))
        return ScriptPathExists(path) ? "1" : "0";
    // The permission is tested first, so a refusal removes nothing. A refusal and a failed removal
    // both answer "0".
    if (is("Delete"))
        return ScriptFileWriteAllowed(layout, path, "Delete", "$FILE Delete") && std::remove(path.c_str()) == 0
                   ? "1"
                   : "0";
    if (begins("ReadAll"))
        return table.ReadFile(id, true);
    if (begins("ReadVars"))
        return GetScriptVariables().ReadFile(path) ? "1!" : "0";
    if (begins("SaveVars"))
        return ScriptFileWriteAllowed(layout, path, "SaveVars", "$FILE SaveVars") &&
                       GetScriptVariables().WriteFile(path)
                   ? "1!"
                   : "0";
    if (begins("ReadLine"))
        return table.ReadFile(id, false);
    if (begins("GetNameExt"))
        return CFilename(path).GetFileName();
    if (begins("GetDir"))
        return GetPathFolder(path);
    // SysPropAccess recognises this value and turns it into a failed access.
    return AppStrings::SysPropErrorValue;
}

CString SysPropDef::EvalTimer()
{
    return ReadScriptStopwatch(ref.GetArg0());
}
