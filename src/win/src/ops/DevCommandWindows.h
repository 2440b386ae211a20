// The windows' side of the development commands: the busy cursor while a
// command works. The application adds the schedule bar's echo.
#pragma once

#include "ops/DevCommands.h"

class CDevCommandWindows : public DevCommandHost {
public:
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
};
