/*
 * Holds the registered shell services in one slot created at first use; the default deferral
 * queues actions with CallAfter and drops them without an application object.
 */
#include "doc/ShellServices.h"

#include <wx/app.h>

#include "kit/ServiceSlot.h"

namespace {

ServiceSlot<ShellServices>& ShellServicesSlot()
{
    static ServiceSlot<ShellServices> slot;
    return slot;
}

} // namespace

void ShellServices::RunOutsideTick(std::function<void()> action)
{
    if (action && wxTheApp)
        wxTheApp->CallAfter(std::move(action));
}

ShellServices& GetShellServices()
{
    return ShellServicesSlot().Get();
}

ShellServices* SetShellServices(ShellServices* services)
{
    return ShellServicesSlot().Set(services);
}
