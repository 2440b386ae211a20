// CALL expansion: a call of a procedure or subroutine is compiled into the
// calling script in place of the CALL line, with the call's arguments put
// in for %1, %2 ... and a call number that scopes its LOCALs, its RETURN
// and its labels.
#include <algorithm>
#include <vector>

#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/StringHelpers.h"
#include "foundation/Tokenizer.h"
#include "script/CScript.h"
#include "script/ScrHelpTable.h"
#include "script/ScriptErrors.h"
#include "script/ScriptLines.h"
#include "script/SubroutineManager.h"

namespace {

// A routine calling itself, directly or through others, would expand for
// ever; no real script nests anywhere near this deep.
constexpr int kMaxCallDepth = 32;

// Splits at blanks and tabs and keeps the order, because SubstituteParams finds an argument by its
// place: the first token answers %1, the second %2.
std::vector<CString> SplitCallParams(const CString& argumentText)
{
    std::vector<CString> params;
    Tokenizer tokens(argumentText.str(), " \t", true, true, false, false, false, true);
    CString token;
    while (tokens.NextToken(token))
        params.push_back(token);
    return params;
}

// The two kinds of statement that ExpandCall renames with the call number. A label and the GOTOs
// that aim at it must both be covered, or a jump inside the routine would miss its target.
bool IsCallLabelOrGoto(const ScrStatement& s)
{
    return s.entry.kind == SCR_ENTRY_LABEL ||
           (s.entry.kind == SCR_ENTRY_COMMAND && s.entry.cmdId == SCR_CMD_GOTO);
}

void ShowCallErrors(const CString& errors)
{
    if (HasScriptErrorCallback())
        ReportScriptError(errors);
    else
        AppMessageBox(errors.c_str());
}

} // namespace

// Scans from `position` for a '%' with a digit behind it and returns where the '%' stands, or -1.
// On success `position` is moved past the digits, so passing it back in continues the scan; on -1
// the outputs are left as they were. In "50% %12" the first '%' is passed over and the second
// gives index 12, digits 2.
int FindParamRef(const CString& line, int& position, int& index, int& digits)
{
    const std::string& s = line.str();
    size_t at = static_cast<size_t>(position < 0 ? 0 : position);
    for (;;) {
        at = s.find('%', at);
        if (at == std::string::npos || at + 1 >= s.size())
            return -1;
        if (s[at + 1] < '0' || s[at + 1] > '9') {
            ++at;
            continue;
        }
        size_t end = at + 1;
        int value = 0;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9') {
            // Stops the value growing once it has six digits (999999 at most), so a long run of
            // digits cannot overflow the int; the digits are still consumed and counted.
            if (value < 100000)
                value = value * 10 + (s[end] - '0');
            ++end;
        }
        position = static_cast<int>(end);
        index = value;
        digits = static_cast<int>(end - at - 1);
        return static_cast<int>(at);
    }
}

// Copies the stretches between references and puts an argument in for each reference. A number
// without an argument, %0 included, becomes a pair of quotes: "THROW %1 %2" with the single
// argument 12 gives THROW 12 "". The scan runs over the original line, so a "%1" inside an
// argument is not replaced again. Lines starting with "*" are returned unchanged.
CString SubstituteParams(const CString& line, const std::vector<CString>& params)
{
    if (line.Find('%') < 0 || StrStartsWith(line, "*"))
        return line;
    CString out;
    int position = 0;
    int copied = 0;
    int index = 0;
    int digits = 0;
    for (int at; (at = FindParamRef(line, position, index, digits)) >= 0;) {
        out += line.Mid(copied, at - copied);
        out += index >= 1 && index <= static_cast<int>(params.size()) ? params[static_cast<size_t>(index - 1)]
                                                                        : CString("\"\"");
        copied = position;
    }
    out += line.Mid(copied);
    return out;
}

namespace {

// A routine is named inside the layout's and the Subroutines folders: an
// absolute name or a ".." step would reach any text file on the disk.
bool IsNameInsideFolders(const CString& routineName)
{
    if (routineName.IsEmpty() || IsAbsolutePath(routineName))
        return false;
    CString rest = ToInternalSeparators(routineName);
    for (;;) {
        const int slash = rest.Find('/');
        // Whole path steps are compared: "yard/../x" is refused at its second step, while a name
        // such as "..x" passes.
        if ((slash < 0 ? rest : rest.Left(slash)) == "..")
            return false;
        if (slash < 0)
            return true;
        rest = rest.Mid(slash + 1);
    }
}

} // namespace

