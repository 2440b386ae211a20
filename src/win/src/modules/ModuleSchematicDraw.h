// The Module Manager's schematic drawing: the arranged modules in layout
// units, on a context the schematic control has already mapped, with every
// colour, width, font and visibility from the module display items.
#pragma once

#include <wx/dc.h>

#include "Geometry.h"

class CModuleManager;
class ModMgrSettings;

// Every module of the manager, or the hint when it holds none. The client
// rectangle is in layout units.
void DrawModuleSchematic(CModuleManager& manager, wxDC& dc, const CRect& clientRect,
                         const ModMgrSettings& settings);

// While a drag passes over the schematic: marks the module end under the
// mouse (device units) as hot and the module under it as the drop target.
// True when something changed; the two rectangles (layout units, empty
// when unused) are what must be repainted.
bool ModuleHoverTest(CModuleManager& manager, wxDC& dc, const wxPoint& mouse, CRect& oldRect,
                     CRect& newRect);
