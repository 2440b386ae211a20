// The scroll bars of a small control that shows content larger than its
// window: positions and pages in pixels, line steps of 60, the wheel, and
// keeping the relative position when the window grows. The window side is
// an interface, so the arithmetic runs without a window in tests.
#pragma once

class ScrollTarget {
public:
    virtual ~ScrollTarget() = default;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    // One bar: range 0..maximum, page and position (a maximum of 0 and a
    // page of 0 hide it).
    virtual void SetBar(bool horizontal, int maximum, int page, int position) = 0;
    virtual int GetBarPosition(bool horizontal) const = 0;
    // Where the user is dragging the thumb.
    virtual int GetTrackPosition(bool horizontal) const = 0;
    // Moves the drawn content by the amounts, in pixels.
    virtual void ScrollContentBy(int dx, int dy) = 0;
    // Lines the desktop scrolls a wheel notch; -1 scrolls a page.
    virtual int WheelScrollLines() const { return 3; }
};

class ScrollBarManager {
public:
    // The codes of a bar's scroll request.
    enum Code { LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4, ThumbTrack = 5 };
    static constexpr int kLineStep = 60;

    explicit ScrollBarManager(ScrollTarget* target = nullptr) : m_target(target) {}
    void SetTarget(ScrollTarget* target) { m_target = target; }

    void OnScroll(bool horizontal, int code);
    // A wheel turn of delta (120 a notch, up when positive); 0 when the
    // content does not scroll vertically, else 1.
    int OnMouseWheel(int delta);
    void SetPageSize(int x, int y);
    void SetContentSize(int width, int height);
    // The bars for the client size now, keeping the relative position.
    void UpdateBars();
    void ScrollTo(int x, int y);
    bool IsContentLarger(bool horizontal) const;

    int GetPosition(bool horizontal) const { return horizontal ? m_posX : m_posY; }
    int GetPage(bool horizontal) const { return horizontal ? m_pageX : m_pageY; }
    int GetContentSize(bool horizontal) const { return horizontal ? m_contentW : m_contentH; }

private:
    void UpdateBar(bool horizontal);

    ScrollTarget* m_target;
    int m_pageX = 0, m_pageY = 0;
    int m_contentW = 0, m_contentH = 0;
    int m_posX = 0, m_posY = 0;
};
