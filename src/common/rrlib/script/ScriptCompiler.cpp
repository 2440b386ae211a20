// The line compiler of CScript: script text into statements.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "foundation/StringHelpers.h"
#include "script/CScript.h"
#include "script/ScrCompiled.h"
#include "script/ScrHelpTable.h"
#include "script/ScriptArgs.h"
#include "script/ScriptErrors.h"
#include "script/ScriptLines.h"
#include "script/SubroutineManager.h"

namespace {

// Needs `at` no greater than the text's length: the subtraction is unsigned and would wrap round.
bool EqualsNoCaseAt(const std::string& s, size_t at, const std::string& word)
{
    if (s.size() - at < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (FoldScrChar(s[at + i]) != FoldScrChar(word[i]))
            return false;
    return true;
}

// The keywords of the command rows, found once: every line tries them in
// row order.
struct CommandKeyword {
    // Points into the shared table, so MatchCommandWord copies the row before it puts a line's
    // arguments into the description.
    const ScrHelpEntry* row;
    std::string word;
    char first; // folded, to pass over most rows at once
};

const std::vector<CommandKeyword>& CommandKeywords()
{
    static const std::vector<CommandKeyword> words = [] {
        std::vector<CommandKeyword> out;
        // The table ends at the row with an empty syntax. Row order is kept because the first
        // matching row wins.
        for (const ScrHelpEntry* r = ScrCommandRows; !r->syntax.IsEmpty(); ++r)
            out.push_back({r, r->GetKeyword().str(), FoldScrChar(r->syntax[0])});
        return out;
    }();
    return words;
}

// "IF(" becomes "IF (" wherever it appears, for the word matcher.
void SpaceAfterKeyword(CString& text, const char* keyword)
{
    const std::string word = keyword;
    std::string& s = text.str();
    for (size_t at = 0; at + word.size() <= s.size(); ++at) {
        if (EqualsNoCaseAt(s, at, word)) {
            // The blank goes in before the "(", the keyword's last character. The step after it,
            // together with the loop's own, passes the widened "IF (" so that the scan goes on
            // behind it.
            s.insert(at + word.size() - 1, 1, ' ');
            at += word.size();
        }
    }
}

bool LineHasBlank(const CString& text)
{
    return text.Find(' ') >= 0 || text.Find('\t') >= 0;
}

bool IsAutoPauseMove(const ScrStatement& s)
{
    if (s.entry.kind != SCR_ENTRY_COMMAND)
        return false;
    const int code = s.entry.cmdId;
    return code == SCR_CMD_FORWARD || code == SCR_CMD_REVERSE || code == SCR_CMD_STOP ||
           code == SCR_CMD_UNCOUPLE;
}

// The whole text when it has no blank; text starting with a blank gives an empty word, which
// SubroutineFileExists refuses.
CString FirstScrWord(const CString& text)
{
    const int blank = text.FindOneOf(" \t");
    return blank < 0 ? text : text.Left(blank);
}

// The line (from 1) of the text on which a line's offset lies: the offset
// is that of the last character of the line break before the line.
int ScriptTextLineAt(const CString& text, int offset)
{
    const std::string& s = text.str();
    // The character at the offset is counted too, since it is the break that ends the line before.
    // In "A\r\nB" line B has offset 2: the '\r' is passed over because '\n' follows, the '\n'
    // counts, and the result is 2. A negative offset is taken as 0.
    const size_t end = std::min(s.size(), static_cast<size_t>(std::max(offset, 0)) + 1);
    int breaks = 0;
    for (size_t i = 0; i < end; ++i)
        if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n')))
            ++breaks;
    return breaks + 1;
}

// Texts filled in when the statement runs are not checked before.
bool FilledInAtRun(const CString& text)
{
    return text.FindOneOf("@$%") >= 0;
}

// A number as SPEED reads it: a sign, digits and at most one point.
bool IsSpeedNumber(const CString& text)
{
    const std::string& s = text.str();
    size_t at = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; at < s.size(); ++at) {
        if (s[at] == '.' && !point)
            point = true;
        else if (std::isdigit(static_cast<unsigned char>(s[at])))
            digit = true;
        else
            return false;
    }
    return digit;
}

CString NoSwitchText(int number)
{
    CString out;
    out.Format("No switch %d on this layout", number);
    return out;
}

CString FaultText(const CScript::CompileFault& fault)
{
    CString out;
    out.Format("Line %d: %s", fault.line, fault.message.c_str());
    return out;
}

} // namespace

