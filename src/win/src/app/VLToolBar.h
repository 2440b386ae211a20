// The frame's tool bars: the two that dock on the top row (CVLToolBar) and
// the six palettes that float beside the train control bar
// (CVLSubToolBar), the one routine that fills every one of them, and the
// image scale that setting TbarSize picks.
#pragma once

#include <wx/aui/auibar.h>

#include "CString.h"

class wxAuiManager;
class wxFrame;
struct ToolBarDef;

class CVLToolBar : public wxAuiToolBar {
public:
    CVLToolBar() = default;
    virtual bool IsSubToolBar() const { return false; }
};

class CVLSubToolBar : public CVLToolBar {
public:
    CVLSubToolBar() = default;
    bool IsSubToolBar() const override { return true; }
    // Moves the bar's floating window, keeping its size, so that its
    // top-left corner lies on the bar's anchor; a docked bar stays.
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

// Hides the pane of that window through the manager when it has one.
void HidePaneIfCreated(wxAuiManager& manager, wxWindow* pane);
