/*
 * Keeps one process-wide slot for the view's command services, created on first use and shared by
 * getter and setter.
 */
#include "view/ViewCommandServices.h"

#include "kit/ServiceSlot.h"

namespace {

ServiceSlot<ViewCommandServices>& ViewCommandSlot()
{
    static ServiceSlot<ViewCommandServices> slot;
    return slot;
}

} // namespace

ViewCommandServices& GetViewCommandServices()
{
    return ViewCommandSlot().Get();
}

ViewCommandServices* SetViewCommandServices(ViewCommandServices* services)
{
    return ViewCommandSlot().Set(services);
}