// Takes the first row whose keyword stands at the very start of the line and is followed by its
// end or a space. "STOPPED" therefore does not match STOP, and the search goes on to later rows.
// What follows that one space becomes the description, further blanks included.
bool CScript::MatchCommandWord(const CString& line, ScrHelpEntry& entry)
{
    const std::string& s = line.str();
    if (s.empty())
        return false;
    const char first = FoldScrChar(s[0]);
    for (const CommandKeyword& k : CommandKeywords()) {
        // TRAIN lines are menu-command lines.
        if (k.first != first || k.row->cmdId == 0)
            continue;
        if (!EqualsNoCaseAt(s, 0, k.word))
            continue;
        if (s.size() == k.word.size()) {
            entry = *k.row;
            entry.description.Empty();
            return true;
        }
        if (s[k.word.size()] == ' ') {
            entry = *k.row;
            entry.description = CString(s.substr(k.word.size() + 1));
            return true;
        }
    }
    return false;
}

// Puts the pause around a move according to its kind. FORWARD and REVERSE become Stop, Pause, the
// move, Respeed; STOP and UNCOUPLE are followed by the Pause alone. With `runMode` 5 the pause is
// a timer wait of 5 seconds.
void CScript::InsertAutoPause(const ScrStatement& statement)
{
    auto inserted = [&](const char* syntax, int kind, int code, const char* argument) {
        ScrStatement s;
        // Marks the statement as not written by the user, so ListCompileFaults passes over it; the
        // offset and call number still tie it to the move's line.
        s.inserted = 1;
        s.textOffset = statement.textOffset;
        s.callNumber = statement.callNumber;
        s.entry.kind = kind;
        s.entry.cmdId = code;
        s.entry.syntax = syntax;
        s.entry.description = argument;
        s.source.Format("%s %s", syntax, argument);
        return s;
    };
    ScrStatement stop = inserted("Stop", SCR_ENTRY_COMMAND, SCR_CMD_STOP, "");
    ScrStatement pause = inserted("Pause", SCR_ENTRY_SYSTEM_VARIABLE, 0, "");
    pause.startsWait = 1;
    pause.waitKind = SCR_WAIT_TIMER;
    pause.waitSeconds = runMode;
    ScrStatement respeed = inserted("Respeed", SCR_ENTRY_COMMAND, SCR_CMD_SPEED, "-1");

    const int code = statement.entry.cmdId;
    if (code == SCR_CMD_FORWARD || code == SCR_CMD_REVERSE) {
        statements.push_back(std::move(stop));
        statements.push_back(std::move(pause));
        statements.push_back(statement);
        statements.push_back(std::move(respeed));
    } else {
        statements.push_back(statement);
        statements.push_back(std::move(pause));
    }
}

