// Trigger prefixes and wait conditions of CScript, and the number and key
// readers the executor shares. Numbers are read without the C library's
// locale-dependent conversions: a comma locale must not change a script.
#include <cctype>
#include <cstdio>
#include <ctime>
#include <unordered_map>

#include "foundation/StringHelpers.h"
#include "foundation/TextRoutines.h"
#include "foundation/Tokenizer.h"
#include "script/CScript.h"
#include "script/ScriptArgs.h"
#include "script/ScriptLines.h"

namespace {

bool IsScrNumberText(const CString& text)
{
    double value = 0;
    return ParseScriptNumber(text, value);
}

bool HasVariableReference(const CString& text)
{
    return text.Find('@') >= 0 || text.Find('$') >= 0;
}

// The value of the first part carrying the letter, else of the first part
// from `from` on that starts like a number; 0 when none.
int TrackPosPart(const CString parts[3], char letter, int from)
{
    // The letter search covers all three parts before any position counts, so lettered parts may
    // come in any order. The part's letter is folded to upper case, so callers must pass a capital
    // letter.
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(parts[i][0])) == letter)
            return StrToInt(parts[i].Mid(1));
    // Unlettered numbers go by position: ParseTrackPos passes 0, 1 and 2 as from, so 12, 34 and 56
    // become track 12, junction 34 and distance 56.
    for (int i = from; i < 3; ++i) {
        const char c = parts[i][0];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-')
            return StrToInt(parts[i]);
    }
    return 0;
}

// Today's local date at the time of day. mktime looks at the time zone
// files on every call, so the answers of the day are kept: a long script
// names the same few times again and again.
int64_t TodayAt(int32_t secondsOfDay)
{
    static int cachedDay = -1;
    static std::unordered_map<int32_t, int64_t> cached;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_yday never exceeds 365, so a factor of 400 gives each day of each year its own number: 31
    // December 2023 is 123 * 400 + 364 = 49564 and the next day is 124 * 400 + 0 = 49600.
    const int day = local.tm_year * 400 + local.tm_yday;
    if (day != cachedDay) {
        cached.clear();
        cachedDay = day;
    }
    if (const auto it = cached.find(secondsOfDay); it != cached.end())
        return it->second;
    // 45296 splits into 45296 / 3600 = 12 hours, 754 % 60 = 34 minutes and 56 seconds.
    local.tm_hour = secondsOfDay / 3600;
    local.tm_min = secondsOfDay / 60 % 60;
    local.tm_sec = secondsOfDay % 60;
    // The flag copied from now may be wrong for a time on the other side of a clock change today;
    // -1 makes mktime work out daylight saving for the requested time itself.
    local.tm_isdst = -1;
    const int64_t at = static_cast<int64_t>(std::mktime(&local));
    cached.emplace(secondsOfDay, at);
    return at;
}

} // namespace

bool ParseScriptNumber(const CString& text, double& value)
{
    // Most script numbers are whole: the integer reader is tried first.
    int32_t whole = 0;
    if (ParseLongStrict(text, whole)) {
        value = whole;
        return true;
    }
    return ParseDoubleStrict(text, value);
}

// Accepts hours and minutes with optional seconds. Both outputs are written only on success, so
// ParseAtAfter can pass fields of the statement directly and still try other readings of the same
// argument afterwards. For 8:30 the fields are 8, 30 and 0, which gives seconds = 30600.
bool ParseClockTime(const CString& text, int64_t& time, int32_t& seconds)
{
    if (text.IsEmpty())
        return false;
    for (char c : text.str())
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != ':')
            return false;
    // Up to three fields; reading stops at the first empty one. A field
    // past the integer range is no time: it must not wrap into one.
    int32_t fields[3] = {0, 0, 0};
    int n = 0;
    CString rest = text;
    while (n < 3) {
        const int colon = rest.Find(':');
        const CString field = colon < 0 ? rest : rest.Left(colon);
        if (field.IsEmpty())
            break;
        if (!ParseLongStrict(field, fields[n]))
            return false;
        ++n;
        if (colon < 0)
            break;
        rest = rest.Mid(colon + 1);
    }
    // A lone number such as 12 must fail here, because ParseAtAfter goes on to read it as a
    // junction number.
    if (n < 2)
        return false;
    const int32_t h = fields[0], m = fields[1], s = fields[2];
    // Only upper limits need a check: the character test above let nothing but digits and colons
    // through, so no field can be negative. 24:00 is refused.
    if (h > 23 || m > 59 || s > 59)
        return false;
    seconds = h * 3600 + m * 60 + s;
    time = TodayAt(seconds);
    return true;
}

