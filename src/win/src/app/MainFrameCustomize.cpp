// The user's changes to the frame's tool bars, menus and keys: shown over
// the bars and menus as the frame made them, and kept in the profile.
#include <algorithm>
#include <functional>
#include <set>

#include <wx/menu.h>

#include "app/CommandImages.h"
#include "app/CustomizeCommands.h"
#include "app/MainFrame.h"
#include "app/ToolBarDefs.h"
#include "app/VLToolBar.h"
#include "kit/CommandIds.h"

namespace {

constexpr long kTextStyle = wxAUI_TB_TEXT;

// Only items that carry a command reach the callback: separators are skipped and a submenu is
// entered, its own heading never passed on. The callback must not add or remove items, since the
// list is being walked.
void ForEachItem(wxMenu& menu, const std::function<void(wxMenuItem&)>& act)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        if (wxMenu* sub = item->GetSubMenu())
            ForEachItem(*sub, act);
        else
            act(*item);
    }
}

void ForEachItem(wxMenuBar& bar, const std::function<void(wxMenuItem&)>& act)
{
    for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        ForEachItem(*bar.GetMenu(i), act);
}

// Gives the key as menus write it: the Ctrl flag with the code for S becomes "Ctrl+S".
// ApplyMenusAndKeys puts this after a tab, where wxWidgets reads it as the item's key.
wxString KeyText(const CustomKey& key)
{
    return wxAcceleratorEntry(key.flags, key.code).ToString();
}

std::vector<int> ToolBarIds()
{
    std::vector<int> ids;
    for (const ToolBarDef& def : FrameToolBarDefs())
        ids.push_back(def.id);
    return ids;
}

} // namespace

// Must run before ApplyMenusAndKeys first rewrites a label, because what it keeps is the only
// record of the menus as made. It works once; without a menu bar it leaves the flag unset, so that
// a later call can try again.
void CMainFrame::CaptureMadeMenus()
{
    if (m_menusCaptured || !GetMenuBar())
        return;
    m_menusCaptured = true;
    ForEachItem(*GetMenuBar(), [this](wxMenuItem& item) {
        const int id = item.GetId();
        // When several items share an id, the first one found gives the label and the key.
        if (m_madeMenuLabels.count(id))
            return;
        m_madeMenuLabels[id] = item.GetItemLabel();
        if (wxAcceleratorEntry* accel = item.GetAccel()) {
            m_madeKeys[StockCommandForUiId(id)].push_back(CustomKey{accel->GetFlags(), accel->GetKeyCode()});
            // GetAccel returns a new object that the caller owns.
            delete accel;
        }
    });
}

void CMainFrame::LoadCustomization()
{
    CaptureMadeMenus();
    m_custom.Load(ToolBarIds(), MenuBarCommands());
    ApplyCustomization();
}

// Replaces the whole state, shows it and then writes it to the profile. LoadCustomization takes
// the same path without the save.
void CMainFrame::SetCustomization(const CustomizeState& state)
{
    CaptureMadeMenus();
    m_custom = state;
    ApplyCustomization();
    m_custom.Save();
}

void CMainFrame::ApplyCustomization()
{
    for (const ToolBarDef& def : FrameToolBarDefs()) {
        const auto now = m_custom.bars.find(def.id);
        const auto shown = m_shownBars.find(def.id);
        const CustomBar wanted = now == m_custom.bars.end() ? CustomBar() : now->second;
        const CustomBar before = shown == m_shownBars.end() ? CustomBar() : shown->second;
        // Only a changed button list refills a bar. If just the title differs, the two lists are
        // equal and the buttons stay; a bar with no entry counts as one with the default list.
        ApplyToolBarCustomization(def, wanted.buttons != before.buttons);
    }
    // Set only after the loop, which compares against the bars as they were last shown.
    m_shownBars = m_custom.bars;
    ApplyMenusAndKeys();
    ApplyToolTips();
    // A refill may have put in a new record button, so its text and image are set again from the
    // present state.
    UpdateRecordButton();
    m_aui.Update();
}

