// The operations windows the layout's commands open, as the application
// plugs them in: the waybill window, the fast clock settings and the load
// name chooser.
#pragma once

#include "doc/OpsUiServices.h"

class CAppOpsUiServices : public OpsUiServices {
public:
    bool IsWaybillWindowVisible() override;
    void ShowWaybill() override;
    // The "Clock" dialog over the main window; the Clock pane follows it.
    void RunClockSettings(RRClock& clock) override;
    // The "Load Name Chooser" on the names.
    bool ChooseLoadName(const std::vector<CString>& names, const CString& current, const CString& caption,
                        CString& chosen) override;
};

// Registers the one object (at start-up), and takes it out again.
void RegisterOpsUiServices();
void UnregisterOpsUiServices();
