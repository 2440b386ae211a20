// What the layout's commands ask of the operations windows, which are built
// with the operations subsystem: the waybill window, the fast-clock
// settings dialog and the load-names dialog. The default object does
// without them; the application registers its own once those windows exist.
#pragma once

#include <vector>

#include "CString.h"

class RRClock;

class OpsUiServices {
public:
    virtual ~OpsUiServices() = default;

    // The modeless waybill window exists and is visible.
    virtual bool IsWaybillWindowVisible() { return false; }
    // The open waybill window shows the layout's selected car's waybill.
    virtual void ShowWaybill() {}
    // The fast-clock settings dialog, run modally on the clock.
    virtual void RunClockSettings(RRClock& /*clock*/) {}
    // The load-names dialog (template 814) on the names with the current
    // one marked; false when cancelled, else the chosen name.
    virtual bool ChooseLoadName(const std::vector<CString>& /*names*/, const CString& /*current*/,
                                const CString& /*caption*/, CString& /*chosen*/)
    {
        return false;
    }
};

// The registered services, else the do-nothing default.
OpsUiServices& GetOpsUiServices();
// Answers the services replaced (null for the default).
OpsUiServices* SetOpsUiServices(OpsUiServices* services);
