// The quick-access menu of the caption strip and its commands: the items
// of the list (a built-in one flips whether its button shows, an added one
// goes), and under "More" every command of the quick-access popup, which
// adds a button for it.
#include <deque>
#include <memory>
#include <utility>

#include <wx/menu.h>
#include <wx/utils.h>

#include "app/CommandImages.h"
#include "app/FramePopups.h"
#include "app/KZMAppServices.h"
#include "app/MainFrame.h"
#include "kit/CommandIds.h"

namespace {

// Walks the menu depth first; every command item gets the next candidate id
// and joins the candidates with the command it had.
void CollectMoreCommands(wxMenu& menu, QatList& candidates, int& nextId)
{
    // Pending places of the outer levels, as a stack.
    std::deque<std::pair<wxMenu*, size_t>> pending;
    pending.emplace_back(&menu, 0);
    while (!pending.empty()) {
        auto [current, position] = pending.back();
        pending.pop_back();
        for (; position < current->GetMenuItemCount(); ++position) {
            wxMenuItem* item = current->FindItemByPosition(position);
            if (item->IsSeparator() || item->GetItemLabel().empty())
                continue;
            if (wxMenu* sub = item->GetSubMenu()) {
                pending.emplace_back(current, position + 1);
                pending.emplace_back(sub, 0);
                break;
            }
            const int command = StockCommandForUiId(item->GetId());
            item->SetId(nextId);
            RegisterCommandImage(nextId, command);
            candidates.Add(nextId, CString(item->GetItemLabel().utf8_string()), false, command);
            ++nextId;
        }
    }
}

} // namespace

std::unique_ptr<wxMenu> CMainFrame::MakeQatMenu()
{
    int nextId = ID_QAT_FIRST + m_qatList.GetCount();
    m_moreCommands.Clear();
    std::unique_ptr<wxMenu> more = LoadPopupMenu(POPUP_MENU_QAT);
    auto menu = std::make_unique<wxMenu>();
    for (const QATItem& item : m_qatList.Items()) {
        wxMenuItem* entry = menu->AppendCheckItem(item.id, wxString::FromUTF8(item.label.c_str()));
        entry->Check(item.shown);
        RegisterCommandImage(item.id, item.command);
    }
    if (more) {
        CollectMoreCommands(*more, m_moreCommands, nextId);
        menu->AppendSeparator();
        menu->AppendSubMenu(more.release(), "More");
    }
    return menu;
}

void CMainFrame::ShowQatMenu()
{
    std::unique_ptr<wxMenu> menu = MakeQatMenu();
    const wxPoint at = wxGetMousePosition();
    TrackPopupAndSend(*menu, at.x, at.y, this);
}

void CMainFrame::OnQatCommand(int id)
{
    if (ApplyQatCommand(m_qatList, m_moreCommands, id) != QatCommandResult::None)
        RebuildCaptionBar(true);
}
