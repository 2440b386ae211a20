/*
 * Keeps the quick-access items, turns them into a setting text and back, and applies menu commands
 * to them. Loading starts from the built-in items, lays the stored flags over them and appends the
 * added ones; ToText writes the same order back. Built-in items hold the first eight places and
 * ids follow the places, so ApplyQatCommand can find an item from its id alone.
 */
#include "app/QatList.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/Settings.h"
#include "foundation/Tokenizer.h"
#include "kit/CommandIds.h"

namespace {

struct BuiltIn {
    const char* label;
    int command;
};

// The order matters: a stored flag string refers to these items by position, so moving a row would
// change what saved settings mean.
constexpr BuiltIn kBuiltIns[QatList::kBuiltInCount] = {
    {"Cut", 57635},  {"Copy", 57634}, {"Paste", 57637},   {"Undo", 57643},
    {"Redo", 57644}, {"Save", 57603}, {"SaveAll", 33796}, {"Refresh", 174},
};

CString QuotedLabel(const CString& label)
{
    // A plain label goes out as it is. One such as A "B" becomes "A ""B""", which keeps the
    // splitter from ending the token early.
    if (label.Find(',') < 0 && label.Find('"') < 0)
        return label;
    CString quoted = label;
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

} // namespace

void QatList::Add(int id, const CString& label, bool shown, int command)
{
    m_items.push_back(QATItem{id, command, CleanMenuText(label), shown});
}

void QatList::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    m_items.erase(m_items.begin() + index);
    if (m_items.empty())
        return;
    // Closes the gap in the ids: with ids 1720 to 1730, taking out index 8 turns 1729 and 1730
    // into 1728 and 1729.
    const int first = m_items.front().id;
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i].id = first + static_cast<int>(i);
}

bool QatList::ContainsCommand(int command) const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [command](const QATItem& item) { return item.command == command; });
}

void QatList::SetDefaults()
{
    m_items.clear();
    for (int i = 0; i < kBuiltInCount; ++i)
        Add(ID_QAT_FIRST + i, kBuiltIns[i].label, kDefaultFlags[i] == '1', kBuiltIns[i].command);
}

void QatList::LoadFromText(const CString& stored)
{
    CString text = stored.IsEmpty() ? CString(kDefaultFlags) : stored;
    SetDefaults();
    CString flags;
    // Only double quotes enclose, so labels with apostrophes read as written.
    auto split = [&text](CString& token) {
        return SplitToken(token, text, ",", nullptr, false, true);
    };
    if (!split(flags))
        return;
    // Flags past the built-in items have nothing to set.
    const int n = std::min(flags.GetLength(), GetCount());
    // A short flag string leaves the remaining items at their defaults: "111" sets the first three
    // and the other five keep theirs.
    for (int i = 0; i < n; ++i)
        m_items[static_cast<size_t>(i)].shown = flags.GetAt(i) == '1';
    CString label;
    while (split(label)) {
        CString command;
        // A label at the end of the text without a command is still added, with command 0.
        if (!split(command))
            command.Empty();
        Add(ID_QAT_FIRST + GetCount(), label, true, atoi(command.c_str()));
    }
}

CString QatList::ToText() const
{
    CString text;
    // Writes eight flags even for a shorter list, because the reader takes the first token as
    // flags. A default list plus one added item reads like 01011101,Zoom,500.
    for (int i = 0; i < kBuiltInCount; ++i)
        text += (i < GetCount() && m_items[static_cast<size_t>(i)].shown) ? "1" : "0";
    for (size_t i = kBuiltInCount; i < m_items.size(); ++i) {
        CString part;
        part.Format(",%s,%d", QuotedLabel(m_items[i].label).c_str(), m_items[i].command);
        text += part;
    }
    return text;
}

void QatList::LoadFromSettings()
{
    LoadFromText(GetSettings()[SettingNo::QatListDefs].value);
}

void QatList::SaveToSettings() const
{
    SettingEntry& entry = GetSettings()[SettingNo::QatListDefs];
    entry.value = ToText();
    entry.Save();
}

QatCommandResult ApplyQatCommand(QatList& list, const QatList& more, int id)
{
    const int index = id - ID_QAT_FIRST;
    const int count = list.GetCount();
    if (index < 0)
        return QatCommandResult::None;
    if (index >= count) {
        // More candidates are numbered straight after the list: with 10 items, id 1733 gives index
        // 13 and so candidate 3. The list must therefore have the same length as when the menu was
        // built.
        const int candidate = index - count;
        if (candidate >= more.GetCount())
            return QatCommandResult::None;
        const QATItem& item = more.Items()[static_cast<size_t>(candidate)];
        if (list.ContainsCommand(item.command))
            return QatCommandResult::None;
        list.Add(ID_QAT_FIRST + count, item.label, true, item.command);
        return QatCommandResult::Added;
    }
    if (index < QatList::kBuiltInCount) {
        QATItem& item = list.Items()[static_cast<size_t>(index)];
        item.shown = !item.shown;
        return QatCommandResult::Toggled;
    }
    list.RemoveAt(index);
    return QatCommandResult::Removed;
}
