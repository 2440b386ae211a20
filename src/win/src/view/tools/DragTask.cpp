#include "view/tools/DragTask.h"

CDragTask::CDragTask(CKZMView* view, int margin) : m_view(view), m_margin(margin) {}

void CDragTask::BeginDrag(const CPoint& point, int /*keyFlags*/)
{
    m_start = point;
}

void CDragTask::TrackDrag(const CPoint& point, int keyFlags)
{
    if (!m_moved && point == m_start)
        return;
    m_moved = true;
    SetEndPoint(point, keyFlags);
    m_firstDraw = false;
}

bool CDragTask::MoveTo(const CPoint& point, int keyFlags)
{
    m_current = point;
    TrackDrag(m_current, keyFlags);
    return m_current != m_start;
}
