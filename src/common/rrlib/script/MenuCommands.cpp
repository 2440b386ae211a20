/*
 * Turns a script line into a menu command by comparing its words with cleaned menu texts.
 * AddMenuCommand fills the list, passing each text through CleanMenuText so that marks and
 * shortcuts do not disturb the comparison; FindMenuCommand then splits a line into words and walks
 * the list. CScript::MatchMenuCommand copies the hit into a help entry, and tries the train and
 * car selections when the list has no match. The last two functions translate the words of "$VIEW"
 * and do not touch the list.
 */
#include "script/MenuCommands.h"

#include <cctype>
#include <string>
#include <utility>

#include "foundation/StringHelpers.h"
#include "script/CScript.h"
#include "script/ScrHelpEntry.h"
#include "script/ScrHelpTable.h"
#include "script/ScriptLines.h"

namespace {

constexpr const char* kMenuWordBreaks = " \t\r\n";

// The first word of the text and what follows it, blanks skipped.
CString TakeMenuWord(CString& text)
{
    text.TrimLeft(kMenuWordBreaks);
    const int end = text.FindOneOf(kMenuWordBreaks);
    CString word = end < 0 ? text : text.Left(end);
    text = end < 0 ? CString() : text.Mid(end);
    text.TrimLeft(kMenuWordBreaks);
    return word;
}

// The word need only begin the path text, so "fi" names "File". An empty word is refused because
// it would begin any text.
bool MenuWordNames(const CString& pathText, const CString& word)
{
    return !word.IsEmpty() && StrStartsWith(pathText, word, true);
}

} // namespace

MenuCommandList& GetMenuCommands()
{
    static MenuCommandList list;
    return list;
}

// The order of steps matters: the shortcut is cut first so that marks at the end of the name are
// found there, and blanks go last because removing "..." can expose them. "^ Save &As ...\tF12"
// becomes "^ Save As ...", then "Save As ...", then "Save As ", then "Save As".
CString CleanMenuText(const CString& text)
{
    // One pass for the marks and the shortcut: the look-ups of "$VIEW" clean
    // every item of two menus and eight tool bars.
    const std::string& in = text.str();
    std::string t;
    t.reserve(in.size());
    bool tabSeen = false;
    for (const char c : in) {
        if (c == '&')
            continue;
        // A tab with nothing before it does not end the text, as that would leave an empty name;
        // it is kept here and trimmed as a blank later.
        if (c == '\t' && !tabSeen) {
            tabSeen = true;
            if (!t.empty())
                break;
        }
        t.push_back(c);
    }
    if (t.compare(0, 2, "^ ") == 0)
        t.erase(0, 2);
    if (t.size() >= 2 && (t.compare(t.size() - 2, 2, "^ ") == 0 || t.compare(t.size() - 2, 2, " ^") == 0))
        t.resize(t.size() - 2);
    // The search resumes where the dots were taken out, so six dots in a row vanish in two rounds.
    for (size_t at = t.find("..."); at != std::string::npos; at = t.find("...", at))
        t.erase(at, 3);
    // The cast matters: isspace is undefined for negative values, which a plain char above 127 can
    // have.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t end = t.size();
    while (end > 0 && blank(t[end - 1]))
        --end;
    t.resize(end);
    size_t start = 0;
    while (start < t.size() && blank(t[start]))
        ++start;
    t.erase(0, start);
    return CString(std::move(t));
}

void AddMenuCommand(MenuCommandList& list, const CString& text1, const CString& text2,
                    const CString& text3, const CString& text4, int commandId, uint32_t state)
{
    MenuCommand c;
    c.path[0] = CleanMenuText(text1);
    c.path[1] = CleanMenuText(text2);
    c.path[2] = CleanMenuText(text3);
    c.path[3] = CleanMenuText(text4);
    // A state of 0xA, checked and disabled together, does not count as checked.
    c.checked = state == MENU_STATE_CHECKED;
    c.commandId = commandId;
    list.push_back(std::move(c));
}