// Reads a parenthesised position of three parts. The outputs stay untouched until all three parts
// have been found, so a failed call leaves the caller's values as they were.
bool ParseTrackPos(const CString& text, int32_t& track, int32_t& jxn, int32_t& dist, int32_t& reversed)
{
    CString inner;
    if (!UnwrapParens(text, inner))
        return false;
    const char* delimiters = " ,+-";
    CString parts[3];
    if (!SplitToken(parts[0], inner, delimiters) || !SplitToken(parts[1], inner, delimiters))
        return false;
    parts[2] = inner;
    parts[2].Trim();
    if (parts[2].IsEmpty())
        return false;
    reversed = 0;
    // The trailing R has to come off before the distance is read: 56R sets reversed to 1 and
    // leaves 56 for TrackPosPart.
    if (StrEndsWith(parts[2], "R", true)) {
        reversed = 1;
        parts[2] = parts[2].Left(parts[2].GetLength() - 1);
    }
    track = TrackPosPart(parts, 'T', 0);
    jxn = TrackPosPart(parts, 'J', 1);
    dist = TrackPosPart(parts, 'D', 2);
    return true;
}

// Allows one leading character that is not a digit and hands it back through prefix: J12 gives 12
// with prefix J. Empty or unreadable text gives -1. The prefix is left alone when the text starts
// with a digit, so a caller that reads it must set it beforehand; it may be null.
int ParseNumber(const CString& text, char* prefix)
{
    if (text.IsEmpty())
        return -1;
    CString rest = text;
    if (!std::isdigit(static_cast<unsigned char>(rest[0]))) {
        if (prefix)
            *prefix = rest[0];
        rest = rest.Mid(1);
    }
    return IsScrNumberText(rest) ? StrToInt(rest) : -1;
}

// Turns a key name into a code, with 0 for text that names no key. Letters give their capital's
// character code, so a and A both give 65.
int ParseKeyCode(const CString& text)
{
    if (text.IsEmpty())
        return 0;
    if (IsScrNumberText(text)) {
        const int n = StrToInt(text);
        // One digit means the key with that digit, so 5 becomes '0' + 5 = 53, while a larger
        // number such as 13 is taken as the code itself.
        return n > 9 ? n : '0' + n;
    }
    if (text.GetLength() == 1 && std::isalpha(static_cast<unsigned char>(text[0])))
        return std::toupper(static_cast<unsigned char>(text[0]));
    // A lone F has already returned as a letter, so only F with something after it gets here. F1
    // gives 112 and F5 gives 116; F0 falls through to 0.
    if (std::toupper(static_cast<unsigned char>(text[0])) == 'F') {
        const CString number = text.Mid(1);
        if (IsScrNumberText(number) && StrToInt(number) > 0)
            return StrToInt(number) + 111;
    }
    return 0;
}

// Success depends on the first number alone. The second stays -1 when it is missing or unreadable,
// and callers have to test for that themselves.
bool ParseOneOrTwoNumbers(const CString& text, int& first, int& second)
{
    first = -1;
    second = -1;
    if (text.IsEmpty())
        return false;
    CString rest = text;
    CString token;
    if (SplitToken(token, rest, " ,"))
        first = ParseNumber(token);
    if (SplitToken(token, rest, " \t\n"))
        second = ParseNumber(token);
    return first != -1;
}

// The blank at the end of each prefix keeps longer words that merely begin with AT or ON from
// being taken for triggers.
bool CScript::HasTriggerPrefix(const CString& text)
{
    return ScrStartsNoCase(text, "AT ") || ScrStartsNoCase(text, "AFTER ") ||
           ScrStartsNoCase(text, "ON ");
}

// On success the trigger is cut off the front of text, leaving the statement to run after the
// wait. Text without a trigger passes through unchanged and also counts as success; on failure
// text is not modified and errors holds the message.
bool CScript::ParseTrigger(CString& text, ScrStatement& wait, CString& errors)
{
    if (ScrStartsNoCase(text, "AT ") || ScrStartsNoCase(text, "AFTER "))
        return ParseAtAfter(text, wait, errors);
    if (ScrStartsNoCase(text, "ON "))
        return ParseOnCondition(text, wait, errors);
    return true;
}