// Looks beside the layout first, so a routine there hides one of the same name in the Subroutines
// folder. The result is empty when neither folder has it.
CString CScript::FindCallFile(const CString& routineName) const
{
    if (!IsNameInsideFolders(routineName))
        return CString();
    const CString fileName = routineName + ".txt";
    const CString layoutPath = GetLayoutName();
    if (!layoutPath.IsEmpty()) {
        const CString beside = FindFileInFolder(CFilename(layoutPath).GetFolder(), fileName);
        if (!beside.IsEmpty())
            return beside;
    }
    return FindFileInFolder(SubroutineManager::DefaultFolder(), fileName);
}

bool CScript::SubroutineFileExists(const CString& routineName) const
{
    if (routineName.IsEmpty())
        return false;
    return theSubroutineManager.FindByBaseName(routineName) || !FindCallFile(routineName).IsEmpty();
}

// Compiles the routine's lines onto the end of `statements`. False with `callError` set is a
// failure the callers must pass on; false with it empty means that nothing was found to expand or
// that the routine's own errors were dealt with here, and CompileLine then goes on to its other
// readings of the line.
bool CScript::ExpandCall(const CString& callText, const ScrStatement& statement, bool showErrors)
{
    CString target = callText;
    target.Trim();
    if (StrStartsWith(target, "$") && target.Find('(') >= 0)
        return false;
    const int blank = target.FindOneOf(" \t");
    const CString routine = blank < 0 ? target : target.Left(blank);
    const CString argumentText = blank < 0 ? CString() : target.Mid(blank + 1);
    if (routine.IsEmpty())
        return false;
    // A procedure is looked up by name and needs no file, so its name is exempt from the folder
    // rule.
    if (!IsNameInsideFolders(routine) && !theProcManager.FindByName(routine)) {
        callError = "CALL names a routine outside the layout's and the Subroutines folders: " + routine;
        return false;
    }

    CString body;
    // The order decides which of several routines with one name is used: a procedure, then a
    // subroutine already loaded, then a file, which is added to the manager so that later calls
    // find it there.
    if (CScrProc* proc = theProcManager.FindByName(routine)) {
        body = proc->text;
    } else if (CScrSubroutine* sub = theSubroutineManager.FindByBaseName(routine)) {
        sub->ReloadIfChanged();
        body = sub->text;
    } else {
        const CString path = FindCallFile(routine);
        if (!path.IsEmpty()) {
            theSubroutineManager.Add(path);
            if (CScrSubroutine* added = theSubroutineManager.FindByName(path)) {
                added->ReloadIfChanged();
                body = added->text;
            }
        }
    }
    if (body.IsEmpty())
        return false;
    // The outermost call sees depth 0, so 32 nested calls are expanded and the 33rd is refused.
    if (callDepth >= kMaxCallDepth) {
        callError.Format("CALL nested more than %d deep: %s", kMaxCallDepth, routine.c_str());
        return false;
    }

    ExtractProcs(body);
    std::vector<CString> lines;
    std::vector<int32_t> offsets;
    SplitScriptLines(body, lines, offsets);
    if (lines.empty())
        return false;

    // Room for the expansion, growing geometrically over many calls.
    if (statements.capacity() < statements.size() + lines.size())
        statements.reserve(std::max(statements.capacity() * 2, statements.size() + lines.size()));
    // Taken before the body is compiled, so nested calls get later numbers. Numbers start at 1; 0
    // marks the script's own lines.
    const int callNumber = ++callCount;
    const std::vector<CString> params = SplitCallParams(argumentText);
    // The routine starts outside any procedure, and the caller's state comes back afterwards, so
    // an unclosed PROC in the routine does not make the caller skip its lines.
    const uint8_t outerInProc = inProc;
    inProc = 0;
    ++callDepth;
    CString errors;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const CString line = SubstituteParams(lines[static_cast<size_t>(i)], params);
        bool ok;
        if (IsBlockCommentStart(line)) {
            ok = StripBlockComment(lines, i, errors);
        } else {
            // A line may append nothing, a blank one for example; without this count the previous
            // label would get the number a second time. In call 3 the label "Loop" becomes
            // "Loop3", and so does the target of its GOTO.
            const size_t before = statements.size();
            ok = CompileLine(line, errors, statement.textOffset, i, callNumber);
            // Labels of this expansion, and the GOTOs to them, get its number;
            // those a nested call made keep theirs.
            if (ok && statements.size() > before && IsCallLabelOrGoto(statements.back()) &&
                statements.back().callNumber == callNumber)
                statements.back().entry.description += IntToStr(callNumber);
        }
        if (!ok)
            break;
    }
    --callDepth;
    inProc = outerInProc;
    if (errors.IsEmpty())
        return true;
    // With `callError` set the message travels up through CompileLine to the script's own report,
    // so showing it here would repeat it. Otherwise it is shown now, as the caller's error text
    // names just the calling line.
    if (showErrors && callError.IsEmpty())
        ShowCallErrors(errors);
    return false;
}
