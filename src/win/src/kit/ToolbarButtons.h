// Two kinds of tool-bar button and the small drawing helpers that go with
// them. The bars are wxAuiToolBar, whose tools are items rather than
// objects, so each button kind is a behaviour attached to one tool of a
// bar: CSubToolbarButton asks the frame to show the sub-toolbar its label
// names, CColorSwatchButton draws the painter style under its image while
// the painter is the mouse tool.
#pragma once

#include <functional>

#include <wx/aui/auibar.h>

#include "CString.h"
#include "Geometry.h"

class wxDC;

// The mouse tool's command that makes swatch buttons show their sample.
constexpr int kPainterToolCommand = 33135;

// What the buttons need of the application; the defaults do nothing.
struct ToolbarButtonServices {
    // The command of the current mouse tool, 0 for none.
    std::function<int()> activeToolCommand = [] { return 0; };
    // Shows the sub-toolbar of that name (ignoring case) and hides the others.
    std::function<void(const CString& name)> showSubToolbar = [](const CString&) {};
};
ToolbarButtonServices& GetToolbarButtonServices();

class CSubToolbarButton {
public:
    // The tool's plain clicks go to OnClick; its drop-down keeps the bar's
    // own menu handling and counts as a delayed click.
    static void Attach(wxAuiToolBar& bar, int toolId);
    // Unless the click is a delayed one, asks for the sub-toolbar named by
    // the tool's label. True when it asked.
    static bool OnClick(wxAuiToolBar& bar, int toolId, bool delay);
};

class CColorSwatchButton {
public:
    // The bar's art draws the sample on that tool (the art is replaced by a
    // copy that knows the swatch tools).
    static void Attach(wxAuiToolBar& bar, int toolId);
    static bool IsSwatchTool(const wxAuiToolBar& bar, int toolId);
    // The sample's place in a button: the lowest third, 2 pixels inside.
    static CRect SampleRect(const CRect& button);
    // The sample shows while the painter is the mouse tool.
    static bool ShowsSample();
};

// The colour the bar's background is shaded from, as a look gives it; the
// bar keeps its swatch tools.
void SetToolBarBaseColour(wxAuiToolBar& bar, const wxColour& colour);

// Draws a rectangle in the painter style over r: line width 2, and with an
// outline when the style has neither line nor fill.
void DrawStyleSwatch(wxDC& dc, const CRect& r);

// The lighter or darker step of shaded cylinders: luminance times 1 plus or
// minus the factor of setting CylinderShading (its second item). A factor
// once read is kept for the run; while it is 0 the setting is read again.
void ShadeColor(COLORREF& color, bool lighter);