// Turns one line into no, one or several statements. True means the line is dealt with, even when
// nothing was appended; false comes with `errors` filled. The order of the tests matters:
// procedure bodies are skipped before anything in them is read, and commands are tried before
// routine names, so a routine named like a command needs CALL.
bool CScript::CompileLine(const CString& line, CString& errors, int textOffset, int lineIndex,
                          int callNumber)
{
    if (IsBlankScriptText(line))
        return true;
    ScrStatement s;
    s.source = line;
    s.lineIndex = lineIndex;
    s.callNumber = callNumber;
    s.textOffset = textOffset;

    if (inProc) {
        // The procedure's lines were taken out of the text before.
        if (ScrStartsNoCase(line, "endproc"))
            inProc = 0;
        return true;
    }
    if (IsCommentLine(line)) {
        s.entry.kind = SCR_ENTRY_COMMENT;
        s.entry.description = line;
        statements.push_back(std::move(s));
        return true;
    }
    // A blank rules out a label: "Loop:" is one, "Go on:" is read further as a command.
    if (StrEndsWith(line, ":") && !LineHasBlank(line)) {
        s.entry.kind = SCR_ENTRY_LABEL;
        s.isLabel = 1;
        s.entry.description = line.Left(line.GetLength() - 1);
        statements.push_back(std::move(s));
        return true;
    }

    CString w = line;
    bool triggerAppended = false;
    if (HasTriggerPrefix(w)) {
        if (!ParseTrigger(w, s, errors))
            return false;
        w.Trim();
        s.startsWait = 1;
        s.entry.syntax = GetWaitKindName(s.waitKind);
        // Copied, not moved: `s` goes on to hold the command behind the trigger. A line with both
        // gives two statements, the wait first, and the wait fields are cleared from `s` below.
        statements.push_back(s);
        triggerAppended = true;
    }
    // MatchCommandWord wants a space after the keyword, so "IF(" would not be recognized as it
    // stands.
    if (ScrStartsNoCase(w, "IF("))
        SpaceAfterKeyword(w, "IF(");
    else if (ScrStartsNoCase(w, "WHILE("))
        SpaceAfterKeyword(w, "WHILE(");
    if (w.IsEmpty())
        return true;

    bool matched = MatchCommandWord(w, s.entry) || MatchMenuCommand(w, s.entry);
    if (matched) {
        ClearWait(s);
        s.startsWait = 0;
        if (runMode > 0 && IsAutoPauseMove(s)) {
            InsertAutoPause(s);
            return true;
        }
        bool resolved = true;
        // Menu commands are given -1, so that their numbers cannot be taken for those of built-in
        // commands.
        switch (s.entry.kind == SCR_ENTRY_COMMAND ? s.entry.cmdId : -1) {
        case SCR_CMD_PROC:
            inProc = 1;
            return true;
        case SCR_CMD_ENDPROC:
            inProc = 0;
            return true;
        case SCR_CMD_CALL: // one of a "$" function is an ordinary statement
            if (!StrStartsWith(s.entry.description, "$")) {
                // On success the routine's statements stand in place of the CALL, which itself is
                // not stored.
                if (ExpandCall(s.entry.description, s, true))
                    return true;
                if (!callError.IsEmpty()) {
                    errors = callError;
                    return false;
                }
                // `matched` stays true, so a CALL that found no routine ends in the error below
                // even behind a trigger, where unknown words would be dropped.
                resolved = false;
            }
            break;
        case SCR_CMD_AUTOPAUSE:
            // Takes effect from the next line compiled, in expanded routines too, and lasts until
            // another AUTOPAUSE; a value of 0 or less inserts no pauses.
            runMode = StrToInt(s.entry.description);
            break;
        default:
            break;
        }
        if (resolved) {
            statements.push_back(std::move(s));
            return true;
        }
    }

    // After a trigger, words nothing knows are dropped.
    if (!matched && triggerAppended)
        return true;
    // A routine's name works without the word CALL, its arguments behind it. Behind a trigger this
    // point is reached just by a CALL that failed.
    if (SubroutineFileExists(FirstScrWord(w))) {
        if (ExpandCall(w, s, true))
            return true;
        if (!callError.IsEmpty()) {
            errors = callError;
            return false;
        }
    }
    errors = "Unrecognized command: " + line;
    return false;
}

// Compiles the given text, which then replaces the script's own, or the text already held when the
// argument is empty. Stops at the first fault, which is kept in `lastFault`.
bool CScript::CompileText(const CString& scriptText, bool showErrors)
{
    lastFault = CompileFault();
    callCount = 0;
    callDepth = 0;
    callError.Empty();
    if (!scriptText.IsEmpty())
        text = scriptText;
    if (text.IsEmpty())
        return false;
    if (flags & SCRF_NOTES)
        return true;
    // The script's own procedures are known before its first CALL.
    ExtractProcs(text);

    std::vector<CString> lines;
    std::vector<int32_t> offsets;
    SplitScriptLines(text, lines, offsets);
    if (lines.empty())
        return true;

    statements.clear();
    statements.reserve(lines.size() + lines.size() / 4);
    runMode = GetRunMode();
    loopStack = {};
    if (CompileLines(lines, offsets, &lastFault, nullptr)) {
        // Has to wait until all lines are compiled: ExpandCall adds the call number to labels and
        // GOTOs after their line is done, and an argument prepared earlier would hold the name
        // without it.
        for (ScrStatement& s : statements) {
            if (s.entry.kind == SCR_ENTRY_COMMAND)
                s.compiled = ScrCompiledArg::Make(s.entry.cmdId, s.entry.description);
            s.runsInPlace = ScrRunsInPlace(s) ? 1 : 0;
        }
        return true;
    }
    // The user finds the line by its number.
    const CString report = FaultText(lastFault);
    // A callback gets the report whatever `showErrors` says; the flag governs the message box
    // alone.
    if (HasScriptErrorCallback())
        ReportScriptError(report);
    else if (showErrors)
        AppMessageBox(report.c_str());
    return false;
}

