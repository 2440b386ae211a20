// The mouse tool the layout view hands its mouse input to. One tool is
// current at a time; each remembers the object last found under the mouse
// (its hover object). This base does nothing with the input, so a view
// works before any real tool exists: the default current tool is a run
// tool of this kind.
#pragma once

#include <wx/gdicmn.h>

#include "Geometry.h"

class CKZMView;

// Which of the program's tools a tool is; the view compares against these.
enum class ToolKind { Run, Edit, Track, Scenery, Resize, Turntable, Circle };

// Key flags that travel with the mouse input, in the program's own bits.
enum : int {
    MK_LBUTTON = 0x1,
    MK_RBUTTON = 0x2,
    MK_SHIFT = 0x4,
    MK_CONTROL = 0x8,
    MK_MBUTTON = 0x10,
    MK_TRAINS_HIDDEN = 0x4000, // added while the view hides its trains
};

class Tool {
public:
    explicit Tool(ToolKind kind) : m_kind(kind) {}
    virtual ~Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    ToolKind GetKind() const { return m_kind; }
    virtual void Activate() {}
    virtual void Deactivate() {}
    // The view the tool works in; null when none.
    virtual void SetView(CKZMView* view) { m_view = view; }
    CKZMView* GetView() const { return m_view; }

    // Points are client pixels.
    virtual void OnLButtonDown(CKZMView& /*view*/, const wxPoint& /*point*/, int /*keyFlags*/) {}
    virtual void OnMouseMove(CKZMView& /*view*/, const wxPoint& /*point*/, int /*keyFlags*/) {}
    virtual void OnLButtonUp(const wxPoint& /*point*/, int /*keyFlags*/) {}
    // Points are layout units; true when the tool set a cursor.
    virtual bool OnSetCursor(CKZMView& /*view*/, const CPoint& /*point*/, bool /*shift*/)
    {
        return false;
    }
    virtual bool SetToolCursor(CKZMView& /*view*/, const CPoint& /*point*/, bool /*shift*/)
    {
        return false;
    }
    virtual void CancelDrag() {}
    virtual bool IsDragging() const { return false; }
    // Forgets a drag in progress without undoing it (Escape).
    virtual void ClearDragState() {}
    // Shift pressed or released (the scenery tool's key mode).
    virtual void SetKeyMode(bool /*on*/) {}
    // Moves the tool's selection by a layout offset (the arrow-key nudge).
    virtual void MoveSelectionBy(const CSize& /*offset*/) {}
    // The object of the kinds in kindMask under the layout point: its number
    // and kind bit; false when none.
    virtual bool FindObjectAt(const CPoint& /*point*/, int /*kindMask*/, int& /*number*/,
                              int& /*kind*/, int /*tolerance*/)
    {
        return false;
    }

    // The object last found under the mouse: -1 when none.
    int hoverNumber = -1;
    int hoverKind = 0;

private:
    ToolKind m_kind;
    CKZMView* m_view = nullptr;
};

// The current tool; a do-nothing run tool until one is set.
Tool& GetCurrentTool();
// Makes tool current (null: the default run tool); answers the one before.
Tool* SetCurrentTool(Tool* tool);
// The program's tools by kind, for switching from one to another; a tool
// registers itself while it exists. Null when none of the kind is known.
void RegisterTool(Tool* tool);
void UnregisterTool(Tool* tool);
Tool* FindTool(ToolKind kind);
