#include "app/QatList.h"

#include <algorithm>
#include <cstdlib>

#include "app/FrameIds.h"
#include "foundation/Settings.h"
#include "foundation/Tokenizer.h"

namespace {

struct BuiltIn {
    const char* label;
    int command;
};

constexpr BuiltIn kBuiltIns[QatList::kBuiltInCount] = {
    {"Cut", 57635},  {"Copy", 57634}, {"Paste", 57637},   {"Undo", 57643},
    {"Redo", 57644}, {"Save", 57603}, {"SaveAll", 33796}, {"Refresh", 174},
};

CString QuotedLabel(const CString& label)
{
    if (label.Find(',') < 0 && label.Find('"') < 0)
        return label;
    CString quoted = label;
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

} // namespace

void QatList::Add(int id, const CString& label, bool shown, int command)
{
    m_items.push_back(QATItem{id, command, label, shown});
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
    for (int i = 0; i < n; ++i)
        m_items[static_cast<size_t>(i)].shown = flags.GetAt(i) == '1';
    CString label;
    while (split(label)) {
        CString command;
        if (!split(command))
            command.Empty();
        Add(ID_QAT_FIRST + GetCount(), label, true, atoi(command.c_str()));
    }
}

CString QatList::ToText() const
{
    CString text;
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
