// The temporary tool of "Resize / Rescale": handles on the corners of the
// rectangle around all the layout's objects rescale or move the track
// network into a new rectangle, and handles on the edges and corners of the
// layout's extent make the layout larger or smaller (never under 800 units
// a side; the layout's origin goes back to (0, 0) at the release). Each
// drag is one undo step. A click on empty space, Escape or the command
// again ends the mode and brings back the tool that was current before.
#pragma once

#include <cstdint>

#include "view/tools/Tool.h"

class ResizeTool : public Tool {
public:
    ResizeTool() : Tool(ToolKind::Resize) {}
    bool IsAuxiliaryTool() const override { return true; }

    // Remembers the current tool, then starts the mode in the tool's view.
    void Activate() override;
    // The view is refreshed and the tool from before comes back.
    void Deactivate() override;
    void BeginResizeMode(CKZMView& view);

    bool OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags) override;
    bool OnMouseMove(CKZMView& view, const wxPoint& point, int keyFlags) override;
    bool OnLButtonUp(const wxPoint& point, int keyFlags) override;
    bool SetToolCursor(CKZMView& view, const CPoint& point, bool shift) override;

    // The handle under the layout point: an extent handle negated, a corner
    // of the objects' rectangle as it is, 0 for none.
    int HitTestHandles(const CPoint& point);
    bool IsResizing() const { return m_resizing; }
    bool IsRescaling() const { return m_rescaling; }
    Tool* GetPreviousTool() const { return m_previous; }

private:
    // The rectangle around the layout's objects, measured when it is empty.
    CRect ContentsRect();

    bool m_resizing = false;  // the contents are dragged
    bool m_rescaling = false; // the extent is dragged
    // The view's flags at the press (with track lines), 0 when none.
    uint32_t m_savedFlags = 0;
    Tool* m_previous = nullptr;
    bool m_firstResizeMove = false;
};
