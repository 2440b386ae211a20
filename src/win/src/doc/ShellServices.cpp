#include "doc/ShellServices.h"

#include "kit/ServiceSlot.h"

namespace {

ServiceSlot<ShellServices>& ShellServicesSlot()
{
    static ServiceSlot<ShellServices> slot;
    return slot;
}

} // namespace

ShellServices& GetShellServices()
{
    return ShellServicesSlot().Get();
}

ShellServices* SetShellServices(ShellServices* services)
{
    return ShellServicesSlot().Set(services);
}
