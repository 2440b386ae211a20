// The guide-circle and turntable tools: a drag from the centre outward
// sets the radius (Shift moves the circle instead); the release makes the
// circle, or the turntable, as one undo step ("New Circle", "New Turntable").
#pragma once

#include <memory>

#include "view/tools/Tool.h"

class CRRTask;

class CircleTool : public Tool {
public:
    CircleTool() : CircleTool(ToolKind::Circle) {}

    bool OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags) override;
    bool OnMouseMove(CKZMView& view, const wxPoint& point, int keyFlags) override;
    bool OnLButtonUp(const wxPoint& point, int keyFlags) override;
    bool SetToolCursor(CKZMView& view, const CPoint& point, bool shift) override;
    // "radius = …" while dragging.
    CString GetStatusText() const override;

protected:
    explicit CircleTool(ToolKind kind) : Tool(kind) {}

    // What a click answers.
    virtual bool ClickResult() const { return true; }
    // A radius must be larger than this to make anything.
    virtual int MinimumRadius() const { return GetHitTolerance(); }
    // The task that makes the object, and the layout margin its swept area
    // is grown by.
    virtual std::unique_ptr<CRRTask> MakeTask(Layout& layout, const CPoint& centre, int radius) const;
    virtual int SweptMargin() const { return 4; }
};

class TurntableTool : public CircleTool {
public:
    TurntableTool() : CircleTool(ToolKind::Turntable) {}

protected:
    bool ClickResult() const override { return false; }
    int MinimumRadius() const override { return 1; }
    std::unique_ptr<CRRTask> MakeTask(Layout& layout, const CPoint& centre, int radius) const override;
    int SweptMargin() const override { return 0; }
};