void CMainFrame::ApplyToolBarCustomization(const ToolBarDef& def, bool refill)
{
    CVLToolBar* bar = GetToolBarById(def.id);
    if (!bar || !bar->GetHandle())
        return;
    const auto it = m_custom.bars.find(def.id);
    const CustomBar* custom = it == m_custom.bars.end() ? nullptr : &it->second;
    bool changed = false;
    if (refill) {
        std::vector<int> commands;
        // An unset list means the stock buttons, while a list that is set but empty gives a bar
        // with none.
        if (custom && custom->buttons)
            commands = *custom->buttons;
        else
            for (const ToolButtonDef& b : def.buttons)
                commands.push_back(b.command);
        FillFrameToolBar(*bar, def, commands);
        ShapeToolBar(def.resource, !(custom && custom->buttons));
        changed = true;
    }
    const wxString title =
        wxString::FromUTF8(custom && !custom->title.IsEmpty() ? custom->title.c_str() : def.title);
    if (bar->GetLabel() != title) {
        bar->SetLabel(title);
        changed = true;
    }
    if (wxAuiPaneInfo& info = m_aui.GetPane(bar); info.IsOk())
        info.Caption(title);
    const long style = bar->GetWindowStyleFlag();
    // Only the text flag changes; the bar's other style bits are kept.
    const long wantedStyle = m_custom.options.textLabels ? (style | kTextStyle) : (style & ~kTextStyle);
    if (style != wantedStyle) {
        bar->SetWindowStyleFlag(wantedStyle);
        bar->Realize();
        changed = true;
    }
    // The pane only learns its new size here. ApplyCustomization calls Update once, after all the
    // bars are done.
    if (changed)
        RefitToolBarPane(*bar);
}

// Gives the pane the bar's present size. Call it after Realize, and follow it with m_aui.Update()
// for the layout to change.
void CMainFrame::RefitToolBarPane(CVLToolBar& bar)
{
    wxAuiPaneInfo& info = m_aui.GetPane(&bar);
    if (!info.IsOk())
        return;
    // The size the bar had before its buttons or style changed is cached.
    bar.InvalidateBestSize();
    const wxSize best = bar.GetBestSize();
    info.BestSize(best);
    // A floating bar's small frame follows the bar's new size; one not
    // floated yet takes it from the bar when it first floats.
    if (info.IsFloating() && info.frame) {
        info.frame->SetClientSize(best);
        // The client area is sized to the bar first, then the frame's full size, borders included,
        // is read back for the pane.
        info.FloatingSize(info.frame->GetSize());
    } else if (info.IsFloating()) {
        info.FloatingSize(wxDefaultSize);
    }
}

