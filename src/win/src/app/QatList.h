// The quick-access list: the commands behind the caption's quick-access
// buttons, its eight built-in items, and its setting QatListDefs.
#pragma once

#include <vector>

#include "CString.h"
#include "script/MenuCommands.h"

struct QATItem {
    int id = 0;      // 1720 plus the item's index
    int command = 0; // what the item's button sends
    CString label;
    bool shown = false;
};

// Labels are menu texts cleaned as scripts name them (CleanMenuText).

class QatList {
public:
    // The built-in items' shown flags, in index order.
    static constexpr const char* kDefaultFlags = "01011101";
    static constexpr int kBuiltInCount = 8;

    virtual ~QatList() = default;

    // Appends an item; its label is cleaned with CleanMenuText.
    void Add(int id, const CString& label, bool shown, int command);
    void Clear() { m_items.clear(); }
    // Empties the list and appends the eight built-in items.
    void SetDefaults();

    // Builds the list from a setting text: the flag string, then label and
    // command pairs of added items.
    void LoadFromText(const CString& text);
    // The setting text of the list: eight flags, then the added items. A
    // label holding a comma or a double quote is written quoted, with its
    // quotes doubled, so that it reads back whole.
    CString ToText() const;
    void LoadFromSettings();
    void SaveToSettings() const;

    // Takes the item out; those after it move up and every id becomes the
    // first item's id plus its index again. Nothing for an index outside.
    void RemoveAt(int index);
    bool ContainsCommand(int command) const;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    const std::vector<QATItem>& Items() const { return m_items; }
    std::vector<QATItem>& Items() { return m_items; }

private:
    std::vector<QATItem> m_items;
};

// What a quick-access command did to the list.
enum class QatCommandResult { None, Added, Toggled, Removed };

// A quick-access command (id 1720 and up) applied to the list: ids past the
// list name a More candidate, which is appended shown unless its command is
// already in the list; a built-in item's shown flag flips; an added item is
// removed. Every result but None asks for the caption to be rebuilt.
QatCommandResult ApplyQatCommand(QatList& list, const QatList& more, int id);
