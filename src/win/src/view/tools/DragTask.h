// The object that lives for one mouse drag in the layout view: it keeps the
// start and current point, draws the feedback (a rubber-band line,
// rectangle or circle, or the moved objects themselves) and keeps the screen
// right while the mouse moves. GTK has no inverting raster operation, so
// the feedback is never drawn over the window and erased again: the area it
// covered before and after a move is composed afresh from the view's tile
// cache with the feedback drawn over it as an overlay, which leaves no trace
// and never damages the layout's own pixels.
#pragma once

#include <functional>

#include "Geometry.h"
#include "scenery/Arc.h"

class CKZMView;
class CPlateSys;
class wxDC;

// Modes of the feedback-area callback: 2 asks for the area the highlights
// occupy before the move; 1 passes the new feedback area and answers the
// area to repaint; 0 draws the highlights into the context.
enum : int {
    FEEDBACK_DRAW = 0,
    FEEDBACK_UPDATE = 1,
    FEEDBACK_BEFORE = 2,
};

// (context or null, view, rectangle, mode) -> rectangle, layout units.
using FeedbackAreaFn = std::function<CRect(wxDC* dc, CKZMView& view, const CRect& rect, int mode)>;
// Draws over everything else while the feedback is composed.
using DragOverlayFn = std::function<void(wxDC& dc, CKZMView& view, const CRect& rect)>;

class CDragTask {
public:
    CDragTask(CKZMView* view, int margin);
    virtual ~CDragTask() = default;
    CDragTask(const CDragTask&) = delete;
    CDragTask& operator=(const CDragTask&) = delete;

    virtual void BeginDrag(const CPoint& point, int keyFlags);
    // One mouse move: the feedback follows the point.
    virtual void TrackDrag(const CPoint& point, int keyFlags);
    // current point := point, then TrackDrag; whether it moved off the start.
    virtual bool MoveTo(const CPoint& point, int keyFlags);
    virtual void SetEndPoint(const CPoint& /*point*/, int /*keyFlags*/) {}
    virtual void DrawFeedback(wxDC& /*dc*/) {}
    virtual void EraseFeedback(wxDC& dc) { DrawFeedback(dc); }
    virtual CRect GetFeedbackRect() const { return {}; }
    // False for the tasks that move real objects: the cache draws those.
    virtual bool UsesOverlayFeedback() const { return true; }

    void SetFeedbackAreaFn(FeedbackAreaFn fn) { m_feedbackArea = std::move(fn); }
    void SetOverlayFn(DragOverlayFn fn) { m_overlay = std::move(fn); }
    const FeedbackAreaFn& GetFeedbackAreaFn() const { return m_feedbackArea; }
    const DragOverlayFn& GetOverlayFn() const { return m_overlay; }

    CKZMView* GetView() const { return m_view; }
    const CPoint& GetStartPoint() const { return m_start; }
    const CPoint& GetCurrentPoint() const { return m_current; }
    bool HasMoved() const { return m_moved; }
    int GetMargin() const { return m_margin; }

protected:
    CKZMView* m_view = nullptr;
    CPoint m_start;
    CPoint m_current;
    bool m_moved = false;
    int m_margin = 0;
    FeedbackAreaFn m_feedbackArea;
    DragOverlayFn m_overlay;
};

// Feedback through the tile cache: the old and new feedback areas are
// composed again from the cache, with the feedback drawn over them. While
// the drag runs the view draws this task's feedback in every paint (so a
// train passing by keeps it); the destructor takes it off and repaints the
// last area, so nothing is left behind. A task that moves real objects
// (UsesOverlayFeedback false) has the area drawn again from the model.
class CDragTaskEx : public CDragTask {
public:
    CDragTaskEx(CKZMView* view, int margin, CPlateSys* cache);
    ~CDragTaskEx() override;

    void TrackDrag(const CPoint& point, int keyFlags) override;
    CRect GetFeedbackRect() const override { return m_feedbackRect; }

    // The layout area the last TrackDrag repainted; empty before any.
    const CRect& GetLastArea() const { return m_lastArea; }
    // The view is going away: the task must not reach it any more.
    void DetachView() { m_view = nullptr; }

protected:
    // Shows the area afresh: with the feedback over it, or from the model.
    void RepaintArea(const CRect& area);

    CRect m_feedbackRect;
    CPlateSys* m_cache = nullptr;
    CRect m_lastArea;
};

class CDragLineTask : public CDragTaskEx {
public:
    CDragLineTask(CKZMView* view, int margin, CPlateSys* cache);

    void BeginDrag(const CPoint& point, int keyFlags) override;
    void SetEndPoint(const CPoint& point, int keyFlags) override;
    void DrawFeedback(wxDC& dc) override;
    CRect GetFeedbackRect() const override;

    const CPoint& GetFirstPoint() const { return m_first; }
    const CPoint& GetSecondPoint() const { return m_second; }

protected:
    CPoint m_first;
    CPoint m_second;
};

// A line that leaves a guide circle along its tangent: from the point where
// it touches the circle to the mouse. The tangent flips to the circle's
// other side when the mouse crosses the line through the centre and the
// start point.
class CDragTangentTask : public CDragLineTask {
public:
    CDragTangentTask(CKZMView* view, const CircleTangent& tangent, int margin, CPlateSys* cache);

    void SetEndPoint(const CPoint& point, int keyFlags) override;

    const CircleTangent& GetTangent() const { return m_tangent; }

private:
    CircleTangent m_tangent;
};

class CDragRectTask : public CDragTaskEx {
public:
    CDragRectTask(CKZMView* view, int margin, CPlateSys* cache, bool dotted);

    void BeginDrag(const CPoint& point, int keyFlags) override;
    // False as well while the rectangle is under 8 units wide or high.
    bool MoveTo(const CPoint& point, int keyFlags) override;
    void SetEndPoint(const CPoint& point, int keyFlags) override;
    void DrawFeedback(wxDC& dc) override;

protected:
    bool m_dotted = false;
};

class CDragCircleTask : public CDragRectTask {
public:
    CDragCircleTask(CKZMView* view, int margin, CPlateSys* cache);

    // Shift moves the circle; otherwise the radius follows the point.
    void SetEndPoint(const CPoint& point, int keyFlags) override;
    void DrawFeedback(wxDC& dc) override;

private:
    CPoint m_lastPoint;
};

// Resizing a rectangle by the edges or corner the press was near (the
// margin is the tolerance), or moving it by a press inside.
class CResizeRectTask : public CDragRectTask {
public:
    CResizeRectTask(CKZMView* view, int margin, CPlateSys* cache, const CRect& rect);

    void BeginDrag(const CPoint& point, int keyFlags) override;
    void SetEndPoint(const CPoint& point, int keyFlags) override;

    // The edge code of the press: 1 top, 2 bottom, 4 right, 8 left, corners
    // their sums, 15 inside, 0 outside.
    int GetHandle() const { return m_handle; }

private:
    int m_handle = 0;
    CRect m_pressRect;
};

// The radius and centre of a drag task's feedback square.
int GetRadius(const CDragTaskEx& task, CPoint& centre);
int GetRadius(const CRect& square, CPoint& centre);

// The program-wide overlay of the cached feedback: the task whose feedback
// is being composed draws itself, its highlights and its overlay (the
// view's own junctions and trains when it has none).
void DrawDragOverlay(CKZMView& view, wxDC& dc, const CRect& area);
// The task whose feedback the view's paints draw; null when none.
CDragTaskEx* GetCurrentOverlayTask();
