/*
 * Gives view functions and the developer menus access to the main window, its tool bars and the
 * program's menus. The host's methods go through an application pointer that may be null, and
 * answer false, null or an empty text then. Menu items carry interface ids while scripts use stock
 * command numbers, so commands are translated on the way in and out. The two collection builders
 * make fresh menus that belong to the caller.
 */
#include "app/AppViewCommands.h"

#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include "app/CommandImages.h"
#include "app/FramePopups.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/VLToolBar.h"
#include "devtools/DevMenuSource.h"
#include "doc/KZMDoc.h"
#include "script/MenuCommands.h"
#include "script/MenuWalks.h"

CMainFrame* CAppViewCommandHost::Frame() const
{
    return m_app ? m_app->MainFrame() : nullptr;
}

bool CAppViewCommandHost::HasDocument()
{
    return m_app && m_app->GetActiveDoc(true) != nullptr;
}

CKZMView* CAppViewCommandHost::GetFirstView()
{
    CKZMDoc* doc = m_app ? m_app->GetActiveDoc(true) : nullptr;
    return doc ? doc->GetFirstView() : nullptr;
}

const wxMenu* CAppViewCommandHost::GetCommandMenu()
{
    return &::GetCommandMenu();
}

wxAuiToolBar* CAppViewCommandHost::GetToolBar(int id)
{
    CMainFrame* frame = Frame();
    return frame ? frame->GetToolBarById(id) : nullptr;
}

CString CAppViewCommandHost::GetToolBarTitle(int id)
{
    CMainFrame* frame = Frame();
    CVLToolBar* bar = frame ? frame->GetToolBarById(id) : nullptr;
    if (!bar)
        return CString();
    // GetPane answers an invalid pane for a window the manager does not hold, hence the IsOk test
    // before the caption is used.
    const wxAuiPaneInfo& pane = frame->GetAuiManager().GetPane(bar);
    return pane.IsOk() ? CString(pane.caption.utf8_string()) : CString();
}

bool CAppViewCommandHost::GetWindowState(int command, bool& shown)
{
    // Without an application the answer is false and shown keeps its old value.
    return m_app && GetAppWindowCommandState(*m_app, command, shown);
}

bool CAppViewCommandHost::IsFullScreen()
{
    CMainFrame* frame = Frame();
    return frame && frame->IsFullScreen();
}

void CAppViewCommandHost::SendCommand(int command)
{
    if (m_app)
        m_app->SendMainCommand(UiIdForStockCommand(command));
}

std::unique_ptr<wxMenu> MakeContextMenuCollection()
{
    auto all = std::make_unique<wxMenu>();
    for (int i = 0; i < GetPopupMenuCount(); ++i) {
        const CString name = GetPopupMenuName(i);
        if (name.IsEmpty()) {
            // Unnamed places keep the positions of the named ones.
            all->AppendSeparator();
            continue;
        }
        std::unique_ptr<wxMenu> popup = LoadPopupMenu(i);
        // The parent menu takes ownership, hence the release. An empty menu stands in for a popup
        // that did not load, so if number 3 is missing, number 4 still sits at position 4.
        all->AppendSubMenu(popup ? popup.release() : new wxMenu, wxString::FromUTF8(name.c_str()));
    }
    return all;
}

std::unique_ptr<wxMenu> MakeMainMenuCollection()
{
    auto all = std::make_unique<wxMenu>();
    std::unique_ptr<wxMenuBar> bar(CreateMainMenuBar(nullptr));
    while (bar->GetMenuCount() > 0) {
        // The label must be read before Remove takes the menu off the bar. The rest then move
        // down, so index 0 serves each round and the order is kept. Remove gives up ownership,
        // which the new parent takes over.
        const wxString label = bar->GetMenuLabelText(0);
        all->AppendSubMenu(bar->Remove(0), label);
    }
    return all;
}

namespace {

class CAppDevMenuSource : public DevMenuSource {
public:
    std::unique_ptr<wxMenu> NewMainMenu() override { return MakeMainMenuCollection(); }
    std::unique_ptr<wxMenu> NewContextMenus() override { return MakeContextMenuCollection(); }
    MenuIdToCommand GetCommandMapper() override { return &StockCommandForUiId; }
};

CAppDevMenuSource& AppDevMenuSource()
{
    static CAppDevMenuSource source;
    return source;
}

} // namespace

void RegisterDevMenuSource()
{
    SetDevMenuSource(&AppDevMenuSource());
}

void ReleaseDevMenuSource()
{
    // Withdraws only its own source; one registered by somebody else in the meantime stays.
    if (&GetDevMenuSource() == &AppDevMenuSource())
        SetDevMenuSource(nullptr);
}

void CollectAppMenuCommands()
{
    MenuCommandList& list = GetMenuCommands();
    // Emptied first, so that collecting again does not list commands twice.
    list.clear();
    // These popups exist only for the collecting and are freed on return, whereas the command menu
    // is merely borrowed.
    const std::unique_ptr<wxMenu> popups = MakeContextMenuCollection();
    CollectMenuCommands(list, &::GetCommandMenu(), popups.get(), false, &StockCommandForUiId);
}