bool CScript::ParseAtAfter(CString& text, ScrStatement& wait, CString& errors)
{
    CString rest = text;
    CString keyword, argument;
    if (!SplitToken(keyword, rest, " ,") || !SplitToken(argument, rest, " ,", nullptr, true)) {
        errors = "AT/AFTER must be followed by junction, location name, time, or track position: " + text;
        return false;
    }
    wait.waitValue = 0;
    wait.waitWord = keyword;
    wait.waitArg = argument;
    const bool at = keyword.CompareNoCase("AT") == 0;

    // Read when the statement starts, once the variables have values.
    if (HasVariableReference(argument) && !running) {
        text = rest;
        return true;
    }
    int number = -1;
    // The forms are tried from strictest to loosest: a time needs a colon, a track position needs
    // parentheses, and ParseNumber takes what is left if it reads as a number. AT or AFTER then
    // picks between the two wait kinds of that form.
    if (ParseClockTime(argument, wait.clockTime, wait.waitSeconds)) {
        wait.waitKind = at ? SCR_WAIT_CLOCK : SCR_WAIT_TIMER;
    } else if (ParseTrackPos(argument, wait.waitValue, wait.posJxn, wait.posDist, wait.posReversed)) {
        wait.waitKind = at ? SCR_WAIT_TRACK_POS : SCR_WAIT_AFTER_TRACK_POS;
    } else if (!argument.IsEmpty() && (number = ParseNumber(argument)) != -1) {
        wait.waitKind = at ? SCR_WAIT_JXN : SCR_WAIT_AFTER_JXN;
        wait.waitValue = number;
    } else {
        if (!argument.IsEmpty())
            errors = "location names are not supported in wait conditions";
        else
            errors = "Invalid junction, location, time, or track pos following AT/AFTER: " + text;
        return false;
    }
    text = rest;
    return true;
}

bool CScript::ParseOnCondition(CString& text, ScrStatement& wait, CString& errors)
{
    const char* blanks = " \t\n";
    CString rest = text;
    CString word, condition;
    if (!SplitToken(word, rest, blanks) || !SplitToken(condition, rest, blanks)) {
        errors = "ON must be followed by STOP, COUPLE, TABLESTOP, KEY, or THROW <n>: " + text;
        return false;
    }
    wait.waitValue = 0;
    wait.waitWord = word;
    wait.waitArg = condition;
    CString argument;
    if (condition.CompareNoCase("STOP") == 0) {
        wait.waitKind = SCR_WAIT_STOP;
    } else if (condition.CompareNoCase("COUPLE") == 0) {
        wait.waitKind = SCR_WAIT_COUPLE;
    } else if (condition.CompareNoCase("TABLESTOP") == 0) {
        wait.waitKind = SCR_WAIT_TABLESTOP;
    } else if (condition.CompareNoCase("NOTECLOSE") == 0) {
        wait.waitKind = SCR_WAIT_NOTECLOSE;
    } else if (condition.CompareNoCase("KEY") == 0) {
        wait.waitKind = SCR_WAIT_KEY;
        // The key is optional: with no argument waitValue keeps the 0 set above, which is also
        // what ParseKeyCode returns for an unknown key.
        if (SplitToken(argument, rest, blanks))
            wait.waitValue = ParseKeyCode(ExpandMessageText(argument));
    } else if (condition.CompareNoCase("THROW") == 0) {
        wait.waitKind = SCR_WAIT_THROW;
        // Starting from -1 lets a missing argument and an unreadable number end in the same error
        // below, since ParseNumber reports failure with -1 too.
        wait.waitValue = -1;
        if (SplitToken(argument, rest, blanks))
            wait.waitValue = ParseNumber(ExpandMessageText(argument));
        if (wait.waitValue == -1) {
            errors = "ON THROW must be followed by junction number";
            return false;
        }
    } else {
        errors = "Invalid argument following ON: " + text;
        return false;
    }
    text = rest;
    return true;
}

void CScript::RearmTrigger(ScrStatement& statement)
{
    // Without a reference the trigger was already parsed in full, so there is nothing to refresh.
    if (!HasVariableReference(statement.source))
        return;
    // The expansion goes into a copy, because ParseTrigger shortens its text. The source keeps its
    // references and can be expanded again with newer values the next time.
    CString line = ExpandMessageText(statement.source);
    CString ignored;
    // A trigger that does not parse keeps what it had and never fires.
    ParseTrigger(line, statement, ignored);
}