// An empty path level marks the end of a command, and the words beyond it become the argument. For
// a command "File" / "Open", the line "fi op my layout" yields the argument "my layout". With a
// third level present, a line of two words does not match. The first hit wins, so list order
// decides between commands sharing a beginning.
int FindMenuCommand(MenuCommandList& list, const CString& line)
{
    CString rest = line;
    const CString word1 = TakeMenuWord(rest);
    const CString word2 = TakeMenuWord(rest);
    // Kept because the next call eats into rest, while the depth of the matching command is not
    // known yet.
    const CString afterWord2 = rest;
    const CString word3 = TakeMenuWord(rest);
    const CString afterWord3 = rest;
    const CString word4 = TakeMenuWord(rest);
    // A line of one word names no command: a beginning of nothing would
    // match every entry.
    if (word1.IsEmpty() || word2.IsEmpty())
        return -1;
    for (size_t i = 0; i < list.size(); ++i) {
        MenuCommand& c = list[i];
        if (!MenuWordNames(c.path[0], word1) || !MenuWordNames(c.path[1], word2))
            continue;
        if (c.path[2].IsEmpty()) {
            c.argument = afterWord2;
            return static_cast<int>(i);
        }
        if (!MenuWordNames(c.path[2], word3))
            continue;
        if (c.path[3].IsEmpty()) {
            c.argument = afterWord3;
            return static_cast<int>(i);
        }
        if (MenuWordNames(c.path[3], word4))
            return static_cast<int>(i);
    }
    return -1;
}

// A listed menu command takes precedence over the train selections, even for a line beginning with
// "Train". When nothing matches, the entry is left unchanged.
bool CScript::MatchMenuCommand(const CString& line, ScrHelpEntry& entry)
{
    MenuCommandList& list = GetMenuCommands();
    if (const int at = FindMenuCommand(list, line); at >= 0) {
        const MenuCommand& c = list[static_cast<size_t>(at)];
        entry.kind = SCR_ENTRY_MENU_COMMAND;
        entry.cmdId = c.commandId;
        entry.description = c.argument;
        entry.syntax = c.path[0] + " " + c.path[1] + " " + c.path[2];
        return true;
    }
    auto pseudo = [&](const char* prefix, int code, const char* syntax) {
        if (!ScrStartsNoCase(line, prefix))
            return false;
        CString name = line.Mid(static_cast<int>(std::char_traits<char>::length(prefix)));
        name.Trim();
        StrUnquote(name);
        entry.kind = SCR_ENTRY_MENU_COMMAND;
        entry.cmdId = code;
        entry.description = name;
        entry.syntax = CString(syntax) + name;
        return true;
    };
    // The longer prefix must come first, since "train " also begins "train car " and would take
    // "car 12" for a train's name.
    return pseudo("train car ", SCR_MENU_SELECT_CAR, "Train Car ") ||
           pseudo("train ", SCR_MENU_SELECT_TRAIN, "Train ");
}

// The whole text must equal a word; abbreviations and surrounding blanks give VIEW_OP_NONE.
ViewOperation ParseViewOperation(const CString& text)
{
    static constexpr std::pair<const char*, ViewOperation> kWords[] = {
        {"IsVisible", VIEW_OP_QUERY}, {"Show", VIEW_OP_SHOW}, {"On", VIEW_OP_SHOW},
        {"Hide", VIEW_OP_HIDE},       {"Off", VIEW_OP_HIDE},  {"Toggle", VIEW_OP_TOGGLE},
    };
    for (const auto& [word, op] : kWords)
        if (text.CompareNoCase(word) == 0)
            return op;
    return VIEW_OP_NONE;
}

CString ResolveViewAlias(const CString& name)
{
    // {alias, target}, walked in this order: a target may be an alias
    // further down.
    static constexpr std::pair<const char*, const char*> kAliases[] = {
        {"tracks", "Trackline"},
        {"grid", "Track Grid"},
        {"Foreground Scenery", "FG Scenery"},
        {"Background Scenery", "BG Scenery"},
        {"Track Labels", "Labels"},
        {"Schedule", "Schedule Window"},
        {"Map Window", "Map View"},
        {"Waybill", "View Waybill"},
        {"Script Command", "Command Box"},
        {"Main tools", "Main Toolbar"},
        {"Track tools", "Build Toolbar"},
        {"Scenery tools", "Build Toolbar"},
        {"Script tools", "Scripts"},
    };
    CString current = name;
    // The loop goes on after a hit to follow a chain downwards, and the single pass means that
    // entries pointing at each other could not loop forever.
    for (const auto& [alias, target] : kAliases)
        if (current.CompareNoCase(alias) == 0)
            current = target;
    return current;
}
