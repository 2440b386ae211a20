#include "modules/ModuleSchematicDraw.h"

#include "modules/ModMgrSettings.h"
#include "modules/ModuleManager.h"

// Placeholder: outlines only, until the full drawing is written.
void DrawModuleSchematic(CModuleManager& manager, wxDC& dc, const CRect& /*clientRect*/,
                         const ModMgrSettings& /*settings*/)
{
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxWHITE_PEN);
    for (const CModule& module : manager.GetModules()) {
        const CRect& r = module.placement;
        dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
    }
}

bool ModuleHoverTest(CModuleManager& /*manager*/, wxDC& /*dc*/, const wxPoint& /*mouse*/,
                     CRect& oldRect, CRect& newRect)
{
    oldRect = CRect();
    newRect = CRect();
    return false;
}