// Serves both passes. Without `all` it stops at the first fault; with it, every failing line is
// recorded and the next one tried. Statements are appended, so the caller must have emptied the
// list and set the run mode and loop stack.
bool CScript::CompileLines(const std::vector<CString>& lines, const std::vector<int32_t>& offsets,
                           CompileFault* first, std::vector<CompileFault>* all)
{
    bool ok = true;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const CString& line = lines[static_cast<size_t>(i)];
        const int offset = offsets[static_cast<size_t>(i)];
        CString errors;
        const bool blockComment = IsBlockCommentStart(line);
        const bool compiled = blockComment ? StripBlockComment(lines, i, errors)
                                           : CompileLine(line, errors, offset, i, 0);
        if (compiled)
            continue;
        const CompileFault fault{ScriptTextLineAt(text, offset), offset, errors, true};
        if (ok && first)
            *first = fault;
        ok = false;
        if (all)
            all->push_back(fault);
        // An unclosed comment runs to the end: no line follows it.
        if (!all || blockComment)
            break;
        // A message left over from this line would otherwise be reported for a later call that
        // fails for another reason.
        callError.Empty();
    }
    return ok;
}

// Compiles the current text as a trial and returns its faults sorted by line, those that stop a
// compile together with those found in the arguments. State that the pass changes must be among
// the members kept here, or listing faults would disturb a compiled script.
std::vector<CScript::CompileFault> CScript::ListCompileFaults()
{
    std::vector<CompileFault> faults;
    if (text.IsEmpty() || (flags & SCRF_NOTES))
        return faults;
    std::vector<CString> lines;
    std::vector<int32_t> offsets;
    SplitScriptLines(text, lines, offsets);
    // The script keeps what it has: the pass works on the compiler's state
    // and puts it back.
    std::vector<ScrStatement> keptStatements;
    // The swap leaves `statements` empty for the pass and keeps the compiled ones without copying
    // them.
    keptStatements.swap(statements);
    const int32_t keptRunMode = runMode;
    const std::stack<LoopFrame> keptLoops = loopStack;
    const int32_t keptCalls = callCount;
    const int32_t keptDepth = callDepth;
    const CString keptCallError = callError;
    const uint8_t keptInProc = inProc;

    ExtractProcs(text);
    runMode = GetRunMode();
    loopStack = {};
    callCount = 0;
    callDepth = 0;
    callError.Empty();
    CompileLines(lines, offsets, nullptr, &faults);
    // Lines that compile but name what cannot be: a speed that is no
    // number, a switch the layout does not have.
    for (const ScrStatement& st : statements) {
        // Statements from a call carry the offset of the CALL line and come from the routine's
        // text, so a fault in them would point at the wrong words.
        if (st.inserted || st.callNumber != 0)
            continue;
        CString problem;
        CString argument = st.entry.description;
        argument.Trim();
        if (st.startsWait && (st.waitKind == SCR_WAIT_JXN || st.waitKind == SCR_WAIT_AFTER_JXN) &&
            !FilledInAtRun(st.waitArg) && !KnowsJunction(st.waitValue)) {
            problem = NoSwitchText(st.waitValue);
        } else if (!st.startsWait && st.entry.kind == SCR_ENTRY_COMMAND && !FilledInAtRun(argument)) {
            int first = -1;
            int second = -1;
            // A bare SPEED is let through here. The THROW tests depend on their order: the switch
            // is looked up after the numbers have parsed, as `first` is not set before.
            if (st.entry.cmdId == SCR_CMD_SPEED && !argument.IsEmpty() && !IsSpeedNumber(argument))
                problem = "SPEED needs a number: " + argument;
            else if (st.entry.cmdId == SCR_CMD_THROW && !ParseOneOrTwoNumbers(argument, first, second))
                problem = "THROW requires one or two numeric arguments";
            else if (st.entry.cmdId == SCR_CMD_THROW && !KnowsJunction(first))
                problem = NoSwitchText(first);
        }
        if (!problem.IsEmpty())
            faults.push_back({ScriptTextLineAt(text, st.textOffset), st.textOffset, problem, false});
    }
    std::stable_sort(faults.begin(), faults.end(),
                     [](const CompileFault& a, const CompileFault& b) { return a.line < b.line; });

    // Gives the script its own statements back; those of the trial go away with the local list.
    statements.swap(keptStatements);
    runMode = keptRunMode;
    loopStack = keptLoops;
    callCount = keptCalls;
    callDepth = keptDepth;
    callError = keptCallError;
    inProc = keptInProc;
    return faults;
}
