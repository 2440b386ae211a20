// The development commands' host: the busy cursor, and the schedule bar
// echoing a grid command's text while the bar is shown.
#pragma once

#include "ops/DevCommandWindows.h"

class CAppDevCommandHost : public CDevCommandWindows {
public:
    bool EchoToScheduleBar(const CString& text) override;
    // The operations sheet the page is on.
    void MarkPagesStale(void* page, const CString& codes) override;
    void ReloadSheet(void* page) override;
};

void RegisterDevCommandHost();
void ReleaseDevCommandHost();
