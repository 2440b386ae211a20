#include "doc/OpsUiServices.h"

#include "kit/ServiceSlot.h"

namespace {

ServiceSlot<OpsUiServices>& Slot()
{
    static ServiceSlot<OpsUiServices> slot;
    return slot;
}

} // namespace

OpsUiServices& GetOpsUiServices()
{
    return Slot().Get();
}

OpsUiServices* SetOpsUiServices(OpsUiServices* services)
{
    return Slot().Set(services);
}
