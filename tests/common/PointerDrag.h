// A mouse drag given through the display's test extension from a thread of
// its own: a drag that the toolkit runs in its own loop (drag and drop)
// blocks the test's thread until the drop, so the gesture cannot come from
// there. The X headers stay in the source, away from the toolkit's.
#pragma once

#include <memory>

namespace uitest {

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

class PointerDrag {
public:
    // Starts at once: moves to `from`, presses the left button, moves to
    // `to` in `steps` steps `stepMs` apart and lets go.
    PointerDrag(ScreenPoint from, ScreenPoint to, int steps = 12, int stepMs = 60);
    // Waits for the gesture to end.
    ~PointerDrag();
    PointerDrag(const PointerDrag&) = delete;
    PointerDrag& operator=(const PointerDrag&) = delete;

    // The button has been let go.
    bool Done() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace uitest
