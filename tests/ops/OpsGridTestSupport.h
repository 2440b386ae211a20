// What the operations grid tests share: a concrete grid over a manager the
// test owns, with one item of its own in the context menu, and the places
// of its columns and cells.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "kit/CommandIds.h"
#include "kit/PopupTracking.h"
#include "ops/RRDataGridCtrl.h"

namespace opsgridtest {

class RowsGrid : public CRRDataGridCtrl {
public:
    RowsGrid(wxWindow* parent, IObjManager* manager, uint32_t options, int stateIndex)
        : CRRDataGridCtrl(parent, wxID_ANY, wxPoint(0, 0), wxSize(560, 300)), m_manager(manager),
          m_options(options), m_stateIndex(stateIndex)
    {
    }
    IObjManager* GetManager() override { return m_manager; }
    uint32_t GetGridOptions() const override { return m_options; }
    int GetStateIndex() const override { return m_stateIndex; }
    void AppendContextMenu(wxMenu& menu) override { menu.Append(wxID_HIGHEST + 7, "Own Item"); }

private:
    IObjManager* m_manager;
    uint32_t m_options;
    int m_stateIndex;
};

// The grid column of the title (the id column comes first); -1 for none.
inline int ColumnOf(const CManagedGridCtrl& grid, const char* title)
{
    const ColList& columns = grid.GetColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == title)
            return static_cast<int>(i);
    return -1;
}

// A point of the cell window inside the cell.
inline wxPoint CellWindowPoint(wxGrid& grid, int row, int col)
{
    const wxRect r = grid.CellToRect(row, col);
    return grid.CalcScrolledPosition(r.GetPosition() + wxPoint(3, 3));
}

// The labels of the menu's items, separators as "-".
inline std::vector<std::string> Labels(wxMenu& menu)
{
    std::vector<std::string> out;
    for (wxMenuItem* item : menu.GetMenuItems())
        out.push_back(item->IsSeparator() ? "-" : item->GetItemLabel().utf8_string());
    return out;
}

// Answers the popups: records each menu and chooses the command (0: none).
class PopupAnswer {
public:
    PopupAnswer()
        : m_previous(SetPopupTracker([this](wxMenu& menu, wxWindow&, const wxPoint&) {
              labels = Labels(menu);
              enabled.clear();
              for (wxMenuItem* item : menu.GetMenuItems())
                  if (!item->IsSeparator())
                      enabled[item->GetItemLabel().utf8_string()] = item->IsEnabled();
              ++shown;
              return choose ? UiIdForCommand(choose) : -1;
          }))
    {
    }
    ~PopupAnswer() { SetPopupTracker(m_previous); }

    int choose = 0;
    int shown = 0;
    std::vector<std::string> labels;
    std::map<std::string, bool> enabled;

private:
    PopupTracker m_previous;
};

} // namespace opsgridtest