void CMainFrame::ApplyMenusAndKeys()
{
    wxMenuBar* menuBar = GetMenuBar();
    if (menuBar)
        ForEachItem(*menuBar, [&](wxMenuItem& item) {
            const int id = item.GetId();
            const auto made = m_madeMenuLabels.find(id);
            // An item that was not there when the labels were captured has no made text to start
            // from and is left alone.
            if (made == m_madeMenuLabels.end())
                return;
            const int command = StockCommandForUiId(id);
            // The text is settled in steps, the later one winning: the made text, then the user's
            // title for a tool-bar item, then the user's own menu text. With "Save\tCtrl+S" as
            // made and F2 as the user's key, the label becomes "Save\tF2".
            wxString text = made->second.BeforeFirst('\t');
            if (command >= ID_TB_FIRST && command <= ID_TB_LAST)
                if (const auto bar = m_custom.bars.find(command);
                    bar != m_custom.bars.end() && !bar->second.title.IsEmpty())
                    text = wxString::FromUTF8(bar->second.title.c_str());
            if (const auto own = m_custom.menuTexts.find(command); own != m_custom.menuTexts.end())
                text = wxString::FromUTF8(own->second.c_str());
            const std::vector<CustomKey> keys = GetCommandKeys(command);
            const wxString label = keys.empty() ? text : text + "\t" + KeyText(keys.front());
            // An item as made and never changed is left alone: the document
            // rewrites some (Undo and Redo) as it goes.
            if (label == made->second && !m_changedMenuItems.count(id))
                return;
            if (item.GetItemLabel() != label)
                item.SetItemLabel(label);
            // An item back at its made label leaves the set, so later calls let it be again.
            if (label == made->second)
                m_changedMenuItems.erase(id);
            else
                m_changedMenuItems.insert(id);
        });
    // The keys the user gave go to the frame's own table, which answers
    // them before the menus and wherever the keyboard is in the frame. The
    // keys the menus were made with stay with the menus, so that text
    // fields keep Ctrl+C and the like.
    std::vector<wxAcceleratorEntry> entries = m_fixedKeys;
    // A command whose list the user emptied adds nothing here, and its menu label above has lost
    // its key as well.
    for (const auto& [command, own] : m_custom.keys) {
        const std::vector<CustomKey> keys = GetCommandKeys(command);
        for (size_t i = 0; i < keys.size(); ++i)
            entries.emplace_back(keys[i].flags, keys[i].code, UiIdForStockCommand(command));
    }
    // The null table clears whatever an earlier call had set.
    if (entries.empty())
        SetAcceleratorTable(wxNullAcceleratorTable);
    else
        SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

void CMainFrame::ApplyToolTips()
{
    for (const ToolBarDef& def : FrameToolBarDefs()) {
        CVLToolBar* bar = GetToolBarById(def.id);
        if (!bar || !bar->GetHandle())
            continue;
        for (size_t i = 0; i < bar->GetToolCount(); ++i) {
            wxAuiToolBarItem* item = bar->FindToolByIndex(static_cast<int>(i));
            if (!item || item->GetKind() == wxITEM_SEPARATOR)
                continue;
            // With screen tips off this stays empty, which clears any tip set earlier.
            wxString tip;
            if (m_custom.options.screenTips) {
                tip = item->GetLabel();
                // ShapeToolBar empties the painter button's label, so its tip comes from the
                // command's name instead.
                if (tip.empty())
                    tip = wxString::FromUTF8(CustomizeCommandName(StockCommandForUiId(item->GetId())).c_str());
                const std::vector<CustomKey> keys = GetCommandKeys(StockCommandForUiId(item->GetId()));
                if (m_custom.options.keysInTips && !keys.empty())
                    tip += " (" + KeyText(keys.front()) + ")";
            }
            item->SetShortHelp(tip);
        }
    }
}

// SetAcceleratorTable replaces the whole table, so the entry is kept in m_fixedKeys, from which
// ApplyMenusAndKeys starts each time it builds a new one.
void CMainFrame::AddFixedAccelerator(const wxAcceleratorEntry& entry)
{
    m_fixedKeys.push_back(entry);
    CaptureMadeMenus();
    ApplyMenusAndKeys();
}

CString CMainFrame::GetToolBarTitle(int id) const
{
    CVLToolBar* bar = GetToolBarById(id);
    return bar ? CString(bar->GetLabel().utf8_string().c_str()) : CString();
}

std::vector<int> CMainFrame::GetToolBarCommands(int id) const
{
    CVLToolBar* bar = GetToolBarById(id);
    return bar ? FrameToolBarCommands(*bar) : std::vector<int>();
}

// The user's entry replaces the made keys as a whole and is not merged with them; an empty one
// means that the command has no key.
std::vector<CustomKey> CMainFrame::GetCommandKeys(int command) const
{
    if (const auto own = m_custom.keys.find(command); own != m_custom.keys.end())
        return own->second;
    if (const auto made = m_madeKeys.find(command); made != m_madeKeys.end())
        return made->second;
    return {};
}

// Asks GetCommandKeys for each command, so a made key that the user replaced no longer counts as
// taken. If two commands share a key, the lower number is returned; 0 means none. Keys in
// m_fixedKeys are not searched.
int CMainFrame::FindKeyCommand(const CustomKey& key) const
{
    std::set<int> commands;
    for (const auto& [command, keys] : m_madeKeys)
        commands.insert(command);
    for (const auto& [command, keys] : m_custom.keys)
        commands.insert(command);
    for (int command : commands) {
        const std::vector<CustomKey> keys = GetCommandKeys(command);
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            return command;
    }
    return 0;
}

// Gives the text as the menus were made, without the key after the tab and whatever the user has
// changed since. It is empty when no captured item has the command.
CString CMainFrame::GetMadeMenuText(int command) const
{
    const auto made = m_madeMenuLabels.find(UiIdForStockCommand(command));
    if (made == m_madeMenuLabels.end())
        return CString();
    return CString(made->second.BeforeFirst('\t').utf8_string().c_str());
}
