// The frame's tool bars: the two that dock on the top row (CVLToolBar) and
// the six palettes that float beside the train control bar
// (CVLSubToolBar), the one routine that fills every one of them, and the
// image scale that setting TbarSize picks.
#pragma once

#include <map>
#include <set>
#include <vector>

#include <wx/aui/auibar.h>

#include "CString.h"

class wxAuiManager;
class wxFrame;
struct ToolBarDef;

class CVLToolBar : public wxAuiToolBar {
public:
    CVLToolBar() = default;
    virtual bool IsSubToolBar() const { return false; }

    // --- drop-down buttons (tool ids are those the bar's tools carry)
    // The tool gets a drop-down showing the "Popups" menu at that position.
    // A sub-toolbar button keeps its click, which opens the sub tool bar its
    // label names; a plain one has no command of its own: any click shows
    // the menu. False when the bar has no such tool.
    bool MakeMenuButton(int toolId, const CString& label, int menuPosition, bool subToolbar);
    bool IsMenuButton(int toolId) const { return m_menuButtons.count(toolId) != 0; }
    bool IsSubToolbarButton(int toolId) const;
    // The menu position of a drop-down button; -1 for any other tool.
    int GetMenuButtonPosition(int toolId) const;
    // Shows the button's menu below it; the chosen command goes to the
    // main frame. False when the tool is not a drop-down button.
    bool ShowButtonMenu(int toolId);

    // --- hidden buttons: kept by the bar, out of sight
    bool HideTool(int toolId);
    bool IsToolHidden(int toolId) const;
    // Before the bar is filled anew: no drop-down or hidden buttons.
    void ForgetButtonShapes();

private:
    struct MenuButton {
        int position = -1;
        bool subToolbar = false;
    };
    struct HiddenTool {
        int index = 0;
        wxAuiToolBarItem item;
    };
    void BindMenuButtons();
    std::map<int, MenuButton> m_menuButtons;
    std::vector<HiddenTool> m_hidden;
    // Click handlers of sub-toolbar buttons outlive a refill of the bar: one each.
    std::set<int> m_subToolbarClicks;
    bool m_menuButtonsBound = false;
};

class CVLSubToolBar : public CVLToolBar {
public:
    CVLSubToolBar() = default;
    bool IsSubToolBar() const override { return true; }
    // Moves the bar's floating window, keeping its size, beside the bar's
    // anchor where it covers no other bar; a docked bar stays.
    virtual void MoveToAnchor();
};

// The buttons' image size in pixels before scaling.
constexpr int kToolImageSize = 20;

struct ToolbarScale {
    double ratio = 1.0;
    bool large = false; // images scaled by the ratio
};

// The ratio for a TbarSize value and a TbarSizeFactors text: 1.0 for size
// 0, the first factor for 1, the second for any other size. A missing or
// unreadable factor counts as 1.0, so the images keep a usable size.
ToolbarScale ToolbarScaleFor(int size, const CString& factors);
// Reads TbarSize and TbarSizeFactors and makes their scale the one every
// tool bar made afterwards uses.
void ApplyToolbarSize();
const ToolbarScale& GetToolbarScale();
// The images' size under the current scale.
wxSize ScaledToolImageSize();

// Makes the bar's window under the frame (its id shifted below the
// toolkit's limit, UiIdForCommand) and fills it from the definition:
// title (also its window text and name), buttons with images and labels,
// and the customise button (command 32822, "Customize...") at its end.
// A bar whose window cannot be made stays empty.
void CreateFrameToolBar(wxFrame& frame, long style, int id, CVLToolBar& bar, const ToolBarDef& def);
// Empties the bar and fills it with these commands (0 a separator), each
// with the text and image of its button on the bar's definition, else with
// its name and the command's image.
void FillFrameToolBar(CVLToolBar& bar, const ToolBarDef& def, const std::vector<int>& commands);
// The bar's buttons as shown (hidden ones left out): commands, 0 a separator.
std::vector<int> FrameToolBarCommands(const CVLToolBar& bar);

// Hides the pane of that window through the manager when it has one.
void HidePaneIfCreated(wxAuiManager& manager, wxWindow* pane);
