/*
 * Holds one shared slot, built on first use, through which the view services are looked up and
 * replaced.
 */
#include "view/ViewServices.h"

#include "kit/ServiceSlot.h"

namespace {

ServiceSlot<ViewServices>& ViewSlot()
{
    static ServiceSlot<ViewServices> slot;
    return slot;
}

} // namespace

ViewServices& GetViewServices()
{
    return ViewSlot().Get();
}

ViewServices* SetViewServices(ViewServices* services)
{
    return ViewSlot().Set(services);
}
