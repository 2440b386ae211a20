/*
 * Reaches the registered operations services through one function-local static slot, made on first
 * use and shared by both accessors.
 */
#include "doc/OpsUiServices.h"

#include "kit/ServiceSlot.h"

namespace {

ServiceSlot<OpsUiServices>& OpsUiSlot()
{
    static ServiceSlot<OpsUiServices> slot;
    return slot;
}

} // namespace

OpsUiServices& GetOpsUiServices()
{
    return OpsUiSlot().Get();
}

OpsUiServices* SetOpsUiServices(OpsUiServices* services)
{
    return OpsUiSlot().Set(services);
}
