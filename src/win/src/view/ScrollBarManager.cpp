/*
 * Keeps a scroll position, page size and content size for each axis, and turns scroll codes, wheel
 * turns and size changes into calls on the target: SetBar to update the bar, then ScrollContentBy
 * to shift the content by the difference. UpdateBar takes the page size from the client area, and
 * OnScroll relies on it for page steps and the end of the range.
 */
#include "view/ScrollBarManager.h"

#include <algorithm>
#include <cstdlib>

void ScrollBarManager::OnScroll(bool horizontal, int code)
{
    if (!m_target)
        return;
    int& pos = horizontal ? m_posX : m_posY;
    const int page = horizontal ? m_pageX : m_pageY;
    const int content = horizontal ? m_contentW : m_contentH;
    int step = 0;
    switch (code) {
    case LineUp: step = -kLineStep; break;
    case LineDown: step = kLineStep; break;
    case PageUp: step = -page; break;
    case PageDown: step = page; break;
    case ThumbPosition:
    // The track position is absolute, so subtracting the current one makes it a step like the
    // others.
    case ThumbTrack: step = m_target->GetTrackPosition(horizontal) - pos; break;
    default: return;
    }
    // With content 1000 and page 300, positions run from 0 to 700. The inner max keeps the upper
    // bound from falling below 0, which std::clamp requires.
    const int next = std::clamp(pos + step, 0, std::max(0, content - page));
    if (next == pos)
        return;
    const int change = next - pos;
    pos = next;
    m_target->SetBar(horizontal, std::max(0, content - 1), page, pos);
    // Content moves against the position: scrolling down by 20 shifts it by -20.
    if (horizontal)
        m_target->ScrollContentBy(-change, 0);
    else
        m_target->ScrollContentBy(0, -change);
}

int ScrollBarManager::OnMouseWheel(int delta)
{
    if (!m_target || !IsContentLarger(false))
        return 0;
    int lines = m_target->WheelScrollLines();
    const bool up = delta > 0;
    // A setting of -1 means a page per wheel event, whatever the delta.
    if (lines == -1) {
        OnScroll(false, up ? PageUp : PageDown);
        return 1;
    }
    lines = lines * std::abs(delta) / 120;
    // One line step stands for three wheel lines, with at least one step: 3 lines give 1, 6 give
    // 2.
    const int steps = lines < 6 ? 1 : lines / 3;
    for (int i = 0; i < steps; ++i)
        OnScroll(false, up ? LineUp : LineDown);
    return 1;
}

void ScrollBarManager::SetPageSize(int x, int y)
{
    m_pageX = x;
    m_pageY = y;
}

void ScrollBarManager::SetContentSize(int width, int height)
{
    m_contentW = width;
    m_contentH = height;
    if (m_target)
        UpdateBars();
}

void ScrollBarManager::UpdateBars()
{
    UpdateBar(true);
    UpdateBar(false);
}

void ScrollBarManager::UpdateBar(bool horizontal)
{
    if (!m_target)
        return;
    const int client = horizontal ? m_target->ClientWidth() : m_target->ClientHeight();
    const int content = horizontal ? m_contentW : m_contentH;
    int& page = horizontal ? m_pageX : m_pageY;
    int& pos = horizontal ? m_posX : m_posY;
    int maximum = 0;
    if (client < content) {
        maximum = content - 1;
        // The same part of the content stays in view when the window grows.
        if (page > 0 && pos > 0)
            pos = static_cast<int>(static_cast<long long>(pos) * client / page);
        // Replaced only after the scaling above, which needs the old page: position 100 with page
        // 200 becomes 150 at client 300.
        page = client;
        pos = std::max(0, std::min(pos, content - client - 1));
    } else {
        page = 0;
        pos = 0;
    }
    // Must be read before SetBar overwrites it, as the content shift is measured from it.
    const int old = m_target->GetBarPosition(horizontal);
    m_target->SetBar(horizontal, maximum, page, pos);
    if (horizontal)
        m_target->ScrollContentBy(old - pos, 0);
    else
        m_target->ScrollContentBy(0, old - pos);
}

void ScrollBarManager::ScrollTo(int x, int y)
{
    if (!m_target)
        return;
    const int oldX = m_posX, oldY = m_posY;
    m_posX = x;
    m_posY = y;
    m_target->SetBar(true, std::max(0, m_contentW - 1), m_pageX, x);
    m_target->SetBar(false, std::max(0, m_contentH - 1), m_pageY, y);
    m_target->ScrollContentBy(oldX - x, oldY - y);
}

bool ScrollBarManager::IsContentLarger(bool horizontal) const
{
    if (!m_target)
        return false;
    return horizontal ? m_target->ClientWidth() < m_contentW : m_target->ClientHeight() < m_contentH;
}
